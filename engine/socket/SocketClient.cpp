/*
 * Runs one TCP connection on an io_context driven by a private thread and turns what happens there
 * into events for listeners. Public calls post their work to that thread, so the socket, the write
 * queue and the session number need no lock. A connect goes from a posted reset to a detached
 * lookup, back to the socket thread for the TCP connect, and then into a read loop that re-arms
 * itself. Events wait in a queue for ProcessEvents or, with thread-safe mode off, go straight to
 * the listener.
 */
#include "engine/socket/SocketClient.h"

#include "engine/base/Log.h"

#include <utility>  // Boost 1.74 Asio uses std::exchange without including it
#include <boost/asio.hpp>

#include <algorithm>

namespace eng {

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

std::mutex gLookupMutex;
SocketClient::Lookup gLookup;  // null: the system's

// Blocks until the resolver answers, on an io_context of its own. A failure gives an empty list,
// which connectTo reports as an unsuccessful connection.
std::vector<std::string> systemLookup(const std::string& host, int port)
{
    asio::io_context context;
    tcp::resolver resolver(context);
    boost::system::error_code error;
    tcp::resolver::results_type results = resolver.resolve(host, std::to_string(port), error);
    std::vector<std::string> addresses;
    if (error) {
        log("SocketClient: cannot resolve: %s", error.message().c_str());
        return addresses;
    }
    for (const auto& entry : results) addresses.push_back(entry.endpoint().address().to_string());
    return addresses;
}

}  // namespace

// Everything below is touched only on the socket thread (the io_context's one runner).
struct SocketClient::Io
{
    asio::io_context context;
    // Keeps run() from returning while nothing is pending; without it the thread could end before
    // the first Connect.
    asio::executor_work_guard<asio::io_context::executor_type> guard{context.get_executor()};
    tcp::socket socket{context};
    std::vector<uint8_t> readBuffer = std::vector<uint8_t>(64 * 1024);
    // Shared buffers: a write still in flight when the socket closes keeps its bytes alive.
    std::deque<std::shared_ptr<const std::vector<uint8_t>>> writeQueue;
    // True while an async_write is outstanding, so that sendGMData does not start a second one
    // whose bytes could mix with the first.
    bool writing = false;
    bool lostRaised = false;  // one "connectionLost" per connection
    bool reading = false;     // a read is in flight
    // Bumped by every Connect and Disconnect; completions of an older attempt are ignored.
    uint64_t session = 0;
};

std::shared_ptr<SocketClient> SocketClient::create()
{
    return std::shared_ptr<SocketClient>(new SocketClient());
}

SocketClient::SocketClient() : mIo(std::make_unique<Io>())
{
    mThread = std::thread([io = mIo.get()] { io->context.run(); });
}

SocketClient::~SocketClient()
{
    // Handlers capture `this`; stopping and joining first means none runs during destruction. The
    // I/O thread never blocks (lookups run elsewhere), so the join is short.
    mIo->context.stop();
    if (mThread.joinable()) mThread.join();
}

void SocketClient::setLookup(Lookup lookup)
{
    std::lock_guard<std::mutex> lock(gLookupMutex);
    gLookup = std::move(lookup);
}

size_t SocketClient::getQueuedBytes() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mQueuedBytes;
}

void SocketClient::addEventListener(const std::string& type, Listener listener)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mListeners[type] = std::move(listener);
}

void SocketClient::removeAllEventListeners()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mListeners.clear();
        mEvents.clear();
        mQueuedBytes = 0;
        // Stops a ProcessEvents loop that is already running: its events were swapped out of
        // mEvents, so the clear above cannot reach them.
        ++mListenerGeneration;
    }
    resumeReading();
}

void SocketClient::raise(SocketEvent event)
{
    if (mDebug) log("SocketClient: event %s", event.getType().c_str());
    if (mThreadSafe) {
        std::lock_guard<std::mutex> lock(mMutex);
        // Counts the backlog that startRead checks before it reads more.
        if (const std::vector<uint8_t>* data = event.getBytes(kParamData)) mQueuedBytes += data->size();
        mEvents.push_back(std::move(event));
        return;
    }
    // The listener is copied out and called without the lock, because it may call a method that
    // takes mMutex, which is not recursive.
    Listener listener;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        auto it = mListeners.find(event.getType());
        if (it != mListeners.end()) listener = it->second;
    }
    if (listener) listener(event);
}

