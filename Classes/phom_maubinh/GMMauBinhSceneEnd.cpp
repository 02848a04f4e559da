// The Mau Binh showdown: each chi compared ("121006"), the scoops and sweeps ("121009") and the
// end of game ("1114"), cleared 4 s later. The server decides every result; the table paces the
// reveals and shows what it is sent.
#include "Classes/phom_maubinh/GMMauBinhScene.h"

#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/GMSupport.h"
#include "Classes/phom_maubinh/GMMauBinhUser.h"
#include "Classes/tables/GMCard.h"
#include "Classes/tables/GMTableSeating.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <climits>
#include <cmath>

// Plays out the end of a hand from three server messages. The chi comparison closes the
// arrangement, parses one record per player, has changeCompareChiUser put the first-compared seat
// in front and work out the others' results against it, then reveals cards on a schedule from
// compareSeconds and revealStep. The scoop and sweep message sums its rows and leaves the sweep on
// the seat, where the end-of-game handler looks for it. That last handler writes balances, shows
// hands and results, collects leavers and has onReset run after kResetDelay. The delayed reveals
// read mCompareFirst, mCompareFirstType and mCompareSpecial when they fire, not when they are
// scheduled.
int GMMauBinhScene::chiUnits(double amount, double bet)
{
    // Written as a negated comparison so that a NaN bet is refused together with zero and negative
    // ones.
    if (!(bet > 0) || std::isnan(amount)) return 0;
    const double units = amount / bet;
    // The limits are tested on the double, because converting an out-of-range double to int is
    // undefined. In range, the cast drops the fraction towards zero: -2500 at a bet of 1000 gives
    // -2.
    if (units >= double(INT_MAX)) return INT_MAX;
    if (units <= double(INT_MIN)) return INT_MIN;
    return int(units);
}

// The time per record grows with the number of records: 2 give 1.848 s, 3 give 3.465 s and 4 give
// 5.544 s. Other counts use 1.5 s a record.
float GMMauBinhScene::compareSeconds(size_t n)
{
    const float f = n == 2 ? 0.924f : n == 3 ? 1.155f : n == 4 ? 1.386f : 1.5f;
    return float(n) * f;
}

float GMMauBinhScene::revealStep(size_t n)
{
    // With fewer than two records there is nobody to stagger.
    if (n < 2) return 0.0f;
    // Spreads the reveals so that the last 2 s stay free for the totals. Four records give (5.544
    // - 2) / 3, about 1.18 s, and three give about 0.73 s.
    return (compareSeconds(n) - 2.0f) / float(n - 1);
}

// Picks the seat the others are compared with: the local player if dealt in and not fouled,
// otherwise the next eligible seat in mSeated order, counted from the local player and wrapping
// round. Returns null when nobody is eligible. It reads gameFlag4 from the seats, so that flag has
// to be copied there first.
GMMauBinhUser* GMMauBinhScene::Get_FirstUserCompareChi() const
{
    auto eligible = [](GMMauBinhUser* s) { return s->getGMUserData().inDeal && !s->getGMUserData().gameFlag4; };
    if (mUserMe && eligible(mUserMe)) return mUserMe;
    std::vector<GMMauBinhUser*> order = mSeated;
    auto mine = std::find(order.begin(), order.end(), mUserMe);
    // Rotating a copy leaves the order of mSeated itself alone. With seats A, B, C, D and the
    // local player at C, the search runs C, D, A, B.
    if (mUserMe && mine != order.end()) std::rotate(order.begin(), mine, order.end());
    for (GMMauBinhUser* seat : order)
        if (eligible(seat)) return seat;
    return nullptr;
}

// Ends the drag and closes touch input; the callers hide the buttons and the countdowns
// themselves.
void GMMauBinhScene::hideArrangement()
{
    dropDrag(true);
    setIsTouch(false);
}

// Clears the effects node first, so a new banner replaces one still on show instead of lying over
// it. The banner removes itself after the given seconds.
void GMMauBinhScene::showBanner(const std::string& frame, float seconds)
{
    mEffects->removeAllChildren();
    eng::Sprite* banner = GMDialogParts::sprite(kKeyBinh, frame);
    banner->setName(kNameBanner);
    banner->setPosition(667, 430);
    GMCommon::autoScaleNode(banner);
    mEffects->addChild(banner, 10);
    banner->runAction(eng::Sequence::create(eng::DelayTime::create(seconds), eng::RemoveSelf::create()));
}

