// The table's time-in-game counter and jackpot badge on the test table (table 77, zone 5, own id
// 22, money type 1): what entering builds and asks, the counting and its reward request, the
// event window's local events, the badge's jackpot, daily window and wins, and the switch off.
#include "Classes/account/GMEventUI3InGame.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/GMTextTemplate.h"
#include "Classes/tables/GMHukVangInGame2.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMToast.h"
#include "engine/text/Label.h"
#include "support/TableHarness.h"
#include "support/TestPanel.h"
#include "support/TestTableScene.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testsupport::fields;
using testsupport::records;
using testsupport::SentRequest;
using testsupport::TableHarness;
using testsupport::TestTableScene;

// Feeds server messages, local events and game time to a test table scene, then checks the labels,
// toasts and requests that come out. The fixture turns the extras on but leaves entering to each
// test, because the scene settles what to build and ask for as it is entered. Two kinds of time
// are in play: advance() runs the timers, while setWallMillis() sets the clock that the badge
// holds against its daily window. Reading table.sent() empties it, so a check covers just what was
// sent since the previous reading. A separate test at the end covers the text templates without a
// scene.
constexpr int64_t kHour = 3600000;
constexpr int64_t kDay = 24 * kHour;
// A whole multiple of kDay (20454 of them), so it is midnight in UTC and an hour of the day is
// reached by adding that many kHour.
constexpr int64_t kMidnight = 1767225600000LL;  // day D, 00:00

// Keeps order and repeats, so the size of the result counts the requests of that code. Passing
// table.sent() straight in uses up the whole log: requests with other codes are gone afterwards.
std::vector<SentRequest> only(const std::vector<SentRequest>& sent, const std::string& code)
{
    std::vector<SentRequest> out;
    std::copy_if(sent.begin(), sent.end(), std::back_inserter(out), [&](const SentRequest& r) { return r.code == code; });
    return out;
}

class TableExtras : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(table.start());
        ASSERT_TRUE(testsupport::loadSheet(table.harness, kPathGameData, kKeyGameData));
        GMCommon::getInstance()->setEnableChangeRevedoz(true);
        GMCommon::getInstance()->mZoneJackpot[TableHarness::kZone] = true;
        // Comes back as the third field of the reward request "107", which lets the tests check
        // that the current event is named.
        GMEventUI3InGame::mCurrentIDTimeOnline = "ev7";
    }
    // These are a singleton's settings and a static, which outlive the fixture and would otherwise
    // change how tables in later tests are built.
    void TearDown() override
    {
        GMCommon::getInstance()->setEnableChangeRevedoz(false);
        GMCommon::getInstance()->mZoneJackpot[TableHarness::kZone] = false;
        GMEventUI3InGame::mCurrentIDTimeOnline.clear();
    }
    // Kept out of SetUp so that a test can first change a switch or register a panel factory, both
    // of which take effect on entry.
    void enter()
    {
        scene = TestTableScene::create();
        table.enter(scene);
    }
    // Entered, seated in a deal, with the server's state: count `count`, next step `next`.
    void inDeal(int count, int next)
    {
        // The order counts: the player must be seated and dealt in, and the server's count and
        // step known, before the start of the game is signalled, since counting begins just for a
        // player in the deal. The entry's requests are dropped first.
        enter();
        table.sent();
        GMUserData me;
        me.userId = TableHarness::kMe;
        me.name = "player22";
        me.waiting = false;
        me.inDeal = true;
        scene->seatPlayers({me});
        table.give(CMD_COMMIT_TIME_IN_GAME, fields({std::to_string(count), std::to_string(next)}));
        scene->doEventTimeStartGame();
    }
    // Posts a local event as the event window would. The value is written before pack(), and two
    // frames are run so that the scene has handled the event when this returns.
    void postLocal(const char* code, int value, bool success = true)
    {
        GMJsonMessage message(code);
        message.setSuccess(success);
        message.writeInt(value);
        message.pack();
        GMCommon::notificationGMEvent(message);
        table.harness.runFrames(2);
    }
    // A tap, with the wait of the mini-game connection (which the harness does not serve) out of
    // the way.
    void tap(eng::Node* node)
    {
        if (eng::Node* wait = table.harness.findByName("dialog_wait_mini")) wait->setVisible(false);
        table.tapNode(node);
    }
    std::string counter() const { return scene->getLbTimeInGame()->getString(); }
    // Looks at direct children of the scene in child order; the test of the jackpot wins relies on
    // that order to match toasts to records.
    std::vector<GMToast*> toasts() const
    {
        std::vector<GMToast*> out;
        for (eng::Node* child : scene->getChildren())
            if (auto* toast = dynamic_cast<GMToast*>(child)) out.push_back(toast);
        return out;
    }

    TableHarness table;
    // Null until enter() or inDeal() has run, so a test must call one of them before using it.
    TestTableScene* scene = nullptr;
};

