// The reel set on the headless harness with a recording game: the spin requests as the servers
// receive them, the column schedule, the result on the visible rows, the hold and the line display
// after it (auto spin, one line, no line, a pending bonus), refused results, the wild of themes 64
// and 65, the pulse, and the payline badges and their taps.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSendDataMiniGame.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "ReelFixture.h"
#include "engine/text/Label.h"

#include <chrono>
#include <numeric>

namespace {

using reeltest::ReelFixture;

// Drives whole reel sets frame by frame and compares what the player would see, and when, with
// times worked out from the column schedule. A recording game notes the frame of each shown result
// and button change, so delays are measured as frame differences. Most tests hand lines and then
// symbols straight to the reels; the request tests use loopback servers and read back the packets
// received. Tests that build several sets clear the screen between them, and the recorded lists
// too where they are checked again.
std::string allLines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? "," : "") + std::to_string(i);
    return text;
}

// An empty text stands for "first part", so the first part must not be empty or its separator is
// lost.
std::string fields(std::initializer_list<std::string> parts)
{
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : SEPERATOR_ELEMENT) + part;
    return text;
}

// Adds both loopback servers to the reel fixture. No test handler answers the spins here, so the
// tests clear the sent flag themselves where a reply would have done it.
class ReelRequests : public ReelFixture
{
protected:
    void SetUp() override
    {
        ReelFixture::SetUp();
        ASSERT_TRUE(servers.start());
        ASSERT_TRUE(servers.connectBoth(harness));
    }
    void TearDown() override { servers.stop(); }

    // Everything the client sent up to a ping sent now as a marker.
    std::vector<localserver::ReceivedPacket> sentUntilMarker(localserver::GameServer& server)
    {
        // Taken before the marker is sent, so a marker left from an earlier call cannot end the
        // wait.
        const size_t before = server.received().size();
        if (&server == &servers.main)
            GMSendData::getInstance()->ping();
        else  // the mini-game connection has no ping: a spin of an unknown game marks it
            GMSendDataMiniGame::getInstance()->slot_Spin(99, 0, {});
        // rfind with position 0 matches only at the start of the text, so a 99 further along does
        // not count.
        auto isMarker = [](const localserver::ReceivedPacket& p) {
            return p.command == CMD_PING || (p.command == CMD_MINISLOT_SPIN && p.fields.rfind("99", 0) == 0);
        };
        std::vector<localserver::ReceivedPacket> packets;
        // Packets on one connection arrive in the order sent, so once the marker is last,
        // everything sent before it is in the list.
        EXPECT_TRUE(harness.runUntil([&] {
            packets = server.received();
            return packets.size() > before && isMarker(packets.back());
        }));
        // Only the newest marker is removed. The list is the server's whole history, so counts in
        // a test add up from call to call, and earlier markers remain in it.
        if (!packets.empty()) packets.pop_back();
        return packets;
    }
    static size_t count(const std::vector<localserver::ReceivedPacket>& packets, const char* command)
    {
        size_t n = 0;
        for (const auto& p : packets) n += p.command == command;
        return n;
    }

    testsupport::LoopbackGameServers servers;
};

TEST_F(ReelRequests, OneSpinRequestPerReplyOnTheGamesConnection)
{
    GMRolller* reels = makeReels(61, 1);
    // The first call marks the bet as sent, and that flag makes the second call return without a
    // request or a button change until it is cleared.
    reels->requestRoll(false);
    reels->requestRoll(false);
    ASSERT_EQ(slot.buttons.size(), 1u) << "the second call touches nothing";
    EXPECT_FALSE(slot.buttons[0].enable);

    std::vector<localserver::ReceivedPacket> main = sentUntilMarker(servers.main);
    ASSERT_EQ(count(main, CMD_SLOT_SPIN), 1u);
    for (const auto& p : main)
        if (p.command == CMD_SLOT_SPIN) {
            // The fields are game, stake and line ids. The main request carries the stake one
            // lower than the value given to makeReels: 1 goes out as 0, and 2 as 1 in the auto
            // spin test.
            EXPECT_EQ(p.fields, fields({"61", "0", allLines(20)}));
        }

    // The reply clears the flag; a trial spin goes as "2005".
    reels->setIsSendedBet(false);
    reels->requestRoll(true);
    main = sentUntilMarker(servers.main);
    EXPECT_EQ(count(main, CMD_SLOT_TRIAL_SPIN), 1u);

    screen->removeAllChildren();
    // Here the stake goes out unchanged, so 0 stays 0.
    GMRolller* mini = makeReels(20, 0);
    mini->requestRoll(false);
    const auto packets = sentUntilMarker(servers.mini);
    ASSERT_EQ(count(packets, CMD_MINISLOT_SPIN), 1u);
    EXPECT_EQ(packets.back().fields, fields({"20", "0", allLines(20)}));
}

