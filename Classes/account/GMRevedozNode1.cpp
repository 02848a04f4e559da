/*
 * Lets the player choose a card in two steps, group and then face value, and orders it by record
 * id. setGMData sorts the records into mGroups and feeds the group list; a chosen group refills
 * the item list and the price table, and a chosen item sets mSelectedPrice. The buy button reads
 * the current entries of both lists, checks the balance and asks for confirmation before the
 * request goes out. The lists and labels are created in init, which must have succeeded before any
 * other method runs, since those methods use them without a test.
 */
#include "Classes/account/GMRevedozNode1.h"

#include "Classes/core/GMMoneyText.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMSendData.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMButtonUtils.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMDialogSystem.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"

namespace {

std::string cash(const std::string& key) { return GMCommon::getInstance()->getRevedozForKey(key); }

const eng::Color4B kYellow(255, 255, 0, 255);
const eng::Color4B kOutline(55, 5, 120, 255);
// The largest balance still written in full. One more, 100,000,000,000, is the limit balanceText
// hands to moneyText; a double holds both numbers exactly.
constexpr double kShortFormFrom = 99999999999.0;

eng::Label* addLabel(eng::Node* parent, const std::string& text, const char* font, float size, const eng::Vec2& at,
                     const eng::Vec2& anchor = eng::Vec2(0.5f, 0.5f))
{
    eng::Label* label = GMDialogParts::label(text, font, size);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

void addMoneyIcon(eng::Node* parent, const eng::Vec2& at, float scale)
{
    eng::Sprite* icon = GMDialogParts::sprite(kKeyGameData, "data_money1.png");
    icon->setScale(scale);
    icon->setPosition(at);
    parent->addChild(icon);
}

}  // namespace

GMRevedozNode1* GMRevedozNode1::create()
{
    auto* page = new GMRevedozNode1();
    return eng::autoreleaseIfInitialized(page, page->init());
}

std::string GMRevedozNode1::balanceText(double money1)
{
    return moneyText(money1, kShortFormFrom + 1);
}

// Builds a selector that looks like an input field, with a dimmed caption and an arrow. The
// caption label is handed back through the reference, because the choice handlers later change its
// text and opacity. If the frame cannot be created the result is null and the reference is left as
// it was, so the caller has to test the result.
GMButtonFrame* GMRevedozNode1::makeBox(const eng::Vec2& position, const std::string& caption, eng::Label*& label)
{
    GMButtonFrame* box = GMButtonFrame::create(kKeyRes, "res_bg_input_new2.png", kKeyRes, "res_bg_input_new2.png");
    if (!box) return nullptr;
    box->setScale9Enabled(true);
    box->setContentSize(eng::Size(473, 75));
    box->setPosition(position);
    addChild(box);
    label = addLabel(box, caption, kFontSystem3Bold, 24, eng::Vec2(18.73f, 37.5f), eng::Vec2(0, 0.5f));
    label->setOpacity(150);
    eng::Sprite* arrow = GMDialogParts::sprite(kKeySysDialog_Extend, "sys_k_arrow.png");
    arrow->setPosition(438.19f, 37.5f);
    arrow->setOpacity(150);
    box->addChild(arrow);
    return box;
}

bool GMRevedozNode1::init()
{
    if (!GMKkaklotBaseNode::init()) return false;
    addLabel(this, cash("revedoz_014"), kFontSystem3Medium, 26, eng::Vec2(495.36f, 488.74f));
    addMoneyIcon(this, eng::Vec2(897.56f, 488.74f), 0.65f);
    // Anchored at its right edge, so a longer amount grows to the left and does not run into the
    // money icon beside it.
    mBalanceLabel = addLabel(this, balanceText(GMCommon::getInstance()->mMe.mMoney1), kFontSystem3Bold, 30,
                             eng::Vec2(863.79f, 487.24f), eng::Vec2(1, 0.5f));
    mBalanceLabel->setTextColor(kYellow);
    mBalanceLabel->enableOutline(kOutline, 1);

    mPriceList = eng::ui::ListView::create();
    if (!mPriceList) return false;
    mPriceList->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
    mPriceList->setContentSize(eng::Size(300, 310));
    mPriceList->setPosition(eng::Vec2(140.17f, 80.7f));
    mPriceList->setBounceEnabled(true);
    mPriceList->setScrollBarEnabled(false);
    addChild(mPriceList);
    addLabel(this, cash("revedoz_001"), kFontSystem3Medium, 23, eng::Vec2(196.81f, 412.96f));
    addLabel(this, cash("revedoz_002"), kFontSystem3Medium, 23, eng::Vec2(368.1f, 412.96f));

    mGroupBox = makeBox(eng::Vec2(910.49f, 362), cash("revedoz_003"), mGroupLabel);
    mItemBox = makeBox(eng::Vec2(910.49f, 244), cash("revedoz_001"), mItemLabel);
    if (!mGroupBox || !mItemBox) return false;

    // Makes a drop-down list that stays hidden until its box is pressed. The caption doubles as
    // the default entry, so the box shows the same prompt whenever nothing is chosen. The z-order
    // of 10 draws the open list over the page's other children, which are added with the default
    // order.
    auto makeList = [this](int rows, const std::string& caption) -> GMMenuSelect* {
        GMMenuSelect* list = GMMenuSelect::create(kKeySysDialog_Extend, "sys_k_drop.png", 453, 70, rows);
        if (!list) return nullptr;
        list->setFontNameItems(kFontSystem3Bold);
        list->setFontSizeItems(24);
        list->setFontColorItems(eng::Color4B::WHITE);
        list->setKeyItems(kKeySysDialog);
        list->setPathItems("sys_item_big2.png");
        GMMenuSelect::GMMenuSelectData entry;
        entry.title = caption;
        list->setDataDefault(entry);
        list->setVisible(false);
        addChild(list, 10);
        return list;
    };
    mGroupList = makeList(3, cash("revedoz_003"));
    mItemList = makeList(4, cash("revedoz_001"));
    if (!mGroupList || !mItemList) return false;
    // With the anchor on the top edge the list hangs down from y = 327, whatever its height.
    mGroupList->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    mGroupList->setPosition(eng::Vec2(mGroupBox->getPositionX(), 327));
    mItemList->setPosition(mItemBox->getPosition());
    mGroupList->setCallBackOnSelect([this](const GMMenuSelect::GMMenuSelectData& e) { onCardGroupChosen(e); });
    mItemList->setCallBackOnSelect([this](const GMMenuSelect::GMMenuSelectData& e) { onCardItemChosen(e); });
    // The boxes only open the lists; the choice comes back through the select callbacks set above.
    GMDialogParts::onPress(mGroupBox, [this] { mGroupList->setVisible(true); });
    GMDialogParts::onPress(mItemBox, [this] { mItemList->setVisible(true); });

    addLabel(this, cash("revedoz_004"), kFontSystem3Medium, 26, eng::Vec2(585.36f, 115.8f));
    addMoneyIcon(this, eng::Vec2(830.14f, 115.8f), 1.0f);
    mPriceLabel = addLabel(this, "0", kFontSystem3Bold, 30, eng::Vec2(795.72f, 115.8f), eng::Vec2(1, 0.5f));
    mPriceLabel->setTextColor(kYellow);
    mPriceLabel->enableOutline(kOutline, 1);

    mBuy = GMButtonUtils::getInstance()->createWithTitle2(2, "Mua");
    if (!mBuy) return false;
    mBuy->setPosition(eng::Vec2(1062.43f, 115.8f));
    addChild(mBuy);
    GMDialogParts::onPress(mBuy, [this] { onClickItem(); });
    return true;
}

// Builds one line of the price table, the face value at the left and the price right-aligned
// against its icon. It returns null if the frame cannot be created, and fillPrices then leaves
// that line out.
eng::ui::Widget* GMRevedozNode1::createItem1Prike(double faceValue, double price)
{
    GMImageViewFrame* row = GMImageViewFrame::create(kKeyChat, "chat_inbox_content.png");
    if (!row) return nullptr;
    row->setScale9Enabled(true);
    row->ignoreContentAdaptWithSize(false);
    row->setContentSize(eng::Size(300, 45));
    addLabel(row, GMCommon::addDot(faceValue), kFontSystem3Medium, 23, eng::Vec2(12.86f, 25.93f), eng::Vec2(0, 0.5f));
    eng::Label* cost = addLabel(row, GMCommon::addDot(price), kFontSystem3Medium, 23, eng::Vec2(246.3f, 25.93f),
                                eng::Vec2(1, 0.5f));
    cost->setTextColor(eng::Color4B(255, 244, 159, 255));
    addMoneyIcon(row, eng::Vec2(269.8f, 25.93f), 0.65f);
    return row;
}

// Rebuilds the table from nothing, so an unknown group leaves it empty rather than showing the
// previous group's prices.
void GMRevedozNode1::fillPrices(int group)
{
    mPriceList->removeAllItems();
    auto it = mGroups.find(group);
    if (it == mGroups.end()) return;
    for (const RevedozValue2& item : it->second)
        if (eng::ui::Widget* row = createItem1Prike(item.prikeChange, item.prike)) mPriceList->pushBackCustomItem(row);
}

void GMRevedozNode1::setGMData(std::vector<RevedozValue2> records)
{
    mGroups.clear();
    std::vector<GMMenuSelect::GMMenuSelectData> entries;
    // One pass fills both mGroups and the list entries. The first record of a group also supplies
    // the entry's title. Groups arriving as 2, 1, 2 give the entries 2, 1 and the map 1 with one
    // record and 2 with two; the entries are kept apart because the map is ordered by group
    // number, not by arrival.
    for (RevedozValue2& record : records) {
        auto it = mGroups.find(record.group);
        if (it == mGroups.end()) {
            GMMenuSelect::GMMenuSelectData entry;
            entry.id = record.group;
            entry.title = record.sName;
            entries.push_back(entry);
            it = mGroups.emplace(record.group, std::vector<RevedozValue2>{}).first;
        }
        // The move has to come last, as the group number and the name are read from the record
        // above.
        it->second.push_back(std::move(record));
    }
    if (entries.empty()) return;
    mGroupList->pushback(entries, false);
    // The first entry is the group that arrived first, so in the example above group 2 is shown
    // although the map begins with 1.
    fillPrices(entries.front().id);
}

// Passes the chosen group on to everything that depends on it: the caption, the price, the item
// list and the price table. An id that is not in mGroups, such as that of the default entry, ends
// with no items and an empty table.
void GMRevedozNode1::onCardGroupChosen(const GMMenuSelect::GMMenuSelectData& entry)
{
    mGroupLabel->setOpacity(entry.id > 0 ? 255 : 150);
    mGroupLabel->setString(entry.title);
    mPriceLabel->setString("0");
    // Cleared before the item list is refilled, because onCardItemChosen shows whatever
    // mSelectedPrice holds when it gets an entry without a price.
    mSelectedPrice = 0;
    std::vector<GMMenuSelect::GMMenuSelectData> items;
    auto it = mGroups.find(entry.id);
    if (it != mGroups.end()) {
        for (const RevedozValue2& record : it->second) {
            GMMenuSelect::GMMenuSelectData item;
            item.id = record.id;
            item.title = GMCommon::addDot(record.prikeChange);
            // The entry carries all that the confirmation text needs, so onClickItem does not have
            // to look the record up in mGroups again.
            eng::ValueMap payload;
            payload["prike"] = eng::Value(record.prike);
            payload["prikeChange"] = eng::Value(record.prikeChange);
            payload["sName"] = eng::Value(record.sName);
            item.value = eng::Value(payload);
            items.push_back(item);
        }
    }
    mItemList->pushback(items, true);
    // A group without items leaves the box on its default entry without telling anyone.
    if (items.empty()) onCardItemChosen(mItemList->getDataDefault());
    fillPrices(entry.id);
}

// Takes over the caption and the price of the chosen item. An entry with an id below 1 is treated
// as the prompt: it is dimmed and leaves mSelectedPrice alone, which is 0 when the call comes from
// onCardGroupChosen.
void GMRevedozNode1::onCardItemChosen(const GMMenuSelect::GMMenuSelectData& entry)
{
    mItemLabel->setString(entry.title);
    mItemLabel->setOpacity(entry.id > 0 ? 255 : 150);
    if (entry.id > 0 && entry.value.getType() == eng::Value::Type::MAP) {
        const eng::ValueMap& payload = entry.value.asValueMap();
        auto price = payload.find("prike");
        mSelectedPrice = price == payload.end() ? 0 : price->second.asDouble();
    }
    mPriceLabel->setString(GMCommon::addDot(mSelectedPrice));
}

// Checks in order that both choices are real, that the balance covers the price, and only then
// asks the player. A missing choice gives a toast; if balanceCovers says no, the method simply
// ends.
void GMRevedozNode1::onClickItem()
{
    const GMMenuSelect::GMMenuSelectData group = mGroupList->getDataCurrent();
    const GMMenuSelect::GMMenuSelectData item = mItemList->getDataCurrent();
    // Ids below 1 belong to the prompts. The type test has to precede asValueMap below.
    if (group.id < 1 || item.id < 1 || item.value.getType() != eng::Value::Type::MAP) {
        if (mScene) mScene->showGMToast(cash("k9x_RevedozNode6_1"));
        return;
    }
    if (!balanceCovers(mSelectedPrice)) return;
    const eng::ValueMap& payload = item.value.asValueMap();
    auto field = [&payload](const char* name) {
        auto it = payload.find(name);
        return it == payload.end() ? eng::Value() : it->second;
    };
    const std::string text = cash("revedoz_007") + "1" + " x " + field("sName").asString() + " " +
                             GMCommon::addDot(field("prikeChange").asDouble()) + cash("revedoz_008") +
                             GMCommon::addDot(field("prike").asDouble()) + cash("revedoz_009");
    // The callback holds a reference to the page, so the page still exists when the player
    // answers. The item is captured by value, so a later change in the lists cannot alter what was
    // confirmed.
    eng::RefPtr<GMRevedozNode1> self(this);
    if (GMDialogSystem* box = showConfirmation(text, "revedoz_010", [self, item] { self->onBuyCardConfirmed(item); }))
        box->setName(kConfirmName);
}

void GMRevedozNode1::onBuyCardConfirmed(const GMMenuSelect::GMMenuSelectData& entry)
{
    if (mScene) mScene->showDialogWaiting(true);
    // The 1 marks a card order; the goods page sends 2 and GMRevedozNode3 sends 3 or 4. The last
    // two places are where GMRevedozNode3 passes a number and an account, and a card order has
    // neither.
    GMSendData::getInstance()->requestRevedoz(1, entry.id, "", "");
}

void GMRevedozNode1::changeDisplayMoney(double money1, double)
{
    mBalanceLabel->setString(balanceText(money1));
}
