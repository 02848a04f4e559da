// GMSupport's own services: the exchange rule, the finished-games counter, the developer flags
// behind the deployment setting, and the download manager's file names.
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMDeploySettings.h"
#include "Classes/core/GMSupport.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/testing/TestHarness.h"
#include "support/StockWebServer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// Each test makes its own GMSupport, but the rules it applies read GMCommon and GMDeploySettings,
// which are shared by the process. TearDown therefore puts back the values that the tests change.
class SupportServices : public ::testing::Test
{
protected:
    void TearDown() override
    {
        GMCommon* common = GMCommon::getInstance();
        common->setEnableChangeRevedoz(false);
        common->mExchangeNeedsActivation = false;
        common->mExchangeGamesRequired = 0;
        common->mMe.mActivated = 0;
        // Back to no deployment file: developer mode disallowed, keys empty.
        testsupport::TempFolder empty;
        // The empty folder has to be the resource root before load is called, so that load finds
        // no settings file and drops the values of the last deploy.
        eng::FileUtils::getInstance()->setDefaultResourceRootPath(empty.path());
        GMDeploySettings::getInstance()->load();
        // Done after the load, which still needed the empty folder as its root.
        eng::FileUtils::getInstance()->reset();
    }

    // Loads deployment settings with the developer switch and set-cards code word given.
    void deploy(bool developerMode, const std::string& setCardsCode)
    {
        // The code word goes into the XML as it is, so it must not contain characters such as '<'
        // or '&'.
        testsupport::writeFile(resources / "res_config/deploy_settings.plist",
                               std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                           "<key>developer_mode</key>")
                                   + (developerMode ? "<true/>" : "<false/>")
                                   + "<key>set_cards_code</key><string>" + setCardsCode + "</string>"
                                   + "</dict></plist>");
        eng::FileUtils::getInstance()->setDefaultResourceRootPath(resources.path());
        // A fatal assertion inside a helper leaves only the helper: the test is marked as failed,
        // but its next lines still run.
        ASSERT_TRUE(GMDeploySettings::getInstance()->load());
    }

    eng::TestHarness harness;
    testsupport::TempFolder resources;
};

TEST_F(SupportServices, ExchangeRuleTruthTable)
{
    // The rows are filled by position, so the order of these fields must match the table. In
    // {true, false, false, 5, 4, false} the exchange is on, no activation is asked, 5 games are
    // required, 4 were played and the result is closed.
    struct Case
    {
        bool exchange;
        bool needsActivation;
        bool activated;
        int gamesRequired;
        int gamesPlayed;
        bool open;
    };
    // The conditions are joined by "and": with 9 games played of 5 required the exchange stays
    // closed while a needed activation is absent, and with activation done it stays closed at 4 of
    // 5.
    const Case cases[] = {
        {false, false, false, 0, 0, false},  // exchange closed wins over everything
        {false, false, true, 0, 20, false},
        {true, false, false, 0, 0, true},    // no further condition
        {true, true, false, 0, 0, false},    // activation asked, not activated
        {true, true, true, 0, 0, true},
        {true, false, false, 5, 4, false},   // too few games
        {true, false, false, 5, 5, true},    // exactly enough
        {true, false, false, -1, 0, true},   // a required count of 0 or below asks nothing
        {true, true, true, 5, 4, false},
        {true, true, false, 5, 9, false},
        {true, true, true, 5, 9, true},
    };
    GMCommon* common = GMCommon::getInstance();
    // onCreate is not called, as the loop sets the played count directly and needs no stored
    // value.
    GMSupport support;
    for (const Case& c : cases) {
        // Each row sets all five inputs, so nothing carries over from the row before and rows can
        // be added or moved freely.
        common->setEnableChangeRevedoz(c.exchange);
        common->mExchangeNeedsActivation = c.needsActivation;
        common->mMe.mActivated = c.activated ? 1 : 0;
        common->mExchangeGamesRequired = c.gamesRequired;
        support.mGamesPlayed = c.gamesPlayed;
        EXPECT_EQ(support.IsEnalbeDThuong(), c.open)
            << "exchange " << c.exchange << " kl_ac " << c.needsActivation << " activated " << c.activated
            << " kl_pl " << c.gamesRequired << " played " << c.gamesPlayed;
    }
}

