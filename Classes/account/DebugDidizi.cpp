/*
 * Builds a panel of four tabs whose pages are made once in init and then shown one at a time by
 * Open. Opening the card or SMS tab asks the server for its list or fills the page from the static
 * lists, which outlive a panel and serve later ones. Replies arrive through the handlers
 * registered in onEnter, replace the static list and refill the page. Choosing a card type fills
 * the amount menu. The two submit methods check the input, put up the waiting dialog and send;
 * onCreditReply takes the dialog down and reports the result.
 */
#include "Classes/account/DebugDidizi.h"

#include "Classes/account/DidiziItemSKS.h"
#include "Classes/account/GMAccountPanelParts.h"
#include "Classes/account/GMInAppNode.h"
#include "Classes/account/GMTabUser3Vostral.h"
#include "Classes/core/GMAudio.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMOwnMoney.h"
#include "Classes/core/GMRowCap.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMEngine.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/GMSupport.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/base/Clock.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

namespace {

std::string cash(const char* key) { return GMCommon::getInstance()->getRevedozForKey(key); }
std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

const eng::Color4B kPlaceholderGrey(127, 127, 127, 255);
const eng::Color4B kTitleColour(kColorTextPopupTitle.r, kColorTextPopupTitle.g, kColorTextPopupTitle.b,
                                kColorTextPopupTitle.a);
constexpr float kTabY = 585.45f;
constexpr float kFieldX = 451.6f;
constexpr float kFieldWidth = 445;
constexpr float kFieldHeight = 63;

// When each list was last asked for and not yet answered (-1: nothing waits).
int64_t gCardsAskedAt = -1;
// Separate from the card time, so a waiting card request does not hold back the SMS one.
int64_t gSmsAskedAt = -1;

// Asks once at a time: a reply, or a request long unanswered, frees the next one.
bool mayAsk(int64_t& askedAt)
{
    // With a wait of 30000, a request made at 1000 blocks another at 20000 (19000 elapsed) and
    // lets one through at 31000. The clock is monotonic, so changing the device's time neither
    // stretches nor shortens the wait.
    const int64_t now = eng::Clock::monotonicMillis();
    if (askedAt >= 0 && now - askedAt < DebugDidizi::kListWaitMillis) return false;
    askedAt = now;
    return true;
}


}  // namespace

// An empty vector counts as not loaded. A successful reply without rows is therefore asked for
// again the next time the tab is opened.
std::vector<DidiziCardData> DebugDidizi::_vecDataCards;
std::vector<DidiziSKSData> DebugDidizi::_vecDataSKSs;

void DebugDidizi::clearAllData()
{
    _vecDataCards.clear();
    _vecDataSKSs.clear();
    // The times are reset with the lists: a request still marked as waiting would keep the next
    // Open from asking for up to 30 seconds.
    gCardsAskedAt = -1;
    gSmsAskedAt = -1;
}

DebugDidizi::~DebugDidizi() = default;

DebugDidizi* DebugDidizi::create(GMBaseScene* scene)
{
    auto* panel = new DebugDidizi();
    return eng::autoreleaseIfInitialized(panel, panel->init(scene));
}

void DebugDidizi::registerInRegistry()
{
    // The badge labels are not needed here; each call builds a fresh panel for the scene it is
    // given.
    GMRegistry::getInstance()->setScenePanelFactory(
        "DebugDidizi", [](GMBaseScene* scene, const GMRegistry::BadgeLabels&) -> eng::Node* {
            return DebugDidizi::create(scene);
        });
}