// Fifteen different ids let each visible cell prove which result index it came from.
std::vector<int> oneToFifteen()
{
    std::vector<int> ids(15);
    std::iota(ids.begin(), ids.end(), 1);
    return ids;
}

TEST_F(ReelFixture, ColumnsStartOnScheduleAndStopOnTheResultThenLinesPulseOnce)
{
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast);
        screen->removeAllChildren();
        slot.resultFrames.clear();
        slot.buttons.clear();
        // Sixteen pictures make ids 1 to 15 valid; the theme's own seven would refuse them.
        GMRolller* reels = makeReels(61, 1, reeltest::pictures("sym#%d.png", 16));
        reels->setSpeed(fast);
        reels->setLinesWin({{0, false, 100}, {3, false, 50}});
        ASSERT_TRUE(reels->setSymbols(oneToFifteen()));
        EXPECT_TRUE(reels->getIsRolling());

        const uint64_t start = harness.framesRun();
        // A value of -1 means the column has not been seen moving, so only its first moving frame
        // is recorded.
        std::vector<double> started(5, -1);
        // Sixty frames are one second, enough to see the last column start at 0.70 s.
        for (int f = 0; f < 60; ++f) {
            harness.runFrames(1);
            // The check comes after the frame has run, so a column found moving started at the
            // beginning of that frame; this is why one frame is taken off.
            for (int c = 0; c < 5; ++c)
                if (started[static_cast<size_t>(c)] < 0 && reels->getStrip(c)->getNumberOfRunningActions() > 0)
                    started[static_cast<size_t>(c)] = seconds(harness.framesRun() - start - 1);
        }
        // The bool fast picks the row, 0 for normal and 1 for fast.
        const double expected[2][5] = {{0, 0.25, 0.45, 0.60, 0.70}, {0, 1 / 12.0, 0.15, 0.20, 0.7 / 3}};
        for (int c = 0; c < 5; ++c) EXPECT_NEAR(started[static_cast<size_t>(c)], expected[fast][c], 1.5 / 60) << c;

        // The last column starts at 0.70 (0.2333) s, spins 0.6 + 16 cells and bounces 0.25 s.
        const double stop = expected[fast][4] + 0.6 + 16 * (fast ? 0.07 / 3 : 0.07) + 0.25;
        // The second already spent watching the starts is taken off, and 0.1 s is added to land
        // just past the stop.
        harness.advance(stop + 0.1 - seconds(harness.framesRun() - start));
        ASSERT_EQ(slot.resultFrames.size(), 1u);
        EXPECT_NEAR(seconds(slot.resultFrames[0] - start), stop, 2.0 / 60);
        for (int c = 0; c < 5; ++c) {
            // Result index c fills the top row, c + 5 the middle and c + 10 the bottom, and each
            // id is its index plus one.
            EXPECT_EQ(shown(reels, 2, c), c + 1);
            EXPECT_EQ(shown(reels, 1, c), c + 6);
            EXPECT_EQ(shown(reels, 0, c), c + 11);
            EXPECT_EQ(reels->getStrip(c)->getPosition(), reels->getStrip(c)->getDefaultPos());
        }
        EXPECT_TRUE(lineShowing(reels, 0) && lineShowing(reels, 3)) << "both won lines show during the hold";
        EXPECT_TRUE(reels->getIsRolling());

        // After the 1 s hold: the button comes back, then line 0 then line 3 pulse 0.8 s each.
        harness.advance(1.0);
        ASSERT_EQ(slot.buttons.size(), 1u);
        EXPECT_TRUE(slot.buttons[0].enable);
        EXPECT_FALSE(slot.buttons[0].autoSpin);
        EXPECT_NEAR(seconds(slot.buttons[0].frame - slot.resultFrames[0]), 1.0, 1.5 / 60);
        EXPECT_FALSE(reels->getIsRolling());
        EXPECT_TRUE(lineShowing(reels, 0));
        EXPECT_FALSE(lineShowing(reels, 3));
        for (int c = 0; c < 5; ++c) EXPECT_TRUE(pulsing(reels, 1, c)) << "line 0 runs through row 1";
        harness.advance(0.8);
        EXPECT_FALSE(lineShowing(reels, 0));
        EXPECT_TRUE(lineShowing(reels, 3));
        EXPECT_TRUE(pulsing(reels, 2, 2) && pulsing(reels, 1, 0));
        harness.advance(1.0);
        EXPECT_FALSE(lineShowing(reels, 0) || lineShowing(reels, 3));
        harness.advance(2.0);
        EXPECT_FALSE(lineShowing(reels, 0) || lineShowing(reels, 3)) << "the display runs once";
        EXPECT_EQ(slot.resultFrames.size(), 1u);
    }
}

