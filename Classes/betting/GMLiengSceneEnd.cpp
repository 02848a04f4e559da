// The end of a Lieng game and the reset: the results over the seats, the pot to the winner, then
// 5 s later the leavers stood up, my top-up or buy-in, the watchers seated and a clean table.
#include "Classes/betting/GMLiengScene.h"

#include "Classes/betting/GMBaCayCard.h"
#include "Classes/betting/GMBaCayUser.h"
#include "Classes/betting/GMCardInGameBaCay.h"
#include "Classes/betting/GMLiengGetChip.h"
#include "Classes/betting/GMLiengPopupOpenCard.h"
#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/GMSupport.h"
#include "Classes/screens/GMSelectGame.h"
#include "Classes/tables/GMFrameBet.h"
#include "Classes/tables/GMSliderBet.h"
#include "Classes/tables/GMTableSeating.h"
#include "Classes/tables/GMUserEndGame.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMCheckBoxFrame.h"
#include "engine/actions/Actions.h"
#include "engine/text/Label.h"

#include <algorithm>

// Closes the betting round, applies the last bet and the result rows to the seats, and starts two
// timers on the scene: runEffectChipOut after 2 s and onReset after 5 s. The rows leave behind
// what those steps use: lIdWinner names where the chips fly, and leavingUsers with each
// leaveReason tells onReset whom to stand up. A failed message instead leaves the table and
// returns to the lobby with the server's text. A message with fewer than two parts changes no seat
// but still runs both timers. onReset frees the leavers' seats before it gives seats to watchers.
void GMLiengScene::onGMEventENDGAME(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        const std::string text = GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY).front();
        GMSendData::getInstance()->leaveTable(mMatchId);
        backToLobbyWithToast(text);
        return;
    }
    doEventTimeGameOver();
    endPending = true;
    // Cancelled before the buttons and boxes are hidden, so a waiting pre-action cannot run after
    // the game has ended.
    stopAllActionsByTag(kTagPreAction);
    showTextWait(false);
    // Undoes the lift from callback_LatBai, which changed just the height.
    for (int index : openedCards)
        for (GMBaCayCard* card : mDealer->listCardHandByID(0))
            if (card->getIndex() == index) card->setPositionY(card->getGMDefautlPos().y);
    hidenUI();
    showCheckboxes(false);
    btnLatBai->setVisible(false);
    potBox->setVisible(true);
    // A second end message within the 5 s replaces the first timer, so the reset runs once and
    // counts from the newest message.
    stopAllActionsByTag(kTagReset);
    eng::Action* reset =
        runAction(eng::Sequence::create(eng::DelayTime::create(kResetDelay), eng::CallFunc::create([this] { onReset(); })));
    reset->setTag(kTagReset);

    const std::vector<std::string> parts = GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY);
    if (parts.size() >= 2) {
        GMJsonMessageData last(parts[0]);
        const double newHost = last.readDouble();
        const double actor = last.readDouble();
        const double amount = last.readDouble();
        // Read and dropped to keep the reader in step; the type and the pot come after it.
        last.readDouble();
        int type = last.readInt();
        const double pot = last.readDouble();
        runUpdateMoneyCenterPot(potLabel, pot);
        if (GMBaCayUser* seat = findUserbyID(actor)) {
            // A fold has type -1 and throws no chips.
            if (type >= 0) runEffectChipIn(seat, amount, type);
            setValueBetUser(seat, amount);
            GMUserData& u = seat->getGMUserData();
            u.money -= amount;
            // A last bet that uses up the money is shown as all-in: with 500 left, a call of 500
            // leaves 0 and the type turns from 0 to 3. If the bet is larger than the money, the
            // type stays and the money is held at 0.
            if (!(u.money > 0)) {
                if (u.money == 0) type = kBetAllIn;
                u.money = 0;
            }
            showStatus(seat, type);
            if (type < 0 && seat != mUserMe) mDealer->upBai(seat);
        }
        // Without a valid new host the old one stays. This must come before the rows, which mark
        // the host by lIdOwner.
        if (newHost > 0) lIdOwner = newHost;

        std::vector<GMUserEndGame> rows = GMUserEndGame::readRows(parts[1], GMUserEndGame::Layout::Lieng);
        // Lowest hand value first, with equal values in message order. Since each gaining row
        // overwrites lIdWinner, the gainer with the highest value remains: with gainers at 7 and
        // 120, the chips go to the one at 120.
        std::stable_sort(rows.begin(), rows.end(), [](const GMUserEndGame& a, const GMUserEndGame& b) { return a.iPoint < b.iPoint; });
        GMCommon* common = GMCommon::getInstance();
        for (const GMUserEndGame& row : rows) {
            GMBaCayUser* seat = findUserbyID(row.dUserId);
            if (!seat) continue;
            GMUserData& u = seat->getGMUserData();
            seat->nextTURN();
            setValueBetUser(seat, row.dBetValue);
            u.host = row.dUserId == lIdOwner;
            u.ready = false;
            // Needs the old money as its starting figure, so it comes before the assignment below.
            seat->effectUpdateMoney(u.money, row.dMoney);
            u.money = std::max(0.0, row.dMoney);
            seat->setMoneyStart(u.money);
            u.notEnoughMoney = row.bNotEnoughMoney;
            if (seat == mUserMe) {
                // Taken by reference, so the total lands in the shared profile. mMoneyType picks
                // which of the two balances is written, and a negative total becomes 0.
                GM_ME_Data& me = common->mMe;
                (me.mMoneyType ? me.mMoney1 : me.mMoney2) = row.dTotalMoney > 0 ? row.dTotalMoney : 0;
                GMSupport::getInstance()->logAddSoVanDanh();
                // A change of exactly 0 plays the same sound as a loss.
                if (row.dMoneyChange > 0) GMAudio::getInstance()->addMoney();
                else GMAudio::getInstance()->subMoney();
            }
            // -1 marks a row without a hand value.
            if (row.iPoint != -1) showPoint(seat, row.iPoint);
            if (row.dMoneyChange > 0) lIdWinner = row.dUserId;
            runEffectMoney(row.dMoneyChange, seatPosition(seat));
            if (row.dMoneyChange > 0) runEffectLightWin(seat);
            if (seat != mUserMe && !row.sCards.empty()) mDealer->showAllCardHandByUser(seat, row.sCards);
            if (row.iIsOut > 0) {
                // Kept on the seat for onReset, which picks the lobby message from it when the
                // leaver is me.
                u.leaveReason = row.iIsOut;
                addLeaving(seat);
            }
        }
        for (GMBaCayUser* seat : allSeats) {
            if (seat->getGMUserData().notEnoughMoney) addLeaving(seat);
            if (seat == mUserMe) setMeNotEnoughMoney(true);
        }
    }
    // Carries no tag, but it runs on the scene, so onReset's stopAllActions drops it if it is
    // still waiting.
    runAction(eng::Sequence::create(eng::DelayTime::create(kChipOutDelay), eng::CallFunc::create([this] { runEffectChipOut(); })));
    GMAudio::getInstance()->binh_endgame();
}

