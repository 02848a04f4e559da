// Reel sets spinning against the in-process local server over real TCP: the full-screen theme's
// "2001" on the main server and a floating slot's "221" on the mini-game server answer with the
// scenario's scripted rounds in order, and the reels stop on them; a spin the scenario does not
// play is refused.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/core/SFSConnectionMiniGame.h"
#include "Classes/slots/SlotReelRules.h"
#include "ReelFixture.h"
#include "support/LocalServerHarness.h"
#include "tools/localserver/SlotReplies.h"

namespace {

using localserver::SlotReplies;

// Plays scripted rounds through the local server and checks both the reply fields and the symbols
// on the reels. A spin request leaves through the game's connection, the handler stores the reply,
// clears the sent flag and feeds lines and symbols to the reels, and the test then advances time
// and compares the visible cells with the loaded scenario. The server must be up and connected
// before reels are made. The last test needs no server: it feeds the scenario parser malformed
// texts and checks the shipped file's ids.
struct Reply
{
    bool success = false;
    std::vector<std::string> fields;
};

class ReelLoopback : public reeltest::ReelFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because the steps below build on it; a failed assert ends
        // SetUp early, so rounds stays empty.
        ReelFixture::SetUp();
        ASSERT_TRUE(local.started());
        ASSERT_TRUE(local.connectMain());
        auto scenario = SlotReplies::readScenario(SlotReplies::defaultScenarioFile());
        ASSERT_TRUE(scenario);
        rounds = *scenario;
    }
    void TearDown() override
    {
        // Both connections are reached through getInstance, so a socket left open here would carry
        // over into the next test.
        SFSConnection::getInstance()->disconnectToServer();
        SFSConnectionMiniGame::getInstance()->disconnectToServer();
    }

    // The game's reply handler as the slot games write it: clear the flag, hand over lines and
    // symbols. `symbolsAt` is the field holding the symbols; the lines follow it.
    void handleSpins(const char* command, GMRolller* reels, size_t symbolsAt)
    {
        // The handler keeps the raw reels pointer, so the set must stay alive for as long as
        // replies can arrive.
        screen->addGMEvent(command, [this, reels, symbolsAt](GMJsonMessage message) {
            Reply reply{message.getSuccess(), {}};
            GMJsonMessageData data(message.readDataReceiver());
            for (int i = 0; i < 16; ++i) reply.fields.push_back(data.readUTF());
            replies.push_back(reply);
            // Cleared before the success check, so a refused spin also leaves the reels free to
            // send the next request.
            reels->setIsSendedBet(false);
            if (!reply.success) return;
            // Lines go in before symbols because setSymbols starts the columns moving towards the
            // result.
            reels->setLinesWin(SlotReelRules::parseWinLines(reply.fields[symbolsAt + 1], 20));
            reels->setSymbols(SlotReelRules::parseSymbols(reply.fields[symbolsAt]));
        });
    }
    void expectShows(GMRolller* reels, const std::vector<int>& symbols)
    {
        const int columns = reels->getColumns();
        for (int i = 0; i < static_cast<int>(symbols.size()); ++i) {
            // Result 0 belongs in the top row, which is row 2 of three; with five columns, result
            // 7 is row 1, column 2.
            const SlotReelRules::Cell cell = SlotReelRules::cellOfResult(i, 3, columns);
            EXPECT_EQ(shown(reels, cell.row, cell.column), symbols[static_cast<size_t>(i)]) << i;
        }
    }

    testsupport::LocalServerHarness local;
    SlotReplies::Scenario rounds;
    std::vector<Reply> replies;
};