TEST_F(ReelFixture, OneLineNoLineAndAPendingBonusFollowTheTable)
{
    // A lone won line or a pending bonus costs the 1 s hold; with neither, the button returns at
    // once.
    struct Case
    {
        std::vector<SlotLineWinData> lines;
        bool bonus;
        double enableAfter;  // seconds after showResult
    } cases[] = {
        {{}, false, 0},
        {{}, true, 1.0},
        {{{4, false, 10}}, false, 1.0},
    };
    for (const Case& c : cases) {
        // The trace number packs the case: 10 is one line without a bonus, 1 is a bonus without
        // lines.
        SCOPED_TRACE(c.lines.size() * 10 + c.bonus);
        screen->removeAllChildren();
        slot.resultFrames.clear();
        slot.buttons.clear();
        slot.bonus = c.bonus;
        GMRolller* reels = makeReels(61, 1);
        reels->setLinesWin(c.lines);
        ASSERT_TRUE(reels->setSymbols(std::vector<int>(15, 1)));
        // The result shows at about 2.67 s and a hold ends at about 3.67 s, so at 4 s a wrongly
        // started line display would still be pulsing.
        harness.advance(4.0);
        ASSERT_EQ(slot.resultFrames.size(), 1u);
        ASSERT_EQ(slot.buttons.size(), 1u);
        EXPECT_NEAR(seconds(slot.buttons[0].frame - slot.resultFrames[0]), c.enableAfter, 1.5 / 60);
        for (int col = 0; col < 5; ++col) EXPECT_FALSE(pulsing(reels, 1, col)) << "no line-by-line display";
    }
}

TEST_F(ReelRequests, WithAutoSpinTheNextSpinLeavesAtTheEndOfTheHold)
{
    GMRolller* reels = makeReels(61, 2);
    reels->setIsAutoSpin(true);
    reels->requestRoll(false);
    ASSERT_EQ(count(sentUntilMarker(servers.main), CMD_SLOT_SPIN), 1u);
    // Stands in for the reply; without it the flag would block the automatic request at the end of
    // the hold.
    reels->setIsSendedBet(false);
    reels->setLinesWin({{0, false, 100}, {1, false, 100}});
    ASSERT_TRUE(reels->setSymbols(std::vector<int>(15, 2)));
    // The result shows at about 2.67 s and the hold lasts until about 3.67 s, so this point lies
    // inside the hold and the next second passes its end.
    harness.advance(3.0);
    ASSERT_EQ(slot.resultFrames.size(), 1u);
    EXPECT_EQ(count(sentUntilMarker(servers.main), CMD_SLOT_SPIN), 1u) << "still holding";
    harness.advance(1.0);
    const auto sent = sentUntilMarker(servers.main);
    // The history still contains the first spin, so 2 means exactly one new request.
    ASSERT_EQ(count(sent, CMD_SLOT_SPIN), 2u);
    EXPECT_EQ(sent.back().fields, fields({"61", "1", allLines(20)}));
    ASSERT_EQ(slot.buttons.size(), 3u);  // off, on at the end of the hold, off for the next spin
    EXPECT_TRUE(slot.buttons[1].enable && slot.buttons[1].autoSpin);
    EXPECT_FALSE(slot.buttons[2].enable);
    harness.advance(0.2);
    // The next spin has taken over, so the two won lines must be hidden and must not go on to
    // pulse one by one.
    EXPECT_FALSE(lineShowing(reels, 0) || lineShowing(reels, 1));
    for (int col = 0; col < 5; ++col) EXPECT_FALSE(pulsing(reels, 1, col));
}

