// Tai Xiu betting and results on the window harness: the keypad and its stake rules, the checks
// before a bet, the bet request and reply, the room switch; the held result, the toss, the peek,
// prizes, the history lists and dots, and dice texts that are not three dice.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/SFSConnectionMiniGame.h"
#include "Classes/minigames/GMButtonNumberTaiXiu.h"
#include "Classes/minigames/MiniGameEffects.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "TaiXiuFixture.h"
#include "WindowLayout.h"

#include <gtest/gtest.h>

namespace {

using taixiutest::Strings;

// Drives a Tai Xiu window by taps and by server messages put straight into the harness, then reads
// back the controls, the player record and the requests that went out. The base set-up opens the
// window with 20 s of betting left and empties the queue of sent requests, so a test sees only
// what it caused itself. The derived fixture moves the clock to 0, where a result is handled on
// arrival instead of being held. Reading the sent requests also removes them, so the order of
// these reads matters. The money record is shared through the GMCommon singleton, and tests change
// it directly to reach a given check.
class TaiXiuBetting : public taixiutest::TaiXiuWindowTest
{
protected:
    void SetUp() override
    {
        TaiXiuWindowTest::SetUp();
        w = open();
        ASSERT_NE(w, nullptr);
        info(20);
        // Drops the chat history and subscription requests made while opening; left in, they would
        // show up in the first comparison of sent requests.
        bench.sentMini();
    }
    // Also finds the thousand and delete keys, since they sit among the digit keys under special
    // values. It gives null when no key has the value, so a wrong value in a test ends in a tap on
    // null.
    GMButtonNumberTaiXiu* digit(int value) const
    {
        for (GMButtonNumberTaiXiu* key : w->getKeypad()->getDigitKeys())
            if (key->getValue() == value) return key;
        return nullptr;
    }
    GMButtonNumberTaiXiu* quick(int value) const
    {
        for (GMButtonNumberTaiXiu* key : w->getKeypad()->getQuickKeys())
            if (key->getValue() == value) return key;
        return nullptr;
    }
    std::string field(bool tai) const { return w->getAmountField(tai)->getTitleText(); }
    std::string revedoz(const char* key) const { return GMCommon::getInstance()->getRevedozForKey(key); }
    std::string text(const char* key) const { return GMCommon::getInstance()->getStringforKey(key); }
    // Opens the keypad on a side and types the stake with the digit keys.
    void type(bool tai, const std::string& digits)
    {
        tap(w->getSideButton(tai));
        // The keypad can open on its quick keys, which hold no single digits. The button toggles
        // between the two panels, so it is tapped only while the quick panel shows.
        if (w->getKeypad()->getQuickPanel()->isVisible()) tap(w->getKeypad()->getOtherButton());
        for (char c : digits) tap(digit(c - '0'));
    }

