// The loading screen against the local server over loopback: configuration with the fallback
// address, the three routes of the update stage, the sheets, the bar's minimum time and the
// hand-over to a test screen in the login slot; the connection and update-problem boxes.
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMDeploySettings.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSupport.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/screens/GMLoadingScene.h"
#include "Classes/ui/GMDialogInternet.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "support/DialogTestSupport.h"
#include "support/MainThreadPump.h"
#include "support/LocalServerHarness.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::LocalServerHarness;

class LoginStandIn : public GMBaseScene
{
public:
    static LoginStandIn* create()
    {
        auto* screen = new LoginStandIn();
        return eng::autoreleaseIfInitialized(screen, screen->init());
    }
};

// A loopback port nobody listens on: bound, then closed again.
int closedPort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

class LoadingScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.started());
        GMCommon* common = GMCommon::getInstance();
        common->mConfigReceived = false;
        common->setEnableChangeRevedoz(false);
        common->mTaiXiuAuto = false;
        common->mHttpHost = "http://127.0.0.1";
        common->mHttpPort = server.server().httpPort();
        SFSConnection::getInstance()->ForceIPv6(false);
        GMLoadingScene::resetUpdateFailCount();
        setFallback(server.baseUrl());
        GMRegistry::getInstance()->setScreenFactory(GMRegistry::Screen::Login,
                                                    [] { return static_cast<GMBaseScene*>(LoginStandIn::create()); });
    }
    void TearDown() override
    {
        // Lets a reply still on its way reach the screen that waits for it.
        harness.runUntil([] { return false; }, 0.2);
        // An installed pack turns the exchange features on for the rest of the run; the next
        // test starts without them.
        GMCommon::getInstance()->setEnableChangeRevedoz(false);
        GMRegistry::getInstance()->clear();
        GMDeploySettings::getInstance()->load();
    }

    // The deployment settings with the test server's keys and the given fallback address.
    void setFallback(const std::string& fallback)
    {
        const std::string path = harness.writablePath() + "deploy_test.plist";
        testsupport::writeFile(
            path, std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>") +
                      "<key>otp_key</key><string>" + LocalServerHarness::kOtpKey + "</string>" +
                      "<key>receipt_key</key><string>" + LocalServerHarness::kReceiptKey + "</string>" +
                      "<key>key_suffix</key><string>" + LocalServerHarness::kKeySuffix + "</string>" +
                      "<key>fallback_config_host</key><string>" + fallback + "</string></dict></plist>");
        ASSERT_TRUE(GMDeploySettings::getInstance()->load(path));
    }

    GMLoadingScene* enter()
    {
        GMLoadingScene* scene = GMLoadingScene::create();
        EXPECT_NE(scene, nullptr);
        harness.enterScene(scene);
        return scene;
    }

    // Frames of 1/60 s (game time) until the condition holds, waiting a little in real time
    // between them for the loopback replies. Notes every new status text and the frame of "00%".
    bool play(const std::function<bool()>& condition, double seconds = 30)
    {
        return testsupport::playUntil(harness, condition, seconds, [this] {
            harness.advance(eng::TestHarness::kFrameSeconds);
            if (auto* loading = dynamic_cast<GMLoadingScene*>(harness.runningScene())) {
                const std::string text = loading->getStatusLabel()->getString();
                if (texts.empty() || texts.back() != text) texts.push_back(text);
                if (text == "00%" && firstPercentFrame == 0) firstPercentFrame = harness.framesRun();
            }
        });
    }
    bool atLogin() const { return dynamic_cast<LoginStandIn*>(harness.runningScene()) != nullptr; }
    GMDialogInternet* dialog() const { return harness.findByType<GMDialogInternet>(); }
    // Seconds of game time from the first "00%" to now.
    double barSeconds() const { return double(harness.framesRun() - firstPercentFrame + 1) / 60.0; }
    bool loaded(const std::string& sheet) const
    {
        return harness.logContains("GMLoadingScene::load res success :: " + sheet + " ::");
    }
    void confirm(GMDialogInternet* box)
    {
        harness.advance(0.5);  // the box's pop-in
        testsupport::tapNode(harness, box->getButton());
    }

    eng::TestHarness harness;
    LocalServerHarness server;
    std::vector<std::string> texts;
    uint64_t firstPercentFrame = 0;
};