TEST_F(TableExtras, EntryBuildsTheExtrasAndAsksForTheirState)
{
    enter();
    // Without the event window the button says it is coming.
    tap(scene->getBtnEventList());
    EXPECT_EQ(table.toast(), GMCommon::getInstance()->getStringforKey("func_comingsoon"));
    // Compares the whole list, so it also fixes the order of the three requests and shows that the
    // tap before it sent nothing.
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"111", {"5"}}, {"113", {"5"}}, {"106", {"5", "0"}}}));
    ASSERT_NE(scene->getBtnEventList(), nullptr);
    EXPECT_EQ(counter(), "00:00");
    ASSERT_NE(scene->getHukVang(), nullptr);
    EXPECT_FALSE(scene->getHukVang()->isVisible());
    EXPECT_EQ(scene->getHukVang()->getPosition(), eng::Vec2(69.35f, 620.12f));

    // The jackpot is asked for every 6 s.
    table.harness.advance(6.05);
    // The poll at 6 s falls inside the first 6.05 s and the one at 12 s inside the next six, so
    // each reading holds exactly one request.
    EXPECT_EQ(only(table.sent(), "111"), (std::vector<SentRequest>{{"111", {"5"}}}));
    table.harness.advance(6.0);
    EXPECT_EQ(only(table.sent(), "111").size(), 1u);
}

TEST_F(TableExtras, AZoneWithoutAJackpotAsksOnlyForTheTime)
{
    // Erased instead of set to false, so this covers a zone that has no entry at all. The 7 s
    // below run past the time of the first poll.
    GMCommon::getInstance()->mZoneJackpot.erase(TableHarness::kZone);
    enter();
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"106", {"5", "0"}}}));
    table.harness.advance(7);
    EXPECT_TRUE(only(table.sent(), "111").empty());
}

TEST_F(TableExtras, TheEventWindowComesFromItsSlotWithTheGiftLabel)
{
    eng::Label* given = nullptr;
    // Registered before enter(), because the window is made while the scene is entered. The
    // factory notes the first badge label it is handed, which must be the scene's own gift label.
    GMRegistry::getInstance()->setScenePanelFactory(GMEventUI3InGame::kPanelName,
                                                    [&given](GMBaseScene*, const GMRegistry::BadgeLabels& badges) {
                                                        given = badges.empty() ? nullptr : badges.at(0);
                                                        return eng::Node::create();
                                                    });
    enter();
    ASSERT_NE(scene->getEventWindow(), nullptr);
    EXPECT_EQ(given, scene->getLbNewGift());
    EXPECT_FALSE(scene->getEventWindow()->isVisible());
    EXPECT_EQ(scene->getEventWindow()->getPosition(), eng::Vec2(20, 80));
    tap(scene->getBtnEventList());
    EXPECT_TRUE(scene->getEventWindow()->isVisible());
    // The button toggles: the second tap closes the window that the first one opened.
    tap(scene->getBtnEventList());
    EXPECT_FALSE(scene->getEventWindow()->isVisible());
}

