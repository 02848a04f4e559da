// A growable big-endian byte writer for socket packets, with the transport's limit on
// length-prefixed texts.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace eng {

class ByteArray
{
public:
    static constexpr size_t kMaxUTFLength = 32768;

    void writeByte(uint8_t value) { mBytes.push_back(value); }
    void writeInt(int32_t value);
    void writeUShort(uint16_t value);
    // A u16 length and the bytes. Refuses (logs "String length cannot be greater then 32768 !",
    // writes nothing and returns false) a text over kMaxUTFLength bytes.
    bool writeUTF(std::string_view text);
    void writeBytes(const std::vector<uint8_t>& bytes) { mBytes.insert(mBytes.end(), bytes.begin(), bytes.end()); }

    const std::vector<uint8_t>& bytes() const { return mBytes; }
    size_t size() const { return mBytes.size(); }

private:
    std::vector<uint8_t> mBytes;
};

}  // namespace eng
