// Both connections against the local game server over real loopback TCP.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/core/SFSConnectionMiniGame.h"
#include "engine/socket/ByteArray.h"
#include "engine/socket/SocketClient.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "tools/localserver/GameFrame.h"
#include "tools/localserver/GameServer.h"
#include "tools/localserver/LocalServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <functional>
#include <thread>

namespace {

using localserver::GameFrame;
using localserver::GameServer;
using namespace std::chrono_literals;

// Pumps the connections' socket events (what the running screen does every frame) until the
// condition holds or a real-time deadline passes.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s)
{
    // The condition is tested before the deadline and before any pumping, so one that already
    // holds returns true at once. The steady clock keeps the limit immune to changes of the system
    // time.
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        SFSConnection::getInstance()->updateEvent();
        SFSConnectionMiniGame::getInstance()->updateEvent();
        // The socket work happens on other threads; the pause gives them time instead of spinning.
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Empties the queue in arrival order. The loop goes by the queue's size rather than by takeNext's
// result, so an entry that yields no message is skipped without hiding those behind it.
std::vector<GMJsonMessage> takeAll()
{
    std::vector<GMJsonMessage> out;
    GMJsonMessage message;
    while (GMExtensionResponse::getInstance()->size() > 0) {
        if (GMExtensionResponse::getInstance()->takeNext(message)) out.push_back(message);
    }
    return out;
}

// Gives each test its own server, while both connections and the message queue are singletons
// shared by the whole process. Whatever a test changes on those must therefore be undone in
// TearDown.
class SocketLink : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GMExtensionResponse::getInstance()->clear();
        ASSERT_TRUE(server.start());
    }
    void TearDown() override
    {
        // Both connections go before the server stops, so its end is not seen as a lost
        // connection. The queue is cleared last to catch anything the shutdown itself posts.
        main()->disconnectToServer();
        mini()->disconnectToServer();
        // A failed attempt flips this flag, which would send the next test's connection over IPv6.
        main()->ForceIPv6(false);
        main()->setReconnectHandlers(nullptr, nullptr);
        server.stop();
        GMExtensionResponse::getInstance()->clear();
    }
    static SFSConnection* main() { return SFSConnection::getInstance(); }
    static SFSConnectionMiniGame* mini() { return SFSConnectionMiniGame::getInstance(); }
    static size_t queued() { return GMExtensionResponse::getInstance()->size(); }

    // Leaves the main connection up with a session on the server side and no reaction to
    // reconnects. The custom handler also takes the place of the default policy, so no login
    // packet disturbs tests that count packets.
    void connectMain()
    {
        bool connected = false;
        main()->setReconnectHandlers([&connected] { connected = true; }, nullptr);
        main()->connectToServer("127.0.0.1", server.getPort());
        ASSERT_TRUE(pumpUntil([&] { return connected; }));
        ASSERT_TRUE(main()->isConnected());
        // The client can see its connection succeed before the server has registered the session,
        // and anything the server sent in that gap would reach nobody.
        ASSERT_TRUE(server.waitForSessions(1, 5s));
        // The handler captures a local by reference, so it has to be replaced before this function
        // returns.
        main()->setReconnectHandlers(nullptr, nullptr);
    }

    GameServer server{"main"};
};

// Nothing in this test makes the reconnection policy: the connection reaches it on its own.
TEST_F(SocketLink, AFreshConnectionSendsTheTokenLoginWithoutThePolicyMadeFirst)
{
    main()->clearReconnectHandlers();  // what an earlier test in this process installed
    main()->connectToServer("127.0.0.1", server.getPort());
    // The test itself sends nothing, so the first packet to arrive must come from the connection's
    // own default reaction.
    ASSERT_TRUE(pumpUntil([&] { return !server.received().empty(); }));
    EXPECT_EQ(server.received().front().command, CMD_LOGIN_TOKEN);
}

