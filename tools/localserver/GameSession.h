// One client connected to a local game server: reads the client's packets, hands each message to
// the server's reply table and writes frames back, whole or in pieces.
#pragma once

#include <utility>  // Boost 1.74 Asio uses std::exchange without including it
#include <boost/asio.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace localserver {

class GameServer;

class GameSession : public std::enable_shared_from_this<GameSession>
{
public:
    GameSession(GameServer& server, boost::asio::ip::tcp::socket socket);

    void start();
    // Thread-safe. Writes one frame holding these message texts.
    void sendMessages(const std::vector<std::string>& texts);
    // Thread-safe. Writes the bytes in pieces cut at the given offsets, with a pause between pieces
    // so that the client is likely to read them separately.
    void sendRaw(std::vector<uint8_t> bytes, std::vector<size_t> cuts = {},
                 std::chrono::milliseconds gap = std::chrono::milliseconds(20));
    // Thread-safe. Closes the connection.
    void close();
    // The account whose token logged this connection in (0: none yet). Read and written only by
    // the server's reply handlers, which all run on the server's one thread.
    void setUserId(int64_t userId) { mUserId = userId; }
    int64_t getUserId() const { return mUserId; }
    // Thread-safe. The engine clock's monotonic milliseconds when the client last sent bytes (or
    // connected).
    int64_t lastHeardMillis() const { return mLastHeard.load(); }
    void setLastHeardMillis(int64_t millis) { mLastHeard = millis; }

private:
    void read();
    void consume();
    void writeNext();

    GameServer& mServer;
    boost::asio::ip::tcp::socket mSocket;
    boost::asio::steady_timer mGapTimer;
    std::vector<uint8_t> mReadBuffer = std::vector<uint8_t>(16 * 1024);
    std::vector<uint8_t> mPending;  // received bytes not yet cut into packets
    struct Piece
    {
        std::vector<uint8_t> bytes;
        std::chrono::milliseconds gapBefore;
    };
    std::vector<Piece> mWrites;
    bool mWriting = false;
    int64_t mUserId = 0;
    std::atomic<int64_t> mLastHeard{0};
};

}  // namespace localserver