    TaiXiu* w = nullptr;
};

TEST_F(TaiXiuBetting, KeysBuildTheStakeWithinTenDigits)
{
    tap(w->getSideButton(true));
    EXPECT_TRUE(w->getKeypad()->isVisible());
    EXPECT_TRUE(w->getKeypad()->getQuickPanel()->isVisible());
    EXPECT_FALSE(w->getKeypad()->getDigitPanel()->isVisible());
    tap(w->getKeypad()->getOtherButton());
    EXPECT_EQ(w->getKeypad()->getOtherButton()->getTitleText(), "Chọn nhanh");
    EXPECT_TRUE(w->getKeypad()->getDigitPanel()->isVisible());
    // The stake grows as 1, 12, 123, and the thousand key then appends three zeros: 123000. Delete
    // takes off one digit, not the whole last key, which leaves 12300.
    for (int k : {1, 2, 3, GMButtonNumberTaiXiu::kKeyThousand}) tap(digit(k));
    EXPECT_EQ(w->getKeypad()->getStake(), 123000);
    EXPECT_EQ(field(true), "123.000");
    tap(digit(GMButtonNumberTaiXiu::kKeyDelete));
    EXPECT_EQ(w->getKeypad()->getStake(), 12300);
    // Choosing the other side clears the stake and both fields.
    tap(w->getAmountField(false));
    EXPECT_EQ(w->getKeypad()->getStake(), 0);
    EXPECT_EQ(field(true), "0");
    EXPECT_FALSE(w->getKeypad()->isTaiChosen());
    tap(digit(5));
    tap(digit(GMButtonNumberTaiXiu::kKeyDelete));
    EXPECT_EQ(w->getKeypad()->getStake(), 0);

    tap(w->getKeypad()->getOtherButton());  // back to the quick keys; the stake starts again
    EXPECT_EQ(w->getKeypad()->getOtherButton()->getTitleText(), "Số khác");
    // Quick keys add their value to the stake instead of replacing it: 5000000 twice gives
    // 10000000.
    tap(quick(5000000));
    tap(quick(5000000));
    EXPECT_EQ(w->getKeypad()->getStake(), 10000000);
    EXPECT_EQ(field(false), "10.000.000");

    tap(w->getKeypad()->getOtherButton());
    // Ten nines make 9999999999, which is beyond a 32-bit int, so the stake is compared as a
    // double. An eleventh digit is refused with a toast and the stake stays as it was; the
    // thousand key, which would add three digits, is refused too.
    for (int i = 0; i < 10; ++i) tap(digit(9));
    EXPECT_EQ(w->getKeypad()->getStake(), 9999999999.0);
    tap(digit(9));
    EXPECT_EQ(w->getKeypad()->getStake(), 9999999999.0);
    EXPECT_EQ(bench.toastText(), revedoz("tx_string1"));
    tap(digit(GMButtonNumberTaiXiu::kKeyThousand));
    EXPECT_EQ(w->getKeypad()->getStake(), 9999999999.0);
    tap(w->getKeypad()->getCancelButton());
    EXPECT_FALSE(w->getKeypad()->isVisible());
    EXPECT_EQ(w->getKeypad()->getStake(), 0);
}

TEST_F(TaiXiuBetting, StakesAreCheckedBeforeAnythingIsSent)
{
    // A stake of 99 is too small. The keypad stays open after this refusal, so the player can
    // correct the number.
    type(true, "99");
    tap(w->getKeypad()->getOkButton());
    EXPECT_EQ(bench.toastText(), revedoz("tx_string3") + text("mney_boom"));
    EXPECT_TRUE(w->getKeypad()->isVisible());

    GM_ME_Data& me = GMCommon::getInstance()->mMe;
    me.mMoney1 = 50000;
    // Two deletes bring 99 back to 0; without them the new digits would be appended and give
    // 9960000.
    tap(digit(GMButtonNumberTaiXiu::kKeyDelete));
    tap(digit(GMButtonNumberTaiXiu::kKeyDelete));
    for (char c : std::string("60000")) tap(digit(c - '0'));
    tap(w->getKeypad()->getOkButton());
    // 60000 is more than the 50000 held. The toast names the balance, and this refusal closes the
    // keypad, unlike the one for a small stake.
    EXPECT_EQ(bench.toastText(), revedoz("tx_string5") + " 50.000 " + text("mney_boom"));
    EXPECT_FALSE(w->getKeypad()->isVisible());

    // The stake of 1000 is within the balance of 30000, so it is the locked 40000 that stops it,
    // and the toast names the locked sum.
    me.mMoney1 = 30000;
    me.mLockedMoney = 40000;
    type(true, "1000");
    tap(w->getKeypad()->getOkButton());
    EXPECT_EQ(bench.toastText(), revedoz("tx_string4") + "40.000 " + text("mney_boom"));
    // The lock is lifted so that only the empty balance is left to object. A balance of 0 has its
    // own toast, although 1000 is also more than the player holds.
    me.mLockedMoney = 0;
    me.mMoney1 = 0;
    type(true, "1000");
    tap(w->getKeypad()->getOkButton());
    EXPECT_EQ(bench.toastText(), revedoz("minipoker_hettien"));
    // The queue was last emptied in the set-up, so this one check covers all four refusals above.
    EXPECT_TRUE(bench.sentMini().empty());
}

TEST_F(TaiXiuBetting, ABetIsSentAndItsReplyLocksTheOtherSide)
{
    bench.deliver(CMD_TAIXIU_UPDATE, {"17", "true", "0", "0", "0", "0", "1"});
    type(true, "123000");
    tap(w->getKeypad()->getOkButton());
    // The 17 from the update comes back as the fourth field, and the session of the information
    // message, 1001, closes the request.
    EXPECT_EQ(bench.sentMini(), Strings{"2130 123000|1|1|17|100001|1001"});
    EXPECT_FALSE(w->getKeypad()->isVisible());

    // The reply's amount is added to what the label shows, so a label set by hand to 5.000 becomes
    // 15.000 after a reply of 10000.
    w->getOwnBetLabel(true)->setString("5.000");
    bench.harness().clearLog();
    bench.deliver(CMD_TAIXIU_BET, {"1", "10000", "1", "4877000"});
    EXPECT_EQ(w->getOwnBetLabel(true)->getString(), "15.000");
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, 4877000);
    // The record has the new balance as soon as the reply is handled; the label is read only after
    // half a second of game time.
    bench.harness().advance(0.5);
    EXPECT_EQ(w->getBalanceLabel()->getString(), "4.877.000");
    // After a bet on Tai, Xiu is disabled and dimmed while Tai stays open for a further stake.
    EXPECT_FALSE(w->getSideButton(false)->isEnabled());
    EXPECT_EQ(w->getAmountField(false)->getOpacity(), 150);
    EXPECT_TRUE(w->getSideButton(true)->isEnabled());
    // An accepted bet without a usable balance keeps the one held; a negative one reads 0.
    for (const char* balance : {"", "x", "nan"}) {
        // The amount is 0 so that only the balance field matters. The text "nan" is a case of its
        // own because the C number parsers accept it as a number.
        bench.deliver(CMD_TAIXIU_BET, {"1", "0", "1", balance});
        EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, 4877000) << balance;
    }
    bench.deliver(CMD_TAIXIU_BET, {"1", "0", "1", "-5"});
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, 0);

    // A first field of 0 is a refusal with a fixed toast. A message marked as failed carries its
    // own text, which is shown as it stands.
    bench.deliver(CMD_TAIXIU_BET, {"0", "10000", "1", "0"});
    EXPECT_EQ(bench.toastText(), revedoz("tx_string2"));
    bench.deliver(CMD_TAIXIU_BET, {"Hết giờ đặt cược"}, false);
    EXPECT_EQ(bench.toastText(), "Hết giờ đặt cược");

    // At 5 s left the keypad closes with the controls.
    type(true, "5");
    // The clock is far more than one second away from 6, so the update resets it, and the next
    // tick brings it to 5.
    update(6);
    bench.harness().advance(1.0);
    EXPECT_FALSE(w->getKeypad()->isVisible());
    EXPECT_EQ(w->getKeypad()->getStake(), 0);
}

