// The table scene base on the test scene (table 77, zone 5, own id 22): what entering builds, the
// back key's leave rules, invitations, the ready and start button, money updates, the windows of
// the settings panel, the screen capture, and the faults mended in the seat lookups and snapshots.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/tables/GMBaseUser.h"
#include "Classes/tables/GMTablePlayerCard.h"
#include "Classes/tables/GMTableReader.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMDialog.h"
#include "Classes/ui/GMDialogInvite.h"
#include "Classes/ui/GMDialogWaitReconnect.h"
#include "Classes/ui/GMDialogWait.h"
#include "Classes/core/GMSupport.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "support/HeadlessCanvas.h"
#include "tools/localserver/GameFrame.h"
#include "support/TableHarness.h"
#include "support/TestPanel.h"
#include "support/TestTableScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

using testsupport::fields;
using testsupport::records;
using testsupport::SentRequest;
using testsupport::TableHarness;
using testsupport::TestTableScene;

// The default of 1000 is what the player card test later expects in both money fields of the
// profile.
GMUserData player(double id, const std::string& name, double money = 1000)
{
    GMUserData u;
    u.userId = id;
    u.name = name;
    u.money = money;
    return u;
}

// SetUp starts the harness and enters a fresh scene for each test, so no test depends on a table
// left by another. The scene pointer is a plain one that the fixture doesn't delete; after a test
// has left the table, it should look at the harness and not at the scene.
class TableScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs against a table
        // that didn't start.
        ASSERT_TRUE(table.start());
        GMCommon::getInstance()->setEnableChangeRevedoz(false);
        scene = TestTableScene::create();
        table.enter(scene);
        // Reading the sent requests also empties the list. Throwing away what entering sent means
        // that each test compares only the requests it caused itself.
        table.sent();
    }
    void TearDown() override
    {
        // Settings live in singletons that outlast the fixture. ReadyAndStartButton ends with
        // vibration off, so without this the next test in the same process would start with it
        // off.
        eng::UserDefault::getInstance()->setBoolForKey(kVibrate, true);
        GMSupport::getInstance()->setDebugSetBai(false);
    }
    // The local player in seat 0 and two others.
    void seatThree()
    {
        // Seats fill in the order given: id 22 in seat 0, 30 in seat 1 and 31 in seat 2. Seat 3
        // stays empty, which the id lookup test relies on.
        scene->seatPlayers({player(TableHarness::kMe, "player22"), player(30, "player30"), player(31, "player31")});
    }
    std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }
    // The panel needs 0.2 s to reach full scale, so the first wait comes before the tap on the
    // button inside it. The second wait lets the effect of that tap play out before the caller
    // checks it or opens the panel again.
    void tapPanelButton(GMBaseGameScene::PanelButton which)
    {
        table.tapNode(scene->getBtnSettings());
        table.harness.advance(0.2);
        table.tapNode(scene->getPanelButton(which));
        table.harness.advance(0.2);
    }

    TableHarness table;
    TestTableScene* scene = nullptr;
};

TEST_F(TableScene, EntryBuildsTheTableControls)
{
    ASSERT_NE(scene->getBtnBack(), nullptr);
    ASSERT_NE(scene->getBtnSettings(), nullptr);
    ASSERT_NE(scene->getBtnReady(), nullptr);
    EXPECT_FALSE(scene->getBtnReady()->isVisible());
    EXPECT_NE(scene->getSignalPing(), nullptr);
    // Scale 0 is the closed state of the panel: it exists from entry on and is only scaled up when
    // opened.
    EXPECT_EQ(scene->getSettingsPanel()->getScale(), 0.0f);
    EXPECT_EQ(scene->getLbTableNumber()->getString(), "");

    table.give(CMD_MATCH_NUMBER, "12");
    EXPECT_EQ(scene->getLbTableNumber()->getString(), "#12");
    // The last argument marks the reply as refused; leaving it out, as above, sends an accepted
    // one.
    table.give(CMD_MATCH_NUMBER, "13", false);
    EXPECT_EQ(scene->getLbTableNumber()->getString(), "#12") << "a refused number changes nothing";
    // This call writes both labels: 5000 is shortened to $5K behind the zone name, and the earlier
    // "#12" is replaced by a bare "#".
    scene->disPlayTable(3, 5000, true);
    EXPECT_EQ(scene->getLbTableName()->getString(), GMCommon::getInstance()->GetCurrentZone() + " : $5K");
    EXPECT_EQ(scene->getLbTableNumber()->getString(), "#");
}

