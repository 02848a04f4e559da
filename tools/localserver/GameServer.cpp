/*
 * Runs a TCP server on one background thread that accepts connections, reads packets through
 * sessions and passes each to the handler of its command. start() queues the first accepts and the
 * idle timer before launching the thread; stop() ends the thread and drops the sessions. Handlers,
 * sessions and received packets are shared with other threads under mMutex, and mChanged wakes
 * callers waiting for a packet or session count.
 */
#include "tools/localserver/GameServer.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"

namespace localserver {

namespace asio = boost::asio;
using asio::ip::tcp;

GameServer::GameServer(std::string name) : mName(std::move(name)) {}

// A std::thread destroyed while still joinable ends the program, so the thread must be joined
// first.
GameServer::~GameServer() { stop(); }

namespace {

// A listening acceptor on `endpoint`, or null (with `error` set).
std::unique_ptr<tcp::acceptor> listenOn(asio::io_context& context, const tcp::endpoint& endpoint, bool reuse,
                                        boost::system::error_code& error)
{
    // Each step runs only if those before it succeeded, so `error` keeps the first failure. The
    // options have to be set before bind() to affect it.
    auto acceptor = std::make_unique<tcp::acceptor>(context);
    acceptor->open(endpoint.protocol(), error);
    if (!error && reuse) acceptor->set_option(tcp::acceptor::reuse_address(true), error);
    // Keeps the IPv6 socket off the IPv4 side of the port, which the other acceptor already holds.
    if (!error && endpoint.address().is_v6()) acceptor->set_option(asio::ip::v6_only(true), error);
    if (!error) acceptor->bind(endpoint, error);
    if (!error) acceptor->listen(asio::socket_base::max_listen_connections, error);
    if (error) return nullptr;
    return acceptor;
}

}  // namespace

bool GameServer::start(const std::string& host, uint16_t port, bool alsoIPv6)
{
    boost::system::error_code error;
    auto address = asio::ip::make_address(host, error);
    if (error) {
        eng::log("localserver %s: bad listen address %s", mName.c_str(), host.c_str());
        return false;
    }
    const bool pair = alsoIPv6 && address.is_v4() && address.is_loopback();
    // "localhost" may resolve to ::1 first: both loopbacks must listen on one port, or a client
    // trying ::1 meets whatever else holds that port there (another server, or its own socket).
    // With a port chosen by the system, a port whose ::1 side is taken is given back and another
    // one tried.
    for (int attempt = 0; attempt < 20; ++attempt) {
        auto acceptor = listenOn(mContext, tcp::endpoint(address, port), true, error);
        if (!acceptor) {
            eng::log("localserver %s: cannot listen on %s:%u: %s", mName.c_str(), host.c_str(), port,
                     error.message().c_str());
            return false;
        }
        // Port 0 asks the system to choose, so the real number is read back and used for the IPv6
        // side.
        const uint16_t bound = acceptor->local_endpoint().port();
        std::unique_ptr<tcp::acceptor> acceptor6;
        if (pair) {
            boost::system::error_code error6;
            acceptor6 = listenOn(mContext, tcp::endpoint(asio::ip::address_v6::loopback(), bound), false, error6);
            // Taken there: another port. Without IPv6 (or with a port given), the IPv4 loopback alone.
            if (!acceptor6 && error6 == asio::error::address_in_use && port == 0) continue;
        }
        mPort = bound;
        mAcceptor4 = std::move(acceptor);
        accept(*mAcceptor4);
        if (acceptor6) {
            mHasIPv6 = true;
            mAcceptor6 = std::move(acceptor6);
            accept(*mAcceptor6);
        }
        mIdleTimer = std::make_unique<asio::steady_timer>(mContext);
        watchIdle();
        // Started last: run() returns as soon as it has no work, so the accepts and the timer must
        // be pending by now.
        mThread = std::thread([this] { mContext.run(); });
        return true;
    }
    eng::log("localserver %s: no port free on both loopbacks", mName.c_str());
    return false;
}

void GameServer::stop()
{
    // Makes a call before start(), or a second call, do nothing. The join below means stop() must
    // come from another thread, not from a handler.
    if (!mThread.joinable()) return;
    asio::post(mContext, [this] {
        boost::system::error_code ignored;
        if (mIdleTimer) mIdleTimer->cancel();
        if (mAcceptor4) mAcceptor4->close(ignored);
        if (mAcceptor6) mAcceptor6->close(ignored);
    });
    closeSessions();
    mContext.stop();
    mThread.join();
    // The server thread has ended, but other threads may still be asking for the sessions.
    std::lock_guard<std::mutex> lock(mMutex);
    mSessions.clear();
}

// Each tick arms the next one 250 ms ahead. Cancelling the timer delivers an error, which ends the
// chain.
void GameServer::watchIdle()
{
    mIdleTimer->expires_after(std::chrono::milliseconds(250));
    mIdleTimer->async_wait([this](const boost::system::error_code& error) {
        if (error) return;  // stopping
        closeIdleSessions();
        watchIdle();
    });
}

void GameServer::closeIdleSessions()
{
    // A separate mutex, because sessions() takes mMutex and a std::mutex cannot be locked twice by
    // one thread.
    std::lock_guard<std::mutex> lock(mIdleMutex);
    const std::shared_ptr<eng::ClockSource> clock = eng::Clock::source();
    const int64_t now = clock->monotonicMillis();
    // Readings of different clocks do not compare: a test that puts in its own clock (or gives
    // the system's back) starts every silence anew.
    if (mIdleClock.owner_before(clock) || clock.owner_before(mIdleClock) || mIdleClock.expired()) {
        mIdleClock = clock;
        for (const auto& session : sessions()) session->setLastHeardMillis(now);
        return;
    }
    // Loops over a copy of the list, so a session removed on closing does not disturb it. A
    // silence of exactly kIdleMillis is already long enough to close.
    for (const auto& session : sessions()) {
        if (now - session->lastHeardMillis() < kIdleMillis) continue;
        eng::log("localserver %s: a connection silent for %lld s; closing", mName.c_str(),
                 static_cast<long long>((now - session->lastHeardMillis()) / 1000));
        session->close();
    }
}

// One accept is pending per acceptor, and each completion starts the next. The acceptor is held by
// reference, so it must outlive the wait.
void GameServer::accept(tcp::acceptor& acceptor)
{
    acceptor.async_accept([this, &acceptor](const boost::system::error_code& error, tcp::socket socket) {
        // is_open() also catches an acceptor closed after the accept completed but before this
        // ran.
        if (error == asio::error::operation_aborted || !acceptor.is_open()) return;  // closed
        if (error) {
            // Out of descriptors, say: try again shortly instead of never accepting again.
            eng::log("localserver %s: accept failed: %s; retrying", mName.c_str(), error.message().c_str());
            auto retry = std::make_shared<asio::steady_timer>(mContext, std::chrono::milliseconds(100));
            // The handler holds the timer's shared pointer; otherwise the timer would be destroyed
            // on return and the wait cancelled.
            retry->async_wait([this, &acceptor, retry](const boost::system::error_code& waitError) {
                if (!waitError && acceptor.is_open()) accept(acceptor);
            });
            return;
        }
        boost::system::error_code ignored;
        // Sends small frames at once instead of gathering them; a failure here affects timing
        // alone, so it is ignored.
        socket.set_option(tcp::no_delay(true), ignored);
        auto session = std::make_shared<GameSession>(*this, std::move(socket));
        {
            // The session is listed before it starts, so its callbacks find it there. The lock
            // ends before start(), since those callbacks take it too.
            std::lock_guard<std::mutex> lock(mMutex);
            mSessions.push_back(session);
        }
        mChanged.notify_all();
        session->start();
        accept(acceptor);
    });
}

void GameServer::setHandler(const std::string& command, Handler handler)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Replaces any handler already set for the command, so the last installer wins.
    mHandlers[command] = std::move(handler);
}