TEST_F(TaiXiuBetting, TheRoomSwitchAsksForTheOtherRoomOnlyWithMoreThanFiveSecondsLeft)
{
    runBetting(w, 10);  // 10 s left
    tap(w->getCurrencyButton());
    // The request names the present room, 0, and then the wanted one, 1. The button stays disabled
    // until the new room's information arrives, so a second tap cannot ask again.
    EXPECT_EQ(bench.sentMini(), Strings{"2210 TAI_XUU|0|1"});
    EXPECT_FALSE(w->getCurrencyButton()->isEnabled());
    // The new room's information changes the room, the pictures and the balance.
    info(9, true, "1001", 1);
    EXPECT_EQ(w->getRoom(), 1);
    EXPECT_FALSE(w->isMoney1Room());
    // The information message carries a session for each room; after the switch the label shows
    // 2001, not the 1001 passed above.
    EXPECT_EQ(w->getSessionLabel()->getString(), "#2001");
    EXPECT_EQ(w->getBalanceLabel()->getString(), "200.000");
    EXPECT_TRUE(w->getCurrencyButton()->isEnabled());
    // Four ticks from 9 leave exactly 5, the edge of the rule: at 5 the switch is already refused.
    runBetting(w, 4);
    ASSERT_EQ(w->getCountdown(), 5);
    tap(w->getCurrencyButton());
    EXPECT_EQ(bench.toastText(), revedoz("tx_string6"));
    EXPECT_TRUE(bench.sentMini().empty());
}

