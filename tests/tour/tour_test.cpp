// The whole client walked headless against the local server on loopback, the way a player walks
// it: loading (with the update stage), the login form with the demo account, game selection, the
// lobby of every table game and back, and the logout to the login form; in a second walk, every
// slot theme and back. Any text key without a text, any sprite frame or picture that does not
// exist, fails the walk; the login form, game selection, each lobby, each slot theme, a Ba Cay
// table and a round at a Xoc Dia table are saved as PNG under the build folder ("tour/") so that
// a person can look at them.
#include "Classes/account/DebugRevedoz.h"
#include "Classes/account/GMRevedozNode1.h"
#include "Classes/account/GMRevedozNode2.h"
#include "Classes/account/GMRevedozNode3.h"
#include "Classes/account/GMRevedozNode4.h"
#include "Classes/account/GMRevedozNode5.h"
#include "Classes/account/GMRevedozNode6.h"
#include "Classes/account/GMRevedozNode7.h"
#include "Classes/account/GMTabUser3Vostral.h"
#include "Classes/account/Revedoz2Item2.h"
#include "Classes/account/GMUserInfoUI.h"
#include "Classes/account/GMUserMeInfoUI.h"
#include "Classes/account/GMUserInfo_HisTab.h"
#include "Classes/account/GMUserChangePassDialog.h"
#include "Classes/account/DebugDidizi.h"
#include "Classes/account/GMDialogKetSat.h"
#include "Classes/account/GMEmailUI.h"
#include "Classes/account/GMInAppNode.h"
#include "Classes/account/GMInAppUI.h"
#include "Classes/core/GMSDKInapp.h"
#include "engine/plugins/DesktopStorePlugin.h"
#include "Classes/account/GMEventUI3InGame.h"
#include "Classes/account/GMGifUI3.h"
#include "Classes/account/GMHelpUI.h"
#include "Classes/account/GMHelpUI2.h"
#include "Classes/account/GMHukVangHelp.h"
#include "Classes/account/GMPolicyUI.h"
#include "Classes/account/GMSettingUI3.h"
#include "Classes/account/GMSukienKMai.h"
#include "Classes/account/GMTabUser3Vostral.h"
#include "Classes/account/GMNhiemVu.h"
#include "Classes/account/GMRank3UI.h"
#include "Classes/account/GMRankLayer3.h"
#include "Classes/betting/GMBaCayCard.h"
#include "Classes/betting/GMBaCayScene.h"
#include "Classes/betting/GMBaCayUser.h"
#include "Classes/betting/GMCardInGameBaCay.h"
#include "Classes/betting/GMLiengGetChip.h"
#include "Classes/betting/GMLiengScene.h"
#include "Classes/betting/AvaPokerComp.h"
#include "Classes/betting/PokerScene.h"
#include "Classes/betting/PopupPokerGetChip.h"
#include "Classes/betting/xocdia/GameLogic.h"
#include "Classes/betting/xocdia/GameScene.h"
#include "Classes/betting/xocdia/GameView.h"
#include "Classes/betting/xocdia/Params.h"
#include "Classes/core/GMApplication.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/core/SFSConnectionMiniGame.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/minigames/Baucua.h"
#include "Classes/screens/BannerImageView.h"
#include "Classes/minigames/Poker.h"
#include "Classes/minigames/TaiXiu.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/minigames/GMButtonNumberTaiXiu.h"
#include "Classes/phom_maubinh/GMPhomScene.h"
#include "Classes/phom_maubinh/GMPhomUser.h"
#include "Classes/screens/GMItemTable.h"
#include "Classes/screens/GMLoadingScene.h"
#include "Classes/screens/GMMenuMiniLayer.h"
#include "Classes/ui/GMRadianMenu.h"
#include "Classes/phom_maubinh/GMMauBinhScene.h"
#include "Classes/screens/GMItemMoveFrame.h"
#include "Classes/screens/GMItemTable.h"
#include "Classes/screens/GMHeaderBarLayer.h"
#include "Classes/screens/GMLobbyScene.h"
#include "Classes/screens/GMLoginScene.h"
#include "Classes/screens/GMSelectGame.h"
#include "Classes/slots/GMMiniSlot.h"
#include "Classes/slots/GMRolller.h"
#include "Classes/slots/GMSlot.h"
#include "Classes/slots/SlotChatPopup.h"
#include "Classes/slots/SlotChonDongPopup.h"
#include "Classes/slots/SlotHuongDanPopup.h"
#include "Classes/slots/SlotListPopup.h"
#include "Classes/tables/GMSamScene.h"
#include "Classes/tables/GMTienLenScene.h"
#include "Classes/slots/SlotMiniGame61.h"
#include "Classes/slots/PopupHistoryVQMM.h"
#include "Classes/slots/VongQuayMayMan.h"
#include "Classes/ui/GMDialog.h"
#include "Classes/ui/GMDialogInvite.h"
#include "Classes/ui/GMInviteMe.h"
#include "Classes/ui/GMDialogSystem.h"
#include "Classes/ui/GMDialogWait.h"
#include "Classes/ui/GMToast.h"
#include "Classes/ui/GMDialogDailyBonus.h"
#include "Classes/ui/GMDialogExtend.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMDialogSetting.h"
#include "engine/platform/Device.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/text/LabelBMFont.h"
#include "engine/scene/Image.h"
#include "engine/testing/LayoutAudit.h"
#include "engine/testing/TestHarness.h"
#include "Classes/ui/GMBaseListView.h"
#include "Classes/ui/GMPageButtonGroup.h"
#include "Classes/ui/GMTabButton.h"
#include "Classes/ui/GMWaitNode.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Text.h"
#include "engine/ui/WebView.h"
#include "support/DialogTestSupport.h"
#include "support/LoopbackTicks.h"
#include "support/MainThreadPump.h"
#include "support/MessageCorpus.h"
#include "tools/localserver/ExchangeReplies.h"
#include "tools/localserver/GameFrame.h"
#include "tools/localserver/LocalServer.h"
#include "tools/localserver/SamTables.h"
#include "tools/localserver/TransferReplies.h"
#include "tools/localserver/XocDiaTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// The table games: every zone whose tile opens a lobby.
const std::vector<int> kTableZones = {9, 14, 4, 15, 37, 5, 11, 10};

// The full-screen slot themes, opened from their game-selection tiles.
const std::vector<int> kSlotZones = {61, 62, 63, 64, 65};

const std::string kShotDir = GC_BINARY_DIR "/tour";
// The layout audit's findings that are meant, each with the reason.
const std::string kLayoutAllowList = GC_SOURCE_DIR "/tests/tour/layout_allow.txt";

// GC_TOUR_MEMORY=<file>: the process's resident and peak resident memory (VmRSS, VmHWM of
// /proc/self/status, in kB) at each screenshot, one line per shot appended to the file.
void noteMemory(const std::string& shot)
{
    const char* file = std::getenv("GC_TOUR_MEMORY");
    if (!file || !*file) return;
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return;
    long rss = -1, peak = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        std::sscanf(line, "VmRSS: %ld", &rss);
        std::sscanf(line, "VmHWM: %ld", &peak);
    }
    std::fclose(status);
    if (std::FILE* out = std::fopen(file, "a")) {
        std::fprintf(out, "%s rss_kb=%ld peak_kb=%ld\n", shot.c_str(), rss, peak);
        std::fclose(out);
    }
}

// Distinct colours on a coarse grid: a blank or one-colour frame has one or two.
size_t colourVariety(const eng::Image& image)
{
    std::set<uint32_t> colours;
    for (int y = 0; y < image.getHeight(); y += 10)
        for (int x = 0; x < image.getWidth(); x += 10) colours.insert(image.pixel(x, y));
    return colours.size();
}

