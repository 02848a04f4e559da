/*
 * Builds a chat dialog of two pages over one input line and hands the chosen or typed text to a
 * single call-back. init loads the messages before it builds the pages, because the first page
 * copies their texts into its buttons. A tapped message or emoticon goes through choose as it is,
 * while typed text goes through sendTyped, which masks it first. Both ways hide the dialog, as
 * does a touch outside the background.
 */
#include "Classes/tables/GMBaseChat.h"

#include "Classes/core/GMChatRules.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/base/Value.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ListView.h"

namespace {

constexpr eng::Vec2 kTabPositions[] = {{54.71f, 55}, {142.9f, 55}};
constexpr eng::Vec2 kInputPosition(364.37f, 55);

// An image frame that takes touches and runs `action` when a touch ends on it.
GMImageViewFrame* tappable(const char* key, const std::string& frame, std::function<void()> action)
{
    GMImageViewFrame* view = GMImageViewFrame::create(key, frame);
    view->setTouchEnabled(true);
    view->addTouchEventListener([action = std::move(action)](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        // Only a touch that ends on the view counts; a cancelled one runs nothing.
        if (type == eng::ui::Widget::TouchEventType::ENDED) action();
    });
    GMCommon::autoScaleNode(view);
    return view;
}

}  // namespace

GMBaseChat* GMBaseChat::create(GMBaseScene* scene)
{
    auto* chat = new GMBaseChat();
    return eng::autoreleaseIfInitialized(chat, chat->init(scene));
}

const std::vector<std::string>& GMBaseChat::listChatBanned() { return GMChatRules::bannedWords(); }

void GMBaseChat::repareMessageChat(std::string& text) { GMChatRules::maskBanned(text); }

std::vector<std::string> GMBaseChat::quickMessages(int zone)
{
    // The list starts as twelve empty texts, so callers get twelve entries whatever the file
    // holds. Inside a zone's map the keys count from "1": the text under "3" lands in out[2].
    std::vector<std::string> out(kQuickMessages);
    const eng::ValueMap all = eng::FileUtils::getInstance()->getValueMapFromFile(kMessagesFile);
    auto game = all.find(std::to_string(zone));
    // A zone that is not in the file, or whose entry is no map, gives the twelve empty texts.
    if (game == all.end() || game->second.getType() != eng::Value::Type::MAP) return out;
    const eng::ValueMap& texts = game->second.asValueMap();
    for (int i = 0; i < kQuickMessages; ++i) {
        auto entry = texts.find(std::to_string(i + 1));
        if (entry != texts.end()) out[i] = entry->second.asString();
    }
    return out;
}

bool GMBaseChat::init(GMBaseScene* scene)
{
    if (!GMImageViewFrame::init()) return false;
    setGMSceneTarget(scene);
    setPosition(0, 0);
    mBackground = GMImageViewFrame::create(kKeyChat, "chat_bg.png");
    mBackground->ignoreContentAdaptWithSize(false);
    mBackground->setContentSize(eng::Size(750, 750));
    mBackground->setAnchorPoint(eng::Vec2(0, 0));
    mBackground->setPosition(0, 0);
    addChild(mBackground);
    // Both pages must exist before initTab1 and initTab2 fill them; the loop variable is a
    // reference, so it sets mPages itself.
    for (eng::Node*& page : mPages) {
        page = eng::Node::create();
        mBackground->addChild(page);
    }
    // This must precede initTab1, which copies the texts; a later change of mMessages would not
    // reach the buttons.
    initMEssChat();
    initTextFieldChat();
    initTab1(mPages[0]);
    initTab2(mPages[1]);

    mTabLight = GMDialogParts::sprite(kKeyChat, "chat_active.png");
    mTabLight->setPosition(kTabPositions[0]);
    GMCommon::autoScaleNode(mTabLight);
    mBackground->addChild(mTabLight);
    for (int i = 0; i < 2; ++i) {
        const std::string frame = i == 0 ? "chat_tab1.png" : "chat_tab2.png";
        GMButtonFrame* tab = GMButtonFrame::create(kKeyChat, frame, kKeyChat, frame);
        tab->setName(i == 0 ? "chat_tab1" : "chat_tab2");
        tab->setPosition(kTabPositions[i]);
        // The tab of the open page takes no touches. Page 0 opens first, so tab 0 starts switched
        // off.
        tab->setTouchEnabled(i != 0);
        GMCommon::autoScaleNode(tab);
        mBackground->addChild(tab);
        mTabs[i] = tab;
        // Open switches only the pages, so the light and the tabs' touch state are set here; a
        // direct call of Open leaves them as they were.
        GMDialogParts::onPress(tab, tab, 1.0f, 1.1f, [this, i] {
            mTabLight->setPosition(kTabPositions[i]);
            mTabs[i]->setTouchEnabled(false);
            mTabs[1 - i]->setTouchEnabled(true);
            Open(i);
        });
    }
    Open(0);

    auto* listener = eng::EventListenerTouchOneByOne::create();
    // A touch on the background is claimed and swallowed, so it does not reach what lies under the
    // dialog. One outside closes the dialog but is not claimed, so it can still act on the table
    // below.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
        if (!isVisible()) return false;
        // The bounding box is given in the parent's space, so the touch has to be converted to
        // that space before the test.
        const eng::Vec2 local = mBackground->getParent()->convertToNodeSpace(touch->getLocation());
        if (mBackground->getBoundingBox().containsPoint(local)) return true;
        Close();
        return false;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, mBackground);
    return true;
}

