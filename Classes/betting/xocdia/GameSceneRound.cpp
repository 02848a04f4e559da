// The Xoc Dia round as this client runs it: the clock of shaking, betting and waiting, the
// player's stakes and their checks, the stakes other clients confirm, and the end of the round
// with the given-back stakes and the settlement.
#include "Classes/betting/xocdia/GameScene.h"

#include "Classes/betting/xocdia/GameView.h"
#include "Classes/betting/xocdia/Params.h"
#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/GMSupport.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <numeric>

namespace xocdia {

namespace {

std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

// Negative delays are clamped to zero, so a moment that has already passed runs its callback at
// once. The result can be nested in a longer sequence, where each delay counts from the end of the
// step before it.
eng::FiniteTimeAction* after(float seconds, std::function<void()> then)
{
    return eng::Sequence::create(eng::DelayTime::create(std::max(0.0f, seconds)), eng::CallFunc::create(std::move(then)));
}

}  // namespace

void GameScene::stopTimers()
{
    if (mClock) mClock->stopAllActions();
}

// Enters the round at the point given by mElapsed, the seconds already gone since betting opened.
// Below mBetTime the player joins open betting; otherwise he waits for the next round.
void GameScene::runGame(bool newRound)
{
    forceCloseAllDialog();
    GameLogic* model = GameLogic::getInstance();
    const std::array<float, kDoors> rates = {2, 2, 10, 10, 2.6f, 2.6f};
    model->setBetRates(rates);
    mView->setBetRates(rates);
    // A host id that is set but not seated at the table is shown the same way as no host.
    if (Params::lHostId != -1 && model->hasUser(Params::lHostId)) {
        const User host = model->getUserData(Params::lHostId);
        mView->setHost(host.userId, host.avatar, host.name, host.money);
    } else {
        mView->setHost(-1, "", "", 0);
    }
    mView->prepareHost(mNextHostId);
    if (newRound) {
        model->startNewRound();
        mView->startNewRound();
    }
    stopTimers();
    if (mElapsed < mBetTime) {
        // Must be computed before startBet, which sets mElapsed back to zero. With 20 seconds of
        // betting and 8 gone, betting closes in 12.
        const int left = mBetTime - mElapsed;
        startBet();
        mClock->runAction(after(float(left), [this] { endBet(); }));
        return;
    }
    // With 20 seconds of betting, 15 of waiting and 25 gone, the next betting opens in 10 seconds
    // and closes 20 seconds after that.
    const int untilBet = mWaitTime + mBetTime - mElapsed;
    // Cleared so that the coming startBet shows a full timer and is allowed to change the host.
    mElapsed = 0;
    startRound();
    mClock->runAction(eng::Sequence::create(after(float(untilBet), [this] { startBet(); }),
                                            after(float(mBetTime), [this] { endBet(); })));
}

// A registered leave is tested first, so a player who asked to go leaves without seeing the money
// dialog. Both exits come before the new round is set up in the model and the view.
void GameScene::startRound()
{
    mRoundState = 1;
    mBetThisRound = false;
    if (mLeaveRegistered) {
        leaveTable();
        return;
    }
    if (mTooPoorToStay) {
        showDialogServer(text("xocdia_not_enough_money_to_stay_in_room"), [this] { leaveTable(); });
        return;
    }
    removePending();
    mView->showNotice(text("xocdia_notice_ready"));
    GameLogic::getInstance()->startNewRound();
    mView->startNewRound();
    mView->shuffleDice();
}

void GameScene::startBet()
{
    // Runs here as well as in startRound, because runGame can open betting directly without going
    // through startRound.
    removePending();
    mRoundState = 2;
    GameLogic* model = GameLogic::getInstance();
    // Taken from the model so that a player who comes back in the middle of betting with stakes on
    // the table is still counted as having bet.
    mBetThisRound = model->getUserData(Params::myUserId).roundBet > 0;
    // The host changes only at the very start of betting, never when joining partway through. A
    // next host who is no longer seated gives -1, which leaves the house banking.
    if (mElapsed == 0 && mNextHostId != mHostId)
        changeHost(mNextHostId > 0 && model->hasUser(mNextHostId) ? mNextHostId : -1);
    mReturnDoor = -1;
    mHostActions = 0;
    mView->startBet();
    mView->showNotice(text("xocdia_notice_bet"));
    mView->runBetTimer(mElapsed, mBetTime);
    // Reset only after the host check and the timer have used it.
    mElapsed = 0;
}

// Called by the clock and also by showResults, so betting is closed even when the result arrives
// before the clock runs out.
void GameScene::endBet()
{
    mRoundState = 3;
    mView->endBet();
    mView->stopBetTimer();
}

// The host is kept in this scene, in Params and in the model, and shown in the view; all four are
// updated together here, since repeatBets and runGame read the Params copy while startBet compares
// mHostId.
void GameScene::changeHost(double id)
{
    mHostId = id;
    Params::lHostId = id;
    GameLogic* model = GameLogic::getInstance();
    model->setHost(id);
    const User host = model->getUserData(id);
    mView->setHost(id, host.avatar, host.name, host.money);
}

// ---- the end of the round ----

void GameScene::onGMEventEndRound(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        // Copied into a string and captured by value, because the toast is shown later, by
        // whichever scene is running after the move to the lobby.
        const std::string reason = message.readDataReceiver();
        stopTimers();
        GMSendData::getInstance()->leaveTable(mMatchId);
        goToLobby([reason] {
            if (auto* lobby = dynamic_cast<GMBaseScene*>(eng::Director::getInstance()->getRunningScene()))
                lobby->showGMToast(reason);
        });
        return;
    }
    const std::vector<std::string> parts = GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY);
    // Gives an empty string for a part the message lacks, so a short message never indexes past
    // the end.
    auto part = [&](size_t i) { return i < parts.size() ? parts[i] : std::string(); };
    int door = GMCommon::strToInt(part(0));
    const int white = GMCommon::strToInt(part(1));
    // Four coins: a count of white faces beyond them is no result at all.
    if (white < 0 || white > kCoins) return;
    // A door outside the table becomes -1, which showReturnBet takes as no stakes to give back;
    // the result itself is still shown.
    if (!GameLogic::isDoor(door)) door = -1;
    // Only noted here; the change of host waits for the next startBet.
    mNextHostId = GMCommon::strTodouble(part(2));

    GameLogic* model = GameLogic::getInstance();
    std::map<double, std::pair<double, double>> results;
    for (const std::string& record : GMCommon::splitString(part(3), SEPERATOR_ARRAY)) {
        if (record.empty()) continue;
        GMJsonMessageData data(record);
        // The record carries the given-back amount first, then the id, then the net. The stored
        // pair is the other way round, net first, and showReturnBet and settle rely on that order.
        const double givenBack = data.readDouble();
        const double id = data.readDouble();
        const double net = data.readDouble();
        const bool leaving = data.readBool();
        if (!model->hasUser(id)) continue;
        results[id] = {net, givenBack};
        if (isMe(id)) GMSupport::getInstance()->logAddSoVanDanh();
        // Leaving players are only queued, without duplicates, so they stay seated while the
        // result is shown and settled. A record that says the player stays takes him off the queue
        // again.
        if (leaving) {
            if (std::find(mPendingRemovals.begin(), mPendingRemovals.end(), id) == mPendingRemovals.end())
                mPendingRemovals.push_back(id);
        } else {
            std::erase(mPendingRemovals, id);
        }
    }
    // Players the round's records leave out have gone; the local player is never swept this way
    // (he would lose his seat and every later stake of his would be refused).
    for (double id : model->getAllUserIds())
        if (!results.count(id) && !isMe(id) &&
            std::find(mPendingRemovals.begin(), mPendingRemovals.end(), id) == mPendingRemovals.end())
            mPendingRemovals.push_back(id);
    showResults(white, door, results);
    mView->prepareHost(mNextHostId);
}

