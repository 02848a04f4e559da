// Configuration defaults, the packaged host list, the deployment settings and the text tables,
// read from fixtures through the engine's file utilities.
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMDeploySettings.h"
#include "Classes/core/GMEngine.h"
#include "Classes/core/GMSupport.h"
#include "engine/platform/DesktopHostSupport.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/testing/TestHarness.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// Root folder of the fixtures. SetUp installs it as the resource root, and tests that need a
// missing or different file move the root again afterwards.
const std::string kFixtures = std::string(GC_TEST_FIXTURES) + "/config";

// The tests work on process-wide state: the FileUtils root, the static keys of GMSupport and the
// host class name held by GMEngine. TearDown puts these back to empty, so a value loaded by one
// test cannot make a later one pass.
class ConfigFiles : public ::testing::Test
{
protected:
    void SetUp() override { eng::FileUtils::getInstance()->setDefaultResourceRootPath(root); }
    void TearDown() override
    {
        eng::FileUtils::getInstance()->reset();
        GMSupport::setOtpKey("");
        GMSupport::setReceiptKey("");
        GMSupport::setKeySuffix("");
        GMEngine::getInstance()->setHostClassName("");
    }
    // Members are built before SetUp and destroyed after TearDown, so the harness is in place for
    // as long as the resource root is set.
    eng::TestHarness harness;  // private writable folder
    std::string root = kFixtures;
};

// Two stages are checked. Construction alone gives the plain defaults without any file values, and
// onCreate then brings in the packaged host list and texts.
TEST_F(ConfigFiles, DefaultsBeforeAndAfterCreation)
{
    GMCommon common;  // a fresh record, not the process-wide one
    EXPECT_EQ(common.getPartnerID(), "");
    EXPECT_EQ(common.getRefCode(), "");
    EXPECT_FALSE(common.getEnableChangeRevedoz());
    EXPECT_TRUE(common.mTaiXiuAuto);
    EXPECT_TRUE(common.mTaiXiuOnTop);
    EXPECT_EQ(common.mExchangeReserve, 50000);
    EXPECT_EQ(common.mExchangeGamesRequired, 0);
    EXPECT_FALSE(common.mConfigReceived);
    EXPECT_EQ(common.mServerGamePort, 0);
    EXPECT_TRUE(common.mZoneJackpot.empty());
    EXPECT_EQ(common.mMe.mUserID, 0);
    EXPECT_EQ(common.mMe.mUserName, "");

    // Set against its default first, so that the false below proves onCreate writes the flag and
    // did not merely leave it alone.
    common.mConnectMiniServer = true;
    common.onCreate();
    EXPECT_FALSE(common.mConnectMiniServer);
    EXPECT_EQ(common.mHttpHost, "acc.fixture.test");
    EXPECT_EQ(common.mHttpPort, 8443);
    EXPECT_EQ(common.mClientVersionCode, 57);
    EXPECT_EQ(common.getServerMessageSlide(), "Tin hệ thống gói");
    // The size is asserted and then eight different zones are looked up with at(), which throws on
    // a missing key. Together they prove that the map holds exactly these zones, all starting at
    // false.
    ASSERT_EQ(common.mZoneJackpot.size(), 8u);
    for (int zone : {9, 14, 4, 15, 37, 5, 11, 10}) EXPECT_FALSE(common.mZoneJackpot.at(zone)) << zone;
}

TEST_F(ConfigFiles, MissingHostListGivesEmptyValues)
{
    testsupport::TempFolder empty;
    // Replaces the root that SetUp installed, so the host list cannot be found and loadHostConfig
    // has to cope without it.
    eng::FileUtils::getInstance()->setDefaultResourceRootPath(empty.path());
    GMCommon common;
    common.loadHostConfig();
    EXPECT_EQ(common.mHttpHost, "");
    EXPECT_EQ(common.mHttpPort, 0);
    EXPECT_EQ(common.mClientVersionCode, 0);
}

TEST_F(ConfigFiles, SupportValuesAndTheGamesPlayedCounter)
{
    // The counter has to be stored before onCreate runs, because that is where the support record
    // picks it up.
    eng::UserDefault::getInstance()->setIntegerForKey(GMSupport::kKeyGamesPlayed, 12);
    GMSupport support;
    // Switched on beforehand so that the check after onCreate shows a reset, not an untouched
    // default.
    support.setDebugMode(true);
    support.onCreate();
    EXPECT_EQ(support.mGamesPlayed, 12);
    EXPECT_FALSE(support.getDebugMode());
    EXPECT_FALSE(support.getDebugSetBai());
    EXPECT_EQ(support.getDidiziValue(), "");
    EXPECT_EQ(support.getMoMt(), 0);
    EXPECT_FALSE(support.getSudungBaoMatDangNhap());
}