std::vector<std::pair<int, int>> DebugDidizi::cardRates(const std::string& text)
{
    // Nine digits is the longest run that fits a 32-bit int whatever the digits are: 999999999 is
    // below 2147483647, while ten digits may exceed it. Signs, spaces and decimal points fail the
    // digit test, so strToInt gets digits alone.
    auto whole = [](const std::string& part) {
        return !part.empty() && part.size() <= 9 && part.find_first_not_of("0123456789") == std::string::npos;
    };
    std::vector<std::pair<int, int>> rows;
    // A bad entry is dropped without losing the rest: "50000:60000;10000;x:5" gives the single row
    // (50000, 60000), since the second entry has no colon and the third has no number before it.
    // Order and duplicates are kept.
    for (const std::string& entry : GMCommon::splitString(text, ";")) {
        const std::vector<std::string> pair = GMCommon::splitString(entry, ":");
        if (pair.size() == 2 && whole(pair[0]) && whole(pair[1]))
            rows.emplace_back(GMCommon::strToInt(pair[0]), GMCommon::strToInt(pair[1]));
    }
    return rows;
}

bool DebugDidizi::init(GMBaseScene* scene)
{
    GMCommon* common = GMCommon::getInstance();
    Frame frame;
    frame.size = eng::Size(1313, 703);
    frame.title = text("popup_didizi_title1");
    frame.innerPosition = eng::Vec2(33.81f, 28.77f);
    frame.innerSize = eng::Size(1243, 532);
    frame.closePosition = eng::Vec2(1284.4f, 682.09f);
    if (!initFrame(scene, frame)) return false;

    const float centre = frame.size.width / 2;
    // Four places 250 apart around the middle: with centre at 656.5 the tabs stand at 281.5,
    // 531.5, 781.5 and 1031.5. The text keys count from 1, the indexes from 0.
    for (int i = 0; i < kTabs; ++i) {
        const std::string prefix = "popup_didizi_tab" + std::to_string(i + 1) + "_";
        GMTabUser3Vostral* tab = GMAccountPanelParts::addTab(
            this, i, common->getStringforVecKey({prefix + "1", prefix + "2", prefix + "3"}),
            eng::Vec2(centre + (i - 1.5f) * 250, kTabY), [this](GMTabUser3Vostral* t) { onClickTab(t); });
        if (!tab) return false;
        mTabs.pushBack(tab);
    }
    // Pages are pushed in tab order, because Open finds a tab's page by the tab's index.
    for (int i = 0; i < kTabs; ++i) {
        eng::Node* page = eng::Node::create();
        addChild(page);
        mPages.pushBack(page);
    }

    GMTabUser3Vostral* first = nullptr;
    // The flags count only when there is exactly one per tab. With any other number of parts no
    // tab is opened and all pages are hidden at the end.
    const std::vector<std::string> flags = GMCommon::splitString(GMSupport::getInstance()->getDidiziValue(), ",");
    if (flags.size() == kTabs) {
        int slot = 0;
        for (int i = 0; i < kTabs; ++i) {
            GMTabUser3Vostral* tab = mTabs.at(i);
            const bool shown = GMCommon::strToInt(flags[i]) > 0;
            tab->setVisible(shown);
            if (!shown) continue;
            // Shown tabs close up to the left, as slot moves on only for them: with "1,0,1,1" tabs
            // 0, 2 and 3 take slots 0, 1 and 2, at 281.5, 531.5 and 781.5.
            tab->setPositionX(centre + (slot++ - 1.5f) * 250);
            if (!first) first = tab;
        }
    }

    // All pages must be built before Open runs. With a cached card list, Open calls loadDataTab1,
    // which would mark the page as filled and return while mCardTypeMenu is still null, leaving
    // the menu empty.
    initTAb4(mPages.at(3));
    initTAb1(mPages.at(0));
    initTAb2(mPages.at(1));
    initTAb3(mPages.at(2));
    if (first) {
        Open(first);
    } else {
        for (eng::Node* page : mPages) page->setVisible(false);
    }
    return true;
}

