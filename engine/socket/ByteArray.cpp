/*
 * Appends integers and length-prefixed texts to one byte vector, high byte first, so that
 * writeInt(258) adds 0, 0, 1, 2.
 */
#include "engine/socket/ByteArray.h"

#include "engine/base/Log.h"

namespace eng {

void ByteArray::writeInt(int32_t value)
{
    uint32_t v = static_cast<uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8) mBytes.push_back(static_cast<uint8_t>(v >> shift));
}

void ByteArray::writeUShort(uint16_t value)
{
    mBytes.push_back(static_cast<uint8_t>(value >> 8));
    mBytes.push_back(static_cast<uint8_t>(value));
}

bool ByteArray::writeUTF(std::string_view text)
{
    if (text.size() > kMaxUTFLength) {
        log("String length cannot be greater then 32768 !");
        return false;
    }
    // The cast loses nothing: a length that passed the check, 32768 at most, fits 16 bits.
    writeUShort(static_cast<uint16_t>(text.size()));
    mBytes.insert(mBytes.end(), text.begin(), text.end());
    return true;
}

}  // namespace eng