// The zone is read once, while the dialog is built; a change of zone needs a new dialog.
void GMBaseChat::initMEssChat() { mMessages = quickMessages(GMCommon::getInstance()->mMe.mZoneID); }

void GMBaseChat::initTextFieldChat()
{
    GMImageViewFrame* input = GMImageViewFrame::create(kKeyChat, "chat_input.png");
    input->setPosition(kInputPosition);
    GMCommon::autoScaleNode(input);
    mBackground->addChild(input);

    const eng::Size size = input->getContentSize();
    // The field is 40 narrower than its frame and centred on the same point, which leaves 20 free
    // at each side.
    mEditBox = eng::ui::EditBox::create(eng::Size(size.width - 40, size.height),
                                        GMImageManager::getInstance()->spriteFrame(kKeyChat, "chat_inbox_content.png"));
    mEditBox->setName("chat_input");
    mEditBox->setPosition(kInputPosition);
    mEditBox->setFont(kFontSystem3Medium, 22);
    mEditBox->setFontColor(eng::Color3B(255, 255, 255));
    mEditBox->setPlaceholderFont(kFontSystem3Medium, 22);
    mEditBox->setPlaceholderFontColor(eng::Color3B(127, 127, 127));
    mEditBox->setPlaceHolder("");
    mEditBox->setMaxLength(kMaxTyped);
    mEditBox->setReturnType(eng::ui::EditBox::KeyboardReturnType::DONE);
    mEditBox->setInputMode(eng::ui::EditBox::InputMode::SINGLE_LINE);
    mEditBox->setInputFlag(eng::ui::EditBox::InputFlag::SENSITIVE);
    mEditBox->setDelegate(this);
    GMCommon::autoScaleNode(mEditBox);
    mBackground->addChild(mEditBox);

    mBtnSend = GMButtonFrameWithLabel::create(kKeyPhom, "phom_btn_x4.png", kKeyPhom, "phom_btn_x4.png");
    mBtnSend->setName("chat_send");
    mBtnSend->ignoreContentAdaptWithSize(false);
    mBtnSend->setContentSize(eng::Size(160, 66));
    mBtnSend->setPosition(eng::Vec2(638.24f, 55));
    mBtnSend->setTitleFontPath(kFontSystem3Bold);
    mBtnSend->setTitleFontSize(26);
    mBtnSend->setTitleText(GMCommon::getInstance()->getStringforKey("chat_send"));
    GMCommon::autoScaleNode(mBtnSend);
    mBackground->addChild(mBtnSend);
    GMDialogParts::onPress(mBtnSend, [this] { sendTyped(); });
}

// The list covers y from 100 to 720 of the 750 high background, clear of the tabs, the input and
// the send button, whose centres lie at y = 55.
eng::ui::ListView* GMBaseChat::makeList(eng::Node* page)
{
    eng::ui::ListView* list = eng::ui::ListView::create();
    list->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
    list->setContentSize(eng::Size(750, 620));
    list->setPosition(eng::Vec2(0, 100));
    list->setBounceEnabled(true);
    page->addChild(list);
    return list;
}