class Tour : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Game time moves with the frames, but the wall clock starts where the local server's
        // is, so the pot hours it sends count down as they would for a player.
        harness.clock().setWallMillis(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::system_clock::now().time_since_epoch())
                                          .count());
        // The default options read the deployment keys from the very file the client ships with.
        server = std::make_unique<localserver::LocalServer>(localserver::LocalServer::Options{});
        ASSERT_TRUE(server->start());
        testsupport::addTickedServer(server.get());
        renderer = eng::SdlRenderer::createHeadless(1334, 750);
        ASSERT_TRUE(renderer);
        harness.director()->setRenderer(renderer.get());
        std::error_code ignored;
        std::filesystem::create_directories(kShotDir, ignored);
        std::string allowError;
        ASSERT_TRUE(layoutAllowed.load(kLayoutAllowList, allowError)) << allowError;

        // What the desktop program does before it launches the game.
        GMLoadingScene::registerInRegistry();
        GMLoginScene::registerInRegistry();
        GMSelectGame::registerInRegistry();
        GMDialogSetting::registerInRegistry();
        GMSlot::registerInRegistry();
        GMMiniSlot::registerInRegistry();
        VongQuayMayMan::registerInRegistry();
        GMPhomScene::registerInRegistry();
        TaiXiu::registerInRegistry();
        GMMauBinhScene::registerInRegistry();
        Baucua::registerInRegistry();
        Poker::registerInRegistry();
        GMBaCayScene::registerInRegistry();
        GMTienLenScene::registerInRegistry();
        GMSamScene::registerInRegistry();
        GMLiengScene::registerInRegistry();
        PokerScene::registerInRegistry();
        GMUserInfoUI::registerInRegistry();
        GMUserMeInfoUI::registerInRegistry();
        GMEventUI3InGame::registerInRegistry();
        GMEmailUI::registerInRegistry();
        GMGifUI3::registerInRegistry();
        GMNhiemVu::registerInRegistry();
        GMRank3UI::registerInRegistry();
        GMSukienKMai::registerInRegistry();
        GMHelpUI::registerInRegistry();
        GMHelpUI2::registerInRegistry();
        GMHukVangHelp::registerInRegistry();
        GMPolicyUI::registerInRegistry();
        GMSettingUI3::registerInRegistry();
        DebugRevedoz::registerInRegistry();
        GMDialogKetSat::registerInRegistry();
        DebugDidizi::registerInRegistry();
        GMInAppUI::registerInRegistry();
        GMCommon* common = GMCommon::getInstance();
        common->mHttpHost = "127.0.0.1";
        common->mHttpPort = server->httpPort();
        ASSERT_TRUE(application.applicationDidFinishLaunching());
    }
    void TearDown() override
    {
        // GC_TOUR_CORPUS=<folder>: what the client received on this walk, for the handler fuzz's
        // corpus (tests/fixtures/handler_corpus).
        if (const char* folder = std::getenv("GC_TOUR_CORPUS"); folder && *folder) {
            const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            EXPECT_TRUE(testsupport::MessageCorpus::write(std::string(folder) + "/" + name + ".txt",
                                                          testsupport::MessageCorpus::fromLog(harness.lines()), 6, 16384));
        }
        // The floating windows and their connection outlive a screen on purpose; the next walk
        // starts from a fresh launch, so this one takes them down as a logout does.
        MiniGameManager::getInstance()->ClearAllMini();
        SFSConnectionMiniGame::getInstance()->disconnectToServer();
        SFSConnection::getInstance()->disconnectToServer();
        harness.director()->reset();
        harness.director()->setRenderer(nullptr);
        testsupport::removeTickedServer(server.get());
        server->stop();
    }

    // One frame of 1/60 s of game time. Only every fourth frame is drawn (as many as a screenshot
    // or a check of the drawing needs): drawing is what makes a frame slow on a loaded machine.
    void frame()
    {
        const bool draw = drawing && (++frameCount % 4 == 0 || captures > 0);
        harness.director()->setRenderer(draw ? renderer.get() : nullptr);
        harness.advance(eng::TestHarness::kFrameSeconds);
        testsupport::tickServers();
        harness.director()->setRenderer(drawing ? renderer.get() : nullptr);
    }
    // Frames until the condition holds, waiting for the loopback servers' replies between them.
    bool play(const std::function<bool()>& condition, double seconds = 30)
    {
        return testsupport::playUntil(harness, condition, seconds, [this] { frame(); });
    }
    // Game time with real pauses, for pictures and replies that arrive on worker threads.
    void settle(double seconds)
    {
        for (int n = 0; n < int(seconds * 60); ++n) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    template <class T>
    T* running() const
    {
        return dynamic_cast<T*>(harness.runningScene());
    }
    // The first node of that type under `root` once it shows, or null when none shows in time.
    template <class T>
    T* waitShown(eng::Node* root, double seconds)
    {
        T* found = nullptr;
        play([&] {
            found = harness.findByType<T>(root);
            return found && found->isVisible();
        }, seconds);
        return found && found->isVisible() ? found : nullptr;
    }

    // Saves the next frame as tour/<name>.png and checks it was written with something on it.
    void screenshot(const std::string& name)
    {
        const std::string path = kShotDir + "/" + name + ".png";
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        bool done = false, saved = false;
        ++captures;
        renderer->captureScreen(
            [&](bool ok, const std::string&) {
                done = true;
                saved = ok;
            },
            path);
        const bool captured = play([&] { return done; }, 10);
        --captures;
        ASSERT_TRUE(captured) << name;
        EXPECT_TRUE(saved) << path;
        eng::Image image;
        ASSERT_TRUE(image.initWithImageFile(path)) << path;
        EXPECT_EQ(image.getWidth(), 1334);
        EXPECT_EQ(image.getHeight(), 750);
        EXPECT_GT(colourVariety(image), 40u) << path << " looks blank";
        shots.push_back(path);
        noteMemory(name);
        expectLayoutSound(name);
    }

    // What the player sees at a screenshot: every layout audit finding not on the allow-list.
    void expectLayoutSound(const std::string& shot)
    {
        std::string unexpected;
        for (const eng::LayoutFinding& finding : eng::LayoutAudit::run(harness.runningScene()))
            if (!layoutAllowed.allows(finding)) unexpected += "  " + finding.describe() + "\n";
        EXPECT_TRUE(unexpected.empty()) << shot << ".png: layout findings\n" << unexpected;
    }

    // Every gap found since the last check, charged to `step`.
    void expectNothingMissing(const std::string& step)
    {
        const int keys = GMCommon::getInstance()->getMissingKeyCount();
        EXPECT_EQ(keys, missingKeysSeen) << step << ": text keys looked up without a text";
        missingKeysSeen = keys;
        const std::vector<std::string> lines = harness.lines();
        std::string gaps;
        for (size_t i = linesSeen; i < lines.size(); ++i)
            if (eng::TestHarness::isMissingArtLine(lines[i])) gaps += "  " + lines[i] + "\n";
        linesSeen = lines.size();
        // A picture left 0 x 0 goes through the same allow-list as the screenshots' audit.
        for (std::string& path : eng::TestHarness::emptyPictures(harness.runningScene())) {
            const eng::LayoutFinding empty{eng::LayoutFinding::Kind::ZeroSize, std::move(path), "0 x 0", ""};
            if (!layoutAllowed.allows(empty)) gaps += "  shown 0 x 0 without a picture: " + empty.path + "\n";
        }
        EXPECT_TRUE(gaps.empty()) << step << ": missing art\n" << gaps;
    }

    // Closes the boxes a screen opened on its own the way a player does: the daily bonus by
    // claiming it (while it has something to claim), any other by its close button.
    void closeBoxes(GMBaseScene* screen)
    {
        for (int tries = 0; tries < 4 && screen->IsDisPlayingDialog(); ++tries) {
            GMDialogExtend* box = nullptr;
            for (GMDialogExtend* candidate : harness.findAllByType<GMDialogExtend>(screen))
                if (candidate->isVisible() && !candidate->isClosing()) box = candidate;
            if (!box) break;
            auto* bonus = dynamic_cast<GMDialogDailyBonus*>(box);
            const bool claiming = bonus && bonus->getBtnClaim() && bonus->getBtnClaim()->getOpacity() == 255;
            if (claiming)
                testsupport::tapNode(harness, bonus->getBtnClaim());
            else if (box->getBtnClose())
                testsupport::tapNode(harness, box->getBtnClose());
            play([&] { return !screen->IsDisPlayingDialog(); }, 5);
            if (claiming) {
                // The claim's reply shows its note for seconds of game time: waited out here, it
                // covers nothing of the next screens however fast the reply came.
                EXPECT_TRUE(play([&] { return screen->getChildByName(GMBaseScene::kToastName) != nullptr; }, 15))
                    << "no note of the claimed bonus";
                EXPECT_TRUE(play([&] { return screen->getChildByName(GMBaseScene::kToastName) == nullptr; }, 15));
            }
        }
        settle(0.5);
    }

    // Opens a floating window from the launcher's menu item of that tag and waits until it shows.
    template <class Window>
    Window* openMiniGame(int itemTag, const char* name)
    {
        GMMenuMiniLayer* launcher = running<GMSelectGame>()->getGMMenuMiniLayer();
        EXPECT_TRUE(launcher);
        if (!launcher) return nullptr;
        if (!launcher->isMenuOpen()) {
            testsupport::tapNode(harness, launcher->getRootButton());
            settle(1.0);
        }
        EXPECT_TRUE(launcher->isMenuOpen());
        eng::Node* item = launcher->getMenu()->getChildByTag(itemTag);
        EXPECT_TRUE(item);
        if (!item) return nullptr;
        testsupport::tapNode(harness, item);
        Window* window = nullptr;
        EXPECT_TRUE(play([&] {
            window = dynamic_cast<Window*>(running<GMSelectGame>()->getChildByName(name));
            return window && window->isVisible();
        }, 20)) << name << " did not open";
        return window;
    }
    // As play, with drawing switched off meanwhile: game time moves at the speed of the frames'
    // updates, for waits of many game seconds (a round of a mini game).
    bool fastForward(const std::function<bool()>& condition, double seconds = 60)
    {
        drawing = false;
        const bool met = play(condition, seconds);
        drawing = true;
        return met;
    }
    // Opens a popup of a window by one of its buttons, saves it and closes it by its close button;
    // lists are given a moment for the server's replies.
    void walkPopup(BaseMiniGame* window, eng::Node* button, const std::string& shot)
    {
        SCOPED_TRACE(shot);
        GMBaseScene* screen = running<GMBaseScene>();
        const size_t before = screen->getChildrenCount();
        ASSERT_TRUE(button);
        testsupport::tapNode(harness, button);
        BaseMiniGame* popup = nullptr;
        ASSERT_TRUE(play([&] {
            for (eng::Node* child : screen->getChildren())
                if (child != window && dynamic_cast<BaseMiniGame*>(child) && harness.findByName("mini_popup_close", child))
                    popup = static_cast<BaseMiniGame*>(child);
            return popup != nullptr;
        }, 10)) << "no popup";
        settle(1.0);
        screenshot(shot);
        expectNothingMissing(shot);
        testsupport::tapNode(harness, harness.findByName("mini_popup_close", popup));
        settle(0.3);
        EXPECT_EQ(screen->getChildrenCount(), before) << "the popup did not close";
    }
    void walkPopups(BaseMiniGame* window, const std::string& prefix, int count)
    {
        for (int i = 1; i <= count && !HasFatalFailure(); ++i)
            walkPopup(window, harness.findByName(prefix + std::to_string(i), window), prefix + std::to_string(i) + "_popup");
    }
    void walkSlotPopups(GMSlot* slot);
    // The first request of that code the mini-game server received after `from` of them.
    bool miniReceived(const std::string& code, size_t from = 0)
    {
        const auto packets = server->miniServer().received();
        for (size_t i = from; i < packets.size(); ++i)
            if (packets[i].command == code) return true;
        return false;
    }

    bool mainReceived(const std::string& code, size_t from = 0)
    {
        const auto packets = server->mainServer().received();
        for (size_t i = from; i < packets.size(); ++i)
            if (packets[i].command == code) return true;
        return false;
    }

    // The player's game connection drops mid-hand, closed by the server under him. The client
    // connects again, its token login names the table he still holds a seat at, and it goes back
    // there (a new table screen, the enter request for that table). Returns the new screen once
    // it shows the player seated, with `seatsOf(me)` seats holding his id.
    template <class Table>
    Table* dropAndRejoin(Table* before, double tableId, const std::function<int(Table*, double)>& seatsOf)
    {
        const double me = GMCommon::getInstance()->mMe.mUserID;
        const size_t sent = server->mainServer().received().size();
        before->setName("before_the_drop");
        server->mainServer().closeSessions();
        Table* after = nullptr;
        const bool back = play([&] {
            after = running<Table>();
            return after && after->getName() != "before_the_drop" && seatsOf(after, me) > 0;
        }, 60);
        EXPECT_TRUE(back) << "not back at the table after the drop";
        if (!back) return nullptr;
        EXPECT_TRUE(mainReceived(CMD_LOGIN_TOKEN, sent)) << "no token login after the drop";
        bool entered = false;
        const auto packets = server->mainServer().received();
        for (size_t i = sent; i < packets.size(); ++i)
            entered = entered || (packets[i].command == CMD_ENTER_TABLE &&
                                  GMJsonMessageData(packets[i].fields).readDouble() == tableId);
        EXPECT_TRUE(entered) << "the table was not entered again";
        EXPECT_EQ(seatsOf(after, me), 1) << "the player shows in one seat";
        return after;
    }

    // From game selection to the zone's lobby and there the tile of one listed table (null, with
    // the failure recorded, when the lobby or the table does not come).
    GMItemTable* lobbyTile(GMSelectGame* selection, int zone, double tableId)
    {
        tapTile(selection, zone);
        if (!play([&] { return running<GMLobbyScene>() != nullptr; }, 30)) {
            ADD_FAILURE() << "no lobby of zone " << zone;
            return nullptr;
        }
        GMLobbyScene* lobby = running<GMLobbyScene>();
        if (!play([&] { return !lobby->getTables().empty(); }, 15)) {
            ADD_FAILURE() << "the lobby of zone " << zone << " listed no tables";
            return nullptr;
        }
        settle(1.0);
        const std::vector<GMItemTableData> shown = lobby->getShownTables();
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown[i].tableId == tableId) return lobby->showTile(i);
        ADD_FAILURE() << "no table " << tableId << " in the lobby of zone " << zone;
        return nullptr;
    }

    // Taps the tile of the zone on game selection, scrolling its column into view first.
    void tapTile(GMSelectGame* selection, int zone)
    {
        const std::string name = "sg_game_" + std::to_string(zone);
        eng::ui::ListView* list = selection->getGamesList();
        ASSERT_TRUE(list);
        long column = -1;
        for (long i = 0; i < long(list->getItems().size()); ++i)
            if (harness.findByName(name, list->getItems().at(i))) column = i;
        ASSERT_GE(column, 0) << "no tile for zone " << zone;
        list->jumpToItem(column, eng::Vec2(0.5f, 0.5f), eng::Vec2(0.5f, 0.5f));
        harness.advance(eng::TestHarness::kFrameSeconds);
        testsupport::tapNode(harness, harness.findByName(name, list->getItems().at(column)));
    }

    // The login form filled in as a player types, then the login button, up to game selection.
    void logIn(const std::string& user, const std::string& pass, bool withShot = false)
    {
        GMLoginScene* login = running<GMLoginScene>();
        ASSERT_TRUE(login);
        settle(1.0);
        login->getEditAccount()->setText("");
        login->getEditPassword()->setText("");
        harness.focus(login->getEditAccount());
        harness.typeText(user);
        harness.focus(login->getEditPassword());
        harness.typeText(pass);
        harness.pressReturn();
        if (withShot) screenshot("login");
        eng::Node* button = harness.findByName("res_text_dangnhap.png", login->getNodeLogin());
        ASSERT_TRUE(button);
        testsupport::tapNode(harness, button);
        ASSERT_TRUE(play([&] { return running<GMSelectGame>() != nullptr; }, 30)) << "login did not reach game selection";
        expectNothingMissing("login");
    }

    // Loading (configuration, the update pack, the sheets), the login form with the demo account,
    // then game selection with its banners, badges and the daily bonus answered by the server.
    // `shots` false: the pictures of these screens are another walk's to save.
    // `atLogin`, when given, walks the login form before the player logs in.
    void loginToGameSelection(bool withShots = true, const std::function<void(GMLoginScene*)>& atLogin = {})
    {
        // Loading: configuration, the update pack, the sheets, then the login form.
        ASSERT_TRUE(play([&] { return running<GMLoginScene>() != nullptr; }, 90)) << harness.lines().size() << " lines";
        EXPECT_TRUE(harness.logContains("Update finished."));
        // The loading screen loads the text tables and starts the count afresh.
        missingKeysSeen = 0;
        expectNothingMissing("loading");

        if (atLogin) {
            settle(1.0);
            atLogin(running<GMLoginScene>());
            if (HasFatalFailure()) return;
        }
        logIn("demo01", "demo123", withShots);
        if (HasFatalFailure()) return;

        // Game selection with its banners, badges and the daily bonus answered by the server.
        settle(2.0);
        if (withShots && running<GMSelectGame>()->IsDisPlayingDialog()) screenshot("game_selection_box");
        closeBoxes(running<GMSelectGame>());
        EXPECT_FALSE(running<GMSelectGame>()->IsDisPlayingDialog());
        if (withShots) screenshot("game_selection");
        expectNothingMissing("game selection");
    }

    eng::TestHarness harness;
    std::unique_ptr<localserver::LocalServer> server;
    std::unique_ptr<eng::SdlRenderer> renderer;
    GMApplication application;
    int missingKeysSeen = 0;
    size_t linesSeen = 0;
    bool drawing = true;  // off while fast-forwarding
    int frameCount = 0;
    int captures = 0;  // screenshots waiting for their frame
    std::vector<std::string> shots;
    eng::LayoutAllowList layoutAllowed;
};

TEST_F(Tour, LoadingLoginGameSelectionEveryLobbyAndBack)
{
    loginToGameSelection();
    if (HasFatalFailure()) return;
    // The launcher's menu opens Tai Xiu (the demo account's short display name keeps "tx_auto"
    // from opening it by itself); its first information shows it with the session's clock
    // running. The player drags it into the corner, out of the tiles' way.
    GMMenuMiniLayer* launcher = running<GMSelectGame>()->getGMMenuMiniLayer();
    ASSERT_TRUE(launcher);
    testsupport::tapNode(harness, launcher->getRootButton());
    settle(1.0);
    ASSERT_TRUE(launcher->isMenuOpen());
    eng::Node* item = launcher->getMenu()->getChildByTag(2);
    ASSERT_TRUE(item);
    testsupport::tapNode(harness, item);
    TaiXiu* taiXiu = nullptr;
    ASSERT_TRUE(play([&] {
        taiXiu = dynamic_cast<TaiXiu*>(running<GMSelectGame>()->getChildByName(kNameMiniTaiXiu));
        return taiXiu && taiXiu->isVisible();
    }, 20)) << "Tai Xiu did not open";
    eng::RefPtr<TaiXiu> keepTaiXiu(taiXiu);
    settle(0.3);
    screenshot("taixiu");
    expectNothingMissing("Tai Xiu");
    const eng::Vec2 panel = taiXiu->getPanel()->convertToWorldSpaceAR(eng::Vec2::ZERO);
    harness.touchDown(panel);
    harness.touchMove(eng::Vec2(-100, 900));
    harness.touchUp(eng::Vec2(-100, 900));
    settle(0.5);
    EXPECT_NEAR(taiXiu->getPanel()->convertToWorldSpaceAR(eng::Vec2::ZERO).x, 0, 1.0);
    EXPECT_NEAR(taiXiu->getPanel()->convertToWorldSpaceAR(eng::Vec2::ZERO).y, 800, 1.0);

    int movedZones = 0;  // lobbies reached on the second game server
    for (int zone : kTableZones) {
        SCOPED_TRACE("zone " + std::to_string(zone));
        GMSelectGame* selection = running<GMSelectGame>();
        ASSERT_TRUE(selection);
        closeBoxes(selection);
        tapTile(selection, zone);
        // A zone on the other game server moves the main connection and logs in there first.
        ASSERT_TRUE(play([&] { return running<GMLobbyScene>() != nullptr; }, 30)) << "no lobby";
        GMLobbyScene* lobby = running<GMLobbyScene>();
        EXPECT_EQ(GMCommon::getInstance()->mMe.mZoneID, zone);
        // The main connection is on the zone's own server, and the rooms were asked of it.
        const int port = GMSelectGame::getSerVerLoginHttpByZone(zone).port;
        EXPECT_EQ(GMCommon::getInstance()->mServerGamePort, port);
        const bool second = port == server->secondServer().getPort();
        movedZones += second ? 1 : 0;
        localserver::GameServer& host = second ? server->secondServer() : server->mainServer();
        EXPECT_TRUE(play([&] {
            for (const auto& packet : host.received())
                if (packet.command == "110701" && packet.fields.rfind(std::to_string(zone) + SEPERATOR_ELEMENT, 0) == 0)
                    return true;
            return false;
        }, 10)) << "no \"110701\" for the zone on port " << port;
        EXPECT_TRUE(play([&] { return !lobby->getTables().empty(); }, 15)) << "the lobby listed no tables";
        settle(1.0);
        if (zone == kTableZones.front()) {
            // Carried to the lobby, Tai Xiu keeps following its sessions.
            EXPECT_EQ(lobby->getChildByName(kNameMiniTaiXiu), taiXiu);
            const int countdown = taiXiu->getCountdown(), waiting = taiXiu->getServerSeconds();
            EXPECT_TRUE(play([&] { return taiXiu->getCountdown() != countdown || taiXiu->getServerSeconds() != waiting; }, 15))
                << "the Tai Xiu clock stands in the lobby";
            screenshot("lobby_taixiu");
            // The player drags it back by its visible corner and closes it.
            harness.touchDown(eng::Vec2(200, 650));
            harness.touchMove(eng::Vec2(867, 225));
            harness.touchUp(eng::Vec2(867, 225));
            settle(0.3);
            eng::Node* close = harness.findByName("tx_close", taiXiu);
            ASSERT_TRUE(close);
            testsupport::tapNode(harness, close);
            settle(0.3);
            EXPECT_EQ(lobby->getChildByName(kNameMiniTaiXiu), nullptr) << "Tai Xiu did not close";
            EXPECT_TRUE(play([&] {
                for (const auto& packet : server->miniServer().received())
                    if (packet.command == "2220") return true;
                return false;
            }, 5)) << "no unsubscribe";
        }
        screenshot("lobby_" + std::to_string(zone));
        expectNothingMissing("lobby of zone " + std::to_string(zone));
        if (zone == GMTienLenScene::kZone || zone == GMSamScene::kZone) {
            // Play now seats the player at a Tien Len (Sam) table; back returns to the lobby.
            const std::string game = zone == GMSamScene::kZone ? "Sam" : "Tien Len";
            eng::Node* playNow = harness.findByName("lobby_playnow", lobby);
            ASSERT_TRUE(playNow);
            testsupport::tapNode(harness, playNow);
            ASSERT_TRUE(play([&] {
                auto* table = running<GMShedTableScene>();
                return table && table->getUserMe() && !table->IsDisPlayingDialog();
            }, 20)) << "no " << game << " table";
            EXPECT_EQ(zone == GMSamScene::kZone, running<GMSamScene>() != nullptr);
            settle(1.0);
            screenshot("table_" + std::to_string(zone));
            expectNothingMissing(game + " table");
            if (zone == GMTienLenScene::kZone) {
                // The table chat, opened the way its button does and closed by a touch beside it.
                running<GMShedTableScene>()->onShowChatPopup();
                settle(0.5);
                screenshot("table_chat");
                harness.tap(eng::Vec2(1200, 400));
                settle(0.5);
            }
            harness.pressBack();
            ASSERT_TRUE(play([&] { return running<GMLobbyScene>() != nullptr; }, 15)) << "back did not reach the lobby";
            settle(0.5);
            expectNothingMissing("back from the " + game + " table");
        }
        if (zone == GMMauBinhScene::kZone) {
            // A Mau Binh table with players: entered from its tile, shown, and left by the back key.
            GMItemTable* tile = nullptr;
            const std::vector<GMItemTableData> shown = lobby->getShownTables();
            for (size_t i = 0; i < shown.size() && !tile; ++i)
                if (shown[i].playerCount > 0) tile = lobby->showTile(i);
            ASSERT_TRUE(tile) << "no Mau Binh table with players";
            lobby->callBackEnterTable(tile);
            ASSERT_TRUE(play([&] {
                auto* table = running<GMMauBinhScene>();
                return table && table->getUserMe() && table->getNumberUser() >= 2;
            }, 20)) << "not seated at a Mau Binh table";
            settle(1.0);
            screenshot("table_" + std::to_string(zone));
            expectNothingMissing("Mau Binh table");
            harness.pressBack();
            ASSERT_TRUE(play([&] { return running<GMLobbyScene>() != nullptr; }, 15)) << "the table did not go back";
            settle(0.5);
            expectNothingMissing("back from the Mau Binh table");
        }

        harness.pressBack();
        ASSERT_TRUE(play([&] { return running<GMSelectGame>() != nullptr; }, 15)) << "back did not return";
        settle(0.5);
        expectNothingMissing("back from zone " + std::to_string(zone));
    }

    // The back key on game selection asks; yes logs out to the login form.
    GMSelectGame* selection = running<GMSelectGame>();
    ASSERT_TRUE(selection);
    harness.pressBack();
    settle(0.5);
    auto* box = dynamic_cast<GMDialog*>(harness.findByName("sg_logout_dialog"));
    ASSERT_TRUE(box);
    ASSERT_TRUE(box->getBtnYes());
    testsupport::tapNode(harness, box->getBtnYes());
    ASSERT_TRUE(play([&] { return running<GMLoginScene>() != nullptr; }, 15)) << "logout did not reach login";
    settle(0.5);
    expectNothingMissing("logout");
    EXPECT_GE(shots.size(), kTableZones.size() + 1);
    EXPECT_GT(movedZones, 0) << "no lobby on the second game server: moving the connection was not walked";
}