TEST_F(TableScene, SettingsPanelOpensAndATouchOutsideClosesIt)
{
    table.tapNode(scene->getBtnSettings());
    // Looking halfway tells a gradual opening from a jump: at 0.1 s the scale must lie strictly
    // between 0 and 1, and at 0.2 s it must be exactly 1.
    table.harness.advance(0.1);
    EXPECT_GT(scene->getSettingsPanel()->getScale(), 0.0f);
    EXPECT_LT(scene->getSettingsPanel()->getScale(), 1.0f) << "still opening after 0.1 s";
    table.harness.advance(0.1);
    EXPECT_EQ(scene->getSettingsPanel()->getScale(), 1.0f);
    EXPECT_TRUE(scene->isSettingsPanelOpen());
    // The point has to lie outside the open panel. Closing takes time as well, hence the wait
    // before the scale is read.
    table.harness.tap(eng::Vec2(600, 300));
    table.harness.advance(0.2);
    EXPECT_EQ(scene->getSettingsPanel()->getScale(), 0.0f);
}

TEST_F(TableScene, AWatcherLeavesAtOnceToTheLobby)
{
    // Nobody has been seated, so the local player only watches. Leaving doesn't wait for an
    // answer: 1103 goes out with table 77, followed straight away by the lobby request with zone
    // 5.
    table.harness.pressBack();
    table.harness.runFrames(2);
    EXPECT_FALSE(table.atTable());
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"1103", {"77"}}, {"110701", {"5", "1", "0"}}}));
}

TEST_F(TableScene, ASeatedPlayerInTheDealOnlyAsksToLeave)
{
    seatThree();
    // These two lines put the local player into a running deal. The back key then sends 1103
    // alone, without the lobby request that a watcher's press adds.
    scene->GetmUserMe()->getGMUserData().waiting = false;
    scene->mIsPlaying = true;
    table.harness.pressBack();
    table.harness.runFrames(2);
    EXPECT_TRUE(table.atTable());
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"1103", {"77"}}}));
    // The reply carries the own id 22 first. It doesn't end the scene; it sets mLeaveState to 1
    // and confirms the request with a toast.
    table.give(CMD_LEAVE_TABLE, fields({"22", "0", "1", "0"}));
    EXPECT_EQ(scene->mLeaveState, 1);
    EXPECT_EQ(table.toast(), text("register_leave_table"));

    // Registered as leaving with 0: nothing more.
    scene->mLeaveState = 0;
    table.harness.pressBack();
    table.harness.runFrames(2);
    EXPECT_TRUE(table.sent().empty());
}

TEST_F(TableScene, BackDoesNothingBehindADialogOrTheReconnectWait)
{
    // One player with a long enough name is needed here, since a list without any gives a toast
    // and no dialog.
    table.give(CMD_LIST_USER_FREE, records({fields({"2", "player02", "20"})}));
    table.harness.runFrames(2);
    ASSERT_TRUE(scene->IsDisPlayingDialog());
    table.harness.pressBack();
    table.harness.runFrames(2);
    EXPECT_TRUE(table.atTable());
    // The dialog has to go first, so that the second press is stopped by the reconnect wait and
    // not by the dialog.
    scene->forceCloseAllDialog();
    scene->showDialogWaitingReconnect();
    table.harness.runFrames(2);
    ASSERT_TRUE(scene->getDialogWaitReconnect()->isVisible());
    table.harness.pressBack();
    table.harness.runFrames(2);
    EXPECT_TRUE(table.atTable());
    // Nothing has read the sent requests since SetUp, so this covers both presses.
    EXPECT_TRUE(table.sent().empty());
}

TEST_F(TableScene, FreePlayersAreListedAndInvited)
{
    // "ab" is left out and "abcdef" stays. With "abcde" refused in the next test, the limit falls
    // between five and six letters.
    table.give(CMD_LIST_USER_FREE, records({fields({"1", "ab", "10"}), fields({"2", "player02", "20"}),
                                            fields({"3", "abcdef", "30"})}));
    EXPECT_EQ(scene->derivedListUserFreeCalls, 0) << "the base's handler stays";
    GMDialogInvite* invite = nullptr;
    // The dialog hangs directly under the scene, so it is found by its type among the children.
    for (eng::Node* n : scene->getChildren())
        if ((invite = dynamic_cast<GMDialogInvite*>(n))) break;
    ASSERT_NE(invite, nullptr);
    EXPECT_EQ(invite->getList()->getItems().size(), 2u);
    // Confirming sends one 1101 for each listed player, with the table id first and the player id
    // second. The other callback invites the single id it is given.
    invite->getCallBackOnConfirm()();
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"1101", {"77", "2"}}, {"1101", {"77", "3"}}}));
    invite->getCallBackOnInvite()(3);
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"1101", {"77", "3"}}}));
}