TEST_F(ReelFixture, AResultOfTheWrongSizeOrAnUnknownSymbolMovesNothing)
{
    GMRolller* reels = makeReels(61, 1);
    std::vector<int> withSeven(15, 1);
    withSeven[9] = 7;  // theme 61 has pictures 0 to 6
    for (const std::vector<int>& ids : {std::vector<int>(14, 1), std::vector<int>(16, 1), withSeven,
                                        std::vector<int>(15, -1), std::vector<int>{}}) {
        // The refusal has to come before anything moves, so both the rolling state and the strips
        // are checked after a few frames.
        EXPECT_FALSE(reels->setSymbols(ids)) << ids.size();
        harness.advance(0.1);
        EXPECT_FALSE(reels->getIsRolling());
        EXPECT_FALSE(anyStripMoving(reels));
    }
    // Longer than a full spin of about 2.67 s, so a result started in spite of the refusal would
    // have been recorded by now.
    harness.advance(3.0);
    EXPECT_TRUE(slot.resultFrames.empty());
    // A result arriving while the reels still turn is refused too.
    ASSERT_TRUE(reels->setSymbols(std::vector<int>(15, 3)));
    // At 0.5 s the columns are still turning; the refused 4s must leave the running result of 3s
    // untouched.
    harness.advance(0.5);
    EXPECT_FALSE(reels->setSymbols(std::vector<int>(15, 4)));
    harness.advance(3.0);
    EXPECT_EQ(shown(reels, 0, 0), 3);
    EXPECT_EQ(slot.resultFrames.size(), 1u);
}

TEST_F(ReelFixture, TheWildOfThemeSixtyFourTakesTheCellsAboveThreeAndDelaysTheResult)
{
    // Column 0 stops on 0 (bottom), 5 (middle), 2 (top); the other columns show 1 to 3 only.
    std::vector<int> ids = {2, 1, 2, 3, 1, 5, 2, 3, 1, 2, 0, 3, 1, 2, 3};
    // Indexed by game - 63: entry 0 is the theme without the spreading wild, entry 1 the one with
    // it.
    double resultAt[2] = {0, 0};
    for (int game : {63, 64}) {
        screen->removeAllChildren();
        slot.resultFrames.clear();
        GMRolller* reels = makeReels(game, 1);
        const uint64_t start = harness.framesRun();
        ASSERT_TRUE(reels->setSymbols(ids));
        // Theme 64 shows its result 0.25 s later than the usual 2.67 s, so 3.2 s covers both
        // themes.
        harness.advance(3.2);
        ASSERT_EQ(slot.resultFrames.size(), 1u) << game;
        resultAt[game - 63] = seconds(slot.resultFrames[0] - start);
        EXPECT_EQ(shown(reels, 0, 0), 0) << game;
        // The wild in the bottom cell turns the 5 into 0 because 5 is above three; the 2 in the
        // top cell stays.
        EXPECT_EQ(shown(reels, 1, 0), game == 64 ? 0 : 5) << game;
        EXPECT_EQ(shown(reels, 2, 0), 2) << game;
        // Column 1 holds no 0, so its cells keep their result in both themes.
        EXPECT_EQ(shown(reels, 1, 1), 2) << game;
        EXPECT_EQ(reels->getStrip(0)->getWild() != nullptr, game == 64);
        if (game == 64) {
            EXPECT_EQ(reels->getStrip(0)->getItem(1)->getNameOfItems(), "aladin_item#_0.png");
            EXPECT_FALSE(reels->getStrip(0)->getWild()->isVisible()) << "hidden after its 0.3 s";
        }
    }
    EXPECT_NEAR(resultAt[1] - resultAt[0], 0.25, 1.5 / 60);
}