TEST_F(TableExtras, ADealCountsUpToTheStepAndAsksForItsRewardOnce)
{
    // The count starts at 0 with the step at 30. After 29.5 s there have been 29 ticks, so the
    // label reads 00:29 and nothing is asked. Five seconds more pass the step, yet the count stays
    // at 30 and one request goes out, with zone 5, step 30 and the event id.
    inDeal(0, 30);
    table.harness.advance(29.5);
    EXPECT_EQ(counter(), "00:29");
    EXPECT_TRUE(only(table.sent(), "107").empty());
    table.harness.advance(5);
    EXPECT_EQ(only(table.sent(), "107"), (std::vector<SentRequest>{{"107", {"5", "30", "ev7"}}}));
    EXPECT_EQ(counter(), "00:30");
    EXPECT_EQ(scene->mTimeInGameCount, 30);
    EXPECT_FALSE(scene->mIsCountingTime);
    // The end of a game whose count has stopped sends nothing.
    scene->doEventTimeGameOver();
    EXPECT_TRUE(only(table.sent(), "106").empty());
}

TEST_F(TableExtras, TargetsAndEndsOfGames)
{
    // No target: the count goes on and never asks.
    inDeal(0, 0);
    // A next step of 0 means no target. 65.5 s give 65 ticks, shown as 01:05, and the end of the
    // game reports the same 65.
    table.harness.advance(65.5);
    EXPECT_EQ(counter(), "01:05");
    EXPECT_TRUE(only(table.sent(), "107").empty());
    // The end of the game reports the count and stops it.
    scene->doEventTimeGameOver();
    EXPECT_EQ(only(table.sent(), "106"), (std::vector<SentRequest>{{"106", {"5", "65"}}}));
    table.harness.advance(3);
    EXPECT_EQ(counter(), "01:05");
    scene->doEventTimeGameOver();
    EXPECT_TRUE(only(table.sent(), "106").empty()) << "not counting: nothing to report";

    // A count already past the target asks at the next tick, for the target.
    table.give(CMD_COMMIT_TIME_IN_GAME, fields({"40", "30"}));
    scene->doEventTimeStartGame();
    table.harness.advance(1.05);
    EXPECT_EQ(only(table.sent(), "107"), (std::vector<SentRequest>{{"107", {"5", "30", "ev7"}}}));
    EXPECT_EQ(counter(), "00:30");
}

// Two separate conditions are checked: without a seat there is no count, and a seat alone is not
// enough, because this player is seated without the inDeal mark that inDeal() sets.
TEST_F(TableExtras, AWatcherOrAPlayerOutOfTheDealDoesNotCount)
{
    enter();
    scene->doEventTimeStartGame();
    EXPECT_FALSE(scene->mIsCountingTime) << "no seat";
    GMUserData me;
    me.userId = TableHarness::kMe;
    me.name = "player22";
    scene->seatPlayers({me});
    scene->doEventTimeStartGame();
    EXPECT_FALSE(scene->mIsCountingTime) << "seated, not dealt in";
}

TEST_F(TableExtras, TheEventWindowStopsResumesAndResetsTheCount)
{
    // A step of 100 lies out of reach of this test, so no reward request stops the count and each
    // change comes from the events posted.
    inDeal(0, 100);
    // Stopped: the running count goes on to the end of the game; the next deal does not count.
    postLocal(EVENT_CONFIRM_TIME_CALLEVENT, 0);
    EXPECT_TRUE(scene->mIsTimeEventStopped);
    EXPECT_TRUE(scene->mIsCountingTime);
    // Ending the game stops the running count; the start that follows must not begin a new one
    // while the stop from the event window holds.
    scene->doEventTimeGameOver();
    scene->doEventTimeStartGame();
    EXPECT_FALSE(scene->mIsCountingTime);
    // Other values change nothing; 1 resumes, counting at once for a player in the deal.
    postLocal(EVENT_CONFIRM_TIME_CALLEVENT, 7);
    EXPECT_TRUE(scene->mIsTimeEventStopped);
    postLocal(EVENT_CONFIRM_TIME_CALLEVENT, 1);
    EXPECT_FALSE(scene->mIsTimeEventStopped);
    EXPECT_TRUE(scene->mIsCountingTime);
    // A refused reward gives the count to go on from; the next step arrives on its own.
    postLocal(EVENT_CONFIRM_TIME_CALLEVENT, 75, false);
    EXPECT_EQ(scene->mTimeInGameCount, 75);
    EXPECT_EQ(counter(), "01:15");
    postLocal(GMBaseGameScene::kEventTimeInGameNextStep, 120);
    EXPECT_EQ(scene->m_nextTimeInGame, 120);
    postLocal(GMBaseGameScene::kEventTimeInGameNextStep, 5, false);
    EXPECT_EQ(scene->m_nextTimeInGame, 120) << "a refused step changes nothing";
}