void DebugDidizi::onEnter()
{
    GMLargePanel::onEnter();
    if (!mScene) return;
    // The first two commands bring lists, the last two the outcome of a submission. Open may
    // already have sent a list request during init; its reply can be taken only once these are
    // registered.
    mScene->addGMEvent(CMD_CARD_TOPUP_INFO, [this](const GMJsonMessage& m) { onGMEventListItem1(m); });
    mScene->addGMEvent(CMD_SMS_TOPUP_LIST, [this](const GMJsonMessage& m) { onGMEventListItem2(m); });
    mScene->addGMEvent(CMD_CARD_TOPUP, [this](const GMJsonMessage& m) { onGMEventSendCardResult(m); });
    mScene->addGMEvent(CMD_GIFT_CODE, [this](const GMJsonMessage& m) { onGMEventSendGifsResult(m); });
}

void DebugDidizi::show()
{
    // Actions are stopped first, since one still running could go on changing the scale or opacity
    // set below.
    stopAllActions();
    if (mScene) mScene->callBackDialogExtendOnOpen();
    setScale(1.0f);
    setOpacity(255);
    setVisible(true);
    GMAudio::getInstance()->showPopUpExtend();
}

void DebugDidizi::forceCloseWithCallBack()
{
    stopAllActions();
    setVisible(false);
    callBackOnClose();
}

void DebugDidizi::toast(const std::string& message)
{
    if (mScene) mScene->showGMToast(message);
}

// ---- tabs ----

void DebugDidizi::onClickTab(GMTabUser3Vostral* tab)
{
    // Pressing the tab that is already open does nothing, so it cannot cause another request. Open
    // leaves the other tabs alone, which is why they are closed here before it is called.
    if (tab->IsOpen()) return;
    for (GMTabUser3Vostral* other : mTabs)
        if (other != tab) other->Close();
    Open(tab);
}

void DebugDidizi::Open(GMTabUser3Vostral* tab)
{
    tab->Open();
    const int index = tab->getIndex();
    for (int k = 0; k < kTabs; ++k) mPages.at(k)->setVisible(k == index);
    if (index == 0) {
        // An empty list is requested unless a request is already waiting, and the reply fills the
        // page. A list that is cached while this page is still unfilled, for example one loaded by
        // an earlier panel, is put into the page at once. The gift and store tabs need no list.
        if (_vecDataCards.empty()) {
            if (mayAsk(gCardsAskedAt)) GMSendData::getInstance()->DIDIZIGetCards();
        } else if (!mCardPageFilled) {
            loadDataTab1();
        }
    } else if (index == 1) {
        if (_vecDataSKSs.empty()) {
            if (mayAsk(gSmsAskedAt)) GMSendData::getInstance()->DIDIZIGetSKS();
        } else if (!mSmsPageFilled) {
            loadDataTab2();
        }
    }
}

// ---- card page ----

GMMenuSelect* DebugDidizi::addDropDown(eng::Node* page, float y, int rows, const char* name, eng::Label*& label)
{
    GMButtonFrame* button = GMButtonFrame::create(kKeyRes, "res_bg_input_new2.png");
    if (!button) return nullptr;
    button->setName(name);
    button->setScale9Enabled(true);
    button->setContentSize(eng::Size(kFieldWidth, kFieldHeight));
    button->setPosition(eng::Vec2(kFieldX, y));
    page->addChild(button);
    // The label is handed back before the menu is created. The selection handlers are installed
    // only when a menu was returned, so they can use the label without a null check.
    label = GMDialogParts::label("", kFontSystem3Bold, 24);
    label->setAnchorPoint(eng::Vec2(0, 0.5f));
    label->setPosition(20, kFieldHeight / 2);
    label->setOpacity(150);
    button->addChild(label);
    eng::Sprite* arrow = GMDialogParts::sprite(kKeySysDialog_Extend, "sys_k_arrow.png");
    arrow->setPosition(kFieldWidth - 30, kFieldHeight / 2);
    button->addChild(arrow);

    GMMenuSelect* menu = GMMenuSelect::create(kKeySysDialog_Extend, "sys_k_drop.png", 425, 70, rows);
    if (!menu) return nullptr;
    menu->setKeyItems(kKeySysDialog);
    menu->setPathItems("sys_item_big2.png");
    menu->setFontColorItems(eng::Color4B::WHITE);
    menu->setFontNameItems(kFontSystem3Bold);
    menu->setFontSizeItems(24);
    // An id of -1 stands for no choice: onCardTopUpSubmit rejects negative ids, and the selection
    // handlers dim the label for them.
    GMMenuSelect::GMMenuSelectData none;
    none.id = -1;
    menu->setDataDefault(none);
    // It opens below the field, over every other part of the page.
    menu->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    // The menu's top edge meets the field's bottom edge: for the field at 467 that is 467 - 31.5 =
    // 435.5.
    menu->setPosition(eng::Vec2(kFieldX, y - kFieldHeight / 2));
    menu->setVisible(false);
    page->addChild(menu, 10);
    GMDialogParts::onPress(button, button, 1.0f, 1.0f, [menu] { menu->setVisible(true); });
    return menu;
}