TEST_F(ReelLoopback, TheFullScreenThemeStopsOnTheScriptedRoundsInOrder)
{
    GMRolller* reels = makeReels(61, 1);
    handleSpins(CMD_SLOT_SPIN, reels, 1);
    const SlotReplies::Game& game = rounds.at(61);
    for (size_t r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        reels->requestRoll(false);
        ASSERT_TRUE(harness.runUntil([&] { return replies.size() == r + 1; }));
        ASSERT_TRUE(replies.back().success);
        EXPECT_TRUE(reels->getIsRolling());
        // A two-line win on this theme stops after about 2.67 s and holds for 1 s, so 4 s reaches
        // the end of the hold.
        harness.advance(4.0);
        expectShows(reels, game.rounds[r].symbols);
        EXPECT_FALSE(reels->getIsRolling());
    }
    // Round 0 pays lines 1 (2 x 100) and 5 (0.5 x 100) of the 20 played at 100 a line.
    const std::vector<std::string>& first = replies[0].fields;
    // A record is line id, an unread middle part and money; 200 + 50 is the 250 expected in field
    // 7.
    EXPECT_EQ(first[2], "1,0,200;5,0,50");
    EXPECT_EQ(first[6], "2000");
    EXPECT_EQ(first[7], "250");
    // The charge is 20 x 100 = 2000, a hundredth of it is 20, so the pot stood at 500000 before
    // this spin.
    EXPECT_EQ(first[4], "500020") << "the jackpot grows by a hundredth of each charge";
    EXPECT_EQ(replies[1].fields[2], "");
    EXPECT_EQ(slot.resultFrames.size(), 2u);
}

TEST_F(ReelLoopback, AFloatingSlotSpinsOnTheMiniGameServerAndAnUnknownGameIsRefused)
{
    SFSConnectionMiniGame* mini = SFSConnectionMiniGame::getInstance();
    mini->connectToServer("localhost", local.server().miniServer().getPort());
    ASSERT_TRUE(harness.runUntil([mini] { return mini->isConnected(); }));

    GMRolller* reels = makeReels(20, 2);
    // This reply carries its symbols in field 3 and its lines in field 4, against 1 and 2 for the
    // main server's spin.
    handleSpins(CMD_MINISLOT_SPIN, reels, 3);
    reels->requestRoll(false);
    ASSERT_TRUE(harness.runUntil([&] { return replies.size() == 1; }));
    ASSERT_TRUE(replies[0].success);
    EXPECT_EQ(replies[0].fields[0], "20");
    EXPECT_EQ(replies[0].fields[7], "200000") << "20 lines at 10000";
    harness.advance(4.0);
    expectShows(reels, rounds.at(20).rounds[0].symbols);

    // Only the game index changes; the reels stay as built for 20, so the next request names a
    // game the scenario does not play.
    slot.setGameIndex(22);
    reels->requestRoll(false);
    ASSERT_TRUE(harness.runUntil([&] { return replies.size() == 2; }));
    EXPECT_FALSE(replies[1].success);
    EXPECT_EQ(replies[1].fields[0], "22");
    EXPECT_EQ(replies[1].fields[1], SlotReplies::kBadRequest);
}

TEST(SlotScenario, BrokenScenariosAreRefusedWithAReason)
{
    // The faults in turn: a list at the root, missing keys, no jackpot for the one bet, two
    // symbols for three cells, a line record of one value, and no rounds.
    const char* broken[] = {
        "[]",
        R"({"games": [{"game": 61}]})",
        R"({"games": [{"game": 61, "cells": 3, "bets": [1], "jackpots": [], "rounds": [{"symbols": [1, 2, 3]}]}]})",
        R"({"games": [{"game": 61, "cells": 3, "bets": [1], "jackpots": [1], "rounds": [{"symbols": [1, 2]}]}]})",
        R"({"games": [{"game": 61, "cells": 1, "bets": [1], "jackpots": [1], "rounds": [{"symbols": [1], "lines": [[1]]}]}]})",
        R"({"games": [{"game": 61, "cells": 1, "bets": [1], "jackpots": [1], "rounds": []}]})",
    };
    for (const char* json : broken) {
        std::string error;
        EXPECT_FALSE(SlotReplies::parseScenario(json, &error)) << json;
        EXPECT_FALSE(error.empty()) << json;
    }
    auto shipped = SlotReplies::readScenario(SlotReplies::defaultScenarioFile());
    ASSERT_TRUE(shipped);
    for (int game : {61, 62, 63, 64, 65, 20, 21}) {
        ASSERT_TRUE(shipped->count(game)) << game;
        // Picture ids count from 0, so an id equal to the number of pictures is already out of
        // range.
        const int pictures = static_cast<int>(reeltest::picturesOf(game).size());
        for (const SlotReplies::Round& round : shipped->at(game).rounds)
            for (int id : round.symbols) EXPECT_LT(id, pictures) << game;
    }
}

}  // namespace
