// The course of a game the shedding tables share: the snapshot of a table entered, the seats of a
// deal, the turns with plays, passes and cuts and the rules guiding the local player, the local
// player's play, and the steps of the end of a game and of the reset.
#include "Classes/tables/GMShedTableScene.h"

#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/tables/GMLogicTienLen.h"
#include "Classes/tables/GMSamCard.h"
#include "Classes/tables/GMShedHand.h"
#include "Classes/tables/GMTLUser.h"
#include "Classes/tables/GMTableReader.h"
#include "Classes/ui/GMButtonFrame.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace {
// Carries a shedding table from the snapshot of a running or waiting game through its turns to the
// reset. The handlers share mRoundGroups, the groups played in the current round: the last one is
// what the next play must beat, and an empty list means any play may lead. Turn messages append to
// it or clear it, and a rejoin rebuilds it from the last cards. beginEndDisplay shows the end of a
// game and schedules onReset, while resetTable returns the shared state to its values between
// games.
std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }
}  // namespace

// ---- the local player's play ----

void GMShedTableScene::callbackBtnHitCard()
{
    // An empty result has two causes, so the clicked flags only decide which toast appears: cards
    // were picked but do not form a valid play, or no card was picked at all.
    const eng::Vector<GMSamCard*> selection = mHand->checkCardFire();
    if (selection.empty()) {
        const auto& hand = mHand->getHandCards();
        const bool picked = std::any_of(hand.begin(), hand.end(), [](GMSamCard* c) { return c->getClicked(); });
        showGMToast(text(picked ? "thongBao_bai_khong_hop_le" : "thongBao_chua_chon_bai"));
        return;
    }
    // orderForSending arranges the list in place, so it works on a copy, and it must run before
    // joinIndexes turns that order into the message.
    eng::Vector<GMSamCard*> sent = selection;
    orderForSending(sent);
    GMSendData::getInstance()->danhBai(gameZone(), mMatchId, joinIndexes(sent), false);
    // Both buttons stay dim while the answer is pending. If the play is refused, onGMEventNextTURN
    // lights them again, provided the turn is still the local player's.
    mBtnFire->setOpacity(kOpacityDim);
    mBtnBoLuot->setOpacity(kOpacityDim);
    showArrowDanhBai(false);
}

// ---- "1105" ----

void GMShedTableScene::onGMEventDataTableGuest(const GMJsonMessage& message)
{
    const std::vector<std::string> parts = GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY);
    if (!message.getSuccess()) {
        // The player goes back to the lobby only if nobody is seated when the dialog's call-back
        // runs; otherwise there is still a table to show and the scene stays.
        showDialogServer(parts.empty() ? "" : parts[0], [this] {
            if (mSeatedUsers.empty()) leaveToLobby();
        });
        return;
    }
    // The table's fields, the player records and a separate number come as three parts. With fewer
    // than three nothing has been stored yet, so the handler can stop here.
    if (parts.size() < 3) {
        forceCloseAllDialog();
        return;
    }
    GMJsonMessageData(parts[2]).readInt();
    GMJsonMessageData table(parts[0]);
    mMatchId = table.readDouble();
    mBet = table.readDouble();
    mIsPlaying = table.readBool();
    mMaxPlayers = table.readInt();
    mTableText = table.readUTF();
    mTableNumber = table.readInt();
    // This field is read only with kEnable2Money. The reads follow the order of the message, so
    // reading it in the other case would take the value meant for the snapshot flag and shift all
    // that follow.
    const bool moneyType = kEnable2Money ? table.readBool() : true;
    storeSnapshotFlag(table.readBool());
    std::vector<int> lastCards;
    // These three fields are read for a running game only; otherwise lastCards stays empty.
    if (mIsPlaying) {
        table.readInt();
        mCurrentTurnId = table.readDouble();
        lastCards = GMTableReader::cards(table.readUTF());
    }
    disPlayTable(mTableNumber, mBet, moneyType);
    changeMAxUSer(mMaxPlayers);

    // readPlayers settles each record against mIsPlaying and takes the owner from the first one,
    // so the table's fields must be stored before it runs.
    const std::vector<GMUserData> records = readPlayers(parts[1], false);
    addUser(records);
    if (mUserMe) {
        storeLockedMoney();
        // Readiness is asked for only between games and with at least two records, so a player
        // alone at the table gets no prompt.
        if (records.size() >= 2 && !mIsPlaying) readyOrAutoReady();
    }
    if (mIsPlaying) {
        // Players waiting for the next deal are skipped. The others get as many card backs as
        // their record says, hidden at first and shown together with the counts one second later.
        for (GMTLUser* seat : mSeats) {
            if (!seat->getGMUserData().inDeal) continue;
            dealBacks(seat, seat->getGMUserData().cardCount, true);
            seat->showAllCardHand(false);
            seat->showNumOfCardHand(false, cardCountPoint(seat->getIndex()));
            later(1.0f, [this, seat] {
                seat->showAllCardHand(true);
                seat->showNumOfCardHand(countsShown(), cardCountPoint(seat->getIndex()));
            });
        }
        mHand->actionHitCardSam_me(-1, indexTexts(lastCards));
        if (mCurrentTurnId != 0) onTurn(mCurrentTurnId, kTurnSeconds);
    }
    if (!mUserMe)
        for (GMTLUser* seat : mSeats)
            if (!(seat->getGMUserData().userId > 0)) seat->setDisplaySisdown();
    forceCloseAllDialog();
}