void SocketClient::ProcessEvents()
{
    std::shared_ptr<SocketClient> self = shared_from_this();  // a listener may drop the last owner
    std::deque<SocketEvent> events;
    uint64_t generation;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Taking the whole queue at once bounds the loop: events queued while listeners run wait
        // for the next call.
        events.swap(mEvents);
        mQueuedBytes = 0;
        generation = mListenerGeneration;
    }
    resumeReading();
    for (const SocketEvent& event : events) {
        Listener listener;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            if (mListenerGeneration != generation) return;  // listeners removed: the rest is dropped
            auto it = mListeners.find(event.getType());
            if (it == mListeners.end()) continue;
            listener = it->second;  // a copy: the listener may remove itself while it runs
        }
        listener(event);
    }
}

void SocketClient::resetSession()
{
    Io& io = *mIo;
    // Completions still pending for the old socket now fail their session check and return, so
    // this close raises no event.
    ++io.session;
    boost::system::error_code ignored;
    io.socket.close(ignored);
    io.writeQueue.clear();
    io.writing = false;
    io.lostRaised = false;
    // The aborted read returns at its session check without clearing this flag; left true, it
    // would make startRead refuse the next connection.
    io.reading = false;
    mReadPaused = false;
}

void SocketClient::Connect(const std::string& host, int port)
{
    // Cleared on the caller's thread, so sendGMData refuses packets even before the posted reset
    // has run.
    mConnected = false;
    Lookup lookup;
    {
        std::lock_guard<std::mutex> lock(gLookupMutex);
        lookup = gLookup;
    }
    if (!lookup) lookup = systemLookup;
    // Handlers on the context may use `this`, since the destructor joins their thread. The
    // detached helper can outlive the client, so it gets a weak pointer.
    std::weak_ptr<SocketClient> weak = weak_from_this();
    asio::post(mIo->context, [this, weak, host, port, lookup = std::move(lookup)] {
        resetSession();
        const uint64_t session = mIo->session;
        // A lookup can block for seconds and cannot be cancelled: it runs on a helper that nobody
        // waits for, and its answer is dropped when the client or the attempt is gone by then.
        std::thread([weak, host, port, lookup, session] {
            std::vector<std::string> addresses = lookup(host, port);
            if (std::shared_ptr<SocketClient> self = weak.lock()) {
                SocketClient* client = self.get();
                asio::post(client->mIo->context, [client, session, port, addresses = std::move(addresses)] {
                    client->connectTo(session, addresses, port);
                });
            }
        }).detach();
    });
}

// Runs on the socket thread with the lookup's answer. Texts that do not parse as addresses are
// skipped; when none is left, the attempt ends with an unsuccessful "connection" event.
void SocketClient::connectTo(uint64_t session, const std::vector<std::string>& addresses, int port)
{
    if (session != mIo->session) return;
    std::vector<tcp::endpoint> endpoints;
    for (const std::string& text : addresses) {
        boost::system::error_code error;
        asio::ip::address address = asio::ip::make_address(text, error);
        if (!error) endpoints.emplace_back(address, static_cast<unsigned short>(port));
    }
    if (endpoints.empty()) {
        SocketEvent event(kConnection);
        event.setBool(kParamSuccess, false);
        raise(std::move(event));
        return;
    }
    // Moves the preferred family to the front and keeps the order within each group: with v6First
    // false, v6a, v4a, v4b becomes v4a, v4b, v6a. async_connect tries them in turn until one
    // succeeds, so the other family remains a fallback.
    const bool v6First = mForceIPv6;
    std::stable_partition(endpoints.begin(), endpoints.end(),
                          [v6First](const tcp::endpoint& e) { return e.address().is_v6() == v6First; });
    asio::async_connect(mIo->socket, endpoints,
                        [this, session](const boost::system::error_code& connectError, const tcp::endpoint&) {
                            if (session != mIo->session) return;
                            SocketEvent event(kConnection);
                            event.setBool(kParamSuccess, !connectError);
                            if (!connectError) {
                                boost::system::error_code ignoredOption;
                                mIo->socket.set_option(tcp::no_delay(true), ignoredOption);
                                if (mThreadSafe) {
                                    // Connected and its event queued in one step: whoever sees
                                    // IsConnected() true finds the event at its next ProcessEvents.
                                    std::lock_guard<std::mutex> lock(mMutex);
                                    mConnected = true;
                                    mEvents.push_back(std::move(event));
                                } else {
                                    mConnected = true;
                                }
                            }
                            // In thread-safe mode a success was queued above and must not be
                            // raised twice. Reading starts last, so the connection event comes
                            // before any data.
                            if (connectError || !mThreadSafe) raise(std::move(event));
                            if (!connectError) startRead(session);
                        });
}

