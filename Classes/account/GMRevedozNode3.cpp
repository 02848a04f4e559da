/*
 * Runs two catalogues on one page, with shared selector frames but separate lists, captions and
 * choices. mCatalogues[0] is ordered as kind 3 and needs only an item; mCatalogues[1] is ordered
 * as kind 4 and also needs an account and a number. setCatalogue3 switches between them and keeps
 * every visible part in step, while load, onGroupChosen and onItemChosen work on whichever
 * catalogue they are given. The confirm button goes through onClickItem, a confirmation and then
 * order, which also stores or drops the remembered texts.
 */
#include "Classes/account/GMRevedozNode3.h"

#include "Classes/account/GMAccountPanelParts.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMTextCleaner.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMButtonUtils.h"
#include "Classes/ui/GMCheckBoxFrame.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/EditBox.h"

using Parts = GMAccountPanelParts;
using Entry = GMMenuSelect::GMMenuSelectData;

namespace {

constexpr float kGroupY = 360;
constexpr float kItemY = 278;
constexpr uint8_t kDimmed = 150;

// The prompts have different ids because the ranges differ: a group is missing below 0, so group 0
// is a real one, while an item is missing at 0 or below.
Entry groupPrompt() { return Entry{-1, eng::Value(), Parts::cash("revedoz_017")}; }
Entry itemPrompt() { return Entry{0, eng::Value(), Parts::cash("revedoz_018")}; }

GMButtonFrame* selectorFrame(eng::Node* parent, float y)
{
    GMButtonFrame* frame =
        GMButtonFrame::create(kKeyRes, "res_bg_input_new2.png", kKeyRes, "res_bg_input_new2.png");
    if (!frame) return nullptr;
    frame->setScale9Enabled(true);
    frame->ignoreContentAdaptWithSize(false);
    frame->setContentSize(eng::Size(400, 75));
    frame->setPosition(eng::Vec2(GMRevedozNode3::kSelectorX4, y));
    eng::Sprite* arrow = GMDialogParts::sprite(kKeySysDialog, "sys_k_arrow.png");
    arrow->setPosition(370, 37.5f);
    frame->addChild(arrow);
    parent->addChild(frame);
    return frame;
}

// Each selector frame gets two of these at the same place, one for each catalogue; setCatalogue3
// keeps just one of the two visible.
eng::Label* selectorCaption(eng::Node* frame, const std::string& text)
{
    eng::Label* label = Parts::addLeftLabel(frame, text, 24, eng::Vec2(20, 37.5f));
    label->setOpacity(kDimmed);
    return label;
}

// Anchored at its top edge, so the list hangs down from `top`. It starts hidden and is opened by
// pressing the selector.
GMMenuSelect* dropDown(eng::Node* parent, int rows, float x, float top)
{
    GMMenuSelect* list = GMMenuSelect::create(kKeySysDialog, "sys_k_drop.png", 380, 70, rows);
    if (!list) return nullptr;
    list->setKeyItems(kKeySysDialog);
    list->setPathItems("sys_item_big2.png");
    list->setAnchorPoint(eng::Vec2(0.5f, 1));
    list->setPosition(x, top);
    list->setVisible(false);
    parent->addChild(list, 10);
    return list;
}

// Adds the box and, 30 to the right of it, its text. Without a box there is no text either, and
// the caller gets null.
GMCheckBoxFrame* checkBox(eng::Node* parent, const char* off, const char* on, const std::string& text, float x, float y,
                          float size)
{
    GMCheckBoxFrame* box = GMCheckBoxFrame::create(kKeyRes, off, kKeyRes, on);
    if (!box) return nullptr;
    box->setScale(0.7f);
    box->setPosition(eng::Vec2(x, y));
    parent->addChild(box);
    Parts::addLeftLabel(parent, text, size, eng::Vec2(x + 30, y));
    return box;
}

}  // namespace

GMRevedozNode3* GMRevedozNode3::create()
{
    auto* page = new GMRevedozNode3();
    return eng::autoreleaseIfInitialized(page, page->init());
}

