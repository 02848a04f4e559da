/*
 * Shows the tables of the current zone in two rows that scroll sideways, and sends the player to
 * one of them. An enter-zone reply is parsed into rooms, flattened into the sorted mTables,
 * filtered into mShown, which holds indexes into mTables, and bound to recycled columns as they
 * scroll into view. The first reply for a currency side also supplies the bets for that side's tab
 * strip. Tabs, arrows and a currency switch send a new request whose answer takes the same path.
 * The zone and the side in play are read from the shared player data, so those must be up to date
 * before a reply is handled.
 */
#include "Classes/screens/GMLobbyScene.h"

#include "Classes/betting/GMBaCayScene.h"
#include "Classes/betting/GMLiengGetChip.h"
#include "Classes/betting/PopupPokerGetChip.h"
#include "Classes/core/GMAudio.h"
#include "Classes/core/GMClippingNodeSword.h"
#include "Classes/core/GMClippingText.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/GMSupport.h"
#include "Classes/screens/GMHeaderBarLayer.h"
#include "Classes/screens/GMHeaderBarPanel.h"
#include "Classes/screens/GMHukVang.h"
#include "Classes/screens/GMItemTable.h"
#include "Classes/screens/GMSelectGame.h"
#include "Classes/ui/GMBaseDialog.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/ScaleTo.h"
#include "Classes/ui/GMDialogWaitReconnect.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RecyclingListView.h"

#include <algorithm>

namespace {

constexpr int kLabelTag = 2;       // a tab's label
constexpr int kButtonLabelTag = 99;  // a currency button's label
const eng::Color3B kRealTabColor(255, 243, 161);

}  // namespace

GMLobbyScene* GMLobbyScene::create()
{
    auto* scene = new GMLobbyScene();
    return eng::autoreleaseIfInitialized(scene, scene->init());
}

// Only the background, lights and mini-game entry are made here; the parts that depend on the zone
// and on the reward setting are built in onEnter.
bool GMLobbyScene::init()
{
    if (!GMBaseScene::init()) return false;
    mSelectedBetReal = 0;
    mSelectedBetFree = 0;
    GMCommon::getInstance()->mMe.mLockedMoney = 0;
    const eng::Size& visible = getVisibleSize();
    if (eng::Sprite* background = eng::Sprite::create("bg_lobby.png")) {
        background->setPosition(visible.width / 2, visible.height / 2);
        addChild(background);
    }
    GMSupport::addEffectLight(this, {{349.2f, 437.23f}, {320.64f, 263.56f}, {179.14f, 128.36f}});
    GMSupport::addEffectLight(this, {{677.32f, 534.79f}, {729.62f, 282.41f}, {933.93f, 112.25f}});
    addMiniGame(eng::Vec2(1231.18f, 125.2f));
    return true;
}

// ---- the reply ----

GMLobbyScene::EnterZoneReply GMLobbyScene::parseEnterZone(const std::string& payload)
{
    EnterZoneReply reply;
    // The payload is a list of rooms, each a list of items. A room's first item is its header with
    // type and bet, and the rest are tables.
    for (const std::string& roomText : GMJsonMessageData::split(payload, SEPERATOR_DIFF_ARRAY[0])) {
        std::vector<std::string> items = GMJsonMessageData::split(roomText, SEPERATOR_ARRAY[0]);
        if (items.empty()) continue;
        GMItemRoomData room;
        GMJsonMessageData header(items[0]);
        room.roomType = header.readInt();
        room.bet = header.readDouble();
        for (size_t i = 1; i < items.size(); ++i) {
            GMJsonMessageData item(items[i]);
            // A last item with a single field is the zone id, not a table. It has to be caught
            // before the table fields are read, or it would be taken for a table number.
            if (i + 1 == items.size() && item.size() == 1) {
                reply.zone = item.readInt();
                continue;
            }
            GMItemTableData table;
            // The reads follow the order of the fields in the message and each moves on to the
            // next, so these lines can't be rearranged.
            table.tableNumber = item.readInt();
            table.playerCount = item.readInt();
            table.bet = item.readDouble();
            // Kept apart because tablesOfRooms later replaces a bet of 0 with the room's bet.
            table.receivedBet = table.bet;
            table.tableId = item.readDouble();
            table.maxPlayers = item.readInt();
            table.info = item.readUTF();
            table.isPlaying = item.readBool();
            table.players = item.readUTF();
            // Tables without an id or without players are dropped here; tablesOfRooms adds one
            // new-table entry per room in their place.
            if (table.tableId > 0 && table.playerCount > 0) room.tables.push_back(table);
        }
        // A room stays even when none of its tables were kept, as it still supplies a new-table
        // tile and a bet for the tabs.
        reply.rooms.push_back(std::move(room));
    }
    return reply;
}