void DebugDidizi::addRateTable(eng::Node* page)
{
    eng::SpriteFrame* frame = GMImageManager::getInstance()->spriteFrame(kKeyRes, "res_inapp_decs.png");
    // Without the picture, an empty plate still carries the list at the same place and size.
    eng::Scale9Sprite* plate = frame ? eng::Scale9Sprite::createWithSpriteFrame(frame) : eng::Scale9Sprite::create();
    plate->setContentSize(eng::Size(483, 253));
    plate->setPosition(977.47f, 326.37f);
    page->addChild(plate);
    mRateList = eng::ui::ListView::create();
    mRateList->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
    // The list is 8 smaller than the plate both ways (483 - 475, 253 - 245), which with the offset
    // of 4 leaves an even border.
    mRateList->setContentSize(eng::Size(475, 245));
    mRateList->setPosition(eng::Vec2(4, 4));
    mRateList->setScrollBarEnabled(false);
    plate->addChild(mRateList);
    // The rate text is read once, while the page is built; a later change to it does not reach a
    // panel that already exists.
    for (const auto& [face, credited] : cardRates(GMCommon::getInstance()->mCardTopupNotes)) {
        eng::ui::Layout* row = eng::ui::Layout::create();
        row->setContentSize(eng::Size(475, 40));
        eng::Label* left = GMDialogParts::label(cash("didizi_tab1_card") + " " + GMCommon::addDot(face) + " " +
                                                    cash("didizi_tab1_card2") + " =",
                                                kFontSystem3Medium, 20);
        // The left label ends at 255 and the right one begins at 265, so the equals signs line up
        // however long the numbers are.
        left->setAnchorPoint(eng::Vec2(1, 0.5f));
        left->setPosition(255, 20);
        row->addChild(left);
        eng::Label* right = GMDialogParts::label(GMCommon::addDot(credited) + " Sao", kFontSystem3Medium, 20);
        right->setAnchorPoint(eng::Vec2(0, 0.5f));
        right->setPosition(265, 20);
        right->setTextColor(eng::Color4B::YELLOW);
        row->addChild(right);
        mRateList->pushBackCustomItem(row);
    }
}

