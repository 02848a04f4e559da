/*
 * Builds the chat popup and carries messages both ways. Typed text and emoticon codes gather in
 * the edit box; onSend filters them and hands them to GMSendData without adding a row. Rows come
 * from the two server events, which parse their payload and pass name, text and colours to
 * addChat. There SlotChatRules cuts the text, and codes become pictures again, so an emoticon
 * travels as plain characters. The emoticon panel is a hidden strip with its own touch listener.
 */
#include "Classes/slots/SlotChatPopup.h"

#include "Classes/core/GMChatRules.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/GMTextCleaner.h"
#include "Classes/slots/SlotChatRules.h"
#include "Classes/slots/SlotDialogFrame.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/text/Label.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RichText.h"

#include <algorithm>

namespace {

const eng::Color3B kGreen(0, 255, 0);
const eng::Color3B kRed(255, 0, 0);

// Null when the sheet has no such frame, so the caller chooses the fallback; the emotion panel
// then uses an empty image view.
eng::ui::ImageView* sheetPicture(const char* key, const char* frameName)
{
    eng::SpriteFrame* frame = GMImageManager::getInstance()->spriteFrame(key, frameName);
    return frame ? eng::ui::ImageView::create(frame) : nullptr;
}

GMButtonFrame* zoomButton(const char* key, const std::string& frameName)
{
    GMButtonFrame* button = GMButtonFrame::create(key, frameName);
    if (!button) return nullptr;
    button->setPressedActionEnabled(true);
    button->setZoomScale(0.05f);
    // Named after its picture, so the button can be found by that name among its parent's
    // children.
    button->setName(frameName);
    return button;
}

}  // namespace

SlotChatPopup* SlotChatPopup::create(int game)
{
    auto* popup = new SlotChatPopup();
    return eng::autoreleaseIfInitialized(popup, popup->init(game));
}

bool SlotChatPopup::init(int game)
{
    if (!eng::ui::Layout::init()) return false;
    mGame = game;
    const SlotDialogFrame frame = SlotDialogFrame::build(this, eng::Size(1313, 703), eng::Size(1243, 548),
                                                         eng::Vec2(33.81f, 68.77f), 680.45f);
    // The input bar and the panel hang on the dialog and the list on the inner frame, so the popup
    // cannot be built without both.
    if (!frame.dialog || !frame.inner) return false;
    mClose = frame.addTitleAndClose("CHAT BOX", eng::Vec2(1284.4f, 682.09f), [this] { setVisible(false); });

    mList = eng::ui::ListView::create();
    mList->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
    mList->setBounceEnabled(true);
    mList->setScrollBarEnabled(false);
    // The list is 1223 by 528, the inner frame's 1243 by 548 less a margin of 10 on every side,
    // which the position (10, 10) relies on.
    mList->setContentSize(eng::Size(kListWidth, kListHeight));
    mList->setPosition(eng::Vec2(10, 10));
    frame.inner->addChild(mList);

    buildInput(frame.dialog);
    buildEmotionPanel(frame.dialog);
    return true;
}