TEST_F(TableExtras, ARefusedCommitIsAToast)
{
    enter();
    // The payload of a refusal is the message itself, shown unchanged in the toast. With no
    // accepted state received, the count stands at -1 and not at 0.
    table.give(CMD_COMMIT_TIME_IN_GAME, "Thời gian chơi không hợp lệ", false);
    EXPECT_EQ(table.toast(), "Thời gian chơi không hợp lệ");
    EXPECT_EQ(scene->mTimeInGameCount, -1);
}

TEST_F(TableExtras, TheJackpotShowsWithDotsAndTheBadgeOpensTheInformation)
{
    int made = 0;
    GMRegistry::getInstance()->setScenePanelFactory(GMBaseGameScene::kPanelHukVangHelp,
                                                    [&made](GMBaseScene*, const GMRegistry::BadgeLabels&) {
                                                        ++made;
                                                        return testsupport::TestPanel::create();
                                                    });
    enter();
    table.give(CMD_ZONE_JACKPOT, "123456789", false);
    EXPECT_FALSE(scene->getHukVang()->isVisible()) << "a refused value is ignored";
    table.give(CMD_ZONE_JACKPOT, "123456789");
    EXPECT_EQ(scene->getHukVang()->getValueLabel()->getString(), "123.456.789");
    EXPECT_TRUE(scene->getHukVang()->isVisible());
    tap(scene->getHukVang());
    // Unlike the event button, the badge does not toggle: after a second tap the same window is
    // still visible.
    tap(scene->getHukVang());
    EXPECT_EQ(made, 1) << "the information window is made once";
    ASSERT_NE(scene->getHukVangHelp(), nullptr);
    EXPECT_TRUE(scene->getHukVangHelp()->isVisible());
}