TEST_F(TableScene, OnlyShortNamesOrNothingGiveTheEmptyListToast)
{
    // Two ways to an empty dialog: names of two and five letters that are all filtered out, and a
    // payload with no records at all.
    for (const std::string& payload : {records({fields({"1", "ab", "1"}), fields({"2", "abcde", "1"})}),
                                       std::string()}) {
        table.give(CMD_LIST_USER_FREE, payload);
        EXPECT_EQ(table.toast(), text("list_free_user_null"));
    }
}

TEST_F(TableScene, AnInviteFromASeatAsksForTheFreePlayers)
{
    // What a tap on an empty seat does depends on the state it displays: the invite state asks for
    // the free players with 1212, the other one sends 1105 with the table id.
    scene->seat(1)->displayInvite();
    table.tapNode(scene->seat(1));
    table.harness.runFrames(1);
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"1212", {"0"}}}));
    // Clear what the first tap brought up and let time pass, so the second tap meets the bare
    // table.
    scene->forceCloseAllDialog();
    table.harness.advance(0.5);
    scene->seat(2)->setDisplaySisdown();
    table.tapNode(scene->seat(2));
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"1105", {"77"}}}));
}

TEST_F(TableScene, RefusedQuickPlayOrInviteShowsTheTextAndReturnsToTheLobby)
{
    for (const char* code : {CMD_QUICK_PLAY, CMD_ACCEPT_INVITE}) {
        // Confirming the box leaves the table, so the second code needs a scene of its own. The
        // fixture's pointer is moved along with it.
        auto* fresh = scene = TestTableScene::create();
        table.enter(fresh);
        table.sent();
        table.give(code, "ok", true);
        EXPECT_EQ(table.serverBox(), nullptr) << code;
        table.give(code, "Bàn đầy", false);
        EXPECT_EQ(table.serverBoxText(), "Bàn đầy") << code;
        ASSERT_TRUE(table.confirmServerBox()) << code;
        EXPECT_FALSE(table.atTable()) << code;
        // Unlike the back key, this way out sends no 1103, just the lobby request.
        EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"110701", {"5", "1", "0"}}})) << code;
    }
}

TEST_F(TableScene, ReadyAndStartButton)
{
    // Recording lets the test count vibrations, as no device is there to feel them.
    eng::PlatformEvents::instance().startRecording();
    scene->mIsPlaying = true;
    scene->showBtnReady(true, false);
    EXPECT_FALSE(scene->getBtnReady()->isVisible()) << "nothing during a deal";
    scene->mIsPlaying = false;

    // The second argument picks the button: true gives the start button, whose tap sends 1108, and
    // false gives the ready button, which sends 1110 with a 1.
    scene->showBtnReady(true, true);
    EXPECT_EQ(scene->getBtnReady()->getName(), "ready_start");
    EXPECT_EQ(eng::PlatformEvents::instance().details("vibrate").size(), 1u);
    table.tapNode(scene->getBtnReady());
    EXPECT_FALSE(scene->getBtnReady()->isVisible());
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"1108", {"77"}}}));

    eng::UserDefault::getInstance()->setBoolForKey(kVibrate, false);
    scene->showBtnReady(true, false);
    EXPECT_EQ(scene->getBtnReady()->getName(), "ready_ok");
    // The count runs on from the start button above, so staying at 1 means that this showing added
    // none.
    EXPECT_EQ(eng::PlatformEvents::instance().details("vibrate").size(), 1u) << "no vibration with it off";
    scene->callbackBtnReady();
    // The first call hides the button, so this one finds it hidden and sends nothing.
    scene->callbackBtnReady();
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"1110", {"77", "1"}}})) << "only while it shows";
    eng::PlatformEvents::instance().stopRecording();
}

