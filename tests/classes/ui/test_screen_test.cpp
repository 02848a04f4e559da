// The developer test screen: opened only in developer mode, its count-down bars against the frame
// clock, the scrambling round trip it logs and the call-back link parser.
#include "Classes/core/GMDeploySettings.h"
#include "Classes/core/GMSupport.h"
#include "Classes/core/GMWebLink.h"
#include "Classes/ui/GMTest.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/testing/TestHarness.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

// Loads deployment settings with the developer switch given, from a folder of their own; the
// normal resource folder is back afterwards.
void deploy(bool developerMode)
{
    testsupport::TempFolder folder;
    testsupport::writeFile(folder / GMDeploySettings::kPath,
                           std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>developer_mode</key>")
                               + (developerMode ? "<true/>" : "<false/>") + "</dict></plist>");
    eng::FileUtils::getInstance()->setDefaultResourceRootPath(folder.path());
    GMDeploySettings::getInstance()->load();
    eng::FileUtils::getInstance()->reset();
}

class TestScreen : public ::testing::Test
{
protected:
    void TearDown() override
    {
        deploy(false);
        GMSupport::getInstance()->setDebugMode(false);
    }
    eng::TestHarness harness;
};

TEST_F(TestScreen, OpensOnlyInDeveloperModeAndCountsDownFor98Seconds)
{
    deploy(false);
    GMSupport::getInstance()->setDebugMode(true);
    EXPECT_EQ(GMTest::create(), nullptr) << "the deployment does not allow developer mode";

    deploy(true);
    GMSupport::getInstance()->setDebugMode(true);
    GMTest* screen = GMTest::create();
    ASSERT_NE(screen, nullptr);
    EXPECT_FLOAT_EQ(screen->getRemainingTime(), 98.0f);
    ASSERT_NE(screen->getLoadingBar(), nullptr) << "the build writes the bar pictures";
    EXPECT_FLOAT_EQ(screen->getLoadingBar()->getPercent(), 100.0f);
    harness.enterScene(screen);

    harness.advance(49.0);
    EXPECT_NEAR(screen->getRemainingTime(), 49.0f, 0.05f);
    EXPECT_NEAR(screen->getLoadingBar()->getPercent(), 50.0f, 0.1f);
    // Three picture frames hold the bars; the two animated timers run the same 98 s.
    EXPECT_EQ(harness.findAllByType<eng::ui::ImageView>(screen).size(), 3u);
    std::vector<eng::ProgressTimer*> timers = harness.findAllByType<eng::ProgressTimer>(screen);
    ASSERT_EQ(timers.size(), 2u);
    for (eng::ProgressTimer* timer : timers) EXPECT_NEAR(timer->getPercentage(), 50.0f, 0.2f);

    // Past the end the remaining time keeps falling; the bar stays at its floor.
    harness.advance(50.0);
    EXPECT_LT(screen->getRemainingTime(), 0.0f);
    EXPECT_FLOAT_EQ(screen->getLoadingBar()->getPercent(), 0.0f);
}

TEST_F(TestScreen, RoundTripLogsTheScrambledAndTheRecoveredText)
{
    deploy(true);
    GMSupport::getInstance()->setDebugMode(true);
    GMTest* screen = GMTest::create();
    ASSERT_NE(screen, nullptr);
    harness.clearLog();
    screen->testDecodeByte();
    EXPECT_TRUE(harness.logContains(std::string("decode :: ") + GMTest::kTestText)) << harness.lines().size();
    EXPECT_EQ(harness.countLogLines("encode :: "), 1);
    EXPECT_FALSE(harness.logContains(std::string("encode :: ") + GMTest::kTestText));
}

TEST(TestScreenBytes, EveryByteButTheFinalZeroIsConvertedAndComesBack)
{
    const GMTest::Bytes key = GMTest::stringToVecChar(GMTest::kTestKey);
    ASSERT_EQ(key.size(), 11u);
    for (char c : std::string(GMTest::kTestKey)) EXPECT_FALSE(std::isalnum(static_cast<unsigned char>(c))) << c;
    ASSERT_EQ(std::string(GMTest::kTestText).size(), 29u);

    // Every byte value but 0x7F, whose scrambled form collides with 0x80's, and the zero that ends it.
    std::string all;
    for (int b = 1; b < 256; ++b)
        if (b != 0x7F) all.push_back(static_cast<char>(b));
    GMTest::Bytes text = GMTest::stringToVecChar(all);
    const GMTest::Bytes original = text;
    GMTest::Bytes& scrambled = GMTest::encode(key, text);
    EXPECT_EQ(&scrambled, &text) << "converted in place";
    ASSERT_EQ(scrambled.size(), original.size());
    EXPECT_EQ(scrambled.back(), '\0');
    for (size_t i = 0; i + 1 < original.size(); ++i)
        ASSERT_EQ(scrambled[i], GMTest::writeKey(key[i % 10], original[i])) << i;
    GMTest::decode(key, scrambled);
    EXPECT_EQ(scrambled, original);

    // No key bytes: nothing to scramble with, the text is left as it is.
    GMTest::Bytes untouched = GMTest::stringToVecChar("abc");
    GMTest::encode(GMTest::stringToVecChar(""), untouched);
    GMTest::encode(GMTest::Bytes{}, untouched);
    EXPECT_EQ(GMTest::vecCharToString(untouched), std::string("abc", 4));
}

TEST(TestScreenLinks, CallBackLinksSplitIntoCommandAndArgument)
{
    const std::string scheme = std::string(GMWebLink::kCallbackScheme) + ":";
    struct Case
    {
        std::string link, command, argument;
        bool separated;
    };
    for (const Case& c : {Case{scheme + "7zumpazabc", "7", "abc", true}, Case{"7zumpazabc", "7", "abc", true},
                          Case{scheme + "12", "12", "", false}, Case{scheme + scheme + "3zumpaz", "3", "", true},
                          Case{"4zumpaz" + scheme + "2zumpazx", "4", "2", true}, Case{"", "", "", false}}) {
        SCOPED_TRACE(c.link);
        const GMWebLink::Parts parts = GMWebLink::splitCallbackLink(c.link);
        EXPECT_EQ(parts.command, c.command);
        EXPECT_EQ(parts.argument, c.argument);
        EXPECT_EQ(parts.separated, c.separated);
    }
    EXPECT_EQ(GMWebLink::splitCallbackLink(GMWebLink::callbackLink(4, "10")).argument, "10");
}

}  // namespace