TEST_F(SupportServices, GamesCounterCapsAtTwentyAndPersists)
{
    {
        // The inner block ends this object's life before the restart, so the second one can know
        // the count only from storage.
        GMSupport support;
        support.onCreate();
        ASSERT_EQ(support.mGamesPlayed, 0);
        // Goes five past the cap: calls 1 to 20 raise the counter and the last five leave it at
        // 20.
        for (int i = 0; i < 25; ++i) support.logAddSoVanDanh();
        EXPECT_EQ(support.mGamesPlayed, 20);
    }
    // A restart reads the flushed file.
    eng::UserDefault::destroyInstance();
    // The settings object was just destroyed, so the 20 read by onCreate comes from the file and
    // not from memory.
    GMSupport restarted;
    restarted.onCreate();
    EXPECT_EQ(restarted.mGamesPlayed, 20);

    // The server's count may go past the cap; a smaller one never lowers the counter.
    restarted.logSetSoVanDanh(31);
    // After 31 the smaller 7 is ignored, so a late or outdated count cannot take games away from
    // the player.
    restarted.logSetSoVanDanh(7);
    EXPECT_EQ(restarted.mGamesPlayed, 31);
    // Above the cap an added game must neither raise the count to 32 nor pull it back to 20.
    restarted.logAddSoVanDanh();
    EXPECT_EQ(restarted.mGamesPlayed, 31);
    eng::UserDefault::destroyInstance();
    // Read through a new settings object, which shows that 31 was written out and that the ignored
    // calls stored nothing else.
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey(GMSupport::kKeyGamesPlayed), 31);
}

TEST_F(SupportServices, DeveloperFlagsNeedTheDeploymentSetting)
{
    GMSupport support;
    support.onCreate();

    // No deployment file at all: both stay off whatever is asked or typed.
    support.setDebugMode(true);
    support.setDebugSetBai(true);
    EXPECT_FALSE(support.getDebugMode());
    EXPECT_FALSE(support.getDebugSetBai());

    // The right code word is configured and typed, yet it is refused: the developer switch is
    // checked as well as the word.
    deploy(false, "fx-cards");
    support.setDebugMode(true);
    EXPECT_FALSE(support.getDebugMode());
    EXPECT_FALSE(support.enterSetCardsCode("fx-cards"));

    // The same GMSupport is used without another onCreate, so the flags must follow the settings
    // loaded now and not those seen at creation.
    deploy(true, "fx-cards");
    support.setDebugMode(true);
    EXPECT_TRUE(support.getDebugMode());
    struct Typed
    {
        const char* text;
        bool on;
    };
    // The order matters, because a wrong entry must also switch off a tool that is already on.
    // "fx-cards" opens it, "fx-card" closes it, and the trailing space and capitals show that the
    // text must match exactly. The second "fx-cards" turns it on again so that the empty text has
    // something to switch off.
    for (Typed t : {Typed{"fx-cards", true}, Typed{"fx-card", false}, Typed{"fx-cards ", false},
                    Typed{"FX-CARDS", false}, Typed{"fx-cards", true}, Typed{"", false}}) {
        EXPECT_EQ(support.enterSetCardsCode(t.text), t.on) << '"' << t.text << '"';
        EXPECT_EQ(support.getDebugSetBai(), t.on) << '"' << t.text << '"';
    }
    // Neither the right entries nor the near misses may put the code word in the log.
    EXPECT_FALSE(harness.logContains("fx-cards"));

    // Allowed but without a code word nothing opens the tool, not even the empty text.
    deploy(true, "");
    // Typed text and configured word are equal here, so a plain comparison would accept them; an
    // empty word has to be refused separately.
    EXPECT_FALSE(support.enterSetCardsCode(""));
}

