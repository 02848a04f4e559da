// The Xoc Dia table view on its own, with a recording dispatcher in place of the scene: the bet
// rules of a touch, chips flying on and off the boxes, the chip sound, the road, the labels, the
// choice of chip when the money falls, the winners and the dealer picture.
#include "Classes/betting/xocdia/GameView.h"
#include "Classes/betting/xocdia/Params.h"
#include "Classes/tables/GMBaseUser.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/scene/Sprite.h"
#include "tests/classes/betting/xocdia/XocDiaViewFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using xocdia::GameView;
using Btn = xocdia::GameView::Btn;

// Drives a table view directly and reads the outcome from its getters, the recorded dispatcher
// calls, the notice text and the sounds played. Nothing here waits on real time: a test makes a
// call, advances the harness clock by a known amount and checks what should have finished by then.
// Chips are judged by visibility, because the pool also holds sprites that are not on show.
class XocDiaView : public testsupport::XocDiaViewFixture
{
protected:
    // Filters the player's list down to the chips on show, so a test does not depend on when a
    // hidden chip leaves that list.
    std::vector<eng::Sprite*> visibleChips(double id) const
    {
        std::vector<eng::Sprite*> out;
        for (eng::Sprite* c : view->getChipsOf(id))
            if (c->isVisible()) out.push_back(c);
        return out;
    }
    // Counts over the whole pool, whoever the chip belongs to. Compared with the count for one
    // player, it reveals a chip left on show without an owner.
    int visibleInPool() const
    {
        int n = 0;
        for (eng::Sprite* c : view->getPool()) n += c->isVisible() ? 1 : 0;
        return n;
    }
};

// Each row puts the view in one state, touches one door and expects either a notice and no
// dispatcher call, or exactly one call and no notice check. The untouched view stakes 1000, hence
// "bet 0 1000" for the valid stake.
TEST_F(XocDiaView, TouchRulesOnTheBoxes)
{
    struct Case
    {
        const char* what;
        std::function<void(GameView*)> setUp;
        int door;
        const char* notice;  // null: the stake goes to the scene
    };
    // Door 2 is refused while the house banks, whereas door 5 is accepted once another player is
    // host. In the second row 500 is below the smallest chip, 1000, so there is nothing to stake.
    const Case cases[] = {
        {"betting closed", [](GameView* v) { v->endBet(); }, 0, "xocdia_bet_time_out"},
        {"no chip affordable", [](GameView* v) { v->updateUserMoney(kMe, 500); }, 0, "xocdia_not_enough_money_to_bet"},
        {"the host", [](GameView* v) { v->setHost(kMe, "", "player22", 50000); }, 0, "xocdia_host_can_not_bet"},
        {"a refused door", [](GameView* v) { v->refuseBetAndReturnMoney(0, {}, false); }, 0, "xocdia_not_allowed_bet"},
        {"the sold door", [](GameView* v) { v->showMuaBet(1, 5000); }, 1, "xocdia_bet_is_dangban"},
        {"a side door with the house", [](GameView*) {}, 2, "xocdia_not_allowed_bet"},
        {"a valid stake", [](GameView*) {}, 0, nullptr},
        {"a side door with a host", [](GameView* v) { v->setHost(kOther, "", "alice", 30000); }, 5, nullptr},
    };
    for (const Case& c : cases) {
        // A new view per row keeps a closed betting round or a host from leaking into the next
        // one. The recorder must be empty again as well, since the last two rows each expect a
        // single entry.
        view = makeView();
        clearNotice();
        c.setUp(view);
        // Shown by hand so that the accepted stake has something to hide; otherwise the later
        // check could pass on a button that was hidden all along.
        view->getButton(Btn::BetAgain)->setVisible(true);
        view->touchBox(c.door);
        if (c.notice) {
            EXPECT_EQ(smallNotice(), text(c.notice)) << c.what;
            // Two empty strings would satisfy the comparison above, so the notice must also have
            // some text.
            EXPECT_FALSE(smallNotice().empty()) << c.what;
            EXPECT_TRUE(dispatcher.calls.empty()) << c.what;
        } else {
            EXPECT_EQ(dispatcher.calls, std::vector<std::string>{"bet " + std::to_string(c.door) + " 1000"}) << c.what;
            EXPECT_FALSE(view->getButton(Btn::BetAgain)->isVisible()) << c.what;
        }
    }
}