void SlotChatPopup::buildInput(eng::Node* dialog)
{
    eng::SpriteFrame* barFrame = GMImageManager::getInstance()->spriteFrame(kKeyLanQuePhuong, "tamgioi_chat_box1.png");
    // Without the frame an empty image view stands in, because the edit box and the emoticon
    // button need a parent.
    eng::ui::ImageView* bar = barFrame ? eng::ui::ImageView::create(barFrame) : eng::ui::ImageView::create();
    bar->setScale9Enabled(true);
    bar->setContentSize(eng::Size(1043, 50));
    bar->setAnchorPoint(eng::Vec2(0, 0.5f));
    bar->setPosition(eng::Vec2(33.81f, 37.5f));
    dialog->addChild(bar, 10);

    // The 70 taken off the bar's width leaves room for the emoticon button: the box spans x 18 to
    // 991 and the button is centred at 1015.
    mEditBox = eng::ui::EditBox::create(eng::Size(1043 - 70, 50),
                                        GMImageManager::getInstance()->spriteFrame(kKeyChat, "chat_inbox_content.png"));
    if (mEditBox) {
        mEditBox->setAnchorPoint(eng::Vec2::ZERO);
        mEditBox->setPosition(eng::Vec2(18, 0));
        mEditBox->setFont(kFontSystem3Medium, 20);
        mEditBox->setFontColor(eng::Color3B::WHITE);
        mEditBox->setPlaceholderFont(kFontSystem3Medium, 20);
        mEditBox->setPlaceholderFontColor(eng::Color3B(127, 127, 127));
        mEditBox->setPlaceHolder("");
        mEditBox->setReturnType(eng::ui::EditBox::KeyboardReturnType::DONE);
        mEditBox->setInputMode(eng::ui::EditBox::InputMode::SINGLE_LINE);
        mEditBox->setDelegate(this);
        bar->addChild(mEditBox);
    }

    if ((mEmotionButton = zoomButton(kKeyLanQuePhuong, "tamgioi_chat_icon.png"))) {
        mEmotionButton->setPosition(eng::Vec2(1015.02f, 24.64f));
        // This only opens the panel. Closing is done by chooseEmotion or by a touch outside the
        // panel.
        mEmotionButton->addClickEventListener([this](eng::Ref*) {
            if (mEmotionPanel) mEmotionPanel->setVisible(true);
        });
        bar->addChild(mEmotionButton, 1);
    }

    mSendButton = GMButtonFrameWithLabel::create(kKeyRes, "res_btn_2.png", kKeyRes, "res_btn_2.png");
    if (mSendButton) {
        mSendButton->ignoreContentAdaptWithSize(false);
        mSendButton->setContentSize(eng::Size(190, 55));
        mSendButton->setTitleFontPath(kFontSystem3Bold);
        mSendButton->setTitleFontSize(24);
        mSendButton->setTitleText(GMCommon::getInstance()->getStringforKey("chat_send"));
        mSendButton->setTitleOutline(eng::Color4B(44, 142, 18, 255), 2);
        // The bar ends at x 33.81 + 1043 = 1076.81 and this button, 190 wide around 1185.05,
        // begins at 1090.05, so the two do not overlap. Changing either width means checking this
        // again.
        mSendButton->setPosition(eng::Vec2(1185.05f, 37.5f));
        mSendButton->addTouchEventListener([this](eng::Ref*, eng::ui::Widget::TouchEventType type) {
            using Type = eng::ui::Widget::TouchEventType;
            mSendButton->setScale(type == Type::BEGAN ? 1.05f : 1.0f);
            // Only a touch released on the button sends; a cancelled one just restores the scale.
            if (type == Type::ENDED) onSend();
        });
        dialog->addChild(mSendButton, 10);
    }
}