// Builds the page in the order the parts need each other: frames, then the captions on them, then
// the lists, and the catalogue switch once all of them exist. A selector, list, check box or
// button that cannot be created does not make this fail, so the pointers are tested wherever they
// are used.
bool GMRevedozNode3::init()
{
    if (!GMKkaklotBaseNode::init()) return false;
    // The anchor is moved to the middle, so the position given is the centre of the text.
    Parts::addLeftLabel(this, Parts::cash("revedoz_014"), 26, eng::Vec2(343.51f, 438.74f))
        ->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    Parts::addMoneyIcon(this, eng::Vec2(654.3f, 438.74f));
    mLbBalance = Parts::addBalance(this, 30, eng::Vec2(631.56f, 437.24f));

    mEditAccount = Parts::addInputBox(this, eng::Vec2(666, kGroupY), eng::Size(400, 75), 30, Parts::cash("revedoz_015"),
                                      50, this);
    mEditNumber = Parts::addInputBox(this, eng::Vec2(666, kItemY), eng::Size(400, 75), 30, Parts::cash("revedoz_016"),
                                     50, this);

    mGroupSelector = selectorFrame(this, kGroupY);
    mItemSelector = selectorFrame(this, kItemY);
    for (Catalogue& catalogue : mCatalogues) {
        if (mGroupSelector) catalogue.groupCaption = selectorCaption(mGroupSelector, Parts::cash("revedoz_017"));
        if (mItemSelector) catalogue.itemCaption = selectorCaption(mItemSelector, Parts::cash("revedoz_018"));
    }
    // The lists stay at their own catalogue's x for good, while the shared frames are moved to
    // that x by setCatalogue3.
    buildLists(mCatalogues[0], kSelectorX3);
    buildLists(mCatalogues[1], kSelectorX4);
    // The catalogue is looked up at the moment of the press, so the one shared frame opens the
    // list of the catalogue then shown.
    if (mGroupSelector)
        GMDialogParts::onPress(mGroupSelector, [this] {
            if (current().groupList) current().groupList->setVisible(true);
        });
    if (mItemSelector)
        GMDialogParts::onPress(mItemSelector, [this] {
            if (current().itemList) current().itemList->setVisible(true);
        });

    mSwitch3 = checkBox(this, "remember1.png", "remember2.png", Parts::cash("revedoz_019"), 92.55f, 198.48f, 24);
    mSwitch4 = checkBox(this, "remember1.png", "remember2.png", Parts::cash("revedoz_020"), 92.55f, 135.48f, 24);
    for (GMCheckBoxFrame* box : {mSwitch3, mSwitch4}) {
        if (!box) continue;
        // Captured by value, as it tells each listener which catalogue its box stands for.
        const bool three = box == mSwitch3;
        box->addEventListener([this, three](eng::Ref*, eng::ui::CheckBox::EventType type) {
            if (type == eng::ui::CheckBox::EventType::SELECTED) setCatalogue3(three);
        });
    }

    eng::UserDefault* settings = eng::UserDefault::getInstance();
    // Remembering counts as switched on until the player has stored a choice.
    const bool remember = settings->getBoolForKey(kKeyRemember, true);
    mRemember = checkBox(this, "res_checkbox1.png", "res_checkbox2.png", Parts::cash("revedoz_021"), 92.97f, 53.31f, 20);
    if (mRemember) {
        mRemember->setSelected(remember);
        // The setting is saved at once. The remembered texts themselves are not touched here;
        // order rewrites them.
        mRemember->addEventListener([](eng::Ref*, eng::ui::CheckBox::EventType type) {
            eng::UserDefault* store = eng::UserDefault::getInstance();
            store->setBoolForKey(kKeyRemember, type == eng::ui::CheckBox::EventType::SELECTED);
            store->flush();
        });
    }
    if (remember) {
        if (mEditAccount) mEditAccount->setText(settings->getStringForKey(kKeyBakUser));
        if (mEditNumber) mEditNumber->setText(settings->getStringForKey(kKeyBakNumber));
    }

    mBtnCancel = Parts::addTitledButton(this, 1, Parts::general("btnHuySam"), eng::Vec2(521.78f, 72.68f), "",
                                        [this] { reset(); });
    mBtnConfirm = GMButtonUtils::getInstance()->createConfirm2();
    if (mBtnConfirm) {
        mBtnConfirm->setPosition(eng::Vec2(768.3f, 72.68f));
        addChild(mBtnConfirm);
        GMDialogParts::onPress(mBtnConfirm, [this] { onClickItem(); });
    }
    // The page starts with catalogue 4. This comes after everything above because it shows, hides
    // and moves those widgets.
    setCatalogue3(false);
    changeDisplayMoney(GMCommon::getInstance()->mMe.mMoney1, GMCommon::getInstance()->mMe.mMoney2);
    return true;
}

