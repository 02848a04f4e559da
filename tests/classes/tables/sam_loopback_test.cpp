// The Sam table against the local server over real TCP, as a player walks it: a table of the
// player's own with two scripted opponents, a deal in which an opponent announces Sam and is
// beaten, one in which an opponent announces and plays the hand out, each to its results, its
// money and the reset.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/tables/GMSamScene.h"
#include "Classes/tables/GMSamUser.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/TestHarness.h"
#include "support/DialogTestSupport.h"
#include "support/LocalServerHarness.h"
#include "support/TableHarness.h"
#include "tools/localserver/SamTables.h"
#include "tools/localserver/TableReplies.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using localserver::SamTables;
using localserver::TableReplies;
using testsupport::LocalServerHarness;

// Fixture that joins the real Sam scene to a local server. The test acts through taps and
// GMSendData and scripts the other side through tables. Replies arrive over TCP at no fixed
// moment, so each step waits for a visible state before the next one starts.
class SamLoopback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.started());
        tables = server.server().tables();
        ASSERT_TRUE(tables);
        const std::pair<const char*, const char*> sheets[] = {
            {kPathCards, kKeyCards}, {kPathPhom, kKeyPhom}, {kPathRes, kKeyRes},     {kPathChat, kKeyChat},
            {kPathSam, kKeySam},     {kPathBinh, kKeyBinh}, {kPathPoker, kKeyPoker}, {kPathSysDialog, kKeySysDialog}};
        for (const auto& [path, key] : sheets) ASSERT_TRUE(testsupport::loadSheet(harness, path, key)) << path;
        ASSERT_TRUE(server.connectMain());
        me = server.loginMain("demo01", "demo123");
        ASSERT_GT(me, 0);
        // The test logs in directly on the connection, so it fills in the player's own data here,
        // before the Sam scene is created.
        GM_ME_Data& data = GMCommon::getInstance()->mMe;
        data.mUserID = me;
        data.mDisplayName = "demo01";
        data.mZoneID = GMSamScene::kZone;
        data.mMoneyType = 1;
        // Turned off because dealAndDecline waits for the start button and taps it itself.
        eng::UserDefault::getInstance()->setBoolForKey(kAutoReady, false);
        GMRegistry::getInstance()->setScreenFactory(GMRegistry::Screen::Lobby,
                                                    [] { return testsupport::PlainScreen::create(); });
        GMSamScene::registerInRegistry();
    }
    // The connection and the director are reached through shared instances that outlive the
    // fixture. This runs before the members are destroyed, so the server and the harness still
    // exist while both are shut down.
    void TearDown() override
    {
        SFSConnection::getInstance()->disconnectToServer();
        harness.director()->reset();
    }

    // Returns false when the condition has not come true within the limit, which counts real
    // seconds because the server answers in real time.
    bool play(const std::function<bool()>& condition, double realSeconds = 10)
    {
        return testsupport::playUntil(harness, condition, realSeconds);
    }
    // Null while some other scene is running, which is why the first wait checks table() before
    // using it. The scene is looked up on every call and not stored.
    GMSamScene* table() const { return dynamic_cast<GMSamScene*>(harness.runningScene()); }
    bool pictureShown(const std::string& name) const
    {
        return table() && harness.findByName(name, table()->getEffectLayer()) != nullptr;
    }
    // Needs the Sam scene to be running. Both buttons must be visible, so one of them alone does
    // not count as the offer to announce.
    bool announcementShown() const
    {
        return table()->getBtnHuySam()->isVisible() && table()->getBaoSamButton()->isVisible();
    }
    // Both opponents get ready, the player starts the deal of the hands and declines to announce.
    void dealAndDecline(std::vector<std::vector<int>> hands)
    {
        // The hands must be set before the start button is tapped, since that tap begins the deal
        // that uses them. Each deal sets its own.
        tables->setNextHands(tableId, std::move(hands));
        for (double id : opponents) ASSERT_TRUE(tables->setOpponentReady(tableId, id));
        auto* start = table()->getBtnReady();
        // Being visible is not enough: the button's name also has to show that it now starts the
        // game.
        ASSERT_TRUE(play([&] { return start->isVisible() && start->getName() == GMBaseGameScene::kNameReadyStart; }))
            << "no start button";
        testsupport::tapNode(harness, start);
        ASSERT_TRUE(play([&] { return table()->mIsPlaying && announcementShown(); })) << "no deal";
        EXPECT_EQ(table()->getCardHand()->getHandCards().size(), 10u);
        testsupport::tapNode(harness, table()->getBtnHuySam());
        EXPECT_FALSE(announcementShown());
    }

    eng::TestHarness harness;
    LocalServerHarness server;
    // Borrowed from server and valid only as long as it lives.
    TableReplies* tables = nullptr;
    double me = 0, tableId = 0;
    std::vector<double> opponents;
};

