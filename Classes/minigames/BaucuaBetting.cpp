// The Bau Cua window's betting: the chips, the stakes on the six symbols, confirming, clearing and
// repeating them, the bet reply, and the room and currency changes.
#include "Classes/minigames/Baucua.h"

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMOwnMoney.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSendDataMiniGame.h"
#include "Classes/minigames/MiniWindowParts.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMToast.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/text/Label.h"

// Changes pictures only: the suffix 2 marks the chosen chip, and the letter a or b follows the
// currency. mChipValue is left to the callers. An index outside 0 to 5 keeps the previous
// highlight.
void Baucua::highlightChip(int index)
{
    if (index < 0 || index >= 6) return;
    mChipIndex = index;
    for (int i = 0; i < 6; ++i) {
        if (!mChipButtons[i]) continue;
        const char* picture = i == index ? (mIsMoney1 ? "bc_m_a2.png" : "bc_m_b2.png") : (mIsMoney1 ? "bc_m_a1.png" : "bc_m_b1.png");
        mChipButtons[i]->loadFrameTextureNormal(kSheet, picture);
        mChipButtons[i]->loadFrameTexturePressed(kSheet, picture);
    }
}

void Baucua::chooseChip(int index)
{
    if (index < 0 || index >= 6) return;
    if (mLevelText == "1K") mChipValue = kChips[index];
    highlightChip(index);
}

// Takes over a room without sending anything, unlike changeRoomTo(). mRoomIndex and mLevelText are
// set as a pair, because later taps read the level from both. A level 0 room starts again on the
// first chip.
void Baucua::showStatus(int room)
{
    if (room < 0 || room >= kRooms) return;
    mRoomIndex = room;
    mLevelText = levelText(room);
    if (levelOf(room) == 0) {
        mChipValue = kChips[0];
        highlightChip(0);
    }
}

void Baucua::showMoneyBet(int room, const std::vector<std::string>& stakes)
{
    if (room < 0 || room >= kRooms) return;
    Table& t = mTables[levelOf(room)][currencyOf(room)];
    for (int i = 0; i < kSymbols; ++i) {
        // The larger amount wins, so a smaller figure can't lower a stake already shown: with 3000
        // shown, "2000" changes nothing and "5000" raises it to 5000. Symbols beyond the end of
        // the list keep their amount.
        if (i < int(stakes.size())) t.shown[i] = std::max(t.shown[i], GMCommon::strTodouble(stakes[i]));
        if (mMyBetLabels[i]) {
            mMyBetLabels[i]->setColor(kYellow);
            mMyBetLabels[i]->setString(GMCommon::convertMoney(t.shown[i]));
        }
    }
}

// Passing false leaves the colours alone, so the red of unconfirmed stakes survives a refresh of
// the amounts.
void Baucua::showMyBets(bool yellow)
{
    const Table& t = table();
    for (int i = 0; i < kSymbols; ++i) {
        if (!mMyBetLabels[i]) continue;
        mMyBetLabels[i]->setString(GMCommon::convertMoney(t.shown[i]));
        if (yellow) mMyBetLabels[i]->setColor(kYellow);
    }
}

// Symbols count from 1 while the arrays count from 0, hence symbol - 1. A tap only changes amounts
// held in this window; they go out when xacNhan() runs.
void Baucua::tapSymbol(int symbol)
{
    if (!mIsBetting || symbol < 1 || symbol > 6) return;
    const int i = symbol - 1;
    if (mMyBetLabels[i]) mMyBetLabels[i]->setColor(kRed);
    if (mSymbolButtons[i])
        mSymbolButtons[i]->runAction(eng::Sequence::create(eng::ScaleTo::create(0.1f, 1.2f), eng::ScaleTo::create(0.1f, 1.0f)));
    const int currency = currencyOf(mRoomIndex);
    const double money = balance();
    // The chip is added to the pending total of each level in this currency, and one total above
    // the balance refuses the tap. With a balance of 10000 and a chip of 5000, a pending 5000
    // passes and a pending 6000 is refused.
    for (int level = 0; level < 3; ++level)
        if (money < mChipValue + mPendingTotal[currency][level]) {
            GMBaseScene* scene = getGMSceneTarget();
            if (scene) scene->showGMToast(GMCommon::getInstance()->getRevedozForKey("minipoker_hettien"));
            return;
        }
    if (mIsMoney1) eng::log("muc cuoc xeng %s", mLevelText.c_str());
    Table& t = table();
    // Three sums move together: pending is what gets sent, shown is what the label displays
    // including earlier stakes, and mPendingTotal feeds the balance check above. xoa() subtracts
    // pending from shown, so adding to only one of them would leave wrong amounts after clearing.
    t.pending[i] += mChipValue;
    t.shown[i] += mChipValue;
    mPendingTotal[currency][levelOf(mRoomIndex)] += mChipValue;
    if (mMyBetLabels[i]) mMyBetLabels[i]->setString(GMCommon::convertMoney(t.shown[i]));
}