TEST_F(ReelFixture, PicturesLoadWithoutTheirHashAndAPulseScalesTwice)
{
    bool done = false;
    GMImageManager::getInstance()->load_plist(kPathLanQuePhuong, kKeyLanQuePhuong,
                                              [&](const std::string&, const std::string&, bool) { done = true; });
    // The load finishes through a callback that writes to the local done, so the test must wait
    // before it asks for frames.
    ASSERT_TRUE(harness.runUntil([&] { return done; }));
    GMRolllerItem* item = GMRolllerItem::create();
    screen->addChild(item);
    item->loadItemByName(kKeyLanQuePhuong, "chuadao_item#_4.png", 4);
    eng::SpriteFrame* expected = GMImageManager::getInstance()->spriteFrame(kKeyLanQuePhuong, "chuadao_item_4.png");
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(item->getPicture()->getSpriteFrame(), expected);
    EXPECT_EQ(item->getIndexOfItems(), 4);
    // The item keeps the name as it was given, hash included; only the frame lookup drops the
    // hash.
    EXPECT_EQ(item->getNameOfItems(), "chuadao_item#_4.png");

    item->showResultEffect(0.8f);
    // The 0.8 s splits into four steps of 0.2 s: up to 1.1, back to 1, and the same again.
    const float expectedScale[] = {1.1f, 1.0f, 1.1f, 1.0f};
    for (float scale : expectedScale) {
        harness.advance(0.2);
        EXPECT_NEAR(item->getPicture()->getScale(), scale, 0.01f);
    }
    EXPECT_EQ(item->getPicture()->getNumberOfRunningActions(), 0u);
}

TEST_F(ReelFixture, BadgesStandWhereTheTablesPutThem)
{
    const float h = 509.0f / 3;
    GMRolller* reels = makeReels(61, 1);
    SlotLineGroup* layer = reels->getLineGroup();
    // The line layer hangs on the screen and not on the reel set, so its position is in screen
    // coordinates.
    ASSERT_EQ(layer->getParent(), screen);
    EXPECT_EQ(layer->getLocalZOrder(), 6);
    EXPECT_EQ(layer->getPosition(), eng::Vec2(140, 120));
    ASSERT_EQ(layer->getLines().size(), 20u);

    SlotLineSprite* four = layer->findLineByID(3);
    ASSERT_NE(four, nullptr);
    EXPECT_TRUE(four->isBadgeLeft());
    // Id 3 is the second of the four left badges on row 1 (0, 3, 4, 9), which puts it 20 below the
    // row centre; its label is the id plus one.
    EXPECT_EQ(four->getBadge()->getPosition(), eng::Vec2(-18, 1.5f * h - 20));
    EXPECT_TRUE(harness.findByText("4", four->getBadge()));
    const int rightRowOne[] = {12, 13, 16, 17};
    const float offsets[] = {20, -20, 60, -60};
    for (int i = 0; i < 4; ++i) {
        SlotLineSprite* line = layer->findLineByID(rightRowOne[i]);
        EXPECT_FALSE(line->isBadgeLeft());
        EXPECT_EQ(line->getBadge()->getPosition(), eng::Vec2(1059 + 18, 1.5f * h + offsets[i])) << rightRowOne[i];
    }

    // Segments: badge -> centre of (column 0, row 1), then through rows 1, 1, 2, 1, 1.
    const auto& pieces = four->getDrawing()->getChildren();
    // One piece from the badge and four between the five columns.
    ASSERT_EQ(pieces.size(), 5u);
    const float w = 1059.0f / 5;
    const eng::Vec2 badge = four->getBadge()->getPosition();
    const eng::Vec2 first(0.5f * w, 1.5f * h), third(2.5f * w, 2.5f * h);
    EXPECT_EQ(pieces.at(0)->getPosition(), badge);
    EXPECT_NEAR(pieces.at(0)->getRotation(), GMCommon::getAngle(first, badge), 1e-4);
    EXPECT_NEAR(pieces.at(0)->getContentSize().height, badge.distance(first), 1e-3);
    EXPECT_FLOAT_EQ(pieces.at(0)->getContentSize().width, 30);
    EXPECT_EQ(pieces.at(2)->getPosition(), eng::Vec2(1.5f * w, 1.5f * h));
    EXPECT_NEAR(pieces.at(2)->getRotation(), GMCommon::getAngle(third, pieces.at(2)->getPosition()), 1e-4);
    // The anchor is the middle of the bottom edge, so the position is where a piece starts, and
    // rotation swings its height towards the end point.
    EXPECT_EQ(pieces.at(0)->getAnchorPoint(), eng::Vec2(0.5f, 0));

    for (int game : {63, 64}) {
        screen->removeAllChildren();
        GMRolller* tg = makeReels(game, 1);
        ASSERT_EQ(tg->getLineGroup()->getLines().size(), 25u);
        // Twelve badges on the right centre on index 5.5, so index 1 stands 4.5 x 35 = 157.5 above
        // the middle row's centre.
        const float secondFromTop = 1.5f * h - (1 - 5.5f) * 35;
        SlotLineSprite* atPlace = nullptr;
        for (SlotLineSprite* line : tg->getLineGroup()->getLines())
            if (!line->isBadgeLeft() && line->getBadge()->getPosition() == eng::Vec2(1059 + 18, secondFromTop))
                atPlace = line;
        ASSERT_NE(atPlace, nullptr) << game;
        // The line index counts from 0 and the badge order from 1, hence the plus one.
        EXPECT_EQ(atPlace->getIndexLine() + 1, game == 64 ? 4 : 5);
    }
}