TEST_F(TaiXiuBetting, ABetWhoseSessionDoesNotFitAnIntIsNotSentAndThePlayerIsTold)
{
    // 3000000001 is above 2147483647, the largest 32-bit int. The window can show such a session,
    // but the bet request cannot carry it.
    info(20, true, "3000000001");
    type(false, "1000");
    tap(w->getKeypad()->getOkButton());
    EXPECT_TRUE(bench.sentMini().empty());
    EXPECT_TRUE(bench.harness().logContains("does not fit the bet request"));
    EXPECT_EQ(bench.toastText(), text("tlmn_has_error"));
    // The keypad and the typed stake survive this refusal, so nothing has to be entered again.
    EXPECT_TRUE(w->getKeypad()->isVisible());
    EXPECT_EQ(field(false), "1.000");
}

TEST_F(TaiXiuBetting, ThePeekToggleLiesClearOfTheHistoryDots)
{
    // Without this size check the loop below would pass on an empty list.
    ASSERT_EQ(w->getHistory().dots().size(), size_t(TaiXiu::kHistoryDots));
    for (GMButtonFrame* dot : w->getHistory().dots()) EXPECT_TRUE(layouttest::apart(w->getPeekToggle(), dot));
}

// The clock stands at 0: results are handled as they come.
class TaiXiuResult : public TaiXiuBetting
{
protected:
    void SetUp() override
    {
        TaiXiuBetting::SetUp();
        // Replaces the 20 s given by the base set-up.
        info(0);
    }
};

TEST_F(TaiXiuResult, AnEarlyResultWaitsForTheClockThenTossesAndUncovers)
{
    info(20);
    // 17 ticks from 20 leave 3, so the result below comes before the clock has run out and is
    // held.
    runBetting(w, 17);
    ASSERT_EQ(w->getCountdown(), 3);
    update(3);
    result("6,5,4");
    EXPECT_TRUE(w->isResultWaiting());
    bench.harness().advance(3.0);  // 2, 1, 0
    EXPECT_EQ(w->getCountdown(), 0);
    EXPECT_FALSE(w->getTossSprite()->isVisible());
    bench.harness().advance(1.0);  // the tick that finds the clock at 0 handles it
    EXPECT_FALSE(w->isResultWaiting());
    EXPECT_TRUE(w->getTossSprite()->isVisible());
    EXPECT_FALSE(w->getDie(0)->isVisible());
    // The total, 6+5+4, enters the history when the toss starts, while the dice are still hidden.
    EXPECT_EQ(w->getHistory().totals(), std::vector<int>{15});
    update(12, 2);
    bench.harness().advance(1.05);  // the toss lasts 1 s; the bowl goes aside in 0.2 s
    EXPECT_FALSE(w->getTossSprite()->isVisible());
    EXPECT_TRUE(w->getDie(2)->isVisible());
    // The bowl's tag tells its state: 1 while it covers the dice, -1 once it is aside.
    EXPECT_EQ(w->getBowl()->getTag(), -1);
    EXPECT_TRUE(w->getTotalLabel()->isVisible());
    EXPECT_EQ(w->getTotalLabel()->getString(), "15");
    // The 12 s of the update sent during the toss do not reach the launcher, which still shows
    // 00:00.
    EXPECT_TRUE(eng::TestHarness::findByText("00:00", bench.screen()->getGMMenuMiniLayer()));
}

