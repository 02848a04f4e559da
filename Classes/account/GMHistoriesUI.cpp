/*
 * Shows the player's play history, one list per currency tab. On entry the panel registers its
 * reply handler, opens the first tab and asks the server for the histories; each reply is parsed
 * into rows and given to one layer, which rebuilds its list. Tabs and layers are matched by index,
 * and switching tabs only changes visibility, without asking again. With the exchange switch off
 * there is a single tab, and replies of either kind go to its layer.
 */
#include "Classes/account/GMHistoriesUI.h"

#include "Classes/account/GMColumnRow.h"
#include "Classes/account/GMTabUser3.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRowCap.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"

namespace {

std::string text(const std::string& key) { return GMCommon::getInstance()->getStringforKey(key); }

}  // namespace

// ---- one tab's list ----

GMHistoriesLayer* GMHistoriesLayer::create()
{
    auto* layer = new GMHistoriesLayer();
    return eng::autoreleaseIfInitialized(layer, layer->init());
}

bool GMHistoriesLayer::init()
{
    if (!eng::Node::init()) return false;
    mListView = eng::ui::ListView::create();
    mListView->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
    mListView->setBounceEnabled(true);
    mListView->setContentSize(eng::Size(884, 408));
    mListView->setPosition(eng::Vec2(10, 13));
    addChild(mListView);
    return true;
}

eng::ui::Widget* GMHistoriesLayer::createItem5String(const std::vector<std::string>& texts, bool header)
{
    return GMColumnRow::create(GMColumnRow::kHistory, texts, header);
}

// Column order is fixed here and must match the four header titles set in the panel's init. The
// amount and the balance go through different formatters.
eng::ui::Widget* GMHistoriesLayer::createItem(const GM_HISTORIES_DATA& row)
{
    return createItem5String(
        {row.time, row.description, GMCommon::convertSmartMoney(row.amount), GMCommon::convertMoney(row.balance)}, false);
}

void GMHistoriesLayer::setRankData(const std::vector<GM_HISTORIES_DATA>& rows)
{
    // Each reply is the whole history of its tab: it replaces the rows shown.
    mRows = rows;
    // Set even when the reply held no rows, so isSetedRankData tells an empty history from one not
    // yet received.
    mSet = true;
    // Items are removed before the new ones go in; otherwise a second entry would list the same
    // moves twice.
    mListView->removeAllItems();
    for (const GM_HISTORIES_DATA& row : mRows)
        if (eng::ui::Widget* item = createItem(row)) mListView->pushBackCustomItem(item);
}

// ---- the panel ----

GMHistoriesUI* GMHistoriesUI::create(GMBaseScene* scene)
{
    auto* panel = new GMHistoriesUI();
    return eng::autoreleaseIfInitialized(panel, panel->init(scene));
}

bool GMHistoriesUI::init(GMBaseScene* scene)
{
    if (!GMDialogExtend::init(scene)) return false;
    setPosition(eng::Vec2(667, 376.66f));
    ignoreContentAdaptWithSize(false);
    setContentSize(eng::Size(904, 700));
    setGMTitle("");
    setEnableConfirmButton(false);
    if (getBtnClose()) getBtnClose()->setPosition(eng::Vec2(910.34f, 623.96f));

    eng::Sprite* crown = GMDialogParts::sprite(kKeySelectGame, "sg_vuongmien2.png");
    crown->setPosition(452, 596.53f);
    addChild(crown);
    eng::Sprite* pattern = GMDialogParts::sprite(kKeySysDialog, "sys_pattern.png");
    pattern->setPosition(452, 548.33f);
    addChild(pattern);

    std::vector<const char*> keys = {"mney_boom", "mney_xu"};
    // With the switch off only the second currency remains, and it takes index 0.
    // onGMEventHistories allows for this when it picks a layer.
    if (!GMCommon::getInstance()->getEnableChangeRevedoz()) keys = {"mney_xu"};
    const float n = static_cast<float>(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        GMTabUser3* tab = GMTabUser3::create();
        if (!tab) continue;
        tab->setIndex(static_cast<int>(i));
        // Centres the row of tabs on x = 452 with 176 between neighbours: two tabs stand at 364
        // and 540, a single one at 452.
        tab->setPosition(eng::Vec2((static_cast<float>(i) - (n - 1) / 2) * 176 + 452, 500));
        tab->addClickEventListener([this, tab](eng::Ref*) { onClickTab(tab); });
        // The tab's own caption: the button's title stays empty.
        eng::Label* caption = GMDialogParts::label("Ls " + text(keys[i]), kFontSystem3Bold, 24);
        caption->setTextColor(eng::Color4B(255, 248, 169, 255));
        caption->enableOutline(eng::Color4B(29, 50, 42, 255), 1);
        const eng::Size size = tab->getContentSize();
        caption->setPosition(size.width / 2, size.height / 2 - 3);
        tab->addChild(caption);
        addChild(tab);
        mTabs.push_back(tab);
    }
    eng::Sprite* line = GMDialogParts::sprite(kKeySysDialog, "sys_rank_line.png");
    line->setPosition(452, 473);
    line->setScaleX(0.6953125f);
    addChild(line);
    // Layers follow the tabs actually built, so each list has a tab to open it. Tags start at 1,
    // while the indices used by Open start at 0.
    for (size_t i = 0; i < mTabs.size(); ++i) {
        GMHistoriesLayer* layer = GMHistoriesLayer::create();
        layer->setTag(static_cast<int>(i) + 1);
        addChild(layer);
        mLayers.push_back(layer);
    }
    // One header serves all the tabs: it is a child of the panel, not of a layer, and stays put
    // when the tabs switch.
    if (eng::ui::Widget* header = GMHistoriesLayer::createItem5String(
            {text("histories_title_1"), text("histories_title_2"), text("histories_title_3"), text("histories_title_4")},
            true)) {
        header->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        header->setPosition(eng::Vec2(452, 450));
        addChild(header);
    }
    return true;
}

