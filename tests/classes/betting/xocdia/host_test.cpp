// The host's part at the Xoc Dia table: the refuse and sell buttons, a refused side, a door for
// sale and its purchase, and the host registrations of a round.
#include "Classes/betting/xocdia/RaiseBar.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "tests/classes/betting/xocdia/XocDiaTableFixture.h"

#include <gtest/gtest.h>

namespace {

using testsupport::SentRequest;
using Btn = xocdia::GameView::Btn;

// Plays both sides of banking: the local player as host refusing a side or selling a door, and as
// a player whose stakes are returned or who buys the door. Server messages go in through
// table.give, pass through the scene into the model and the view, and are checked in both.
// Requests going out are read with table.sent(), which also empties the record, so each comparison
// covers only what was sent since the last one. The fixture adds readers for button and chip
// visibility.
class XocDiaHost : public XocDiaTableFixture
{
protected:
    bool shown(Btn b) const { return view->getButton(b)->isVisible(); }
    // A player's chip list can still hold sprites that have been hidden, so its size alone would
    // not tell what is on the table.
    size_t visibleChips(double id) const
    {
        size_t n = 0;
        for (eng::Sprite* c : view->getChipsOf(id)) n += c->isVisible();
        return n;
    }
};

TEST_F(XocDiaHost, StakesOnOneSideOfferThatSideAndTheSaleComesInTheLastTenSeconds)
{
    snapshot(0, kMe, {player(kMe, "player22", 500000), player(kAlice, "alice", 50000)});
    ASSERT_EQ(xocdia::Params::lHostId, kMe);
    stake(kAlice, 1000, 1);
    EXPECT_TRUE(shown(Btn::RefuseOdd));
    EXPECT_FALSE(shown(Btn::SellOdd));
    // Betting lasts 30 s, so 20.1 s in leaves 9.9 s and the sale button has just become due.
    table.harness.advance(20.1);  // 10 s left
    EXPECT_TRUE(shown(Btn::SellOdd));
    stake(kAlice, 1000, 1);
    EXPECT_TRUE(shown(Btn::RefuseOdd));
    EXPECT_FALSE(shown(Btn::RefuseEven));
    EXPECT_FALSE(shown(Btn::SellEven));

    view->pressButton(Btn::RefuseOdd);
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"3400", {"5", "1"}}}));
    // The four buttons go at the press itself, before the server has answered, so the host cannot
    // send a second choice in the same round.
    for (Btn b : {Btn::RefuseEven, Btn::RefuseOdd, Btn::SellEven, Btn::SellOdd}) EXPECT_FALSE(shown(b));
    view->pressButton(Btn::SellOdd);  // something is refused already: the press does nothing
    EXPECT_TRUE(table.sent().empty());
}

TEST_F(XocDiaHost, ARefusedSideGivesEveryStakeBackOnce)
{
    snapshot(0, kAlice, {player(kAlice, "alice", 500000), player(kMe, "player22", 50000), player(kBob, "bob", 40000)});
    stake(kMe, 1000, 0);
    stake(kBob, 2000, 3);
    stake(kBob, 3000, 1);
    table.harness.advance(0.5);
    // The first part names the even side's doors 0, 2 and 3; each record is an id followed by the
    // amounts to return for those doors in the same order. The trailing empty record has to be
    // passed over.
    const std::string refusal = testsupport::parts(
        {testsupport::fields({"0", "2", "3"}),
         testsupport::records({testsupport::fields({"22", "1000", "0", "0"}), testsupport::fields({"33", "0", "0", "2000"}), ""})});
    table.give("3400", refusal);
    EXPECT_EQ(smallNotice(), text("xocdia_host_refuse"));
    EXPECT_EQ(model()->getUserMoney(kMe), 50000);
    // Bob staked 2000 on door 3 and 3000 on door 1: 40000 - 5000 + 2000 = 37000. Only the refused
    // side comes back.
    EXPECT_EQ(model()->getUserMoney(kBob), 37000);
    EXPECT_EQ(view->getRefusedDoors(), (std::vector<int>{0, 2, 3}));
    EXPECT_TRUE(view->getRefusedMark(2)->isVisible());
    // Gives the returned chips time to travel and disappear before they are counted.
    table.harness.advance(1);
    EXPECT_EQ(visibleChips(kMe), 0u);
    EXPECT_EQ(visibleChips(kBob), 1u);  // the odd door keeps its chip

    clearNotice();
    view->touchBox(2);
    EXPECT_EQ(smallNotice(), text("xocdia_not_allowed_bet"));
    EXPECT_TRUE(table.sent().empty());

    // The same refusal again: my stakes were already given back, so nothing changes.
    clearNotice();
    table.give("3400", refusal);
    EXPECT_EQ(smallNotice(), "");
    EXPECT_EQ(model()->getUserMoney(kBob), 37000);
    // Still 1000 and not 2000: a repeated refusal must neither pay out again nor add to what bet
    // again will replay.
    EXPECT_EQ(model()->getMyRefusedBets()[0], 1000);
}