// Goes through a tap on the screen instead of calling touchBox, which also covers the path from
// the box to the bet.
TEST_F(XocDiaView, ATapOnABoxBetsTheChosenChip)
{
    view->touchChip(2);
    harness.tap(view->getBox(1)->convertToWorldSpaceAR(eng::Vec2(0, 0)) +
                eng::Vec2(view->getBox(1)->getContentSize().width / 2, view->getBox(1)->getContentSize().height / 2));
    EXPECT_EQ(dispatcher.calls, std::vector<std::string>{"bet 1 5000"});
    // A chip the money does not cover is not chosen.
    view->updateUserMoney(kMe, 4000);
    // The drop to 4000 has already moved the choice from chip 2 (5000) to chip 1. The refused pick
    // must leave it there, so the index below checks both steps.
    view->touchChip(4);
    EXPECT_EQ(smallNotice(), text("xocdia_not_enough_money_to_pick_chip"));
    EXPECT_EQ(view->getSelectedChip(), 1);
}

// Follows two chips through three moments: placed and transparent, fading in without moving, then
// at rest near their doors.
TEST_F(XocDiaView, ChipsFlyInWithTheirValuesPicture)
{
    view->bet(0, 1500, kOther);  // no chip is worth 1500: the first chip's picture
    view->bet(3, 5000, kMe);
    ASSERT_EQ(visibleChips(kOther).size(), 1u);
    eng::Sprite* odd = visibleChips(kOther)[0];
    eng::Sprite* mine = visibleChips(kMe)[0];
    EXPECT_EQ(odd->getName(), "xd_chip0.png");
    EXPECT_EQ(mine->getName(), "xd_chip2.png");
    EXPECT_EQ(odd->getOpacity(), 0);
    // The starting point depends on who bets: another player's chip leaves from that player's
    // position, one's own from the own seat.
    EXPECT_EQ(odd->getPosition(), view->positionOf(kOther));
    EXPECT_EQ(mine->getPosition(), view->getMySeat()->getPosition());
    harness.advance(0.05);
    EXPECT_GT(odd->getOpacity(), 0);
    EXPECT_LT(odd->getOpacity(), 255);
    EXPECT_EQ(odd->getPosition(), view->positionOf(kOther));  // the move starts after the fade
    harness.advance(0.45);
    EXPECT_EQ(odd->getOpacity(), 255);
    const eng::Vec2 centre = view->getBox(0)->getPosition();
    // A chip comes to rest somewhere inside an area around the door, not on an exact point, so the
    // checks allow 60 across and 30 up or down.
    EXPECT_LE(std::abs(odd->getPosition().x - centre.x), 60.0f);
    EXPECT_LE(std::abs(odd->getPosition().y - centre.y), 30.0f);
    // Door 3 has its landing area shifted 17 to the right, with a narrower spread of 35 across.
    const eng::Vec2 small = view->getBox(3)->getPosition() + eng::Vec2(17, 0);
    EXPECT_LE(std::abs(mine->getPosition().x - small.x), 35.0f);
    EXPECT_LE(std::abs(mine->getPosition().y - small.y), 30.0f);
    EXPECT_TRUE(view->getBetAgainPending());
}

// The limit is shared by all players and doors. The bets come at 0, 0.3 and 0.6 seconds: the first
// plays, the second is silent, the third plays. A silent bet does not restart the wait, since the
// third comes only 0.3 after it.
TEST_F(XocDiaView, TheChipSoundPlaysAtMostOncePerHalfSecond)
{
    view->bet(0, 1000, kOther);
    view->bet(1, 1000, kOther);
    EXPECT_EQ(soundsOf("chips_moving"), 1);
    harness.advance(0.3);
    view->bet(1, 1000, kMe);
    EXPECT_EQ(soundsOf("chips_moving"), 1);
    harness.advance(0.3);
    view->bet(1, 1000, kMe);
    EXPECT_EQ(soundsOf("chips_moving"), 2);
}

