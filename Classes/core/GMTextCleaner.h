// Strips control bytes from text a player typed before any request carries it, so that a typed
// field separator cannot add a field and a typed 0x7F cannot reach the HTTP body scrambler; and
// bounds the chat lines and server texts that arrive.
#pragma once

#include <string>
#include <string_view>

class GMTextCleaner
{
public:
    // The text without the bytes 0x00 to 0x1F and 0x7F. Every other byte, UTF-8 sequences
    // included (they never use bytes below 0x80), is kept in order.
    static std::string clean(std::string_view text);

    // A chat line as the chat panels and bubbles show it: at most this many letters, cut at a
    // letter boundary. Real lines are far shorter; a longer one only comes from a hostile sender
    // and would cost seconds of layout.
    static constexpr int kChatLetters = 1000;
    static std::string cutChatLine(std::string_view text);
    // A server's text as a toast or a message box shows it, by the same bound: more than a box
    // can show, and far less than a hostile text whose layout would stall the frame.
    static constexpr int kServerTextLetters = 1000;
    static std::string cutServerText(std::string_view text);

private:
    // At most `letters` letters, cut at a letter boundary.
    static std::string cutLetters(std::string_view text, int letters);
};
