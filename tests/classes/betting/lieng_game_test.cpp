// The Lieng game at the table: the start of a deal and my turn, the raise range, the pre-actions,
// hand values and action pictures, the pot, card opening, the end with its rows and the reset,
// and a rejoin on my turn.
#include "LiengTableFixture.h"

#include "Classes/betting/GMBaCayCard.h"
#include "Classes/betting/GMCardInGameBaCay.h"
#include "Classes/betting/GMLiengGetChip.h"
#include "Classes/betting/GMLiengPopupOpenCard.h"
#include "Classes/tables/GMFrameBet.h"
#include "Classes/tables/GMSliderBet.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMCheckBoxFrame.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/text/Label.h"

namespace {

using testsupport::SentRequest;
constexpr double kOpp = 31;

class LiengGame : public LiengTableFixture
{
protected:
    // Me and one opponent at 50,000 each, dealt "1#14#27" worth 5, my turn first; the deal done.
    void dealt(double first = kMe)
    {
        seat({{kMe}, {kOpp}});
        start(first, "1#14#27", 5, {kMe, kOpp});
        table.harness.advance(2.0);
        table.sent();
    }
    std::string pointText() const
    {
        for (eng::Node* n : scene->getTableLayer()->getChildren())
            if (auto* l = dynamic_cast<eng::Label*>(n); l && l->getName() == GMLiengScene::kNamePoint) return l->getString();
        return "";
    }
    bool buttonsShown() const { return scene->getBtnTheo()->isVisible() && scene->getBtnUp()->isVisible(); }
};

TEST_F(LiengGame, AStartTakesTheBetDealsAndGivesMeMyTurnWithTheCheckLabel)
{
    seat({{kMe}, {kOpp}});
    start(kMe, "1#14#27", 5, {kMe, kOpp});
    EXPECT_EQ(seatOf(kMe)->getGMUserData().money, 49000);
    EXPECT_EQ(seatOf(kOpp)->getGMUserData().money, 49000);
    EXPECT_FALSE(scene->getIsTouch());
    table.harness.advance(0.6);
    EXPECT_EQ(scene->getPotLabel()->getString(), GMCommon::convertMoney(2000));
    table.harness.advance(1.0);
    EXPECT_FALSE(scene->getIsTouch()) << "touches wait 1.75 s";
    table.harness.advance(0.2);
    EXPECT_TRUE(scene->getIsTouch());
    EXPECT_EQ(scene->getDealer()->listCardHandByID(0).size(), 3u);
    EXPECT_EQ(pointText(), "5 " + text("scores_end"));
    EXPECT_TRUE(buttonsShown());
    EXPECT_EQ(scene->getCallLabel(), text("btnNhuong"));

    table.sent();
    testsupport::tapNode(table.harness, scene->getBtnTheo());
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"2000", {"9", num(kTable), "0"}}}));
    EXPECT_FALSE(buttonsShown());
    scene->myTurn(0);
    testsupport::tapNode(table.harness, scene->getBtnUp());
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"2000", {"9", num(kTable), "-1"}}}));
}

TEST_F(LiengGame, AFirstCheckShowsNoChipsAndARaiseThenACallDoes)
{
    dealt(kOpp);
    const int chipsBefore = pictures("lieng_chip");
    bet(kOpp, 0, 0, 1000, 2000, kMe, 0);
    EXPECT_EQ(pictures("lieng_status:lieng_nhuong.png"), 1);
    EXPECT_EQ(pictures("lieng_chip"), chipsBefore) << "a check puts nothing in";
    EXPECT_EQ(scene->getCallLabel(), text("btnNhuong")) << "still checks";
    EXPECT_TRUE(scene->getFirstTurn());

    bet(kMe, 2000, 1, 3000, 4000, kOpp, 2000);
    EXPECT_FALSE(scene->getFirstTurn());
    bet(kOpp, 2000, 0, 3000, 6000, kMe, 0);
    EXPECT_EQ(pictures("lieng_status:poker_theo.png"), 1);
    EXPECT_EQ(pictures("lieng_chip"), chipsBefore + 8);
    EXPECT_EQ(scene->getCallLabel(), text("btnCall"));
    EXPECT_EQ(seatOf(kOpp)->getGMUserData().money, 47000) << "his start money less his total";
    // The next turn runs 20 s whatever the start said.
    table.harness.advance(19.0);
    EXPECT_TRUE(seatOf(kMe)->getTurnTimer()->isVisible());
    EXPECT_GT(seatOf(kMe)->getTurnTimer()->getPercentage(), 0);
}

