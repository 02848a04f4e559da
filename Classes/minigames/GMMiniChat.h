// The chat panel of the Tai Xiu and Bau Cua windows: a list of coloured lines ("name :  text"),
// an edit box and a send button. Typed text is filtered and cleaned before it is handed to the
// window's sender; lines come back from the server. The panel also drags its window's board.
// Each game sets its own rules through Settings.
#pragma once

#include "Classes/core/GMChatRules.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/base/Color.h"

#include <deque>
#include <functional>
#include <string>

class BaseMiniGame;
class GMButtonFrameWithLabel;
class GMJsonMessage;
class GMJsonMessageData;

namespace eng {
class Label;
namespace ui {
class EditBox;
class ListView;
}  // namespace ui
}  // namespace eng

class GMMiniChat : public GMImageViewFrame
{
public:
    static constexpr size_t kMaxLines = 101;
    static constexpr int kNameBytes = GMChatRules::kNameBytes;

    struct Settings
    {
        // Tai Xiu: the newest line at the bottom (the list is flipped); Bau Cua: on top.
        bool newestAtBottom = true;
        // A name whose colour comes out white is shown in this colour instead.
        eng::Color3B whiteName = eng::Color3B(0, 255, 0);
        // Tai Xiu keeps a colour part outside 0..255 at 255; Bau Cua takes any integer as it is.
        bool channelRangeCheck = true;
        // Sends a filtered, cleaned line to the server.
        std::function<void(const std::string&)> send;
    };

    static GMMiniChat* create(const Settings& settings);

    // The board the panel drags and the window it brings to the front.
    void setDragTarget(BaseMiniGame* window, eng::Node* board);

    // The game's chat filter and colours (GMChatRules::cleanForSending, GMChatRules::colour).
    static void repareMessageChat(std::string& text) { GMChatRules::cleanForSending(text); }
    static eng::Color3B GetColorsChat(const std::string& text, bool channelRangeCheck)
    {
        return GMChatRules::colour(text, channelRangeCheck);
    }
    eng::Color3B colourOf(const std::string& text) const { return GetColorsChat(text, mSettings.channelRangeCheck); }
    // One server line added.
    void addServerLine(GMJsonMessageData& fields);
    // A whole history: records at SEPERATOR_ARRAY, added in record order.
    void addHistory(const std::string& payload);
    // A refused line: "System" in red and the reason in white.
    void addRefused(const std::string& reason);
    // The window's chat reply: its line, or the reason of a refusal.
    void readLineReply(const GMJsonMessage& message);
    // The window's chat history reply (a refusal adds nothing).
    void readHistoryReply(const GMJsonMessage& message);
    void addChat(const std::string& name, const std::string& message, const eng::Color3B& nameColour,
                 const eng::Color3B& messageColour);
    // The send button's action: the edit box's text, filtered, cleaned, sent and cleared.
    void onSend();

    eng::ui::ListView* getList() const { return mList; }
    eng::ui::EditBox* getEditBox() const { return mEditBox; }
    GMButtonFrameWithLabel* getSendButton() const { return mSendButton; }
    // The label of a line, newest first.
    eng::Label* lineLabel(size_t newestFirst) const;
    size_t lineCount() const;
    // The colour of a line's name prefix, newest first (white past the end).
    eng::Color3B lineNameColour(size_t newestFirst) const;

protected:
    GMMiniChat() = default;
    bool initWithSettings(const Settings& settings);

private:
    Settings mSettings;
    eng::ui::ListView* mList = nullptr;
    eng::ui::EditBox* mEditBox = nullptr;
    GMButtonFrameWithLabel* mSendButton = nullptr;
    std::deque<eng::Color3B> mNameColours;  // one per list item, in the list's order
    BaseMiniGame* mWindow = nullptr;  // not owned: the window holds this panel
    eng::Node* mBoard = nullptr;
};