// Each row sets the wall clock, sends the campaign's start and end with the hours of the daily
// window, and checks the state and countdown the badge works out from them.
TEST_F(TableExtras, TheDailyWindowAtFixedClocks)
{
    enter();
    struct Row
    {
        const char* what;
        double start, end;
        // Hours of the day: 20 and 22 mean a window open from 20:00 up to 22:00, on each day of
        // the campaign.
        int first, last;
        int64_t now;
        bool visible;
        int state;
        // Null for the row where the badge is hidden; the label checks are then skipped.
        const char* text;
        eng::Color4B colour;
    };
    const double d = static_cast<double>(kMidnight);
    const eng::Color4B green(33, 236, 33, 255);
    // Before the campaign the countdown runs to its start, not to the first window: 25 hours and
    // 61 seconds give 25:01:01, with the hours going past 24. At 19:00 it runs to 20:00, at 21:00
    // to 22:00, and at 23:00 to 20:00 the next day, 21 hours on. On the last day the next window
    // would open after the end, so the badge hides. The last row starts 20000 days back,
    // 1728000000000 ms, beyond 32 bits, and must give the same as the plain row inside the window.
    const Row rows[] = {
        {"before the campaign", d, d + 3 * kDay, 20, 22, kMidnight - kDay - kHour - 61000, true, 0, "25:01:01",
         eng::Color4B::WHITE},
        {"before today's window", d, d + 3 * kDay, 20, 22, kMidnight + 19 * kHour, true, 1, "01:00:00",
         eng::Color4B::YELLOW},
        {"inside it", d, d + 3 * kDay, 20, 22, kMidnight + 21 * kHour, true, 2, "01:00:00", green},
        {"after it, days left", d, d + 3 * kDay, 20, 22, kMidnight + 23 * kHour, true, 3, "21:00:00",
         eng::Color4B::YELLOW},
        {"after it on the last day", d, d + 3 * kDay, 20, 22, kMidnight + 2 * kDay + 23 * kHour, false, 4, nullptr,
         eng::Color4B::YELLOW},
        {"start decades ago", d - 20000.0 * kDay, d + 3 * kDay, 20, 22, kMidnight + 21 * kHour, true, 2, "01:00:00",
         green},
    };
    GMHukVangInGame2* badge = scene->getHukVang();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Set before the message is given, because the badge reads the clock when the detail
        // arrives.
        table.harness.clock().setWallMillis(r.now);
        table.give(CMD_JACKPOT_DETAIL, fields({"0", GMCommon::doubleToStr(r.start), GMCommon::doubleToStr(r.end),
                                               std::to_string(r.first), std::to_string(r.last)}));
        EXPECT_EQ(badge->isVisible(), r.visible);
        EXPECT_EQ(badge->getState(), r.state);
        if (r.text) {
            EXPECT_EQ(badge->getTimeLabel()->getString(), r.text);
            EXPECT_EQ(badge->getTimeLabel()->getTextColor(), r.colour);
        }
    }
    // Inconsistent times or hours hide the badge.
    for (const auto& detail : {fields({"0", "2000", "1000", "1", "2"}), fields({"0", "1000", "2000", "5", "5"})}) {
        // Shown by hand first, so that being hidden afterwards is the work of this message and not
        // left over from the one before.
        badge->setVisible(true);
        table.give(CMD_JACKPOT_DETAIL, detail);
        EXPECT_FALSE(badge->isVisible()) << detail;
    }
    // Hidden at the campaign's end, the next value shows it again with its countdown stopped.
    table.harness.clock().setWallMillis(kMidnight + 4 * kDay);
    table.give(CMD_JACKPOT_DETAIL, fields({"0", GMCommon::doubleToStr(d), GMCommon::doubleToStr(d + 3 * kDay), "20", "22"}));
    EXPECT_FALSE(badge->isVisible());
    table.give(CMD_ZONE_JACKPOT, "5000");
    EXPECT_TRUE(badge->isVisible());
    EXPECT_FALSE(badge->isScheduled(GMHukVangInGame2::kTimerKey));
}

TEST_F(TableExtras, TheCountdownTicksAndMovesToTheNextWindow)
{
    enter();
    GMHukVangInGame2* badge = scene->getHukVang();
    const double d = static_cast<double>(kMidnight);
    // Two seconds before the window closes at 22:00, hence the 00:00:02 below.
    table.harness.clock().setWallMillis(kMidnight + 22 * kHour - 2000);
    table.give(CMD_JACKPOT_DETAIL, fields({"0", GMCommon::doubleToStr(d), GMCommon::doubleToStr(d + 3 * kDay), "20", "22"}));
    EXPECT_EQ(badge->getTimeLabel()->getString(), "00:00:02");
    table.harness.advance(1.02);
    EXPECT_EQ(badge->getTimeLabel()->getString(), "00:00:01");
    // Puts the clock exactly on the closing hour. The next tick must count 22:00 as closed and
    // turn to the following day's opening at 20:00, 22 hours away.
    table.harness.clock().setWallMillis(kMidnight + 22 * kHour);
    table.harness.advance(1.0);
    EXPECT_EQ(badge->getState(), 3) << "the window closed: waiting for tomorrow's";
    EXPECT_EQ(badge->getTimeLabel()->getString(), "22:00:00");
}

