// The bench of the profile-panel tests: a plain screen with the sheets the panels draw from, the
// player's record set to a known account, and, for the tests that check requests, the main and
// mini game servers on loopback with the requests the main one received.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/GMSupport.h"
#include "Classes/ui/GMToast.h"
#include "classes/ui/PanelFixture.h"
#include "engine/ui/EditBox.h"

namespace accounttest {

using paneltest::text;
inline std::string cash(const char* key) { return GMCommon::getInstance()->getRevedozForKey(key); }

// Fields joined as a request or reply carries them.
inline std::string fields(const std::vector<std::string>& values)
{
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) out += (i ? SEPERATOR_ELEMENT : "") + values[i];
    return out;
}

// Records joined by 0x02.
inline std::string records(const std::vector<std::string>& values)
{
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) out += (i ? SEPERATOR_ARRAY : "") + values[i];
    return out;
}

struct AccountFixture : paneltest::PanelFixture
{
    testsupport::LoopbackGameServers servers;
    bool connected = false;

    void SetUp() override
    {
        PanelFixture::SetUp();
        loadSheet("zentor02.plist", kKeySelectGame);
        loadSheet("zentor_pop2.plist", kKeySysDialog_Extend);
        GM_ME_Data& me = GMCommon::getInstance()->mMe;
        me = GM_ME_Data();
        me.mUserName = "player01";
        me.mPassword = "secret12";
        me.mDisplayName = "Player One";
        me.mUserID = 4242;
        me.mMoney1 = 1234567;
        me.mMoney2 = 890;
        me.mMoneyType = 1;
        me.mZoneID = 5;
    }
    void TearDown() override
    {
        if (connected) servers.stop();
        GMCommon::getInstance()->mMe = GM_ME_Data();
        GMSupport::getInstance()->setSudungBaoMatDangNhap(false);
        PanelFixture::TearDown();
    }
    void connect()
    {
        ASSERT_TRUE(servers.start());
        connected = true;
        ASSERT_TRUE(servers.connectBoth(harness));
    }
    // The field texts of the requests of that code the main server received, in order.
    std::vector<std::string> sent(const std::string& code) const
    {
        std::vector<std::string> out;
        for (const auto& packet : servers.main.received())
            if (packet.command == code) out.push_back(packet.fields);
        return out;
    }
    // Runs frames until `count` requests of the code arrived.
    bool waitSent(const std::string& code, size_t count = 1)
    {
        return harness.runUntil([&] { return sent(code).size() >= count; }, 10);
    }
    // Gives a request that should not be sent time to arrive; the count of that code then.
    size_t settleSent(const std::string& code)
    {
        harness.runUntil([] { return false; }, 0.3);
        return sent(code).size();
    }
    // A tap on a list item: a frame first, for the list to lay its items out.
    void tapItem(eng::Node* node)
    {
        harness.runFrames(1);
        tap(node);
    }
    // A reply as the screen's handler gets it.
    void deliver(const std::string& command, const std::string& payload, bool success = true)
    {
        GMJsonMessage m(command);
        m.setSuccess(success);
        m.setDataReceiver(payload);
        screen->callGMEvent(command, m);
    }
    std::string toastText() const
    {
        auto* toast = dynamic_cast<GMToast*>(screen->getChildByName(GMBaseScene::kToastName));
        return toast && toast->getLabel() ? toast->getLabel()->getString() : "";
    }
    // The text of the engine toast (GMEngine::displayMessage) on the screen, or empty.
    bool engineToastShows(const std::string& message) const { return harness.findByText(message, screen) != nullptr; }
};

}  // namespace accounttest