// The mailbox from game selection (the fixture's mails, one opened) and the leaderboards from a
// lobby, both answered by the local server.
TEST_F(Tour, MailboxAndLeaderboards)
{
    loginToGameSelection(false);
    if (HasFatalFailure()) return;
    GMSelectGame* selection = running<GMSelectGame>();
    eng::Node* mailButton = harness.findByName("sg_mail", selection);
    ASSERT_TRUE(mailButton);
    testsupport::tapNode(harness, mailButton);
    GMEmailUI* mailbox = nullptr;
    ASSERT_TRUE(play([&] {
        for (GMEmailUI* box : harness.findAllByType<GMEmailUI>(selection))
            if (box->getParent() == selection && box->isVisible() && box->getMailCount() > 0) mailbox = box;
        return mailbox != nullptr;
    }, 15)) << "the mailbox did not show its mails";
    settle(0.5);
    screenshot("mailbox");
    testsupport::tapNode(harness, mailbox->getTitleRow(0));
    ASSERT_TRUE(play([&] { return mailbox->getContentRow() != nullptr; }, 15)) << "the mail's text did not come";
    settle(0.5);
    screenshot("mailbox_open");
    expectNothingMissing("mailbox");
    testsupport::tapNode(harness, mailbox->getBtnClose());
    ASSERT_TRUE(play([&] { return !selection->IsDisPlayingDialog(); }, 5));

    tapTile(selection, GMTienLenScene::kZone);
    ASSERT_TRUE(play([&] { return running<GMLobbyScene>() != nullptr; }, 30)) << "no lobby";
    GMLobbyScene* lobby = running<GMLobbyScene>();
    settle(1.0);
    eng::Node* rank = harness.findByName("lobby_rank", lobby);
    ASSERT_TRUE(rank);
    testsupport::tapNode(harness, rank);
    GMRank3UI* boards = nullptr;
    ASSERT_TRUE(play([&] {
        boards = harness.findByType<GMRank3UI>(lobby);
        return boards && boards->isVisible() && boards->getBoard(0)->isSetedRankData();
    }, 15)) << "the leaderboards did not fill";
    settle(0.5);
    screenshot("leaderboards");
    expectNothingMissing("leaderboards");
    testsupport::tapNode(harness, boards->getBtnClose());
    ASSERT_TRUE(play([&] { return !lobby->IsDisPlayingDialog(); }, 5));
    harness.pressBack();
    ASSERT_TRUE(play([&] { return running<GMSelectGame>() != nullptr; }, 15)) << "back did not return";
}

// The gifts and the missions from game selection, answered by the local server: a gift is
// claimed and leaves the list.
TEST_F(Tour, GiftsAndMissions)
{
    loginToGameSelection(false);
    if (HasFatalFailure()) return;
    GMSelectGame* selection = running<GMSelectGame>();
    closeBoxes(selection);
    eng::Node* giftButton = harness.findByName("sg_gift", selection);
    ASSERT_TRUE(giftButton);
    testsupport::tapNode(harness, giftButton);
    GMGifUI3* gifts = nullptr;
    ASSERT_TRUE(play([&] {
        for (GMGifUI3* panel : harness.findAllByType<GMGifUI3>(selection))
            if (panel->isVisible() && !panel->getRows().empty()) gifts = panel;
        return gifts != nullptr;
    }, 15)) << "the gift list did not show";
    settle(0.5);
    screenshot("gifts");
    expectNothingMissing("gifts");
    const size_t before = gifts->getRows().size();
    auto* claim = dynamic_cast<GMButtonFrameWithLabel*>(gifts->getRows()[0]->getChildByName(GMGifUI3::kClaimName));
    ASSERT_TRUE(claim);
    testsupport::tapNode(harness, claim);
    ASSERT_TRUE(play([&] { return gifts->getRows().size() == before - 1; }, 15)) << "the claimed gift stayed";
    settle(0.5);
    screenshot("gifts_claimed");
    testsupport::tapNode(harness, gifts->getBtnClose());
    ASSERT_TRUE(play([&] { return !selection->IsDisPlayingDialog(); }, 5));

    selection->getHeaderBar()->cbOpenNhiemVuDialog();
    GMNhiemVu* missions = nullptr;
    ASSERT_TRUE(play([&] {
        missions = harness.findByType<GMNhiemVu>(selection);
        return missions && missions->isVisible() && !missions->getRows().empty();
    }, 15)) << "the missions did not show";
    settle(0.5);
    screenshot("missions");
    expectNothingMissing("missions");
}

// The web pages and texts: the terms from the login form; on game selection the rules from the
// header bar, the promotion page served by the local account server with its links followed (the
// browser link, a mini game, a page of another site whose link does nothing), the settings column
// of the header bar's popups; in a lobby its help and the jackpot pages of its badge.
TEST_F(Tour, PromotionRulesHelpJackpotTermsAndSettings)
{
    std::vector<std::string> browser;
    eng::Device::setUrlLauncher([&browser](const std::string& url) {
        browser.push_back(url);
        return true;
    });
    struct RestoreLauncher
    {
        ~RestoreLauncher() { eng::Device::setUrlLauncher(nullptr); }
    } restore;
    auto visible = [this](auto* panel) { return panel && panel->isVisible() && !panel->isClosing(); };

    loginToGameSelection(false, [&](GMLoginScene* login) {
        eng::Node* label = harness.findByName("Điều khoản sử dụng |", login);
        if (!label) label = harness.findByName("Điều khoản sử dụng!", login);
        ASSERT_TRUE(label) << "no terms label";
        testsupport::tapNode(harness, label);
        GMPolicyUI* terms = nullptr;
        ASSERT_TRUE(play([&] {
            terms = harness.findByType<GMPolicyUI>(login);
            return visible(terms) && terms->getListView();
        }, 10)) << "the terms did not show";
        settle(0.5);
        screenshot("terms");
        expectNothingMissing("terms");
        testsupport::tapNode(harness, terms->getBtnClose());
        ASSERT_TRUE(play([&] { return !login->IsDisPlayingDialog(); }, 5));
    });
    if (HasFatalFailure()) return;
    GMSelectGame* selection = running<GMSelectGame>();
    closeBoxes(selection);
    GMHeaderBarLayer* bar = selection->getHeaderBar();
    ASSERT_TRUE(bar);

    // The rules, from the header bar's help button; the third game's tab.
    bar->cbOpenHelpDialog();
    GMHelpUI* rules = nullptr;
    ASSERT_TRUE(play([&] {
        rules = harness.findByType<GMHelpUI>(selection);
        return visible(rules);
    }, 10)) << "the rules did not show";
    settle(0.5);
    testsupport::tapNode(harness, rules->getTabs().at(2));
    EXPECT_TRUE(rules->getPages().at(2)->isVisible());
    EXPECT_FALSE(rules->getPages().at(0)->isVisible());
    settle(0.3);
    screenshot("rules");
    expectNothingMissing("rules");
    testsupport::tapNode(harness, rules->getBtnClose());
    ASSERT_TRUE(play([&] { return !selection->IsDisPlayingDialog(); }, 5));

    // The promotion page, made for the screen the way the header bar makes it.
    eng::RefPtr<eng::Node> kept;
    auto* promotion = dynamic_cast<GMSukienKMai*>(
        selection->keptPanel(kept, GMSukienKMai::kPanelName, kZoderShadowExtend + 1, false));
    ASSERT_TRUE(promotion);
    promotion->setCbDidizi([bar] { bar->cbOpenDidiziDialog(); });
    promotion->setCbRevedoz([bar] { bar->cbOpenRevedozDialog(); });
    promotion->show();
    eng::ui::WebView* page = promotion->getWebView();
    ASSERT_TRUE(play([&] { return !page->isLoading() && !page->getLinkRows().empty(); }, 30))
        << "the promotion page did not load from " << GMCommon::getInstance()->mWebHost;
    EXPECT_EQ(page->getUrl(), GMCommon::getInstance()->mWebHost + "promotion");
    EXPECT_TRUE(selection->getMasterViews().contains(page));
    settle(0.5);
    screenshot("promotion");
    expectNothingMissing("promotion");
    auto linkRow = [&](const std::string& text) -> eng::ui::Text* {
        for (eng::ui::Text* row : page->getLinkRows())
            if (row->getString() == text) return row;
        ADD_FAILURE() << "no link " << text;
        return nullptr;
    };
    // The browser link, then a mini game.
    if (eng::ui::Text* row = linkRow("Xem thể lệ trên trang chủ")) testsupport::tapNode(harness, row);
    EXPECT_EQ(browser.size(), 1u);
    if (eng::ui::Text* row = linkRow("Mini Poker")) testsupport::tapNode(harness, row);
    eng::Node* miniPoker = nullptr;
    EXPECT_TRUE(play([&] {
        miniPoker = selection->getChildByName(kNameMiniPoker);
        return miniPoker && miniPoker->isVisible();
    }, 20)) << "the mini game of the page did not open";
    // The partner's page, on another site: its link drives nothing.
    if (eng::ui::Text* row = linkRow("Trang đối tác")) testsupport::tapNode(harness, row);
    ASSERT_TRUE(play([&] { return !page->isLoading() && page->getUrl().find("/elsewhere") != std::string::npos; }, 30));
    ASSERT_FALSE(page->getLinkRows().empty());
    GMEmailUI::mVecData.resize(1);
    testsupport::tapNode(harness, page->getLinkRows().at(0));
    EXPECT_EQ(GMEmailUI::mVecData.size(), 1u);
    GMEmailUI::mVecData.clear();
    testsupport::tapNode(harness, promotion->getBtnClose());
    ASSERT_TRUE(play([&] { return !selection->IsDisPlayingDialog(); }, 5));
    EXPECT_FALSE(selection->getMasterViews().contains(page));

    // The mini game goes again by its close button.
    if (miniPoker) {
        eng::Node* close = harness.findByName("mpk_close", miniPoker);
        ASSERT_TRUE(close);
        testsupport::tapNode(harness, close);
        ASSERT_TRUE(play([&] { return !selection->getChildByName(kNameMiniPoker); }, 10)) << "mini poker stayed";
    }

    // The settings column, in the header bar's popups (over the screen's tiles, so it can be seen).
    // No screen builds these popups, so where their parent stands is the tour's to choose: low
    // enough that the settings rows (up to 565 above the popup's point) stay under the header
    // bar and inside the screen.
    eng::Node* popups = eng::Node::create();
    popups->setPosition(0, -250);
    selection->addChild(popups, kZoderShadowExtend + 1);
    bar->initAllDialogs(popups);
    ASSERT_EQ(bar->getPopups().size(), 5u);
    GMButtonFrame* item = GMButtonFrame::create();
    item->setTag(2);
    bar->cbButtonItem(item, eng::ui::Widget::TouchEventType::ENDED);
    eng::Node* settings = bar->getPopups().at(2);
    EXPECT_TRUE(settings->isVisible());
    EXPECT_TRUE(harness.findByType<GMSettingUI3>(settings));
    settle(0.5);
    screenshot("settings");
    expectNothingMissing("settings");
    bar->closeBottomUI2();

    // A lobby: its help, then the jackpot pages of its badge.
    tapTile(selection, GMTienLenScene::kZone);
    ASSERT_TRUE(play([&] { return running<GMLobbyScene>() != nullptr; }, 30)) << "no lobby";
    GMLobbyScene* lobby = running<GMLobbyScene>();
    settle(1.0);
    closeBoxes(lobby);
    eng::Node* helpButton = harness.findByName("lobby_help", lobby);
    ASSERT_TRUE(helpButton);
    testsupport::tapNode(harness, helpButton);
    GMHelpUI2* help = nullptr;
    ASSERT_TRUE(play([&] {
        help = harness.findByType<GMHelpUI2>(lobby);
        return visible(help);
    }, 10)) << "the lobby's help did not show";
    EXPECT_EQ(help->getZone(), GMTienLenScene::kZone);
    settle(0.5);
    screenshot("lobby_help");
    expectNothingMissing("lobby help");
    testsupport::tapNode(harness, help->getBtnClose());
    ASSERT_TRUE(play([&] { return !lobby->IsDisPlayingDialog(); }, 5));

    // The jackpot pages, made for the lobby the way its pot badge makes them (the badge shows
    // only after a money-type switch, which this account does not offer).
    eng::RefPtr<eng::Node> keptJackpot;
    auto* jackpot = dynamic_cast<GMHukVangHelp*>(
        lobby->keptPanel(keptJackpot, GMHukVangHelp::kPanelName, kZoderShadowExtend + 1, false));
    ASSERT_TRUE(jackpot);
    jackpot->show();
    EXPECT_TRUE(visible(jackpot));
    const auto& views = jackpot->getWebViews();
    ASSERT_TRUE(play([&] { return !views.at(0)->getRows().empty() && !views.at(1)->getRows().empty(); }, 30))
        << "the jackpot pages did not load";
    settle(0.5);
    screenshot("jackpot");
    testsupport::tapNode(harness, jackpot->getTabs().at(1));
    EXPECT_TRUE(views.at(1)->isVisible());
    EXPECT_FALSE(views.at(0)->isVisible());
    settle(0.3);
    screenshot("jackpot_history");
    expectNothingMissing("jackpot");
    testsupport::tapNode(harness, jackpot->getBtnClose());
    ASSERT_TRUE(play([&] { return !lobby->IsDisPlayingDialog(); }, 5));
    EXPECT_TRUE(lobby->getMasterViews().empty());
}