TEST_F(TableScene, LocalMoneyUpdateShowsOnTheOwnSeat)
{
    seatThree();
    GMJsonMessage update(EVENT_UPDATE_MY_MONEY);
    update.setSuccess(true);
    // The seat takes the first field, 5000; the different second value would show up if the two
    // were mixed up.
    update.setDataReceiver(fields({"5000", "7000"}));
    GMCommon::notificationGMEvent(update);
    table.harness.runFrames(3);
    EXPECT_EQ(scene->GetmUserMe()->getLbMoney()->getString(), GMCommon::convertMoney(5000));
    EXPECT_EQ(scene->GetmUserMe()->getGMUserData().money, 5000);

    // The same event code now arrives over the main connection. Had it been accepted, the money
    // would read 9000.
    table.servers.main.sendMessages({localserver::GameFrame::reply(EVENT_UPDATE_MY_MONEY, 1, {"9000", "9000"})});
    table.harness.advance(0.5);
    EXPECT_EQ(scene->GetmUserMe()->getGMUserData().money, 5000) << "a local word from the server is dropped";
}

TEST_F(TableScene, WindowsWithoutAPanelSayComingSoon)
{
    seatThree();
    for (int step = 0; step < 3; ++step) {
        // Without this, the toast from the step before could satisfy the check although the
        // current step showed none.
        scene->removeChildByName(GMBaseScene::kToastName);
        if (step == 0) table.tapNode(scene->seat(1));
        if (step == 1) tapPanelButton(GMBaseGameScene::PanelButton::Help);
        if (step == 2) tapPanelButton(GMBaseGameScene::PanelButton::TopUp);
        EXPECT_EQ(table.toast(), text("func_comingsoon")) << step;
    }
}

TEST_F(TableScene, PanelsAreMadeOnceAndTheHostsCardMayKick)
{
    std::map<std::string, int> made;
    testsupport::TestPanel* card = nullptr;
    for (const char* slot : {GMBaseGameScene::kPanelUserInfo, GMBaseGameScene::kPanelHelp,
                             GMBaseGameScene::kPanelStore}) {
        // The slot is captured by value because the loop variable changes, while the counters and
        // the card are shared by reference. The count is raised first, since the local pointer
        // named made hides the map from there on.
        GMRegistry::getInstance()->setScenePanelFactory(slot, [&, slot](GMBaseScene*, const auto&) -> eng::Node* {
            ++made[slot];
            testsupport::TestPanel* made = testsupport::TestPanel::create();
            if (std::string(slot) == GMBaseGameScene::kPanelUserInfo) card = made;
            return made;
        });
    }
    seatThree();
    // The second round must reuse the panels of the first: each factory has run once, yet the card
    // was shown twice.
    for (int twice = 0; twice < 2; ++twice) {
        table.tapNode(scene->seat(1));
        tapPanelButton(GMBaseGameScene::PanelButton::Help);
        tapPanelButton(GMBaseGameScene::PanelButton::TopUp);
    }
    EXPECT_EQ(made[GMBaseGameScene::kPanelUserInfo], 1);
    EXPECT_EQ(made[GMBaseGameScene::kPanelHelp], 1);
    EXPECT_EQ(made[GMBaseGameScene::kPanelStore], 1);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->shows, 2);
    EXPECT_EQ(card->profile.userId, 30);
    EXPECT_EQ(card->profile.money1, 1000);
    EXPECT_EQ(card->profile.money2, 1000);
    EXPECT_EQ(card->tableId, 77);
    EXPECT_FALSE(card->mayKick);
    // The right to kick is worked out at each showing and not when the card is made: the same card
    // turns from false to true once the owner id is the local player's.
    scene->mOwnerId = TableHarness::kMe;
    table.tapNode(scene->seat(2));
    EXPECT_TRUE(card->mayKick);
    EXPECT_EQ(card->profile.userId, 31);
}

// ---- the mended faults ----

TEST_F(TableScene, CaptureFileNamesUseTheWholeMillisecondCount)
{
    // 1767000000123 is far beyond 32 bits, so a narrower integer on the way would spoil the name.
    // The two times compared next differ by 60000 ms, and a negative count loses its sign: -5
    // gives 5.
    EXPECT_EQ(GMBaseGameScene::captureFileName(1767000000123.0), "zentor_1767000000123.png");
    EXPECT_NE(GMBaseGameScene::captureFileName(1767000000123.0), GMBaseGameScene::captureFileName(1767000060123.0))
        << "a minute apart";
    EXPECT_EQ(GMBaseGameScene::captureFileName(-5.0), "zentor_5.png");
}

