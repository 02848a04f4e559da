/*
 * Builds a chat panel with a line list, an input box and a send button, and lets the panel drag
 * the window it belongs to. Server replies and history records are parsed by addServerLine() and
 * end in addChat(), as do refusals, which makes it the one place where lines are added and old
 * ones dropped. Typed text takes the other way, through onSend() to the callback in the settings.
 * The list and mNameColours are kept in step, and newestAtBottom decides at which end both of them
 * grow.
 */
#include "Classes/minigames/GMMiniChat.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/GMTextCleaner.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/minigames/BaseMiniGame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/text/Label.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ListView.h"

#include <cstdlib>

namespace {

constexpr float kPanelWidth = 363, kPanelHeight = 550;
constexpr float kListWidth = 343, kListHeight = 465;
constexpr float kInputWidth = 220, kInputHeight = 50;

}  // namespace

GMMiniChat* GMMiniChat::create(const Settings& settings)
{
    auto* chat = new GMMiniChat();
    return eng::autoreleaseIfInitialized(chat, chat->initWithSettings(settings));
}

bool GMMiniChat::initWithSettings(const Settings& settings)
{
    if (!GMImageViewFrame::init()) return false;
    mSettings = settings;
    if (eng::SpriteFrame* picture = GMImageManager::getInstance()->spriteFrame(kKeyChat, "chat_text.png")) loadTexture(picture);
    setScale9Enabled(true);
    ignoreContentAdaptWithSize(false);
    setContentSize(eng::Size(kPanelWidth, kPanelHeight));

    // With the sizes above, left is 10 and bottom is 550 - 10 - 465 = 75; the input row is centred
    // in that lower strip at y 37.5.
    const float left = (kPanelWidth - kListWidth) * 0.5f;
    const float bottom = kPanelHeight - 10 - kListHeight;
    eng::Sprite* listBackground = GMDialogParts::sprite(kKeyChat, "chat_bg.png");
    listBackground->setAnchorPoint(eng::Vec2::ZERO);
    listBackground->setContentSize(eng::Size(kListWidth, kListHeight));
    listBackground->setPosition(left, bottom);
    addChild(listBackground);

    mList = eng::ui::ListView::create();
    mList->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
    mList->setBounceEnabled(true);
    mList->setScrollBarEnabled(false);
    mList->setContentSize(eng::Size(kListWidth, kListHeight));
    mList->setPosition(eng::Vec2(left, bottom));
    addChild(mList, 1);

    const eng::Vec2 input(left + kInputWidth * 0.5f, bottom * 0.5f);
    eng::Sprite* inputBackground = GMDialogParts::sprite(kKeyChat, "chat_input.png");
    inputBackground->setContentSize(eng::Size(kInputWidth, kInputHeight));
    inputBackground->setPosition(input);
    addChild(inputBackground);
    // The box is 40 narrower than its background, leaving 20 free on either side for the text.
    mEditBox = eng::ui::EditBox::create(eng::Size(kInputWidth - 40, kInputHeight),
                                        GMImageManager::getInstance()->spriteFrame(kKeyChat, "chat_inbox_content.png"));
    // The panel works without the box: lines still appear, and onSend() returns early.
    if (mEditBox) {
        mEditBox->setPosition(input);
        mEditBox->setFont(kFontSystem3Medium, 20);
        mEditBox->setFontColor(eng::Color3B::WHITE);
        mEditBox->setPlaceholderFont(kFontSystem3Medium, 20);
        mEditBox->setPlaceholderFontColor(eng::Color3B(127, 127, 127));
        mEditBox->setPlaceHolder("");
        addChild(mEditBox, 2);
    }

    mSendButton = GMButtonFrameWithLabel::create(kKeyPhom, "phom_btn_x4.png", kKeyPhom, "phom_btn_x4.png");
    mSendButton->ignoreContentAdaptWithSize(false);
    mSendButton->setContentSize(eng::Size(100, 50));
    mSendButton->setTitleFontPath(kFontSystem3Bold);
    mSendButton->setTitleFontSize(26);
    mSendButton->setTitleText(GMCommon::getInstance()->getStringforKey("chat_send"));
    mSendButton->setTitleOutline(eng::Color4B(54, 90, 48, 100), 2);
    // The centre is 10 past the input plus half the button's width of 100: 10 + 220 + 10 + 50 =
    // 290.
    mSendButton->setPosition(eng::Vec2(left + kInputWidth + 10 + 50, input.y));
    mSendButton->addTouchEventListener([this](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        switch (type) {
            case eng::ui::Widget::TouchEventType::BEGAN: mSendButton->setScale(1.05f); break;
            case eng::ui::Widget::TouchEventType::ENDED:
                mSendButton->setScale(1.0f);
                onSend();
                break;
            // Moving or cancelling also restores the size, but only a touch that ends on the
            // button sends.
            default: mSendButton->setScale(1.0f); break;
        }
    });
    addChild(mSendButton, 2);

    // The panel also drags the window's board, with the frame's snap-back.
    auto* drag = eng::EventListenerTouchOneByOne::create();
    drag->setSwallowTouches(true);
    drag->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
        eng::Node* parent = getParent();
        // Refusing here without a board is what allows the move handler below to use mBoard
        // unchecked. A hidden panel or parent must not catch touches either.
        if (!parent || !parent->isVisible() || !isVisible() || !mBoard) return false;
        // The bounding box is in the parent's coordinates, so the touch is converted with the
        // parent and not with the panel itself.
        if (!getBoundingBox().containsPoint(parent->convertToNodeSpace(touch->getLocation()))) return false;
        if (mWindow) MiniGameManager::getInstance()->changeZOrderMiniGame(mWindow);
        return true;
    };
    drag->onTouchMoved = [this](eng::Touch* touch, eng::Event*) { mBoard->setPosition(mBoard->getPosition() + touch->getDelta()); };
    drag->onTouchEnded = [this](eng::Touch*, eng::Event*) { BaseMiniGame::snapBack(mBoard); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(drag, this);
    return true;
}