TEST_F(TaiXiuResult, APeekedBowlOpensPastOneHundredNinetyPointsOrAfterSevenSeconds)
{
    tap(w->getPeekToggle());
    EXPECT_TRUE(w->isPeekMode());
    info(0, false);
    result("1,2,3");
    bench.harness().advance(1.05);
    eng::Node* bowl = w->getBowl();
    ASSERT_EQ(bowl->getTag(), 1);
    EXPECT_TRUE(bowl->isVisible());
    EXPECT_FALSE(w->getTotalLabel()->isVisible());
    // A prize while covered waits for the opening.
    bench.deliver(EVENT_MONEY_TAI_XIU_NOTIFICATION, {"1001", "1", "20000", "5020000"});
    EXPECT_EQ(bench.harness().findByName(MiniGameEffects::kNameEffect, w), nullptr);
    // Empties the main connection's queue, so that the request found after the drag comes from the
    // opening itself.
    bench.sentMain();

    eng::TestHarness& h = bench.harness();
    const eng::Vec2 start = testsupport::worldCentre(bowl);
    h.touchDown(start);
    // The distance counts from where the touch began: 150 points leave the dice covered, 195 are
    // past the limit of 190.
    h.touchMove(start + eng::Vec2(150, 0));
    EXPECT_EQ(bowl->getTag(), 1);
    h.touchMove(start + eng::Vec2(195, 0));
    h.touchUp(start + eng::Vec2(195, 0));
    EXPECT_EQ(bowl->getTag(), -1);
    EXPECT_TRUE(w->getTotalLabel()->isVisible());
    // The held prize is shown once, at the opening.
    EXPECT_EQ(h.findAll([](eng::Node* n) { return n->getName() == MiniGameEffects::kNameEffect; }, w).size(), 1u);
    EXPECT_EQ(bench.sentMain(), Strings{"121002 100001"});
    // Eight seconds are more than the seven of the automatic opening; had it stayed scheduled, a
    // second request would be in the queue.
    h.advance(8.0);  // the 7 s opening was cancelled: nothing more
    EXPECT_TRUE(bench.sentMain().empty());
    EXPECT_EQ(h.findByName(MiniGameEffects::kNameEffect, w), nullptr);

    // Untouched, the bowl opens by itself after 7 s.
    info(0, false);
    result("1,2,3");
    h.advance(1.05);
    ASSERT_EQ(bowl->getTag(), 1);
    // The seven seconds run from the end of the toss: 0.05 + 6.5 is 6.55 s, still covered, and 0.6
    // s more makes 7.15 s.
    h.advance(6.5);
    EXPECT_EQ(bowl->getTag(), 1);
    h.advance(0.6);
    EXPECT_EQ(bowl->getTag(), -1);
    // No prize message came in this round, yet the opening sends the same request.
    EXPECT_EQ(bench.sentMain(), Strings{"121002 100001"});
}

TEST_F(TaiXiuResult, AMoneyTwoPrizeFloatsLowerAndChangesMoneyTwoOnly)
{
    GM_ME_Data& me = GMCommon::getInstance()->mMe;
    // The second field is 0 for money 2 and 1 for money 1, the reverse of the room numbers, where
    // room 1 is the money-2 room. The last field is the new balance, not a sum to add.
    bench.deliver(EVENT_MONEY_TAI_XIU_NOTIFICATION, {"1002", "0", "3000", "203000"});
    eng::Node* effect = bench.harness().findByName(MiniGameEffects::kNameEffect, w);
    ASSERT_NE(effect, nullptr);
    EXPECT_NEAR(effect->getPosition().y, 150.45, 0.01);
    EXPECT_EQ(me.mMoney2, 203000);
    EXPECT_EQ(me.mMoney1, 5000000);
    EXPECT_EQ(w->getCurrentSession(), 1002);
    auto* amount = dynamic_cast<eng::LabelBMFont*>(bench.harness().findByName(MiniGameEffects::kNameAmount, effect));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->getString(), GMCommon::convertSmartMoney(3000));
    // A prize of 0 shows nothing.
    bench.harness().advance(3.5);
    bench.deliver(EVENT_MONEY_TAI_XIU_NOTIFICATION, {"1003", "1", "0", "5000000"});
    EXPECT_EQ(bench.harness().findByName(MiniGameEffects::kNameEffect, w), nullptr);
}

