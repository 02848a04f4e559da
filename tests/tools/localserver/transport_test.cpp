// The local server's transport: frames too long for their 16-bit length, malformed and half-sent
// HTTP requests, the client's zero-length packets, and the limits on one-time codes and hashes.
#include "Classes/core/GMJsonEnvelope.h"
#include "Classes/core/GMReceiveBuffer.h"
#include "Classes/core/GMSeparators.h"
#include "engine/base/Clock.h"
#include "support/LogCapture.h"
#include "tools/localserver/AccountSessions.h"
#include "tools/localserver/GameFrame.h"
#include "tools/localserver/GameServer.h"
#include "tools/localserver/HttpServer.h"
#include "tools/localserver/PasswordHash.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/time.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using localserver::GameFrame;
using namespace std::chrono_literals;
namespace asio = boost::asio;

// What the client reads out of the bytes: every message text, in order.
std::vector<std::string> readBack(const std::vector<uint8_t>& bytes, size_t* frames = nullptr)
{
    std::vector<std::string> texts;
    GMReceiveBuffer buffer("base");
    buffer.receive(bytes.data(), bytes.size(), [&](std::string_view body) {
        if (frames) ++*frames;
        EXPECT_LE(body.size(), GameFrame::kMaxBody);
        GMJsonEnvelope::parse(body, [&](std::string_view text) { texts.emplace_back(text); });
    });
    return texts;
}

TEST(LocalServerFrames, TextsBeyondTheSixteenBitLengthAreSplitOrRefusedLoudly)
{
    LogCapture log;
    const std::string huge(70000, 'a');
    EXPECT_TRUE(GameFrame::frameOf({huge}).empty());
    EXPECT_TRUE(GameFrame::frame(huge).empty());
    EXPECT_EQ(log.count("does not fit"), 2) << log.dump();

    // Two 40 000-byte texts go in two frames; the refused one is left out, the rest still go.
    const std::string a(40000, 'a'), b(40000, 'b');
    size_t frames = 0;
    EXPECT_EQ(readBack(GameFrame::frameOf({a, huge, b}), &frames), (std::vector<std::string>{a, b}));
    EXPECT_EQ(frames, 2u);

    // Thousands of records, each frame as full as it can be.
    std::vector<std::string> many;
    for (int i = 0; i < 5000; ++i) many.push_back(GameFrame::reply("1300", 1, {std::to_string(i), "x\"y"}));
    frames = 0;
    EXPECT_EQ(readBack(GameFrame::frameOf(many), &frames), many);
    EXPECT_GT(frames, 1u);
    EXPECT_LT(frames, 5u);
}

// A raw TCP exchange with a loopback port: sends the bytes, reads until the server closes (or 5 s).
struct RawReply
{
    std::string text;
    bool closed = false;  // the server closed the connection (rather than the read timing out)
};

RawReply exchange(uint16_t port, const std::string& bytes)
{
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.connect({asio::ip::address_v4::loopback(), port});
    timeval limit{5, 0};
    setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    asio::write(socket, asio::buffer(bytes));
    RawReply reply;
    char chunk[4096];
    for (;;) {
        ssize_t n = ::recv(socket.native_handle(), chunk, sizeof chunk, 0);
        if (n > 0) {
            reply.text.append(chunk, static_cast<size_t>(n));
            continue;
        }
        reply.closed = n == 0;
        break;
    }
    return reply;
}

class LocalServerHttp : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(http.start()); }
    localserver::HttpServer http{[](const localserver::HttpServer::Request&) {
        localserver::HttpServer::Reply reply;
        reply.body = "{}";
        return reply;
    }};
};

