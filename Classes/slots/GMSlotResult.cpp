// GMSlot: the spin reply and its result as the reel set's delegate shows it, the bonus pick games
// and the double-up game.
#include "Classes/slots/GMSlot.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSendData.h"
#include "Classes/slots/GMRolller.h"
#include "Classes/slots/SlotEffectRunner.h"
#include "Classes/slots/SlotMiniGame61.h"
#include "Classes/slots/SlotMiniGame63.h"
#include "Classes/slots/SlotX2Game63.h"
#include "Classes/ui/GMButtonFrame.h"
#include "engine/scene/Layer.h"
#include "engine/text/LabelBMFont.h"

#include <cfloat>
#include <cmath>

// ---- the reel set's delegate ----

float GMSlot::showResult()
{
    // mFreeSpinsWon comes from the booking in onGMEventQuay. This effect does not replace the win
    // effect below: a spin that wins both starts both.
    if (mFreeSpinsWon > 0) showFreeSpinEffect(mFreeSpinsWon);
    // onGMEventQuay showed the count meant for the roll; this writes the count stored for the
    // current bet, so the badge is up to date once the reels stop.
    showFreeSpinNumber(getFreeSpin());
    const double win = mResult.won;
    // The class decides before the amount does. A result outside classes 1 to 3 gets the small win
    // if it won something and no effect at all for 0.
    switch (mResult.winClass) {
    case 3: showNoHuEffect(win); break;
    case 2: showSieuLonEffect(win); break;
    case 1: showThangLonEffect(win); break;
    default:
        if (win > 0) showWinMoneyEffect(win);
        break;
    }
    float hold = mResult.hold();
    // With a bonus the hold is 2.5 whatever the result itself asks for, and finishResult is not
    // called: the win label, the double-up button and the balance wait for onBonusFinish.
    if (mBonus.game != SlotBonusRules::Game::None) {
        hold = 2.5f;
        switch (getGameIndex()) {
        case 61:
        case 62: showBonusEffect61(); break;
        case 63: showBonusEffect63(); break;
        default: showBonusEffect64(); break;
        }
    } else {
        finishResult(win);
    }
    return hold;
}

// Ends a spin that has no bonus. onBonusFinish does the same work for one that has.
void GMSlot::finishResult(double shownWin)
{
    if (mWinLabel) mWinLabel->setString(GMCommon::addDot(shownWin));
    // The button's tag carries the double-ups offered by the last reply, set in onGMEventQuay: 2
    // enables the button, 0 keeps it off.
    if (mX2Button) mX2Button->setEnabled(mX2Button->getTag() > 0);
    // A spin that won nothing, or one at bet 0, does not ask the server for the balance.
    if (shownWin > 0 && getGameBet() > 0) GMSendData::getInstance()->requestCurrentMoney();
}

// Reached from a pick game's finish callback, or directly when the game's window does not exist.
// The label gets the spin's win plus the bonus: 5000 and 20000 show as 25000.
void GMSlot::onBonusFinish()
{
    mBonusPlaying = false;
    if (mX2Button) mX2Button->setEnabled(mX2Button->getTag() > 0);
    if (mWinLabel) mWinLabel->setString(GMCommon::addDot(mResult.won + mBonusWin));
    if (getGameBet() > 0) GMSendData::getInstance()->requestCurrentMoney();
    // Auto spin continues here, after mBonusPlaying was cleared, so hasMiniGame already answers
    // false when the next roll is requested.
    if (mRolller && mRolller->getIsAutoSpin()) mRolller->requestRoll(false);
}

void GMSlot::onX2Finish(double amount)
{
    // The balance is asked for however the double-up ended: the stake left it on the server.
    GMSendData::getInstance()->requestCurrentMoney();
    // The double-up's amount replaces the spin's win on the label; the two are not added.
    if (mWinLabel) mWinLabel->setString(GMCommon::addDot(amount));
    if (mRolller && mRolller->getIsAutoSpin()) mRolller->requestRoll(false);
}