void DebugDidizi::initTAb1(eng::Node* page)
{
    const char* rows[] = {"didizi_tab1_menu1", "didizi_tab1_menu2", "didizi_tab1_code", "didizi_tab1_seri"};
    // Rows stand 87 apart and share their index with the titles: 0 card type, 1 amount, 2 code, 3
    // serial. The fields below take their height by that index.
    const float ys[] = {467, 380, 293, 206};
    for (int i = 0; i < 4; ++i) {
        eng::Label* label = GMDialogParts::label(cash(rows[i]), kFontSystem3Medium, 24);
        label->setAnchorPoint(eng::Vec2(1, 0.5f));
        label->setPosition(210.09f, ys[i]);
        label->setTextColor(kTitleColour);
        page->addChild(label);
    }
    // The loop works on the addresses of the members, so the new boxes end up in mCodeBox and
    // mSerialBox. A box that could not be made stays null, which onCardTopUpSubmit treats as empty
    // text.
    for (auto [box, y] : {std::pair{&mCodeBox, ys[2]}, std::pair{&mSerialBox, ys[3]}}) {
        *box = GMAccountPanelParts::addSecretBox(page, eng::Vec2(kFieldX, y), eng::Size(kFieldWidth, kFieldHeight), 40,
                                                 "", 40, this);
        if (!*box) continue;
        (*box)->setPlaceholderFontColor(kPlaceholderGrey);
        (*box)->setInputMode(eng::ui::EditBox::InputMode::NUMERIC);
    }
    // The menus come last so that they open over the boxes.
    mAmountMenu = addDropDown(page, ys[1], 4, kAmountButton, mAmountLabel);
    // The card type field lies above the amount field and its menu opens down across it, so it is
    // added after the amount field and menu in order to cover them.
    mCardTypeMenu = addDropDown(page, ys[0], 3, kCardTypeButton, mCardTypeLabel);
    if (mCardTypeMenu)
        mCardTypeMenu->setCallBackOnSelect([this](const GMMenuSelect::GMMenuSelectData& e) { onCardTypeChosen(e); });
    if (mAmountMenu)
        mAmountMenu->setCallBackOnSelect([this](const GMMenuSelect::GMMenuSelectData& e) { onCardAmountChosen(e); });

    addRateTable(page);
    eng::Label* note = GMDialogParts::label(cash("didizi_tab1_note"), kFontSystem3Italic, 18);
    note->setPosition(977.47f, 117.73f);
    page->addChild(note);
    if (GMButtonFrameWithLabel* confirm = GMAccountPanelParts::addTitledButton(
            page, 2, cash("DIDIZI_btn_ok"), eng::Vec2(kFieldX, 117.73f), kCardButton, nullptr))
        GMDialogParts::onPress(confirm, confirm, 1.0f, 1.03f, [this] { onCardTopUpSubmit(); });
}

void DebugDidizi::loadDataTab1()
{
    // Set even when the menu is missing, so that Open does not come back here on each visit. A new
    // reply calls this method directly and refills the menu whatever the flag says.
    mCardPageFilled = true;
    if (!mCardTypeMenu) return;
    std::vector<GMMenuSelect::GMMenuSelectData> entries;
    for (const DidiziCardData& card : _vecDataCards) {
        GMMenuSelect::GMMenuSelectData entry;
        entry.id = card.id;
        entry.title = card.name;
        // The comma-separated amounts travel with the entry, so onCardTypeChosen need not look the
        // card up again in a static list that a reply may have replaced.
        entry.value = eng::Value(card.amounts);
        entries.push_back(std::move(entry));
    }
    mCardTypeMenu->pushback(entries, false);
}

void DebugDidizi::onCardTypeChosen(const GMMenuSelect::GMMenuSelectData& entry)
{
    mCardTypeLabel->setString(entry.title);
    // 150 is the dimmed look the field starts with; 255 marks a real choice.
    mCardTypeLabel->setOpacity(entry.id < 0 ? 150 : 255);
    std::vector<GMMenuSelect::GMMenuSelectData> amounts;
    // Each amount is used twice: for "50000,100000" the first entry gets the id 50000, which is
    // the value later sent, and a title made by addDot for display.
    for (const std::string& part : GMCommon::splitString(entry.value.asString(), ",")) {
        GMMenuSelect::GMMenuSelectData amount;
        amount.id = GMCommon::strToInt(part);
        amount.title = GMCommon::addDot(GMCommon::strTodouble(part));
        amounts.push_back(std::move(amount));
    }
    if (mAmountMenu) mAmountMenu->pushback(amounts, true);
}

void DebugDidizi::onCardAmountChosen(const GMMenuSelect::GMMenuSelectData& entry)
{
    mAmountLabel->setString(entry.title);
    mAmountLabel->setOpacity(entry.id < 0 ? 150 : 255);
}