// One load spreads the file over several owners: three keys go to GMSupport's statics, the host
// class name goes to GMEngine, and the remaining values are read back from the settings object
// itself.
TEST_F(ConfigFiles, DeploymentSettingsReachTheirUsers)
{
    GMDeploySettings settings;
    EXPECT_TRUE(settings.load());
    EXPECT_EQ(GMSupport::getOtpKey(), "FIXTUREOTP013");
    EXPECT_EQ(GMSupport::getReceiptKey(), "987654321");
    EXPECT_EQ(GMSupport::getKeySuffix(), "fixturesuffixabc");
    EXPECT_EQ(GMEngine::getInstance()->getHostClassName(), "org/fixture/Host");
    EXPECT_EQ(settings.getFallbackConfigHost(), "fallback.fixture.test");
    EXPECT_FALSE(settings.getDeveloperModeEnabled());
    EXPECT_EQ(settings.getDeveloperCode(), "fx-dev");
    EXPECT_EQ(settings.getSetCardsCode(), "fx-cards");
    EXPECT_EQ(settings.getFacebookPictureHost(), "pictures.fixture.test");

    // Without the file every key is empty, so no request is scrambled with a stale key.
    testsupport::TempFolder empty;
    eng::FileUtils::getInstance()->setDefaultResourceRootPath(empty.path());
    // The same object is loaded a second time, after a successful load. A failing load therefore
    // has to clear what the first one handed out, in the other classes as well as in its own
    // fields.
    EXPECT_FALSE(settings.load());
    EXPECT_EQ(GMSupport::getOtpKey(), "");
    EXPECT_EQ(GMSupport::getKeySuffix(), "");
    EXPECT_EQ(GMEngine::getInstance()->getHostClassName(), "");
    EXPECT_EQ(settings.getDeveloperCode(), "");
}