TEST_F(TableScene, CaptureWithoutARendererShowsAndSavesNothing)
{
    // The test rests on the harness running without a renderer, so that is checked before the
    // capture is tried.
    ASSERT_EQ(eng::Director::getInstance()->getRenderer(), nullptr);
    const size_t children = scene->getChildrenCount();
    tapPanelButton(GMBaseGameScene::PanelButton::Capture);
    EXPECT_EQ(table.toast(), text("capture_fail"));
    // A failed capture must give the button back, or the player couldn't try again.
    EXPECT_TRUE(scene->getPanelButton(GMBaseGameScene::PanelButton::Capture)->isTouchEnabled());
    EXPECT_EQ(scene->getChildrenCount(), children + 1) << "only the toast";
}

TEST_F(TableScene, CaptureWithARendererShowsAndSavesTheShot)
{
    testsupport::HeadlessCanvas canvas(1334, 750);
    eng::Director::getInstance()->setRenderer(&canvas.renderer());
    // The file name comes from the wall clock, so fixing it makes the path below predictable.
    table.harness.clock().setWallMillis(1767000000123);
    scene->captureScreen();
    // The button is off while the shot is being taken, which keeps a second capture from starting;
    // it is on again three frames later.
    EXPECT_FALSE(scene->getPanelButton(GMBaseGameScene::PanelButton::Capture)->isTouchEnabled());
    table.harness.runFrames(3);
    // The director is a singleton and the canvas is local to this test, so the pointer must be
    // cleared before the canvas goes. The capture test without a renderer also expects null.
    eng::Director::getInstance()->setRenderer(nullptr);
    EXPECT_TRUE(scene->getPanelButton(GMBaseGameScene::PanelButton::Capture)->isTouchEnabled());
    const std::string path = table.harness.writablePath() + "zentor_1767000000123.png";
    EXPECT_TRUE(eng::FileUtils::getInstance()->isFileExist(path));
    EXPECT_EQ(table.toast(), "");
    bool shown = false;
    // The shot is recognised among the children by its z order, so this must follow any change to
    // the layer it is put on.
    for (eng::Node* n : scene->getChildren()) shown |= n->getLocalZOrder() == kZoderShadow + 15;
    EXPECT_TRUE(shown);
    table.harness.advance(2.0);
    shown = false;
    for (eng::Node* n : scene->getChildren()) shown |= n->getLocalZOrder() == kZoderShadow + 15;
    EXPECT_FALSE(shown) << "the shot removes itself";
}

TEST_F(TableScene, IdsOfZeroOrLessNameNoSeat)
{
    // Seat 3 stays empty and so holds id 0.
    seatThree();
    const std::vector<GMBaseUser*>& seats = scene->getSeats();
    // A plain comparison would match id 0 with the empty seat 3. NaN compares false with
    // everything, so it would slip through a guard written as id <= 0 but must find no seat
    // either.
    for (double id : {0.0, -1.0, -22.0, std::nan("")}) EXPECT_EQ(GMTableReader::seatById(seats, id), nullptr) << id;
    EXPECT_EQ(GMTableReader::seatById(seats, 30), scene->seat(1));
    EXPECT_EQ(GMTableReader::seatById(seats, 99), nullptr);
    table.give(CMD_READY, fields({"0", "1"}));
    EXPECT_FALSE(scene->seat(3)->getIconReady()->isVisible()) << "a ready for id 0 leaves the empty seat";
}

TEST_F(TableScene, ASnapshotSeatsAtMostAsManyPlayersAsSeats)
{
    std::vector<std::string> rows;
    // Six players, ids 40 to 45, for a table of four seats.
    for (int i = 0; i < 6; ++i) rows.push_back(fields({std::to_string(40 + i), "player" + std::to_string(40 + i), "", "100", "0", "1", "0"}));
    table.give(CMD_TABLE_INFO, testsupport::parts({fields({"77", "100", "0", "4", "", "3", "1", "1"}), records(rows), "0"}));
    // The first four rows take the seats in order. 44 and 45 are kept as observers instead of
    // being written past the last seat, and the log names the player left without one.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(scene->seat(i)->getGMUserData().userId, 40 + i);
    ASSERT_EQ(scene->getObservers().size(), 2u);
    EXPECT_EQ(scene->getObservers()[0].userId, 44);
    EXPECT_EQ(scene->getObservers()[1].userId, 45);
    EXPECT_TRUE(table.harness.logContains("no seat for player 44"));
    // Removal goes by id and not by position, so 45 stays and moves up to index 0.
    scene->removeUserObServer(44);
    ASSERT_EQ(scene->getObservers().size(), 1u);
    EXPECT_EQ(scene->getObservers()[0].userId, 45);
}

}  // namespace