void GMSlot::runBonusEffect(std::function<void()> open)
{
    // The bonus picture has no dim panel of its own, so nullptr stands where the class effects
    // pass theirs.
    SlotEffectRunner::play(mBonusEffect, {{0.2f, 1.0f}, {1.1f, 0.95f}, {1.1f, 1.0f}}, nullptr, std::move(open));
}

void GMSlot::showBonusEffect61()
{
    // The text and total are copied into the callback, so a later change of mBonus or mBonusWin
    // cannot reach a game about to open. The callback also holds this, so the slot must still
    // exist when it runs.
    const std::string data = mBonus.data;
    const double total = mBonusWin;
    runBonusEffect([this, data, total] {
        // Without the window the bonus is finished at once. Otherwise mBonusPlaying would stay
        // true and auto spin would not go on.
        if (mMini61) mMini61->showMiniGameWitDatas(data, total);
        else onBonusFinish();
    });
}

void GMSlot::showBonusEffect63()
{
    const std::string data = mBonus.data;
    const double total = mBonusWin;
    runBonusEffect([this, data, total] {
        if (mMini63) mMini63->showMiniGameWitDatas(data, total);
        else onBonusFinish();
    });
}

void GMSlot::showBonusEffect64()
{
    // The whole choice is copied, not just its text, because themes 64 and 65 learn from the bonus
    // itself which of three games to open.
    const SlotBonusRules::Choice choice = mBonus;
    const double total = mBonusWin;
    runBonusEffect([this, choice, total] {
        switch (choice.game) {
        case SlotBonusRules::Game::Board12:
            // The return leaves the callback once a window has opened. A missing window breaks out
            // of the switch instead and reaches onBonusFinish below.
            if (mMini63) return mMini63->showMiniGameWitDatas(choice.data, total);
            break;
        case SlotBonusRules::Game::Ladder:
            if (mMini64) return mMini64->showMiniGameWitDatas(choice.data, total);
            break;
        case SlotBonusRules::Game::Board24:
            if (mMini61) return mMini61->showMiniGameWitDatas(choice.data, total);
            break;
        case SlotBonusRules::Game::None: break;
        }
        onBonusFinish();
    });
}

void GMSlot::initBonusGames()
{
    // Themes 61 and 62 get the board of 24 alone, 63 gets the board of 12 and the double-up, and
    // from 64 on all four windows are made. This has to cover what SlotBonusRules::choose can
    // return for the theme.
    const int game = getGameIndex();
    auto add = [this](eng::Node* window) {
        if (window) mLayer->addChild(window, 333);
    };
    if (game != 63) {
        mMini61 = SlotMiniGame61::create();
        add(mMini61);
        if (mMini61) mMini61->setCallbackFinish([this] { onBonusFinish(); });
    }
    if (game >= 63) {
        mMini63 = SlotMiniGame63::create();
        add(mMini63);
        if (mMini63) mMini63->setCallbackFinish([this] { onBonusFinish(); });
        mX2 = SlotX2Game63::create();
        add(mX2);
        if (mX2) {
            mX2->setGameIndex(game);
            mX2->setCallbackFinish([this](double amount) { onX2Finish(amount); });
        }
    }
    if (game >= 64) {
        mMini64 = SlotMiniGame64::create();
        add(mMini64);
        if (mMini64) mMini64->setCallbackFinish([this] { onBonusFinish(); });
    }
}

// Disabling the spin button also turns the double-up off. Enabling it does not turn the double-up
// back on: that depends on the tag and is left to finishResult and onBonusFinish.
void GMSlot::updateButtonStateSpin(bool enable, bool)
{
    if (mSpinButton) mSpinButton->setEnabled(enable);
    if (!enable && mX2Button) mX2Button->setEnabled(false);
}

// True from the moment a reply with a usable bonus is accepted, while the reels still roll, until
// onBonusFinish.
bool GMSlot::hasMiniGame() { return mBonusPlaying; }

// ---- handlers ----