// Zeros are written too, since the position in the text tells which symbol a stake belongs to:
// stakes on symbols 1 and 3 fill the first and third entries, with a zero between them.
std::string Baucua::stakesText() const
{
    std::string text;
    for (int i = 0; i < kSymbols; ++i) text += (i ? "," : "") + MiniWindowParts::wholeText(table().pending[i]);
    return text;
}

void Baucua::xacNhan()
{
    Table& t = table();
    bool any = false;
    for (double amount : t.pending) any = any || amount != 0;
    if (!any) {
        if (GMBaseScene* scene = getGMSceneTarget()) scene->showGMToast(GMCommon::getInstance()->getRevedozForKey("bc_string2"));
        return;
    }
    const std::string stakes = stakesText();
    // Remembers the stakes for datLai(). The pending amounts must stay until the reply, because
    // ResponseBetBauCua() uses them to find the labels to turn yellow, or to take the stakes back
    // out of the shown sums.
    for (int i = 0; i < kSymbols; ++i) t.lastSent[i] = t.pending[i];
    GMSendDataMiniGame::getInstance()->betBauCua(mSession, mRoomIndex, GMCommon::getInstance()->mMe.mUserID, stakes);
    // Dimmed while the reply is awaited; ResponseBetBauCua() and reset() bring it back to 255.
    if (mConfirmButton) mConfirmButton->setOpacity(150);
}

void Baucua::xoa()
{
    Table& t = table();
    for (int i = 0; i < kSymbols; ++i) {
        // Removes only the unconfirmed part: 8000 shown with 3000 pending falls to 5000. The
        // subtraction has to come before pending is zeroed.
        t.shown[i] -= t.pending[i];
        t.pending[i] = 0;
        // With the last sent stakes gone too, datLai() gets a sum of 0 and refuses with
        // bc_string4.
        t.lastSent[i] = 0;
    }
    showMyBets(true);
    mPendingTotal[currencyOf(mRoomIndex)][levelOf(mRoomIndex)] = 0;
}

void Baucua::datLai()
{
    if (mLevelText != "1K") return;
    const int currency = currencyOf(mRoomIndex);
    Table& t = table();
    double sum = 0;
    for (double amount : t.lastSent) sum += amount;
    GMCommon* common = GMCommon::getInstance();
    // The first condition that holds picks the toast, so an accepted bet is reported before an
    // empty memory, a second repeat or a short balance. A balance equal to the sum is enough.
    const char* refusal = mBetAccepted[currency][0] ? "bc_string8"
                          : sum == 0                ? "bc_string4"
                          : mRebetDone[currency]    ? "bc_string10"
                          : balance() < sum         ? "bc_string11"
                                                    : nullptr;
    if (refusal) {
        if (GMBaseScene* scene = getGMSceneTarget()) scene->showGMToast(common->getRevedozForKey(refusal));
        return;
    }
    mRebetDone[currency] = true;
    // The remembered stakes replace what was on the table instead of adding to it. They are
    // pending again, so xacNhan() still has to send them.
    for (int i = 0; i < kSymbols; ++i) t.pending[i] = t.shown[i] = t.lastSent[i];
    showMyBets(false);
}