void GMHistoriesUI::onEnter()
{
    GMDialogExtend::onEnter();
    if (mScene) {
        // The scene keeps the handler, so the handler holds a counted reference: a reply arriving
        // after the panel was closed still finds a live object.
        eng::RefPtr<GMHistoriesUI> self(this);
        mScene->addGMEvent(CMD_PLAY_HISTORY, [self](GMJsonMessage m) { self->onGMEventHistories(m); });
    }
    // Sets which tab and layer show before any rows arrive; the lists are filled later by the
    // replies.
    Open(0);
    // Kind 1 is asked for only when there is a second tab to keep the two apart; with one tab, its
    // reply and that of kind 2 would overwrite each other in the same layer.
    if (mTabs.size() >= 2) GMSendData::getInstance()->getHistories(1);
    GMSendData::getInstance()->getHistories(2);
}

void GMHistoriesUI::Open(int index)
{
    for (GMTabUser3* tab : mTabs) {
        if (tab->getIndex() == index) tab->Open();
        else tab->Close();
    }
    for (size_t i = 0; i < mLayers.size(); ++i) mLayers[i]->setVisible(static_cast<int>(i) == index);
}

void GMHistoriesUI::onClickTab(GMTabUser3* tab)
{
    if (!tab || tab->IsOpen()) return;
    Open(tab->getIndex());
}

void GMHistoriesUI::onGMEventHistories(const GMJsonMessage& message)
{
    if (mScene) mScene->forceCloseAllDialog();
    if (!message.getSuccess()) {
        if (mScene) mScene->showGMToast(message.readDataReceiver());
        return;
    }
    // The payload is cut into parts: the first names the kind, the third holds the records. The
    // second is not read, but it must be there for the count of three to hold.
    const std::vector<std::string> parts = GMJsonMessageData::split(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY[0]);
    // A shorter payload is ignored and the rows already shown stay.
    if (parts.size() < 3 || mLayers.empty()) return;
    const bool firstKind = parts[0] == "1" || parts[0] == "true";
    std::vector<GM_HISTORIES_DATA> rows;
    GMRowCap::read(parts[2], "GMHistoriesUI", [&rows](std::string_view record) {
        GMJsonMessageData data(record);
        GM_HISTORIES_DATA row;
        // Fields are read one after another, so the order of these six calls is the record's
        // format; moving one shifts all those after it.
        row.key = data.readDouble();
        row.value = data.readInt();
        row.time = data.readUTF();
        row.description = data.readUTF();
        row.amount = data.readDouble();
        row.balance = data.readDouble();
        if (row.key == 0) return false;
        rows.push_back(row);
        return true;
    });
    // Layer 1 is used only for the other kind, with the switch on and two layers built. A first
    // part of "2" thus goes to layer 1 in the two-tab panel and to layer 0 in the one-tab panel;
    // "1" goes to layer 0 in both.
    const bool second = !firstKind && GMCommon::getInstance()->getEnableChangeRevedoz() && mLayers.size() > 1;
    mLayers[second ? 1 : 0]->setRankData(rows);
}

void GMHistoriesUI::forceCloseWithCallBack()
{
    GMCommon::createActionHiddenPopup(this, kDialogTimeHiden);
    // The close callback waits as long as the hiding effect lasts, so the panel is not closed in
    // the middle of it.
    runAction(eng::Sequence::create(eng::DelayTime::create(kDialogTimeHiden),
                                    eng::CallFunc::create([this] { callBackOnClose(); })));
}