// Keeps at most one read in flight; each completion calls this again until an error or the backlog
// limit stops it. The limit is checked before a read, so the queue can pass it by up to one 64 KiB
// buffer.
void SocketClient::startRead(uint64_t session)
{
    if (mIo->reading || !mIo->socket.is_open()) return;
    if (getQueuedBytes() > kMaxQueuedBytes) {
        // The main thread is behind (or not running frames): wait for it before reading more.
        mReadPaused = true;
        return;
    }
    mReadPaused = false;
    mIo->reading = true;
    mIo->socket.async_read_some(asio::buffer(mIo->readBuffer), [this, session](const boost::system::error_code& error,
                                                                                size_t bytes) {
        if (session != mIo->session) return;
        mIo->reading = false;
        if (bytes > 0) {
            SocketEvent event(kDataReceived);
            event.setBytes(kParamData, std::vector<uint8_t>(mIo->readBuffer.begin(),
                                                            mIo->readBuffer.begin() + static_cast<std::ptrdiff_t>(bytes)));
            raise(std::move(event));
        }
        // A peer that closes normally ends up here too, as an end-of-file error. Its last bytes
        // were raised first, so "connectionLost" follows them.
        if (error) {
            closeSocket();
            return;
        }
        startRead(session);
    });
}

void SocketClient::closeSocket()
{
    Io& io = *mIo;
    boost::system::error_code ignored;
    io.socket.close(ignored);
    io.writeQueue.clear();
    io.writing = false;
    // Only the call that finds the client connected raises the event. The session number stays the
    // same, so the aborted read comes back here as well and finds mConnected already false.
    const bool wasConnected = mConnected.exchange(false);
    if (wasConnected && !io.lostRaised) {
        io.lostRaised = true;
        raise(SocketEvent(kConnectionLost));
    }
}

void SocketClient::resumeReading()
{
    // Waiting for half the limit, 4 MiB of 8, keeps reading from stopping and starting around a
    // single threshold.
    if (!mReadPaused || getQueuedBytes() > kMaxQueuedBytes / 2) return;
    asio::post(mIo->context, [this] {
        // Checked again here, because a reset or a lost connection may have come between the post
        // and this handler.
        if (mReadPaused && mConnected) startRead(mIo->session);
    });
}

void SocketClient::Disconnect()
{
    mConnected = false;
    asio::post(mIo->context, [this] { resetSession(); });
}

void SocketClient::KillConnection()
{
    asio::post(mIo->context, [this] { closeSocket(); });
}

// True means handed to the socket thread, not sent: the posted handler drops the packet if the
// connection has ended by then.
bool SocketClient::sendGMData(const std::vector<uint8_t>& bytes)
{
    if (!mConnected) return false;
    if (bytes.size() > kMaxMessageSize) {
        log("Message size is too big: %d, the server limit is: %d", static_cast<int>(bytes.size()),
            static_cast<int>(kMaxMessageSize));
        return false;
    }
    auto packet = std::make_shared<const std::vector<uint8_t>>(bytes);
    asio::post(mIo->context, [this, packet] {
        if (!mIo->socket.is_open() || !mConnected) return;
        mIo->writeQueue.push_back(packet);
        if (!mIo->writing) startWrite();
    });
    return true;
}

// Sends the front packet and calls itself from the completion, so packets leave one at a time in
// the order they were queued. A packet is popped only after it is fully written.
void SocketClient::startWrite()
{
    Io& io = *mIo;
    if (io.writeQueue.empty()) {
        io.writing = false;
        return;
    }
    io.writing = true;
    auto packet = io.writeQueue.front();
    const uint64_t session = io.session;
    asio::async_write(io.socket, asio::buffer(*packet),
                      [this, packet, session](const boost::system::error_code& error, size_t) {
                          if (session != mIo->session) return;
                          if (error) {
                              // An aborted write means the socket was closed on this side, so it
                              // raises no error of its own.
                              if (error != asio::error::operation_aborted) {
                                  log("SocketClient: write failed: %s", error.message().c_str());
                                  raise(SocketEvent(kSocketError));
                                  closeSocket();
                              }
                              mIo->writing = false;
                              return;
                          }
                          if (!mIo->writeQueue.empty()) mIo->writeQueue.pop_front();
                          startWrite();
                      });
}

}  // namespace eng