TEST_F(LiengGame, TheRaiseRangeIsBoundByMyMoneyAfterTheCallAndTheRichestOpponent)
{
    struct Case
    {
        const char* what;
        double mine, call, richest;
        bool opponentFolded;
        double maximum;  // -1: no raise
    };
    const Case cases[] = {
        {"nobody else in", 30000, 0, 0, true, 30000},
        {"richer opponent", 30000, 2000, 60000, false, 28000},
        {"poorer opponent", 30000, 2000, 10000, false, 10000},
        {"opponent all in", 30000, 2000, 0, false, -1},
        {"money only covers the call", 2000, 2000, 60000, false, -1},
    };
    dealt();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seatOf(kMe)->getGMUserData().money = c.mine;
        seatOf(kOpp)->getGMUserData().money = c.richest;
        seatOf(kOpp)->setIsFold(c.opponentFolded);
        scene->lastBetMoney = c.call;
        scene->lCurTurn = kMe;
        scene->myTurn(c.call);
        EXPECT_EQ(scene->getBtnTo()->getOpacity(), GMLiengScene::kDimmed) << "nothing chosen yet, or no raise";
        if (c.maximum < 0) {
            EXPECT_FALSE(scene->getSlider()->isVisible());
            continue;
        }
        EXPECT_TRUE(scene->getSlider()->isVisible());
        EXPECT_EQ(scene->getSlider()->getMinimum(), kBet);
        EXPECT_EQ(scene->getSlider()->getMaximum(), c.maximum);
        scene->callbackSliderBet(5000);
        EXPECT_EQ(scene->getBtnTo()->getOpacity(), 255);
    }
}

TEST_F(LiengGame, APreActionWaitsASecondAndIsDroppedWhenTheGameEndsMeanwhile)
{
    dealt(kOpp);
    scene->getCbAlwaysCall()->setSelected(true);
    scene->setAlwaysCall(true);
    bet(kOpp, 0, 0, 1000, 2000, kMe, 0);
    EXPECT_FALSE(buttonsShown());
    table.harness.advance(0.9);
    EXPECT_TRUE(table.sent().empty());
    table.harness.advance(0.2);
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"2000", {"9", num(kTable), "0"}}}));

    // Fold when my turn comes, and the game ends within the second: nothing is sent.
    scene->setAlwaysCall(false);
    scene->setAlwaysFold(true);
    bet(kOpp, 0, 0, 1000, 2000, kMe, 0);
    end({row(kMe, -1000, 49000, 5), row(kOpp, 1000, 51000, 7)});
    table.harness.advance(1.5);
    EXPECT_TRUE(table.sent().empty());
}

