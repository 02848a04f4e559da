// A TCP client for the game servers' socket links: connects asynchronously, reads and writes raw
// bytes on its own thread and queues every event under a lock; events reach listeners only through
// ProcessEvents() on the main thread. Held by shared pointer; every connect makes a new one.
// Name lookups run on a detached helper thread, so that neither a disconnect nor the destructor
// ever waits for a slow lookup; reading pauses while the queued received bytes pass a limit.
#pragma once

#include "engine/socket/SocketEvent.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng {

class SocketClient : public std::enable_shared_from_this<SocketClient>
{
public:
    using Listener = std::function<void(const SocketEvent&)>;

    // Event types and parameter names.
    static constexpr const char* kConnection = "connection";          // bool "success"
    static constexpr const char* kConnectionLost = "connectionLost";
    static constexpr const char* kSocketError = "socketError";
    static constexpr const char* kDataReceived = "GMDATA_RECEIVER";  // bytes "data"
    static constexpr const char* kParamSuccess = "success";
    static constexpr const char* kParamData = "data";
    // The largest packet sendGMData accepts (the servers' default limit).
    static constexpr size_t kMaxMessageSize = 10000;
    // Reading stops while more received bytes than this wait for ProcessEvents, and starts again
    // once they are below half of it.
    static constexpr size_t kMaxQueuedBytes = 8u << 20;

    // Turns a host name or literal address into addresses (text form); empty when it does not
    // resolve. Runs on a helper thread and may block.
    using Lookup = std::function<std::vector<std::string>(const std::string& host, int port)>;
    // Replaces the system's lookup for every later Connect (null: the system's again). For tests.
    static void setLookup(Lookup lookup);

    static std::shared_ptr<SocketClient> create();
    ~SocketClient();
    SocketClient(const SocketClient&) = delete;
    SocketClient& operator=(const SocketClient&) = delete;

    // Options. In thread-safe mode (the default) events wait for ProcessEvents; otherwise they are
    // delivered on the socket thread as they happen.
    void setThreadSafeMode(bool on) { mThreadSafe = on; }
    bool getThreadSafeMode() const { return mThreadSafe; }
    void setDebug(bool on) { mDebug = on; }
    // Prefers IPv6 addresses (IPv4 otherwise) when a name resolves to both; applies to the next Connect.
    void setForceIPv6(bool on) { mForceIPv6 = on; }
    bool getForceIPv6() const { return mForceIPv6; }

    void addEventListener(const std::string& type, Listener listener);
    // Also forgets every queued event: nothing is delivered to anyone afterwards.
    void removeAllEventListeners();

    // Resolves the host (a name or a literal IPv4/IPv6 address) and connects; the result arrives as a
    // "connection" event, true as soon as TCP is up.
    void Connect(const std::string& host, int port);
    // Closes the socket quietly (no event).
    void Disconnect();
    // Closes the socket as if the peer had gone: raises "connectionLost".
    void KillConnection();
    bool IsConnected() const { return mConnected; }
    // Received bytes waiting for ProcessEvents, and whether reading is paused for them.
    size_t getQueuedBytes() const;
    bool isReadPaused() const { return mReadPaused; }

    // Delivers, in order, every event queued so far. A listener may disconnect this client, remove
    // its listeners or drop the last reference to it: the client stays alive to the end of the loop
    // and the remaining events are dropped once its listeners are gone.
    void ProcessEvents();

    // Queues bytes for the socket thread when connected; otherwise does nothing. Refuses (logs
    // "Message size is too big: %d, the server limit is: %d" and returns false) a packet over
    // kMaxMessageSize bytes.
    bool sendGMData(const std::vector<uint8_t>& bytes);

private:
    struct Io;

    SocketClient();
    void raise(SocketEvent event);
    void resetSession();
    void startRead(uint64_t session);
    void startWrite();
    void closeSocket();
    void connectTo(uint64_t session, const std::vector<std::string>& addresses, int port);
    // From the main thread: reading starts again when it was paused and the queue is below half.
    void resumeReading();

    std::unique_ptr<Io> mIo;
    std::thread mThread;

    std::atomic<bool> mThreadSafe{true};
    std::atomic<bool> mDebug{false};
    std::atomic<bool> mForceIPv6{false};
    std::atomic<bool> mConnected{false};
    std::atomic<bool> mReadPaused{false};

    mutable std::mutex mMutex;  // guards everything below
    std::deque<SocketEvent> mEvents;
    size_t mQueuedBytes = 0;
    std::map<std::string, Listener> mListeners;
    uint64_t mListenerGeneration = 0;
};

}  // namespace eng