void GMMauBinhScene::showChiType(bool won, GMMauBinhUser* seat, int type, float duration)
{
    if (seat) seat->showChiType(won, mChiTypePlaces[seat->getIndex()], type, duration);
}

// Places the number by the seat's result place, where the compared chi is laid out. showChiWin2
// uses the card place instead, for results that concern the whole hand.
void GMMauBinhScene::showChiWin(GMMauBinhUser* seat, int n)
{
    if (seat) seat->showChiWin(mResultPlaces[seat->getIndex()] + eng::Vec2(0, 95), n);
}

void GMMauBinhScene::showChiWin2(GMMauBinhUser* seat, int n)
{
    if (seat) seat->showChiWin(mCardPlaces[seat->getIndex()] + eng::Vec2(0, 75), n);
}

void GMMauBinhScene::showSapHam(double userId, int amount)
{
    GMMauBinhUser* seat = findUserbyID(userId);
    // An amount of 0 shows nothing, and neither does a player who no longer has a seat when the
    // delayed call arrives.
    if (!seat || amount == 0) return;
    showChiWin2(seat, amount);
    seat->showSapHam(mCardPlaces[seat->getIndex()], amount);
}

// ---- "121006" ----

void GMMauBinhScene::changeCompareChiUser(std::vector<GMUserData>& records)
{
    // The seats must hold the new fouled flags before Get_FirstUserCompareChi runs below, since it
    // judges by the seats and not by the records.
    for (const GMUserData& record : records)
        if (GMMauBinhUser* seat = findUserbyID(record.userId)) {
            seat->getGMUserData().gameFlag4 = record.gameFlag4;
            seat->getGMUserData().gameText5 = record.gameText5;
        }
    GMMauBinhUser* first = Get_FirstUserCompareChi();
    if (!first) return;
    const double firstId = first->getGMUserData().userId;
    auto at = std::find_if(records.begin(), records.end(), [&](const GMUserData& r) { return r.userId == firstId; });
    if (at == records.end()) return;
    // Brings the first-compared player to the front and keeps the cyclic order of the rest, which
    // becomes the order of the reveals.
    std::rotate(records.begin(), at, records.end());
    // The first player's detail holds one entry per opponent, joined by "#" in
    // onGMEventCOMPARE_CHI. Each entry starts with the opponent's id and the amount.
    const std::vector<std::string> detail = GMCommon::splitString(records.front().gameText5, "#");
    for (size_t i = 1; i < records.size(); ++i) {
        double amount = 0;
        for (const std::string& entry : detail) {
            GMJsonMessageData fields(entry);
            const double opponent = std::floor(fields.readDouble());
            if (opponent != records[i].userId) continue;
            amount = fields.readDouble();
            break;
        }
        // The amount is seen from the first player's side, so the sign is turned for the opponent:
        // 2000 won by the first at a bet of 1000 becomes -2 here. An opponent without an entry
        // gets 0.
        records[i].gameInt5 = -chiUnits(amount, mBet);
    }
}

