// Cutting server frames out of the receive buffer, including lengths that cannot be trusted.
#include "Classes/core/GMReceiveBuffer.h"
#include "Classes/core/GMResponse.h"
#include "support/LogCapture.h"
#include "tools/localserver/GameFrame.h"

#include <gtest/gtest.h>

namespace {

using localserver::GameFrame;
using Bytes = std::vector<uint8_t>;

// Joins byte blocks in the given order, so that several frames, or a frame and a fragment, can
// arrive in a single read.
Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct Feeder
{
    // The name given here comes back in the log lines the tests look for, between the plus signs.
    GMReceiveBuffer buffer{"base"};
    std::vector<std::string> bodies;

    // Passes on the half-open range from..to of bytes as one read. The default SIZE_MAX is clamped
    // to the size and means up to the end; from must not lie beyond to, or the length would wrap
    // around. Bodies arrive as views and are stored as strings, so they remain valid after the
    // buffer moves on.
    GMReceiveBuffer::Status feed(const Bytes& bytes, size_t from = 0, size_t to = SIZE_MAX)
    {
        to = std::min(to, bytes.size());
        return buffer.receive(bytes.data() + from, to - from, [this](std::string_view body) { bodies.emplace_back(body); });
    }
};

TEST(FrameCutter, WellFormedFrameLayout)
{
    Bytes frame = GameFrame::frame("{}");
    GMResponse response;
    ASSERT_EQ(response.writeData2(frame.data(), frame.size()), GMResponse::Result::Complete);
    // The length counts what follows its own four bytes: type length word 2, "json" 4, body length
    // word 2, body 2, which is 10. The whole frame is therefore 14 bytes, the amount getConsumed
    // reports.
    EXPECT_EQ(response.getLength(), 2 + 4 + 2 + 2);
    EXPECT_EQ(response.getType(), "json");
    EXPECT_EQ(response.getBody(), "{}");
    EXPECT_TRUE(response.isComplete());
    EXPECT_EQ(response.getConsumed(), frame.size());
    // Every proper prefix waits for more.
    for (size_t n = 0; n < frame.size(); ++n) {
        // Covers 0 to 13 bytes, thus also cuts inside the length itself. The same response object
        // is used again after a complete frame, so old results must not leak into the new answer.
        EXPECT_EQ(response.writeData2(frame.data(), n), GMResponse::Result::Incomplete) << n;
    }
}

TEST(FrameCutter, OneFrameOverThreeReadsIsHandedOnOnceAtItsLastByte)
{
    LogCapture log;
    Feeder f;
    Bytes frame = GameFrame::frame("{\"r\":[]}");
    f.feed(frame, 0, 3);
    // After this read nine of the frame's 20 bytes are there: the length, the type length word and
    // "jso". The first read ended even before the length was whole.
    f.feed(frame, 3, 9);
    EXPECT_TRUE(f.bodies.empty());
    // The text is logged once for each read that leaves an unfinished frame, so two reads give two
    // lines and the completing third adds none.
    EXPECT_EQ(log.count("++++++++++++++++++++++++++ base +++ receiver data lost"), 2);
    f.feed(frame, 9);
    EXPECT_EQ(f.bodies, (std::vector<std::string>{"{\"r\":[]}"}));
    EXPECT_EQ(f.buffer.size(), 0u);
    EXPECT_EQ(log.count("receiver data lost"), 2);
}

TEST(FrameCutter, SeveralFramesInOneReadAndAPartialTail)
{
    LogCapture log;
    Feeder f;
    Bytes first = GameFrame::frame("A"), second = GameFrame::frame("B"), third = GameFrame::frame("C");
    f.feed(concat({first, second}));
    EXPECT_EQ(f.bodies, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(log.contains("++++++++++++++++++++++++++ base +++ receiver data multi :: 2")) << log.dump();

    // A frame followed by 3 bytes of the next: the first goes on, the 3 bytes wait.
    f.feed(concat({first, Bytes(third.begin(), third.begin() + 3)}));
    EXPECT_EQ(f.bodies.size(), 3u);
    EXPECT_EQ(f.buffer.size(), 3u);
    // Sends the rest from byte 3 on. It completes C only if the three waiting bytes were kept at
    // the front of the buffer.
    f.feed(third, 3);
    EXPECT_EQ(f.bodies.back(), "C");
    EXPECT_EQ(f.buffer.size(), 0u);
}

TEST(FrameCutter, BytesInsideNBeyondTheBodyAreConsumedWithTheFrame)
{
    // N says 3 bytes more than the body needs: exactly N + 4 bytes go, the next frame stays intact.
    Bytes padded = GameFrame::withLength(2 + 4 + 2 + 1 + 3, std::string("\0\4json\0\1X???", 12));
    Feeder f;
    f.feed(concat({padded, GameFrame::frame("Y")}));
    EXPECT_EQ(f.bodies, (std::vector<std::string>{"X", "Y"}));
}

TEST(FrameCutter, ZeroLengthDiscardsTheWholeBuffer)
{
    LogCapture log;
    Feeder f;
    // The good frame behind the zero length is thrown away too, yet the status stays Ok, so the
    // caller has no reason to end the connection.
    EXPECT_EQ(f.feed(concat({GameFrame::withLength(0, "whatever"), GameFrame::frame("lost")})), GMReceiveBuffer::Status::Ok);
    EXPECT_TRUE(f.bodies.empty());
    EXPECT_EQ(f.buffer.size(), 0u);
    EXPECT_TRUE(log.contains("Error! Read data 4 bytes = 0"));
    // The stream goes on with the next bytes that arrive.
    f.feed(GameFrame::frame("next"));
    EXPECT_EQ(f.bodies, (std::vector<std::string>{"next"}));
}

TEST(FrameCutter, UntrustworthyLengthsAreProtocolErrors)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
    };
    // Each case breaks one rule. With N = 4, the type length word leaves 2 bytes but the type
    // claims 9; with N = 10, 8 bytes are used before the body, which claims 9 where 2 remain. The
    // oversized lengths come with just two bytes, so they must be refused on the number alone and
    // not waited for. One literal is split before "ab" because a hex escape would otherwise
    // swallow those letters as digits.
    const Case cases[] = {
        {"negative N", GameFrame::withLength(-5, "abcdefgh")},
        {"most negative N", GameFrame::withLength(INT32_MIN, "abcdefgh")},
        {"N over the cap", GameFrame::withLength(GMResponse::kMaxFrameLength + 1, "ab")},
        {"N at int max", GameFrame::withLength(INT32_MAX, "ab")},
        {"N too short for the type length", GameFrame::withLength(1, std::string("\0", 1))},
        {"type runs past N", GameFrame::withLength(4, std::string("\0\x09json", 6))},
        {"body runs past N", GameFrame::withLength(10, std::string("\0\4json\0\x09" "ab", 10))},
        {"body length word missing", GameFrame::withLength(6, std::string("\0\4json", 6))},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Feeder f;
        // A good frame before the bad one still goes on.
        EXPECT_EQ(f.feed(concat({GameFrame::frame("ok"), c.bytes})), GMReceiveBuffer::Status::ProtocolError) << c.name;
        EXPECT_EQ(f.bodies, (std::vector<std::string>{"ok"})) << c.name;
        // After an error nothing is kept, since without a usable length there is no telling where
        // the next frame begins.
        EXPECT_EQ(f.buffer.size(), 0u) << c.name;
        EXPECT_TRUE(log.contains("++++++++++++++++++++++++++ base +++ protocol error")) << c.name;
    }
}

TEST(FrameCutter, ClientPacketsAreReadWithTheLeadingByte)
{
    // 0x19, int32 L = 8 + T, u16 4, "json", u16 T, text.
    Bytes packet = {0x19, 0, 0, 0, 10, 0, 4, 'j', 's', 'o', 'n', 0, 2, '{', '}'};
    GMResponse response;
    ASSERT_EQ(response.writeDataSendTest(packet.data(), packet.size()), GMResponse::Result::Complete);
    EXPECT_EQ(response.getBody(), "{}");
    EXPECT_EQ(response.getConsumed(), packet.size());
    // Only the first byte changes, so the refusal can come from nothing else.
    packet[0] = 0x18;
    EXPECT_EQ(response.writeDataSendTest(packet.data(), packet.size()), GMResponse::Result::Malformed);
}

}  // namespace
