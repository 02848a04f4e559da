// The in-table reward panel: the list and what it tells the table (hold, resume, next step, the
// count the server corrects), rows refreshed in place or put on top, the badge, one claim per
// press until the reward is removed or the claim refused, bad lists, and touches outside.
#include "AccountFixture.h"

#include "Classes/account/GMEventUI3InGame.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/ui/GMButtonFrame.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"

#include <utility>

namespace {

using namespace accounttest;

// Builds one reward record in field order: id, name, two amounts, progress, goal, state, kind.
// Progress is fixed at 10, so the default goal of 60 shows as 10/60. In these tests state 0 is a
// reward ready to claim and -1 one whose time is still running.
std::string reward(const std::string& id, int state, int kind = 0, int goal = 60, const std::string& money1 = "0",
                   const std::string& money2 = "500")
{
    return fields({id, "Chơi " + id, money1, money2, "10", std::to_string(goal), std::to_string(state),
                   std::to_string(kind)});
}

// Stands in for the table: it listens for the panel's two events and records them in the order
// they arrive, so a test can compare what was told as well as what is shown.
struct TimeRewards : AccountFixture
{
    GMEventUI3InGame* panel = nullptr;
    eng::Node* badge = nullptr;
    eng::Label* count = nullptr;
    // What the panel told the table: (command, success, int).
    std::vector<std::tuple<std::string, bool, int>> told;