void GMMauBinhScene::onGMEventCOMPARE_CHI(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    // From here showTextTimeEnd refuses to start a countdown, and a new deal arriving early resets
    // the table first.
    mCompare = true;
    hideArrangement();
    if (meInDeal()) {
        mUserMe->stopAllGMAction();
        // A visible sort-done button means the player was still arranging, so the cards move from
        // the centre to the seat. This has to be tested before the button is hidden below.
        if (mBtnSortDone->isVisible()) mUserMe->sortAllCards(mCardPlaces[0], false);
    }
    showTextTimeEnd(false, 0, 0);
    showTextWillStart(false);
    showLayoutSortcards(false);
    // Puts back the hand text last stored in mOwnCards, so swaps made since then do not show in
    // the comparison.
    if (meInDeal()) mUserMe->MeSetAllCardsValue(cardValues(mOwnCards));
    for (GMMauBinhUser* seat : mSeats) seat->showTextSorting(eng::Vec2::ZERO, false, false, 0);
    mFouledWarning->setVisible(false);
    mDescBox->setVisible(false);
    mBtnReSort->setVisible(false);
    mBtnSortDone->setVisible(false);
    mBtnBaoBinh->setVisible(false);

    int chi = 0;
    std::vector<GMUserData> records;
    for (const std::string& group : GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY)) {
        const std::vector<std::string> rows = GMCommon::splitString(group, SEPERATOR_ARRAY);
        GMJsonMessageData head(rows.front());
        GMUserData user;
        user.userId = head.readDouble();
        user.gameInt2 = head.readInt();
        // A code of -1 marks a fouled hand; 1 or more is a special hand, handled separately in the
        // reveal loop.
        user.gameFlag4 = user.gameInt2 == -1;
        user.gameInt3 = head.readInt();
        user.gameText4 = head.readUTF();
        // The chi number may come in the head or in a detail row; the last positive one read
        // counts for the whole message.
        if (const int number = head.readInt(); number > 0) chi = number;
        double sum = 0;
        std::vector<std::string> detail;
        for (size_t i = 1; i < rows.size(); ++i) {
            GMJsonMessageData row(rows[i]);
            row.readDouble();
            const double money = row.readDouble();  // an amount: it can pass the int range
            if (const int number = row.readInt(); number > 0) chi = number;
            // One NaN or infinite amount would spoil the whole sum, so it is left out.
            if (std::isfinite(money)) sum += money;
            detail.push_back(rows[i]);
        }
        if (rows.size() >= 2) {
            // The total against the opponents listed: rows of 2000, -1000 and 3000 at a bet of
            // 1000 give 4. gameInt5, set later, is the result against the first player alone.
            user.gameInt4 = chiUnits(sum, mBet);
            for (size_t i = 0; i < detail.size(); ++i) user.gameText5 += (i ? "#" : "") + detail[i];
        }
        records.push_back(user);
    }
    changeCompareChiUser(records);

    const size_t n = records.size();
    const float total = compareSeconds(n);
    const float step = revealStep(n);
    mCompareFirst = Get_FirstUserCompareChi();
    mCompareFirstType = 0;
    mCompareSpecial = nullptr;
    float offset = 0;
    for (const GMUserData& record : records) {
        GMMauBinhUser* seat = findUserbyID(record.userId);
        if (!seat) continue;
        const int place = seat->getIndex();
        if (record.gameFlag4) {
            // The crash flag stays on the seat, so the next chi's message does not turn the fouled
            // hand up or play its sound again.
            if (!seat->getCrashAllCard()) {
                if (seat == mUserMe) GMAudio::getInstance()->binh_binhlung();
                else seat->GuestSetAllCardsValue(cardValues(record.gameText4));
                seat->setCrashAllCard(true);
            }
            // Fouled and special hands leave the loop before the offset grows, so they take no
            // time slot in the stagger.
            continue;
        }
        if (record.gameInt2 >= 1) {
            if (seat == mUserMe) {
                GMAudio::getInstance()->binh_binh();
                mCompareSpecial = seat;
            } else if (!seat->getAllCards().empty()) {
                // Shown once, while the cards are still face down.
                if (seat->getAllCards().back()->getIndex() < 1) {
                    seat->GuestSetAllCardsValue(cardValues(record.gameText4));
                    seat->showSpecialCase(mCardPlaces[place], record.gameInt2);
                }
                // Remembered so that the reveal callbacks can tell whether the first-compared seat
                // is out of the chi-by-chi display.
                mCompareSpecial = seat;
            }
            continue;
        }
        if (seat == mCompareFirst) {
            // The first seat is shown at once and for the whole time, because the other reveals
            // are measured against it.
            if (seat == mUserMe) seat->Me_ShowCardEndGameChi(mResultPlaces[0], chi, total);
            else seat->Guest_ShowCardEndGameChiWithDelay(mResultPlaces[place], chi, cardValues(record.gameText4), 0, total, {});
            mCompareFirstType = record.gameInt3;
        } else {
            const int r = record.gameInt5, type = record.gameInt3;
            // A later reveal gets a shorter time, so that they end together. With four records the
            // offsets are 0, 1.18 and 2.36 s, leaving 5.54, 4.36 and 3.18 s.
            const float left = total - offset;
            seat->Guest_ShowCardEndGameChiWithDelay(mResultPlaces[place], chi, cardValues(record.gameText4), offset, left,
                                                    [this, seat, r, type, left] {
                                                        GMMauBinhUser* first = mCompareFirst;
                                                        // If the first seat holds the remembered special
                                                        // hand, its chi was skipped above and
                                                        // mCompareFirstType has no value from it, so only
                                                        // the opponent's type is shown.
                                                        const bool shown = first && first != mCompareSpecial;
                                                        if (shown) {
                                                            // The same result seen from both sides: with r at -2
                                                            // the first seat shows 2 and a won chi, the opponent
                                                            // -2 and a lost one.
                                                            showChiWin(first, -r);
                                                            GMAudio::getInstance()->binh_SoChi();
                                                            showChiType(r < 0, first, mCompareFirstType, left);
                                                            showChiWin(seat, r);
                                                        }
                                                        showChiType(r > 0, seat, type, left);
                                                    });
            offset += step;
        }
        const int units = record.gameInt4;
        auto showUnits = [this, seat, units] { showChiWin3(seat, units); };
        // The totals replace the single results for the last 2 s. One or two records last less
        // than 2 s (1.5 and 1.848), which would make the delay negative, so they show at once.
        if (total < 2) showUnits();
        else runAction(eng::Sequence::create(eng::DelayTime::create(total - 2), eng::CallFunc::create(showUnits)));
    }
    showBanner("binh_sochi_" + std::to_string(chi) + ".png", total);
}

