// The bench of the account panel tests: a plain screen on a headless harness with the sheets the
// panels draw from, its main connection on a loopback server that records what the panels send,
// and replies handed to the screen's handlers as the message queue would.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"
#include "support/DialogTestSupport.h"

namespace accounttest {

inline std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

// Fields joined by 0x01, records by 0x02.
inline std::string fields(std::initializer_list<std::string> parts)
{
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : SEPERATOR_ELEMENT) + p;
    return out;
}
inline std::string records(std::initializer_list<std::string> parts)
{
    std::string out;
    bool first = true;
    for (const std::string& p : parts) {
        out += (first ? "" : SEPERATOR_ARRAY) + p;
        first = false;
    }
    return out;
}

struct AccountFixture : ::testing::Test
{
    eng::TestHarness harness;
    testsupport::PlainScreen* screen = nullptr;
    testsupport::LoopbackGameServers servers;

    void SetUp() override
    {
        ASSERT_TRUE(testsupport::loadDialogSheets(harness));
        ASSERT_TRUE(testsupport::loadSheet(harness, kPathGameData, kKeyGameData));
        ASSERT_TRUE(testsupport::loadSheet(harness, kPathChat, kKeyChat));
        GMExtensionResponse::getInstance()->clear();
        GMCommon::getInstance()->setEnableChangeRevedoz(true);
        ASSERT_TRUE(servers.start());
        ASSERT_TRUE(servers.connectBoth(harness));
        screen = testsupport::PlainScreen::create();
        harness.enterScene(screen);
    }

    void TearDown() override
    {
        servers.stop();
        GMExtensionResponse::getInstance()->clear();
        GMCommon::getInstance()->setEnableChangeRevedoz(false);
    }

    // A reply of the server as the screen's handler for its code gets it.
    void reply(const std::string& code, bool success, const std::string& payload, GMBaseScene* to = nullptr)
    {
        GMJsonMessage message(code);
        message.setSuccess(success);
        message.setDataReceiver(payload);
        (to ? to : screen)->callGMEvent(code, message);
    }

    // The field lists of every request of `code` the main server has received so far.
    std::vector<std::vector<std::string>> sent(const std::string& code) const
    {
        std::vector<std::vector<std::string>> out;
        for (const auto& packet : servers.main.received())
            if (packet.command == code) out.push_back(GMJsonMessageData::split(packet.fields, SEPERATOR_ELEMENT[0]));
        return out;
    }
    // Waits (real time) until `count` requests of `code` have arrived.
    bool waitSent(const std::string& code, size_t count)
    {
        return harness.runUntil([&] { return sent(code).size() >= count; }, 10);
    }
    // Gives a request that should not be sent time to arrive.
    size_t settleSent(const std::string& code)
    {
        harness.runUntil([] { return false; }, 0.3);
        return sent(code).size();
    }

    // A frame first: list items take their places when their list lays out.
    void tap(eng::Node* node)
    {
        harness.runFrames(1);
        testsupport::tapNode(harness, node);
    }
};

}  // namespace accounttest
