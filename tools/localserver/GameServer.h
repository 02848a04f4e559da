// A loopback game server speaking the client's socket framing: accepts connections on 127.0.0.1
// (and [::1] where the machine has it), records every packet the client sends and answers through a
// reply table keyed by command code. Tests drive it in-process; it can also misbehave on demand.
#pragma once

#include "tools/localserver/GameSession.h"

#include <utility>  // Boost 1.74 Asio uses std::exchange without including it
#include <boost/asio.hpp>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng {
class ClockSource;
}

namespace localserver {

// One packet the client sent, as it came off the wire and decoded.
struct ReceivedPacket
{
    std::vector<uint8_t> bytes;      // the whole packet: 0x19, int32, "json", the envelope
    std::string envelope;            // the envelope text
    std::vector<std::string> texts;  // the message texts inside it
    std::string command;             // the first message's command
    std::string fields;              // the first message's field text (after SEPERATOR_MID)
};

class GameServer
{
public:
    // A reply: runs on the server's thread with the session that sent the request.
    using Handler = std::function<void(GameSession& session, const ReceivedPacket& request)>;

    explicit GameServer(std::string name);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Listens on host:port (port 0 picks one) and, when alsoIPv6 and the machine has it, on [::1]
    // with the same port. Returns false when the first address cannot be bound.
    bool start(const std::string& host = "127.0.0.1", uint16_t port = 0, bool alsoIPv6 = true);
    void stop();
    uint16_t getPort() const { return mPort; }
    bool hasIPv6() const { return mHasIPv6; }
    const std::string& getName() const { return mName; }

    // The reply table: one handler per command code; a request with no handler gets no answer.
    void setHandler(const std::string& command, Handler handler);
    void removeHandler(const std::string& command);
    // The handler of a code now, or an empty one: a game that takes over a code for its own tables
    // passes the others on to it.
    Handler handler(const std::string& command) const;

    // What the client has sent so far, in order.
    std::vector<ReceivedPacket> received() const;
    bool waitForPackets(size_t count, std::chrono::milliseconds timeout) const;
    size_t sessionCount() const;
    bool waitForSessions(size_t count, std::chrono::milliseconds timeout) const;

    // To every open session (thread-safe).
    void sendMessages(const std::vector<std::string>& texts);
    void sendRaw(const std::vector<uint8_t>& bytes, const std::vector<size_t>& cuts = {},
                 std::chrono::milliseconds gap = std::chrono::milliseconds(20));
    void closeSessions();
    // A connection whose client sends nothing for this long on the engine clock is closed, as a
    // real server drops dead peers. Far longer than any silence of a test (a clock jumped past the
    // client's own 8-minute expiry, a mini-game connection that only listens through a long walk
    // of the tour) and than the client's pings, every 5 s.
    static constexpr int64_t kIdleMillis = 60 * 60 * 1000;
    // Closes the connections idle for kIdleMillis or more; a timer of the server runs it every
    // 250 ms of real time, reading the engine clock as the round driver does.
    void closeIdleSessions();

    // A loopback port on which nothing listens, so that a connect there is refused.
    static uint16_t refusedPort();

    // Called by sessions on the server thread.
    void onPacket(GameSession& session, ReceivedPacket packet);
    void onSessionClosed(GameSession* session);

private:
    void accept(boost::asio::ip::tcp::acceptor& acceptor);
    void watchIdle();
    std::vector<std::shared_ptr<GameSession>> sessions() const;

    std::string mName;
    boost::asio::io_context mContext;
    std::unique_ptr<boost::asio::ip::tcp::acceptor> mAcceptor4;
    std::unique_ptr<boost::asio::ip::tcp::acceptor> mAcceptor6;
    std::thread mThread;
    std::unique_ptr<boost::asio::steady_timer> mIdleTimer;
    std::mutex mIdleMutex;
    std::weak_ptr<eng::ClockSource> mIdleClock;  // the clock the silences were counted on
    uint16_t mPort = 0;
    bool mHasIPv6 = false;

    mutable std::mutex mMutex;
    mutable std::condition_variable mChanged;
    std::map<std::string, Handler> mHandlers;
    std::vector<ReceivedPacket> mReceived;
    std::vector<std::shared_ptr<GameSession>> mSessions;
};

}  // namespace localserver
