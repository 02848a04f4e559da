// The Phom table against the in-process local server over real TCP: a table opened the lobby's
// way, three scripted opponents who sit, ready and (one of them) leave, whole deals the driver and
// the opponents play to their results and to a U, and a rejoin into a running deal that lays out
// every seat's cards as the server holds them.
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/phom_maubinh/GMPhomScene.h"
#include "Classes/phom_maubinh/GMPhomUser.h"
#include "Classes/tables/GMCard.h"
#include "engine/platform/UserDefault.h"
#include "engine/testing/TestHarness.h"
#include "support/DialogTestSupport.h"
#include "support/LocalServerHarness.h"
#include "tools/localserver/PhomRound.h"
#include "tools/localserver/TableReplies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using localserver::PhomRound;
using localserver::TableReplies;

// Compares two views of one table: what GMPhomScene shows and what the server in the same process
// holds, read directly through `tables`. SetUp logs in and enters the scene,
// openTableWithOpponents fills the table, and each test then fixes the cards by seed or by hand
// before startGame. Messages cross a real connection, so after a change on the server the tests
// call `until`, which ticks the server and runs frames until the scene has caught up. playToTheEnd
// moves game time instead. Hands are compared as multisets, because the two sides need not hold
// the cards in the same order.
std::multiset<int> indexesOf(const GMCards& cards)
{
    std::multiset<int> out;
    for (GMCard* card : cards) out.insert(card->getIndex());
    return out;
}

// Counts the cards in a '#'-joined list: "5#18" gives 2. Empty text is answered with 0 before
// split is asked.
int countOf(const std::string& text)
{
    return text.empty() ? 0 : int(GMJsonMessageData::split(text, '#').size());
}

class PhomLoopback : public ::testing::Test
{
protected:
    // Prepares what the table scene starts from: server, sheets, connection, login and the
    // player's own record in GMCommon, with the scene last. A failed ASSERT here makes googletest
    // skip the test body, so the tests can use `tables` and `scene` without checking them.
    void SetUp() override
    {
        ASSERT_TRUE(local.started());
        const std::pair<const char*, const char*> sheets[] = {{kPathCards, kKeyCards}, {kPathPhom, kKeyPhom},
                                                              {kPathRes, kKeyRes},     {kPathChat, kKeyChat},
                                                              {kPathSysDialog, kKeySysDialog}};
        for (const auto& [path, key] : sheets) ASSERT_TRUE(testsupport::loadSheet(harness, path, key));
        ASSERT_TRUE(local.connectMain());
        me = local.loginMain("demo01", "demo123");
        ASSERT_GT(me, 0);
        GMCommon* common = GMCommon::getInstance();
        common->setEnableChangeRevedoz(false);
        common->mMe.mUserID = me;
        common->mMe.mDisplayName = "demo01";
        common->mMe.mZoneID = GMPhomScene::kZone;
        common->mMe.mMoneyType = 1;
        eng::UserDefault::getInstance()->setBoolForKey(kAutoReady, false);
        GMRegistry::getInstance()->setScreenFactory(GMRegistry::Screen::Lobby,
                                                    [] { return testsupport::PlainScreen::create(); });
        tables = local.server().tables();
        ASSERT_TRUE(tables);
        enterScene();
    }
    // The connection is a singleton that outlives the fixture, so it is closed here and the next
    // test's SetUp connects afresh.
    void TearDown() override { SFSConnection::getInstance()->disconnectToServer(); }

    // Called by SetUp and again by the rejoin test. It overwrites `scene`, so seat pointers taken
    // from the earlier scene must not be used afterwards.
    void enterScene()
    {
        scene = GMPhomScene::create();
        harness.enterScene(scene);
        harness.runFrames(1);
    }
    // Frames with the clock held until the condition holds; the server runs what is due first.
    bool until(const std::function<bool()>& condition, double realSeconds = 10)
    {
        return harness.runUntil([&] {
            tables->tick();
            return condition();
        }, realSeconds);
    }
    // Looks in the current scene on every call, so it stays right after enterScene. An id without
    // a seat gives null, which the leave test relies on.
    GMPhomUser* seatOf(double id) const { return scene->findUserbyID(scene->getSeats(), id); }

