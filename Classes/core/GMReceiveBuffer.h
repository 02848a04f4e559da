// A connection's receive buffer: raw socket chunks are appended, every complete frame is cut out and
// its body handed on. Chunks follow TCP reads and bear no relation to frame boundaries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class GMReceiveBuffer
{
public:
    enum class Status { Ok, ProtocolError };

    explicit GMReceiveBuffer(std::string label) : mLabel(std::move(label)) {}

    // Appends bytes, then cuts and hands on every complete frame body (onBody must not touch this
    // buffer). A malformed frame is a protocol error: it is logged, the buffer is emptied and the
    // caller drops the connection.
    Status receive(const uint8_t* data, size_t size, const std::function<void(std::string_view body)>& onBody);

    void clear() { mBuffer.clear(); }
    size_t size() const { return mBuffer.size(); }
    const std::string& getLabel() const { return mLabel; }

private:
    std::string mLabel;
    std::vector<uint8_t> mBuffer;
};