TEST_F(SocketLink, ADisconnectNeverWaitsForASlowNameLookup)
{
    // A lookup that hangs until the test lets it go (or 10 s pass).
    std::promise<void> release;
    // The lookup callback is stored as a copyable function. A plain future can only be moved,
    // while a shared one can be copied into it and waited on from another thread.
    std::shared_future<void> released = release.get_future().share();
    // Shared: the lookup's helper thread may outlive the test.
    auto lookupEnded = std::make_shared<std::atomic<bool>>(false);
    // Both captures are by value, because the callback may still be running after this function's
    // locals are gone.
    eng::SocketClient::setLookup([released, lookupEnded](const std::string&, int) {
        released.wait_for(10s);
        *lookupEnded = true;
        return std::vector<std::string>{"127.0.0.1"};
    });
    main()->connectToServer("slow.invalid", server.getPort());
    std::this_thread::sleep_for(20ms);  // let the lookup start
    main()->disconnectToServer();
    // Still false means that the disconnect returned while the lookup was blocked.
    EXPECT_FALSE(*lookupEnded) << "the disconnect waited for the lookup";
    // A new connection is not held up by the old lookup either.
    eng::SocketClient::setLookup(nullptr);
    bool connected = false;
    main()->setReconnectHandlers([&connected] { connected = true; }, nullptr);
    main()->connectToServer("127.0.0.1", server.getPort());
    EXPECT_TRUE(pumpUntil([&] { return connected; }));
    // The second connection came up while the first lookup was still hanging, so the two do not
    // share a queue or a lock that the old one holds.
    EXPECT_FALSE(*lookupEnded);
    // Lets the helper thread finish now instead of sitting out its 10 s.
    release.set_value();
}

TEST_F(SocketLink, AFloodWithNoFramesRunStaysBoundedAndAllOfItArrivesLater)
{
    // The raw socket client against the server, nobody processing its events for a while.
    std::shared_ptr<eng::SocketClient> client = eng::SocketClient::create();
    size_t received = 0;
    bool connected = false;
    client->addEventListener(eng::SocketClient::kConnection, [&](const eng::SocketEvent& e) {
        connected = e.getBool(eng::SocketClient::kParamSuccess, false);
    });
    client->addEventListener(eng::SocketClient::kDataReceived, [&](const eng::SocketEvent& e) {
        received += e.getBytes(eng::SocketClient::kParamData)->size();
    });
    client->Connect("127.0.0.1", server.getPort());
    // pumpUntil serves only the two shared connections, so the condition pumps this raw client
    // itself.
    ASSERT_TRUE(pumpUntil([&] { client->ProcessEvents(); return connected; }));
    ASSERT_TRUE(server.waitForSessions(1, 5s));

    // Three times the cap cannot fit in the queue, so the client has to stop reading at some
    // point.
    const size_t total = 3 * eng::SocketClient::kMaxQueuedBytes;
    server.sendRaw(std::vector<uint8_t>(total, 'x'), {}, 0ms);
    // Reading pauses only after a chunk has been queued, so the total can pass the cap by that one
    // chunk, taken here as at most 64 KiB.
    const size_t bound = eng::SocketClient::kMaxQueuedBytes + 64 * 1024;  // plus one read
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!client->isReadPaused() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(client->isReadPaused()) << client->getQueuedBytes() << " bytes queued";
    EXPECT_LE(client->getQueuedBytes(), bound);
    // Time in which a client that had not really paused would go on filling its queue.
    std::this_thread::sleep_for(50ms);
    EXPECT_LE(client->getQueuedBytes(), bound) << "still bounded while paused";

    // Frames again: reading resumes and every byte arrives.
    size_t largest = 0;
    deadline = std::chrono::steady_clock::now() + 30s;
    while (received < total && std::chrono::steady_clock::now() < deadline) {
        // Sampled just before the queue is drained, when it is at its fullest, to show that the
        // bound also holds while reading starts and stops.
        largest = std::max(largest, client->getQueuedBytes());
        client->ProcessEvents();
        std::this_thread::sleep_for(1ms);
    }
    // Equality shows that pausing only delays data: nothing is dropped or delivered twice.
    EXPECT_EQ(received, total);
    EXPECT_LE(largest, bound);
}