bool GMLobbyScene::tableOrder(const GMItemTableData& a, const GMItemTableData& b)
{
    // Bet first, then the share of free seats, both in double: a bet folded into one float key
    // (bet × 100 + fraction × 10) drowns the fraction from bets of about 2·10^5 on.
    if (a.bet != b.bet) return a.bet < b.bet;
    // Fuller tables come first within a bet: 3 of 4 seats taken gives 0.25, 1 of 4 gives 0.75, and
    // a new-table entry with 0 of 4 gives 1.0 and goes last. The lower bound of 1 avoids a
    // division by zero.
    auto freeShare = [](const GMItemTableData& t) {
        return double(t.maxPlayers - t.playerCount) / double(std::max(1, t.maxPlayers));
    };
    return freeShare(a) < freeShare(b);
}

std::vector<GMItemTableData> GMLobbyScene::tablesOfRooms(const std::vector<GMItemRoomData>& rooms, int zone,
                                                         std::vector<double>* roomBets)
{
    std::vector<GMItemTableData> entries;
    for (const GMItemRoomData& room : rooms) {
        // Taken by value, so filling in the bet and room type leaves the caller's rooms unchanged.
        for (GMItemTableData table : room.tables) {
            if (table.bet == 0) table.bet = room.bet;
            table.roomType = room.roomType;
            entries.push_back(table);
        }
        // Its table number and player count stay 0, which is how enterTable and doCreateTable
        // recognise an entry that opens a new table.
        GMItemTableData fresh;
        fresh.bet = room.bet;
        fresh.roomType = room.roomType;
        entries.push_back(fresh);
        if (roomBets) roomBets->push_back(room.bet);
    }
    for (GMItemTableData& entry : entries) {
        // Must be filled in before the sort, which uses the seat count. With 0 seats a new-table
        // entry would get a free share of 0 and come first in its bet instead of last.
        if (entry.maxPlayers == 0) entry.maxPlayers = GMSelectGame::GetkSizeZoneByID(zone);
        entry.maxMultiplier = GMSelectGame::GetkMaxZoneByID(zone);
        entry.minMultiplier = GMSelectGame::GetkMinZoneByID(zone);
    }
    // Stable, so entries with the same bet and the same free share keep the order the server sent.
    std::stable_sort(entries.begin(), entries.end(), tableOrder);
    return entries;
}

void GMLobbyScene::onGMEventEnterLobbyZone(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        // The server did answer: close the room request's wait now instead of letting its time-out
        // force a reconnect, and say why.
        forceCloseAllDialog();
        GMJsonMessageData data(message.readDataReceiver());
        std::string reason = data.readUTF();
        if (!reason.empty()) showGMToast(reason);
        return;
    }
    EnterZoneReply reply = parseEnterZone(message.readDataReceiver());
    // The zone is stored first because onReceiverListRoomInfo reads it from there to look up the
    // seat count and multipliers.
    if (reply.zone) GMCommon::getInstance()->mMe.mZoneID = *reply.zone;
    onReceiverListRoomInfo(reply.rooms);
    forceCloseAllDialog();
}

void GMLobbyScene::onReceiverListRoomInfo(const std::vector<GMItemRoomData>& rooms)
{
    // A reply without rooms leaves the tables and tabs on screen as they are.
    if (rooms.empty()) return;
    bool real = isRealSide();
    std::vector<double>& bets = real ? mBetsReal : mBetsFree;
    // The tabs are built once per side, from the first reply that has rooms. Later replies may
    // cover a single bet, and taking the tabs from those would lose the others.
    bool building = bets.empty();
    std::vector<double> roomBets;
    std::vector<GMItemTableData> entries =
        tablesOfRooms(rooms, GMCommon::getInstance()->mMe.mZoneID, building ? &roomBets : nullptr);
    onReceiverListTableInfo(entries);
    if (!building) return;
    // The 0 stands for all rooms and goes in ahead of the sorted bets: rooms with 500, 100 and 200
    // give tabs 0, 100, 200, 500.
    bets.push_back(0);
    std::sort(roomBets.begin(), roomBets.end());
    bets.insert(bets.end(), roomBets.begin(), roomBets.end());
    buildTabStrip(real);
}

void GMLobbyScene::onReceiverListTableInfo(const std::vector<GMItemTableData>& tables)
{
    // Replacing the tables makes the indexes in mShown stale, so the refresh has to follow at
    // once.
    mTables = tables;
    refreshDisplay();
}

// Rebuilds the filter from mTables without asking the server. With full tables hidden, 4 of 4
// players is left out while a new-table entry with 0 of 4 stays. The list's rows are columns of
// two tiles, so 7 shown tables need (7 + 1) / 2 = 4 of them.
void GMLobbyScene::refreshDisplay()
{
    mShown.clear();
    for (size_t i = 0; i < mTables.size(); ++i) {
        const GMItemTableData& t = mTables[i];
        if (!mIsDisPlayFull && t.playerCount >= t.maxPlayers) continue;
        mShown.push_back(i);
    }
    // Only the columns in view get tiles; the others are made as the list scrolls to them.
    if (mTableList) mTableList->setRowCount((mShown.size() + 1) / 2);
}