TEST_F(SamLoopback, AFailedAndASuccessfulAnnouncementRunToTheResultsAndTheReset)
{
    harness.enterScene(GMSamScene::create());
    GMSendData::getInstance()->enterZone(SamTables::kZone, 0);
    GMSendData::getInstance()->enterNewTable(1, 0, 100, 0);
    ASSERT_TRUE(play([&] { return table() && table()->getUserMe(); })) << "no table";
    ASSERT_TRUE(play([&] { return !table()->IsDisPlayingDialog(); })) << "the waiting box stays";
    tableId = table()->mMatchId;
    // The seating order matters: opponents[0] is the one expected to announce in both deals.
    for (const char* name : {"an_choi", "binh_minh"}) opponents.push_back(tables->seatOpponent(tableId, name, 50000));
    ASSERT_TRUE(play([&] { return table()->getNumberUser() == 3; })) << "the opponents did not sit";
    // Taken once, before the first deal, as the base for both money checks.
    const double money = table()->getUserMe()->getGMUserData().money;

    // The first opponent announces, leads its kings and the second one answers with aces.
    dealAndDecline(SamTables::announcerFailsDeck(3, 1));
    GMSamUser* announcer = table()->samSeat(opponents[0]);
    ASSERT_TRUE(announcer);
    ASSERT_TRUE(play([&] { return announcer->getSamMark()->isVisible(); })) << "no announcement";
    EXPECT_EQ(table()->getSamUserId(), opponents[0]);
    ASSERT_TRUE(play([&] { return table()->getGameEnded(); }, 20)) << "no end of the game";
    EXPECT_TRUE(pictureShown("sam_denlang.png")) << "the announcer failed";
    EXPECT_TRUE(pictureShown("sam_win.png")) << "the player who beat it";
    // The player taps nothing after declining, yet the failed announcement pays it 100, the stake
    // of the table, times kSamBets.
    EXPECT_EQ(table()->getUserMe()->getGMUserData().money, money + 100 * SamTables::kSamBets);
    // The flag must be down again before the next deal, or the next wait for the end of the game
    // would be satisfied by this one.
    ASSERT_TRUE(play([&] { return !table()->getGameEnded(); }, 15)) << "no reset";
    EXPECT_FALSE(announcer->getSamMark()->isVisible());

    // The same opponent announces a run of ten and plays it out.
    dealAndDecline(SamTables::announcerWinsDeck(3, 1));
    ASSERT_TRUE(play([&] { return table()->getGameEnded(); }, 20)) << "no end of the game";
    EXPECT_TRUE(pictureShown("sam_samthanhcong.png"));
    EXPECT_TRUE(pictureShown("sam_lose.png"));
    // Compared with the amount before both deals: the first added 100 * kSamBets and the second
    // took the same away, so the balance is back at money.
    EXPECT_EQ(table()->getUserMe()->getGMUserData().money, money);
    ASSERT_TRUE(play([&] { return !table()->getGameEnded(); }, 15)) << "no reset";
    // The player opened the table and must still be its host after two full rounds.
    EXPECT_TRUE(table()->getUserMe()->getGMUserData().host);
}

}  // namespace