TEST_F(LiengGame, HandValuesShowAsPointsOrPictures)
{
    dealt();
    struct Case
    {
        int value;
        const char* shown;  // a picture name, or "" for the points text, or nullptr for nothing
    };
    const Case cases[] = {{9, ""}, {10, "lieng_anh.png"}, {99, "lieng_anh.png"}, {100, "lieng_lieng.png"},
                          {9999, "lieng_lieng.png"}, {10000, "lieng_sap.png"}, {-1, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        table.harness.advance(4.0);  // the last one has gone
        ASSERT_TRUE(pointText().empty());
        scene->showPoint(seatOf(kOpp), c.value);
        if (!c.shown) {
            EXPECT_EQ(pictures(GMLiengScene::kNamePoint), 0);
        } else if (!*c.shown) {
            EXPECT_EQ(pointText(), "9 " + text("scores_end"));
        } else {
            EXPECT_EQ(pictures(std::string(GMLiengScene::kNamePoint) + ":" + c.shown), 1);
        }
    }
}

TEST_F(LiengGame, FoldAndAllInPicturesStayUntilThePotFliesAndThePotCountsOnAfterAReset)
{
    seat({{kMe}, {kOpp}, {32}});
    start(kOpp, "1#14#27", 5, {kMe, kOpp, 32});
    table.harness.advance(2.0);
    bet(kOpp, 0, -1, 1000, 3000, 32, 0);
    bet(32, 49000, 1, 50000, 52000, kMe, 49000);
    table.harness.advance(3.0);
    EXPECT_EQ(pictures("lieng_status:poker_bo.png"), 1);
    EXPECT_EQ(pictures("lieng_status:poker_tattay.png"), 0) << "money 0 makes an all-in, the raise picture shown goes";
    EXPECT_EQ(seatOf(32)->getGMUserData().money, 0);
    EXPECT_EQ(seatOf(kOpp)->getGMUserData().money, 49000) << "a fold does not change the money";
    for (GMBaCayCard* c : scene->getDealer()->listCardHandByID(seatOf(kOpp)->getIndex())) {
        EXPECT_FALSE(c->isFaceShown());
    }

    end({row(kMe, -1000, 48000, 3, "", 1000), row(32, 2000, 52000, 7, "2#3#4", 50000), row(kOpp, -1000, 49000, -1)},
        kMe, 0, 0, 52000);
    EXPECT_EQ(scene->lIdWinner, 32);
    table.harness.advance(1.9);
    EXPECT_EQ(pictures("lieng_status:poker_bo.png"), 1);
    table.harness.advance(0.7);
    EXPECT_EQ(pictures("lieng_status:poker_bo.png"), 0) << "flown to the winner with the chips";
    EXPECT_EQ(pictures("lieng_chip"), 0);
    EXPECT_TRUE(scene->getTableSprites().empty());
    table.harness.advance(2.6);
    EXPECT_FALSE(scene->endPending) << "reset";
    EXPECT_EQ(scene->getPotLabel()->getString(), "");
    // The next pot counts from the last one, down for a smaller one.
    start(kMe, "5#6#7", 8, {kMe, kOpp});
    table.harness.advance(0.15);
    const std::string first = scene->getPotLabel()->getString();
    EXPECT_EQ(first, GMCommon::convertMoney(52000 - 10000));
    table.harness.advance(0.5);
    EXPECT_EQ(scene->getPotLabel()->getString(), GMCommon::convertMoney(2000));
}

TEST_F(LiengGame, OpeningCardsDimsTheOpenOneSendsTheChoiceAndTurnsOthersCards)
{
    dealt(kOpp);
    GMLiengPopupOpenCard* box = scene->getOpenCard();
    scene->callback_LatBai(1, 0);
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"1245", {num(kTable), "1", "0"}}}));
    scene->callbackBtnLatBai();
    ASSERT_TRUE(box->isVisible());
    ASSERT_EQ(box->getCards().size(), 3u);
    EXPECT_TRUE(box->getCards()[0]->getIsDim());
    EXPECT_FALSE(box->getCards()[1]->getIsDim());
    table.harness.advance(0.6);
    // A tap on the second card: my hand's card 14 rises by 20 and the request goes.
    GMBaCayCard* mine = scene->getDealer()->listCardHandByID(0)[1];
    const float y = mine->getPositionY();
    testsupport::tapNode(table.harness, box->getCards()[1]);
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"1245", {num(kTable), "14", "1"}}}));
    table.harness.advance(0.3);
    EXPECT_FLOAT_EQ(mine->getPositionY(), y + 20);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(scene->getBtnLatBai()->getOpacity(), GMLiengScene::kDimmed) << "two are open";
    scene->callback_LatBai(27, 2);
    EXPECT_TRUE(table.sent().empty()) << "no third";

    // Unchosen, the box closes after 5 s; my turn closes it at once.
    scene->openedCards.clear();
    scene->callbackBtnLatBai();
    table.harness.advance(GMLiengPopupOpenCard::kChoiceSeconds + 0.5);
    EXPECT_FALSE(box->isVisible());
    scene->callbackBtnLatBai();
    bet(kOpp, 0, 0, 1000, 2000, kMe, 0);
    EXPECT_FALSE(box->isVisible());

    // Another player's card: position 2 turns his third card, 3 is ignored.
    table.give("1245", testsupport::fields({num(kOpp), "40", "2"}));
    table.give("1245", testsupport::fields({num(kOpp), "41", "3"}));
    const std::vector<GMBaCayCard*> his = scene->getDealer()->listCardHandByID(seatOf(kOpp)->getIndex());
    ASSERT_EQ(his.size(), 3u);
    EXPECT_EQ(his[2]->getIndex(), 40);
    EXPECT_TRUE(his[2]->isFaceShown());
    EXPECT_EQ(his[2]->getPictureIndex(), 27);
    EXPECT_FALSE(his[1]->isFaceShown());
}