TEST_F(TaiXiuResult, HistoryListsKeepTheirLimitAndTheDotsShowTheNewestNineteen)
{
    info(0, false);
    for (int i = 0; i < 25; ++i) {
        result(i % 2 ? "6,6,6" : "1,1,1", std::to_string(500 + i));
    }
    ASSERT_EQ(w->getHistory().totals().size(), 25u);
    const auto& dots = w->getHistory().dots();
    ASSERT_EQ(dots.size(), 19u);
    for (size_t i = 0; i < dots.size(); ++i) {
        EXPECT_TRUE(dots[i]->isVisible());
        // A dot's tag is its index in the history. With 25 results, 19 dots show indexes 6 to 24,
        // so dot 0 carries 6.
        EXPECT_EQ(dots[i]->getTag(), int(6 + i));
    }
    // 120 entries and one more result leave 101.
    std::string history;
    for (int i = 0; i < 120; ++i) history += std::string(history.empty() ? "" : ",") + "0,2,2,2," + std::to_string(i);
    // The information message replaces the earlier 25 results and keeps all 120 entries. The cut
    // to 101 happens when a result is added.
    info(0, false, "1001", 0, "0,0,0,0", history);
    ASSERT_EQ(w->getHistory().totals().size(), 120u);
    result("3,3,3");
    EXPECT_EQ(w->getHistory().totals().size(), 101u);
    EXPECT_EQ(w->getHistory().sessions().back(), 1001);

    // Groups (0,1,2,3,77) then (0,4,5,6,78): the last group comes first.
    info(0, false, "1001", 0, "0,0,0,0", "0,1,2,3,77,0,4,5,6,78");
    EXPECT_EQ(w->getHistory().sessions(), (std::vector<double>{78, 77}));
    EXPECT_EQ(w->getHistory().totals(), (std::vector<int>{15, 6}));
    EXPECT_TRUE(w->getDie(0)->isVisible()) << "betting closed: the newest dice show";
    // Two entries fill dots 0 and 1 only.
    EXPECT_FALSE(dots[2]->isVisible());
    // A group with a die outside 1..6 is dropped; the others stay in order.
    info(0, false, "1001", 0, "0,0,0,0", "0,1,2,3,77,0,7,1,1,78,0,0,2,2,79,0,6,6,6,80");
    // Sessions 78, with a die of 7, and 79, with a die of 0, are dropped. What is left is
    // reversed: 80, then 77. Sessions, dice and totals must lose the same groups, or their indexes
    // would no longer match.
    EXPECT_EQ(w->getHistory().sessions(), (std::vector<double>{80, 77}));
    EXPECT_EQ(w->getHistory().dice(0), (std::vector<int>{6, 1}));
    EXPECT_EQ(w->getHistory().totals(), (std::vector<int>{18, 6}));
    // A field count that is no multiple of five empties the lists and hides every dot.
    info(0, false, "1001", 0, "0,0,0,0", "0,1,2,3");
    EXPECT_TRUE(w->getHistory().totals().empty());
    EXPECT_FALSE(dots[0]->isVisible());
}

TEST_F(TaiXiuResult, DiceTextsThatAreNotThreeDiceShowNothing)
{
    info(0, false);
    // The texts cover too few and too many dice, values just outside 1 to 6, letters and an empty
    // text. "12,1,1" would pass if only one character of each part were read.
    for (const char* dice : {"3,4", "1,2,7", "0,1,2", "a,b,c", "1,2,3,4", "", "12,1,1"}) {
        result(dice);
        EXPECT_TRUE(w->getHistory().totals().empty()) << dice;
        EXPECT_FALSE(w->getTossSprite()->isVisible()) << dice;
    }
    // A valid text still works after the refused ones, which shows that the empty history above
    // came from the texts and not from a window that had stopped taking results.
    result("1,2,3");
    EXPECT_EQ(w->getHistory().totals(), std::vector<int>{6});
}

}  // namespace