// The exchange panel from game selection's cash button, answered by the local server: a card
// bought through the two drop-downs, the goods gallery with its pictures, and the order history
// where the new order is cancelled.
TEST_F(Tour, ExchangePanelCardGoodsAndOrders)
{
    loginToGameSelection(false);
    if (HasFatalFailure()) return;
    GMSelectGame* selection = running<GMSelectGame>();
    closeBoxes(selection);
    selection->getHeaderBar()->cbOpenRevedozDialog();
    DebugRevedoz* panel = nullptr;
    ASSERT_TRUE(play([&] {
        panel = harness.findByType<DebugRevedoz>(selection);
        return panel && panel->isVisible() && panel->getPage1() && panel->getPage1()->hasData();
    }, 15)) << "the card list did not come";
    GMRevedozNode1* cards = panel->getPage1();
    auto toastShows = [&](const std::string& text) {
        eng::Node* toast = selection->getChildByName(GMBaseScene::kToastName);
        return toast && harness.findByText(text, toast);
    };
    auto boxNamed = [&](const char* name) { return dynamic_cast<GMDialogSystem*>(selection->getChildByName(name)); };

    testsupport::tapNode(harness, cards->getGroupBox());
    ASSERT_TRUE(play([&] { return cards->getGroupList()->isVisible(); }, 5));
    settle(0.3);
    testsupport::tapNode(harness, cards->getGroupList()->getList()->getItems().at(0));
    ASSERT_TRUE(play([&] { return cards->getGroupLabel()->getOpacity() == 255; }, 5)) << "no group chosen";
    testsupport::tapNode(harness, cards->getItemBox());
    ASSERT_TRUE(play([&] { return cards->getItemList()->isVisible(); }, 5));
    settle(0.3);
    testsupport::tapNode(harness, cards->getItemList()->getList()->getItems().at(0));
    ASSERT_TRUE(play([&] { return cards->getSelectedPrice() > 0; }, 5)) << "no face value chosen";
    settle(0.5);
    screenshot("exchange_cards");
    expectNothingMissing("exchange cards");
    testsupport::tapNode(harness, cards->getBuyButton());
    GMDialogSystem* confirmation = nullptr;
    ASSERT_TRUE(play([&] { return (confirmation = boxNamed(GMRevedozNode1::kConfirmName)) != nullptr; }, 5));
    settle(0.5);
    screenshot("exchange_card_confirm");
    testsupport::tapNode(harness, confirmation->getBtnConfirm());
    ASSERT_TRUE(play([&] { return toastShows(localserver::ExchangeReplies::kOrdered); }, 15)) << "the order was not taken";

    // A tab is tapped the way a player does, its bar scrolled to it first.
    auto openTab = [&](int index) {
        GMTabUser3Vostral* tab = panel->getTab(index);
        const auto& items = panel->getTabBar()->getItems();
        for (long i = 0; i < long(items.size()); ++i)
            if (items.at(i) == tab) panel->getTabBar()->jumpToItem(i, eng::Vec2(0.5f, 0.5f), eng::Vec2(0.5f, 0.5f));
        settle(0.5);
        testsupport::tapNode(harness, tab);
        return play([&] { return tab->IsOpen(); }, 5);
    };
    ASSERT_TRUE(openTab(1)) << "the goods tab did not open";
    GMRevedozNode2* goods = panel->getPage2();
    ASSERT_TRUE(play([&] {
        if (!goods->hasData() || goods->getGoodsList()->getItems().empty()) return false;
        auto* tile = harness.findByType<Revedoz2Item2>(goods->getGoodsList()->getItems().at(0));
        return tile && tile->getPicture() && tile->getPicture()->getContentSize().width > 0;
    }, 15)) << "the goods or their pictures did not come";
    settle(0.5);
    screenshot("exchange_goods");
    expectNothingMissing("exchange goods");

    ASSERT_TRUE(openTab(DebugRevedoz::kTabOrders)) << "the order history did not open";
    GMRevedozNode5* orders = panel->getPage5();
    ASSERT_TRUE(play([&] { return orders->hasData() && orders->getItems().front().status == 0; }, 15))
        << "the new order is not listed";
    settle(0.5);
    screenshot("exchange_orders");
    testsupport::tapNode(harness, orders->getRows()->getItems().at(0));
    GMDialogSystem* prompt = nullptr;
    ASSERT_TRUE(play([&] { return (prompt = boxNamed(GMRevedozNode5::kCancelName)) != nullptr; }, 5));
    settle(0.5);
    screenshot("exchange_cancel");
    expectNothingMissing("exchange orders");
    const std::string cancelled = orders->getItems().front().orderId;
    testsupport::tapNode(harness, prompt->getBtnConfirm());
    ASSERT_TRUE(play([&] { return toastShows(localserver::ExchangeReplies::kCancelled); }, 15)) << "the cancel was refused";
    ASSERT_TRUE(play([&] {
        return orders->hasData() && orders->getItems().front().orderId == cancelled && orders->getItems().front().status != 0;
    }, 15)) << "the order list did not come again";
    testsupport::tapNode(harness, panel->getBtnClose());
    ASSERT_TRUE(play([&] { return !selection->IsDisPlayingDialog(); }, 5));
}

// The exchange panel's money pages from game selection, answered by the local server: the
// agents, an agent's transfer shortcut to the transfer form, the transfer confirmed with the code
// the account server put in its SMS outbox, a conversion, and a catalogue order.
TEST_F(Tour, ExchangeAgentsTransferConversionAndCatalogue)
{
    loginToGameSelection(false);
    if (HasFatalFailure()) return;
    GMSelectGame* selection = running<GMSelectGame>();
    closeBoxes(selection);
    selection->getHeaderBar()->cbOpenRevedozDialog();
    DebugRevedoz* panel = nullptr;
    ASSERT_TRUE(play([&] {
        panel = harness.findByType<DebugRevedoz>(selection);
        return panel && panel->isVisible();
    }, 15)) << "the exchange panel did not open";
    auto toastShows = [&](const std::string& text) {
        eng::Node* toast = selection->getChildByName(GMBaseScene::kToastName);
        return toast && harness.findByText(text, toast);
    };
    auto openTab = [&](int index) {
        GMTabUser3Vostral* tab = panel->getTab(index);
        const auto& items = panel->getTabBar()->getItems();
        for (long i = 0; i < long(items.size()); ++i)
            if (items.at(i) == tab) panel->getTabBar()->jumpToItem(i, eng::Vec2(0.5f, 0.5f), eng::Vec2(0.5f, 0.5f));
        settle(0.5);
        testsupport::tapNode(harness, tab);
        return play([&] { return tab->IsOpen(); }, 5);
    };
    auto type = [&](eng::ui::EditBox* box, const std::string& text) {
        harness.focus(box);
        harness.typeText(text);
        harness.pressReturn();
    };

    ASSERT_TRUE(openTab(DebugRevedoz::kTabAgents)) << "the agents tab did not open";
    GMRevedozNode4* agents = panel->getPage4();
    ASSERT_TRUE(play([&] { return !agents->getListView()->getItems().empty(); }, 15)) << "no agents came";
    settle(0.5);
    screenshot("exchange_agents");
    expectNothingMissing("exchange agents");

    testsupport::tapNode(harness, harness.findByName(GMRevedozNode4::kTransferButtonName, agents));
    GMRevedozNode6* transfer = panel->getPage6();
    ASSERT_TRUE(play([&] { return transfer->isVisible() && !transfer->getEditUser()->getText().empty(); }, 5))
        << "the agent's transfer button did not fill the transfer form";
    settle(0.3);
    type(transfer->getEditAmount(), "20000");
    type(transfer->getEditMessage(), "tra tien");
    settle(0.3);
    screenshot("exchange_transfer");
    testsupport::tapNode(harness, transfer->getBtnNext());
    auto toastText = [&] {
        auto* toast = dynamic_cast<GMToast*>(selection->getChildByName(GMBaseScene::kToastName));
        return toast && toast->getLabel() ? toast->getLabel()->getString() : std::string();
    };
    auto waiting = [&] { return harness.findByType<GMDialogWait>(selection) != nullptr; };
    ASSERT_TRUE(play([&] { return transfer->getStage2()->isVisible() && !waiting(); }, 15))
        << "the transfer was not taken for a code: " << toastText();
    settle(1.0);  // the wait's dim layer fades
    const size_t sentBefore = server->sessions().outbox().size();
    testsupport::tapNode(harness, transfer->getBtnCode());
    ASSERT_TRUE(play([&] { return server->sessions().outbox().size() > sentBefore && !transfer->getBtnCode()->isEnabled(); }, 15))
        << "no code was sent";
    settle(1.0);
    type(transfer->getEditCode(), server->sessions().outbox().back().code);
    screenshot("exchange_transfer_code");
    expectNothingMissing("exchange transfer");
    testsupport::tapNode(harness, transfer->getBtnConfirm());
    ASSERT_TRUE(play([&] { return toastShows(localserver::TransferReplies::kTransferred); }, 15)) << "the transfer was not done";
    settle(1.0);

    ASSERT_TRUE(openTab(DebugRevedoz::kTabConversion)) << "the conversion tab did not open";
    GMRevedozNode7* conversion = panel->getPage7();
    const double money2 = GMCommon::getInstance()->mMe.mMoney2;
    type(conversion->getEditAmount(), "5000");
    settle(0.3);
    screenshot("exchange_conversion");
    expectNothingMissing("exchange conversion");
    testsupport::tapNode(harness, conversion->getBtnConfirm());
    ASSERT_TRUE(play([&] { return GMCommon::getInstance()->mMe.mMoney2 > money2; }, 15)) << "the conversion was not done";
    settle(1.0);

    ASSERT_TRUE(openTab(DebugRevedoz::kTabCatalogue)) << "the catalogue tab did not open";
    GMRevedozNode3* catalogue = panel->getPage3();
    ASSERT_TRUE(play([&] { return catalogue->hasData3() && catalogue->hasData4() && !waiting(); }, 15))
        << "the catalogues did not come";
    settle(1.0);
    testsupport::tapNode(harness, catalogue->getGroupSelector());
    ASSERT_TRUE(play([&] { return catalogue->getGroupList(1)->isVisible(); }, 5));
    settle(0.3);
    testsupport::tapNode(harness, catalogue->getGroupList(1)->getList()->getItems().at(0));
    testsupport::tapNode(harness, catalogue->getItemSelector());
    ASSERT_TRUE(play([&] { return catalogue->getItemList(1)->isVisible(); }, 5));
    settle(0.3);
    testsupport::tapNode(harness, catalogue->getItemList(1)->getList()->getItems().at(0));
    ASSERT_TRUE(play([&] { return catalogue->getItemCaption(1)->getOpacity() == 255; }, 5)) << "no item chosen";
    type(catalogue->getEditAccount(), "vi.cua.toi");
    type(catalogue->getEditNumber(), "0912345678");
    settle(0.3);
    screenshot("exchange_catalogue");
    expectNothingMissing("exchange catalogue");
    testsupport::tapNode(harness, catalogue->getBtnConfirm());
    GMDialogSystem* confirmation = nullptr;
    ASSERT_TRUE(play([&] { return (confirmation = harness.findByType<GMDialogSystem>(selection)) != nullptr; }, 5));
    settle(0.5);
    testsupport::tapNode(harness, confirmation->getBtnConfirm());
    ASSERT_TRUE(play([&] { return toastShows(localserver::ExchangeReplies::kOrdered); }, 15)) << "the order was not taken";
    settle(1.0);
    testsupport::tapNode(harness, panel->getBtnClose());
    ASSERT_TRUE(play([&] { return !selection->IsDisPlayingDialog(); }, 5));
}