TEST_F(LocalServerHttp, MalformedRequestsAreAnswered400)
{
    const char* const requests[] = {
        "GARBAGE\r\n\r\n",
        "POST /config HTTP/1.1\r\nHost: x\r\nContent-Length: abc\r\n\r\n",
        "POST /config HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\nContent-Length: 7\r\n\r\nhello",
        "POST /config HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n0\r\n\r\n",
    };
    for (const char* request : requests) {
        RawReply reply = exchange(http.getPort(), request);
        EXPECT_EQ(reply.text.rfind("HTTP/1.1 400", 0), 0u) << request << " -> " << reply.text;
    }
    // A good one still works.
    EXPECT_EQ(exchange(http.getPort(), "GET /x HTTP/1.1\r\nHost: x\r\n\r\n").text.rfind("HTTP/1.1 200", 0), 0u);
}

TEST_F(LocalServerHttp, AHalfSentRequestIsClosedAfterTheReadTimeOut)
{
    http.setReadTimeout(200ms);
    RawReply reply = exchange(http.getPort(), "POST /config HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\n\r\nabc");
    EXPECT_TRUE(reply.closed) << "still open after 5 s";
    EXPECT_TRUE(reply.text.empty()) << reply.text;
}

TEST(LocalServerGame, AZeroLengthPacketIsReportedWithItsReason)
{
    localserver::GameServer server("main");
    ASSERT_TRUE(server.start("127.0.0.1", 0, false));
    LogCapture log;
    RawReply reply = exchange(server.getPort(), std::string("\x19\0\0\0\0", 5));
    EXPECT_TRUE(reply.closed);
    EXPECT_TRUE(log.contains("bad packet from the client (frame length 0)")) << log.dump();
    server.stop();
}

TEST(LocalServerCodes, ACodeEndsAfterFiveWrongTriesOrTenMinutes)
{
    auto clock = std::make_shared<eng::ManualClock>();
    eng::Clock::setSource(clock);
    localserver::AccountSessions sessions;

    std::string code = sessions.startChallenge(7).code;
    for (int i = 1; i < localserver::AccountSessions::kMaxCodeAttempts; ++i) EXPECT_FALSE(sessions.passChallenge(7, "x"));
    EXPECT_TRUE(sessions.passChallenge(7, code)) << "four wrong tries leave the code good";
    code = sessions.startChallenge(7).code;
    for (int i = 0; i < localserver::AccountSessions::kMaxCodeAttempts; ++i) EXPECT_FALSE(sessions.passChallenge(7, "x"));
    EXPECT_FALSE(sessions.passChallenge(7, code)) << "the fifth wrong try ended it";
    EXPECT_FALSE(sessions.challengeOf(7).has_value());

    code = sessions.startReset(8);
    clock->advanceMillis(localserver::AccountSessions::kCodeLifetimeMillis + 1);
    EXPECT_FALSE(sessions.passReset(8, code)) << "expired";
    code = sessions.startReset(8);
    clock->advanceMillis(localserver::AccountSessions::kCodeLifetimeMillis - 1000);
    EXPECT_TRUE(sessions.passReset(8, code));
    EXPECT_FALSE(sessions.passReset(8, code)) << "used once";
    eng::Clock::setSource(nullptr);
}

TEST(LocalServerCodes, NewPasswordHashesTakeSixHundredThousandIterationsAndOldOnesStillVerify)
{
    using localserver::PasswordHash;
    PasswordHash::setIterations(0);  // a test server earlier in this process lowered the cost
    const std::string hash = PasswordHash::make("geheim");
    EXPECT_NE(hash.find("$600000$"), std::string::npos) << hash;
    EXPECT_TRUE(PasswordHash::verify("geheim", hash));
    EXPECT_FALSE(PasswordHash::verify("other", hash));
    // A hash stored with another count keeps verifying with its own.
    PasswordHash::setIterations(20000);
    const std::string older = PasswordHash::make("geheim");
    PasswordHash::setIterations(0);
    EXPECT_NE(older.find("$20000$"), std::string::npos) << older;
    EXPECT_TRUE(PasswordHash::verify("geheim", older));
}

}  // namespace