TEST_F(LiengGame, TheEndSortsTheRowsAndTheResetTopsUpOrOffersTheBuyIn)
{
    struct Case
    {
        const char* what;
        bool autoTopUp;
        double balance;
        std::vector<SentRequest> sent;
        bool staysAtTable;
    };
    const Case cases[] = {
        {"rich: the most", true, 500000, {{"121010", {num(kTable), "100000"}}}, true},
        {"between: the balance", true, 50000, {{"121010", {num(kTable), "50000"}}}, true},
        {"short: the lobby", true, 5000, {{"110701", {"9", "1", "0"}}, {"121002", {num(kMe)}}}, false},
        {"no auto top-up: the box", false, 500000, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!table.atTable()) table.enter(scene = GMLiengScene::create());
        dealt();
        scene->getGetChip()->getCbAutoTopUp()->setSelected(c.autoTopUp);
        end({row(kOpp, 900, 50900, 8, "2#3#4"), row(kMe, -900, 500, 3, "", 1000, 0, false, c.balance)});
        EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, c.balance);
        EXPECT_EQ(scene->lIdWinner, kOpp);
        table.harness.advance(GMLiengScene::kResetDelay - 0.2);
        EXPECT_TRUE(scene->endPending);
        table.sent();
        table.harness.advance(0.4);
        EXPECT_EQ(table.sent(), c.sent);
        EXPECT_EQ(table.atTable(), c.staysAtTable);
        if (!c.autoTopUp) {
            EXPECT_TRUE(scene->getGetChip()->isVisible());
            EXPECT_TRUE(scene->getIsGetChipEndGame());
        }
    }
}

TEST_F(LiengGame, ASplitPotFliesToTheHigherValueAndLeaversStandUpOnceAtTheReset)
{
    seat({{kMe}, {kOpp}, {32}});
    start(kMe, "1#14#27", 5, {kMe, kOpp, 32});
    table.harness.advance(2.0);
    GMUserData watcher;
    watcher.userId = 40;
    watcher.name = "watcher40";
    scene->mListObserver.push_back(watcher);
    // Rows out of order; two winners; 32 both leaves at the end and has a leave reason.
    end({row(kOpp, 500, 50500, 9, "2#3#4"), row(32, -1000, 49000, 2, "5#6#7", 1000, 1, true), row(kMe, 500, 50500, 7)});
    EXPECT_EQ(scene->lIdWinner, kOpp) << "the higher value of the two winners";
    EXPECT_EQ(std::count(scene->getLeavingUsers().begin(), scene->getLeavingUsers().end(), seatOf(32)), 1);
    int standUps = 0;
    seatOf(32)->setCallBackOnStandup([&](GMBaseUser*) { ++standUps; });
    // A new start within the 5 s runs the reset first.
    start(kMe, "8#9#10", 7, {kMe, kOpp});
    EXPECT_EQ(standUps, 1);
    EXPECT_EQ(scene->findUserbyID(32), nullptr);
    EXPECT_TRUE(scene->findUserbyID(40)) << "the watcher took a seat";
    EXPECT_FALSE(scene->endPending);
    EXPECT_TRUE(scene->mIsPlaying);
    table.harness.advance(GMLiengScene::kResetDelay);
    EXPECT_TRUE(scene->mIsPlaying) << "the old timer was stopped by the reset";
}

TEST_F(LiengGame, MyRegisteredLeaveTakesMeToTheLobbyAtTheResetWithoutSeatingWatchers)
{
    dealt();
    table.give("1103", testsupport::fields({num(kMe), num(kOpp), "1", "0"}));
    end({row(kOpp, 900, 50900, 8), row(kMe, -900, 49100, 3, "", 1000, 1, true)});
    table.harness.advance(GMLiengScene::kResetDelay + 0.2);
    EXPECT_FALSE(table.atTable());
}

TEST_F(LiengGame, ARejoinOnMyTurnOffersTheCallFromTheRecordsAndKeepsMyCards)
{
    using namespace testsupport;
    const std::string head = fields({"1", num(kBet), num(kTable), "7", "9", "1", num(kMe), "9000", "1#14#27", "20000"});
    const std::string players = records({fields({num(kOpp), name(kOpp), "50000", "0", "0", "1", "5000", "0#0#40", "0"}),
                                         fields({num(kMe), name(kMe), "50000", "0", "0", "0", "2000", "", "0"}),
                                         fields({"33", name(33), "50000", "0", "0", "-1", "8000", "", "0"})});
    table.give("3", parts({head, players}));
    EXPECT_EQ(scene->lastBetMoney, 3000) << "the largest bet of the others still in, less mine";
    EXPECT_TRUE(buttonsShown());
    EXPECT_EQ(seatOf(kMe)->getGMUserData().money, 48000);
    const std::vector<GMBaCayCard*> his = scene->getDealer()->listCardHandByID(seatOf(kOpp)->getIndex());
    ASSERT_EQ(his.size(), 3u);
    EXPECT_EQ(his[2]->getIndex(), 40);
    scene->callbackBtnLatBai();
    ASSERT_TRUE(scene->getOpenCard()->isVisible());
    EXPECT_EQ(scene->getOpenCard()->getCards()[1]->getIndex(), 14);
}

}  // namespace