void GameScene::showResults(int white, int door, const std::map<double, std::pair<double, double>>& results)
{
    endBet();
    std::array<int, kCoins> places = {0, 1, 2, 3};
    // The message gives only the number of white faces, so this shuffle picks which coins show
    // them.
    for (int i = kCoins - 1; i > 0; --i) std::swap(places[i], places[GMCommon::random(0, i)]);
    // False is a white face and true a red one. With three white, the first three shuffled places
    // are false and the fourth is true, matching codeForRed(1) below.
    for (int i = 0; i < kCoins; ++i) mCoins[places[i]] = i >= white;
    mReturnDoor = door;
    mLastResults = results;
    mResultCode = GameLogic::codeForRed(kCoins - white);
    GameLogic::getInstance()->addResult(mResultCode);
    mView->showResult(mCoins, results);
    mView->stopBetTimer();
    // Drops the callbacks still waiting from the previous schedule, which would otherwise run
    // alongside the new one.
    stopTimers();
    // Two sequences run side by side. This one gives stakes back after 1 second and settles 4
    // seconds later, at 5 seconds in all.
    mClock->runAction(eng::Sequence::create(after(kReturnDelay, [this] { showReturnBet(); }),
                                            after(kSettleDelay - kReturnDelay, [this] { settle(); })));
    // With 15 seconds of waiting and 20 of betting, shaking starts at 12, betting opens at 15 and
    // closes at 35. The wait has to exceed 8 seconds for settle to come before startRound, which
    // reads mTooPoorToStay.
    mClock->runAction(eng::Sequence::create(after(float(mWaitTime - kShakeSeconds), [this] { startRound(); }),
                                            after(kShakeSeconds, [this] { startBet(); }),
                                            after(float(mBetTime), [this] { endBet(); })));
}

