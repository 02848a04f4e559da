// The Tien Len table: its hand and snapshot, the deal, the turns with plays, passes and cuts, the
// end of the game, the reset and the rejoin.
#include "Classes/tables/GMTienLenScene.h"

#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/tables/GMSamCard.h"
#include "Classes/tables/GMTLUser.h"
#include "Classes/tables/GMTableReader.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMDialogSettingTLMN.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

#include <algorithm>


GMTienLenScene* GMTienLenScene::create()
{
    auto* scene = new GMTienLenScene();
    return eng::autoreleaseIfInitialized(scene, scene->init());
}

void GMTienLenScene::registerInRegistry()
{
    // The lambda captures nothing, so it can be kept and called long after this method returns.
    GMRegistry::getInstance()->setZoneSceneFactory(kZone, [] { return GMTienLenScene::create(); });
}

// The hand needs no release here: it is a child of the scene, and mCardHand only points to it.
GMTienLenScene::~GMTienLenScene() = default;

void GMTienLenScene::registerGMEvent()
{
    GMShedTableScene::registerGMEvent();
    addGMEvent(CMD_TABLE_INFO, [this](const GMJsonMessage& m) { onGMEventDataTableGuest(m); });
    addGMEvent(CMD_DEAL_CARDS, [this](const GMJsonMessage& m) { onGMEventReceiverListCards(m); });
    addGMEvent(CMD_PLAY_CARDS, [this](const GMJsonMessage& m) { onGMEventNextTURN(m); });
    addGMEvent(CMD_RECONNECT_TABLE, [this](const GMJsonMessage& m) { onGMEventReconnect(m); });
    addGMEvent(CMD_END_GAME, [this](const GMJsonMessage& m) { onGMEventENDGAME(m); });
}

void GMTienLenScene::initCardHand()
{
    mCardHand = GMCardInGameTLMN::create();
    // The inherited mHand and mCardHand point to the same object. Shared table code reaches the
    // hand through the first, while this class needs the Tien Len type for its own calls.
    // Replacing the hand means setting both.
    mHand = mCardHand;
    addChild(mCardHand);
    mCardHand->initListCard(53);
}

void GMTienLenScene::storeSnapshotFlag(bool flag)
{
    mSettingFlag3 = flag;
    // The setting holds the opposite sense: mSettingFlag3 true means card counts are shown, and
    // mSettings[1] true means they are hidden. The two must change together, as they also do in
    // the rejoin.
    mSettings[1] = !flag;
}

eng::Vector<GMSamCard*> GMTienLenScene::fightersOf(const eng::Vector<GMSamCard*>& group) const
{
    return GMLogicTienLen::getInstance()->canFight(group, mCardHand->getHandCards());
}

void GMTienLenScene::onGameSetting()
{
    const bool host = mUserMe && isMe(mOwnerId);
    GMDialogSettingTLMN* dialog = GMDialogSettingTLMN::create(this, host, mSettings[0], mSettings[1], mSettings[2]);
    if (!dialog) return;
    addChild(dialog, kZoderShadowExtend + 1);
    dialog->setCallBackOnConfirmSetting([this](bool changed, bool twoPlayers, bool hideCounts, bool autoReady) {
        // The order and sense differ between the two calls: hideCounts arrives third and is passed
        // on last, negated. With hideCounts true, onSettingConfirmed gets false as its fourth
        // argument.
        onSettingConfirmed(changed, twoPlayers, autoReady, !hideCounts);
    });
    dialog->show();
}

// ---- "1112" ----

float GMTienLenScene::runEffectdistributeCard(const std::vector<std::string>& ownCards, double, int count)
{
    // A player in the game gets the real cards in the hand widget. For a spectator, place 0 is
    // dealt backs like the other places, which the loop below covers from 1 on. The returned time
    // is the same either way, so the caller can schedule the first turn without asking which case
    // ran.
    if (meInGame()) {
        mBtnFire->setVisible(true);
        mBtnFire->setOpacity(kOpacityDim);
        mCardHand->actionDealCard(ownCards);
    } else {
        dealBacks(findUserbyIndexArr(0), count, false);
    }
    for (int i = 1; i < kSeats; ++i) dealBacks(findUserbyIndexArr(i), count, false);
    return kDealSeconds;
}

void GMTienLenScene::onGMEventReceiverListCards(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    // A deal can arrive while the finished game is still on display. The reset has to come before
    // anything of the new deal is stored, or it would work on the new state.
    if (mGameEnded) onReset();
    GMAudio::getInstance()->phom_StartGame();
    GMJsonMessageData data(message.readDataReceiver());
    const double firstTurn = data.readDouble();
    const std::vector<int> own = GMTableReader::cards(data.readUTF());
    // The value is not used, but fields are read strictly in order: without this read, the next
    // readUTF would take the wrong field.
    data.readInt();
    const std::string dealt = data.readUTF();

    showBtnReady(false, false);
    mIsPlaying = true;
    mNewRound = true;
    seatTheDeal(dealt);

    // Nothing lies on the table after a deal, so the hand is given an empty list of groups for the
    // first turn.
    mRoundGroups.clear();
    const float dealTime = runEffectdistributeCard(indexTexts(own), firstTurn, GMTLUser::kMaxHandCards);
    mCardHand->updateDataTurn(firstTurn, true, mRoundGroups);
    // The counts and the first turn wait until the dealing is over. The dealing time is taken off
    // the thinking time: if they were 2 and 20 seconds, the turn would start with 18. The locals
    // are captured by value because they are gone when this runs.
    later(dealTime, [this, firstTurn, dealTime] {
        for (GMTLUser* seat : mSeats)
            if (seat != mUserMe && seat->getGMUserData().inDeal)
                seat->showNumOfCardHand(mSettingFlag3, cardCountPoint(seat->getIndex()));
        onTurn(firstTurn, kTimeThinkingPhom - dealTime);
    });
    doEventTimeStartGame();
}