// Builds the strip of emoticons and the listener that closes it. The strip has one cell per code,
// so a code added to SlotChatRules gets a button as long as its picture exists.
void SlotChatPopup::buildEmotionPanel(eng::Node* dialog)
{
    mEmotionPanel = sheetPicture(kKeyLanQuePhuong, "tamgioi_chat_box0.png");
    if (!mEmotionPanel) mEmotionPanel = eng::ui::ImageView::create();
    const eng::Size size(1243, 67);
    mEmotionPanel->setScale9Enabled(true);
    mEmotionPanel->setContentSize(size);
    mEmotionPanel->setAnchorPoint(eng::Vec2::ZERO);
    mEmotionPanel->setPosition(eng::Vec2(33.81f, 75.34f));
    mEmotionPanel->setVisible(false);
    // Above the input bar and the send button, so that its touch listener hears first.
    dialog->addChild(mEmotionPanel, 20);

    eng::ui::ListView* row = eng::ui::ListView::create();
    row->setDirection(eng::ui::ScrollView::Direction::HORIZONTAL);
    row->setBounceEnabled(true);
    row->setScrollBarEnabled(false);
    row->setContentSize(size);
    mEmotionPanel->addChild(row);
    const size_t count = SlotChatRules::getAllEmotions().size();
    // Pictures are numbered from 1 but codes from 0, hence the tag of n - 1: "chat_emo18.png" gets
    // tag 17, which getEmotionText turns into ":)".
    for (size_t n = 1; n <= count; ++n) {
        eng::ui::Layout* cell = eng::ui::Layout::create();
        // 21 cells of 75 make 1575, more than the strip's 1243, so the row has to scroll.
        cell->setContentSize(eng::Size(75, 67));
        if (GMButtonFrame* button = zoomButton(kKeyChat, "chat_emo" + std::to_string(n) + ".png")) {
            button->setTag(static_cast<int>(n) - 1);
            button->setPosition(eng::Vec2(37.5f, 33.5f));
            button->addClickEventListener([this, button](eng::Ref*) { chooseEmotion(button->getTag()); });
            cell->addChild(button);
        }
        // Added even when its button could not be made, so the other emoticons keep their places.
        row->pushBackCustomItem(cell);
    }

    // A touch on the panel stays there; any other hides it and goes on to what lies below.
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
        // A hidden panel must not claim touches; returning false lets them through.
        if (!mEmotionPanel->isVisible()) return false;
        // The bounding box is in the parent's coordinates, so the touch is converted to the
        // parent's space, not the panel's own.
        eng::Node* parent = mEmotionPanel->getParent();
        // isVisible() is the popup's own flag. The panel may still be marked visible while the
        // popup is hidden, and then a touch in its area counts as outside and is not swallowed.
        const bool inside =
            isVisible() && mEmotionPanel->getBoundingBox().containsPoint(parent->convertToNodeSpace(touch->getLocation()));
        if (!inside) mEmotionPanel->setVisible(false);
        // True claims the touch, and as the listener swallows touches, nothing below the panel
        // receives it.
        return inside;
    };
    mEmotionPanel->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, mEmotionPanel);
}

void SlotChatPopup::chooseEmotion(int index)
{
    if (mEmotionPanel) mEmotionPanel->setVisible(false);
    // The code is added at the end with a space on both sides, so "hi" and ":)" give "hi :) " and
    // the code does not run into the next word.
    if (mEditBox) mEditBox->setText(mEditBox->getText() + " " + SlotChatRules::getEmotionText(index) + " ");
}

void SlotChatPopup::onSend()
{
    if (!mEditBox) return;
    std::string text = mEditBox->getText();
    if (text.empty()) return;
    GMChatRules::cleanForSending(text);
    // No typed control byte may reach the message: a separator would add a field.
    text = GMTextCleaner::clean(text);
    // The filters may leave nothing of a text that was not empty. Then no message is sent, but the
    // box is still cleared.
    if (!text.empty()) GMSendData::getInstance()->slot_Chat(mGame, text);
    mEditBox->setText("");
}

void SlotChatPopup::onGMEventChat(const GMJsonMessage& message)
{
    GMJsonMessageData fields(message.readDataReceiver());
    // A refusal carries just a text to show, so it is read before any attempt to parse the payload
    // as a chat line.
    if (!message.getSuccess()) {
        addChat("System", fields.readUTF(), kRed, eng::Color3B::WHITE);
        return;
    }
    const GMChatRules::ServerLine line = GMChatRules::readServerLine(fields, true, kGreen);
    addChat(line.name, line.message, line.nameColour, line.messageColour);
}

void SlotChatPopup::onGMEventLichSuChat(const GMJsonMessage& message)
{
    // Unlike a refused message, a failed history request adds no "System" row.
    if (!message.getSuccess() || message.readDataReceiver().empty()) return;
    // Records are added in the order given, so the last one ends up as the bottom row.
    for (const std::string& record : GMChatRules::keptRecords(message.readDataReceiver(), SlotChatRules::kMaxRows)) {
        GMJsonMessageData fields(record);
        const GMChatRules::ServerLine line = GMChatRules::readServerLine(fields, true, kGreen);
        addChat(line.name, line.message, line.nameColour, line.messageColour);
    }
}