TEST_F(XocDiaView, GivenBackStakesMoveAShareOfTheChips)
{
    struct Case
    {
        int chips;
        double givenBack, stake;
        int back;
    };
    // The plain share is chips x given back / stake: 12 x 6000 / 12000 = 6. A share below one chip
    // still moves one, as with 4 x 100 / 4000 = 0.1. When more comes back than was staked, 3 chips
    // give 2 and a single chip gives 0. A stake of zero gives 0.
    const Case cases[] = {{12, 6000, 12000, 6}, {1, 250, 1000, 1}, {4, 100, 4000, 1}, {3, 9000, 3000, 2},
                          {1, 9000, 3000, 0}, {5, 1000, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(GameView::chipsGivenBack(c.chips, c.givenBack, c.stake), c.back)
            << c.chips << " " << c.givenBack << "/" << c.stake;

    // Twelve chips on door 1 and one on door 0 make 13. The half second lets them land before the
    // refund takes some of them away.
    for (int i = 0; i < 12; ++i) view->bet(1, 1000, kOther);
    view->bet(0, 1000, kOther);
    harness.advance(0.5);
    view->moveChipsOutWithBox(kOther, 1, 6000, 12000);
    harness.advance(1.0);
    EXPECT_EQ(visibleChips(kOther).size(), 7u);  // 6 of 12 on door 1 back, door 0 untouched
    EXPECT_EQ(visibleInPool(), 7);

    // A quarter of 0.25 chips rounds to the one chip there is, so a partial refund of a single
    // chip clears the door.
    view->setChipsIn(kMe, 1000, 4);
    view->moveChipsOutWithBox(kMe, 4, 250, 1000);
    harness.advance(1.0);
    EXPECT_TRUE(visibleChips(kMe).empty());
}

// A run of equal parity goes down a column of six rows and carries on at the top of the next one;
// a change of parity opens a new column even when the current one has room. A dot holds column,
// row and number of red faces.
TEST_F(XocDiaView, RoadColumnsAndCounters)
{
    for (int i = 0; i < 7; ++i) view->addResult(0);  // seven even codes (2 red faces)
    const auto& dots = view->getRoadDots();
    ASSERT_EQ(dots.size(), 7u);
    for (int r = 0; r < 6; ++r) EXPECT_EQ(dots[r], (GameView::Dot{0, r, 2}));
    EXPECT_EQ(dots[6], (GameView::Dot{1, 0, 2}));
    view->addResult(4);  // odd: a new column
    EXPECT_EQ(view->getRoadDots().back(), (GameView::Dot{2, 0, 1}));

    // Codes 0, 2 and 3 are even and 4, 5 and 4 are odd, which gives the two counts of 3. Code 4
    // comes twice, hence the 2 for one red face.
    const std::vector<int> road = {0, 2, 3, 4, 5, 4};
    view->updateHistories(road);
    const std::vector<std::string> first = view->roadCounterTexts();
    // even (0, 2, 4 red), four red, four white, odd (1, 3 red), three red, one red
    EXPECT_EQ(first, (std::vector<std::string>{"3", "1", "1", "3", "1", "2"}));
    // Loading the same history again must replace the road, not extend it: appending would give 12
    // dots and doubled counters.
    view->updateHistories(road);
    EXPECT_EQ(view->roadCounterTexts(), first);
    EXPECT_EQ(view->getRoadDots().size(), road.size());
}

TEST_F(XocDiaView, AFullRoadPanelMovesBackOneColumn)
{
    // Alternating parity puts each code in a column of its own, so this asks for one column more
    // than the panel holds.
    for (int i = 0; i < GameView::kRoadStepMax + 1; ++i) view->addResult(i % 2 ? 4 : 0);
    const auto& dots = view->getRoadDots();
    ASSERT_EQ(dots.size(), size_t(GameView::kRoadStepMax));
    EXPECT_EQ(dots.front().column, 0);
    EXPECT_EQ(dots.back().column, GameView::kRoadStepMax - 1);
    EXPECT_EQ(dots.back().red, 2);  // the 17th code, even
    // The counts are indexed by red faces. Their sum shows that the code pushed off the panel is
    // taken out of the counts too: 17 were added, 16 remain.
    const auto counts = view->getRoadCounts();
    EXPECT_EQ(counts[2] + counts[1], GameView::kRoadStepMax);
}

TEST_F(XocDiaView, LabelsForRatesAndAmounts)
{
    // Whole rates show no decimals and 2.6 shows one. As a float 2.6 is not exact, so the label
    // has to round it.
    view->setBetRates({2, 2, 10, 10, 2.6f, 2.6f});
    const char* rates[] = {"(1:2)", "(1:2)", "(1:10)", "(1:10)", "(1:2.6)", "(1:2.6)"};
    for (int d = 0; d < 6; ++d) EXPECT_EQ(view->getRateLabel(d)->getString(), rates[d]);
    struct Case
    {
        double amount;
        std::string shown;
    };
    // Zero and negative amounts give an empty label. Below 100000 the digits are written out with
    // dots; from 100000 on the text is the short form of convertMoney.
    const Case cases[] = {{0, ""}, {-5, ""}, {99999, "99.999"}, {100000, GMCommon::convertMoney(100000)}, {1500, "1.500"}};
    for (const Case& c : cases) EXPECT_EQ(GameView::amountText(c.amount), c.shown) << c.amount;
    // Three thousand million does not fit a signed 32-bit integer, so the total must not pass
    // through one on its way to the label.
    view->updateBetMoney(2, 0, 3000000000.0);
    EXPECT_EQ(view->getOwnLabel(2)->getString(), "");
    EXPECT_EQ(view->getTotalLabel(2)->getString(), GMCommon::convertMoney(3000000000.0));
}

TEST_F(XocDiaView, NullIsNeverShownAsANotice)
{
    // This is the word "null" as text, not a null pointer. The second notice proves that ordinary
    // text, accents included, still gets through.
    view->showSmallNotice("null");
    EXPECT_EQ(smallNotice(), "");
    view->showSmallNotice("xin chào");
    EXPECT_EQ(smallNotice(), "xin chào");
}

TEST_F(XocDiaView, FallingMoneyMovesTheChosenChip)
{
    view->touchChip(3);
    EXPECT_EQ(view->getSelectedChip(), 3);
    view->updateUserMoney(kMe, 7000);  // below 10000: the largest chip covered is 5000
    EXPECT_EQ(view->getSelectedChip(), 2);
    view->updateUserMoney(kMe, 500);
    EXPECT_EQ(view->getSelectedChip(), -1);
    // Coming back from no choice does not pick the largest chip covered: 30000 would pay for chip
    // 3, yet chip 0 is expected.
    view->updateUserMoney(kMe, 30000);  // nothing chosen: the smallest
    EXPECT_EQ(view->getSelectedChip(), 0);
    EXPECT_EQ(view->getMyMoney(), 30000);
}

TEST_F(XocDiaView, WinnersTakeTheLosersChips)
{
    view->bet(0, 1000, kMe);
    view->bet(1, 1000, kOther);
    view->bet(1, 2000, kOther);
    harness.advance(0.5);
    // The loser's -3000 is the sum of the two stakes on door 1.
    view->showWinner({{kMe, {1000, 0}}, {kOther, {-3000, 0}}});
    // The loser's list is emptied at once, before the flight has run; only the sprites still need
    // the 0.6 seconds to disappear.
    EXPECT_TRUE(view->getChipsOf(kOther).empty());
    harness.advance(0.6);
    for (eng::Sprite* chip : view->getPool()) {
        // A pool sprite without a picture has not been used for a chip, so its visible flag tells
        // nothing.
        if (!chip->getSpriteFrame()) continue;
        EXPECT_FALSE(chip->isVisible());
    }
    const auto badges = eng::TestHarness::findAll(
        [](eng::Node* n) { return n->getName() == GameView::kNameMoneyBadge && !n->getChildren().empty(); }, screen);
    EXPECT_EQ(badges.size(), 2u);
    // Each amount stands whole on the screen, the one over the list's player at its right edge too.
    for (eng::Node* badge : badges) {
        // The badge position is turned into screen coordinates through its parent before it is
        // compared with the 1334 wide screen; half a unit is allowed at either edge.
        const float half = 0.4f * badge->getChildren().at(0)->getContentSize().width;
        const float x = badge->getParent()->convertToWorldSpace(badge->getPosition()).x;
        EXPECT_GE(x - half, -0.5f);
        EXPECT_LE(x + half, 1334.5f);
    }
    EXPECT_EQ(view->getTotalLabel(1)->getString(), "");
}

TEST_F(XocDiaView, TheResultOpensTheBowlAndLightsTheWinningDoors)
{
    view->showResult({true, true, true, false}, {});  // three red: code 5
    EXPECT_EQ(view->getViewState(), 3);
    // The state changes at once, but the coins appear between 2.9 and 3.1 seconds, so the checks
    // stand on both sides of that moment.
    harness.advance(2.9);
    EXPECT_FALSE(view->getCoin(0)->isVisible());
    harness.advance(0.2);
    int red = 0;
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(view->getCoin(i)->isVisible());
        // Only the number of red coins is checked, not which of the four are red.
        red += view->getCoin(i)->getName() == "xd_coin_red";
    }
    EXPECT_EQ(red, 3);
    // Three red faces light two doors, 1 and 5; the other four must stay dark.
    for (int d = 0; d < 6; ++d) EXPECT_EQ(view->getLight(d)->isVisible(), d == 1 || d == 5) << d;
    EXPECT_EQ(view->getRoadDots().back().red, 3);
    EXPECT_EQ(soundsOf("phom_bet"), 1);
}

TEST_F(XocDiaView, TheDealerPictureExistsHiddenWithTheMoneyFlagOff)
{
    // This view has not been through the fixture's preparation, so it shows the state straight
    // after creation.
    xocdia::GameView* fresh = xocdia::GameView::create();
    ASSERT_NE(fresh->getDealer(), nullptr);
    EXPECT_FALSE(fresh->getDealer()->isVisible());
    // The house banks: the dealer shows, the host seat hides.
    EXPECT_TRUE(view->getDealer()->isVisible());
    // A player who becomes host moves to the host seat and loses the place in the list. Host id -1
    // gives the bank back to the house and the player returns to the list.
    view->setHost(kOther, "", "alice", 30000);
    EXPECT_FALSE(view->getDealer()->isVisible());
    EXPECT_TRUE(view->getHostSeat()->isVisible());
    EXPECT_EQ(view->getItem(kOther), nullptr);
    view->setHost(-1, "", "", 0);
    EXPECT_TRUE(view->getDealer()->isVisible());
    EXPECT_NE(view->getItem(kOther), nullptr);
}

}  // namespace
