// The chat room of a full-screen slot game, shared by everyone playing the same game id: rows of
// a coloured name and the message with inline emoticons, newest at the bottom, at most 101; an
// edit box whose text is filtered before it is sent ("1005"); an emoticon panel. The popup shows
// only what the server sends back, its own messages included. Made hidden when the scene is
// built; the chat button shows it.
#pragma once

#include "engine/ui/EditBoxDelegate.h"
#include "engine/ui/Layout.h"

#include <string>

class GMButtonFrame;
class GMButtonFrameWithLabel;
class GMJsonMessage;
namespace eng {
class Color3B;
namespace ui {
class EditBox;
class ImageView;
class ListView;
class RichText;
}  // namespace ui
}  // namespace eng

class SlotChatPopup : public eng::ui::Layout, public eng::ui::EditBoxDelegate
{
public:
    static constexpr float kListWidth = 1223, kListHeight = 528;

    static SlotChatPopup* create(int game);
    bool init(int game);

    virtual int getGameIndex() const { return mGame; }
    // The return key does not send.
    void editBoxReturn(eng::ui::EditBox*) override {}

    // "1005": one message, or a refusal shown as "System".
    void onGMEventChat(const GMJsonMessage& message);
    // "1004": the recent messages, oldest first.
    void onGMEventLichSuChat(const GMJsonMessage& message);
    void addChat(const std::string& name, const std::string& message, const eng::Color3B& nameColour,
                 const eng::Color3B& messageColour);
    // The send button's action.
    void onSend();
    // An emoticon button's action (index from 0).
    void chooseEmotion(int index);

    eng::ui::ListView* getList() const { return mList; }
    // The row's rich text, newest first (null past the end).
    eng::ui::RichText* rowText(size_t newestFirst) const;
    eng::ui::EditBox* getEditBox() const { return mEditBox; }
    GMButtonFrameWithLabel* getSendButton() const { return mSendButton; }
    GMButtonFrame* getEmotionButton() const { return mEmotionButton; }
    eng::ui::ImageView* getEmotionPanel() const { return mEmotionPanel; }
    GMButtonFrame* getCloseButton() const { return mClose; }

protected:
    SlotChatPopup() = default;

private:
    void buildInput(eng::Node* dialog);
    void buildEmotionPanel(eng::Node* dialog);

    eng::ui::ListView* mList = nullptr;
    eng::ui::EditBox* mEditBox = nullptr;
    GMButtonFrameWithLabel* mSendButton = nullptr;
    GMButtonFrame* mEmotionButton = nullptr;
    eng::ui::ImageView* mEmotionPanel = nullptr;
    GMButtonFrame* mClose = nullptr;
    int mGame = 0;
};