// Turns one message into a list row in three steps: a plain label estimates the height, the rich
// text is filled piece by piece, and the row takes the larger of the estimate and the height
// actually laid out. The name is cut to a byte limit and joined to the gap first, so that the
// estimate includes the same prefix the row shows.
void SlotChatPopup::addChat(const std::string& name, const std::string& fullMessage, const eng::Color3B& nameColour,
                            const eng::Color3B& messageColour)
{
    if (!mList) return;
    const std::string message = GMTextCleaner::cutChatLine(fullMessage);
    const std::string prefix = GMCommon::cutString(name, GMChatRules::kNameBytes) + GMChatRules::kPrefixGap;
    // Stays 0 if the label cannot be made; the rich text's own height then decides.
    float height = 0;
    // Wrapping by letter is set before the text, so that a long line is laid out once, not once
    // by words and again by letters.
    if (eng::Label* measure = eng::Label::createWithTTF("", kFontSystem3Medium, 20, eng::Size(kListWidth, 0))) {
        measure->setLineBreakWithoutSpace(true);
        // Codes are measured here as letters although they are drawn as 25-unit pictures, so this
        // height is only a first estimate.
        measure->setString(prefix + message);
        height = measure->getContentSize().height;
    }
    eng::ui::RichText* text = eng::ui::RichText::create();
    text->ignoreContentAdaptWithSize(false);
    text->pushBackElement(eng::ui::RichElementText::create(0, nameColour, 255, prefix, kFontSystem3Medium, 20));
    const std::vector<std::string>& codes = SlotChatRules::getAllEmotions();
    for (const std::string& piece : SlotChatRules::splitStringChat(message, codes)) {
        const std::string picture = SlotChatRules::getEmotionPath(piece);
        // An empty path means the piece is ordinary text, since splitStringChat returns codes as
        // pieces of their own.
        if (picture.empty()) {
            text->pushBackElement(eng::ui::RichElementText::create(0, messageColour, 255, piece, kFontSystem3Medium, 20));
            continue;
        }
        text->pushBackElement(eng::ui::RichElementImage::create(0, eng::Color3B::WHITE, 255,
                                                                GMImageManager::getInstance()->spriteFrame(kKeyChat, picture),
                                                                SlotChatRules::kEmoticonSize, SlotChatRules::kEmoticonSize));
        // A row with a picture is at least 25 high, even if its text line is lower.
        height = std::max(height, SlotChatRules::kEmoticonSize);
    }
    // The measured label and the rich text wrap alike; a row never cuts what the text lays out.
    text->setContentSize(eng::Size(kListWidth, height));
    // The text size is read after the width was set, because the wrapping and so the height depend
    // on it. The final height is then set on both the text and the row.
    height = std::max(height, text->getTextSize().height);
    text->setContentSize(eng::Size(kListWidth, height));
    text->setAnchorPoint(eng::Vec2::ZERO);
    text->setPosition(eng::Vec2::ZERO);

    eng::ui::Layout* row = eng::ui::Layout::create();
    row->setContentSize(eng::Size(kListWidth, height));
    row->addChild(text);
    // The newest row goes to the bottom; past the cap the oldest, at the top, goes.
    if (mList->getItems().size() >= SlotChatRules::kMaxRows) mList->removeItem(0);
    mList->pushBackCustomItem(row);
    // Each new row scrolls the list to the end, even if the player had scrolled up to read.
    mList->jumpToBottom();
}

// Counts from the bottom: with 5 rows, 0 is item 4 and 4 is item 0.
eng::ui::RichText* SlotChatPopup::rowText(size_t newestFirst) const
{
    // The range test also keeps the unsigned subtraction below from wrapping on an empty list or
    // too large an index.
    if (!mList || newestFirst >= mList->getItems().size()) return nullptr;
    eng::ui::Widget* row = mList->getItems().at(mList->getItems().size() - 1 - newestFirst);
    // addChat puts the rich text in as the row's only child, so it is child 0; another kind of
    // child gives null.
    return row->getChildren().empty() ? nullptr : dynamic_cast<eng::ui::RichText*>(row->getChildren().at(0));
}