TEST_F(LoadingScreen, UpToDateLoadsTheSheetsAndHandsOverAfterTheBarsMinimumTime)
{
    server.server().updateFiles().setPackVersion(localserver::UpdateFiles::kStartVersion);
    enter();
    ASSERT_TRUE(play([&] { return atLogin(); })) << "still loading";

    EXPECT_TRUE(harness.logContains("Update ALREADY_UP_TO_DATE."));
    EXPECT_FALSE(GMCommon::getInstance()->getEnableChangeRevedoz());
    EXPECT_TRUE(GMCommon::getInstance()->mConfigReceived);
    EXPECT_EQ(GMSupport::getInstance()->getDidiziValue(), "1,1,1,1");
    EXPECT_EQ(GMCommon::getInstance()->mHotline, "19000000");
    for (const char* sheet : {kPathCards, kPathSysDialog, kPathLanQuePhuong, kPathMiniGame}) EXPECT_TRUE(loaded(sheet)) << sheet;
    EXPECT_FALSE(harness.logContains("GMLoadingScene::load res failed")) << "every queued sheet ships";
    // The shipped game-data sheet shadows the updated one: it carries the mini-game tiles too.
    for (const char* frame : {"sg_taixiu.png", "sg_baucua.png", "sg_minipoker.png"})
        EXPECT_NE(GMImageManager::getInstance()->spriteFrame(kKeyGameData, frame), nullptr) << frame;
    EXPECT_FALSE(eng::FileUtils::getInstance()->isFileExist(harness.writablePath() + "ResourceEx/zentor_data.plist"));
    EXPECT_GE(barSeconds(), GMLoadingScene::kTimeLoading);
    ASSERT_NE(firstPercentFrame, 0u);
    EXPECT_EQ(texts.back(), "100%");

    // The configuration call's key, body and address stay out of the log.
    for (const std::string& line : harness.lines()) {
        if (line.rfind("httpLoadConfig", 0) != 0) continue;
        EXPECT_EQ(line.find("device_type="), std::string::npos) << line;
        EXPECT_EQ(line.find("key="), std::string::npos) << line;
        EXPECT_EQ(line.find("127.0.0.1"), std::string::npos) << line;
    }
    EXPECT_TRUE(harness.logContains("httpLoadConfig::status 200"));
}

TEST_F(LoadingScreen, NewVersionInstallsThePackSwitchesTheExchangeOnAndLoadsItsSheets)
{
    auto settings = server.server().api().settings();
    settings.taiXiuAuto = true;
    server.server().api().setSettings(settings);
    enter();
    ASSERT_TRUE(play([&] { return atLogin(); })) << "still loading";

    EXPECT_TRUE(harness.logContains("Update finished."));
    EXPECT_TRUE(GMCommon::getInstance()->getEnableChangeRevedoz());
    EXPECT_TRUE(eng::FileUtils::getInstance()->isFileExist(harness.writablePath() + "ResourceEx/zentor_data.plist"));
    for (const char* sheet : {kPathGameData, kPathMiniGame, "vostral_tx.plist", "vostral_tx_animations.plist"})
        EXPECT_TRUE(loaded(sheet)) << sheet;
    EXPECT_NE(GMImageManager::getInstance()->spriteFrame(kKeyLanQuePhuong, "sg_aladinslot.png"), nullptr)
        << "the final check found its frame, so no update-problem box";
    EXPECT_EQ(dialog(), nullptr);
    // The update's own progress, with two decimals.
    EXPECT_TRUE(harness.logContains("100.00 Percent"));
    EXPECT_GE(barSeconds(), GMLoadingScene::kTimeLoading);
    // Gone with the screen: nothing of it is left on the download manager.
    EXPECT_FALSE(GMSupport::getInstance()->onDownloadSuccess);
    EXPECT_FALSE(GMSupport::getInstance()->onDownloadError);
    EXPECT_FALSE(GMSupport::getInstance()->onDownloadProgress);
}

TEST_F(LoadingScreen, FiveFailedUpdateRoundsEndTheUpdateAndLoadingGoesOn)
{
    // The pack arrives damaged every time.
    server.server().httpServer().setFailure(localserver::HttpServer::Failure::NotJson,
                                            std::string("/res/") + localserver::UpdateFiles::kPackFile);
    enter();
    ASSERT_TRUE(play([&] { return atLogin(); })) << "still loading";
    EXPECT_EQ(harness.countLogLines("Update failed."), GMLoadingScene::kMaxUpdateFailures);
    EXPECT_EQ(harness.countLogLines("Reach maximum fail count, exit update process"), 1);
    EXPECT_EQ(GMLoadingScene::getUpdateFailCount(), 0);
    EXPECT_FALSE(GMCommon::getInstance()->getEnableChangeRevedoz());
    EXPECT_FALSE(eng::FileUtils::getInstance()->isFileExist(harness.writablePath() + "ResourceEx/zentor_data.plist"));
}