std::vector<GMItemTableData> GMLobbyScene::getShownTables() const
{
    std::vector<GMItemTableData> shown;
    shown.reserve(mShown.size());
    for (size_t i : mShown) shown.push_back(mTables[i]);
    return shown;
}

namespace {

constexpr float kColumnWidth = 350;
constexpr float kColumnHeight = 450;
constexpr int kUpperTag = 1;
constexpr int kLowerTag = 2;

}  // namespace

eng::ui::Widget* GMLobbyScene::makeColumn()
{
    // A column of two tiles, the upper one over the lower.
    GMImageViewFrame* column = GMImageViewFrame::createTransparent();
    if (!column) return nullptr;
    column->setScale9Enabled(true);
    column->setContentSize(eng::Size(kColumnWidth, kColumnHeight));
    GMCommon::autoScaleNode(column);
    for (int tag : {kUpperTag, kLowerTag}) {
        GMItemTable* tile = GMItemTable::create();
        if (!tile) continue;
        // The call-back receives the tapped tile and reads its data at that moment, so a column
        // bound to other tables later needs no new call-back.
        tile->setCallBackEnterTable([this](GMItemTable* tapped) { callBackEnterTable(tapped); });
        // The tiles are centred at heights 337.5 and 112.5 of the 450.
        tile->setPosition(kColumnWidth / 2, kColumnHeight * (tag == kUpperTag ? 0.75f : 0.25f));
        column->addChild(tile, 0, tag);
    }
    return column;
}

void GMLobbyScene::bindColumn(eng::ui::Widget* column, size_t index)
{
    for (int tag : {kUpperTag, kLowerTag}) {
        auto* tile = dynamic_cast<GMItemTable*>(column->getChildByTag(tag));
        if (!tile) continue;
        // Column 3 holds shown entries 6 and 7. Columns are reused, so the visibility is set both
        // ways: a lower tile hidden for a short last column must come back when the column is
        // bound elsewhere.
        const size_t shown = index * 2 + (tag == kUpperTag ? 0 : 1);
        // A last column of one tile has it at the upper place.
        tile->setVisible(shown < mShown.size());
        if (shown < mShown.size()) tile->refreshWithData(mTables[mShown[shown]]);
    }
}

GMItemTable* GMLobbyScene::showTile(size_t shownIndex)
{
    if (!mTableList || shownIndex >= mShown.size()) return nullptr;
    // Jumping first brings the column into view, since getTileOf can find a tile only in a column
    // that has a widget.
    mTableList->jumpToRow(shownIndex / 2, eng::Vec2::ANCHOR_MIDDLE, eng::Vec2::ANCHOR_MIDDLE);
    return getTileOf(shownIndex);
}

// Returns null for an entry whose column has no widget at the moment, so callers can't count on a
// tile for every shown index.
GMItemTable* GMLobbyScene::getTileOf(size_t shownIndex) const
{
    eng::ui::Widget* column = mTableList ? mTableList->getRowWidget(shownIndex / 2) : nullptr;
    if (!column) return nullptr;
    return dynamic_cast<GMItemTable*>(column->getChildByTag(shownIndex % 2 ? kLowerTag : kUpperTag));
}

// ---- tabs ----

void GMLobbyScene::initSelectTypeRoomReal() { buildTabStrip(true); }
void GMLobbyScene::initSelectTypeRoomFree() { buildTabStrip(false); }