// The own profile from the header bar's avatar: its tabs (the missions and, with the cash feature,
// a money history answered by the server), the avatar choice kept by the server, the login-security
// layer, then a password change that ends the login, and a login with the new password.
TEST_F(Tour, OwnProfileAndAPasswordChange)
{
    loginToGameSelection(false);
    if (HasFatalFailure()) return;
    GMSelectGame* selection = running<GMSelectGame>();
    closeBoxes(selection);
    GMHeaderBarLayer* bar = selection->getHeaderBar();
    ASSERT_TRUE(bar);
    testsupport::tapNode(harness, bar->getAvatarButton());
    GMUserMeInfoUI* profile = nullptr;
    ASSERT_TRUE(play([&] {
        profile = dynamic_cast<GMUserMeInfoUI*>(bar->getProfilePanel());
        return profile && profile->isVisible();
    }, 10)) << "the avatar opened no profile";
    settle(0.5);
    screenshot("profile");
    expectNothingMissing("profile");

    testsupport::tapNode(harness, profile->getTabs().at(1));
    ASSERT_TRUE(play([&] { return !profile->getMissionList()->getItems().empty(); }, 15)) << "no missions";
    settle(0.3);
    screenshot("profile_missions");
    expectNothingMissing("profile missions");
    if (profile->getTabs().size() > 2) {
        testsupport::tapNode(harness, profile->getTabs().at(2));
        ASSERT_TRUE(play([&] { return profile->getHistory(0)->getList()->getRowCount() > 0; }, 15)) << "no history";
        settle(0.3);
        screenshot("profile_history");
        expectNothingMissing("profile history");
    }
    testsupport::tapNode(harness, profile->getTabs().at(0));
    settle(0.3);

    // A new avatar, kept by the server.
    testsupport::tapNode(harness, profile->getAvatarButton());
    ASSERT_TRUE(play([&] { return profile->getAvatarLayer()->isVisible(); }, 5)) << "no avatar layer";
    settle(0.3);
    eng::ui::ListView* avatars = harness.findByType<eng::ui::ListView>(profile->getAvatarLayer());
    ASSERT_TRUE(avatars);
    avatars->jumpToItem(3, eng::Vec2(0.5f, 0.5f), eng::Vec2(0.5f, 0.5f));
    settle(0.2);
    testsupport::tapNode(harness, profile->getAvatarButtons().at(6));
    EXPECT_EQ(profile->getAvartarSelected(), "7");
    screenshot("profile_avatars");
    expectNothingMissing("profile avatars");
    testsupport::tapNode(harness, harness.findByName("avatar_confirm", profile->getAvatarLayer()));
    EXPECT_TRUE(play([&] { return server->accounts().findByName("demo01")->avatar == "7"; }, 15))
        << "the server did not keep the avatar";
    EXPECT_TRUE(profile->getTabPages()->isVisible());

    if (eng::Node* security = profile->getRow("vostralodp")) {
        testsupport::tapNode(harness, security);
        ASSERT_TRUE(play([&] { return profile->getSecurityLayer()->isVisible(); }, 5)) << "no login-security layer";
        settle(0.3);
        screenshot("profile_login_security");
        expectNothingMissing("profile login security");
        testsupport::tapNode(harness, profile->getBtnClose());
        ASSERT_TRUE(play([&] { return profile->getTabPages()->isVisible(); }, 5)) << "the close did not step back";
        EXPECT_TRUE(profile->isVisible());
    }

    // The password change ends the login; the new password logs in.
    testsupport::tapNode(harness, profile->getBtnChangePassword());
    auto* change = waitShown<GMUserChangePassDialog>(selection, 5);
    ASSERT_TRUE(change) << "no password dialog";
    const std::pair<eng::ui::EditBox*, const char*> typing[] = {
        {change->getEditOld(), "demo123"}, {change->getEditNew(), "demo4567"}, {change->getEditRepeat(), "demo4567"}};
    for (const auto& [box, typed] : typing) {
        harness.focus(box);
        harness.typeText(typed);
    }
    harness.pressReturn();
    settle(0.3);
    screenshot("profile_password");
    expectNothingMissing("password dialog");
    testsupport::tapNode(harness, change->getBtnConfirm());
    auto* ended = waitShown<GMDialogSystem>(selection, 15);
    ASSERT_TRUE(ended) << "the password change was not answered";
    settle(0.3);
    testsupport::tapNode(harness, ended->getBtnConfirm());
    ASSERT_TRUE(play([&] { return running<GMLoginScene>() != nullptr; }, 15)) << "no login form after the change";
    logIn("demo01", "demo4567");
}

// The safe box from game selection against the local server: a deposit, then a withdrawal
// confirmed with the code the account server sent to the account's phone.
TEST_F(Tour, SafeBoxDepositAndWithdraw)
{
    loginToGameSelection(false);
    if (HasFatalFailure()) return;
    GMSelectGame* selection = running<GMSelectGame>();
    closeBoxes(selection);
    eng::Node* safeButton = harness.findByName("sg_safebox", selection);
    ASSERT_TRUE(safeButton);
    testsupport::tapNode(harness, safeButton);
    GMDialogKetSat* box = nullptr;
    GM_ME_Data& me = GMCommon::getInstance()->mMe;
    ASSERT_TRUE(play([&] {
        box = harness.findByType<GMDialogKetSat>(selection);
        return box && box->isVisible() && box->getMoneyLabel(0)->getString() == GMCommon::addDot(me.mMoney1);
    }, 15)) << "the safe box did not show the balances";
    settle(0.5);
    screenshot("safe_box");
    const double safe = me.mSafeMoney;
    box->getDepositBox()->setText("10000");
    testsupport::tapNode(harness, harness.findByName(GMDialogKetSat::kDepositButton, box));
    ASSERT_TRUE(play([&] { return me.mSafeMoney == safe + 10000; }, 15)) << "the deposit was not answered";
    settle(0.8);
    screenshot("safe_box_deposited");

    testsupport::tapNode(harness, box->getTabs().at(1));
    box->getWithdrawBox()->setText("10000");
    testsupport::tapNode(harness, harness.findByName(GMDialogKetSat::kNextButton, box));
    ASSERT_TRUE(box->getCodePage()->isVisible());
    const size_t sentBefore = server->sessions().outbox().size();
    testsupport::tapNode(harness, box->getCodeButton());
    ASSERT_TRUE(play([&] { return server->sessions().outbox().size() > sentBefore && !box->getCodeButton()->isEnabled(); }, 15))
        << "no code was sent";
    settle(0.8);
    screenshot("safe_box_code");
    box->getCodeBox()->setText(server->sessions().outbox().back().code);
    testsupport::tapNode(harness, harness.findByName(GMDialogKetSat::kWithdrawButton, box));
    ASSERT_TRUE(play([&] { return me.mSafeMoney == safe; }, 15)) << "the withdrawal was not answered";
    settle(0.8);
    expectNothingMissing("safe box");
    testsupport::tapNode(harness, box->getBtnClose());
    ASSERT_TRUE(play([&] { return !selection->IsDisPlayingDialog(); }, 5));
}

// The top-up panel from game selection's header bar against the local server: a test card of the
// fixture credited, the SMS offers, the gift code page, and a coin purchase from the desktop test
// store that the account server credits.
TEST_F(Tour, TopUpByCardSmsAndTheTestStore)
{
    // What scripts/run.sh switches on: the desktop store sells test purchases.
    eng::plugins::StorePlugin::setInstance(std::make_shared<eng::plugins::DesktopStorePlugin>(true));
    GMSDKInapp::getInstance()->initSDKBOX();
    loginToGameSelection(false);
    if (HasFatalFailure()) return;
    GMSelectGame* selection = running<GMSelectGame>();
    closeBoxes(selection);
    selection->getHeaderBar()->cbOpenDidiziDialog();
    DebugDidizi* panel = nullptr;
    ASSERT_TRUE(play([&] {
        panel = harness.findByType<DebugDidizi>(selection);
        return panel && panel->isVisible() && !DebugDidizi::_vecDataCards.empty();
    }, 15)) << "the top-up panel did not list the card types";
    settle(0.5);
    auto tapIn = [&](eng::Node* node) {
        ASSERT_TRUE(node);
        testsupport::tapNode(harness, node);
        settle(0.2);
    };
    tapIn(harness.findByName(DebugDidizi::kCardTypeButton, panel));
    tapIn(panel->getCardTypeMenu()->getList()->getItems().at(0));
    tapIn(harness.findByName(DebugDidizi::kAmountButton, panel));
    screenshot("topup_card_amounts");
    // The fixture's first test card: Viettel, 100.000.
    tapIn(panel->getAmountMenu()->getList()->getItems().at(3));
    panel->getCodeBox()->setText("111122223333");
    panel->getSerialBox()->setText("10000000001");
    GM_ME_Data& me = GMCommon::getInstance()->mMe;
    const double before = me.mMoney1;
    tapIn(harness.findByName(DebugDidizi::kCardButton, panel));
    ASSERT_TRUE(play([&] { return me.mMoney1 == before + 100000; }, 15)) << "the card was not credited";
    settle(0.8);
    screenshot("topup_card");

    tapIn(panel->getTabs().at(1));
    ASSERT_TRUE(play([&] { return panel->getSmsList()->getItems().size() == DebugDidizi::_vecDataSKSs.size() &&
                                  !DebugDidizi::_vecDataSKSs.empty(); }, 15))
        << "the SMS offers did not come";
    settle(0.5);
    screenshot("topup_sms");
    tapIn(panel->getTabs().at(2));
    screenshot("topup_gift");

    tapIn(panel->getTabs().at(3));
    GMInAppNode* store = panel->getStorePage();
    ASSERT_TRUE(play([&] { return store->getBuyButton(1) && store->getBuyButton(1)->isEnabled() &&
                                  !GMInAppNode::mIAPdata1.key.empty(); }, 15))
        << "the test store's products did not show";
    settle(0.5);
    screenshot("topup_store");
    const double beforeStore = me.mMoney1;
    tapIn(store->getBuyButton(1));
    ASSERT_TRUE(play([&] { return me.mMoney1 == beforeStore + GMInAppNode::mIAPdata1.amount; }, 20))
        << "the purchase was not credited";
    settle(0.8);
    screenshot("topup_store_bought");
    expectNothingMissing("top-up");
    testsupport::tapNode(harness, panel->getBtnClose());
    ASSERT_TRUE(play([&] { return !selection->IsDisPlayingDialog(); }, 5));
    eng::plugins::StorePlugin::setInstance(nullptr);
}

// The floating mini games against the local mini-game server, with short rounds so that a result
// comes while the player watches: Tai Xiu takes a bet over game selection and shows its result;
// Bau Cua opens beside it, takes a confirmed stake and shows its result too.
TEST_F(Tour, MiniGameWindowsBetAndSeeTheirResults)
{
    localserver::MiniGameReplies::Settings rounds = server->miniGames().settings();
    rounds.bettingSeconds = 14;
    rounds.closedSeconds = 1;
    rounds.waitingSeconds = 4;
    rounds.bauCuaBettingSeconds = 12;
    rounds.bauCuaWaitingSeconds = 4;
    server->miniGames().setSettings(rounds);
    loginToGameSelection(false);
    if (HasFatalFailure()) return;
    GMCommon* common = GMCommon::getInstance();

    TaiXiu* taiXiu = openMiniGame<TaiXiu>(2, kNameMiniTaiXiu);
    ASSERT_TRUE(taiXiu);
    eng::RefPtr<TaiXiu> keepTaiXiu(taiXiu);
    // A bet on Tai with a quick amount as soon as a session's betting is open long enough.
    ASSERT_TRUE(fastForward([&] { return taiXiu->getCountdown() >= 9; })) << "no Tai Xiu session with time to bet";
    const double before = common->mMe.mMoney1;
    testsupport::tapNode(harness, taiXiu->getSideButton(true));
    settle(0.3);
    ASSERT_TRUE(taiXiu->getKeypad()->isVisible());
    testsupport::tapNode(harness, taiXiu->getKeypad()->getQuickKeys().front());
    settle(0.2);
    screenshot("taixiu_keypad");
    expectNothingMissing("Tai Xiu keypad");
    testsupport::tapNode(harness, taiXiu->getKeypad()->getOkButton());
    ASSERT_TRUE(play([&] { return common->mMe.mMoney1 < before; }, 15)) << "the bet was not taken";
    EXPECT_NE(taiXiu->getOwnBetLabel(true)->getString(), "0");
    ASSERT_TRUE(fastForward([&] { return taiXiu->getResultTotal() > 0; })) << "no Tai Xiu result";
    settle(1.5);
    screenshot("taixiu_result");
    expectNothingMissing("Tai Xiu result");
    walkPopups(taiXiu, "tx_btn", 4);
    if (HasFatalFailure()) return;
    // The newest history dot opens that session's detail.
    eng::Node* dot = nullptr;
    for (eng::Node* candidate : taiXiu->getHistory().dots())
        if (candidate->isVisible()) dot = candidate;
    walkPopup(taiXiu, dot, "taixiu_round_popup");
    if (HasFatalFailure()) return;

    Baucua* bauCua = openMiniGame<Baucua>(3, kNameMiniBauCua);
    ASSERT_TRUE(bauCua);
    eng::RefPtr<Baucua> keepBauCua(bauCua);
    ASSERT_TRUE(fastForward([&] { return bauCua->isBetting() && bauCua->getCountDown() >= 8; })) << "no Bau Cua round with time to bet";
    const double staked = common->mMe.mMoney1;
    testsupport::tapNode(harness, bauCua->getSymbolButton(5));
    testsupport::tapNode(harness, bauCua->getSymbolButton(2));
    settle(0.3);
    EXPECT_GT(bauCua->shownStake(5), 0);
    const size_t sent = server->miniServer().received().size();
    testsupport::tapNode(harness, bauCua->getConfirmButton());
    ASSERT_TRUE(play([&] { return miniReceived("2330", sent) && common->mMe.mMoney1 < staked; }, 15)) << "the stake was not taken";
    screenshot("baucua_stake");
    expectNothingMissing("Bau Cua stake");
    const size_t history = bauCua->getDiceHistory().size();
    ASSERT_TRUE(fastForward([&] { return bauCua->getDiceHistory().size() > history; })) << "no Bau Cua result";
    settle(2.5);
    screenshot("baucua_result");
    expectNothingMissing("Bau Cua result");
    walkPopups(bauCua, "bc_btn", 4);
    if (HasFatalFailure()) return;
    EXPECT_EQ(running<GMSelectGame>()->getChildByName(kNameMiniTaiXiu), taiXiu) << "Tai Xiu left beside Bau Cua";

    // Mini poker beside the other two: a spin by the lever, then a few automatic ones.
    Poker* poker = openMiniGame<Poker>(1, kNameMiniPoker);
    ASSERT_TRUE(poker);
    eng::RefPtr<Poker> keepPoker(poker);
    settle(0.5);
    const double beforeSpin = common->mMe.mMoney1;
    const size_t spinsBefore = server->miniServer().received().size();
    testsupport::tapNode(harness, poker->getLever());
    ASSERT_TRUE(play([&] { return poker->isSpinning(); }, 15)) << "the lever did not spin";
    settle(0.6);
    screenshot("minipoker_spin");
    ASSERT_TRUE(play([&] { return !poker->isSpinning(); }, 15));
    EXPECT_NE(common->mMe.mMoney1, beforeSpin);
    testsupport::tapNode(harness, poker->getAutoButton());
    EXPECT_TRUE(poker->isAuto());
    size_t spins = 0;
    ASSERT_TRUE(fastForward([&] {
        spins = 0;
        const auto packets = server->miniServer().received();
        for (size_t i = spinsBefore; i < packets.size(); ++i) spins += packets[i].command == "2400";
        return spins >= 4;
    })) << "the automatic mode did not spin on";
    testsupport::tapNode(harness, poker->getAutoButton());
    EXPECT_FALSE(poker->isAuto());
    ASSERT_TRUE(fastForward([&] { return !poker->isSpinning() && poker->pendingResults() == 0; }, 20));
    settle(1.0);
    screenshot("minipoker_auto");
    expectNothingMissing("mini poker spins");
    walkPopups(poker, "mpk_btn", 3);
    if (HasFatalFailure()) return;
    EXPECT_EQ(running<GMSelectGame>()->getChildByName(kNameMiniBauCua), bauCua) << "Bau Cua left beside mini poker";
}

