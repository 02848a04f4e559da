// A bare game-server client for loopback tests that need several connections at once: writes
// packets the way the client's connections do, reads the server's frames on its own thread and
// keeps every message it was sent, in order.
#pragma once

#include "Classes/core/GMJsonMessage.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LocalServerHarness;

class GameClient
{
public:
    GameClient();
    ~GameClient();
    GameClient(const GameClient&) = delete;
    GameClient& operator=(const GameClient&) = delete;

    bool connect(uint16_t port);
    void close();
    void send(const GMJsonMessage& message);
    // HTTP login, then the token login "1000" on this connection; the account's id, or 0.
    double login(LocalServerHarness& harness, const std::string& user, const std::string& pass);

    // The first message under `code` not taken yet (earlier ones of other codes stay), waiting up
    // to the time.
    std::optional<GMJsonMessage> next(const std::string& code, int timeoutMs = 5000);
    // Sends the request and waits for its answer under `replyCode` (default: its own code).
    std::optional<GMJsonMessage> ask(const GMJsonMessage& request, const std::string& replyCode = "");
    // Every message not taken yet, leaving none.
    std::vector<GMJsonMessage> drain();
    // Whether a message under `code` came before the answer to a marker request (the free-player
    // list "1212"), which the server sends after everything it had for this connection.
    bool cameBeforeMarker(const std::string& code);

private:
    void readLoop();

    struct Impl;
    std::unique_ptr<Impl> mImpl;
    std::thread mReader;
    std::mutex mMutex;
    std::condition_variable mArrived;
    std::deque<GMJsonMessage> mMessages;
};

// A request of doubles (table ids, user ids), ints written as given.
GMJsonMessage requestOf(const char* command, std::initializer_list<double> values);

}  // namespace testsupport