// ---- "121009" ----

void GMMauBinhScene::onGMEventSOSAPHAM(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    mCompare = true;
    for (GMMauBinhUser* seat : mSeats) seat->showTextSorting(eng::Vec2::ZERO, false, false, 0);
    mMyScoop = mMySweep = 0;
    for (const std::string& group : GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY)) {
        const std::vector<std::string> rows = GMCommon::splitString(group, SEPERATOR_ARRAY);
        if (rows.size() < 2) continue;
        GMJsonMessageData head(rows.front());
        const double userId = head.readDouble();
        // Summed in 64 bits, so that adding several int fields cannot overflow; the result is
        // clamped back to int below.
        int64_t scoop = 0, sweep = 0;
        for (size_t i = 1; i < rows.size(); ++i) {
            GMJsonMessageData row(rows[i]);
            // The opponent's id and the two integers before the scoop and the sweep are read just
            // to move on to the next field.
            row.readDouble();
            row.readInt();
            scoop += row.readInt();
            row.readInt();
            sweep += row.readInt();
        }
        const int scoopSum = int(std::clamp<int64_t>(scoop, INT_MIN, INT_MAX));
        const int sweepSum = int(std::clamp<int64_t>(sweep, INT_MIN, INT_MAX));
        if (isMe(userId)) {
            mMyScoop = scoopSum;
            mMySweep = sweepSum;
        }
        // Captures the id and not the seat, so showSapHam looks the player up again when the delay
        // is over.
        runAction(eng::Sequence::create(eng::DelayTime::create(0.75f),
                                        eng::CallFunc::create([this, userId, scoopSum] { showSapHam(userId, scoopSum); })));
        GMMauBinhUser* seat = findUserbyID(userId);
        // Kept on the seat until "1114", which shows the sweep effect for seats with a count other
        // than 0.
        if (seat && sweepSum != 0) seat->setCountSapCaLang(sweepSum);
    }
    if (mMyScoop < 0) GMAudio::getInstance()->binh_thuasapham();
    else GMAudio::getInstance()->binh_thangsapham();
    // Copied for the delayed sound, which then follows this message even if the member changes
    // within the 2 s.
    const bool lostSweep = mMySweep < 0;
    runAction(eng::Sequence::create(eng::DelayTime::create(2.0f), eng::CallFunc::create([lostSweep] {
                                        if (lostSweep) GMAudio::getInstance()->binh_thuasaplang();
                                        else GMAudio::getInstance()->binh_thangsaplang();
                                    })));
}

// ---- "1114" ----