// ---- "1104" ----

bool GMShedTableScene::dimWhatCannotFight()
{
    // With nothing to beat, every card may lead: the answer is true and no card is dimmed.
    if (mRoundGroups.empty()) return true;
    // Only the latest group counts, since it already beat those before it. Cards that can take
    // part in beating it stay bright; false tells the caller that there are none.
    const eng::Vector<GMSamCard*> fighters = fightersOf(mRoundGroups.back());
    mHand->dimSelfCardExcept(fighters);
    return !fighters.empty();
}

// Applies one turn in a fixed order: pass, clearing for a new round, the cards played, a cut if
// there was one, then the hints for the local player and the next turn. Here mCurrentTurnId is the
// player who has just acted and mNextTurnId the one to act now.
void GMShedTableScene::onGMEventNextTURN(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        const std::vector<std::string> parts = GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY);
        const std::string first = parts.empty() ? "" : parts[0];
        // The text "null" in a refusal is replaced by the general error message, so the player
        // does not see the bare word.
        showGMToast(first == "null" ? text("tlmn_has_error") : first);
        if (mUserMe && isMe(mCurrentTurnId)) {
            mBtnFire->setOpacity(kOpacityOn);
            mBtnBoLuot->setOpacity(kOpacityOn);
        }
        return;
    }
    eng::log("onGMEventNextTURN");
    GMJsonMessageData data(message.readDataReceiver());
    mCurrentTurnId = data.readDouble();
    mNextTurnId = data.readDouble();
    const std::vector<int> played = GMTableReader::cards(data.readUTF());
    data.readBool();
    const bool passed = data.readBool();
    mNewRound = data.readBool();
    GMTLUser* actor = findUserbyID(mSeats, mCurrentTurnId);

    if (passed) actionBoLuot(actor);
    // The old round is cleared before the played cards are added. Cards that come in the same
    // message as the new round flag therefore remain as the first group of that round.
    if (mNewRound) {
        mHand->clearCardNewRound();
        for (GMTLUser* seat : mSeatedUsers)
            if (seat->getGMUserData().inDeal) seat->resetCardEndTurn();
        mRoundGroups.clear();
    }
    mHand->updateDataTurn(mNextTurnId, mNewRound, mRoundGroups);
    mHand->normalAllCard();
    if (!played.empty()) {
        eng::Vector<GMSamCard*> group = handCards(played);
        if (!group.empty()) mRoundGroups.push_back(group);
        // The hand was given the groups before this play; it needs them again now that the group
        // to beat has changed.
        mHand->updateDataTurn(mNextTurnId, mNewRound, mRoundGroups);
        // The group counts for the round even if its player is not found among the seats; only the
        // display at the seat is left out.
        if (actor) {
            playFromSeat(actor, played);
            afterSeatPlayed(actor);
        }
        // Six fields have been read so far, so a larger size means that the four fields of a cut
        // follow: who was cut, who cut, the amount won and the amount lost.
        if (data.size() > 6) {
            const double cutId = data.readDouble();
            const double cutterId = data.readDouble();
            const double won = data.readDouble();
            const double lost = data.readDouble();
            const int type = mRoundGroups.empty() ? 0 : GMLogicTienLen::getInstance()->getGroupType(mRoundGroups.back());
            showSpecialEffect(type);
            GMTLUser* cutter = findUserbyID(mSeats, cutterId);
            GMTLUser* cut = findUserbyID(mSeats, cutId);
            if (cutter && cut) {
                runEffectMoney(cutter, won);
                runEffectMoney(cut, -lost);
            }
            if (mUserMe && isMe(cutterId)) GMAudio::getInstance()->phom_ancaychot();
            if (mUserMe && isMe(cutId)) GMAudio::getInstance()->phom_biancaychot();
        }
    }
    if (mUserMe && isMe(mNextTurnId)) {
        // A new round has nothing to beat: whatever the player holds may lead.
        bool canFight = true;
        // canFight turns false only if there is a group to beat and no card in hand can help to
        // beat it.
        if (!mNewRound && !mRoundGroups.empty()) canFight = dimWhatCannotFight();
        if (!canFight) {
            showArrowBoLuot(true);
            if (!passed) {
                mBtnFire->setOpacity(kOpacityDim);
                putDownSelection();
            }
        } else if (!mNewRound) {
            showArrowDanhBai(true);
        }
        setCannotFight(!canFight);
    } else {
        mHand->normalAllCard();
    }
    onTurn(mNextTurnId, kTurnSeconds);
}

// ---- the seats of a deal ----

