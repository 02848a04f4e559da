// Reading UTF-8 text one code point at a time, for the text code of the engine and of the tools
// (header only: the resource builder uses it without the engine library).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace eng::utf8 {

// The code point starting at byte `i`, with `i` moved past it; a broken or cut sequence yields
// U+FFFD and moves one byte on.
inline char32_t next(std::string_view s, size_t& i)
{
    const auto byte = [&](size_t k) { return uint8_t(s[k]); };
    const uint8_t b0 = byte(i);
    const int length = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + size_t(length) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = length == 1 ? b0 : char32_t(b0 & (0x7F >> length));
    for (int k = 1; k < length; ++k) {
        const uint8_t b = byte(i + size_t(k));
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += size_t(length);
    return cp;
}

}  // namespace eng::utf8