// The full-screen slot's side buttons in turn: its own spins' history, the ranking turned to its
// second page, the paytable's two pages and the chat, where the player writes and the scripted
// player answers.
void Tour::walkSlotPopups(GMSlot* slot)
{
    auto side = [&](const char* name) {
        eng::Node* button = harness.findByName(name, slot);
        ASSERT_NE(button, nullptr) << name;
        testsupport::tapNode(harness, button);
    };
    side("tamgioi_btn_lichsu.png");
    ASSERT_TRUE(play([&] { return slot->getListPopup() && !slot->getListPopup()->getListView()->getSpinner()->isVisible(); }, 30))
        << "no history page";
    EXPECT_NE(slot->getListPopup()->getListView()->getList()->getRowCount(), 0u) << "the spin just played is listed";
    settle(0.5);
    screenshot("slot_63_history");
    testsupport::tapNode(harness, slot->getListPopup()->getCloseButton());
    ASSERT_TRUE(play([&] { return slot->getListPopup() == nullptr; }, 10));

    side("tamgioi_btn_vinhdanh.png");
    ASSERT_TRUE(play([&] { return slot->getListPopup() && slot->getListPopup()->getListView()->getList()->getRowCount() == 20; }, 30))
        << "no ranking page";
    GMPageButtonGroup* pager = slot->getListPopup()->getListView()->getPageButtonGroup();
    testsupport::tapNode(harness, pager->getButtons().at(2));
    ASSERT_TRUE(play([&] { return pager->getCurrentPage() == 1 && !slot->getListPopup()->getListView()->getSpinner()->isVisible(); }, 30))
        << "no second ranking page";
    settle(0.5);
    screenshot("slot_63_ranking");
    testsupport::tapNode(harness, slot->getListPopup()->getCloseButton());
    ASSERT_TRUE(play([&] { return slot->getListPopup() == nullptr; }, 10));

    side("tamgioi_btn_help.png");
    SlotHuongDanPopup* help = slot->getHelpPopup();
    ASSERT_NE(help, nullptr);
    settle(0.3);
    screenshot("slot_63_help");
    testsupport::tapNode(harness, help->getNextButton());
    ASSERT_TRUE(play([&] { return help->getCurrentPage() == 1; }, 10));
    settle(0.3);
    screenshot("slot_63_help_2");
    testsupport::tapNode(harness, help->getCloseButton());
    ASSERT_TRUE(play([&] { return !help->isVisible(); }, 10));

    side("tamgioi_btn_chat.png");
    SlotChatPopup* chat = slot->getChatPopup();
    ASSERT_TRUE(chat->isVisible());
    const size_t rows = chat->getList()->getItems().size();
    testsupport::tapNode(harness, chat->getEmotionButton());
    ASSERT_TRUE(play([&] { return chat->getEmotionPanel()->isVisible(); }, 10));
    settle(0.3);
    screenshot("slot_63_chat_emoticons");
    chat->chooseEmotion(17);
    // Three messages a second and more apart: the scripted player answers the third.
    for (const char* typed : {"Chao ca nha", "Ai no hu chua", "Minh vua thang"}) {
        harness.focus(chat->getEditBox());
        harness.typeText(typed);
        testsupport::tapNode(harness, chat->getSendButton());
        const size_t before = chat->getList()->getItems().size();
        ASSERT_TRUE(play([&] { return chat->getList()->getItems().size() > before; }, 30)) << typed;
        settle(1.1);  // the chat takes a line a second at most
    }
    ASSERT_TRUE(play([&] { return chat->getList()->getItems().size() >= rows + 4; }, 30)) << "no scripted answer";
    settle(0.5);
    screenshot("slot_63_chat");
    testsupport::tapNode(harness, chat->getCloseButton());
    ASSERT_TRUE(play([&] { return !chat->isVisible(); }, 10));
    expectNothingMissing("slot 63 popups");
}

// The full-screen slot themes, each entered from its tile on game selection, subscribed (its
// jackpot shown), saved as a picture and left by the back key: a walk of its own, so that the
// lobbies' walk and this one run side by side.
TEST_F(Tour, EverySlotThemeAndBack)
{
    loginToGameSelection(false);
    if (HasFatalFailure()) return;
    // Every slot theme: entered from its tile, subscribed (its jackpot shown), left by the back key.
    for (int zone : kSlotZones) {
        SCOPED_TRACE("slot " + std::to_string(zone));
        GMSelectGame* selection = running<GMSelectGame>();
        ASSERT_TRUE(selection);
        closeBoxes(selection);
        tapTile(selection, zone);
        ASSERT_TRUE(play([&] { return running<GMSlot>() != nullptr; }, 30)) << "no slot scene";
        GMSlot* slot = running<GMSlot>();
        EXPECT_EQ(slot->getGameIndex(), zone);
        EXPECT_TRUE(play([&] { return slot->getJackpotLabel() && slot->getJackpotLabel()->getName() != "0"; }, 15))
            << "no jackpot value";
        settle(1.0);
        screenshot("slot_" + std::to_string(zone));
        expectNothingMissing("slot " + std::to_string(zone));
        // One scripted spin: the reels stop on the server's first round, which wins.
        auto spin = [&] {
            testsupport::tapNode(harness, slot->getSpinButton());
            return play([&] { return !slot->getRolller()->getIsSendedBet() && slot->getRolller()->getIsRolling(); }, 60);
        };
        auto spinEnded = [&] { return play([&] { return !slot->getRolller()->getIsRolling() && !slot->hasMiniGame(); }, 120); };
        ASSERT_TRUE(spin()) << "no spin reply";
        EXPECT_TRUE(play([&] { return slot->getWinLabel()->getString() != "0"; }, 120)) << "no win shown";
        screenshot("slot_" + std::to_string(zone) + "_spin");
        EXPECT_TRUE(spinEnded());
        if (zone == 61) {
            // The next round has no win, the third opens the pick game, played to its end.
            ASSERT_TRUE(spin()) << "round 1";
            EXPECT_TRUE(spinEnded()) << "round 1";
            ASSERT_TRUE(spin()) << "round 2";
            SlotMiniGame61* game = slot->getMiniGame61();
            ASSERT_TRUE(play([&] { return game->isVisible(); }, 120)) << "no pick game";
            const auto& boxes = game->getBoardOneBoxes();
            for (int box : {7, 8, 9}) testsupport::tapNode(harness, boxes[static_cast<size_t>(box)]);
            ASSERT_TRUE(play([&] { return game->getBoardTwo()->isVisible(); }, 60)) << "no second board";
            settle(0.6);
            screenshot("slot_61_bonus");
            testsupport::tapNode(harness, game->getBoardTwoBoxes()[1]);
            ASSERT_TRUE(play([&] { return game->getBoardOne()->isVisible(); }, 60));
            testsupport::tapNode(harness, boxes[10]);
            EXPECT_TRUE(spinEnded()) << "the pick game did not end";
        }
        expectNothingMissing("spin in slot " + std::to_string(zone));
        if (zone == 63) {
            walkSlotPopups(slot);
            if (HasFatalFailure()) return;
        }
        harness.pressBack();
        ASSERT_TRUE(play([&] { return running<GMSelectGame>() != nullptr; }, 15)) << "back did not return";
        settle(0.5);
        expectNothingMissing("back from slot " + std::to_string(zone));
    }

}

// The two floating three-by-three slots over game selection: the farm opened from the launcher,
// dragged aside, spun once by hand (its win shown) and three times on auto spin, its history,
// honours, line choice and help walked; then the diamond slot beside it, spun once; both quit.
TEST_F(Tour, FloatingSlotsSpinAndShowTheirPopups)
{
    loginToGameSelection(false);
    if (HasFatalFailure()) return;
    GMCommon* common = GMCommon::getInstance();
    GMMiniSlot* farm = openMiniGame<GMMiniSlot>(4, kNameMiniNongTrai);
    ASSERT_TRUE(farm);
    eng::RefPtr<GMMiniSlot> keepFarm(farm);
    ASSERT_TRUE(play([&] { return farm->getRoomPots()[0] > 0; }, 15)) << "no pots";
    // Dragged by its background to the left.
    const eng::Vec2 grab = testsupport::worldCentre(farm->getBackground());
    const eng::Vec2 before = farm->getBackground()->convertToWorldSpace(eng::Vec2::ZERO);
    harness.touchDown(grab);
    for (int step = 1; step <= 5; ++step) {
        harness.touchMove(grab - eng::Vec2(40.0f * step, 0));
        frame();
    }
    harness.touchUp(grab - eng::Vec2(200, 0));
    settle(0.5);
    EXPECT_LT(farm->getBackground()->convertToWorldSpace(eng::Vec2::ZERO).x, before.x - 100) << "the drag did not move it";

    auto spinOnce = [&](GMMiniSlot* slot) {
        const double balance = common->mMe.mMoney1;
        testsupport::tapNode(harness, slot->getSpinButton());
        return play([&] { return slot->getRolller()->getIsRolling() && common->mMe.mMoney1 < balance; }, 30);
    };
    auto spinEnded = [&](GMMiniSlot* slot) { return play([&] { return !slot->getRolller()->getIsRolling(); }, 60); };
    ASSERT_TRUE(spinOnce(farm)) << "no spin reply";
    // The first scripted round wins on two lines.
    ASSERT_TRUE(play([&] { return farm->getEffect(0)->isVisible(); }, 30)) << "no win shown";
    settle(0.3);
    screenshot("floating_slot_20_win");
    ASSERT_TRUE(spinEnded(farm));
    expectNothingMissing("floating slot 20 spin");

    const size_t sent = server->miniServer().received().size();
    testsupport::tapNode(harness, farm->getAutoSpinButton());
    ASSERT_TRUE(farm->getRolller()->getIsAutoSpin());
    ASSERT_TRUE(fastForward([&] {
        size_t spins = 0;
        const auto packets = server->miniServer().received();
        for (size_t i = sent; i < packets.size(); ++i) spins += packets[i].command == "221";
        return spins >= 3;
    })) << "auto spin did not spin on";
    testsupport::tapNode(harness, farm->getAutoSpinButton());
    EXPECT_FALSE(farm->getRolller()->getIsAutoSpin());
    ASSERT_TRUE(fastForward([&] { return !farm->getRolller()->getIsRolling() && !farm->getRolller()->getIsSendedBet(); }, 30));
    settle(0.5);
    screenshot("floating_slot_20_auto");
    expectNothingMissing("floating slot 20 auto spin");

    // History (the spins just played) and honours, each to its rows.
    for (GMButtonFrame* button : {farm->getHistoryButton(), farm->getHonoursButton()}) {
        const bool history = button == farm->getHistoryButton();
        testsupport::tapNode(harness, button);
        ASSERT_TRUE(play([&] {
            SlotListPopup* list = farm->getListPopup();
            return list && !list->getListView()->getSpinner()->isVisible() && list->getListView()->getList()->getRowCount() > 0;
        }, 30)) << (history ? "no history rows" : "no honours rows");
        settle(0.5);
        screenshot(history ? "floating_slot_20_history" : "floating_slot_20_honours");
        expectNothingMissing(history ? "floating slot history" : "floating slot honours");
        testsupport::tapNode(harness, farm->getListPopup()->getCloseButton());
        ASSERT_TRUE(play([&] { return farm->getListPopup() == nullptr; }, 10));
    }
    // The line choice: the odd lines, then closed; the line button counts them.
    testsupport::tapNode(harness, farm->getLineButton());
    SlotChonDongPopup* lines = farm->getLinePopup();
    ASSERT_TRUE(play([&] { return lines->isVisible(); }, 5));
    testsupport::tapNode(harness, lines->getPickButton(1));
    settle(0.3);
    screenshot("floating_slot_20_lines");
    expectNothingMissing("floating slot line choice");
    testsupport::tapNode(harness, lines->getCloseButton());
    settle(0.3);
    EXPECT_EQ(farm->getLineCountLabel()->getString(), "10");
    testsupport::tapNode(harness, farm->getHelpButton());
    ASSERT_TRUE(play([&] { return farm->getHelpPopup() && farm->getHelpPopup()->isVisible(); }, 5));
    settle(0.3);
    screenshot("floating_slot_20_help");
    expectNothingMissing("floating slot help");
    testsupport::tapNode(harness, farm->getHelpPopup()->getCloseButton());
    settle(0.3);

    GMMiniSlot* diamonds = openMiniGame<GMMiniSlot>(5, kNameMiniThanQuay);
    ASSERT_TRUE(diamonds);
    eng::RefPtr<GMMiniSlot> keepDiamonds(diamonds);
    ASSERT_TRUE(play([&] { return diamonds->getRoomPots()[0] > 0; }, 15)) << "no pots";
    testsupport::tapNode(harness, diamonds->getRoomButton(1));
    EXPECT_EQ(diamonds->getGameBet(), 1000);
    ASSERT_TRUE(spinOnce(diamonds)) << "no spin reply";
    ASSERT_TRUE(play([&] { return diamonds->getEffect(0)->isVisible(); }, 30)) << "no win shown";
    settle(0.3);
    screenshot("floating_slot_21_win");
    ASSERT_TRUE(spinEnded(diamonds));
    expectNothingMissing("floating slot 21");

    const size_t beforeQuit = server->miniServer().received().size();
    for (GMMiniSlot* slot : {diamonds, farm}) testsupport::tapNode(harness, slot->getQuitButton());
    settle(0.3);
    EXPECT_EQ(running<GMSelectGame>()->getChildByName(kNameMiniNongTrai), nullptr);
    EXPECT_EQ(running<GMSelectGame>()->getChildByName(kNameMiniThanQuay), nullptr);
    EXPECT_FALSE(miniReceived("221", beforeQuit)) << "nothing spun after the quit";
}

