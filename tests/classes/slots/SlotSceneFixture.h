// The full-screen slot scene entered against the in-process local server, with what it sent
// read back behind a marker request; shared by the scene's test files.
#pragma once

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/slots/GMSlot.h"
#include "Classes/ui/GMToast.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/LabelBMFont.h"
#include "support/LocalServerHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Joins the parts with SEPERATOR_ELEMENT, putting it in only once the text holds something. A
// leading empty part therefore leaves no trace: {"", "a"} gives plain "a", while {"a", "", "b"}
// keeps both separators.
[[maybe_unused]] std::string fields(std::initializer_list<std::string> parts)
{
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : SEPERATOR_ELEMENT) + part;
    return text;
}

[[maybe_unused]] std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

[[maybe_unused]] GMJsonMessage reply(const char* command, bool success, const std::string& data)
{
    GMJsonMessage m(command);
    m.setSuccess(success);
    m.setDataReceiver(data);
    return m;
}

class SlotScene : public ::testing::Test
{
protected:
    // The command that ends a recording in sentBy. It must stay one that neither the scene nor an
    // action sends, or the recording would be cut short there.
    static constexpr char kMarker[] = "999001";
    void SetUp() override
    {
        GMCommon::getInstance()->loadTextTables();
        ASSERT_TRUE(local.started());
        ASSERT_TRUE(local.connectMain());
        // The image manager is a singleton, so sheets loaded by an earlier test are skipped.
        // Loading finishes in a callback, and the harness has to run until it has set `done`.
        for (auto [path, key] : {std::pair{kPathLanQuePhuong, kKeyLanQuePhuong}, std::pair{kPathSysDialog, kKeySysDialog},
                                 std::pair{kPathRes, kKeyRes}}) {
            if (GMImageManager::getInstance()->plistLoaded(path)) continue;
            bool done = false;
            GMImageManager::getInstance()->load_plist(path, key, [&](const std::string&, const std::string&, bool) { done = true; });
            ASSERT_TRUE(harness.runUntil([&] { return done; }));
        }
    }
    // The connection and the registry are singletons that outlive the fixture; left as they are,
    // they would carry over into the next test.
    void TearDown() override
    {
        SFSConnection::getInstance()->disconnectToServer();
        GMRegistry::getInstance()->clear();
    }

    GMSlot* enter(int game)
    {
        // The mark is taken before the scene is created, so the wait for four packets below also
        // counts what creating and entering it sends.
        before = local.server().mainServer().received().size();
        GMSlot* slot = GMSlot::createForGame(game);
        EXPECT_NE(slot, nullptr);
        harness.enterScene(slot);
        // The "1001" reply arrives.
        harness.runUntil([&] { return sentSince().size() >= 4; });
        // The subscription and the jackpot replies have been handled.
        harness.runUntil([&] { return slot->getJackpotLabel() && slot->getJackpotLabel()->getName() != "0"; });
        harness.runFrames(3);
        return slot;
    }
    std::vector<localserver::ReceivedPacket> sentSince()
    {
        // `received()` may be shorter than the mark, and the min then gives an empty range: a mark
        // of 7 with 5 packets starts at 5, the end.
        auto all = local.server().mainServer().received();
        return {all.begin() + static_cast<long>(std::min(before, all.size())), all.end()};
    }
    // What the scene sent from now until a ping sent after the action.
    template <class Action>
    std::vector<localserver::ReceivedPacket> sentBy(Action action)
    {
        // The packets are told apart by their order in the server's list: what stands between this
        // mark and the marker request was sent during the action. The action must therefore send
        // before it returns.
        before = local.server().mainServer().received().size();
        action();
        // A command nothing else sends marks the end: the scene's own pings may arrive meanwhile.
        GMSendData::getInstance()->send(GMJsonMessage(kMarker));
        std::vector<localserver::ReceivedPacket> sent;
        auto marker = sent.end();
        const bool marked = harness.runUntil([&] {
            // Assigning `sent` invalidates the old iterator, so the marker is looked up again on
            // each poll. The last poll leaves both in step for the erase below.
            sent = sentSince();
            marker = std::find_if(sent.begin(), sent.end(), [](const auto& p) { return p.command == kMarker; });
            return marker != sent.end();
        });
        EXPECT_TRUE(marked);
        if (!marked) {
            // Without the marker there is no known end, so what did arrive is listed as failures
            // and an empty result returned.
            for (const auto& p : sent) ADD_FAILURE() << "sent " << p.command << " " << p.texts.size();
            return {};
        }
        sent.erase(marker, sent.end());
        // The keep-alive pings go on their own clock, whatever the action did.
        std::erase_if(sent, [](const auto& p) { return p.command == CMD_PING; });
        return sent;
    }
    // An empty string stands for no toast on the scene as well as for a toast with empty text.
    std::string toast(GMSlot* slot) const
    {
        auto* shown = dynamic_cast<GMToast*>(slot->getChildByName(GMBaseScene::kToastName));
        return shown ? shown->getLabel()->getString() : "";
    }

    eng::TestHarness harness;
    testsupport::LocalServerHarness local;
    size_t before = 0;
};


}  // namespace
