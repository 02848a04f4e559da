/*
 * Speaks the game server's packet protocol over a plain Boost.Asio socket, without the client's
 * own connection classes. connect starts a reader thread that decodes incoming bytes into messages
 * and queues them in mMessages; the calling thread takes them out through next, ask, drain and
 * cameBeforeMarker. mMutex guards that queue and mArrived wakes a waiting caller, while writes
 * have a lock of their own. Connect before sending, and let close end the reader.
 */
#include "support/GameClient.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMJsonEnvelope.h"
#include "Classes/core/GMReceiveBuffer.h"
#include "engine/socket/ByteArray.h"
#include "support/LocalServerHarness.h"

#include <algorithm>
#include <utility>  // Boost 1.74 Asio uses std::exchange without including it
#include <boost/asio.hpp>

namespace testsupport {

namespace asio = boost::asio;

// Keeps the Boost.Asio types out of the header, so tests that include it do not pull Asio in.
struct GameClient::Impl
{
    asio::io_context context;
    asio::ip::tcp::socket socket{context};
    GMReceiveBuffer buffer{"main"};
    // Held for the whole write of a packet, so packets sent from two threads cannot interleave on
    // the socket. It is separate from mMutex, so a slow write does not hold up the reader.
    std::mutex writeMutex;
};

GameClient::GameClient() : mImpl(std::make_unique<Impl>()) {}

GameClient::~GameClient() { close(); }

bool GameClient::connect(uint16_t port)
{
    boost::system::error_code error;
    mImpl->socket.connect({asio::ip::address_v4::loopback(), port}, error);
    if (error) return false;
    // A failure to set this option is ignored: the connection works without it, only small packets
    // may be delayed.
    mImpl->socket.set_option(asio::ip::tcp::no_delay(true), error);
    mReader = std::thread([this] { readLoop(); });
    return true;
}

// The order matters: shutdown makes the reader's blocking read return, join waits for the thread
// to leave, and only then is the socket closed. Errors are ignored and the join is conditional, so
// it also works when never connected or when the destructor calls it again.
void GameClient::close()
{
    boost::system::error_code ignored;
    mImpl->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    if (mReader.joinable()) mReader.join();
    mImpl->socket.close(ignored);
}

void GameClient::readLoop()
{
    uint8_t chunk[16 * 1024];
    for (;;) {
        boost::system::error_code error;
        const size_t n = mImpl->socket.read_some(asio::buffer(chunk), error);
        if (n > 0) {
            // Decoded into a local list first, so mMutex is held only while finished messages move
            // to the queue. One read may yield no message, or several.
            std::vector<GMJsonMessage> got;
            mImpl->buffer.receive(chunk, n, [&got](std::string_view body) {
                GMJsonEnvelope::parse(body, [&got](std::string_view text) {
                    GMJsonMessage m;
                    m.initWithData(text, "main");
                    got.push_back(std::move(m));
                });
            });
            {
                std::lock_guard<std::mutex> lock(mMutex);
                for (auto& m : got) mMessages.push_back(std::move(m));
            }
            mArrived.notify_all();
        }
        // Checked after the bytes are handled, so data that came with the error is still queued.
        // An error, which includes the server closing the connection, ends the thread.
        if (error) return;
    }
}

void GameClient::send(const GMJsonMessage& message)
{
    // The connections' packet: 0x19, int32 length, then "json" and the envelope as UTF texts.
    eng::ByteArray inner;
    inner.writeUTF("json");
    inner.writeUTF(message.getDataSender("main"));
    eng::ByteArray packet;
    packet.writeByte(0x19);
    // The length covers the inner part only: 40 inner bytes give the value 40 in a packet of 45
    // bytes, with one for the marker and four for the length.
    packet.writeInt(static_cast<int32_t>(inner.size()));
    packet.writeBytes(inner.bytes());
    std::lock_guard<std::mutex> lock(mImpl->writeMutex);
    boost::system::error_code ignored;
    asio::write(mImpl->socket, asio::buffer(packet.bytes()), ignored);
}

double GameClient::login(LocalServerHarness& harness, const std::string& user, const std::string& pass)
{
    const std::string token = harness.tokenOf(user, pass);
    if (token.empty()) return 0;
    // The HTTP token must exist before this step; an empty token, no reply or a refused login each
    // give 0.
    auto reply = ask(LocalServerHarness::mainTokenLogin(user, token));
    if (!reply || !reply->getSuccess()) return 0;
    auto account = harness.server().accounts().findByName(user);
    return account ? double(account->userId) : 0;
}

std::optional<GMJsonMessage> GameClient::next(const std::string& code, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(mMutex);
    std::optional<GMJsonMessage> found;
    // The search runs under the lock, once at the start and again on each wake-up, so a message
    // already queued is returned without waiting. On a timeout found stays empty.
    mArrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        for (auto it = mMessages.begin(); it != mMessages.end(); ++it)
            if (it->getCMD() == code) {
                found = std::move(*it);
                mMessages.erase(it);
                return true;
            }
        return false;
    });
    return found;
}

std::optional<GMJsonMessage> GameClient::ask(const GMJsonMessage& request, const std::string& replyCode)
{
    send(request);
    // Takes the oldest queued message under the code, so one left from earlier would be returned
    // as the answer; take or drain those first.
    return next(replyCode.empty() ? request.getCMD() : replyCode);
}

std::vector<GMJsonMessage> GameClient::drain()
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<GMJsonMessage> out(mMessages.begin(), mMessages.end());
    mMessages.clear();
    return out;
}

// Uses the marker's answer as a fence instead of waiting out a fixed time to prove that nothing
// came. It takes the marker's answer and, if found, the first matching message off the queue,
// leaving the others. No marker answer within five seconds also gives false. An untaken "1212"
// from earlier would serve as the fence, so none should be queued.
bool GameClient::cameBeforeMarker(const std::string& code)
{
    GMJsonMessage marker(CMD_LIST_USER_FREE);
    marker.writeBool(false);
    send(marker);
    std::unique_lock<std::mutex> lock(mMutex);
    auto markerAt = [this] {
        return std::find_if(mMessages.begin(), mMessages.end(),
                            [](const GMJsonMessage& m) { return m.getCMD() == CMD_LIST_USER_FREE; });
    };
    if (!mArrived.wait_for(lock, std::chrono::seconds(5), [&] { return markerAt() != mMessages.end(); })) return false;
    const auto end = markerAt() - mMessages.begin();
    const auto found = std::find_if(mMessages.begin(), mMessages.begin() + end,
                                    [&](const GMJsonMessage& m) { return m.getCMD() == code; }) -
                       mMessages.begin();
    // The marker goes first because it lies behind the match, so the lower index stays valid. With
    // [A, X, marker, B] and code X, end is 2 and found is 1; erasing 2 and then 1 leaves [A, B].
    mMessages.erase(mMessages.begin() + end);
    if (found == end) return false;
    mMessages.erase(mMessages.begin() + found);
    return true;
}

GMJsonMessage requestOf(const char* command, std::initializer_list<double> values)
{
    GMJsonMessage m(command);
    for (double v : values) m.writeDouble(v);
    return m;
}

}  // namespace testsupport