void GMSlot::onGMEventUpdateMoney(const GMJsonMessage&) { showMoney(); }

// Takes a spin reply in a fixed order: parse it, settle the bonus, hand the symbols to the reels,
// then book money and free spins. The effects wait for showResult, which reads the members stored
// here.
void GMSlot::onGMEventQuay(const GMJsonMessage& message)
{
    if (!mRolller) return;
    // Cleared before success is checked, so a refused spin does not leave the controls thinking a
    // bet is still under way.
    mRolller->setIsSendedBet(false);
    if (!message.getSuccess()) {
        showGMToast(message.readDataReceiver());
        refusedSpin();
        return;
    }
    const bool trial = message.getCMD() == CMD_SLOT_TRIAL_SPIN;
    mResult = SlotSpinResult::parse(message.readDataReceiver(), static_cast<int>(mRolller->getLineAlls().size()));
    mWinClass = mResult.winClass;
    mCharged = mResult.charged;
    mMoneyExchange = mResult.won;
    // A bonus text the theme cannot open counts as no bonus: the result ends as any other.
    mBonus = SlotBonusRules::choose(getGameIndex(), mResult.bonus);
    if (mBonus.game == SlotBonusRules::Game::None) mResult.bonus.clear();
    mBonusText = mResult.bonus;
    mBonusWin = mResult.bonusWin;
    if (mX2Button) mX2Button->setTag(mResult.doubleUp);
    mRolller->setLinesWin(mResult.lines);
    if (!mRolller->setSymbols(mResult.symbols)) {
        // A result the reels cannot show is a refused spin; the server may have charged it.
        refusedSpin();
        GMSendData::getInstance()->requestCurrentMoney();
        return;
    }
    // Set only after the reels took the symbols: a result they reject must not leave a bonus
    // pending that no game would end.
    mBonusPlaying = mBonus.game != SlotBonusRules::Game::None;
    // A trial spin leaves the jackpot shown as it is.
    if (!trial) updateJackValues(mResult.jackpot, true);
    GMCommon* common = GMCommon::getInstance();
    // The booking needs the free spins as they were before this spin, so it has to come before
    // updateFreeSpinByBet overwrites them.
    const SlotSpinResult::Booking booking = mResult.book(trial, getFreeSpin(), common->mMe.mMoney1);
    if (booking.balanceChanged) common->notificationUpdateMoney(booking.balance, common->mMe.mMoney2);
    mFreeSpinsWon = booking.freeSpinsWon;
    // Two counts are kept apart: this one is shown during the roll, and the stored one reaches the
    // badge through showResult.
    showFreeSpinNumber(booking.freeSpinsShown);
    updateFreeSpinByBet(getGameBet(), booking.freeSpinsStored);
}

// Frees the controls and ends auto spin. It uses mRolller without a check, so a caller must have
// made sure of it, as onGMEventQuay does on entry.
void GMSlot::refusedSpin()
{
    updateButtonStateSpin(true, mRolller->getIsAutoSpin());
    if (mAutoSpinButton) {
        mAutoSpinButton->setTag(0);
        mAutoSpinButton->loadFrameTextureNormal(kKeyLanQuePhuong, "tamgioi_tu_quay_btn1.png");
    }
    mRolller->setIsAutoSpin(false);
}

void GMSlot::onGMEventX2Win(const GMJsonMessage& message)
{
    if (!mX2) return;
    if (!message.getSuccess()) {
        mX2->setVisible(false);
        showGMToast(message.readDataReceiver());
        // The stake may have left the balance on the server.
        GMSendData::getInstance()->requestCurrentMoney();
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    // The fields are read in sequence, so the first number is read and dropped to get to the
    // amount.
    data.readDouble();
    const double amount = data.readDouble();
    const int left = data.readInt();
    // An amount that is not finite, or is as large as a double can be, is passed as 0, which
    // openX2 counts as lost.
    mX2->showMiniGameWitDatas(std::isfinite(amount) && std::fabs(amount) < DBL_MAX ? amount : 0, left, getRoomIndex());
}