void GameServer::removeHandler(const std::string& command)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mHandlers.erase(command);
}

// Returns a copy, or an empty Handler when the command has none.
GameServer::Handler GameServer::handler(const std::string& command) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto it = mHandlers.find(command);
    return it == mHandlers.end() ? Handler() : it->second;
}

// The handler is copied under the lock but called without it, so it may itself call setHandler()
// or sendMessages(), which lock mMutex. A packet is recorded even if nothing handles it, and
// before its handler runs, so a waiter can wake before the reply is sent.
void GameServer::onPacket(GameSession& session, ReceivedPacket packet)
{
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        auto it = mHandlers.find(packet.command);
        if (it != mHandlers.end()) handler = it->second;
        mReceived.push_back(packet);
    }
    mChanged.notify_all();
    if (handler) handler(session, packet);
}

void GameServer::onSessionClosed(GameSession* session)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Drops the server's own reference; copies handed out by sessions() keep the object alive
        // until they go.
        std::erase_if(mSessions, [session](const auto& s) { return s.get() == session; });
    }
    mChanged.notify_all();
}

std::vector<ReceivedPacket> GameServer::received() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mReceived;
}

// `count` is the total recorded so far, not the number of new packets: to wait for one more, pass
// received().size() + 1. False means the time ran out.
bool GameServer::waitForPackets(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, timeout, [&] { return mReceived.size() >= count; });
}

size_t GameServer::sessionCount() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mSessions.size();
}

// Waits for at least `count` sessions, so it cannot be used to wait for connections to go away.
bool GameServer::waitForSessions(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, timeout, [&] { return mSessions.size() >= count; });
}

// The shared pointers in the copy keep each session alive while the caller uses it without the
// lock.
std::vector<std::shared_ptr<GameSession>> GameServer::sessions() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mSessions;
}

void GameServer::sendMessages(const std::vector<std::string>& texts)
{
    for (auto& session : sessions()) session->sendMessages(texts);
}

void GameServer::sendRaw(const std::vector<uint8_t>& bytes, const std::vector<size_t>& cuts,
                         std::chrono::milliseconds gap)
{
    for (auto& session : sessions()) session->sendRaw(bytes, cuts, gap);
}

void GameServer::closeSessions()
{
    for (auto& session : sessions()) session->close();
}

// Lets the system pick a free loopback port, then closes it so that a connection there finds no
// listener. The port is not reserved after the return, so use it soon.
uint16_t GameServer::refusedPort()
{
    asio::io_context context;
    tcp::acceptor acceptor(context, tcp::endpoint(asio::ip::address_v4::loopback(), 0));
    uint16_t port = acceptor.local_endpoint().port();
    acceptor.close();
    return port;
}

}  // namespace localserver