    // The table the lobby opens for the player (room 1, bet 200), with three scripted opponents.
    void openTableWithOpponents()
    {
        GMSendData::getInstance()->enterZone(GMPhomScene::kZone, 0);
        GMSendData::getInstance()->enterNewTable(1, 0, 200, 0);
        ASSERT_TRUE(until([&] { return scene->GetmUserMe() && scene->mMatchId > 0; })) << "no table";
        // This id is the key for every later call on the server's side, so it can be stored only
        // once the scene has received the table.
        table = scene->mMatchId;
        for (const char* name : {"an_choi", "binh_minh", "cao_thu"}) {
            const double id = tables->seatOpponent(table, name, 20000);
            ASSERT_GT(id, 0);
            opponents.push_back(id);
        }
        ASSERT_TRUE(until([&] { return scene->getNumberUser() == 4; })) << "the opponents did not sit";
        for (double id : opponents) ASSERT_TRUE(tables->setOpponentReady(table, id));
        // setOpponentReady changes the server at once, but the scene learns of it by message.
        // Starting earlier could deal to seats the scene does not yet show as ready.
        ASSERT_TRUE(until([&] {
            return std::all_of(opponents.begin(), opponents.end(), [&](double id) {
                return seatOf(id) && seatOf(id)->getGMUserData().ready;
            });
        })) << "the opponents did not ready";
    }
    // Game time in steps (the opponents' thought, the player's turn time running out) until the
    // server's deal is over and the table shows its end.
    void playToTheEnd()
    {
        // The state is read from the server again on each pass because tick() changes it. The cap
        // of 2000 steps turns a deal that hangs into a failed assertion rather than an endless
        // loop.
        for (int step = 0; step < 2000 && tables->table(table)->playing; ++step) {
            harness.advance(tables->table(table)->turn == me ? 2.0 : 0.4);
            tables->tick();
        }
        ASSERT_FALSE(tables->table(table)->playing) << "the deal did not end";
        // The server is done before its closing message has reached the scene, hence the second
        // wait.
        ASSERT_TRUE(until([&] { return scene->getEndDisplay(); })) << "no end of game shown";
    }
    // Every seat shows the money the server settled.
    void expectTheServersMoney()
    {
        // Call it after playToTheEnd, when the scene has shown the result. The loop runs over the
        // server's seats, so a player the server holds but the scene lacks fails the test.
        const auto view = tables->table(table);
        ASSERT_TRUE(view);
        for (const TableReplies::Seat& s : view->seats) {
            GMPhomUser* seat = seatOf(s.userId);
            ASSERT_TRUE(seat) << s.name;
            EXPECT_EQ(seat->getGMUserData().money, s.money) << s.name;
        }
    }

    // Members are destroyed in reverse order, so the harness goes last, after the local server.
    eng::TestHarness harness;
    testsupport::LocalServerHarness local;
    // Points into the server held by `local`; the fixture does not own it.
    TableReplies* tables = nullptr;
    GMPhomScene* scene = nullptr;
    double me = 0;
    double table = 0;
    std::vector<double> opponents;
};

TEST_F(PhomLoopback, OpponentsSitReadyAndLeaveThenADealRunsToItsResults)
{
    openTableWithOpponents();
    // An ASSERT inside a helper leaves only that helper. Without this check the test would go on
    // with a table that was never filled.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(tables->opponentLeave(table, opponents.back()));
    // The condition still reads opponents.back(), so the id may be popped only after the wait.
    ASSERT_TRUE(until([&] { return scene->getNumberUser() == 3 && !seatOf(opponents.back()); })) << "nobody left";
    opponents.pop_back();

    tables->setSeed(11);
    GMSendData::getInstance()->startGame(table);
    ASSERT_TRUE(until([&] { return scene->getHandList().size() == 10; })) << "no deal";
    // Copied before any play, since the server's hand changes with each draw and discard. Seat 0
    // is the local player.
    const std::vector<int> dealt = tables->table(table)->seats[0].hand;
    EXPECT_EQ(indexesOf(scene->getHandList()), std::multiset<int>(dealt.begin(), dealt.end()));
    // The starter holds ten cards and the other two nine each: 52 - 10 - 9 - 9 = 24, the same as
    // 51 - 27.
    EXPECT_EQ(scene->getDeckCount(), 51 - 9 * 3);
    playToTheEnd();
    if (HasFatalFailure()) return;
    expectTheServersMoney();
}

