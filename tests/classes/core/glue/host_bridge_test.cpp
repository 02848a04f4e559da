// GMEngine's host calls: arguments reach the host's static methods, and a host without a method
// (or without the class) gives the neutral result.
#include "Classes/core/GMEngine.h"
#include "engine/platform/HostBridgeDouble.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using eng::HostArgs;
using eng::HostValue;

// Puts a double in place of the host and records what reaches it. The tests then compare the
// record with what GMEngine returned and logged.
class HostBridgeCalls : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Host calls are looked up by class name, so this has to name the class the double answers
        // for; the last test shows what another name does.
        engine()->setHostClassName(eng::DesktopHostSupport::kClassName);
        // A factory for handlers: each call returns a function that remembers its method name and
        // writes one line, such as "sendSKS 8085 KH 42".
        auto record = [this](const std::string& name) {
            return [this, name](const HostArgs& args) -> HostValue {
                std::string line = name;
                for (const HostValue& a : args) {
                    // Only texts and ints are written out; an argument of another type would be
                    // missing from the line without notice.
                    if (auto* s = std::get_if<std::string>(&a)) line += " " + *s;
                    if (auto* i = std::get_if<int>(&a)) line += " " + std::to_string(*i);
                }
                calls.push_back(line);
                // openURL2 is the one recorded method whose signature ends in Z, a boolean, so it
                // alone returns a value.
                return name == "openURL2" ? HostValue(true) : HostValue();
            };
        };
        // Answers directly without recording, which is why getDeviceID is absent from the expected
        // calls.
        host.setMethod("getDeviceID", "()Ljava/lang/String;", [](const HostArgs&) -> HostValue { return std::string("d-1"); });
        host.setMethod("openNum", "(Ljava/lang/String;)V", record("openNum"));
        host.setMethod("sendSKS", "(Ljava/lang/String;Ljava/lang/String;)V", record("sendSKS"));
        host.setMethod("openURL2", "(Ljava/lang/String;)Z", record("openURL2"));
        host.setMethod("copyToClipboard", "(Ljava/lang/String;)V", record("copyToClipboard"));
        host.setMethod("insertImageToLibrary", "(Ljava/lang/String;)V", record("insertImageToLibrary"));
        host.setMethod("logError", "(I)V", record("logError"));
    }
    // GMEngine is a singleton and would carry the class name into later tests.
    void TearDown() override { engine()->setHostClassName(""); }
    static GMEngine* engine() { return GMEngine::getInstance(); }

    eng::HostBridgeDouble host;
    std::vector<std::string> calls;
};

TEST_F(HostBridgeCalls, EveryCallReachesTheHostWithItsArguments)
{
    LogCapture log;
    EXPECT_EQ(engine()->getDeviceID(), "d-1");
    engine()->openNum("19001234");
    EXPECT_TRUE(engine()->sendSKS("8085", "KH 42"));
    EXPECT_TRUE(engine()->openURL2("otpapp://open"));
    engine()->copyToClipboard("abc");
    engine()->insertImageToLibrary("/tmp/shot.png");
    engine()->logError(7);
    // Compares order and arguments at once. The int passed to logError shows up as text through
    // to_string.
    EXPECT_EQ(calls, (std::vector<std::string>{"openNum 19001234", "sendSKS 8085 KH 42", "openURL2 otpapp://open",
                                               "copyToClipboard abc", "insertImageToLibrary /tmp/shot.png",
                                               "logError 7"}));
    EXPECT_TRUE(log.contains("GMEngine::send SKS success :: ph - 8085 | mess - KH 42"));
    // Stays "1" in the next test as well, where the host methods are gone, so it does not depend
    // on them.
    EXPECT_EQ(engine()->getDeviceType(), "1");
}

TEST_F(HostBridgeCalls, RemovedMethodsGiveNeutralResults)
{
    for (const char* name : {"getDeviceID", "openNum", "sendSKS", "openURL2", "copyToClipboard",
                             "insertImageToLibrary", "logError"})
        host.removeMethod(name);
    // Capturing starts before the calls, so the missing success line is evidence and not a gap in
    // the log.
    LogCapture log;
    EXPECT_EQ(engine()->getDeviceID(), "");
    engine()->openNum("1");
    EXPECT_FALSE(engine()->sendSKS("8085", "KH 42"));
    EXPECT_FALSE(engine()->openURL2("otpapp://open"));
    engine()->copyToClipboard("abc");
    engine()->insertImageToLibrary("/tmp/x.png");
    engine()->logError(1);
    EXPECT_TRUE(calls.empty());
    // A message that never left must not be reported as sent.
    EXPECT_FALSE(log.contains("send SKS success"));
    EXPECT_EQ(engine()->getDeviceType(), "1");
}

TEST_F(HostBridgeCalls, AnUnnamedOrUnknownHostClassIsNeutralToo)
{
    // The double still has all its methods here; only the lookup by class fails. The empty name is
    // also the state TearDown leaves behind.
    for (const char* className : {"", "org/other/Missing"}) {
        engine()->setHostClassName(className);
        EXPECT_EQ(engine()->getDeviceID(), "") << className;
        EXPECT_FALSE(engine()->openURL2("otpapp://open")) << className;
        EXPECT_FALSE(engine()->sendSKS("1", "2")) << className;
    }
    EXPECT_TRUE(calls.empty());
}

}  // namespace
