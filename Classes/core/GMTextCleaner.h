// Strips control bytes from text a player typed before any request carries it, so that a typed
// field separator cannot add a field and a typed 0x7F cannot reach the HTTP body scrambler.
#pragma once

#include <string>
#include <string_view>

class GMTextCleaner
{
public:
    // The text without the bytes 0x00 to 0x1F and 0x7F. Every other byte, UTF-8 sequences
    // included (they never use bytes below 0x80), is kept in order.
    static std::string clean(std::string_view text);
};