void GMMauBinhScene::onGMEventENDGAME(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        GMSendData::getInstance()->leaveTable(mMatchId);
        const std::string reason = message.readDataReceiver();
        // The reason is captured by value, and the toast goes to whatever scene is running when
        // the callback comes, provided it is a GMBaseScene.
        goToLobby([reason] {
            if (auto* lobby = dynamic_cast<GMBaseScene*>(eng::Director::getInstance()->getRunningScene()))
                lobby->showGMToast(reason);
        });
        return;
    }
    doEventTimeGameOver();
    showLayoutSortcards(false);
    mDescBox->setVisible(false);
    mPicked = nullptr;
    if (mTarget) mTarget->setEated(false);
    mTarget = nullptr;
    mCompare = true;
    // Scheduled before the message is parsed, so the table is cleared even when the check for two
    // parts below returns early.
    runAction(eng::Sequence::create(eng::DelayTime::create(kResetDelay), eng::CallFunc::create([this] { onReset(); })));

    showTextTimeEnd(false, 0, 0);
    showTextWillStart(false);
    resetDescriptionChi();
    mTimeHolder->setVisible(false);
    // The stored hand goes back on the cards before computeStrongCardList reads the three chis
    // from them.
    if (meInDeal()) mUserMe->MeSetAllCardsValue(cardValues(mOwnCards));
    for (GMMauBinhUser* seat : mSeats) seat->showTextSorting(eng::Vec2::ZERO, false, false, 0);
    if (meInDeal()) {
        mUserMe->stopAllGMAction();
        computeStrongCardList(true, true);
        mFouledWarning->setVisible(false);
        mUserMe->sortAllCards(mCardPlaces[0], false);
        // The seat's own touch and the card dragging are switched opposite ways: when one is on,
        // the other is off.
        mUserMe->setTouchEnabled(true);
        setIsTouch(false);
        mBtnReSort->setVisible(false);
        mBtnSortDone->setVisible(false);
        mBtnBaoBinh->setVisible(false);
    }

    const std::vector<std::string> parts = GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY);
    // The first part is the table owner's id, the second the player rows; without both there is
    // nothing to show.
    if (parts.size() < 2) return;
    switchOwnerTable(GMCommon::strTodouble(parts[0]));
    std::vector<GMUserBinhEndGame> rows;
    // One row a player, the first (as every table reads its end rows).
    for (const std::string& text : GMTableSeating::recordTexts(parts[1])) {
        GMJsonMessageData data(text);
        GMUserBinhEndGame row;
        // The fields are read in the order they were sent, so the unused one must still be read to
        // reach the special code after it.
        row.userId = data.readDouble();
        row.money = data.readDouble();
        row.units = data.readInt();
        row.change = data.readDouble();
        row.mustLeave = data.readBool();
        row.iOut = data.readInt();
        row.unused = data.readInt();
        row.specialCode = data.readInt();
        row.fouled = row.specialCode == -1;
        row.cards = data.readUTF();
        eng::log("user.iOut :: %d", row.iOut);
        rows.push_back(row);
    }
    bool allDrawn = true, meFouled = false;
    for (const GMUserBinhEndGame& row : rows) {
        GMMauBinhUser* seat = findUserbyID(row.userId);
        if (!seat) continue;
        // A draw needs 0 units in every row that has a seat: 0, 0, 0 is a draw, while 3, -3, 0 is
        // not.
        allDrawn = allDrawn && row.units == 0;
        const int place = seat->getIndex();
        GMUserData& user = seat->getGMUserData();
        // NaN is tested first because std::max(NaN, 0.0) returns NaN. A negative balance becomes
        // 0.
        user.money = std::isnan(row.money) ? 0 : std::max(row.money, 0.0);
        user.notEnoughMoney = row.mustLeave;
        seat->refreshMoney();
        seat->runEffectMoney(mSeatPlaces[place], row.change);
        if (seat == mUserMe) {
            // The player's own balance is also written to the shared profile, in the purse that
            // mMoneyType selects.
            GM_ME_Data& me = GMCommon::getInstance()->mMe;
            (me.mMoneyType != 0 ? me.mMoney1 : me.mMoney2) = user.money;
            GMSupport::getInstance()->logAddSoVanDanh();
            meFouled = row.fouled;
        } else {
            seat->GuestSetAllCardsValue(cardValues(row.cards));
        }
        seat->GuestShowEffectEndCardHand(mCardPlaces[place]);
        seat->showSpecialCase(mCardPlaces[place], row.specialCode);
        showChiWin2(seat, row.units);
        if (seat->getCountSapCaLang() != 0) seat->showSapLang(mCardPlaces[place], row.units);
        if (row.fouled && !seat->getCrashAllCard()) seat->setCrashAllCard(true);
        if (row.iOut > 0) {
            user.leaveReason = row.iOut;
            // A seat enters mLeavers once, though both its leave reason here and the money check
            // at the end can name it.
            if (std::find(mLeavers.begin(), mLeavers.end(), seat) == mLeavers.end()) mLeavers.push_back(seat);
        }
    }
    if (allDrawn) {
        GMAudio::getInstance()->binh_hoacalang();
        showBanner("binh_hoacalang.png", 2.0f);
    } else {
        showBanner("binh_ketqua.png", 2.0f);
        if (meFouled) GMAudio::getInstance()->binh_binhlung();
        else GMAudio::getInstance()->binh_endgame();
    }
    // Goes through the seats and not the rows, so a seat flagged earlier as short of money is
    // caught even without a row in this message.
    for (GMMauBinhUser* seat : mSeats) {
        if (!seat->getGMUserData().notEnoughMoney || seat->getGMUserData().isEmpty()) continue;
        if (std::find(mLeavers.begin(), mLeavers.end(), seat) == mLeavers.end()) mLeavers.push_back(seat);
        if (seat == mUserMe) setMeNotEnoughMoney(true);
    }
}