TEST_F(LoadingScreen, RequestsAlternateBetweenTheConfiguredAndTheFallbackServer)
{
    // Configured server: nobody listens. Fallback: first a path the local server does not know.
    GMCommon::getInstance()->mHttpPort = closedPort();
    setFallback(server.baseUrl() + "/missing");
    auto settings = server.server().api().settings();
    settings.updateStage = false;
    server.server().api().setSettings(settings);
    GMCommon* common = GMCommon::getInstance();
    enter();

    struct Step
    {
        const char* server;
        const char* contentKey;  // the wording of the connection box that follows
    };
    const Step steps[] = {
        {"configured", "not_connect_internet_content2"},  // refused
        {"fallback", "not_connect_internet_content"},     // answered 404
        {"configured", "not_connect_internet_content2"},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(play([&] { return dialog() != nullptr; })) << step.server;
        GMDialogInternet* box = dialog();
        EXPECT_EQ(box->getLbContent()->getString(), common->getStringforKey(step.contentKey)) << step.server;
        EXPECT_FALSE(common->mConfigReceived);
        EXPECT_FALSE(atLogin());
        // The retry after the last box goes to the fallback again, which then names the server.
        if (&step == &steps[2]) setFallback(server.baseUrl());
        confirm(box);
        EXPECT_EQ(dialog(), nullptr) << "the box goes with the retry";
    }
    ASSERT_TRUE(play([&] { return atLogin(); })) << "still loading";
    EXPECT_TRUE(common->mConfigReceived);
    EXPECT_EQ(harness.countLogLines("(Connection refused)"), 2);
    EXPECT_EQ(harness.countLogLines("HTTP status 404"), 1);
    EXPECT_FALSE(harness.logContains("Update")) << "\"kalot\" 0 skips the update stage";
}

TEST_F(LoadingScreen, AReplyWithoutNtwShowsTheConnectionBoxButItsKeysApply)
{
    int calls = 0;
    server.server().api().setEndpoint("config", localserver::AccountApi::KeyKind::Fresh,
                                      [&calls](const localserver::AccountApi::Call&) {
                                          ++calls;
                                          localserver::AccountApi::Answer answer;
                                          answer.json = calls == 1 ? R"({"ph":"0909","kalot":1,"h_second":"x"})"
                                                                   : R"({"ntw":4,"kalot":0})";
                                          return answer;
                                      });
    GMCommon* common = GMCommon::getInstance();
    enter();
    ASSERT_TRUE(play([&] { return dialog() != nullptr; }));
    EXPECT_FALSE(common->mConfigReceived);
    EXPECT_EQ(common->mHotline, "0909") << "present keys are applied";
    EXPECT_EQ(dialog()->getLbContent()->getString(), common->getStringforKey("not_connect_internet_content"));
    confirm(dialog());
    ASSERT_TRUE(play([&] { return atLogin(); })) << "the retry is answered";
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(common->mConfigReceived);
}

TEST_F(LoadingScreen, DeeplyNestedConfigurationAndKeptManifestAreRefusedNotFollowed)
{
    // Nesting this deep overflowed the stack of a recursive parser.
    const std::string deep(300000, '[');
    testsupport::writeFile(harness.writablePath() + "project.manifest", deep);
    int calls = 0;
    server.server().api().setEndpoint("config", localserver::AccountApi::KeyKind::Fresh,
                                      [&](const localserver::AccountApi::Call&) {
                                          localserver::AccountApi::Answer answer;
                                          answer.json = ++calls == 1 ? deep : R"({"ntw":4,"kalot":0})";
                                          return answer;
                                      });
    enter();
    ASSERT_TRUE(play([&] { return dialog() != nullptr; }));
    EXPECT_TRUE(harness.logContains("tovrin::httpLoadConfig::response not json"));
    EXPECT_FALSE(GMCommon::getInstance()->mConfigReceived);
    confirm(dialog());
    ASSERT_TRUE(play([&] { return atLogin(); })) << "the retry is answered, the kept manifest read past";
}

TEST_F(LoadingScreen, ASecondPassAfterTheUpdateProblemBoxWaitsForItsOwnSheetsAndTime)
{
    auto settings = server.server().api().settings();
    settings.updateStage = false;
    server.server().api().setSettings(settings);
    eng::RefPtr<GMLoadingScene> scene(enter());
    ASSERT_TRUE(play([&] { return firstPercentFrame != 0; }));
    // Frames of no length while the sheets load: the bar cannot end before the test steps in.
    ASSERT_TRUE(harness.runUntil([&] { return scene->getFinished(); }, 30.0));
    // The extra sheets count as present but the slot sheet's frame is gone: the final check fails.
    GMCommon::getInstance()->setEnableChangeRevedoz(true);
    GMImageManager::getInstance()->unload_plist(kKeyLanQuePhuong);
    ASSERT_TRUE(play([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->getLbTitle()->getString(), GMCommon::getInstance()->getStringforKey("mani_fest_title"));
    EXPECT_FALSE(atLogin());

    firstPercentFrame = 0;
    texts.clear();
    confirm(dialog());
    ASSERT_TRUE(play([&] { return atLogin() || dialog() != nullptr; }));
    ASSERT_TRUE(atLogin()) << "the second pass ended before its sheets had loaded";
    EXPECT_EQ(harness.countLogLines("GMLoadingScene::load res success :: lanquephuong.plist"), 2);
    EXPECT_GE(barSeconds(), GMLoadingScene::kTimeLoading);
    EXPECT_NE(firstPercentFrame, 0u) << "the second bar starts again from 00%";
    EXPECT_EQ(texts.back(), "100%");
}

TEST(LoadingKey, TenDigitsFreshEachTime)
{
    const std::string a = GMLoadingScene::getKey();
    const std::string b = GMLoadingScene::getKey();
    ASSERT_EQ(a.size(), 10u);
    EXPECT_EQ(a.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_NE(a, b);
}

}  // namespace
