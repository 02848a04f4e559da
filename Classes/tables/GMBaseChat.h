// The chat of a card table: twelve quick messages of the current game, 21 emoticons, or a typed
// line of up to 50 characters, each handed to the call-back the table gives. Banned words are
// masked; the dialog hides when it closes and the table shows it again.
#pragma once

#include "Classes/ui/GMDialogExtend.h"
#include "engine/ui/EditBoxDelegate.h"

#include <functional>
#include <string>
#include <vector>

class GMButtonFrame;
class GMButtonFrameWithLabel;
namespace eng {
class Sprite;
namespace ui {
class EditBox;
class ListView;
}  // namespace ui
}  // namespace eng

class GMBaseChat : public GMDialogExtend, public eng::ui::EditBoxDelegate
{
public:
    using ChatCallback = std::function<void(const std::string&)>;
    static constexpr int kQuickMessages = 12;
    static constexpr int kEmoticons = 21;
    static constexpr int kMaxTyped = 50;
    static constexpr char kMessagesFile[] = "res_config/chat_message.plist";

    static GMBaseChat* create(GMBaseScene* scene);
    bool init(GMBaseScene* scene) override;

    // Shows page 0 (quick messages) or 1 (emoticons).
    void Open(int page);
    // Hides the dialog; the table shows it again.
    void Close();
    // Lower case, then every banned word masked with "***", inside words too.
    static void repareMessageChat(std::string& text);
    static const std::vector<std::string>& listChatBanned();
    // The twelve quick messages of a zone from the file (empty texts where it has none).
    static std::vector<std::string> quickMessages(int zone);

    // ---- in slot order ----
    virtual void initTab2(eng::Node* page);
    virtual void initTab1(eng::Node* page);
    virtual void initMEssChat();
    // The keyboard's return key sends nothing: only the send button does.
    void editBoxReturn(eng::ui::EditBox*) override {}
    virtual ChatCallback getCallBackChat() const { return mCallBackChat; }
    virtual void setCallBackChat(const ChatCallback& callback) { mCallBackChat = callback; }

    // The send button's action.
    void sendTyped();
    // Parts, for the tests.
    eng::ui::EditBox* getEditBox() const { return mEditBox; }
    GMButtonFrameWithLabel* getBtnSend() const { return mBtnSend; }
    eng::Node* getPage(int page) const { return mPages[page]; }
    const std::vector<std::string>& getMessages() const { return mMessages; }
    int getOpenPage() const { return mOpenPage; }

protected:
    GMBaseChat() = default;

private:
    void initTextFieldChat();
    void choose(const std::string& text);
    eng::ui::ListView* makeList(eng::Node* page);

    eng::Node* mPages[2] = {};
    std::vector<std::string> mMessages;
    ChatCallback mCallBackChat;
    eng::Sprite* mTabLight = nullptr;
    GMButtonFrame* mTabs[2] = {};
    eng::ui::EditBox* mEditBox = nullptr;
    GMButtonFrameWithLabel* mBtnSend = nullptr;
    GMImageViewFrame* mBackground = nullptr;
    int mOpenPage = 0;
};
