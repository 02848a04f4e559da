#include "Classes/core/GMTextCleaner.h"

#include "engine/text/TextLayout.h"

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

std::string GMTextCleaner::cutChatLine(std::string_view text) { return cutLetters(text, kChatLetters); }

std::string GMTextCleaner::cutServerText(std::string_view text) { return cutLetters(text, kServerTextLetters); }

std::string GMTextCleaner::cutLetters(std::string_view text, int letters)
{
    // No letter is shorter than a byte: a text of at most `letters` bytes is never cut.
    if (text.size() <= size_t(letters)) return std::string(text);
    return std::string(text.substr(0, eng::TextLayout::prefixBytes(text, letters)));
}