void GMLobbyScene::buildTabStrip(bool real)
{
    eng::Node* box = real ? mBoxReal : mBoxFree;
    if (!box) return;
    // A reference to the member pointer, so the assignment below stores the new strip for
    // selectBet to scroll.
    eng::ui::ListView*& strip = real ? mStripReal : mStripFree;
    eng::Vector<eng::Label*>& labels = real ? mLabelsReal : mLabelsFree;
    const std::vector<double>& bets = real ? mBetsReal : mBetsFree;
    strip = eng::ui::ListView::create();
    if (!strip) return;
    strip->setDirection(eng::ui::ScrollView::Direction::HORIZONTAL);
    strip->setContentSize(eng::Size(255, 45));
    strip->setPosition(eng::Vec2(137.5f, 17.5f));
    strip->setBounceEnabled(true);
    strip->setScrollBarEnabled(false);
    if (real) strip->setTouchEnabled(false);
    box->addChild(strip);

    auto addArrow = [this, box](const char* frame, float x, bool left) {
        GMButtonFrame* arrow = GMButtonFrame::create(kKeyLobby, frame);
        if (!arrow) return;
        arrow->setPosition(eng::Vec2(x, 40));
        arrow->setName(left ? "lobby_arrow_left" : "lobby_arrow_right");
        GMDialogParts::onPress(arrow, [this, left] { left ? cbArrowLeft() : cbArrowRight(); });
        box->addChild(arrow);
    };
    addArrow("lb_arrow1.png", 87.5f, true);
    addArrow("lb_arrow2.png", 442.5f, false);

    (real ? mSelectedBetReal : mSelectedBetFree) = bets.empty() ? 0 : bets[0];
    // The strip is 255 wide and a tab 120, which leaves (255 - 120) / 2 = 67.5 on each side. A gap
    // of that width at both ends lets the first and last tabs be scrolled to the middle too.
    auto spacer = [] {
        eng::ui::Widget* gap = eng::ui::Widget::create();
        if (gap) gap->setContentSize(eng::Size(67.5f, 47));
        return gap;
    };
    if (eng::ui::Widget* gap = spacer()) strip->pushBackCustomItem(gap);
    labels.clear();
    for (size_t i = 0; i < bets.size(); ++i) {
        eng::ui::Widget* tab = eng::ui::Widget::create();
        if (!tab) continue;
        tab->setContentSize(eng::Size(120, 47));
        // The bet 0 is the tab for all rooms, so it gets a text instead of an amount.
        std::string text = bets[i] == 0 ? GMCommon::getInstance()->getStringforKey("table_all_room")
                                         : GMCommon::convertMoney(bets[i]);
        eng::Label* label = eng::Label::createWithTTF(text, kFontSystem3Bold, 24);
        if (label) {
            label->setPosition(60, 23.5f);
            // The first tab starts bright, matching the selected bet set to bets[0] above.
            label->setOpacity(i == 0 ? 255 : 100);
            if (real) label->setColor(kRealTabColor);
            tab->addChild(label, 0, kLabelTag);
            labels.pushBack(label);
        }
        tab->setTouchEnabled(true);
        // The position in bets is captured by value; selectBet uses it for the bet, the label and
        // the strip item alike.
        int index = static_cast<int>(i);
        tab->addTouchEventListener([this, real, index](eng::Ref*, eng::ui::Widget::TouchEventType type) {
            if (type != eng::ui::Widget::TouchEventType::ENDED) return;
            real ? cbBtnKeyReal(index) : cbBtnKeyFree(index);
        });
        strip->pushBackCustomItem(tab);
    }
    if (eng::ui::Widget* gap = spacer()) strip->pushBackCustomItem(gap);
}

void GMLobbyScene::cbBtnKeyReal(int index) { selectBet(true, index); }
void GMLobbyScene::cbBtnKeyFree(int index) { selectBet(false, index); }

// Common end of tab taps and arrows: it marks the tab, asks the server for that bet's tables and
// shows the waiting box, which the enter-zone reply closes. The tables on screen don't change
// until that reply arrives.
void GMLobbyScene::selectBet(bool real, int index)
{
    const std::vector<double>& bets = real ? mBetsReal : mBetsFree;
    if (index < 0 || index >= static_cast<int>(bets.size())) return;
    double& selected = real ? mSelectedBetReal : mSelectedBetFree;
    // Choosing the selected bet again sends nothing; doRefreshRoom is the way to repeat a request.
    if (bets[index] == selected) return;
    eng::Vector<eng::Label*>& labels = real ? mLabelsReal : mLabelsFree;
    for (eng::Label* label : labels) label->setOpacity(100);
    if (index < static_cast<int>(labels.size())) labels.at(index)->setOpacity(255);
    GMAudio::getInstance()->buttonClick();
    GMSendData::getInstance()->enterZone(GMCommon::getInstance()->mMe.mZoneID, bets[index]);
    selected = bets[index];
    showDialogWaiting(true);
    // The gap at the front is strip item 0, so tab 2 is item 3.
    if (eng::ui::ListView* strip = real ? mStripReal : mStripFree)
        strip->scrollToItem(index + 1, eng::Vec2(0.5f, 0.5f), eng::Vec2(0.5f, 0.5f));
}

void GMLobbyScene::cbArrowLeft()
{
    bool real = isRealSide();
    const std::vector<double>& bets = real ? mBetsReal : mBetsFree;
    // Comparing doubles exactly works here because the selected bet is a copy of an element of
    // this same list.
    auto it = std::find(bets.begin(), bets.end(), real ? mSelectedBetReal : mSelectedBetFree);
    if (it == bets.end() || it == bets.begin()) return;
    selectBet(real, static_cast<int>(it - bets.begin()) - 1);
}

void GMLobbyScene::cbArrowRight()
{
    bool real = isRealSide();
    const std::vector<double>& bets = real ? mBetsReal : mBetsFree;
    auto it = std::find(bets.begin(), bets.end(), real ? mSelectedBetReal : mSelectedBetFree);
    // The end test comes first, since moving on from end() is not allowed. It also covers a side
    // whose bets have not arrived yet.
    if (it == bets.end() || it + 1 == bets.end()) return;
    selectBet(real, static_cast<int>(it - bets.begin()) + 1);
}