// ---- "1114" ----

void GMTienLenScene::onGMEventENDGAME(const GMJsonMessage& message)
{
    // A failed result ends the stay at the table: the server is told of the leaving, and the
    // message's text goes along to the lobby.
    if (!message.getSuccess()) {
        GMSendData::getInstance()->leaveTable(mMatchId);
        goToLobbyShowing(message.readDataReceiver());
        return;
    }
    doEventTimeGameOver();
    beginEndDisplay();

    const std::vector<std::string> parts = GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY);
    if (parts.size() < 2) return;
    if (parts.size() >= 3 && kEnable2Money) GMJsonMessageData(parts[2]).readBool();
    GMJsonMessageData head(parts[0]);
    const double winnerId = head.readDouble();
    const int endType = head.readInt();
    head.readDouble();
    GMTLUser* winner = findUserbyID(mSeats, winnerId);
    // The head holds the last cards only when endType is 0. Reading them for another type would
    // use up the next field and shift the new host's read by one.
    if (endType == 0) {
        const std::vector<int> last = GMTableReader::cards(head.readUTF());
        if (winner && !last.empty()) playFromSeat(winner, last);
    }
    const double newHost = head.readDouble();
    // A host id of 0 or below keeps the present owner.
    if (newHost > 0) mOwnerId = newHost;

    // The lambda holds references to this method's locals, so it must run before the method
    // returns and must not be stored for later.
    applyEndRows(parts[1], [&](GMTLUser* seat, const GMUserEndGame& row) {
        const eng::Vec2 at = seatWorld(seat);
        if (endType <= 0) {
            if (seat == winner) {
                runEffectTypeWin(kWin, at);
                runEffectLightWin(seat);
            } else {
                // A loser still holding all 13 cards gets the frozen picture; one left with 12 or
                // fewer gets the ordinary losing one.
                runEffectTypeWin(GMTableReader::cards(row.sCards).size() == 13 ? kFrozen : kLose, at);
            }
            if (seat != mUserMe) seat->showCardEndGame(row.sCards, at);
            if (endType < 0) eng::log("BỊ CHẶTTTTTTTTTTTTTTTTT");
        } else {
            // An endType above 0 is a special win, and its value picks the winner's picture. Here
            // the own seat shows its cards too, unlike in the branch above.
            if (seat == winner) showSpecialTypeWin(endType, at);
            else runEffectTypeWin(kLose, at);
            seat->showCardEndGame(row.sCards, at);
        }
        runEffectMoney(seat, row.dMoneyChange);
    });
}

// ---- the reset ----

void GMTienLenScene::onReset() { resetTable(); }

// ---- "3" ----

void GMTienLenScene::onGMEventReconnect(const GMJsonMessage& message)
{
    std::vector<std::string> parts;
    if (!rejoinParts(message, parts)) return;
    GMJsonMessageData table(parts[0]);
    // The flag is in the message only when kEnable2Money is set. Reading it otherwise would take
    // the bet's field and shift all that follow; without it the type counts as true.
    const bool moneyType = kEnable2Money ? table.readBool() : true;
    mBet = table.readDouble();
    mTableNumber = table.readInt();
    mIsPlaying = table.readBool();
    mSettingFlag3 = table.readBool();
    mSettings[1] = !mSettingFlag3;
    table.readInt();
    mCurrentTurnId = table.readDouble();
    const std::string lastText = table.readUTF();
    const std::string ownText = table.readUTF();
    mMatchId = table.readDouble();
    table.readDouble();
    mMaxPlayers = table.readInt();
    // The own hand first: a card of it is never also one of the table's.
    const std::vector<std::vector<int>> lists = GMTableReader::cardLists({ownText, lastText});
    // The seats are filled before the running game is restored, since the loop below looks them up
    // and reads inDeal and cardCount from their records.
    rejoinSeats(parts[1], moneyType);

    if (mIsPlaying) {
        restoreRunningGame(lists[0], lists[1]);
        for (int i = 1; i < kSeats; ++i) {
            GMTLUser* seat = findUserbyIndexArr(i);
            if (!seat || !seat->getGMUserData().inDeal) continue;
            // Each seat gets as many backs as it has cards left, not a full hand as after a fresh
            // deal, because part of the game may already be played.
            dealBacks(seat, seat->getGMUserData().cardCount, false);
            later(1.0f, [this, seat] { seat->showNumOfCardHand(mSettingFlag3, cardCountPoint(seat->getIndex())); });
        }
        const std::vector<std::string> last = indexTexts(lists[1]);
        later(0.5f, [this, last] { mCardHand->actionHitCardSam_me(-1, last); });
        // No dealing time is taken off here: the turn starts with the full kTurnSeconds.
        onTurn(mCurrentTurnId, kTurnSeconds);
    }
    doEventTimeStartGame();
    forceCloseAllDialog();
}