    void open()
    {
        loadSheet(kPathLobby, kKeyLobby);
        for (const char* code : {EVENT_CONFIRM_TIME_CALLEVENT, GMEventUI3InGame::kEventNextStep}) {
            const std::string command = code;
            // The name is captured by value because the loop's string is gone by the time an event
            // arrives.
            screen->addGMEvent(command, [this, command](GMJsonMessage m) {
                GMJsonMessageData data(m.readDataReceiver());
                told.emplace_back(command, m.getSuccess(), data.readInt());
            });
        }
        badge = eng::Node::create();
        screen->addChild(badge);
        count = eng::Label::create();
        badge->addChild(count);
        panel = GMEventUI3InGame::create(screen);
        ASSERT_NE(panel, nullptr);
        // The panel is given only the label, yet it shows and hides the label's parent, which is
        // why the tests look at badge.
        panel->setLbNewGit(count);
        screen->addChild(panel, kZoderShadowExtend - 3);
    }
    // Runs the frames that hand the posted events to the screen.
    void settle() { harness.advance(0.1); }
    std::vector<std::tuple<std::string, bool, int>> takeTold()
    {
        settle();
        // Returns the recorded events and leaves the list empty, so each comparison covers only
        // what was told since the last call.
        return std::exchange(told, {});
    }
};

using Told = std::vector<std::tuple<std::string, bool, int>>;

TEST_F(TimeRewards, TheListHoldsTheClockForAWaitingRewardAndNamesTheRunningStep)
{
    // Needed here because this test checks the request the panel sends. Tests that only deliver
    // replies leave the connection out.
    connect();
    open();
    ASSERT_TRUE(waitSent(CMD_IN_GAME_EVENT_LIST));
    EXPECT_EQ(sent(CMD_IN_GAME_EVENT_LIST)[0], "5");
    EXPECT_EQ(GMEventUI3InGame::mCurrentIDTimeOnline, "");

    // Of the four records only t1 is ready, so the badge reads 1 and the table is told once to
    // hold. The running t2 becomes the current id, and x, of the other kind, counts for neither.
    deliver(CMD_IN_GAME_EVENT_LIST, records({reward("t1", 0), reward("t2", -1), reward("", 0), reward("x", 2, 1)}));
    ASSERT_EQ(panel->getItems().size(), 3u) << "an empty id is dropped";
    EXPECT_EQ(GMEventUI3InGame::mCurrentIDTimeOnline, "t2");
    EXPECT_EQ(takeTold(), (Told{{EVENT_CONFIRM_TIME_CALLEVENT, true, 0}}));
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(count->getString(), "1");
    EXPECT_EQ(panel->getItems()[0]->getCaption()->getString(), cash("k9xevent_ingame_ok"));
    EXPECT_FALSE(panel->getItems()[0]->getProgress()->isVisible());
    EXPECT_EQ(panel->getItems()[1]->getProgress()->getString(), "10/60");
    EXPECT_FALSE(panel->getItems()[1]->getButton()->isTouchEnabled());

    // A second list is added to the rows.
    deliver(CMD_IN_GAME_EVENT_LIST, records({reward("t3", 3, 1)}));
    // Three rows plus one make four. The new row is not ready to claim, so the table is told
    // nothing.
    EXPECT_EQ(panel->getItems().size(), 4u);
    EXPECT_TRUE(takeTold().empty());
}

TEST_F(TimeRewards, TheNextStepRefreshesOrGoesOnTopAndTheTablesStepConfirmsIt)
{
    open();
    deliver(CMD_IN_GAME_EVENT_LIST, records({reward("t1", -1), reward("b", 1, 1)}));
    // Drops the events caused by the first list, so the next comparison starts clean.
    takeTold();
    EXPECT_FALSE(badge->isVisible()) << "nothing to claim";

    deliver(CMD_IN_GAME_EVENT_INSERT, records({reward("t2", -1, 0, 120), reward("b", 1, 1, 5)}));
    // The order matters: first the next step with its goal of 120, then the call that lets the
    // clock resume.
    EXPECT_EQ(takeTold(), (Told{{GMEventUI3InGame::kEventNextStep, true, 120}, {EVENT_CONFIRM_TIME_CALLEVENT, true, 1}}));
    EXPECT_EQ(GMEventUI3InGame::mCurrentIDTimeOnline, "t2");
    ASSERT_EQ(panel->getItems().size(), 3u);
    EXPECT_EQ(panel->getItems()[0]->getData().id, "t2") << "a new reward goes on top";
    EXPECT_EQ(panel->getItems()[2]->getData().id, "b");
    // The goal went from 60 to 5 while the progress stayed 10, and the label does not cap it.
    EXPECT_EQ(panel->getItems()[2]->getProgress()->getString(), "10/5") << "a known one is refreshed in place";

    // The reply carries just the id. The matching row goes from -1 to 0, which makes its button
    // usable and raises the badge to 1.
    deliver(CMD_CONFIRM_TIME_IN_GAME, "t2");
    EXPECT_EQ(takeTold(), (Told{{EVENT_CONFIRM_TIME_CALLEVENT, true, 0}}));
    EXPECT_EQ(panel->getItems()[0]->getData().state, 0);
    EXPECT_TRUE(panel->getItems()[0]->getButton()->isTouchEnabled());
    EXPECT_EQ(count->getString(), "1");
    // A refresh keeps a claimable row claimable.
    deliver(CMD_IN_GAME_EVENT_INSERT, records({reward("t2", 1)}));
    EXPECT_EQ(panel->getItems()[0]->getData().state, 0);

    deliver(CMD_CONFIRM_TIME_IN_GAME, "nobody");
    EXPECT_EQ(takeTold(), (Told{{EVENT_CONFIRM_TIME_CALLEVENT, true, 0}})) << "held even when no row matches";
    // In a failed confirmation the text is a number, which is passed on to the table as the
    // corrected count.
    deliver(CMD_CONFIRM_TIME_IN_GAME, "42", false);
    EXPECT_EQ(takeTold(), (Told{{EVENT_CONFIRM_TIME_CALLEVENT, false, 42}}));
}

TEST_F(TimeRewards, AClaimIsSentOncePerRewardUntilItIsRemovedOrRefused)
{
    connect();
    open();
    deliver(CMD_IN_GAME_EVENT_LIST, records({reward("t1", 0), reward("g2", 0, 1)}));
    harness.advance(0.3);
    // A plain pointer to a row the panel owns. It must not be used once the reward has been
    // removed further down.
    GMEventUI3InGameItem* row = panel->getItems()[0];
    panel->setVisible(true);
    row->onClaimRewardButton();
    row->onClaimRewardButton();
    ASSERT_TRUE(waitSent(CMD_EVENT_REWARD));
    // Gives a second request time to show up before the sent list is compared.
    harness.advance(0.3);
    EXPECT_EQ(sent(CMD_EVENT_REWARD), std::vector<std::string>{"t1"});
    EXPECT_FALSE(row->getButton()->isTouchEnabled());

    // The screen's own handler of a refused claim lets the waiting button be pressed again.
    deliver(CMD_EVENT_REWARD, "Không nhận được", false);
    ASSERT_TRUE(harness.runUntil([&] { return row->getButton()->isTouchEnabled(); }));
    row->onClaimRewardButton();
    ASSERT_TRUE(waitSent(CMD_EVENT_REWARD, 2));

    // The reply names the reward by its first field, and that row alone goes; g2 stays and keeps
    // the badge at 1.
    deliver(CMD_EVENT_REWARD, fields({"t1", "0", "500"}));
    ASSERT_TRUE(harness.runUntil([&] { return panel->getItems().size() == 1; }));
    EXPECT_EQ(panel->getItems()[0]->getData().id, "g2");
    EXPECT_EQ(count->getString(), "1");
}

TEST_F(TimeRewards, BadListsBuildWhatParsesAndTouchesOutsideHide)
{
    open();
    std::vector<std::string> many(10000, reward("r", 1, 1));
    // Only the first record has an id, so one row is built. Its unreadable numbers become 0, and
    // without a goal there is no progress to show.
    deliver(CMD_IN_GAME_EVENT_LIST, records({fields({"n", "nan", "NaN", "1e999", "x", "", "", ""}), "", "\x01\x01"}));
    ASSERT_EQ(panel->getItems().size(), 1u);
    EXPECT_EQ(panel->getItems()[0]->getData().goal, 0);
    EXPECT_FALSE(panel->getItems()[0]->getProgress()->isVisible());
    deliver(CMD_IN_GAME_EVENT_LIST, records(many));
    // One row is left from the list before, so the 10000 records may add at most 200.
    EXPECT_LE(panel->getItems().size(), 201u) << "a list of thousands stops at a bound";

    // Placed by its lower left corner before the box is read, so that the second tap falls outside
    // it.
    panel->setPosition(eng::Vec2(20, 80));
    panel->setAnchorPoint(eng::Vec2(0, 0));
    panel->setVisible(true);
    const eng::Rect box = panel->getBoundingBox();
    harness.tap(eng::Vec2(box.getMidX(), box.getMidY()));
    EXPECT_TRUE(panel->isVisible()) << "a touch inside keeps it open";
    harness.tap(eng::Vec2(1300, 700));
    EXPECT_FALSE(panel->isVisible());
}

}  // namespace