void GMLobbyScene::doRefreshRoom()
{
    // Until a side's tabs are built its selected bet is 0, so the request that leads to them asks
    // for all rooms.
    GMSendData::getInstance()->enterZone(GMCommon::getInstance()->mMe.mZoneID,
                                         isRealSide() ? mSelectedBetReal : mSelectedBetFree);
    showDialogWaiting(true);
}

// ---- going to a table ----

bool GMLobbyScene::isRealSide() { return GMCommon::getInstance()->mMe.mMoneyType != 0; }

double GMLobbyScene::currentBalance()
{
    const GM_ME_Data& me = GMCommon::getInstance()->mMe;
    // The two balances go with the two currency sides, so checks made against this follow the side
    // in play.
    return isRealSide() ? me.mMoney1 : me.mMoney2;
}

GMBaseScene* GMLobbyScene::tableSceneOrToast()
{
    // Without a scene the request would seat the player on the server while the client stays here.
    GMBaseScene* scene = GMSelectGame::GetGameByID(GMCommon::getInstance()->mMe.mZoneID);
    if (!scene) showGMToast(GMCommon::getInstance()->getStringforKey("game_comingsoon"));
    return scene;
}

// Lets the server choose the table, after checking the balance and that the zone has a scene.
void GMLobbyScene::doQuickPlay()
{
    GMCommon* common = GMCommon::getInstance();
    int zone = common->mMe.mZoneID;
    // The player needs 50 times the zone's minimum multiplier: with a multiplier of 4 that is 200.
    double least = double(GMSelectGame::GetkMinZoneByID(zone)) * 50;
    if (currentBalance() < least) {
        std::string text = common->getStringforKey("quick_play_err");
        GMCommon::replaceString(text, "#1", common->getStringforKey(isRealSide() ? "mney_boom" : "mney_xu"));
        GMCommon::replaceString(text, "#2", common->GetCurrentZone());
        showGMToast(text);
        return;
    }
    GMBaseScene* scene = tableSceneOrToast();
    if (!scene) return;
    // The scene is changed before the request goes out, so the answer comes while the table scene
    // is taking over, not the lobby.
    GMCommon::replaceScene(this, scene);
    GMSendData::getInstance()->quickPlay(zone);
}

void GMLobbyScene::callBackEnterTable(GMItemTable* tile)
{
    if (tile) enterTable(tile->getTableData());
}

void GMLobbyScene::enterTable(const GMItemTableData& data)
{
    GMAudio::getInstance()->buttonClick();
    // The bet is left in these statics before the scene is created, so the bring-in boxes and the
    // table scene find it already set.
    PopupPokerGetChip::lMinMoney = data.bet;
    GMLiengGetChip::lminMoney = data.bet;
    GMBaCayScene::lmoneyTable = data.bet;
    GMCommon* common = GMCommon::getInstance();
    int zone = common->mMe.mZoneID;
    // Entries with players are existing tables, joined by id with no balance check here. The
    // others open a new table and have to pass the check below first.
    if (data.playerCount > 0) {
        GMBaseScene* scene = tableSceneOrToast();
        if (!scene) return;
        GMCommon::replaceScene(this, scene);
        if (zone == 10) GMSendData::getInstance()->sitDown(data.tableId, 0);
        else GMSendData::getInstance()->enterTable(data.tableId);
        return;
    }
    // A bet of 500 with a minimum multiplier of 4 needs a balance of 2000.
    if (currentBalance() < data.bet * data.minMultiplier) {
        std::string text = common->getStringforKey("enter_table_err");
        GMCommon::replaceString(text, "#", GMCommon::intToStr(data.minMultiplier));
        showGMToast(text);
        return;
    }
    GMBaseScene* scene = tableSceneOrToast();
    if (!scene) return;
    GMCommon::replaceScene(this, scene);
    // Poker and Lieng ask for the bring-in in their own box and create the table from there.
    if (zone == 15 || zone == 9) common->mMe.mRoomType = data.roomType;
    else GMSendData::getInstance()->enterNewTable(data.roomType, data.tableNumber, data.bet, 0);
}

// Goes through the shown entries in their sorted order, so it takes the new-table entry with the
// lowest bet in view. With no such entry the button does nothing.
void GMLobbyScene::doCreateTable()
{
    for (size_t i : mShown) {
        if (mTables[i].playerCount == 0) {
            enterTable(mTables[i]);
            return;
        }
    }
}

// ---- currency, badge, events ----

void GMLobbyScene::changeMoneyType(bool toReal)
{
    // The pressed button stays off while the answer is awaited, so a second press can't switch
    // back. The header event sets both buttons after a change, and onChangeMoneyRefused turns this
    // one on again. The request carries no direction: it simply asks for a switch.
    GMButtonFrame* pressed = toReal ? mButtonReal : mButtonFree;
    if (pressed) pressed->setTouchEnabled(false);
    GMSendData::getInstance()->changeMoneyType();
}