TEST_F(SocketLink, AMessageFloodFillsTheQueueToItsCapAndDropsTheConnection)
{
    connectMain();
    LogCapture log;
    // 25 000 messages in frames of 500, and no screen taking any of them.
    std::vector<std::string> batch(500, GameFrame::reply("1300", 1, {"x"}));
    // 50 batches of 500 give the 25 000 messages.
    for (int i = 0; i < 50; ++i) server.sendMessages(batch);
    ASSERT_TRUE(pumpUntil([] { return !main()->isConnected(); }, 30s)) << queued() << " queued";
    // The connection can count as down before its loss event is queued, so this waits for that
    // last entry. The result is not checked because the exact count follows.
    pumpUntil([] { return queued() > GMExtensionResponse::kMaxQueued; }, 5s);
    // The loss event is let in past the cap; otherwise a full queue would hide the very news that
    // the connection is gone.
    EXPECT_EQ(queued(), GMExtensionResponse::kMaxQueued + 1) << "the cap, then the loss of the connection";
    EXPECT_TRUE(log.contains("GMExtensionResponse: queue full"));
    std::vector<GMJsonMessage> all = takeAll();
    ASSERT_FALSE(all.empty());
    // The loss comes after all the messages accepted before it, so a screen handles those first.
    EXPECT_EQ(all.back().getCMD(), EVENT_CONNECTION_LOST);
}

TEST_F(SocketLink, NothingIsSentBeforeAConnect)
{
    EXPECT_FALSE(main()->isConnected());
    // With no connection the message is discarded, not kept for later, and pumping without a
    // client does nothing.
    main()->sendGMMessage(GMJsonMessage("1").getDataSender("base"));
    main()->updateEvent();
    EXPECT_EQ(server.sessionCount(), 0u);
    EXPECT_TRUE(server.received().empty());
}

TEST_F(SocketLink, PacketsArriveByteExact)
{
    connectMain();
    GMJsonMessage ping(CMD_PING);
    ping.writeInt(1);
    ping.writeInt(1000);
    std::string envelope = ping.getDataSender("base");
    main()->sendGMMessage(envelope);
    GMJsonMessage chat(CMD_CHAT);
    // The text mixes multi-byte UTF-8 characters with double quotes, so it passes only if the JSON
    // escaping and the byte-based lengths are both right.
    chat.writeUTF("xin ch\xc3\xa0o \"b\xe1\xba\xa1n\"");
    main()->sendGMMessage(chat.getDataSender("base"));
    ASSERT_TRUE(server.waitForPackets(2, 5s));

    auto packets = server.received();
    const size_t t = envelope.size();
    // After the leading byte comes a big-endian length covering the rest: 2 + 4 for the prefixed
    // word "json" and 2 + t for the prefixed envelope, hence 8 + t. An envelope of 100 bytes gives
    // a length of 108 and a packet of 1 + 4 + 108 = 113 bytes, which is 13 + t.
    std::vector<uint8_t> expected = {0x19, 0, 0, static_cast<uint8_t>((8 + t) >> 8), static_cast<uint8_t>(8 + t),
                                     0, 4, 'j', 's', 'o', 'n', static_cast<uint8_t>(t >> 8), static_cast<uint8_t>(t)};
    expected.insert(expected.end(), envelope.begin(), envelope.end());
    EXPECT_EQ(packets[0].bytes.size(), 13 + t);
    EXPECT_EQ(packets[0].bytes, expected);
    EXPECT_EQ(packets[0].command, CMD_PING);
    EXPECT_EQ(packets[1].command, CMD_CHAT);
    EXPECT_EQ(packets[1].fields, "xin ch\xc3\xa0o \"b\xe1\xba\xa1n\"");
}

TEST_F(SocketLink, SplitAndMergedFramesAreQueuedOnceEach)
{
    connectMain();
    LogCapture log;
    auto a = GameFrame::frameOf({GameFrame::reply("1300", 1, {"a"})});
    auto b = GameFrame::frameOf({GameFrame::reply("1301", 1, {"b"}), GameFrame::reply("1302", 1, {"c"})});
    auto c = GameFrame::frameOf({GameFrame::reply("1303", 1, {"d"})});
    // One frame over three writes, then two frames and the first 3 bytes of a third in one write,
    // then the rest of the third.
    server.sendRaw(a, {2, 7});
    // Starts with a second copy of `a`, which is why "1300:a" is expected twice.
    std::vector<uint8_t> merged = a;
    merged.insert(merged.end(), b.begin(), b.end());
    merged.insert(merged.end(), c.begin(), c.begin() + 3);
    server.sendRaw(merged);
    server.sendRaw(std::vector<uint8_t>(c.begin() + 3, c.end()));
    // One message from the split frame, then one, two and one from the merged ones.
    ASSERT_TRUE(pumpUntil([] { return queued() >= 5; })) << log.dump();
    std::this_thread::sleep_for(50ms);  // anything extra would have arrived by now
    // Moves any late data into the queue, so a message delivered twice would show up in the
    // comparison.
    main()->updateEvent();

    std::vector<std::string> commands;
    for (const auto& m : takeAll()) commands.push_back(m.getCMD() + ":" + m.readDataReceiver());
    EXPECT_EQ(commands, (std::vector<std::string>{"1300:a", "1300:a", "1301:b", "1302:c", "1303:d"}));
    // An empty buffer shows that the 3 early bytes were joined with their remainder and used up.
    EXPECT_EQ(main()->getBufferedBytes(), 0u);
}