// The callbacks keep a reference to the catalogue, so it must be one of the page's own mCatalogues
// and never a local copy.
void GMRevedozNode3::buildLists(Catalogue& catalogue, float x)
{
    catalogue.groupList = dropDown(this, 3, x, 321.5f);
    // Half of the selector's height of 75 below its centre, 278 - 37.5 = 240.5, so the list begins
    // at the frame's lower edge.
    catalogue.itemList = dropDown(this, 5, x, kItemY - 37.5f);
    if (catalogue.groupList) {
        catalogue.groupList->setDataDefault(groupPrompt());
        catalogue.groupList->setCallBackOnSelect([this, &catalogue](const Entry& entry) { onGroupChosen(catalogue, entry); });
    }
    if (catalogue.itemList) {
        catalogue.itemList->setDataDefault(itemPrompt());
        catalogue.itemList->setCallBackOnSelect([this, &catalogue](const Entry& entry) { onItemChosen(catalogue, entry); });
    }
}

// Sorts the items by group in one pass. The first item of a group creates the group, its list
// entry and its place in firstItems, and every item, that first one included, is then added to the
// group. Items of groups 5, 2, 5 give the entries 5, 2, two items under 5 and one under 2.
void GMRevedozNode3::load(Catalogue& catalogue, const std::vector<RevedozValue2>& items)
{
    catalogue.groups.clear();
    catalogue.firstItems.clear();
    std::vector<Entry> entries;
    for (const RevedozValue2& item : items) {
        auto found = catalogue.groups.find(item.group);
        if (found == catalogue.groups.end()) {
            found = catalogue.groups.emplace(item.group, std::vector<RevedozValue2>()).first;
            catalogue.firstItems.push_back(item);
            entries.push_back(Entry{item.group, eng::Value(), item.sName});
        }
        found->second.push_back(item);
    }
    if (!entries.empty() && catalogue.groupList) catalogue.groupList->pushback(entries, false);
}

// Shows the chosen group and rebuilds the item list from it. The group's items are copied into
// chosenItems, and an id that is not in the map gives an empty choice.
void GMRevedozNode3::onGroupChosen(Catalogue& catalogue, const Entry& entry)
{
    if (catalogue.groupCaption) {
        catalogue.groupCaption->setString(entry.title);
        catalogue.groupCaption->setOpacity(entry.id < 0 ? kDimmed : 255);
    }
    const auto found = catalogue.groups.find(entry.id);
    catalogue.chosenItems = found == catalogue.groups.end() ? std::vector<RevedozValue2>() : found->second;
    std::vector<Entry> entries;
    for (const RevedozValue2& item : catalogue.chosenItems) {
        // The price, face value and name travel with the entry, so onClickItem can build its
        // question from the list alone.
        eng::ValueMap payload;
        payload["prike"] = eng::Value(item.prike);
        payload["prikeChange"] = eng::Value(item.prikeChange);
        payload["sName"] = eng::Value(item.sName);
        entries.push_back(Entry{item.id, eng::Value(std::move(payload)), GMCommon::addDot(item.prikeChange)});
    }
    if (!catalogue.itemList) return;
    if (entries.empty()) {
        // No rows to show: the item list still goes back to its prompt.
        catalogue.itemList->setDataDefault(itemPrompt());
        onItemChosen(catalogue, itemPrompt());
        return;
    }
    catalogue.itemList->pushback(entries, true);
}

void GMRevedozNode3::onItemChosen(Catalogue& catalogue, const Entry& entry)
{
    if (!catalogue.itemCaption) return;
    catalogue.itemCaption->setString(entry.title);
    catalogue.itemCaption->setOpacity(entry.id > 0 ? 255 : kDimmed);
}

// Makes one catalogue the current one and brings the check boxes, captions, input boxes and
// selectors into line with it. Changing mCatalogue3 elsewhere would leave the screen showing the
// other catalogue.
void GMRevedozNode3::setCatalogue3(bool catalogue3)
{
    mCatalogue3 = catalogue3;
    if (mSwitch3 && mSwitch4) {
        mSwitch3->setSelected(catalogue3);
        mSwitch4->setSelected(!catalogue3);
        // The chosen box cannot be unchosen: only the other one switches.
        mSwitch3->setTouchEnabled(!catalogue3);
        mSwitch4->setTouchEnabled(catalogue3);
    }
    for (int i = 0; i < 2; ++i) {
        // Index 0 is catalogue 3. With catalogue3 true, index 0 gives true == true and is shown,
        // and index 1 gives false == true and is hidden; with false it is the other way round.
        const bool shown = (i == 0) == catalogue3;
        if (mCatalogues[i].groupCaption) mCatalogues[i].groupCaption->setVisible(shown);
        if (mCatalogues[i].itemCaption) mCatalogues[i].itemCaption->setVisible(shown);
    }
    // The parent is hidden rather than the edit box, so whatever holds the box disappears with it.
    // Catalogue 3 needs neither text.
    for (eng::ui::EditBox* box : {mEditAccount, mEditNumber})
        if (box && box->getParent()) box->getParent()->setVisible(!catalogue3);
    const float x = catalogue3 ? kSelectorX3 : kSelectorX4;
    if (mGroupSelector) mGroupSelector->setPositionX(x);
    if (mItemSelector) mItemSelector->setPositionX(x);
}