void DebugDidizi::onCardTopUpSubmit()
{
    // A missing menu gives -1 and a missing box gives empty text, so the single test below covers
    // both an unfinished form and a field that could not be built.
    const int type = mCardTypeMenu ? mCardTypeMenu->getDataCurrent().id : -1;
    const int amount = mAmountMenu ? mAmountMenu->getDataCurrent().id : -1;
    const std::string code = mCodeBox ? mCodeBox->getText() : std::string();
    const std::string serial = mSerialBox ? mSerialBox->getText() : std::string();
    if (code.empty() || serial.empty() || type < 0 || amount < 0) {
        toast(text("k9x_update_info_err1"));
        return;
    }
    if (GMCommon::IsSpecialCharacter(code) || GMCommon::IsSpecialCharacter(serial)) {
        toast(text("didizi_tab1_error"));
        return;
    }
    // The dialog goes up only after both checks have passed; onCreditReply closes it on success
    // and on failure.
    if (mScene) mScene->showDialogWaiting(true);
    GMSendData::getInstance()->DIDIZIByCards(type, code, serial, amount);
}

// ---- SMS page ----

void DebugDidizi::initTAb2(eng::Node* page)
{
    mSmsList = eng::ui::ListView::create();
    mSmsList->setDirection(eng::ui::ScrollView::Direction::HORIZONTAL);
    // The frame's inner area starts at 33.81 and is 1243 wide. The list starts 10 further in and
    // is 20 narrower, leaving the same margin on both sides.
    mSmsList->setContentSize(eng::Size(1223, 250));
    mSmsList->setPosition(eng::Vec2(43.81f, 170));
    mSmsList->setBounceEnabled(true);
    mSmsList->setScrollBarEnabled(false);
    page->addChild(mSmsList);
}

void DebugDidizi::loadDataTab2()
{
    mSmsPageFilled = true;
    if (!mSmsList) return;
    // A later reply calls this again on a list that may already hold rows, so without this step
    // the offers would pile up.
    mSmsList->removeAllItems();
    for (const DidiziSKSData& offer : _vecDataSKSs) {
        DidiziItemSKS* row = DidiziItemSKS::create(mScene);
        if (!row) continue;
        row->refreshWithValue(offer);
        mSmsList->pushBackCustomItem(row);
    }
}

// ---- gift page ----

void DebugDidizi::initTAb3(eng::Node* page)
{
    // The page is a bare node without a size of its own, so the middle is taken from the panel.
    const float x = getContentSize().width / 2;
    mGiftBox = GMAccountPanelParts::addSecretBox(page, eng::Vec2(x, 276.56f), eng::Size(kFieldWidth, kFieldHeight), 40,
                                                 "", 50, this);
    if (mGiftBox) mGiftBox->setPlaceholderFontColor(kPlaceholderGrey);
    eng::Label* caption = GMDialogParts::label(cash("didizi_tab3"), kFontSystem3Medium, 24);
    caption->setTextColor(kTitleColour);
    caption->setPosition(x, 376.56f);
    page->addChild(caption);
    if (GMButtonFrameWithLabel* confirm = GMAccountPanelParts::addTitledButton(
            page, 2, cash("DIDIZI_btn_ok"), eng::Vec2(x, 87.73f), kGiftButton, nullptr))
        GMDialogParts::onPress(confirm, confirm, 1.0f, 1.03f, [this] { onGiftCodeSubmit(); });
}

void DebugDidizi::onGiftCodeSubmit()
{
    // The checks run in the card form's order, empty text before special characters, and nothing
    // is sent unless both pass.
    const std::string code = mGiftBox ? mGiftBox->getText() : std::string();
    if (code.empty()) {
        toast(text("k9x_update_info_err1"));
        return;
    }
    if (GMCommon::IsSpecialCharacter(code)) {
        toast(text("didizi_tab1_error"));
        return;
    }
    if (mScene) mScene->showDialogWaiting(true);
    GMSendData::getInstance()->DIDIZIByGifs(code);
}