TEST_F(SocketLink, ACloseQueuesConnectionLost)
{
    connectMain();
    server.closeSessions();
    ASSERT_TRUE(pumpUntil([] { return queued() >= 1; }));
    auto messages = takeAll();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].getCMD(), EVENT_CONNECTION_LOST);
    EXPECT_FALSE(main()->isConnected());
}

TEST_F(SocketLink, AProtocolErrorDropsTheConnection)
{
    connectMain();
    LogCapture log;
    // The good frame and the bad one go out in a single write, to show that a message ahead of the
    // error is still delivered before the connection drops.
    std::vector<uint8_t> bytes = GameFrame::frameOf({GameFrame::reply("1300", 1, {"ok"})});
    auto bad = GameFrame::withLength(-1, "garbage-after-the-bad-length");
    bytes.insert(bytes.end(), bad.begin(), bad.end());
    server.sendRaw(bytes);
    ASSERT_TRUE(pumpUntil([] { return queued() >= 2; })) << log.dump();
    auto messages = takeAll();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].getCMD(), "1300");
    EXPECT_EQ(messages[1].getCMD(), EVENT_CONNECTION_LOST);
    EXPECT_TRUE(log.contains("base +++ protocol error")) << log.dump();
    // The garbage is thrown away with the connection and cannot be read as the start of the next
    // one's data.
    EXPECT_EQ(main()->getBufferedBytes(), 0u);
}

TEST_F(SocketLink, NonJsonAndZeroLengthFramesDoNotBreakTheStream)
{
    connectMain();
    LogCapture log;
    server.sendRaw(GameFrame::frame("not json at all"));
    server.sendRaw(GameFrame::withLength(0, "xyz"));
    // A zero length discards everything buffered with it, so the next frame goes once it has acted.
    ASSERT_TRUE(pumpUntil([&] { return log.contains("Error! Read data 4 bytes = 0"); })) << log.dump();
    server.sendRaw(GameFrame::frameOf({GameFrame::reply("1300", 1, {"after"})}));
    ASSERT_TRUE(pumpUntil([] { return queued() >= 1; })) << log.dump();
    auto messages = takeAll();
    // Neither the non-JSON frame nor the zero-length one yields a message, and unlike a negative
    // length they leave the connection up.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].readDataReceiver(), "after");
    EXPECT_TRUE(log.contains("GMJsonMessage :: not is json"));
    EXPECT_TRUE(main()->isConnected());
}

TEST_F(SocketLink, AFailedAttemptDropsTheClientAndFlipsIPv6)
{
    bool failed = false;
    main()->setReconnectHandlers(nullptr, [&failed] { failed = true; });
    // Called without an argument it only reads the flag, here confirming the starting value.
    EXPECT_FALSE(main()->ForceIPv6());
    main()->connectToServer("127.0.0.1", GameServer::refusedPort());
    ASSERT_TRUE(pumpUntil([&] { return failed; }));
    // The flip makes the next attempt try the other address family.
    EXPECT_TRUE(main()->ForceIPv6());
    EXPECT_FALSE(main()->isConnected());
    // The main connection reports a failed attempt through its handler only, whereas the mini
    // connection posts an event for it.
    EXPECT_EQ(queued(), 0u);
}