void GMShedTableScene::seatTheDeal(const std::string& dealt)
{
    // Players of the deal come first, in the order of the message, and the rest follow as waiting.
    // With 1, 2, 3 seated and "3#1" dealt, 3 and then 1 are moved out, 2 is left over, and the new
    // order is 3, 1, 2. An id that is not seated is skipped.
    std::vector<GMTLUser*> inGame;
    for (const std::string& id : GMCommon::splitString(dealt, "#")) {
        GMTLUser* seat = findUserbyID(mSeatedUsers, GMCommon::strTodouble(id));
        if (!seat) continue;
        markSeat(seat, true, false, false);
        eraseSeated(seat);
        inGame.push_back(seat);
    }
    for (GMTLUser* seat : mSeatedUsers) markSeat(seat, false, true, false);
    inGame.insert(inGame.end(), mSeatedUsers.begin(), mSeatedUsers.end());
    mSeatedUsers = inGame;
    refreshDisplayUser();
}

// ---- the end of a game and the reset ----

void GMShedTableScene::beginEndDisplay()
{
    hideActionButtons();
    for (GMTLUser* seat : mSeats) {
        if (seat->getGMUserData().userId > 0 && seat->getGMUserData().userId == mCurrentTurnId) seat->nextTURN();
        seat->showNumOfCardHand(false, cardCountPoint(seat->getIndex()));
    }
    removeChildByTag(kTagEndChild);
    showArrowDanhBai(false);
    showArrowBoLuot(false);
    // From here until the reset, a player who leaves keeps the cards on show, because
    // onGMEventUserLeaveTable hands this flag to playerGone.
    mGameEnded = true;
    later(kResetDelay, [this] { onReset(); });
}

// Returns false when the local player lacks the money, before any game state is cleared; otherwise
// the result is that of resetSeats.
bool GMShedTableScene::resetTable()
{
    stopAllActions();
    if (getMeNotEnoughMoney()) {
        cbMeNotEnoughMoney();
        return false;
    }
    // Occupied seats have ids above 0, so -1 matches no player.
    mCurrentTurnId = mPreviousTurnId = -1;
    mGameEnded = false;
    mIsPlaying = false;
    mLeaveState = -1;
    setCannotFight(false);
    for (GMTLUser* seat : mSeats) {
        seat->resetCardEndGame();
        seat->showNumOfCardHand(false, cardCountPoint(seat->getIndex()));
    }
    mHand->onResetGame();
    mRoundGroups.clear();
    mNewRound = true;
    return resetSeats();
}

// ---- the rejoin ----

bool GMShedTableScene::rejoinParts(const GMJsonMessage& message, std::vector<std::string>& parts)
{
    // The parts are filled even on failure, but only a true result promises the caller at least
    // two of them.
    parts = GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY);
    if (!message.getSuccess()) {
        showDialogServer(parts.empty() ? "" : parts[0], {});
        return false;
    }
    if (parts.size() < 2) {
        forceCloseAllDialog();
        return false;
    }
    return true;
}

// Table number, bet, player limit and mIsPlaying must already be set: the display uses the first
// three, and settling the records depends on the last.
void GMShedTableScene::rejoinSeats(const std::string& part, bool moneyType)
{
    disPlayTable(mTableNumber, mBet, moneyType);
    changeMAxUSer(mMaxPlayers);
    addUser(readPlayers(part, true));
    if (mUserMe) storeLockedMoney();
}

// Needs the seats filled and mCurrentTurnId set. The own cards rebuild the hand, and the last
// cards become the one group to beat.
void GMShedTableScene::restoreRunningGame(const std::vector<int>& own, const std::vector<int>& last)
{
    for (GMTLUser* seat : mSeatedUsers) {
        if (seat == mUserMe) continue;
        seat->showCardsObserver();
        seat->changeToPosition(cardCountPoint(seat->getIndex()));
    }
    mRoundGroups.clear();
    if (!meInGame()) {
        // A local player outside the deal has no cards to restore, so the seat at index 0 gets
        // backs like the others and the rest is skipped.
        if (GMTLUser* first = findUserbyIndexArr(0)) dealBacks(first, first->getGMUserData().cardCount, false);
        return;
    }
    handLearnsOwnId(mUserMe->getGMUserData().userId);
    mHand->actionDealCard(indexTexts(own));
    eng::Vector<GMSamCard*> group = handCards(last);
    if (!group.empty()) mRoundGroups.push_back(group);
    // No last group means the next play leads a round, and a leader has nothing to pass on, so the
    // pass button is hidden.
    if (mRoundGroups.empty()) {
        mNewRound = true;
        mBtnBoLuot->setVisible(false);
    } else if (isMe(mCurrentTurnId)) {
        mNewRound = false;
        mBtnBoLuot->setVisible(true);
    }
    mHand->updateDataTurn(mCurrentTurnId, mNewRound, mRoundGroups);
    if (mRoundGroups.empty()) return;
    if (fightersOf(mRoundGroups.back()).empty()) showArrowBoLuot(true);
    else showArrowDanhBai(true);
    // The groups are looked up when the delay ends, so if the round has been cleared by then,
    // nothing is dimmed.
    if (isMe(mCurrentTurnId)) later(1.5f, [this] { dimWhatCannotFight(); });
}