// ---- store page ----

void DebugDidizi::initTAb4(eng::Node* page)
{
    mStore = GMInAppNode::create(mScene);
    // Without a store node the page stays empty, but its tab can still be opened.
    if (mStore) page->addChild(mStore);
}

// ---- replies ----

void DebugDidizi::onGMEventListItem1(const GMJsonMessage& message)
{
    // Cleared before the success test, so that after a failed reply the next opening of the tab
    // may ask again at once. The cached list stays as it was in that case.
    gCardsAskedAt = -1;
    if (!message.getSuccess()) return;
    std::vector<DidiziCardData> cards;
    GMRowCap::read(message.readDataReceiver(), "DebugDidizi cards", [&cards](std::string_view record) {
        GMJsonMessageData data(record);
        DidiziCardData card;
        // Each read moves on to the next field, so these calls must keep the order of the record:
        // id, name, note, amounts.
        card.id = data.readInt();
        card.name = data.readUTF();
        card.note = data.readUTF();
        card.amounts = data.readUTF();
        if (card.amounts.empty()) card.amounts = kDefaultAmounts;
        cards.push_back(std::move(card));
        return true;
    });
    // Rows are gathered in a local vector and moved over at the end, so the shared list is
    // replaced as a whole.
    _vecDataCards = std::move(cards);
    loadDataTab1();
}

void DebugDidizi::onGMEventListItem2(const GMJsonMessage& message)
{
    gSmsAskedAt = -1;
    if (!message.getSuccess()) return;
    std::vector<DidiziSKSData> offers;
    GMRowCap::read(message.readDataReceiver(), "DebugDidizi SMS", [&offers](std::string_view record) {
        GMJsonMessageData data(record);
        DidiziSKSData offer;
        // The first field joins two values with '#': "ABC 1#900" gives the syntax "ABC 1" and the
        // number "900". With any other number of parts both keep their defaults, and the offer is
        // still listed.
        const std::vector<std::string> parts = GMJsonMessageData::split(data.readUTF(), '#');
        if (parts.size() == 2) {
            offer.syntax = parts[0];
            offer.number = parts[1];
        }
        offer.price = data.readDouble();
        offer.value = data.readDouble();
        offers.push_back(std::move(offer));
        return true;
    });
    _vecDataSKSs = std::move(offers);
    loadDataTab2();
}

void DebugDidizi::onCreditReply(const GMJsonMessage& message, const std::vector<eng::ui::EditBox*>& boxes)
{
    // Done before the success test, so the waiting dialog goes away for either outcome, and before
    // the toast is shown.
    if (mScene) mScene->forceCloseAllDialog();
    if (!message.getSuccess()) {
        // On failure the payload itself is the text to show, and the boxes keep their content for
        // another try.
        toast(message.readDataReceiver());
        return;
    }
    for (eng::ui::EditBox* box : boxes)
        if (box) box->setText("");
    GMJsonMessageData data(message.readDataReceiver());
    // The credited amount must be taken first: the same reader then goes to publishNextPair, which
    // carries on with the two balances behind it.
    const double credited = data.readDouble();
    std::string done = cash("didizi_tab1_success");
    // The amount takes the place of '#' in the text. Gift codes use the same success text as
    // cards.
    GMCommon::replaceString(done, "#", GMCommon::addDot(credited));
    toast(done);
    GMOwnMoney::publishNextPair(data);
    GMEngine::getInstance()->logError(GMAccountPanelParts::toInt(credited));
}

void DebugDidizi::onGMEventSendCardResult(const GMJsonMessage& message)
{
    // Only the typed code and serial are cleared; the chosen card type and amount stay as they
    // are.
    onCreditReply(message, {mSerialBox, mCodeBox});
}

void DebugDidizi::onGMEventSendGifsResult(const GMJsonMessage& message)
{
    onCreditReply(message, {mGiftBox});
}