void GMLobbyScene::onChangeMoneySuccess()
{
    GMCommon* common = GMCommon::getInstance();
    // By now isRealSide must already give the new side. The jackpot picture belongs to the real
    // side of zones that have a jackpot, and its times are asked for again on each such switch.
    if (isRealSide() && mHukVang && common->mZoneJackpot[common->mMe.mZoneID]) {
        mHukVang->setVisible(true);
        GMSendData::getInstance()->getHukVangDetail();
    } else if (mHukVang) {
        mHukVang->setVisible(false);
    }
    doRefreshRoom();
}

void GMLobbyScene::onGMEventUPDATE_TYPE_MONEY_HEADER(const GMJsonMessage&)
{
    // Without the reward setting buildLayout makes no currency buttons, so there is nothing to
    // restyle.
    if (!GMSupport::getInstance()->IsEnalbeDThuong()) return;
    bool real = isRealSide();
    // Only the side not in play takes touches, so the active currency can't be requested again.
    auto look = [](GMButtonFrame* button, bool on, bool touch, uint8_t labelOpacity) {
        if (!button) return;
        button->setTouchEnabled(touch);
        const char* frame = on ? "lb_loaitien_on.png" : "lb_loaitien_off.png";
        button->loadFrameTextureNormal(kKeyLobby, frame);
        button->loadFrameTexturePressed(kKeyLobby, frame);
        if (eng::Node* label = button->getChildByTag(kButtonLabelTag)) label->setOpacity(labelOpacity);
    };
    look(mButtonReal, real, !real, real ? 255 : 200);
    look(mButtonFree, !real, real, real ? 200 : 250);
    if (mBoxReal) mBoxReal->setVisible(real);
    if (mBoxFree) mBoxFree->setVisible(!real);
}

void GMLobbyScene::onGMEventDisplayTableFull(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    // Applied to the tables already held, so no request is needed.
    mIsDisPlayFull = data.readBool();
    refreshDisplay();
}

void GMLobbyScene::onGMEventHukVang_DETAIL(const GMJsonMessage& message)
{
    if (!message.getSuccess() || !mHukVang) return;
    GMJsonMessageData data(message.readDataReceiver());
    // The first field is read and dropped, to bring the reader to the start time.
    data.readInt();
    mHukVang->mStartTime = data.readDouble();
    mHukVang->mEndTime = data.readDouble();
    mHukVang->mFirstHour = data.readInt();
    mHukVang->mLastHour = data.readInt();
    mHukVang->refreshDisplay();
}

void GMLobbyScene::onChangeMoneyRefused()
{
    // The switch was refused, so the side in play stays: its button keeps its touch off, and the
    // other side's button, switched off when it was pressed, may be pressed again.
    if (GMButtonFrame* other = isRealSide() ? mButtonFree : mButtonReal) other->setTouchEnabled(true);
}

void GMLobbyScene::registerGMEvent()
{
    // The base screen's events are registered first and stay in force beside the lobby's own.
    GMBaseScene::registerGMEvent();
    addGMEvent(CMD_ENTER_ZONE, [this](GMJsonMessage m) { onGMEventEnterLobbyZone(m); });
    addGMEvent(EVENT_UPDATE_TYPE_MONEY_HEADER, [this](GMJsonMessage m) { onGMEventUPDATE_TYPE_MONEY_HEADER(m); });
    addGMEvent(kKeyDisPlayTAbleFull, [this](GMJsonMessage m) { onGMEventDisplayTableFull(m); });
    addGMEvent(CMD_JACKPOT_DETAIL, [this](GMJsonMessage m) { onGMEventHukVang_DETAIL(m); });
}

void GMLobbyScene::onBackButtonKey()
{
    // While a dialog or the visible reconnect box is up, the back key and the back button do
    // nothing, so the lobby can't be left from underneath them.
    if (IsDisPlayingDialog()) return;
    if (getDialogWaitReconnect() && getDialogWaitReconnect()->isVisible()) return;
    GMCommon::replaceScene(this, GMRegistry::getInstance()->createScreen(GMRegistry::Screen::GameSelection));
}

void GMLobbyScene::runServerMess_Slide()
{
    if (GMCommon::getInstance()->getEnableChangeRevedoz())
        disPlaySystemMessage(GMCommon::getInstance()->getServerMessageSlide());
}

void GMLobbyScene::disPlaySystemMessage(const std::string& text)
{
    // The marquee exists only after buildLayout and may have failed to be created; the text is
    // then dropped.
    if (mMarquee) mMarquee->runWithText(text);
}

// ---- layout ----

void GMLobbyScene::onEnter()
{
    GMBaseScene::onEnter();
    // The layout comes first because the calls below restyle its buttons and boxes. Full tables
    // are shown unless the stored setting says otherwise.
    buildLayout();
    mIsDisPlayFull = eng::UserDefault::getInstance()->getBoolForKey(kKeyDisPlayTAbleFull, true);
    onGMEventUPDATE_TYPE_MONEY_HEADER(GMJsonMessage());
}