void GameScene::showReturnBet()
{
    if (!GameLogic::isDoor(mReturnDoor)) return;
    GameLogic* model = GameLogic::getInstance();
    for (const auto& [id, result] : mLastResults) {
        const double givenBack = result.second;
        // Read before returnBet so that the view gets the stake as it stood before the return.
        const double stake = model->getUserBetMoney(id, mReturnDoor);
        model->returnBet(id, mReturnDoor, givenBack);
        if (givenBack > 0 && model->hasUser(id)) {
            mView->moveChipsOutWithBox(id, mReturnDoor, givenBack, stake);
            mView->updateUserMoney(id, model->getUserMoney(id));
        }
    }
    mView->updateBetMoney(mReturnDoor, model->getUserBetMoney(Params::myUserId, mReturnDoor),
                          model->getBetMoney(mReturnDoor));
    GMAudio::getInstance()->xocdia_chipFly();
}

void GameScene::settle()
{
    GameLogic* model = GameLogic::getInstance();
    std::map<double, std::vector<double>> results;
    for (const auto& [id, result] : mLastResults) results[id] = {result.first, result.second};
    model->updateUserMoneyByResult(mResultCode, results);
    mView->updateUserMoney(model->getAllUserMoneys());
    const double money = myMoney();
    setMyRecordMoney(money);
    // Acted on by the next startRound. Money equal to the first chip's value is still enough: with
    // a chip of 100, a player holding 100 stays and one holding 99 does not.
    mTooPoorToStay = model->getChipValue(0) > money;
}

// ---- stakes ----

void GameScene::applyStake(double id, double amount, int door)
{
    GameLogic* model = GameLogic::getInstance();
    if (!(amount > 0) || !GameLogic::isDoor(door) || !model->hasUser(id)) return;
    model->bet(door, amount, id);
    if (id == GMCommon::getInstance()->mMe.mUserID) setMyRecordMoney(model->getUserMoney(id));
    mView->bet(door, amount, id);
    mView->updateUserMoney(id, model->getUserMoney(id));
    mView->updateBetMoney(door, model->getUserBetMoney(Params::myUserId, door), model->getBetMoney(door));
}

void GameScene::onGMEventUserBet(const GMJsonMessage& message)
{
    GMJsonMessageData data(message.readDataReceiver());
    if (!message.getSuccess()) {
        mView->showSmallNotice(data.readUTF());
        return;
    }
    const double id = data.readDouble();
    const double amount = data.readDouble();
    const int door = data.readInt();
    applyStake(id, amount, door);
}