// Affects only the two typed texts; the chosen group and item stay.
void GMRevedozNode3::reset()
{
    if (mEditNumber) mEditNumber->setText("");
    if (mEditAccount) mEditAccount->setText("");
}

// Checks the current catalogue's choices, the typed texts and the balance, then asks for
// confirmation. Nothing is sent from here; order does that once the player agrees.
void GMRevedozNode3::onClickItem()
{
    const Catalogue& chosen = current();
    if (!chosen.groupList || !chosen.itemList) return;
    const Entry group = chosen.groupList->getDataCurrent();
    const Entry item = chosen.itemList->getDataCurrent();
    // Typed texts never carry control bytes (a typed separator would add a field).
    const std::string account = GMTextCleaner::clean(mEditAccount ? mEditAccount->getText() : "");
    const std::string number = GMTextCleaner::clean(mEditNumber ? mEditNumber->getText() : "");
    // The texts count only for catalogue 4. Group 0 with item 7 is complete in catalogue 3, while
    // item 0 is the prompt and is refused in both.
    const bool missing = group.id < 0 || item.id <= 0 || (!mCatalogue3 && (account.empty() || number.empty()));
    if (missing) {
        if (mScene) mScene->showGMToast(Parts::cash("k9x_RevedozNode6_1"));
        return;
    }
    // Stands in when the chosen entry carries no map, so the lookups below have something to read
    // from.
    const eng::ValueMap empty;
    const eng::ValueMap& payload = item.value.getType() == eng::Value::Type::MAP ? item.value.asValueMap() : empty;
    const double prike = eng::valueAt(payload, "prike").asDouble();
    const double prikeChange = eng::valueAt(payload, "prikeChange").asDouble();
    const std::string sName = eng::valueAt(payload, "sName").asString();
    if (!balanceCovers(prike)) return;
    const std::string message = Parts::cash("revedoz_007") + sName + " " + GMCommon::addDot(prikeChange) +
                                Parts::cash("revedoz_008") + GMCommon::addDot(prike) + Parts::cash("revedoz_009");
    // The texts and both item choices as they stand now; the dialog covers the page, so the
    // catalogue cannot change before the player confirms.
    const int item3 = mCatalogues[0].itemList ? mCatalogues[0].itemList->getDataCurrent().id : 0;
    const int item4 = mCatalogues[1].itemList ? mCatalogues[1].itemList->getDataCurrent().id : 0;
    // Keeps the page alive until the dialog lets go of its callback, as order is called on it.
    eng::RefPtr<GMRevedozNode3> self(this);
    showConfirmation(message, "revedoz_010", [self, item3, item4, account, number] {
        self->order(item3, item4, account, number);
    });
}

// Gets the item ids of both catalogues and uses the one that mCatalogue3 selects; the other is
// ignored.
void GMRevedozNode3::order(int item3, int item4, const std::string& account, const std::string& number)
{
    if (mScene) mScene->showDialogWaiting(true);
    if (mCatalogue3) {
        GMSendData::getInstance()->requestRevedoz(3, item3, "", "");
        return;
    }
    // The number goes before the account here, the reverse of this method's own parameters.
    GMSendData::getInstance()->requestRevedoz(4, item4, number, account);
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    // The setting is read again because the player may have changed it since init. When it is off,
    // the texts stored earlier are overwritten instead of being kept. Catalogue 3 returns above
    // and leaves them as they are.
    const bool remember = settings->getBoolForKey(kKeyRemember, true);
    settings->setStringForKey(kKeyBakUser, remember ? account : "");
    settings->setStringForKey(kKeyBakNumber, remember ? number : "");
    settings->flush();
}

// Only the first amount is shown on this page; the second is ignored.
void GMRevedozNode3::changeDisplayMoney(double money1, double)
{
    if (mLbBalance) mLbBalance->setString(Parts::balanceText(money1));
}