TEST_F(SocketLink, ConnectsOverIPv6Loopback)
{
    if (!server.hasIPv6()) GTEST_SKIP() << "this machine has no IPv6 loopback ([::1])";
    bool connected = false;
    main()->setReconnectHandlers([&connected] { connected = true; }, nullptr);
    main()->ForceIPv6(true);
    main()->connectToServer("::1", server.getPort());
    ASSERT_TRUE(pumpUntil([&] { return connected; }));
    main()->sendGMMessage(GMJsonMessage(CMD_PING).getDataSender("base"));
    ASSERT_TRUE(server.waitForPackets(1, 5s));
    EXPECT_EQ(server.received()[0].command, CMD_PING);
}

TEST_F(SocketLink, TheMiniConnectionPostsItsEventsAndClearsItsLogin)
{
    // No handlers are involved here: this connection reports its outcome through the shared
    // message queue.
    mini()->connectToServer("localhost", server.getPort());
    ASSERT_TRUE(pumpUntil([] { return queued() >= 1; }));
    auto up = takeAll();
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].getCMD(), EVENT_CONNECT_SUCCESS);
    EXPECT_TRUE(up[0].getSuccess());
    ASSERT_TRUE(server.waitForSessions(1, 5s));

    // Both flags are set to the opposite of what the loss should leave, so the checks below cannot
    // pass by accident.
    mini()->setIsLogin(true);
    MiniGameManager::getInstance()->setNeedSubscribeTaiXiu(false);
    server.closeSessions();
    ASSERT_TRUE(pumpUntil([] { return queued() >= 1; }));
    auto lost = takeAll();
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].getCMD(), EVENT_CONNECT_LOST);
    EXPECT_FALSE(mini()->getIsLogin());
    EXPECT_TRUE(MiniGameManager::getInstance()->getNeedSubscribeTaiXiu());

    // A refused attempt reports CONNECT_SUCCESS with the flag cleared.
    mini()->setIsLogin(true);
    mini()->connectToServer("127.0.0.1", GameServer::refusedPort());
    // Checked before any pumping: starting a new attempt clears the login at once, whatever its
    // outcome.
    EXPECT_FALSE(mini()->getIsLogin());
    ASSERT_TRUE(pumpUntil([] { return queued() >= 1; }));
    auto refused = takeAll();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].getCMD(), EVENT_CONNECT_SUCCESS);
    // Success and refusal share one command code, so a receiver has to look at the flag to tell
    // them apart.
    EXPECT_FALSE(refused[0].getSuccess());
}

TEST_F(SocketLink, OversizedPacketsAndTextsAreRefused)
{
    connectMain();
    LogCapture log;
    // 9987 bytes of envelope make a 10000-byte packet: the largest accepted.
    auto envelopeOf = [](size_t size) { return std::string(size, 'x'); };
    main()->sendGMMessage(envelopeOf(9987));
    // One byte more makes 9988 + 13 = 10001, just over the packet limit.
    main()->sendGMMessage(envelopeOf(9988));
    // This one already exceeds the 32768-byte limit of a single string, so a different check turns
    // it down.
    main()->sendGMMessage(envelopeOf(40000));
    ASSERT_TRUE(server.waitForPackets(1, 5s));
    EXPECT_TRUE(log.contains("Message size is too big: 10001, the server limit is: 10000")) << log.dump();
    EXPECT_TRUE(log.contains("String length cannot be greater then 32768 !")) << log.dump();
    // The connection carries on.
    main()->sendGMMessage(GMJsonMessage(CMD_PING).getDataSender("base"));
    // The count includes the first packet. With the ping arriving as the second, neither refused
    // envelope can have reached the server.
    ASSERT_TRUE(server.waitForPackets(2, 5s));
    auto packets = server.received();
    EXPECT_EQ(packets[0].bytes.size(), 10000u);
    EXPECT_EQ(packets[1].command, CMD_PING);

    eng::ByteArray bytes;
    EXPECT_TRUE(bytes.writeUTF(std::string(32768, 'y')));
    EXPECT_FALSE(bytes.writeUTF(std::string(32769, 'y')));
    // Only the first text and its 2-byte length are in the buffer; the refused one added nothing,
    // not even a prefix.
    EXPECT_EQ(bytes.size(), 2u + 32768u);
}