TEST_F(XocDiaHost, ADoorForSaleIsBoughtWithTheAmountBar)
{
    snapshot(0, kAlice, {player(kAlice, "alice", 500000), player(kMe, "player22", 20000)});
    table.give("3500", testsupport::fields({"50000", "0"}));
    EXPECT_EQ(smallNotice(), text("xocdia_host_ban"));
    EXPECT_EQ(view->getViewSoldDoor(), 0);
    EXPECT_TRUE(view->getSaleMark(0)->isVisible());
    xocdia::RaiseBar* bar = view->getRaiseBar();
    EXPECT_EQ(bar->getMinimum(), 0);
    // The sale is for 50000 but the buyer holds 20000, so the bar ends at the smaller of the two.
    EXPECT_EQ(bar->getMaximum(), 20000);
    ASSERT_TRUE(shown(Btn::Buy));
    // A second sale while one stands changes nothing.
    table.give("3500", testsupport::fields({"90000", "1"}));
    EXPECT_EQ(view->getViewSoldDoor(), 0);

    // The button works in two steps: the first press opens the bar and turns the title to "OK",
    // the second sends the chosen amount. Half of 20000 gives 10000.
    view->pressButton(Btn::Buy);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(view->getButton(Btn::Buy)->getTitleText(), "OK");
    bar->onRaiseChangePercent(50);
    view->pressButton(Btn::Buy);
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"3600", {"5", "10000"}}}));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(view->getButton(Btn::Buy)->getTitleText(), "Mua");
    // Set when the request goes out, before any echo has arrived.
    EXPECT_TRUE(scene->getBetThisRound());

    clearNotice();
    // An echo with amount 0 means that the purchase did not happen: a notice is shown and the
    // balance stays as it was.
    table.give("3600", testsupport::fields({"0", "22"}));
    EXPECT_EQ(smallNotice(), text("xocdia_mua_no_bet"));
    EXPECT_EQ(model()->getUserMoney(kMe), 20000);
    table.give("3600", testsupport::fields({"10000", "22"}));
    EXPECT_EQ(model()->getUserMoney(kMe), 10000);
    EXPECT_EQ(view->getBuyLabel(0)->getString(), "10.000");
    EXPECT_FALSE(shown(Btn::Buy));
    EXPECT_NE(smallNotice().find("10.000"), std::string::npos);
}

// In "3300" the second field is 1 to register and 0 to resign; the answer carries the next host's
// id, or -1 when there is none. Two registrations with two withdrawals in between count as 2
// actions, so withdrawals use up nothing, and resigning stays possible after the limit.
TEST_F(XocDiaHost, AThirdRegistrationInARoundIsRefusedHere)
{
    enterNew();
    for (int i = 0; i < 2; ++i) {
        scene->handleRegisterHost();
        EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"3300", {"22", "1", "5"}}}));
        table.give("3300", "22");
        EXPECT_EQ(smallNotice(), "player22 " + text("xocdia_register_host"));
        table.give("3300", "-1");
        EXPECT_EQ(smallNotice(), "player22 " + text("xocdia_resign_host"));
    }
    EXPECT_EQ(scene->getHostActions(), 2);
    scene->handleRegisterHost();
    EXPECT_EQ(smallNotice(), text("xocdia_no_more_action"));
    EXPECT_TRUE(table.sent().empty());
    scene->handleResignHost();
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"3300", {"22", "0", "5"}}}));
}

TEST_F(XocDiaHost, TheNextHostTakesOverAtTheNextBettingStart)
{
    enterNew();
    table.give("1106", testsupport::fields({"11", "alice", "", "50000"}));
    table.give("3300", "11");
    EXPECT_FALSE(shown(Btn::Register));
    // Being named as next host changes only the register button at first; the bank stays with the
    // house for the rest of this round.
    EXPECT_EQ(scene->getHostId(), -1);
    table.harness.advance(30.5);
    endRound(-1, 2, {row(0, kMe, 0), row(0, kAlice, 0)}, kAlice);
    // 15.1 s after the round end betting opens again, and only then does alice move from her place
    // among the players to the host's seat, where the house dealer was.
    table.harness.advance(15.1);
    EXPECT_EQ(scene->getHostId(), kAlice);
    EXPECT_EQ(xocdia::Params::lHostId, kAlice);
    EXPECT_TRUE(view->getHostSeat()->isVisible());
    EXPECT_FALSE(view->getDealer()->isVisible());
    EXPECT_EQ(view->getItem(kAlice), nullptr);
}

}  // namespace
