// GMSlot: rooms and their bets, the money shown, the controls' refusals, the subscription and
// room-change replies and the jackpot of the room.
#include "Classes/slots/GMSlot.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMSendData.h"
#include "Classes/slots/GMRolller.h"
#include "Classes/slots/SlotChonDongPopup.h"
#include "engine/text/Label.h"
#include "engine/text/LabelBMFont.h"

#include <cmath>

// ---- rooms, bets and money ----

void GMSlot::showRoom(int room)
{
    // Changes labels only. The bet must already be that of the room, because showTotalBet takes it
    // from getGameBet.
    if (mBetLabel) mBetLabel->setString(SlotSceneRules::betLabel(room));
    showTotalBet();
}

void GMSlot::showTotalBet()
{
    if (!mTotalBetLabel || !mRolller) return;
    // Bet times selected lines: 100 on 20 lines shows 2000. The line count is cast so that the
    // product is formed as a double.
    mTotalBetLabel->setString(GMCommon::addDot(getGameBet() * static_cast<double>(mRolller->getLineSelected().size())));
}

void GMSlot::showMoney()
{
    if (mMoneyLabel) mMoneyLabel->setString(GMCommon::addDot(GMCommon::getInstance()->mMe.mMoney1));
}

// Gathers what the refusal rules need into one value, so SlotSceneRules can decide without knowing
// the scene.
SlotSceneRules::State GMSlot::controlState() const
{
    SlotSceneRules::State state;
    state.autoSpin = mRolller && mRolller->getIsAutoSpin();
    state.trial = mTrial;
    state.room = getRoomIndex();
    // A spin counts as under way in both of its stages: bet sent but not answered, and reels
    // turning.
    state.spinUnderWay = mRolller && (mRolller->getIsSendedBet() || mRolller->getIsRolling());
    state.roomChangeUnderWay = isRoomChangeInFlight();
    return state;
}

bool GMSlot::allowed(SlotSceneRules::Control control)
{
    const SlotSceneRules::Refusal refusal = SlotSceneRules::check(control, controlState());
    // A refusal without a toast key is silent: the control just does nothing.
    if (refusal.refused && refusal.toastKey) showGMToast(GMCommon::getInstance()->getStringforKey(refusal.toastKey));
    return !refusal.refused;
}

// Switches the display to the new room before the server has agreed. mRoomBefore keeps the old
// room so that onGMEventRoomSubscribe can go back to it.
void GMSlot::changeRoom(int room)
{
    const int old = getRoomIndex();
    mRoomBefore = old;
    setRoomIndex(room);
    setGameBet(SlotSceneRules::betOfRoom(room));
    showRoom(room);
    if (mJackpotLabel) mJackpotLabel->setName("0");
    // A negative time asks for the pot at once instead of waiting for the clock, since the amount
    // on the label belongs to the room just left.
    updateHuvang1s(-1);
    GMSendData::getInstance()->slot_ChangeRoom(getGameIndex(), old, room);
}

void GMSlot::onRoomUp()
{
    if (allowed(SlotSceneRules::Control::RoomUp)) changeRoom(getRoomIndex() + 1);
}

void GMSlot::onRoomDown()
{
    if (allowed(SlotSceneRules::Control::RoomDown)) changeRoom(getRoomIndex() - 1);
}

// Free spins are kept per bet, not as one total, so the answer changes when the room and its bet
// change.
int GMSlot::getFreeSpin() const { return SlotSceneRules::freeSpinOf(mFreeSpins, getGameBet()); }

void GMSlot::updateFreeSpinByBet(double bet, int count) { SlotSceneRules::setFreeSpin(mFreeSpins, bet, count); }

void GMSlot::forceSetLines(const std::vector<int>& ids)
{
    if (!mRolller || !mLinePopup) return;
    const std::vector<SlotLineData> all = mRolller->getLineAlls();
    std::vector<SlotLineData> chosen;
    for (int id : ids)
        for (const SlotLineData& line : all)
            if (line.id == id) {
                chosen.push_back(line);
                break;
            }
    mLinePopup->setLinesSelected(chosen);
}

void GMSlot::onGMEventUpdateHu(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    const double value = GMCommon::strTodouble(message.readDataReceiver());
    if (std::isfinite(value)) updateJackValues(value, true);
}

void GMSlot::updateHuvang1s(float seconds)
{
    if (seconds < 0) mPot.askNow();
    else mPot.tick(seconds);
}

// The stored value moves on only when SlotPot::show returns true; otherwise the next call starts
// again from the old one.
void GMSlot::updateJackValues(double value, bool animate)
{
    if (!mJackpotLabel) return;
    // The label's name holds the value it shows: "0" after a room change, so the new room's pot
    // is written without counting.
    if (SlotPot::show(mJackpotLabel, GMCommon::strTodouble(mJackpotLabel->getName()), value, animate))
        mJackpotLabel->setName(GMCommon::doubleToStr(value));
}

// Answers both the first subscription and a room change, told apart by the command when the reply
// is a failure.
void GMSlot::onGMEventRoomSubscribe(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        // A refused room change: back to the room the player was in.
        if (message.getCMD() == CMD_SLOT_CHANGE_ROOM && mRoomBefore != getRoomIndex()) {
            // Room and bet are restored before anything is shown, because the total bet and the
            // free-spin count are both worked out from the bet.
            setRoomIndex(mRoomBefore);
            setGameBet(SlotSceneRules::betOfRoom(mRoomBefore));
            showRoom(mRoomBefore);
            if (mJackpotLabel) mJackpotLabel->setName("0");
            updateHuvang1s(-1);
            showFreeSpinNumber(getFreeSpin());
            showGMToast(message.readDataReceiver());
        }
        // Other failures, such as a refused first subscription, end here with nothing changed and
        // no toast.
        return;
    }
    // From here on the accepted room is the one a later refusal returns to.
    mRoomBefore = getRoomIndex();
    const int lineCount = mRolller ? static_cast<int>(mRolller->getLineAlls().size()) : 0;
    // This is a reference into the shared player data, so the assignment below changes the balance
    // itself, and showMoney must come after it.
    double& balance = GMCommon::getInstance()->mMe.mMoney1;
    const SlotSceneRules::Subscription reply = SlotSceneRules::parseSubscription(message.readDataReceiver(), lineCount, balance);
    balance = reply.balance;
    showMoney();
    // The room's free spins are those of its bet: a spin knows from them whether it was free.
    updateFreeSpinByBet(getGameBet(), reply.freeSpins);
    showFreeSpinNumber(reply.freeSpins);
    // Lines are forced only while free spins remain; without them the player's own selection
    // stands.
    if (reply.freeSpins > 0 && !reply.lineIds.empty()) forceSetLines(reply.lineIds);
}