TEST_F(SocketLink, AListenerMayReplaceOrDropItsClientWhileEventsAreDelivered)
{
    // Several chunks are queued; the first listener call replaces the client, so the old client's
    // remaining events must not be delivered (and nothing may touch freed memory).
    auto client = eng::SocketClient::create();
    int dataEvents = 0;
    std::shared_ptr<eng::SocketClient> current = client;
    client->addEventListener(eng::SocketClient::kDataReceived, [&](const eng::SocketEvent&) {
        ++dataEvents;
        // Runs inside the old client's own ProcessEvents, so that loop has to notice the
        // disconnect and stop before its next queued event.
        current->Disconnect();
        current->removeAllEventListeners();
        current = eng::SocketClient::create();  // drops the last owner besides the loop's own
    });
    bool connected = false;
    client->addEventListener(eng::SocketClient::kConnection,
                             [&](const eng::SocketEvent& e) { connected = e.getBool(eng::SocketClient::kParamSuccess); });
    client->Connect("127.0.0.1", server.getPort());
    // Leaves `current` as the only owner in this test, so replacing it in the listener really
    // gives up the old client.
    client.reset();
    // Reads `current` anew on each call, so after the swap it pumps the replacement.
    auto pump = [&] { current->ProcessEvents(); };
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!connected && std::chrono::steady_clock::now() < deadline) {
        pump();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(connected);
    ASSERT_TRUE(server.waitForSessions(1, 5s));
    // Separate writes with pauses, so that the old client most likely queues several chunks.
    for (int i = 0; i < 3; ++i) {
        server.sendRaw(GameFrame::frame("chunk"));
        std::this_thread::sleep_for(30ms);
    }
    pump();
    // Exactly one: the first chunk reached the listener, and the chunks queued behind it were
    // dropped with the client.
    EXPECT_EQ(dataEvents, 1);
    pump();
    EXPECT_EQ(dataEvents, 1);
}

TEST(LocalServerReplies, TheReplyTableAnswersARequestUnderItsCode)
{
    // There is no fixture here, so the test clears the shared queue itself and undoes its own
    // connection and handlers at the end.
    GMExtensionResponse::getInstance()->clear();
    testsupport::TempFolder data;  // the server keeps its accounts and keys in a data folder
    localserver::LocalServer::Options options;
    // The folder is declared before the server and so is destroyed after it, which keeps the data
    // in place for as long as the server exists.
    options.dataDir = data.path();
    localserver::LocalServer local(options);
    ASSERT_TRUE(local.start());
    // A test adds its own reply beside the built-in ones.
    local.mainServer().setHandler("121002", [](localserver::GameSession& session, const localserver::ReceivedPacket&) {
        // One request may bring several messages, and they need not carry its code: the second one
        // goes out under 99.
        session.sendMessages({GameFrame::reply("121002", 1, {"1500", "20"}), GameFrame::reply("99", 1, {"news"})});
    });
    bool connected = false;
    SFSConnection::getInstance()->setReconnectHandlers([&connected] { connected = true; }, nullptr);
    SFSConnection::getInstance()->connectToServer("127.0.0.1", local.mainServer().getPort());
    ASSERT_TRUE(pumpUntil([&] { return connected; }));

    GMJsonMessage ping(CMD_PING);
    ping.writeInt(1);
    ping.writeInt(1000);
    SFSConnection::getInstance()->sendGMMessage(ping.getDataSender("base"));
    SFSConnection::getInstance()->sendGMMessage(GMJsonMessage("121002").getDataSender("base"));
    SFSConnection::getInstance()->sendGMMessage(GMJsonMessage("404").getDataSender("base"));  // no reply
    // One reply to the ping plus two from the added handler; the unknown code contributes none.
    ASSERT_TRUE(pumpUntil([] { return GMExtensionResponse::getInstance()->size() >= 3; }));
    std::vector<std::string> got;
    for (const auto& m : takeAll()) got.push_back(m.getCMD() + ":" + m.readDataReceiver());
    const std::string E = SEPERATOR_ELEMENT;
    // The built-in ping reply returns the two numbers it was sent, under the same code. The order
    // matches the requests, with the handler's two messages in the order it listed them.
    EXPECT_EQ(got, (std::vector<std::string>{"1:1" + E + "1000", "121002:1500" + E + "20", "99:news"}));

    SFSConnection::getInstance()->disconnectToServer();
    // The handler refers to the local `connected`, so it must not stay installed on the singleton
    // after the test returns.
    SFSConnection::getInstance()->setReconnectHandlers(nullptr, nullptr);
    local.stop();
}

}  // namespace