// The holder takes the position and the window scaling, leaving the button's own scale free. A
// null button is allowed and gives an empty holder, which the jackpot picture uses.
eng::Node* GMLobbyScene::addButtonNode(eng::ui::Widget* button, float x, float y, int z)
{
    eng::Node* holder = eng::Node::create();
    holder->setPosition(x, y);
    GMCommon::autoScaleNode(holder);
    addChild(holder, z);
    if (button) holder->addChild(button);
    return holder;
}

void GMLobbyScene::openPanel(const std::string& name, eng::RefPtr<eng::Node>& kept)
{
    // The caller passes the member that keeps its panel, so rank, help and jackpot help each have
    // their own.
    if (!keptPanel(kept, name, kZoderShadowExtend + 1, true)) return;
    // A panel shows itself (dim layer, pop-in); a plain node is only made visible.
    if (auto* dialog = dynamic_cast<GMBaseDialog*>(kept.get())) dialog->show();
    else if (auto* panel = dynamic_cast<GMHeaderBarPanel*>(kept.get())) panel->show();
    else kept->setVisible(true);
}

void GMLobbyScene::addZoneTitle(int zone)
{
    char title[32];
    // The picture is chosen by zone number, so zone 9 uses lb_game9.png. A zone without a picture
    // gets neither title nor twinkles.
    std::snprintf(title, sizeof title, "lb_game%d.png", zone);
    eng::Sprite* picture = GMDialogParts::sprite(kKeyLobby, title);
    GMClippingNodeSword* sweep = picture ? GMClippingNodeSword::create() : nullptr;
    if (!sweep) return;
    sweep->initWith2Sprite(picture, 2, 5, GMClippingNodeSword::TYPE_SEQUENCE_LEFT);
    sweep->setPosition(668.21f, 686.85f);
    sweep->setName("lobby_title");
    addChild(sweep);
    // The twinkles sit beside the sweep, not in it, so the stencil does not clip them.
    eng::Node* twinkles = eng::Node::create();
    twinkles->setPosition(sweep->getPosition());
    addChild(twinkles);
    GMSupport::addEffectLight(twinkles, eng::Vec2(-32.04f, 33.11f));
    GMSupport::addEffectLight(twinkles, eng::Vec2(6.74f, -32.76f));
}

