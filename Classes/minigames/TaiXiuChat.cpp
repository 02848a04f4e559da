// The Tai Xiu window's chat: the panel, its toggle and the chat replies.
#include "Classes/minigames/TaiXiu.h"

#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSendDataMiniGame.h"
#include "Classes/minigames/GMMiniChat.h"
#include "Classes/ui/GMButtonFrame.h"
#include "engine/events/Touch.h"

// Builds the chat hidden and leaves it to the toggle to show. The history request goes out last,
// so mChat is already set when a reply comes in.
void TaiXiu::initChatUI()
{
    if (!mPanel) return;
    GMMiniChat::Settings settings;
    settings.newestAtBottom = true;
    settings.whiteName = eng::Color3B(0, 255, 0);
    settings.channelRangeCheck = true;
    settings.send = [](const std::string& text) { GMSendDataMiniGame::getInstance()->chatTaiXiu(text); };
    mChat = GMMiniChat::create(settings);
    // Chat creation may fail without stopping the window: the toggle is still built, and its
    // listener and both reply handlers check mChat first.
    if (mChat) {
        mChat->setName("tx_chat");
        mChat->setPosition(eng::Vec2(-88.43f, 272.46f));
        mChat->setDragTarget(this, mPanel);
        mChat->setVisible(false);
        mPanel->addChild(mChat, 40);
    }
    mChatToggle = GMButtonFrame::create(kSheet, "tx_btn5.png");
    mChatToggle->setZoomScale(0.05f);
    mChatToggle->setName("tx_btn5");
    // Top left, just right of the open chat panel, so the panel never covers its own toggle.
    const float h = mPanel->getContentSize().height > 0 ? mPanel->getContentSize().height : kPanelHeight;
    // The toggle hangs from the top edge, so its y follows the panel height: a height of 500 puts
    // it at 460. A panel whose size is still zero uses kPanelHeight, which keeps y from becoming
    // -40.
    mChatToggle->setPosition(eng::Vec2(140, h - 40));
    mChatToggle->addTouchEventListener([this](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::ENDED && mChat) mChat->setVisible(!mChat->isVisible());
    });
    mPanel->addChild(mChatToggle, 3);
    GMSendDataMiniGame::getInstance()->requestTaiXiuChatHistory();
}

void TaiXiu::ResponseTaiXiuChat(const GMJsonMessage& message)
{
    if (mChat) mChat->readLineReply(message);
}

void TaiXiu::ResponseTaiXiuChatHistory(const GMJsonMessage& message)
{
    if (mChat) mChat->readHistoryReply(message);
}