void GMBaseChat::initTab1(eng::Node* page)
{
    eng::ui::ListView* list = makeList(page);
    for (int row = 0; row < kQuickMessages / 2; ++row) {
        GMImageViewFrame* item = GMImageViewFrame::create(kKeyChat, "chat_item.png");
        item->setAnchorPoint(eng::Vec2(0, 0));
        for (int side = 0; side < 2; ++side) {
            // Six rows of two: row 2, side 1 is index 5, named "chat_message_6".
            const int index = 2 * row + side;
            // initMEssChat can be overridden and may leave fewer texts, hence the check. A button
            // without a text is still made.
            const std::string message = index < static_cast<int>(mMessages.size()) ? mMessages[index] : "";
            GMImageViewFrame* button = tappable(kKeyChat, "chat_bg_text.png", [this, message] { choose(message); });
            button->setName("chat_message_" + std::to_string(index + 1));
            button->setScale9Enabled(true);
            button->setContentSize(eng::Size(271, 50));
            button->setPosition(eng::Vec2(side == 0 ? 220.0f : 530.0f, 25.0f));
            eng::Label* label = GMDialogParts::label(message, kFontSystem3Medium, 20);
            label->setTextColor(eng::Color4B(250, 240, 169, 255));
            label->setPosition(135.5f, 25);
            button->addChild(label);
            item->addChild(button);
        }
        list->pushBackCustomItem(item);
    }
}

// Seven rows of three. k counts from 1 as the picture names do, while codes counts from 0: row 2,
// column 1 gives k = 8, picture "chat_emo8.png" and codes[7]. A code the list lacks becomes an
// empty text.
void GMBaseChat::initTab2(eng::Node* page)
{
    eng::ui::ListView* list = makeList(page);
    const std::vector<std::string> codes = GMCommon::getEmotionDesc();
    const float columns[] = {175, 375, 575};
    for (int row = 0; row < kEmoticons / 3; ++row) {
        GMImageViewFrame* item = GMImageViewFrame::create(kKeyChat, "chat_item.png");
        item->setAnchorPoint(eng::Vec2(0, 0));
        for (int column = 0; column < 3; ++column) {
            const int k = 3 * row + column + 1;
            const std::string code = k - 1 < static_cast<int>(codes.size()) ? codes[k - 1] : "";
            GMImageViewFrame* emoticon =
                tappable(kKeyChat, "chat_emo" + std::to_string(k) + ".png", [this, code] { choose(code); });
            emoticon->setName("chat_emo_" + std::to_string(k));
            emoticon->setPosition(eng::Vec2(columns[column], emoticon->getContentSize().height / 2));
            item->addChild(emoticon);
        }
        list->pushBackCustomItem(item);
    }
}

void GMBaseChat::Open(int page)
{
    // The check also keeps 1 - page inside the array of two.
    if (page < 0 || page > 1) return;
    mOpenPage = page;
    mPages[page]->setVisible(true);
    mPages[1 - page]->setVisible(false);
}

void GMBaseChat::Close() { setVisible(false); }

void GMBaseChat::choose(const std::string& text)
{
    // The call-back may reuse this dialog; keep it alive through it.
    eng::RefPtr<GMBaseChat> keep(this);
    // Hidden before the call, so a call-back that shows the dialog again is not undone afterwards.
    Close();
    // The call runs on a copy, so the call-back may set another one through setCallBackChat
    // without destroying the function being run.
    if (ChatCallback chat = mCallBackChat) chat(text);
}

// Takes the typed line, masks it and passes it on, even when it is empty. The field is cleared and
// the dialog hidden in any case, so without a call-back the text is dropped. The text must be read
// before the field is cleared.
void GMBaseChat::sendTyped()
{
    eng::RefPtr<GMBaseChat> keep(this);
    if (ChatCallback chat = mCallBackChat) {
        std::string typed = mEditBox->getText();
        repareMessageChat(typed);
        chat(typed);
    }
    mEditBox->setText("");
    Close();
}
