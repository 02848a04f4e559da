/*
 * Calls desktop host methods through HostBridge by class name, method name and JNI-style
 * signature, and checks return values, recorded events, files and log lines. The fixture supplies
 * a Config backed by a temporary folder and a settings map. DesktopHostSupport turns that into a
 * host class, which HostBridgeDouble puts in place for its own scope. A call is looked up, checked
 * against signature and arguments, and then run, or else yields a neutral value.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/DesktopHostSupport.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/HostBridgeDouble.h"
#include "engine/platform/PlatformEvents.h"
#include "support/TempFolder.h"

using eng::DesktopHostSupport;
using eng::HostBridge;
using eng::HostBridgeDouble;
using eng::PlatformEvents;

namespace {

const std::string kClass = DesktopHostSupport::kClassName;
// JNI notation for a method that takes one String and returns nothing.
const char* kStr = "(Ljava/lang/String;)V";

class HostBridgeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PlatformEvents::instance().startRecording();
        eng::Device::setUrlLauncher([](const std::string&) { return true; });
        // A fixed id makes the device id tests independent of the machine they run on.
        testsupport::writeFile(mDir / "machine-id", "0123456789abcdef0123456789abcdef\n");
    }
    void TearDown() override { eng::Device::setUrlLauncher(nullptr); }

    // The setting functions refer to this fixture, so a host class built from the Config must not
    // be called after the test object is gone.
    DesktopHostSupport::Config config()
    {
        DesktopHostSupport::Config c;
        // Looking up an unknown key inserts it with an empty string, so a setting never written
        // reads as empty.
        c.getSetting = [this](const std::string& k) { return mSettings[k]; };
        c.setSetting = [this](const std::string& k, const std::string& v) { mSettings[k] = v; };
        c.picturesFolder = mDir / "Pictures";
        c.machineIdPath = mDir / "machine-id";
        return c;
    }
    // Goes through the bridge like any other caller, so removing or hiding the method shows here.
    std::string deviceId() { return HostBridge::callStaticStringMethod(kClass, "getDeviceID", "()Ljava/lang/String;"); }

    testsupport::TempFolder mDir;
    std::map<std::string, std::string> mSettings;
};

TEST_F(HostBridgeTest, RemovedOrMismatchedMethodsGiveNeutralResults)
{
    HostBridgeDouble host(DesktopHostSupport::create(config()));
    // Both methods must work first; otherwise the neutral results further down would prove nothing
    // about their removal.
    ASSERT_FALSE(deviceId().empty());
    ASSERT_TRUE(HostBridge::callStaticBooleanMethod(kClass, "openURL2", "(Ljava/lang/String;)Z", {std::string("https://a.vn")}));

    host.removeMethod("getDeviceID");
    host.removeMethod("openURL2");
    host.removeMethod("openNum");
    // The neutral result follows the return type asked for: an empty string, false or 0, and for a
    // void method no effect.
    EXPECT_EQ(deviceId(), "");
    EXPECT_FALSE(HostBridge::callStaticBooleanMethod(kClass, "openURL2", "(Ljava/lang/String;)Z", {std::string("https://a.vn")}));
    HostBridge::callStaticVoidMethod(kClass, "openNum", kStr, {std::string("19001234")});
    EXPECT_TRUE(PlatformEvents::instance().details("openNum").empty());

    // A method that exists but is asked for with another signature or unfitting arguments.
    int runs = 0;
    // Counts real executions, so a neutral result can be told from a method that ran and returned
    // the same value. std::get would throw on an argument of another type, so the bridge has to
    // check before calling.
    host.setMethod("count", "(I)I", [&](const eng::HostArgs& a) -> eng::HostValue { ++runs; return std::get<int>(a[0]) + 1; });
    EXPECT_EQ(HostBridge::callStaticIntMethod(kClass, "count", "(I)I", {41}), 42);
    EXPECT_EQ(HostBridge::callStaticIntMethod(kClass, "count", "(Z)I", {true}), 0);
    // The signature matches here, but the argument is a string, so the types of the values are
    // checked as well.
    EXPECT_EQ(HostBridge::callStaticIntMethod(kClass, "count", "(I)I", {std::string("41")}), 0);
    EXPECT_EQ(HostBridge::callStaticIntMethod(kClass, "count", "(I)I", {}), 0);
    EXPECT_EQ(HostBridge::callStaticStringMethod(kClass, "count", "(I)I", {41}), "");
    // Just the first call, 41 to 42, got through; the wrong return type was also caught before
    // running.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(HostBridge::callStaticStringMethod("no/such/Class", "getDeviceID", "()Ljava/lang/String;"), "");
}

TEST_F(HostBridgeTest, DoubleRestoresTheClassRegisteredBeforeIt)
{
    DesktopHostSupport::install(config());
    std::string id = deviceId();
    {
        // An empty class hides the installed one completely: a missing method does not fall back
        // to it.
        HostBridgeDouble host(std::make_shared<eng::HostClass>());
        EXPECT_EQ(deviceId(), "");
    }
    EXPECT_EQ(deviceId(), id);
    // The installed class holds functions that refer to this fixture, so it must not stay
    // registered for later tests.
    HostBridge::unregisterClass(kClass);
}

TEST_F(HostBridgeTest, DeviceIdIsStablePerInstallAndHidesTheMachineId)
{
    HostBridgeDouble host(DesktopHostSupport::create(config()));
    std::string first = deviceId();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    // The machine id is this 16-digit run twice over, so finding it would mean that a piece of the
    // id had leaked.
    EXPECT_EQ(first.find("0123456789abcdef"), std::string::npos);
    // The first call drew a salt and stored it; the next call reads it back, which keeps the id
    // the same.
    EXPECT_EQ(mSettings[DesktopHostSupport::kSaltKey].size(), 32u);
    EXPECT_EQ(deviceId(), first);

    mSettings.clear();  // another install on the same machine draws another salt
    EXPECT_NE(deviceId(), first);
    // The id depends on nothing but machine id and salt, and changing the salt alone changes it.
    EXPECT_EQ(DesktopHostSupport::deviceId("m", "s"), DesktopHostSupport::deviceId("m", "s"));
    EXPECT_NE(DesktopHostSupport::deviceId("m", "s"), DesktopHostSupport::deviceId("m", "t"));
}

TEST_F(HostBridgeTest, DesktopMethodsRecordCopyAndLog)
{
    HostBridgeDouble host(DesktopHostSupport::create(config()));
    std::vector<std::string> lines;
    int sink = eng::Log::addSink([&](std::string_view l) { lines.emplace_back(l); });
    HostBridge::callStaticVoidMethod(kClass, "openNum", kStr, {std::string("19001234")});
    HostBridge::callStaticVoidMethod(kClass, "sendSKS", "(Ljava/lang/String;Ljava/lang/String;)V",
                                     {std::string("8085"), std::string("MK 123456")});
    HostBridge::callStaticVoidMethod(kClass, "copyToClipboard", kStr, {std::string("copied")});
    HostBridge::callStaticVoidMethod(kClass, "logError", "(I)V", {42});
    // The sms scheme is refused by the same check as in openURL, and leaves an openURLRefused
    // event.
    EXPECT_FALSE(HostBridge::callStaticBooleanMethod(kClass, "openURL2", "(Ljava/lang/String;)Z", {std::string("sms:8085")}));
    testsupport::writeFile(mDir / "shot.png", "PNGDATA");
    HostBridge::callStaticVoidMethod(kClass, "insertImageToLibrary", kStr, {mDir / "shot.png"});
    // A source that does not exist is passed over without an event, so the list checked below has
    // a single entry.
    HostBridge::callStaticVoidMethod(kClass, "insertImageToLibrary", kStr, {mDir / "missing.png"});
    eng::Log::removeSink(sink);

    auto& events = PlatformEvents::instance();
    EXPECT_EQ(events.details("openNum"), std::vector<std::string>{"19001234"});
    // Number and text are joined by a line break into one detail.
    EXPECT_EQ(events.details("sendSKS"), std::vector<std::string>{"8085\nMK 123456"});
    EXPECT_EQ(events.details("copyToClipboard"), std::vector<std::string>{"copied"});
    EXPECT_EQ(events.details("openURLRefused"), std::vector<std::string>{"sms:8085"});
    EXPECT_EQ(events.details("insertImageToLibrary"), std::vector<std::string>{mDir / "Pictures/shot.png"});
    EXPECT_EQ(testsupport::readFile(mDir / "Pictures/shot.png"), "PNGDATA");
    bool logged = false;
    for (const auto& l : lines) {
        logged |= l.find("logError 42") != std::string::npos;
        // The event list may hold the message text, but the log may not. Every line is checked,
        // not just the one about the message.
        EXPECT_EQ(l.find("MK 123456"), std::string::npos) << "an SMS text reached the log: " << l;
    }
    EXPECT_TRUE(logged);
}

}  // namespace