// Lengths and character sets are checked here instead of the values, so a key can be replaced by
// another of the same shape without touching this test.
TEST_F(ConfigFiles, ShippedDeploymentFileHoldsTheAgreedShapes)
{
    eng::FileUtils::getInstance()->setDefaultResourceRootPath(std::string(GC_SOURCE_DIR) + "/resources/files");
    GMDeploySettings settings;
    ASSERT_TRUE(settings.load());
    EXPECT_EQ(GMSupport::getOtpKey().size(), 13u);
    EXPECT_EQ(GMSupport::getReceiptKey().find_first_not_of("0123456789"), std::string::npos);
    // The digit check above would also pass for an empty key, since find_first_not_of returns npos
    // there. The length check is what rules that out.
    EXPECT_EQ(GMSupport::getReceiptKey().size(), 9u);
    const std::string& suffix = GMSupport::getKeySuffix();
    EXPECT_EQ(suffix.size(), 16u);
    EXPECT_EQ(suffix.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
    EXPECT_FALSE(settings.getFallbackConfigHost().empty());
    EXPECT_EQ(GMEngine::getInstance()->getHostClassName(), eng::DesktopHostSupport::kClassName);
}

TEST_F(ConfigFiles, TextLookupMissingKeysAndTheUpdatedCopy)
{
    GMCommon common;
    common.loadTextTables();
    EXPECT_EQ(common.getStringforKey("sys_mess1"), "Tin hệ thống gói");
    EXPECT_EQ(common.GetStringHelpByKey("help_rule"), "Luật chơi gói");
    EXPECT_EQ(common.getStringforVecKey({"a", "b"}), "Xin chào");
    // GetCurrentZone takes no argument: it looks up the zone number held in mMe, so that number
    // has to be set before each call.
    common.mMe.mZoneID = 5;
    EXPECT_EQ(common.GetCurrentZone(), "Tiến Lên");
    EXPECT_EQ(common.getMissingKeyCount(), 0);

    EXPECT_EQ(common.getStringforKey("no_such_key"), "");
    EXPECT_EQ(common.GetStringHelpByKey("no_help"), "");
    common.mMe.mZoneID = 999;
    EXPECT_EQ(common.GetCurrentZone(), "");
    EXPECT_EQ(common.getStringforKey("no_such_key"), "");  // still missing the second time
    // Four lookups failed since the count was 0: no_such_key, no_help, zone 999 and no_such_key
    // again. A repeated miss counts again.
    EXPECT_EQ(common.getMissingKeyCount(), 4);

    // An update placed under the writable path replaces the packaged general and help tables.
    std::string updated = eng::FileUtils::getInstance()->getWritablePath() + "ResourceEx/res_config/";
    testsupport::writeFile(updated + "string_vi.xml",
                           "<plist><dict><key>sys_mess1</key><string>Tin cập nhật</string></dict></plist>");
    testsupport::writeFile(updated + "string_help.xml",
                           "<plist><dict><key>help_rule</key><string>Luật mới</string></dict></plist>");
    // Loading again on the same record must replace the texts of the first load, whose old values
    // were checked above.
    common.loadTextTables();
    EXPECT_EQ(common.getStringforKey("sys_mess1"), "Tin cập nhật");
    EXPECT_EQ(common.GetStringHelpByKey("help_rule"), "Luật mới");
    EXPECT_EQ(common.getStringforKey("a"), "");  // the whole table is replaced, not merged
}

// The lookup itself brings in this table; loadTextTables is not called here. A first attempt that
// finds no file must not be remembered as final.
TEST_F(ConfigFiles, CashPanelTableLoadsOnceItsFileAppears)
{
    testsupport::TempFolder folder;
    eng::FileUtils::getInstance()->setDefaultResourceRootPath(folder.path());
    GMCommon common;
    EXPECT_EQ(common.getRevedozForKey("revedoz_title"), "");
    EXPECT_EQ(common.getMissingKeyCount(), 1);
    testsupport::writeFile(folder / "revedoz.plist",
                           "<plist><dict><key>revedoz_title</key><string>Đổi thưởng</string></dict></plist>");
    // Drops what FileUtils has cached about files, so that the next lookup goes by the folder as
    // it is now.
    eng::FileUtils::getInstance()->purgeCachedEntries();
    EXPECT_EQ(common.getRevedozForKey("revedoz_title"), "Đổi thưởng");
    EXPECT_EQ(common.getRevedozForKey("other"), "");
    // One miss before the file appeared plus one for "other" makes 2; the successful lookup in
    // between adds nothing.
    EXPECT_EQ(common.getMissingKeyCount(), 2);
}

// This is a plain TEST without the ConfigFiles fixture, so it builds its own harness and resets
// the resource root itself at the end.
TEST(ShippedTexts, EveryKeyTheCoreUsesHasAText)
{
    eng::TestHarness harness;
    eng::FileUtils::getInstance()->setDefaultResourceRootPath(std::string(GC_SOURCE_DIR) + "/resources/files");
    GMCommon common;
    common.loadTextTables();
    for (const char* key : {"sys_mess1", "mney_boom", "mney_xu"}) EXPECT_NE(common.getStringforKey(key), "") << key;
    for (int zone : {4, 5, 9, 10, 11, 14, 15, 37, 61, 62, 63, 64, 65, 101, 102, 103}) {
        common.mMe.mZoneID = zone;
        EXPECT_NE(common.GetCurrentZone(), "") << zone;
    }
    EXPECT_EQ(common.getStringforKey("mney_boom"), "boom");
    EXPECT_EQ(common.getStringforKey("mney_xu"), "xu");
    EXPECT_NE(common.getRevedozForKey("revedoz_title"), "");
    // A last net under the lookups above: a single key without a text in any of the tables used
    // here would raise the count.
    EXPECT_EQ(common.getMissingKeyCount(), 0);
    // The checks above are EXPECTs, which carry on after a failure, so this reset is still reached
    // when one of them fails.
    eng::FileUtils::getInstance()->reset();
}

TEST(ShippedSettings, TheFallbackConfigurationServerCarriesSchemeHostAndPort)
{
    GMDeploySettings settings;
    // The full path is passed in, so this test needs no resource root.
    ASSERT_TRUE(settings.load(std::string(GC_SOURCE_DIR) + "/resources/files/res_config/deploy_settings.plist"));
    // Used as it stands in the retry's address (no port of its own is added to it).
    EXPECT_EQ(settings.getFallbackConfigHost(), "http://127.0.0.1:8880");
}

}  // namespace
