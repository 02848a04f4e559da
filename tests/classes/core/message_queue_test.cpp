// The one queue of received messages and local events, and the origin rule between them.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/GMSeparators.h"
#include "support/LogCapture.h"
#include "tools/localserver/GameFrame.h"

#include <gtest/gtest.h>

namespace {

using localserver::GameFrame;

// The queue is one shared instance, so the fixture empties it on both sides of each test. A
// message left behind by one test would otherwise shift the sizes and the order that the next one
// checks.
class MessageQueue : public ::testing::Test
{
protected:
    void SetUp() override { queue()->clear(); }
    void TearDown() override { queue()->clear(); }
    static GMExtensionResponse* queue() { return GMExtensionResponse::getInstance(); }

    // Loops on size() and not on the result of takeNext(), so an entry that takeNext() refuses is
    // left out of the list without ending the drain. The loop ends only if each call shortens the
    // queue.
    std::vector<std::string> drainCommands()
    {
        std::vector<std::string> commands;
        GMJsonMessage message;
        while (queue()->size() > 0) {
            if (queue()->takeNext(message)) commands.push_back(message.getCMD());
        }
        return commands;
    }
};

TEST_F(MessageQueue, AnEnvelopeQueuesOneMessagePerEntryInOrder)
{
    // The entries differ on purpose: "1300" carries status 0 and "1106" has no fields, and both
    // must still be queued.
    std::string body = GameFrame::envelope({GameFrame::reply("1101", 1, {"a"}), GameFrame::reply("1300", 0, {"b"}),
                                            GameFrame::reply("1106", 1, {})});
    queue()->onExtensionResponse(body, "base");
    ASSERT_EQ(queue()->size(), 3u);
    GMJsonMessage first;
    ASSERT_TRUE(queue()->takeNext(first));
    EXPECT_EQ(first.getCMD(), "1101");
    EXPECT_TRUE(first.getSuccess());
    EXPECT_EQ(first.readDataReceiver(), "a");
    // "1101" has already been taken above, so only the other two codes remain, in envelope order.
    EXPECT_EQ(drainCommands(), (std::vector<std::string>{"1300", "1106"}));
    GMJsonMessage none;
    EXPECT_FALSE(queue()->takeNext(none));
}

TEST_F(MessageQueue, LocalEventsWaitBehindEarlierMessages)
{
    // The local event goes in between two envelopes from different sources, "base" and "mini". A
    // separate queue per source, or priority for local events, would change the order checked
    // below.
    queue()->onExtensionResponse(GameFrame::envelope({GameFrame::reply("1300", 1, {})}), "base");
    GMJsonMessage money(EVENT_UPDATE_MY_MONEY);
    money.setSuccess(true);
    money.writeDouble(10);
    money.pack();
    queue()->onExtensionResponse(money);
    queue()->onExtensionResponse(GameFrame::envelope({GameFrame::reply("1106", 1, {})}), "mini");
    EXPECT_EQ(drainCommands(), (std::vector<std::string>{"1300", EVENT_UPDATE_MY_MONEY, "1106"}));
}

TEST_F(MessageQueue, WordsFromTheServerAndCodesRaisedLocallyAreDropped)
{
    // The capture has to exist before the first call so that it sees each drop line.
    LogCapture log;
    // A server trying to trigger handlers meant for local events.
    queue()->onExtensionResponse(GameFrame::envelope({GameFrame::reply(EVENT_CONNECTION_LOST, 1, {}),
                                                      GameFrame::reply(EVENT_OPEN_MINI_GAME, 1, {"9"}),
                                                      GameFrame::reply("1300", 1, {})}),
                                 "base");
    queue()->onExtensionResponse(GMJsonMessage("1000"));  // a numeric code raised locally
    queue()->onExtensionResponse(GMJsonMessage(EVENT_CONNECT_LOST));
    EXPECT_EQ(drainCommands(), (std::vector<std::string>{"1300", EVENT_CONNECT_LOST}));
    // Three drops: the two event words in the envelope and the locally raised "1000". The server's
    // numeric "1300" and the local word EVENT_CONNECT_LOST pass.
    EXPECT_EQ(log.count("GMExtensionResponse::onProcess::dropped"), 3) << log.dump();
    EXPECT_TRUE(log.contains("dropped server command \"ConnectionLost\""));
    EXPECT_TRUE(log.contains("dropped local command \"1000\""));
}

TEST_F(MessageQueue, NonJsonAndMalformedEntriesQueueNothing)
{
    queue()->onExtensionResponse("garbage", "base");
    // The first entry has "v" as a number, not a string; the second has a proper string but under
    // "w". Neither yields a message.
    queue()->onExtensionResponse("{\"r\":[{\"v\":1},{\"w\":\"1" + std::string(SEPERATOR_MID) + "\"}]}", "base");
    EXPECT_EQ(queue()->size(), 0u);
    // A value without SEPERATOR_MID is queued with an empty command (no handler will take it).
    queue()->onExtensionResponse("{\"r\":[{\"v\":\"1300\"}]}", "base");
    ASSERT_EQ(queue()->size(), 1u);
    GMJsonMessage message;
    ASSERT_TRUE(queue()->takeNext(message));
    EXPECT_EQ(message.getCMD(), "");
}

}  // namespace
