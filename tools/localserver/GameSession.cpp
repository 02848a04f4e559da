/*
 * Cuts one client's byte stream into packets for the server and sends frames back through a queue
 * of pieces. After start(), read() keeps one read pending, while consume() hands over each
 * complete packet and keeps the rest for the next read. sendRaw() and close() may be called from
 * other threads, so they post their work to the socket's executor, where the queue and mWriting
 * are used. Pending operations hold a shared pointer to the session, so a shared_ptr must own it
 * before start().
 */
#include "tools/localserver/GameSession.h"

#include "Classes/core/GMJsonEnvelope.h"
#include "Classes/core/GMMessageLog.h"
#include "Classes/core/GMResponse.h"
#include "Classes/core/GMSeparators.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "tools/localserver/GameFrame.h"
#include "tools/localserver/GameServer.h"

namespace localserver {

namespace asio = boost::asio;

GameSession::GameSession(GameServer& server, asio::ip::tcp::socket socket)
    : mServer(server), mSocket(std::move(socket)), mGapTimer(mSocket.get_executor())
{
}

void GameSession::start()
{
    // Connecting counts as being heard, so a client that never sends is timed from here and not
    // from 0.
    mLastHeard = eng::Clock::monotonicMillis();
    read();
}

void GameSession::read()
{
    auto self = shared_from_this();
    mSocket.async_read_some(asio::buffer(mReadBuffer), [this, self](const boost::system::error_code& error, size_t n) {
        if (n > 0) {
            mLastHeard = eng::Clock::monotonicMillis();
            mPending.insert(mPending.end(), mReadBuffer.begin(), mReadBuffer.begin() + static_cast<std::ptrdiff_t>(n));
            consume();
        }
        // Also true when consume() has just closed the socket over a bad packet. This is the one
        // place that reports the end to the server: a close() elsewhere makes the pending read
        // fail and so arrives here.
        if (error || !mSocket.is_open()) {
            boost::system::error_code ignored;
            mSocket.close(ignored);
            mServer.onSessionClosed(this);
            return;
        }
        read();
    });
}

void GameSession::consume()
{
    // The offset walks over the complete packets, and the used bytes are erased once at the end.
    // With packets of 40 and 30 bytes and 10 bytes of a third, it ends at 70 and 10 bytes wait for
    // the next read.
    size_t offset = 0;
    GMResponse cutter;
    while (offset < mPending.size()) {
        GMResponse::Result result = cutter.writeDataSendTest(mPending.data() + offset, mPending.size() - offset);
        if (result == GMResponse::Result::Incomplete) break;
        if (result != GMResponse::Result::Complete) {
            eng::log("localserver %s: bad packet from the client (%s); closing", mServer.getName().c_str(),
                     cutter.getError().c_str());
            mPending.clear();
            boost::system::error_code ignored;
            mSocket.close(ignored);
            return;
        }
        ReceivedPacket packet;
        packet.bytes.assign(mPending.begin() + static_cast<std::ptrdiff_t>(offset),
                            mPending.begin() + static_cast<std::ptrdiff_t>(offset + cutter.getConsumed()));
        packet.envelope.assign(cutter.getBody());
        GMJsonEnvelope::parse(packet.envelope, [&packet](std::string_view text) { packet.texts.emplace_back(text); });
        if (!packet.texts.empty()) {
            const std::string& first = packet.texts.front();
            // Sent form: the command alone, or the command, SEPERATOR_MID and the fields.
            packet.command.assign(GMMessageLog::commandOf(first));
            size_t mid = first.find(SEPERATOR_MID[0]);
            if (mid != std::string::npos) packet.fields = first.substr(mid + 1);
        }
        offset += cutter.getConsumed();
        mServer.onPacket(*this, std::move(packet));
    }
    mPending.erase(mPending.begin(), mPending.begin() + static_cast<std::ptrdiff_t>(offset));
}

void GameSession::sendMessages(const std::vector<std::string>& texts) { sendRaw(GameFrame::frameOf(texts), {}); }

void GameSession::sendRaw(std::vector<uint8_t> bytes, std::vector<size_t> cuts, std::chrono::milliseconds gap)
{
    auto self = shared_from_this();
    asio::post(mSocket.get_executor(), [this, self, bytes = std::move(bytes), cuts = std::move(cuts), gap]() mutable {
        size_t start = 0;
        // The total length is the last cut, so the tail is sent too; cuts that are repeated, out
        // of order or past the end are skipped. For 10 bytes and cuts 4, 4, 12 the pieces are
        // bytes 0-3 and 4-9.
        cuts.push_back(bytes.size());
        for (size_t cut : cuts) {
            if (cut <= start || cut > bytes.size()) continue;
            Piece piece{std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                                             bytes.begin() + static_cast<std::ptrdiff_t>(cut)),
                        start == 0 ? std::chrono::milliseconds(0) : gap};
            mWrites.push_back(std::move(piece));
            start = cut;
        }
        // A write in progress picks up the new pieces when it completes; starting a second one
        // would mix their bytes.
        if (!mWriting) writeNext();
    });
}

void GameSession::writeNext()
{
    if (mWrites.empty() || !mSocket.is_open()) {
        mWriting = false;
        mWrites.clear();
        return;
    }
    mWriting = true;
    auto self = shared_from_this();
    auto doWrite = [this, self] {
        // The completion handler holds this buffer, since async_write needs the bytes until it is
        // done.
        auto piece = std::make_shared<std::vector<uint8_t>>(std::move(mWrites.front().bytes));
        mWrites.erase(mWrites.begin());
        asio::async_write(mSocket, asio::buffer(*piece), [this, self, piece](const boost::system::error_code& error, size_t) {
            if (error) {
                mWrites.clear();
                mWriting = false;
                return;
            }
            writeNext();
        });
    };
    if (mWrites.front().gapBefore.count() > 0) {
        mGapTimer.expires_after(mWrites.front().gapBefore);
        mGapTimer.async_wait([doWrite](const boost::system::error_code&) { doWrite(); });
    } else {
        doWrite();
    }
}

void GameSession::close()
{
    auto self = shared_from_this();
    asio::post(mSocket.get_executor(), [this, self] {
        // Let queued writes finish first, so "send then close" keeps its order.
        if (mWriting) {
            // Posting again lets the write handlers run in between; the last of them clears
            // mWriting.
            asio::post(mSocket.get_executor(), [this, self] { close(); });
            return;
        }
        boost::system::error_code ignored;
        mSocket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        mSocket.close(ignored);
    });
}

}  // namespace localserver