void Baucua::ResponseBetBauCua(const GMJsonMessage& message)
{
    GMJsonMessageData fields(message.readDataReceiver());
    if (message.getSuccess()) {
        eng::log("response ResponseBetBauCua : %s ", message.readDataReceiver().c_str());
        const int count = fields.readInt();
        // Both texts are read and dropped to bring the reader to the balance, which follows them.
        fields.readUTF();
        fields.readUTF();
        const double newBalance = GMOwnMoney::nextOf(fields, mIsMoney1);
        // A successful reply can still carry a count of 0 or less; the stakes are then withdrawn
        // as for a refusal, and the balance stays untouched.
        if (count <= 0) {
            xoa();
            if (GMBaseScene* scene = getGMSceneTarget()) scene->showGMToast(GMCommon::getInstance()->getRevedozForKey("tx_string2"));
        } else {
            const Table& t = table();
            showMyBets(false);
            // Read later by datLai(), which refuses a repeat after an accepted bet, and by the
            // currency toggle, which prefers a room with one.
            mBetAccepted[currencyOf(mRoomIndex)][levelOf(mRoomIndex)] = true;
            for (int i = 0; i < kSymbols; ++i)
                if (t.pending[i] > 0 && mMyBetLabels[i]) mMyBetLabels[i]->setColor(kYellow);
            GMCommon* common = GMCommon::getInstance();
            (mIsMoney1 ? common->mMe.mMoney1 : common->mMe.mMoney2) = newBalance;
            common->notificationUpdateMoney(common->mMe.mMoney1, common->mMe.mMoney2);
        }
    } else {
        fields.readInt();
        fields.readUTF();
        showGMToast(fields.readUTF());
        xoa();
    }
    // Has to come after both branches, since xoa() and the yellow colouring above still read the
    // pending amounts.
    for (auto& level : mTables)
        for (Table& t : level)
            for (double& amount : t.pending) amount = 0;
    for (auto& currency : mPendingTotal)
        for (double& amount : currency) amount = 0;
    if (mConfirmButton) mConfirmButton->setOpacity(255);
}

void Baucua::reset()
{
    if (mConfirmButton) mConfirmButton->setOpacity(255);
    for (auto& currency : mPendingTotal)
        for (double& amount : currency) amount = 0;
    mPrizeMoney1 = mPrizeMoney2 = 0;
    for (auto& currency : mBetAccepted)
        for (bool& flag : currency) flag = false;
    mRebetDone[0] = mRebetDone[1] = false;
    // lastSent is deliberately absent from this clearing: it carries the stakes into the next
    // round, where datLai() offers them again.
    for (auto& level : mTables)
        for (Table& t : level)
            for (int i = 0; i < kSymbols; ++i) t.pending[i] = t.shown[i] = 0;
    for (int i = 0; i < kSymbols; ++i) {
        if (mTotalBetLabels[i]) mTotalBetLabels[i]->setString("0");
        if (mMyBetLabels[i]) {
            mMyBetLabels[i]->setString("0");
            mMyBetLabels[i]->setColor(kYellow);
        }
        if (mSymbolButtons[i]) mSymbolButtons[i]->setOpacity(255);
    }
    // With no dice left, stopEffects() returns before it reaches the symbol buttons, so it must
    // run ahead of this for their pulsing to end.
    mLastDice.clear();
    mLastPrize.clear();
}

void Baucua::changeRoomTo(int room)
{
    // The message names the room being left as well as the new one, so it goes out before
    // mRoomIndex is overwritten.
    GMSendDataMiniGame::getInstance()->changeRoom(kGameName, mRoomIndex, room);
    mRoomIndex = room;
    mLevelText = levelText(room);
    if (levelOf(room) == 0) {
        mChipValue = kChips[0];
        highlightChip(0);
    }
}

void Baucua::onBauCuaCurrencyToggle()
{
    if (mClock.mCountdown <= kLastTapSecond) {
        showGMToast(GMCommon::getInstance()->getRevedozForKey("tx_string6"));
        return;
    }
    if (mCurrencyButton) {
        mCurrencyButton->setEnabled(false);
        mCurrencyButton->setOpacity(100);
    }
    // One target: the other currency's room with a bet accepted this round, else its stored
    // room, else its first room; one change of room is sent.
    const int target = mIsMoney1 ? 1 : 0;
    // Rooms 0 to 2 belong to target 0 and rooms 3 to 5 to target 1.
    const int first = target == 0 ? 0 : 3;
    if (mCurrencyButton) mCurrencyButton->loadFrameTextureNormal(kKeyGameData, target == 1 ? "mini_coin_b_a.png" : "mini_coin_a_a.png");
    const int stored = eng::UserDefault::getInstance()->getIntegerForKey(target == 0 ? kKeyRoomMoney1 : kKeyRoomMoney2, 0);
    eng::log("Baucua::onBauCuaCurrencyToggle stored room %d", stored);
    int room = -1;
    // Runs from the highest room down and stops at the first hit: for target 1 it tries 5, 4, 3,
    // so a bet in both 4 and 3 selects 4.
    for (int r = first + 2; r >= first && room < 0; --r)
        if (mBetAccepted[target][levelOf(r)]) room = r;
    // The range test also covers a missing setting: the default 0 lies outside 3 to 5, so target 1
    // falls through to room 3.
    if (room < 0 && stored >= first && stored <= first + 2) room = stored;
    if (room < 0) room = first;
    changeRoomTo(room);
}
