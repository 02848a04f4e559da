/*
 * Calls the static Device functions and checks the events they leave in PlatformEvents, with a
 * fake URL launcher in place of a browser. The fixture switches recording on and installs the
 * launcher, which notes each URL and answers with mLauncherWorks. A URL thus passes the scheme and
 * form check, then the launcher, and is recorded under a kind that tells the result.
 * PlatformEvents is one shared instance, so tests set its recording state before relying on it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlatformEvents.h"

using eng::Device;
using eng::PlatformEvents;

namespace {

class DeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PlatformEvents::instance().startRecording();
        // The lambda refers to this fixture, so TearDown has to remove it before the object dies.
        Device::setUrlLauncher([this](const std::string& url) {
            mLaunched.push_back(url);
            return mLauncherWorks;
        });
    }
    void TearDown() override { Device::setUrlLauncher(nullptr); }

    std::vector<std::string> mLaunched;
    bool mLauncherWorks = true;
};

TEST_F(DeviceTest, OnlyWebLinksReachTheBrowser)
{
    struct Case { const char* url; bool opens; };
    // Schemes match in either case, a host is required, and spaces or line breaks are refused
    // anywhere. Two entries open and nine do not; the event counts after the loop depend on that.
    const Case cases[] = {
        {"http://example.com/a?b=c", true},
        {"HTTPS://Example.com", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://example.com", false},
        {"tel:0900123456", false},
        {"http://", false},
        {"http:///path", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {"", false},
    };
    for (const auto& c : cases) {
        mLaunched.clear();
        EXPECT_EQ(Device::openURL(c.url), c.opens) << c.url;
        EXPECT_EQ(mLaunched.size(), c.opens ? 1u : 0u) << c.url;
        if (c.opens && !mLaunched.empty()) {
            EXPECT_EQ(mLaunched[0], c.url);
        }
    }
    EXPECT_EQ(PlatformEvents::instance().details("openURL").size(), 2u);
    EXPECT_EQ(PlatformEvents::instance().details("openURLRefused").size(), 9u);

    // A good URL whose launch fails is recorded as openURLFailed, apart from openURLRefused for
    // those that never reach the launcher.
    mLauncherWorks = false;  // no browser could be started
    EXPECT_FALSE(Device::openURL("https://example.com"));
    EXPECT_EQ(PlatformEvents::instance().details("openURLFailed"), std::vector<std::string>{"https://example.com"});
}

TEST_F(DeviceTest, VibrationScreenAndMessageBoxAreRecordedInOrder)
{
    std::vector<std::string> lines;
    int sink = eng::Log::addSink([&](std::string_view l) { lines.emplace_back(l); });
    Device::vibrate(0.5f);
    Device::setKeepScreenOn(true);
    Device::showMessageBox("Lỗi", "Mất kết nối");
    // The sink writes into a local vector and must be gone before that vector is.
    eng::Log::removeSink(sink);

    auto entries = PlatformEvents::instance().entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].kind, "vibrate");
    // The strength is written with two decimals, so 0.5 becomes 0.50.
    EXPECT_EQ(entries[0].detail, "0.50");
    EXPECT_EQ(entries[1].kind, "keepScreenOn");
    EXPECT_EQ(entries[1].detail, "1");
    EXPECT_EQ(entries[2].kind, "messageBox");
    EXPECT_EQ(entries[2].detail, "Lỗi\nMất kết nối");
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("vibrate 0.50"), std::string::npos) << lines[0];
}

TEST(PlatformEventsRecording, KeepsNothingUntilSwitchedOnAndThenOnlyTheNewest)
{
    auto& events = PlatformEvents::instance();
    // An earlier test may have left recording on in the shared instance.
    events.stopRecording();
    Device::vibrate(0.5f);
    EXPECT_TRUE(events.entries().empty()) << "a normal run keeps no texts";

    events.startRecording(3);
    for (int i = 0; i < 5; ++i) events.record("copyToClipboard", std::to_string(i));
    // With room for three, recording 0 to 4 pushes out 0 and 1 and keeps the rest in order.
    EXPECT_EQ(events.details("copyToClipboard"), (std::vector<std::string>{"2", "3", "4"}));
    events.stopRecording();
    // Stopping also discards what was already kept.
    EXPECT_TRUE(events.entries().empty());
    events.record("copyToClipboard", "secret");
    EXPECT_TRUE(events.entries().empty());
}

}  // namespace
