// Cuts one frame off the front of a receive buffer. A server frame is: int32 N (big-endian, bytes
// that follow), u16 length + type text (ignored), u16 length B + body (one JSON envelope).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class GMResponse
{
public:
    enum class Result {
        Incomplete,  // wait for more bytes; nothing consumed
        Complete,    // a frame was cut; getConsumed() bytes belong to it
        Discard,     // a length word of 0: every buffered byte is dropped
        Malformed,   // a length that cannot be a frame: protocol error, drop the connection
    };

    // Frames larger than this are refused rather than awaited.
    static constexpr int64_t kMaxFrameLength = 1024 * 1024;

    // Cuts a server frame. The type and body views point into data and live as long as it does.
    Result writeData2(const uint8_t* data, size_t size);
    // Cuts one of the client's outgoing packets (a leading byte 0x19, then the same layout); the local
    // server reads the client's packets with it.
    Result writeDataSendTest(const uint8_t* data, size_t size);

    int getLength() const { return mLength; }
    std::string_view getType() const { return mType; }
    std::string_view getBody() const { return mBody; }
    bool isComplete() const { return mComplete; }
    size_t getConsumed() const { return mConsumed; }
    const std::string& getError() const { return mError; }

private:
    Result cut(const uint8_t* data, size_t size, size_t prefix);

    int mLength = 0;
    std::string_view mType;
    std::string_view mBody;
    bool mComplete = false;
    size_t mConsumed = 0;
    std::string mError;
};