// A null board turns dragging off; a null window only skips bringing the window to the front.
// Neither is owned here, so both must outlive the dragging.
void GMMiniChat::setDragTarget(BaseMiniGame* window, eng::Node* board)
{
    mWindow = window;
    mBoard = board;
}

void GMMiniChat::addServerLine(GMJsonMessageData& fields)
{
    const GMChatRules::ServerLine line = GMChatRules::readServerLine(fields, mSettings.channelRangeCheck, mSettings.whiteName);
    addChat(line.name, line.message, line.nameColour, line.messageColour);
}

void GMMiniChat::addHistory(const std::string& payload)
{
    // Records are added in the order they come, so the last one ends up as the newest line, and if
    // there are more than kMaxLines the earliest are lost.
    for (const std::string& record : GMJsonMessageData::split(payload, SEPERATOR_ARRAY[0])) {
        GMJsonMessageData fields(record);
        addServerLine(fields);
    }
}

void GMMiniChat::addRefused(const std::string& reason)
{
    addChat("System", reason, eng::Color3B(255, 0, 0), eng::Color3B::WHITE);
}

void GMMiniChat::readLineReply(const GMJsonMessage& message)
{
    GMJsonMessageData fields(message.readDataReceiver());
    if (!message.getSuccess()) {
        // In a failed reply the first field is the reason; in a successful one the line's own
        // fields start there, so nothing may be read before addServerLine().
        addRefused(fields.readUTF());
        return;
    }
    addServerLine(fields);
}

void GMMiniChat::readHistoryReply(const GMJsonMessage& message)
{
    // A failed history request leaves the list as it is, without a notice.
    if (message.getSuccess()) addHistory(message.readDataReceiver());
}

void GMMiniChat::addChat(const std::string& name, const std::string& message, const eng::Color3B& nameColour,
                         const eng::Color3B& messageColour)
{
    if (!mList) return;
    // Only the name is cut to length. It shares one label with the message, so both wrap together
    // as a single text.
    const std::string prefix = GMCommon::cutString(name, kNameBytes) + GMChatRules::kPrefixGap;
    // The width is fixed and the height of 0 leaves it to the wrapped text; the row takes its
    // height from the label afterwards.
    eng::Label* text = eng::Label::createWithTTF(prefix + message, kFontSystem3Medium, 20, eng::Size(kListWidth, 0));
    if (!text) return;
    text->setColor(messageColour);
    // The whole text gets the message colour first, then the prefix is recoloured. The count is in
    // letters, since a name with accented characters has more bytes than letters.
    text->setLettersColor(eng::TextLayout::letterCount(prefix), nameColour);
    GMImageViewFrame* item = GMImageViewFrame::createTransparent();
    item->ignoreContentAdaptWithSize(false);
    const float height = text->getContentSize().height;
    item->setContentSize(eng::Size(kListWidth, height));
    text->setPosition(kListWidth * 0.5f, height * 0.5f);
    item->addChild(text);
    // A full list loses its oldest line before the new one enters: index 0 when the newest is at
    // the bottom, otherwise the last. The colour leaves from the same end, or the remaining
    // colours would belong to the wrong lines.
    if (mList->getItems().size() >= kMaxLines) {
        if (mSettings.newestAtBottom) {
            mList->removeItem(0);
            mNameColours.pop_front();
        } else {
            mList->removeLastItem();
            mNameColours.pop_back();
        }
    }
    if (mSettings.newestAtBottom) {
        mList->pushBackCustomItem(item);
        mNameColours.push_back(nameColour);
        mList->jumpToBottom();
    } else {
        mList->insertCustomItem(item, 0);
        mNameColours.push_front(nameColour);
    }
}

// Counts from the newest line whatever the display order: with 5 lines and the newest at the
// bottom, 0 gives item 4 and 4 gives item 0. Past the end the result is null.
eng::Label* GMMiniChat::lineLabel(size_t newestFirst) const
{
    if (!mList || newestFirst >= mList->getItems().size()) return nullptr;
    const size_t count = mList->getItems().size();
    eng::ui::Widget* item = mList->getItems().at(long(mSettings.newestAtBottom ? count - 1 - newestFirst : newestFirst));
    return item->getChildren().empty() ? nullptr : dynamic_cast<eng::Label*>(item->getChildren().at(0));
}

eng::Color3B GMMiniChat::lineNameColour(size_t newestFirst) const
{
    const size_t count = mNameColours.size();
    // White stands in when there is no such line, so callers need no check of their own.
    if (newestFirst >= count) return eng::Color3B::WHITE;
    return mNameColours[mSettings.newestAtBottom ? count - 1 - newestFirst : newestFirst];
}

size_t GMMiniChat::lineCount() const { return mList ? mList->getItems().size() : 0; }

void GMMiniChat::onSend()
{
    if (!mEditBox) return;
    std::string text = mEditBox->getText();
    if (text.empty()) return;
    repareMessageChat(text);
    text = GMTextCleaner::clean(text);
    // Tested again because cleaning can leave nothing of a text that wasn't empty. No line is
    // added to the list here; the box is cleared whether or not something was sent.
    if (mSettings.send && !text.empty()) mSettings.send(text);
    mEditBox->setText("");
}