TEST_F(ReelFixture, ABadgeTapShowsItsLineTwoSecondsAndNeverCutsALongerShow)
{
    GMRolller* reels = makeReels(61, 1);
    SlotLineSprite* line = reels->getLineGroup()->findLineByID(3);
    EXPECT_FALSE(lineShowing(reels, 3));
    testsupport::tapNode(harness, line->getBadge());
    EXPECT_TRUE(lineShowing(reels, 3));
    // Checks at 1.9 s and 2.1 s bracket the two seconds.
    harness.advance(1.9);
    EXPECT_TRUE(lineShowing(reels, 3));
    harness.advance(0.2);
    EXPECT_FALSE(lineShowing(reels, 3));
    EXPECT_TRUE(line->getBadge()->isVisible()) << "always shown in theme 61";

    // The tap comes with one second of the five left. At 5.1 s the line must be gone; a restarted
    // timer would have kept it until 6 s.
    reels->getLineGroup()->showLineById(3, 5.0f);
    harness.advance(4.0);
    testsupport::tapNode(harness, line->getBadge());
    harness.advance(1.1);
    EXPECT_FALSE(lineShowing(reels, 3)) << "the tap did not restart the timer";
}

TEST_F(ReelFixture, FloatingSlotBadgesShowOnlyWithTheirLine)
{
    for (int game : {20, 21}) {
        screen->removeAllChildren();
        GMRolller* reels = makeReels(game, 0);
        ASSERT_EQ(reels->getLineGroup()->getLines().size(), 20u);
        SlotLineSprite* line = reels->getLineGroup()->findLineByID(5);
        EXPECT_FALSE(line->getBadge()->isVisible()) << game;
        EXPECT_FLOAT_EQ(line->getBadge()->getPosition().x, -25) << game;
        // The badge is hidden, so a tap at its place must not bring up the line.
        testsupport::tapNode(harness, line->getBadge());
        EXPECT_FALSE(lineShowing(reels, 5)) << game;

        reels->getLineGroup()->showLineById(5, 1.0f);
        EXPECT_TRUE(line->getBadge()->isVisible());
        harness.advance(1.1);
        EXPECT_FALSE(line->getBadge()->isVisible());
        EXPECT_FALSE(lineShowing(reels, 5));
        // The first piece tells the stroke width, which differs between the two floating games.
        const float width = line->getDrawing()->getChildren().at(0)->getContentSize().width;
        EXPECT_FLOAT_EQ(width, game == 20 ? 9 : 30);
    }
}

TEST_F(ReelFixture, ALineTableWithoutBadgePlacesDrawsItsLinesWithoutBadges)
{
    slot.setGameIndex(61);
    GMRolller* reels = GMRolller::create();
    // Built by hand, not with makeReels, so that the test can pass its own line table to addLines.
    reels->setGMSlot(&slot);
    screen->addChild(reels);
    reels->initWithData(1059, 509, 3, 5, 180, 180, 7);
    // Every line starts and ends on row 0: ten badges per side on one row, which has no points.
    std::vector<SlotLineData> flat;
    for (int id = 0; id < 20; ++id) flat.push_back({id, {0, 0, 1, 0, 0}});
    reels->addLines(flat);
    ASSERT_EQ(reels->getLineGroup()->getLines().size(), 20u);
    SlotLineSprite* line = reels->getLineGroup()->findLineByID(0);
    EXPECT_FALSE(line->getBadge()->isVisible());
    // Without a badge the line starts at the first cell, leaving the four pieces between five
    // columns.
    EXPECT_EQ(line->getDrawing()->getChildren().size(), 4u);
    // One log line covers the whole table, although all twenty lines lack a place.
    EXPECT_EQ(harness.countLogLines("no badge place"), 1);
    reels->getLineGroup()->showLineById(0, 1.0f);
    EXPECT_TRUE(lineShowing(reels, 0));
}

}  // namespace