// The lucky wheel over game selection, opened by the launcher: its prizes' pictures from the local
// server, a package of spins bought, two spins (a money prize, then an extra spin), the history
// of both and the close.
TEST_F(Tour, LuckyWheelBuysSpinsTurnsAndShowsItsHistory)
{
    loginToGameSelection(false);
    if (HasFatalFailure()) return;
    GMCommon* common = GMCommon::getInstance();
    running<GMSelectGame>()->getGMMenuMiniLayer()->cbVongQuay();
    VongQuayMayMan* wheel = nullptr;
    ASSERT_TRUE(play([&] {
        wheel = dynamic_cast<VongQuayMayMan*>(running<GMSelectGame>()->getChildByName(kNameMiniVongQuay));
        return wheel && wheel->isVisible();
    }, 20)) << "the wheel did not open";
    eng::RefPtr<VongQuayMayMan> keep(wheel);
    ASSERT_EQ(wheel->getItems().size(), 12u);
    EXPECT_EQ(wheel->getPackageButtons().size(), 5u);
    ASSERT_TRUE(play([&] {
        for (const VongQuayItemData& prize : wheel->getPrizes())
            if (!eng::FileUtils::getInstance()->isFileExist(BannerImageView::getPathFileOfLik(prize.picture))) return false;
        return true;
    }, 30)) << "the prizes' pictures did not come";
    settle(0.5);
    screenshot("lucky_wheel");
    expectNothingMissing("lucky wheel");

    const double before = common->mMe.mMoney1;
    testsupport::tapNode(harness, wheel->getPackageButtons()[1]);
    ASSERT_TRUE(play([&] { return wheel->getSpins() == 5; }, 15)) << "the package was not bought";
    EXPECT_LT(common->mMe.mMoney1, before);
    const size_t sent = server->miniServer().received().size();
    for (int spin = 0; spin < 2; ++spin) {
        SCOPED_TRACE(spin);
        testsupport::tapNode(harness, wheel->getSpinButton());
        ASSERT_TRUE(play([&] { return wheel->getDisc()->getActionByTag(VongQuayMayMan::kTagTurn) != nullptr; }, 15)) << "no prize";
        settle(1.0);
        if (spin == 0) screenshot("lucky_wheel_turning");
        ASSERT_TRUE(play([&] { return wheel->getResultFrame()->getOpacity() == 255; }, 30)) << "no result shown";
        settle(0.5);
        screenshot(spin == 0 ? "lucky_wheel_prize" : "lucky_wheel_extra_spin");
        ASSERT_TRUE(play([&] { return wheel->getSpinButton()->isEnabled(); }, 30));
    }
    EXPECT_EQ(wheel->getSpins(), 4) << "a spin used, then one won back";
    EXPECT_TRUE(miniReceived("2602", sent));
    expectNothingMissing("lucky wheel spins");

    testsupport::tapNode(harness, wheel->getHistoryButton());
    PopupHistoryVQMM* history = nullptr;
    ASSERT_TRUE(play([&] {
        history = dynamic_cast<PopupHistoryVQMM*>(running<GMSelectGame>()->getChildByName(VongQuayMayMan::kNameHistory));
        return history && history->getList() && history->getList()->getRowCount() == 2;
    }, 15)) << "the history did not list both spins";
    settle(0.5);
    screenshot("lucky_wheel_history");
    expectNothingMissing("lucky wheel history");
    testsupport::tapNode(harness, history->getCloseButton());
    ASSERT_TRUE(play([&] { return running<GMSelectGame>()->getChildByName(VongQuayMayMan::kNameHistory) == nullptr; }, 5));

    const size_t beforeClose = server->miniServer().received().size();
    testsupport::tapNode(harness, wheel->getCloseButton());
    EXPECT_TRUE(play([&] { return miniReceived("2220", beforeClose); }, 10)) << "no unsubscribe";
    EXPECT_EQ(running<GMSelectGame>()->getChildByName(kNameMiniVongQuay), nullptr);
}

// A Phom table of the lobby whose scripted players are in a deal: the player sits and waits with
// the deal laid out, readies, and the next deal comes to him; both moments are saved as pictures.
TEST_F(Tour, APhomTableWithItsScriptedPlayers)
{
    loginToGameSelection(false);
    if (HasFatalFailure()) return;
    GMSelectGame* selection = running<GMSelectGame>();
    ASSERT_TRUE(selection);
    closeBoxes(selection);
    // Table 5 is listed as playing: its two scripted players deal on among themselves.
    GMItemTable* tile = lobbyTile(selection, GMPhomScene::kZone, 4005);
    ASSERT_TRUE(tile);
    // A deal that ends before the player is seated leaves the table waiting for the player's
    // ready, and none runs to be watched: the player enters as a deal of the server's starts, and
    // sits down with the clock held, so that no move of that deal is made meanwhile.
    bool sawNoDeal = false;
    ASSERT_TRUE(fastForward([&] {
        const auto served = server->tables()->table(4005);
        if (served && !served->playing) sawNoDeal = true;
        return sawNoDeal && served && served->playing;
    }, 180)) << "the table deals no more";
    running<GMLobbyScene>()->callBackEnterTable(tile);
    GMPhomScene* table = nullptr;
    ASSERT_TRUE(harness.runUntil([&] {
        table = running<GMPhomScene>();
        return table && table->GetmUserMe() != nullptr;
    })) << "not seated at the Phom table";
    // Seated to wait while a deal runs: the other seats' discards and melds show.
    ASSERT_TRUE(play([&] { return table->mIsPlaying && table->getDeckCount() < 33; }, 240)) << "no deal in play";
    settle(1.5);
    screenshot("phom_table_waiting");
    expectNothingMissing("Phom table, waiting");

    // The deal ends; the player readies and is dealt in.
    ASSERT_TRUE(play([&] { return table->getBtnReady() && table->getBtnReady()->isVisible(); }, 300)) << "no ready button";
    settle(0.5);
    testsupport::tapNode(harness, table->getBtnReady());
    ASSERT_TRUE(play([&] { return table->getHandList().size() >= 9; }, 240)) << "not dealt in";
    settle(2.0);
    screenshot("phom_table_deal");
    expectNothingMissing("Phom table, own deal");

    // A drop mid-deal: back in his one seat, the player sees the deal end and is dealt the next.
    auto seatsOf = [](GMPhomScene* t, double id) {
        return int(std::count_if(t->getSeats().begin(), t->getSeats().end(),
                                 [id](GMPhomUser* seat) { return seat && seat->getGMUserData().userId == id; }));
    };
    table = dropAndRejoin<GMPhomScene>(table, 4005, seatsOf);
    ASSERT_TRUE(table);
    // The deal runs out with the player in it: the end shows every seat's melds, points and place.
    ASSERT_TRUE(play([&] { return table->getEndDisplay(); }, 300)) << "the deal did not end after the rejoin";
    settle(1.0);
    screenshot("phom_hand_end");
    ASSERT_TRUE(play([&] { return table->getBtnReady() && table->getBtnReady()->isVisible(); }, 300))
        << "no ready button after the rejoin";
    settle(0.5);
    testsupport::tapNode(harness, table->getBtnReady());
    ASSERT_TRUE(play([&] { return table->getHandList().size() >= 9; }, 240)) << "not dealt in after the rejoin";
    EXPECT_EQ(seatsOf(table, GMCommon::getInstance()->mMe.mUserID), 1);
    expectNothingMissing("Phom table, rejoined");

    // A touch on another player's seat opens that player's card.
    GMPhomUser* other = nullptr;
    for (GMPhomUser* seat : table->getSeats())
        if (seat && static_cast<GMBaseUser*>(seat) != table->GetmUserMe() && seat->getGMUserData().userId > 0)
            other = seat;
    ASSERT_TRUE(other) << "no other player at the table";
    table->cbInFo(other);
    settle(0.5);
    screenshot("player_card");
    expectNothingMissing("Phom table, player card");
}

// The end of a hand at Tien Len, Sam and Mau Binh, each reached from its lobby: the server deals
// the scripted players and the player hands that end the hand at once, and the end is saved.
TEST_F(Tour, TheEndOfAHandAtTienLenSamAndMauBinh)
{
    loginToGameSelection(false);
    if (HasFatalFailure()) return;
    localserver::TableReplies* tables = server->tables();
    const double me = GMCommon::getInstance()->mMe.mUserID;
    for (int zone : {GMTienLenScene::kZone, GMSamScene::kZone}) {
        SCOPED_TRACE("zone " + std::to_string(zone));
        GMSelectGame* selection = running<GMSelectGame>();
        ASSERT_TRUE(selection);
        closeBoxes(selection);
        tapTile(selection, zone);
        ASSERT_TRUE(play([&] { return running<GMLobbyScene>() && !running<GMLobbyScene>()->getTables().empty(); }, 30))
            << "no lobby";
        settle(0.5);
        eng::Node* playNow = harness.findByName("lobby_playnow", running<GMLobbyScene>());
        ASSERT_TRUE(playNow);
        testsupport::tapNode(harness, playNow);
        GMShedTableScene* table = nullptr;
        ASSERT_TRUE(play([&] {
            table = running<GMShedTableScene>();
            return table && table->getUserMe() && !table->IsDisPlayingDialog();
        }, 20)) << "no table";
        settle(0.5);
        // Play now may seat the player beside a deal of the scripted players: it runs out first.
        const double tableId = table->mMatchId;
        ASSERT_TRUE(fastForward([&] {
            const auto running = tables->table(tableId);
            return running && !running->playing && !table->getGameEnded();
        }, 180)) << "the running deal did not end";
        // Scripted players fill the table, so that the end shows at every seat.
        std::optional<localserver::TableReplies::Table> served = tables->table(tableId);
        ASSERT_TRUE(served);
        const char* const names[] = {"an_choi", "binh_minh", "quang_huy"};
        for (size_t n = served->seats.size(); n < size_t(served->maxPlayers); ++n)
            ASSERT_GT(tables->seatOpponent(tableId, names[n % 3], 50000), 0);
        served = tables->table(tableId);
        const size_t seats = served->seats.size();
        ASSERT_EQ(seats, size_t(served->maxPlayers));
        ASSERT_TRUE(play([&] { return table->getNumberUser() == int(seats); }, 10)) << "the scripted players did not sit";
        ASSERT_NE(served->hostId, me) << "a scripted host starts the deal";
        size_t mine = seats;
        for (size_t i = 0; i < seats; ++i) {
            const localserver::TableReplies::Seat& seat = served->seats[i];
            if (seat.userId == me) {
                mine = i;
            } else if (seat.userId != served->hostId) {
                ASSERT_TRUE(tables->setOpponentReady(tableId, seat.userId));
            }
        }
        ASSERT_LT(mine, seats);

        std::vector<std::vector<int>> hands;
        if (zone == GMTienLenScene::kZone) {
            // The scripted player after the player holds only the three of spades: it leads it and
            // wins; the others keep 13, 12 and 8 cards, so that the frozen and the lost show.
            const size_t winner = (mine + 1) % seats;
            hands.resize(seats);
            hands[winner] = {3};
            int next = 1;
            const size_t kept[] = {13, 12, 8};
            for (size_t k = 1; k < seats; ++k)
                for (std::vector<int>& hand = hands[(winner + k) % seats]; hand.size() < kept[(k - 1) % 3]; ++next)
                    if (next != 3) hand.push_back(next);
        } else {
            // A scripted announcer leads a pair of kings and the scripted player after it beats them
            // with aces: the announcer fails, the other wins and everybody shows ten cards or so.
            // The announcer is the first scripted player with so short a hand, so no one before it
            // may hold one.
            for (size_t announcer = 0; announcer < seats && hands.empty(); ++announcer) {
                if (announcer == mine || (announcer + 1) % seats == mine) continue;
                std::vector<std::vector<int>> deck = localserver::SamTables::announcerFailsDeck(seats, announcer);
                bool first = true;
                for (size_t i = 0; i < announcer; ++i)
                    first = first && (i == mine || localserver::SamTables::splitPlays(deck[i]).size() > 2);
                if (first) hands = std::move(deck);
            }
            ASSERT_FALSE(hands.empty()) << "no seat for the announcer";
        }
        tables->setNextHands(tableId, hands);
        ASSERT_TRUE(play([&] { return table->getBtnReady()->isVisible(); }, 10)) << "no ready button";
        testsupport::tapNode(harness, table->getBtnReady());
        if (auto* sam = dynamic_cast<GMSamScene*>(table)) {
            ASSERT_TRUE(play([&] { return sam->getBtnHuySam()->isVisible() && sam->getBaoSamButton()->isVisible(); }, 15))
                << "no announcement";
            settle(0.5);
            screenshot("sam_announcement");
            testsupport::tapNode(harness, sam->getBtnHuySam());
        }
        ASSERT_TRUE(play([&] { return table->getGameEnded(); }, 30)) << "the hand did not end";
        settle(1.0);
        screenshot(zone == GMSamScene::kZone ? "sam_hand_end" : "tienlen_hand_end");
        expectNothingMissing("the end of the hand");
        ASSERT_TRUE(play([&] { return !table->getGameEnded(); }, 15)) << "no reset";
        harness.pressBack();
        ASSERT_TRUE(play([&] { return running<GMLobbyScene>() != nullptr; }, 15)) << "back did not reach the lobby";
        settle(0.5);
        harness.pressBack();
        ASSERT_TRUE(play([&] { return running<GMSelectGame>() != nullptr; }, 15)) << "back did not return";
        settle(0.5);
    }

    // Mau Binh deals by itself once the player sits: he arranges as dealt, the chis are compared
    // one by one and the end shows the results.
    GMSelectGame* selection = running<GMSelectGame>();
    ASSERT_TRUE(selection);
    closeBoxes(selection);
    GMItemTable* tile = lobbyTile(selection, GMMauBinhScene::kZone, 14001);
    ASSERT_TRUE(tile);
    running<GMLobbyScene>()->callBackEnterTable(tile);
    GMMauBinhScene* binh = nullptr;
    ASSERT_TRUE(play([&] {
        binh = running<GMMauBinhScene>();
        return binh && binh->getUserMe() && binh->getNumberUser() >= 2;
    }, 20)) << "not seated at a Mau Binh table";
    ASSERT_TRUE(play([&] { return binh->getBtnSortDone()->isVisible(); }, 30)) << "no deal";
    settle(1.0);
    testsupport::tapNode(harness, binh->getBtnSortDone());
    ASSERT_TRUE(play([&] { return binh->getCompareFlag(); }, 90)) << "no comparison";
    settle(1.0);
    screenshot("maubinh_compare");
    // The end: every seat's money change flies from it.
    ASSERT_TRUE(play([&] { return harness.findByName("runEffectMoneyHolder", binh) != nullptr; }, 60))
        << "the deal did not end";
    settle(1.0);
    screenshot("maubinh_hand_end");
    expectNothingMissing("the end of the Mau Binh deal");
}