void GameScene::showDoorTotals()
{
    GameLogic* model = GameLogic::getInstance();
    for (int d = 0; d < kDoors; ++d)
        mView->updateBetMoney(d, model->getUserBetMoney(Params::myUserId, d), model->getBetMoney(d));
}

void GameScene::onGMEventCancelBet(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        mView->showSmallNotice(message.readDataReceiver());
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    const double id = data.readDouble();
    const int kind = data.readInt();
    GameLogic* model = GameLogic::getInstance();
    if (!model->hasUser(id)) return;
    // A copy taken before any change: both branches need the stakes as they were, while cancelBet
    // and applyStake alter the model.
    const User user = model->getUserData(id);
    if (kind == 0) {
        // The refund is worked out from the copy: 500 in hand and 120 staked this round gives 620.
        model->cancelBet(id, user.money + user.roundBet);
        if (isMe(id)) mBetThisRound = false;
        mView->updateUserMoney(id, model->getUserMoney(id));
        showDoorTotals();
        mView->cancelBet(id, user.doorBets);
    } else if (kind == 1) {
        // Doubling puts each door's earlier stake down once more, so 30 on a door is followed by
        // another 30. Doors without a stake are dropped by applyStake.
        for (int d = 0; d < kDoors; ++d) applyStake(id, user.doorBets[d], d);
    }
}

std::string GameScene::capNotice(const std::string& format, double cap)
{
    std::string out = format;
    GMCommon::replaceString(out, "%s", GMCommon::addDot(cap));
    return out;
}

// Besides answering, it tells the player why a stake is refused, so callers show no notice of
// their own for these cases.
bool GameScene::canBet(int door, double amount)
{
    if (!GameLogic::isDoor(door)) return false;
    if (myMoney() < amount) {
        notice("xocdia_not_enough_money_to_bet");
        return false;
    }
    const double cap = door < 2 ? mEvenOddCap : mSideCap;
    // A stake may reach the cap exactly. With a cap of 1000 and 900 already down, 100 more passes,
    // while 200 is refused because 900 exceeds 800.
    if (GameLogic::getInstance()->getUserBetMoney(Params::myUserId, door) > cap - amount) {
        mView->showSmallNotice(capNotice(text("xocdia_no_more_bet"), cap));
        return false;
    }
    return true;
}

// Only asks the server; the chips and the money move when onGMEventUserBet brings the stake back.
void GameScene::handleBet(int door, double chip)
{
    if (!canBet(door, chip)) return;
    mBetThisRound = true;
    sendBetRequest(chip, door);
}

void GameScene::repeatBets(bool doubled)
{
    // Tracks what these requests use up, because the model's money does not fall until the stakes
    // are confirmed. With 100 in hand and earlier bets of 60 and 50, the first is sent and the
    // second skipped, since 40 is left; a smaller bet on a later door can still go through.
    double left = myMoney();
    const DoorAmounts& last = GameLogic::getInstance()->getLastMyBets();
    for (int d = 0; d < kDoors; ++d) {
        // With the house banking only the even and odd doors take stakes.
        if (d >= 2 && Params::lHostId < 0) break;
        const double amount = last[d] * (doubled ? 2 : 1);
        if (!(amount > 0) || amount > left || !canBet(d, amount)) continue;
        mBetThisRound = true;
        sendBetRequest(amount, d);
        left -= amount;
    }
}

void GameScene::handleBetAgain() { repeatBets(false); }

void GameScene::handleBetAgainX2() { repeatBets(true); }

// Doubling is all or nothing: one door over its cap stops the whole request, whereas repeatBets
// skips that door and goes on.
void GameScene::handleDoubleBet()
{
    const User me = GameLogic::getInstance()->getUserData(Params::myUserId);
    for (int d = 0; d < kDoors; ++d)
        if (me.doorBets[d] > 0 && !canBet(d, me.doorBets[d])) return;
    // canBet looks at one door at a time, so the sum needs its own test. With 100 in hand and 60
    // on each of two doors, both doors pass but the 120 needed does not.
    if (me.roundBet > me.money) {
        notice("xocdia_not_enough_money_to_bet");
        return;
    }
    mBetThisRound = true;
    sendDoubleBet();
}

}  // namespace xocdia