TEST_F(TableExtras, JackpotWinsGiveOneToastEachAndTheOwnWinAsksForTheMoney)
{
    enter();
    table.sent();
    // The third field is the amount won, the fourth the pot afterwards and the last the jackpot's
    // title, as the toast texts and the badge value below show.
    const std::string own = fields({"22", "player22", "500000", "1000000", "Hũ Tiến Lên"});
    // The name and the title look like placeholders on purpose of the check: filling the template
    // in several passes would turn "Hũ #2" into "Hũ 250.000".
    const std::string other = fields({"31", "#3", "250000", "1200000", "Hũ #2"});
    table.give(CMD_JACKPOT_WON, records({own, other}));
    const std::vector<GMToast*> shown = toasts();
    ASSERT_EQ(shown.size(), 2u);
    // Toasts from one message are stacked 60 units apart, so the second does not cover the first.
    EXPECT_FLOAT_EQ(shown[1]->getPositionY() - shown[0]->getPositionY(), 60.0f);
    GMCommon* common = GMCommon::getInstance();
    EXPECT_EQ(shown[0]->getLabel()->getString(),
              GMTextTemplate::fill(common->getRevedozForKey("k9x_jack_success1"), {"Hũ Tiến Lên", "500.000"}));
    const std::string second = shown[1]->getLabel()->getString();
    EXPECT_EQ(second, GMTextTemplate::fill(common->getRevedozForKey("k9x_jack_success2"), {"Hũ #2", "250.000", "#3"}));
    EXPECT_NE(second.find("#3"), std::string::npos) << "the winner's name shows as written: " << second;
    EXPECT_NE(second.find("Hũ #2"), std::string::npos) << second;
    // The badge takes the pot of the last record, 1200000, and not that of the own win before it.
    EXPECT_EQ(scene->getHukVang()->getValueLabel()->getString(), "1.200.000");
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"121002", {"22"}}}));

    // Refused or empty: nothing.
    scene->removeChildByName(GMBaseScene::kToastName);
    scene->removeChildByName(GMBaseScene::kToastName);
    table.give(CMD_JACKPOT_WON, records({own}), false);
    table.give(CMD_JACKPOT_WON, "");
    EXPECT_TRUE(toasts().empty());
    EXPECT_TRUE(table.sent().empty());

    // A runaway list: toasts only while they start on the screen, one money request, and the
    // pot of the last win.
    std::vector<std::string> many(2000, own);
    many.push_back(other);
    table.give(CMD_JACKPOT_WON, records(many));
    const std::vector<GMToast*> stacked = toasts();
    ASSERT_FALSE(stacked.empty());
    EXPECT_LT(stacked.size(), 20u);
    for (GMToast* toast : stacked) EXPECT_LT(toast->getPositionY(), scene->getVisibleSize().height);
    EXPECT_EQ(scene->getHukVang()->getValueLabel()->getString(), "1.200.000");
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"121002", {"22"}}}));
}

TEST_F(TableExtras, WithTheSwitchOffThereAreNoExtras)
{
    // Undoes what SetUp turned on, and does so before enter(), when the scene settles whether to
    // build the extras. The two jackpot requests still go out; the time request "106" does not.
    GMCommon::getInstance()->setEnableChangeRevedoz(false);
    enter();
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"111", {"5"}}, {"113", {"5"}}})) << "no time asked";
    EXPECT_EQ(scene->getBtnEventList(), nullptr);
    EXPECT_EQ(scene->getLbTimeInGame(), nullptr);
    EXPECT_EQ(scene->getHukVang(), nullptr);
    // Messages can still arrive when there is no badge to show them; they must pass without a
    // toast, a request or a use of the null badge.
    table.give(CMD_JACKPOT_WON, records({fields({"31", "player31", "250000", "1200000", "Hũ"})}));
    table.give(CMD_ZONE_JACKPOT, "5000");
    EXPECT_TRUE(toasts().empty());
    EXPECT_TRUE(table.sent().empty());
}

TEST(TextTemplate, FillsEveryPlaceholderInOnePass)
{
    struct Row
    {
        const char* text;
        std::vector<std::string> values;
        const char* expected;
    };
    // A value put in is not scanned again, so "#1 won #2" with the values "#2" and "#1" gives "#2
    // won #1". A number without a value stays as written, as "#3" does with one value. A "#" with
    // no digit after it is plain text: in "##1#" just the middle "#1" is replaced, which gives
    // "#x#".
    const Row rows[] = {
        {"#1 won #2 from #3", {"A", "B", "C"}, "A won B from C"},
        {"#1 won #2", {"#2", "#1"}, "#2 won #1"},
        {"#3 and #1", {"x"}, "#3 and x"},
        {"#", {"x"}, "#"},
        {"##1#", {"x"}, "#x#"},
        {"", {"x"}, ""},
    };
    for (const Row& r : rows) EXPECT_EQ(GMTextTemplate::fill(r.text, r.values), r.expected) << r.text;
}

}  // namespace
