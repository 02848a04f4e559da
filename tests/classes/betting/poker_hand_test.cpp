// A Poker hand: the start with the blinds and the first turn, my buttons and the amounts behind
// them, the pre-action boxes, the bet messages and their pictures, a running hand restored, the
// streets with the board and the pots, the showdown and the reset with its top-up.
#include "PokerTableFixture.h"

#include "Classes/betting/GMBettingTableKit.h"
#include "Classes/betting/PokerRaiseBar.h"
#include "Classes/screens/GMSelectGame.h"
#include "Classes/tables/GMCard.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMCheckBoxFrame.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

namespace {

using testsupport::SentRequest;

class PokerHand : public PokerTableFixture
{
protected:
    std::vector<SentRequest> bets() const
    {
        std::vector<SentRequest> out;
        for (const SentRequest& r : const_cast<PokerHand*>(this)->table.sent())
            if (r.code == "2000" || r.code == "121010") out.push_back(r);
        return out;
    }
    static SentRequest betRequest(double amount) { return {"2000", {"15", num(kTable), num(amount)}}; }
    bool myControls() const { return scene->getBtnFold()->isVisible(); }
    // The status picture over a player's place, or "" when none shows.
    std::string status(double id) const
    {
        eng::Sprite* s = scene->getStatusPicture(placeOf(id));
        return s && s->isVisible() ? s->getName() : "";
    }
    int dimmedCards() const
    {
        int n = 0;
        for (const testsupport::CardView& c : testsupport::TableHarness::cards(scene->getTableLayer())) n += c.dimmed ? 1 : 0;
        return n;
    }
    int faceUpHoleCards(double id) const
    {
        int n = 0;
        for (int r = 0; r < 2; ++r) {
            GMCard* card = scene->getHoleCard(placeOf(id), r);
            n += card && card->isVisible() && card->isFaceShown() ? 1 : 0;
        }
        return n;
    }
};

TEST_F(PokerHand, AHeadsUpStartPostsTheBlindsAndGivesTheFirstTurnAfterTheDeal)
{
    seat({{kMe}, {31}});
    start({kMe, 31}, kMe, "1#14", 3000);
    EXPECT_TRUE(scene->mIsPlaying);
    EXPECT_EQ(scene->minCallNextPlayer, kBet / 2) << "heads-up, the small blind calls half";
    EXPECT_EQ(scene->getBetStack(placeOf(kMe))->getDisplayValue(), kBet / 2);
    EXPECT_EQ(scene->getBetStack(placeOf(31))->getDisplayValue(), kBet);
    EXPECT_EQ(seatOf(kMe)->getCurrMoney(), 10000 - kBet / 2);
    EXPECT_TRUE(scene->getDealerButton()->isVisible());
    EXPECT_FALSE(scene->getStartCountdown()->isCounting());
    table.harness.advance(1.2);
    EXPECT_FALSE(myControls()) << "3000 ms of deal: the turn comes 1.25 s later";
    table.harness.advance(0.1);
    EXPECT_TRUE(myControls());
    EXPECT_TRUE(scene->getBtnCall()->isVisible());
    EXPECT_FALSE(scene->getBtnCheck()->isVisible());
    // My two cards were dealt face up.
    EXPECT_EQ(faceUpHoleCards(kMe), 2);
    EXPECT_EQ(scene->getHoleCard(0, 0)->getIndex(), 1);

    // A deal of 1750 ms gives the turn at once.
    table.enter(scene = PokerScene::create());
    seat({{kMe}, {31}});
    start({kMe, 31}, kMe, "1#14", 1750);
    EXPECT_TRUE(myControls());
}

TEST_F(PokerHand, AStartWithFewerThanTwoPlayersOnlyMarksTheHand)
{
    seat({{kMe}, {31}});
    start({kMe}, kMe);
    EXPECT_TRUE(scene->mIsPlaying);
    EXPECT_FALSE(scene->getDealerButton()->isVisible());
    EXPECT_FALSE(scene->getBetStack(0)->isVisible());
    EXPECT_FALSE(myControls());
    EXPECT_EQ(scene->currentTurnId, -1);
}

TEST_F(PokerHand, TheRaiseReachesWhatTheRichestActiveOpponentCanMatch)
{
    seat({{kMe, 1000}, {31, 600}, {32, 5000}});
    // 32 deals and posts the small blind, 31 the big one; 32 folds.
    start({32, 31, kMe}, kMe);
    bet(32, 0, 0, PokerScene::kBetFold, 50, 150, kMe, 100);
    EXPECT_EQ(scene->findMaxCanRaise(), 600);
    ASSERT_TRUE(scene->getRaiseBar()->isVisible());
    EXPECT_EQ(scene->getRaiseBar()->buttonAmount(5), 500) << "the bar's maximum is what I add on the call";
    EXPECT_EQ(scene->getBtnRaise()->getOpacity(), PokerScene::kGrey) << "nothing chosen yet";

    scene->getRaiseBar()->callbackButton(2);
    EXPECT_EQ(scene->getBtnRaise()->getOpacity(), 255);
    table.sent();
    table.tapNode(scene->getBtnRaise());
    EXPECT_EQ(bets(), (std::vector<SentRequest>{betRequest(2 * kBet)})) << "twice the last raise (at least the bet)";
    EXPECT_FALSE(scene->getRaiseBar()->isVisible());
    EXPECT_FALSE(scene->getBtnRaise()->isVisible());

    // Folding and calling.
    table.tapNode(scene->getBtnCall());
    table.tapNode(scene->getBtnFold());
    EXPECT_EQ(bets(), (std::vector<SentRequest>{betRequest(0), betRequest(-1)}));
}

TEST_F(PokerHand, NoRaiseWhenTheCallTakesAllMyMoney)
{
    seat({{kMe, 100}, {31, 5000}});
    start({31, kMe}, kMe);
    bet(31, 400, 50, PokerScene::kBetRaise, 500, 600, kMe, 400);
    EXPECT_FALSE(scene->getRaiseBar()->isVisible());
    EXPECT_EQ(scene->getBtnRaise()->getOpacity(), PokerScene::kNoRaise);
    table.sent();
    table.tapNode(scene->getBtnRaise());
    EXPECT_TRUE(bets().empty()) << "a dimmed raise takes no touch";
}

TEST_F(PokerHand, ChecksChangeNoMoneyAndOnlyFoldMarksOutliveTheStreet)
{
    seat({{kMe}, {31}, {32}});
    start({kMe, 31, 32}, 32);
    bet(32, 0, 0, PokerScene::kBetFold, 0, 150, kMe, 50);
    bet(kMe, 0, 50, PokerScene::kBetCall, 100, 200, 31, 0);
    const double before = seatOf(31)->getCurrMoney();
    bet(31, 0, 0, PokerScene::kBetCheck, 100, 200, kMe, 0);
    EXPECT_EQ(seatOf(31)->getCurrMoney(), before);
    EXPECT_EQ(status(31), "poker_xem.png");
    EXPECT_EQ(status(32), "poker_bo.png");
    EXPECT_EQ(status(kMe), "poker_theo.png");
    EXPECT_EQ(scene->streetBet, kBet);

    street(kMe, "200", "1#2#3");
    EXPECT_EQ(scene->streetBet, 0);
    EXPECT_EQ(scene->getBetStack(placeOf(31))->currCall, 0);
    table.harness.advance(0.9);
    EXPECT_EQ(status(31), "poker_xem.png");
    table.harness.advance(0.2);
    EXPECT_EQ(status(31), "");
    EXPECT_EQ(status(kMe), "");
    EXPECT_EQ(status(32), "poker_bo.png") << "a fold mark lasts the hand";
    EXPECT_TRUE(myControls());
    EXPECT_TRUE(scene->getBtnCheck()->isVisible()) << "a new street starts with nothing to call";
}

TEST_F(PokerHand, ALaterTurnChangeCancelsTheDelayedFirstTurn)
{
    seat({{kMe}, {31}});
    start({kMe, 31}, kMe, "1#14", 3000);
    table.harness.advance(0.5);
    bet(kMe, 0, 50, PokerScene::kBetCall, 100, 200, 31, 0);
    table.harness.advance(1.5);
    EXPECT_EQ(scene->currentTurnId, 31);
    EXPECT_FALSE(myControls());
    EXPECT_TRUE(seatOf(31)->getTurnTimer()->isVisible());
}

TEST_F(PokerHand, ARefusedBetSaysWhyAndGivesBackMyControls)
{
    seat({{kMe}, {31}});
    start({kMe, 31}, kMe);
    table.tapNode(scene->getBtnCall());
    EXPECT_FALSE(scene->getBtnCall()->isVisible());
    table.give("2000", "Chưa đến lượt bạn", false);
    EXPECT_EQ(table.toast(), "Chưa đến lượt bạn");
    EXPECT_TRUE(scene->getBtnCall()->isVisible());

    // Not my turn any more: only the toast.
    bet(kMe, 0, 50, PokerScene::kBetCall, 100, 200, 31, 0);
    table.give("2000", "Bàn đã đóng", false);
    EXPECT_FALSE(myControls());
}

TEST_F(PokerHand, PreActionsCheckAFreeCheckFoldOtherwiseAndCallAnything)
{
    struct Case
    {
        const char* what;
        bool checkFold;    // else call-any
        double toCall;     // what the bet message leaves me to call
        double amount;     // what my turn sends
    };
    const Case cases[] = {
        {"check/fold as the big blind nobody raised checks", true, 0, 0},
        {"check/fold against a raise folds", true, 200, -1},
        {"call-any calls a raise", false, 200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        table.enter(scene = PokerScene::create());
        seat({{kMe}, {31}});
        start({31, kMe}, 31);
        ASSERT_TRUE(scene->getCbCheckFold()->isVisible());
        GMButtonFrame* box = c.checkFold ? scene->getCbCheckFold() : scene->getCbCallAny();
        table.tapNode(box);
        EXPECT_EQ(box->getTag(), 1);
        table.sent();
        bet(31, c.toCall > 0 ? c.toCall : 0, 50, c.toCall > 0 ? PokerScene::kBetRaise : PokerScene::kBetCall, 100 + c.toCall,
            200 + c.toCall, kMe, c.toCall);
        EXPECT_EQ(bets(), (std::vector<SentRequest>{betRequest(c.amount)}));
        EXPECT_EQ(box->getTag(), 0) << "used and cleared";
        EXPECT_FALSE(box->isVisible());
    }
    // The two boxes exclude each other; a second tap clears.
    table.enter(scene = PokerScene::create());
    seat({{kMe}, {31}});
    start({31, kMe}, 31);
    table.tapNode(scene->getCbCheckFold());
    table.tapNode(scene->getCbCallAny());
    EXPECT_EQ(scene->getCbCheckFold()->getTag(), 0);
    EXPECT_EQ(scene->getCbCallAny()->getTag(), 1);
    table.tapNode(scene->getCbCallAny());
    EXPECT_EQ(scene->getCbCallAny()->getTag(), 0);
}

TEST_F(PokerHand, ASnapshotOfARunningHandRestoresItAndARejoinTurnsMyCardsUp)
{
    Running running{31, 31, 32, kMe, 450, "5#6#7", "300#150"};
    seat({{31, 9000, false, 1, 200}, {32, 9000, false, -1, 100}, {kMe, 9000, false, 0, 150}}, &running);
    EXPECT_TRUE(scene->mIsPlaying);
    EXPECT_EQ(scene->turnSeconds, PokerScene::kRestoredTurnSeconds);
    EXPECT_EQ(scene->dealtCommunityCount, 3);
    EXPECT_EQ(scene->getCommunityCard(2)->getIndex(), 7);
    EXPECT_TRUE(scene->getCommunityCard(2)->isFaceShown());
    EXPECT_EQ(scene->getPotLabels().size(), 2u);
    EXPECT_EQ(status(32), "poker_bo.png");
    EXPECT_EQ(status(31), "") << "only fold and all-in marks are restored";
    EXPECT_EQ(seatOf(31)->getCurrMoney(), 8800);
    EXPECT_EQ(scene->minCallNextPlayer, 50) << "the most an active opponent put in, less mine";
    EXPECT_TRUE(scene->getDealerButton()->isVisible());
    EXPECT_TRUE(myControls());
    EXPECT_TRUE(seatOf(kMe)->getTurnTimer()->isVisible());
    table.harness.advance(0.6);
    EXPECT_EQ(scene->getPotLabel()->getString(), GMCommon::convertMoney(450));
    table.harness.advance(18.5);
    EXPECT_GT(seatOf(kMe)->getTurnTimer()->getPercentage(), 0) << "a restored turn runs 20 s";
    EXPECT_EQ(faceUpHoleCards(kMe), 0) << "my cards are not known from a snapshot";

    using namespace testsupport;
    table.give("3", parts({fields({"1", num(kBet), num(kTable), "7", "9", "1", "31", "31", "450", "9#10", "300#150", "5#6#7", "0"}),
                           records({fields({"31", name(31), "9000", "0", "0", "1", "200"}),
                                    fields({num(kMe), name(kMe), "9000", "0", "0", "0", "150"})})}));
    table.harness.advance(1.0);
    EXPECT_EQ(faceUpHoleCards(kMe), 2);
    EXPECT_EQ(scene->getHoleCard(placeOf(kMe), 1)->getIndex(), 10);
    EXPECT_TRUE(seatOf(31)->getTurnTimer()->isVisible());
}

TEST_F(PokerHand, StreetsAddToTheBoardAndPotsAppearWhenNew)
{
    seat({{kMe}, {31}});
    start({kMe, 31}, kMe, "1#14");
    street(31, "0#1500", "2#3#4", 250);
    ASSERT_EQ(scene->getPotLabels().size(), 1u);
    EXPECT_EQ(scene->getPotLabels()[0]->getPosition(), scene->potPlace(1));
    EXPECT_FALSE(scene->getPotLabels()[0]->isVisible()) << "a new pot shows 1 s later";
    EXPECT_EQ(scene->getHandTypePicture(0)->getName(), "binh_chix2a.png");
    EXPECT_TRUE(scene->getHandTypePicture(0)->isVisible());
    table.harness.advance(1.1);
    EXPECT_TRUE(scene->getPotLabels()[0]->isVisible());

    street(kMe, "800#1500#300", "5");
    ASSERT_EQ(scene->getPotLabels().size(), 3u);
    EXPECT_TRUE(scene->getPotLabels()[0]->isVisible());
    EXPECT_TRUE(scene->getPotLabels()[1]->isVisible());
    EXPECT_FALSE(scene->getPotLabels()[2]->isVisible());
    EXPECT_EQ(scene->dealtCommunityCount, 4);
    table.harness.advance(1.5);
    EXPECT_EQ(scene->getCommunityCard(3)->getPosition(), PokerScene::boardPlace(3));
    EXPECT_TRUE(scene->getPotLabels()[2]->isVisible());
    EXPECT_EQ(scene->getCommunityCard(3)->getIndex(), 5);
    EXPECT_TRUE(scene->getCommunityCard(3)->isFaceShown());

    // The end's full board adds the missing card only; a sixth has no place.
    end({row(kMe, 100, 10100), row(31, -100, 9900)}, "2#3#4#5#6#7", "2600");
    EXPECT_EQ(scene->dealtCommunityCount, 5);
    table.harness.advance(2.0);
    EXPECT_EQ(scene->getCommunityCard(4)->getIndex(), 6);
    EXPECT_EQ(scene->getCommunityCard(0)->getIndex(), 2);
}

TEST_F(PokerHand, WhatDoesNotFitTheTableIsLeftOut)
{
    seat({{kMe}, {31}});
    start({kMe, 31}, kMe, "1#14");
    street(31, "1#2#3#4#5#6#7#8#9#10", "2#3#4");
    EXPECT_EQ(scene->getPotLabels().size(), 9u) << "nine pot places";
    scene->openCardsOfPlayer(31, "20#21#22", true);
    table.harness.advance(1.0);
    EXPECT_EQ(faceUpHoleCards(31), 2);
    for (int p = 0; p < PokerScene::kSeats; ++p)
        if (p != placeOf(31) && p != placeOf(kMe)) {
            EXPECT_FALSE(scene->getHoleCard(p, 0)->isVisible());
        }

    // A pot beyond 32 bits shows whole, in the middle and in the total.
    street(kMe, "3000000000", "");
    ASSERT_EQ(scene->getPotLabels().size(), 1u);
    EXPECT_EQ(scene->getPotLabels()[0]->getString(), GMCommon::convertMoney(3e9));
    bet(kMe, 0, 0, PokerScene::kBetCheck, 100, 3e9, 31, 0);
    table.harness.advance(0.6);
    EXPECT_EQ(scene->getPotLabel()->getString(), GMCommon::convertMoney(3e9));
    EXPECT_EQ(scene->getPotShown(), 3e9);
}

TEST_F(PokerHand, HandTypePicturesAndTheBestFive)
{
    const std::pair<int, const char*> types[] = {{1, "binh_chix1a.png"}, {10, "binh_chix10a.png"}, {11, "binh_chix11a.png"},
                                                 {12, "binh_chix11a.png"}, {13, ""}, {0, ""}, {-1, ""}};
    for (const auto& [type, frame] : types) EXPECT_EQ(PokerScene::getTypeOfHand(type), frame) << type;

    seat({{kMe}, {31}});
    start({kMe, 31}, kMe, "1#14");
    street(31, "200", "2#3#4");
    street(31, "200", "5");
    street(31, "200", "6");
    table.harness.advance(2.0);
    scene->showStrongestCard(0, "1#2#3#4");
    EXPECT_EQ(dimmedCards(), 0) << "fewer than five name no best five";
    scene->showStrongestCard(0, "1#2#3#4#5");
    EXPECT_EQ(dimmedCards(), 2) << "the two left out of seven";
    EXPECT_TRUE(scene->getCommunityCard(4)->isVisible());
}

TEST_F(PokerHand, NoPlacesHandTypeBannerLiesOverThePotBox)
{
    const eng::Rect pot = scene->getPotBox()->getBoundingBox();
    for (int place = 0; place < PokerScene::kSeats; ++place) {
        scene->showTypeHandOfPlayer(place, 10);
        const eng::Rect banner = scene->getHandTypePicture(place)->getBoundingBox();
        EXPECT_GT(banner.size.width, 100.0f) << place;
        EXPECT_FALSE(banner.intersectsRect(pot)) << "place " << place;
    }
}

TEST_F(PokerHand, TheShowdownShowsTheHandsOfThoseStillIn)
{
    struct Case
    {
        const char* what;
        std::vector<double> players;  // kMe first when seated
        double folder;                // 0: nobody folded
        std::vector<double> shown;
    };
    const Case cases[] = {
        {"two, both in", {kMe, 31}, 0, {31}},
        {"two, I folded", {kMe, 31}, kMe, {}},
        {"three, I folded", {kMe, 31, 32}, kMe, {31, 32}},
        {"three, he folded", {kMe, 31, 32}, 31, {32}},
        {"a watcher", {31, 32}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        table.enter(scene = PokerScene::create());
        std::vector<Player> players;
        for (double id : c.players) players.push_back({id});
        seat(players);
        start(c.players, c.players[0], c.players[0] == kMe ? "1#14" : "");
        if (c.folder) bet(c.folder, 0, 0, PokerScene::kBetFold, 0, 150, 0, 0);
        std::vector<std::string> rows;
        for (size_t n = 0; n < c.players.size(); ++n)
            rows.push_back(row(c.players[n], 0, 10000, std::to_string(20 + 2 * n) + "#" + std::to_string(21 + 2 * n), 3));
        end(rows, "2#3#4#5#6", "300");
        table.harness.advance(2.0);
        for (double id : c.players) {
            if (id == kMe) continue;
            const bool shown = std::find(c.shown.begin(), c.shown.end(), id) != c.shown.end();
            EXPECT_EQ(faceUpHoleCards(id), shown ? 2 : 0) << num(id);
            EXPECT_EQ(scene->getHandTypePicture(placeOf(id))->isVisible(), shown) << num(id);
        }
    }
}

TEST_F(PokerHand, TheEndPaysOutAndTheResetComesSevenSecondsLaterOrWithTheNextStart)
{
    seat({{kMe}, {31}});
    start({kMe, 31}, kMe, "1#14");
    end({row(kMe, 150, 10150, "1#14", 2, "0", "1#14#2#3#4", 0, false, 777000), row(31, -150, 9850, "20#21", 1)}, "2#3#4#5#6",
        "300");
    EXPECT_TRUE(scene->endPending);
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, 777000);
    EXPECT_FALSE(myControls());
    table.harness.advance(2.1);
    EXPECT_EQ(seatOf(kMe)->getCurrMoney(), 10150);
    EXPECT_TRUE(table.harness.findByName(PokerScene::kNameMoneyEffect));
    EXPECT_TRUE(table.harness.findByName(PokerScene::kNameLight));
    EXPECT_EQ(dimmedCards(), 2) << "my best five lifted out";
    table.harness.advance(PokerScene::kResetDelay - 2.3);
    EXPECT_TRUE(scene->endPending);
    table.harness.advance(0.3);
    EXPECT_FALSE(scene->endPending);
    EXPECT_FALSE(scene->mIsPlaying);
    EXPECT_FALSE(scene->getCommunityCard(0)->isVisible());
    EXPECT_TRUE(scene->getPotLabels().empty());
    EXPECT_TRUE(scene->getStartCountdown()->isCounting());

    // A start while the end still shows resets first.
    start({kMe, 31}, kMe, "1#14");
    end({row(kMe, 150, 10300), row(31, -150, 9700)});
    start({31, kMe}, 31, "7#8");
    EXPECT_FALSE(scene->endPending);
    EXPECT_TRUE(scene->mIsPlaying);
    table.harness.advance(PokerScene::kResetDelay + 0.5);
    EXPECT_TRUE(scene->mIsPlaying) << "the old reset was stopped";
}

TEST_F(PokerHand, ATimedOutLeaveCodeTakesMeToTheLobbyAtTheReset)
{
    seat({{kMe}, {31}});
    start({kMe, 31}, kMe, "1#14");
    end({row(kMe, -100, 9900, "", 0, "", "", 2), row(31, 100, 10100)});
    EXPECT_TRUE(scene->mustLeave);
    table.harness.advance(PokerScene::kResetDelay + 0.1);
    table.harness.runFrames(3);
    EXPECT_FALSE(table.atTable());
    EXPECT_EQ(table.toast(), text("leave_table_time_out"));
}

TEST_F(PokerHand, TheResetTopsUpOrOffersTheBuyIn)
{
    const int zone = PokerScene::kZone;
    const double most = kBet * GMSelectGame::GetkMaxZoneByID(zone);
    const double least = kBet * GMSelectGame::GetkMinZoneByID(zone);
    ASSERT_GT(most, least);
    struct Case
    {
        const char* what;
        bool autoTopUp;
        double balance;
        std::vector<SentRequest> sent;
        bool atTable;
    };
    const Case cases[] = {
        {"rich: the most", true, most, {{"121010", {num(kTable), num(most)}}}, true},
        {"between: the balance", true, most - 1, {{"121010", {num(kTable), num(most - 1)}}}, true},
        {"short: the lobby", true, least - 1, {}, false},
        {"no auto top-up: the popup", false, most, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        table.enter(scene = PokerScene::create());
        seat({{kMe, 1000}, {31}});
        start({kMe, 31}, kMe, "1#14");
        scene->getBuyInPopup()->getCbAutoTopUp()->setSelected(c.autoTopUp);
        end({row(kMe, -1000, 100, "", 0, "", "", 0, false, c.balance), row(31, 1000, 11000)});
        table.sent();
        table.harness.advance(PokerScene::kResetDelay + 0.1);
        EXPECT_EQ(bets(), c.sent);
        table.harness.runFrames(2);
        EXPECT_EQ(table.atTable(), c.atTable);
        if (!c.autoTopUp) {
            EXPECT_TRUE(scene->getBuyInPopup()->isVisible());
        }
    }
}

TEST_F(PokerHand, AWaitingPlayerTakesAFreedSeatAtTheResetOrIsDropped)
{
    std::vector<Player> nine;
    for (int i = 0; i < 8; ++i) nine.push_back({double(40 + i)});
    nine.push_back({kMe});
    seat(nine);
    start({kMe, 40}, kMe, "1#14");
    table.give("1106", testsupport::fields({"50", name(50), "1", "10000"}));
    table.give("1106", testsupport::fields({"51", name(51), "1", "10000"}));
    ASSERT_EQ(scene->getObservers().size(), 2u);
    end({row(kMe, 100, 10100), row(40, -100, 9900, "", 0, "", "", 0, true)});
    table.harness.advance(PokerScene::kResetDelay + 0.1);
    EXPECT_FALSE(seatOf(40)) << "the leaver stood up";
    EXPECT_TRUE(seatOf(50)) << "the first waiting player took his seat";
    EXPECT_FALSE(seatOf(51));
    EXPECT_TRUE(scene->getObservers().empty()) << "the second found none and is dropped";
}

}  // namespace