TEST_F(PhomLoopback, AScriptedOpponentsUEndsTheDeal)
{
    openTableWithOpponents();
    if (HasFatalFailure()) return;
    // The first opponent's nine make three melds and its first draw is the king of hearts.
    const std::vector<int> melds = {3, 4, 5, 20, 33, 46, 35, 36, 37};
    // Everything but the nine meld cards and the king of hearts: 52 - 9 - 1 = 42 cards.
    std::vector<int> rest;
    for (int card = 1; card <= 52; ++card)
        if (std::find(melds.begin(), melds.end(), card) == melds.end() && card != 52) rest.push_back(card);
    std::vector<std::vector<int>> hands(4);
    hands[1] = melds;
    hands[1].push_back(52);
    size_t next = 0;
    // Three seats take 13 cards each, 39 of the 42. The last three go to seat 1 below, making 9 +
    // 1 + 3 = 13 there, so the whole deck is used and no card appears twice.
    for (size_t seat : {size_t(0), size_t(2), size_t(3)})
        for (size_t i = 0; i < 13; ++i) hands[seat].push_back(rest[next++]);
    hands[1].insert(hands[1].end(), rest.begin() + long(next), rest.end());
    tables->setNextHands(table, hands);
    GMSendData::getInstance()->startGame(table);
    ASSERT_TRUE(until([&] { return scene->getHandList().size() == 10; })) << "no deal";
    playToTheEnd();
    if (HasFatalFailure()) return;
    GMPhomUser* winner = seatOf(opponents[0]);
    ASSERT_TRUE(winner);
    EXPECT_TRUE(winner->getGMUserData().gameFlag2) << "the U is marked on the winner's seat";
    EXPECT_EQ(winner->getPhomHa().size(), 3u) << "its melds lie on the table";
    expectTheServersMoney();
}

TEST_F(PhomLoopback, ARejoinIntoTheDealLaysOutEverySeatAsTheServerHoldsIt)
{
    openTableWithOpponents();
    if (HasFatalFailure()) return;
    tables->setSeed(5);
    GMSendData::getInstance()->startGame(table);
    ASSERT_TRUE(until([&] { return scene->getHandList().size() == 10; })) << "no deal";
    // The deal runs into the lay-down round, to a scripted opponent's turn.
    auto laidSomewhere = [&] {
        const auto view = tables->table(table);
        return std::any_of(view->seats.begin(), view->seats.end(),
                           [](const TableReplies::Seat& s) { return !s.tableCards[2].empty(); });
    };
    for (int step = 0; step < 2000 && tables->table(table)->playing && !(laidSomewhere() && tables->table(table)->turn != me);
         ++step) {
        harness.advance(tables->table(table)->turn == me ? 2.0 : 0.4);
        tables->tick();
    }
    // The loop also ends when the deal finishes or the steps run out; these two checks make sure
    // it stopped in the middle of a deal with a meld laid.
    ASSERT_TRUE(tables->table(table)->playing);
    ASSERT_TRUE(laidSomewhere());

    // Back from the background: a new table scene asks to rejoin.
    enterScene();
    // The new scene has no table yet, so the id is put in the player's record before reconnect()
    // is called.
    GMCommon::getInstance()->mMe.mTableID = table;
    GMSendData::getInstance()->reconnect();
    ASSERT_TRUE(until([&] { return scene->GetmUserMe() && !scene->getHandList().empty(); })) << "no rejoin";
    const auto view = tables->table(table);
    int serverPiles = 0, shownPiles = 0;
    for (const TableReplies::Seat& s : view->seats) {
        SCOPED_TRACE(s.name);
        GMPhomUser* seat = seatOf(s.userId);
        ASSERT_TRUE(seat);
        // Entry 2 of tableCards is the text of the laid melds and entry 0 the discards. The ASSERT
        // guards the use of the parsed result just after.
        const auto server = PhomRound::readMelds(s.tableCards[2]);
        ASSERT_TRUE(server);
        EXPECT_EQ(seat->getPhomHa().size(), server->size()) << "laid melds";
        serverPiles += countOf(s.tableCards[0]);
        shownPiles += seat->sizeOfCardsFire();
        if (s.userId == me) {
            EXPECT_EQ(indexesOf(seat->getCardsHand()), std::multiset<int>(s.hand.begin(), s.hand.end()));
        }
    }
    // Only the totals are compared: when a turn is restored the scene may move discards between
    // seats to even the piles, so a single seat's count can differ from the server's.
    EXPECT_EQ(shownPiles, serverPiles) << "every discard on a pile";
    EXPECT_EQ(scene->getDeckCount(), view->deckCount);
}

}  // namespace