void GMLiengScene::runEffectChipOut()
{
    GMBaCayUser* winner = findUserbyID(lIdWinner);
    if (winner) {
        const eng::Vec2 to = seatPosition(winner);
        // Sprites start 0.02 s apart: the first arrives after 0.35 s, the eleventh after 0.55 s.
        // Each then removes itself.
        for (size_t k = 0; k < tableSprites.size(); ++k)
            tableSprites[k]->runAction(eng::Sequence::create(eng::DelayTime::create(0.02f * float(k)),
                                                             eng::MoveTo::create(0.35f, to), eng::RemoveSelf::create()));
        GMAudio::getInstance()->chipIn();
    } else {
        for (eng::Node* sprite : tableSprites) sprite->removeFromParent();
    }
    // The flying sprites now look after their own removal. Emptying the list keeps onReset from
    // touching them once they are gone.
    tableSprites.clear();
    lIdWinner = 0;
}

void GMLiengScene::onReset()
{
    // Drops timers still waiting on the scene, so none of them acts on the table being cleared.
    stopAllActions();
    for (eng::Node* sprite : tableSprites) sprite->removeFromParent();
    tableSprites.clear();
    if (mOpenCard->isVisible()) mOpenCard->setVisible(false);
    IsGetChipEndGame = false;
    RegisterOut = false;
    for (int tag : {999, 3, 777}) removeChildByTag(tag);
    potLabel->stopAllActions();
    potLabel->setString("");  // the remembered pot stays: the next one counts from it
    hidenUI();
    AlwaysCall = AlwaysFold = false;
    for (GMCheckBoxFrame* box : {cbAlwaysFold, cbAlwaysCall}) {
        box->setVisible(false);
        box->setSelected(false);
    }
    openedCards.clear();
    btnLatBai->setVisible(false);
    btnLatBai->setOpacity(255);
    potBox->setVisible(false);
    endPending = false;
    mIsPlaying = false;
    lastBetMoney = lastRaise = 0;
    myCards.clear();
    myCardList.clear();
    FirstTurn = true;
    // Timers on the scene were stopped above, so touch is switched on directly and depends on none
    // of them.
    setIsTouch(true);

    const bool iLeave = GMTableSeating::standUpLeavers(leavingUsers, seatedUsers, mUserMe,
                                                       [](GMBaCayUser* s) { s->onUserStandUpNotResetCards(); });
    const int myReason = iLeave ? mUserMe->getGMUserData().leaveReason : 0;

    // Less than one bet is too little for another game: at a bet of 100, 80 leads in here and 100
    // does not.
    if (!iLeave && mUserMe && mUserMe->getGMUserData().money < mBet) {
        const int zone = GMCommon::getInstance()->mMe.mZoneID;
        if (mGetChip->isAutoTopUp()) {
            // Asks for the zone's maximum, or for the whole balance if that still covers the
            // minimum. With a bet of 100 and factors of 50 and 10, a balance of 7000 requests
            // 5000, one of 3000 requests 3000, and one of 600 requests nothing and ends the reset
            // here.
            const double most = mBet * GMSelectGame::GetkMaxZoneByID(zone);
            const double least = mBet * GMSelectGame::GetkMinZoneByID(zone);
            const double have = balance();
            if (have >= most) {
                GMSendData::getInstance()->requestBringMoney(mMatchId, most);
            } else if (have >= least) {
                GMSendData::getInstance()->requestBringMoney(mMatchId, have);
            } else {
                cbMeNotEnoughMoney();
                return;
            }
        } else {
            // Set before the box is shown, so the box opens with this table's bet as its minimum.
            GMLiengGetChip::lminMoney = mBet;
            const bool opened = mGetChip->showGetChipBox(true);
            // Cleared earlier in this reset, so it is true afterwards just when this branch ran.
            IsGetChipEndGame = true;
            if (opened) shadow_appearanceExtend();
        }
    }
    if (iLeave) {
        // Reason 2 has its own text for leaving by time-out; other reasons go back without one.
        // The table is being left, so seating and clean-up below are skipped.
        if (myReason == 2) backToLobbyWithToast(GMCommon::getInstance()->getStringforKey("leave_table_time_out"));
        else backToLobby();
        return;
    }

    GMTableSeating::seatWatchers(mListObserver, allSeats, seatedUsers, "GMLiengScene", [this] { return freeSeatInOrder(); },
                                 [this](GMBaCayUser* seat, const GMUserData& watcher) {
                                     seat->onUserSitdownSuccess(watcher);
                                     seat->setMoneyStart(watcher.money);
                                     if (isMe(watcher.userId)) mUserMe = seat;
                                 });
    refreshDisplayUser();
    for (int place = 0; place < kSeats; ++place) {
        if (!betFrames[place]) continue;
        betFrames[place]->setVisible(false);
        betFrames[place]->setValueBet(0);
    }
    mDealer->resetCardEndGame();
    for (GMBaCayUser* seat : allSeats) {
        seat->onResetGame_Lieng();
        GMUserData& u = seat->getGMUserData();
        // Set again from lIdOwner for seats in use, including those just given to watchers, and
        // before refreshStatus so that it sees the new value.
        if (!u.isEmpty()) u.host = u.userId == lIdOwner;
        seat->refreshStatus();
    }
    if (getNumberUser() >= 2) showTextWait(true);
}