void GMLobbyScene::buildLayout()
{
    if (mTableList) return;  // a second entry keeps the screen it built
    GMCommon* common = GMCommon::getInstance();
    // The reward setting decides whether the jackpot picture and the two currency buttons exist at
    // all, which is why code elsewhere tests those members for null.
    bool reward = GMSupport::getInstance()->IsEnalbeDThuong();
    int zone = common->mMe.mZoneID;

    mHeaderBar = GMHeaderBarLayer::create(this);
    if (mHeaderBar) {
        mHeaderBar->initUILobby();
        mHeaderBar->setCallBackQuit([this] { onBackButtonKey(); });
        mHeaderBar->setName("lobby_header_bar");
        addChild(mHeaderBar, 10);
    }

    auto button = [this](const char* key, const char* frame, const char* name, std::function<void()> action,
                         float x, float y, int z) {
        GMButtonFrame* made = GMButtonFrame::create(key, frame);
        if (made) {
            made->setName(name);
            GMDialogParts::onPress(made, std::move(action));
        }
        addButtonNode(made, x, y, z);
        return made;
    };
    button(kKeyLobby, "lobby_playnow.png", "lobby_playnow", [this] { doQuickPlay(); }, 1012.83f, 700, 0);
    button(kKeyLobby, "lb_create_table.png", "lobby_create_table", [this] { doCreateTable(); }, 319.91f, 700, 20);
    button(kKeyRes, "res_button_back.png", "lobby_back", [this] { onBackButtonKey(); }, 52.06f, 707.92f, 0);
    button(kKeyLobby, "lb_button_rank.png", "lobby_rank", [this] { openPanel("GMRank3UI", mRank); }, 137.44f,
           706.93f, 0);
    button(kKeyLobby, "lb_button_help.png", "lobby_help", [this] { openPanel("GMHelpUI2", mHelp); }, 1211.05f,
           705.59f, 0);
    button(kKeySelectGame, "sg_button_setting.png", "lobby_setting", [this] { onSetting(); }, 1274.61f, 705.03f, 0);

    if (eng::Sprite* newsBack = GMDialogParts::sprite(kKeySelectGame, "sg_thongbao2.png")) {
        newsBack->setAnchorPoint(eng::Vec2(0, 0.5f));
        newsBack->setPosition(25.1f, 705.19f);
        newsBack->setVisible(false);
        addChild(newsBack, 99);
        mMarquee = GMClippingText::create();
        if (mMarquee) {
            mMarquee->initWithSpriteBG(GMDialogParts::sprite(kKeySelectGame, "sg_thongbao.png"));
            mMarquee->setPosition(241, 23.5f);
            newsBack->addChild(mMarquee);
        }
    }

    if (reward) {
        mHukVang = GMHukVang::create();
        if (mHukVang) {
            mHukVang->setVisible(false);
            eng::Node* holder = addButtonNode(nullptr, 1083.72f, 140.2f, 555);
            holder->addChild(mHukVang);
            auto* listener = eng::EventListenerTouchOneByOne::create();
            listener->setSwallowTouches(true);
            listener->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
                // Returning false lets the touch pass on to whatever lies beneath a hidden
                // picture; once it returns true the touch is swallowed.
                if (!mHukVang->isVisible() || !mHukVang->getParent()) return false;
                // The bounding box is given in the parent's coordinates, so the touch has to be
                // brought into the parent's space, not the picture's own.
                eng::Vec2 at = mHukVang->getParent()->convertToNodeSpace(touch->getLocation());
                if (!mHukVang->getBoundingBox().containsPoint(at)) return false;
                openPanel("GMHukVangHelp", mHukVangHelp);
                mHukVang->runAction(eng::Sequence::create(eng::ScaleTo::create(0.15f, 1.05f),
                                                          eng::ScaleTo::create(0.15f, 1.0f)));
                return true;
            };
            eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                        mHukVang);
        }
    }

    mTableList = eng::ui::RecyclingListView::create();
    mTableList->setDirection(eng::ui::ScrollView::Direction::HORIZONTAL);
    mTableList->setContentSize(eng::Size(1334, 450));
    // The list recycles: the maker builds an empty column and the binder fills it each time it
    // stands for another index, so per-table state belongs in bindColumn.
    mTableList->setRowMaker([this] { return makeColumn(); });
    mTableList->setRowBinder([this](eng::ui::Widget* column, size_t index) { bindColumn(column, index); });
    {
        // The columns' width as drawn: the design width scaled to the window's shape.
        eng::RefPtr<eng::Node> probe(eng::Node::create());
        GMCommon::autoScaleNode(probe.get());
        // makeColumn scales its columns the same way, so the extent must match: at a scale of 0.9
        // a column takes 315, and an extent of 350 would leave gaps.
        mTableList->setRowExtent(kColumnWidth * probe->getScaleX());
    }
    mTableList->setBounceEnabled(true);
    mTableList->setScrollBarEnabled(false);
    mTableList->setPosition(eng::Vec2(0, 170));
    mTableList->setName("lobby_tables");
    addChild(mTableList, 12);

    addZoneTitle(zone);

    eng::Sprite* roomBar = GMDialogParts::sprite(kKeyLobby, "lb_slider.png");
    roomBar->setPosition(1032.12f, 42.05f);
    addChild(roomBar, 20);
    mBoxReal = eng::Node::create();
    mBoxFree = eng::Node::create();
    // Both boxes lie on the same spot of the bar, so only one may be visible; the header event
    // swaps them.
    mBoxFree->setVisible(false);
    roomBar->addChild(mBoxReal);
    roomBar->addChild(mBoxFree);

    if (reward) {
        auto currency = [this, common](bool real) {
            // The frames assume the real side for a start; onEnter applies the header event
            // afterwards and sets them to the side actually in play.
            GMButtonFrame* made = GMButtonFrame::create(kKeyLobby, real ? "lb_loaitien_on.png" : "lb_loaitien_off.png");
            if (!made) return made;
            made->setName(real ? "lobby_real" : "lobby_free");
            eng::Sprite* icon = real ? GMDialogParts::sprite(kKeyGameData, "data_icon_gold.png")
                                     : GMDialogParts::sprite(kKeySelectGame, "sg_icon_xu.png");
            icon->setPosition(96.5f, 69.34f);
            if (real) icon->setScale(1.2f);
            made->addChild(icon);
            std::string text = common->getStringforKey("name_room") + " " +
                               common->getStringforKey(real ? "mney_boom" : "mney_xu");
            if (eng::Label* label = eng::Label::createWithTTF(text, kFontSystem3Bold, 22)) {
                if (real) label->setColor(eng::Color3B(255, 205, 73));
                label->setPosition(96.5f, 28.32f);
                made->addChild(label, 0, kButtonLabelTag);
            }
            made->addTouchEventListener([this, real](eng::Ref*, eng::ui::Widget::TouchEventType type) {
                if (type == eng::ui::Widget::TouchEventType::ENDED) changeMoneyType(real);
            });
            addButtonNode(made, real ? 590.43f : 766.89f, 120, 0);
            return made;
        };
        mButtonReal = currency(true);
        mButtonFree = currency(false);
    }
    addSignalPing(eng::Vec2(1274.61f, 637.26f));
}
