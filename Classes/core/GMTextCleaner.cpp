#include "Classes/core/GMTextCleaner.h"

std::string GMTextCleaner::clean(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) continue;
        out.push_back(c);
    }
    return out;
}