TEST_F(SupportServices, DownloadOfAnExistingFileCompletesAtOnce)
{
    GMSupport support;
    support.onCreate();
    testsupport::writeFile(harness.writablePath() + "cache/project.manifest", "{}");
    std::vector<std::pair<std::string, std::string>> done;
    support.onDownloadSuccess = [&](const std::string& id, const std::string& path) { done.emplace_back(id, path); };
    // Nothing in this test serves that URL and no frame is run, so the success must come from the
    // file on disk and be reported before downloadFile returns.
    support.downloadFile("http://127.0.0.1:9/never", "cache", "project.manifest");
    ASSERT_EQ(done.size(), 1u);
    // The identifier handed to the call-back is the file name alone, without the folder.
    EXPECT_EQ(done[0].first, "project.manifest");
    EXPECT_EQ(testsupport::readFile(done[0].second), "{}");
}

TEST_F(SupportServices, DownloadRefusesNamesThatLeaveTheFolder)
{
    GMSupport support;
    support.onCreate();
    // A file the bad names would point at: it exists, so an unguarded join would report success.
    testsupport::writeFile(harness.writablePath() + "secret.txt", "x");
    std::vector<std::string> errors;
    int successes = 0;
    support.onDownloadSuccess = [&](const std::string&, const std::string&) { ++successes; };
    support.onDownloadError = [&](const std::string& id, const std::string&) { errors.push_back(id); };
    struct Bad
    {
        const char* folder;
        const char* name;
    };
    // The first four rows have a bad name: one that climbs out, one with a subfolder, the parent
    // folder itself and an empty one. The last three have a bad folder: the parent, an absolute
    // path, and "cache/../..", which enters a folder and then climbs two levels, ending above the
    // writable folder.
    const Bad bad[] = {{"cache", "../secret.txt"}, {"", "sub/secret.txt"}, {"", ".."}, {"", ""},
                       {"..", "secret.txt"}, {"/tmp", "secret.txt"}, {"cache/../..", "secret.txt"}};
    for (const Bad& b : bad) support.downloadFile("http://127.0.0.1:9/x", b.folder, b.name);
    EXPECT_EQ(successes, 0);
    // Each refusal is reported exactly once and before downloadFile returns, so seven bad pairs
    // give seven errors with no frame run.
    EXPECT_EQ(errors.size(), std::size(bad));
    // A few frames give a wrongly started download the chance to report a late success.
    harness.runFrames(3);
    EXPECT_EQ(successes, 0);
}

TEST_F(SupportServices, DownloadStoresInsideTheGivenFolder)
{
    // Declared before the server so that it is destroyed after it, and the folder exists for as
    // long as it is served.
    testsupport::TempFolder served;
    testsupport::writeFile(served / "project.manifest", "{\"version\":\"1\"}");
    testsupport::StockWebServer server(served.path());
    ASSERT_TRUE(server.started());

    GMSupport support;
    support.onCreate();
    std::string storedAt;
    std::string error;
    support.onDownloadSuccess = [&](const std::string& id, const std::string& path) {
        if (id == "project.manifest") storedAt = path;
    };
    support.onDownloadError = [&](const std::string&, const std::string& text) { error = text; };
    support.downloadFile(server.baseUrl() + "/project.manifest", "update", "project.manifest");
    // Waits for either outcome, so a failed download ends the wait at once and shows its text
    // below; only silence for the full ten seconds counts as no reply.
    ASSERT_TRUE(harness.runUntil([&] { return !storedAt.empty() || !error.empty(); }, 10.0)) << "no reply";
    EXPECT_EQ(error, "");
    // The test never creates the "update" folder, so the download has to make it.
    EXPECT_EQ(storedAt, harness.writablePath() + "update/project.manifest");
    EXPECT_EQ(testsupport::readFile(harness.writablePath() + "update/project.manifest"), "{\"version\":\"1\"}");

    // A missing file on the server reaches the error call-back and the log.
    std::string failedId;
    support.onDownloadError = [&](const std::string& id, const std::string&) { failedId = id; };
    // An empty folder is allowed and the request reaches the server, unlike an empty file name,
    // which is refused beforehand.
    support.downloadFile(server.baseUrl() + "/missing.json", "", "missing.json");
    ASSERT_TRUE(harness.runUntil([&] { return !failedId.empty(); }, 10.0));
    EXPECT_EQ(failedId, "missing.json");
    EXPECT_TRUE(harness.logContains("Failed to download : " + server.baseUrl() + "/missing.json, identifier(missing.json)"));
}

}  // namespace