// A Ba Cay table entered from a tile of the zone-11 lobby: the player sits beside the scripted
// players, the banker first, and the table is saved as a picture.
TEST_F(Tour, ABaCayTableFromItsLobby)
{
    loginToGameSelection(false);
    if (HasFatalFailure()) return;
    GMSelectGame* selection = running<GMSelectGame>();
    ASSERT_TRUE(selection);
    closeBoxes(selection);
    // An invitation to a Ba Cay table reaches game selection (tables show none); it is declined.
    for (localserver::GameServer* host : {&server->mainServer(), &server->secondServer()})
        host->sendMessages({localserver::GameFrame::reply(
            CMD_INVITE, 1, {"100002", "100002", "0", "lan_anh", "5000", "", std::to_string(GMBaCayScene::kZone)})});
    GMInviteMe* invited = nullptr;
    ASSERT_TRUE(play([&] {
        invited = harness.findByType<GMInviteMe>(selection);
        return invited && invited->isVisible();
    }, 10)) << "no invitation";
    settle(0.5);
    screenshot("invitation");
    expectNothingMissing("invitation");
    testsupport::tapNode(harness, invited->getBtnDecline());
    ASSERT_TRUE(play([&] { return !harness.findByType<GMInviteMe>(selection) && !selection->IsDisPlayingDialog(); }, 5))
        << "the invitation stayed";
    settle(0.5);
    GMItemTable* tile = lobbyTile(selection, GMBaCayScene::kZone, 11001);
    ASSERT_TRUE(tile);
    running<GMLobbyScene>()->callBackEnterTable(tile);
    ASSERT_TRUE(play([&] { return running<GMBaCayScene>() != nullptr; }, 30)) << "no Ba Cay table";
    GMBaCayScene* table = running<GMBaCayScene>();
    ASSERT_TRUE(play([&] { return table->getUserMe() != nullptr; }, 15)) << "not seated";
    EXPECT_EQ(table->getUserMe()->getIndex(), 0);
    EXPECT_GE(table->getNumberUser(), 3);
    EXPECT_EQ(table->getPlayList().front()->getGMUserData().userId, table->BankerId) << "the banker first";
    settle(1.5);
    screenshot("bacay_table");
    expectNothingMissing("Ba Cay table");

    // An empty seat of a seated player invites: the list of free players, closed by its close
    // button.
    GMBaCayUser* inviting = nullptr;
    for (GMBaCayUser* s : table->getSeats())
        if (s->isVisible() && s->isEmptySeat() && s->isInviteMode()) inviting = s;
    ASSERT_TRUE(inviting) << "no empty seat to invite from";
    testsupport::tapNode(harness, inviting);
    GMDialogInvite* invite = nullptr;
    ASSERT_TRUE(play([&] {
        invite = harness.findByType<GMDialogInvite>(table);
        return invite && invite->isVisible() && !invite->getList()->getItems().empty();
    }, 10)) << "no list of free players";
    settle(0.5);
    screenshot("table_invite");
    expectNothingMissing("table invitation list");
    testsupport::tapNode(harness, invite->getBtnClose());
    ASSERT_TRUE(play([&] { return !table->IsDisPlayingDialog(); }, 5)) << "the invitation list stayed";

    // A hand: the bet against the banker, the deal, a peeled card and the reveal, the results.
    ASSERT_TRUE(play([&] { return table->getBtnDatCuoc()->isVisible(); }, 90)) << "no bet phase";
    settle(0.5);
    testsupport::tapNode(harness, table->getBtnDatCuoc());
    ASSERT_TRUE(play([&] { return table->getIsDatCuoc(); }, 30)) << "my bet came not back";
    ASSERT_TRUE(play([&] { return table->getBtnLatBai()->isVisible() && table->getBtnLatBai()->getOpacity() == 255; }, 60))
        << "no deal";
    const std::vector<GMBaCayCard*> mine = table->getDealer()->listCardHandByID(0);
    ASSERT_EQ(mine.size(), 3u);
    settle(0.5);
    // Peel the first card: a drag down from its top edge past two thirds of its height.
    const eng::Rect box = mine[0]->getBoundingBox();  // in the world
    const eng::Vec2 top(box.getMidX(), box.getMaxY() - 4);
    const float height = box.size.height;
    harness.touchDown(top);
    harness.touchMove(top - eng::Vec2(0, 0.4f * height));
    harness.touchMove(top - eng::Vec2(0, 0.8f * height));
    harness.touchUp(top - eng::Vec2(0, 0.8f * height));
    EXPECT_EQ(table->getPeelCount(), 1) << "the peel reached the table";
    settle(0.5);
    screenshot("bacay_peel");
    testsupport::tapNode(harness, table->getBtnLatBai());
    ASSERT_TRUE(play([&] { return table->isResetPending(); }, 60)) << "the hand did not end";
    settle(1.5);
    screenshot("bacay_hand_end");
    expectNothingMissing("Ba Cay hand");

    // Drops mid-hand, after the bet: each time the player is back in his one seat, the hand ends
    // and the next one offers him its bet. GC_TOUR_DROPS sets how many (one by default).
    auto seatsOf = [](GMBaCayScene* t, double id) {
        return int(std::count_if(t->getPlayList().begin(), t->getPlayList().end(),
                                 [id](GMBaCayUser* seat) { return seat && seat->getGMUserData().userId == id; }));
    };
    const int drops = std::max(1, int(std::strtol(std::getenv("GC_TOUR_DROPS") ? std::getenv("GC_TOUR_DROPS") : "1", nullptr, 10)));
    for (int drop = 0; drop < drops; ++drop) {
        SCOPED_TRACE("drop " + std::to_string(drop + 1));
        ASSERT_TRUE(play([&] { return table->getBtnDatCuoc()->isVisible(); }, 120)) << "no bet phase";
        testsupport::tapNode(harness, table->getBtnDatCuoc());
        ASSERT_TRUE(play([&] { return table->getIsDatCuoc(); }, 30)) << "my bet came not back";
        table = dropAndRejoin<GMBaCayScene>(table, 11001, seatsOf);
        ASSERT_TRUE(table);
        ASSERT_TRUE(play([&] { return table->isResetPending(); }, 120)) << "the hand did not end after the rejoin";
        EXPECT_EQ(seatsOf(table, GMCommon::getInstance()->mMe.mUserID), 1);
    }
    ASSERT_TRUE(play([&] { return table->getBtnDatCuoc()->isVisible(); }, 120)) << "no bet phase after the drops";
    std::fprintf(stderr, "tour: %d drops mid-hand at the Ba Cay table survived\n", drops);
    expectNothingMissing("Ba Cay drops");
}

// A Lieng table: entered from the zone-9 lobby as a watcher beside the scripted players, a seat
// bought into through the buy-in box, a whole game played by calling on every turn, then more
// games until the time at the table earns its reward, which is claimed.
TEST_F(Tour, LiengTableBuyInGamesAndTheTimeReward)
{
    loginToGameSelection(false);
    if (HasFatalFailure()) return;
    GMSelectGame* selection = running<GMSelectGame>();
    ASSERT_TRUE(selection);
    closeBoxes(selection);
    GMItemTable* tile = lobbyTile(selection, GMLiengScene::kZone, 9001);
    ASSERT_TRUE(tile);
    testsupport::tapNode(harness, tile);
    ASSERT_TRUE(play([&] { return running<GMLiengScene>() && running<GMLiengScene>()->getNumberUser() >= 4; }, 30))
        << "no snapshot of the table";
    GMLiengScene* lieng = running<GMLiengScene>();
    EXPECT_FALSE(lieng->getMySeat()) << "entered as a watcher";
    settle(0.5);

    // An empty seat's sit-down mark opens the buy-in box; its confirm takes the seat.
    GMBaCayUser* empty = nullptr;
    for (GMBaCayUser* s : lieng->getAllSeats())
        if (s->getGMUserData().isEmpty() && s->isVisible()) empty = s;
    ASSERT_TRUE(empty);
    testsupport::tapNode(harness, empty);
    ASSERT_TRUE(play([&] { return lieng->getGetChip()->isVisible(); }, 5)) << "no buy-in box";
    settle(0.5);
    screenshot("lieng_buy_in");
    testsupport::tapNode(harness, lieng->getGetChip()->getBtnAgree());
    ASSERT_TRUE(play([&] { return lieng->getMySeat() != nullptr; }, 15)) << "not seated";
    EXPECT_EQ(lieng->getMySeat()->getIndex(), 0);
    expectNothingMissing("Lieng table");

    // The table deals by itself; every turn of mine is a call until the game ends.
    ASSERT_TRUE(play([&] { return lieng->mIsPlaying; }, 60)) << "no deal";
    ASSERT_TRUE(play([&] {
        if (lieng->getBtnTheo()->isVisible() && lieng->getBtnTheo()->getOpacity() == 255 && lieng->getIsTouch())
            testsupport::tapNode(harness, lieng->getBtnTheo());
        return lieng->endPending;
    }, 90)) << "the game did not end";
    settle(1.5);
    screenshot("lieng_table");
    expectNothingMissing("Lieng game");

    // Played on, game after game, the time at the table earns the online-time reward: once the
    // server confirms the first step, the reward window claims it and shows the next step.
    auto* rewards = dynamic_cast<GMEventUI3InGame*>(lieng->getEventWindow());
    ASSERT_TRUE(rewards) << "the table has no reward window";
    auto claimable = [&]() -> GMEventUI3InGameItem* {
        for (GMEventUI3InGameItem* item : rewards->getItems())
            if (item->getData().state == 0) return item;
        return nullptr;
    };
    ASSERT_TRUE(fastForward([&] {
        if (lieng->getBtnTheo()->isVisible() && lieng->getBtnTheo()->getOpacity() == 255 && lieng->getIsTouch())
            testsupport::tapNode(harness, lieng->getBtnTheo());
        return claimable() != nullptr;
    }, 600)) << "no reward earned at the table";
    testsupport::tapNode(harness, lieng->getBtnEventList());
    ASSERT_TRUE(play([&] { return rewards->isVisible(); }, 5)) << "the reward window did not open";
    settle(0.5);
    screenshot("lieng_time_reward");
    expectNothingMissing("Lieng time reward");
    const std::string step = claimable()->getData().id;
    testsupport::tapNode(harness, claimable()->getButton());
    ASSERT_TRUE(play([&] {
        if (rewards->findItemByID(step)) return false;
        for (GMEventUI3InGameItem* item : rewards->getItems())
            if (item->getData().state == -1) return true;
        return false;
    }, 15)) << "the claimed reward stayed, or no next step came";
    // The next step comes only with a claim the server paid.
    size_t claims = 0;
    for (localserver::GameServer* game : {&server->mainServer(), &server->secondServer()})
        for (const auto& packet : game->received())
            if (packet.command == CMD_EVENT_REWARD && packet.fields == step) ++claims;
    EXPECT_EQ(claims, 1u);
    settle(0.5);
    screenshot("lieng_time_reward_claimed");
    expectNothingMissing("Lieng time reward claimed");
}

// A Poker table: entered from the zone-15 lobby as a watcher beside the scripted players, a seat
// bought into through the buy-in popup, and a hand played to the showdown by checking or calling
// on every turn.
TEST_F(Tour, PokerTableBuyInAndAHand)
{
    loginToGameSelection(false);
    if (HasFatalFailure()) return;
    GMSelectGame* selection = running<GMSelectGame>();
    ASSERT_TRUE(selection);
    closeBoxes(selection);
    GMItemTable* tile = lobbyTile(selection, PokerScene::kZone, 15001);
    ASSERT_TRUE(tile);
    testsupport::tapNode(harness, tile);
    ASSERT_TRUE(play([&] { return running<PokerScene>() && running<PokerScene>()->getNumberUser() >= 5; }, 30))
        << "no snapshot of the table";
    PokerScene* poker = running<PokerScene>();
    EXPECT_FALSE(poker->getMySeat()) << "entered as a watcher";
    settle(0.5);

    // An empty seat's sit-down mark opens the buy-in popup; its confirm takes the seat.
    AvaPokerComp* empty = nullptr;
    for (AvaPokerComp* s : poker->getAllSeats())
        if (s->getGMUserData().isEmpty() && s->isVisible()) empty = s;
    ASSERT_TRUE(empty);
    testsupport::tapNode(harness, empty);
    ASSERT_TRUE(play([&] { return poker->getBuyInPopup()->isVisible(); }, 5)) << "no buy-in popup";
    settle(0.5);
    screenshot("poker_buy_in");
    testsupport::tapNode(harness, poker->getBuyInPopup()->getBtnAgree());
    ASSERT_TRUE(play([&] { return poker->getMySeat() != nullptr; }, 15)) << "not seated";
    EXPECT_EQ(poker->getMySeat()->getIndex(), 0);
    expectNothingMissing("Poker table");

    // The table deals by itself; every turn of mine is a check or a call until the showdown.
    ASSERT_TRUE(play([&] { return poker->mIsPlaying; }, 60)) << "no hand";
    ASSERT_TRUE(play([&] {
        for (eng::ui::Widget* button : {static_cast<eng::ui::Widget*>(poker->getBtnCheck()),
                                        static_cast<eng::ui::Widget*>(poker->getBtnCall())})
            if (button->isVisible() && button->getOpacity() == 255) testsupport::tapNode(harness, button);
        return poker->endPending;
    }, 120)) << "the hand did not end";
    EXPECT_EQ(poker->dealtCommunityCount, 5) << "played to the river";
    settle(2.5);
    screenshot("poker_table");
    expectNothingMissing("Poker hand");
}

}  // namespace

// A Xoc Dia table entered from the zone-10 lobby as a new player would: a stake on the even door
// when betting opens, the bowl opening on the server's result, and the settlement of the round.
TEST_F(Tour, XocDiaTableRound)
{
    xocdia::GameScene::registerInRegistry();
    // Short rounds: a drawn frame of the table costs a lot of real time in a checked build.
    for (localserver::GameServer* host : {&server->mainServer(), &server->secondServer()})
        if (auto tables = localserver::XocDiaTables::of(*host)) tables->setTimes(10, 9);
    loginToGameSelection(false);
    GMSelectGame* selection = running<GMSelectGame>();
    ASSERT_TRUE(selection);
    GMItemTable* first = lobbyTile(selection, xocdia::GameScene::kZone, 10001);
    ASSERT_TRUE(first);
    running<GMLobbyScene>()->callBackEnterTable(first);
    ASSERT_TRUE(play([&] { return running<xocdia::GameScene>() != nullptr; }, 15)) << "no Xoc Dia table";
    auto* table = running<xocdia::GameScene>();
    ASSERT_TRUE(play([&] { return table->getRoundState() == 2 && table->getView()->getSecondsLeft() > 4; }, 240))
        << "betting never opened";
    settle(1.0);
    const double before = xocdia::GameLogic::getInstance()->getUserMoney(xocdia::Params::myUserId);
    ASSERT_GT(before, 0);
    xocdia::GameView* view = table->getView();
    testsupport::tapNode(harness, view->getChipButton(0));
    testsupport::tapNode(harness, view->getBox(0));
    ASSERT_TRUE(play([&] { return !view->getOwnLabel(0)->getString().empty(); }, 10)) << "the stake was not echoed";
    // The road as it stood before this round's result: the result read below is the one added to it.
    const std::vector<int> roadBefore = xocdia::GameLogic::getInstance()->getHistories();
    screenshot("xocdia_betting");
    expectNothingMissing("xocdia betting");
    ASSERT_TRUE(play([&] { return view->getCoin(0)->isVisible(); }, 240)) << "the bowl never opened";
    settle(1.0);
    screenshot("xocdia_result");
    ASSERT_TRUE(play([&] { return xocdia::GameLogic::getInstance()->getHistories() != roadBefore &&
                                  view->getTotalLabel(0)->getString().empty(); }, 120));
    settle(2.5);
    const double after = xocdia::GameLogic::getInstance()->getUserMoney(xocdia::Params::myUserId);
    const int code = xocdia::GameLogic::getInstance()->getHistories().back();
    EXPECT_EQ(after, xocdia::GameLogic::doorWins(0, code) ? before + 1000 : before - 1000) << "code " << code;
    expectNothingMissing("xocdia result");
}
