/*
 * Cuts one length-prefixed frame off a byte buffer and reports whether to wait, use it, drop it or
 * give up. Both entry points run the same cut() and differ only in how many bytes precede the
 * length word. A caller keeps its unread bytes, calls again when more arrive, and after a Complete
 * or Discard removes getConsumed() bytes from the front.
 */
#include "Classes/core/GMResponse.h"

#include "engine/base/Log.h"

namespace {

// The bytes are widened to unsigned first, since shifting a high byte into the sign bit of an int
// is not portable. FF FF FF FF comes out as -1, which cut() refuses.
int32_t readInt32(const uint8_t* p)
{
    uint32_t v = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
    return static_cast<int32_t>(v);
}

uint16_t readUInt16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

}  // namespace

GMResponse::Result GMResponse::writeData2(const uint8_t* data, size_t size) { return cut(data, size, 0); }

GMResponse::Result GMResponse::writeDataSendTest(const uint8_t* data, size_t size)
{
    return cut(data, size, 1);
}

GMResponse::Result GMResponse::cut(const uint8_t* data, size_t size, size_t prefix)
{
    // Cleared before any early return, so an Incomplete result cannot show the type, body or error
    // of the previous frame.
    mLength = 0;
    mType = {};
    mBody = {};
    mComplete = false;
    mConsumed = 0;
    mError.clear();

    const size_t head = prefix + 4;
    if (size < head) return Result::Incomplete;
    if (prefix && data[0] != 0x19) {
        mError = "packet does not start with 0x19";
        return Result::Malformed;
    }
    // All arithmetic in 64 bits: a negative or huge N must not wrap around the comparisons below.
    const int64_t n = readInt32(data + prefix);
    mLength = static_cast<int>(n);
    if (n == 0) {
        mError = "frame length 0";
        eng::log("Error! Read data 4 bytes = 0");
        mConsumed = size;
        return Result::Discard;
    }
    if (n < 0 || n > kMaxFrameLength) {
        mError = eng::stringFormat("frame length %lld out of range", static_cast<long long>(n));
        return Result::Malformed;
    }
    // With N = 10 and no prefix the frame takes 14 bytes, so a buffer of 13 waits and one of 20
    // leaves 6 for the next call.
    const int64_t total = static_cast<int64_t>(head) + n;
    if (total > static_cast<int64_t>(size)) return Result::Incomplete;

    // The inner lengths must stay inside the N bytes of the frame.
    const uint8_t* frame = data + head;
    int64_t at = 0;
    if (at + 2 > n) {
        mError = "frame too short for its type length";
        return Result::Malformed;
    }
    const int64_t typeLength = readUInt16(frame + at);
    at += 2;
    // The extra 2 reserves room for the body's length word, which is read right after the type
    // text.
    if (at + typeLength + 2 > n) {
        mError = "type text runs past the frame";
        return Result::Malformed;
    }
    mType = std::string_view(reinterpret_cast<const char*>(frame + at), static_cast<size_t>(typeLength));
    at += typeLength;
    const int64_t bodyLength = readUInt16(frame + at);
    at += 2;
    if (at + bodyLength > n) {
        mError = "body runs past the frame";
        mType = {};
        return Result::Malformed;
    }
    // Bytes of the frame beyond the body are tolerated and still consumed, because the count comes
    // from N.
    mBody = std::string_view(reinterpret_cast<const char*>(frame + at), static_cast<size_t>(bodyLength));
    mComplete = true;
    mConsumed = static_cast<size_t>(total);
    return Result::Complete;
}
