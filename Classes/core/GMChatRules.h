// The chat rules every chat of the game shares, without any widget: the banned words, the
// cleaning of a typed line before it is sent, "r#g#b" colours and the reading of a server line
// (the table chat, the mini games' chat panel and the slot scene's chat).
#pragma once

#include "engine/base/Color.h"

#include <string>
#include <vector>

class GMJsonMessageData;

class GMChatRules
{
public:
    // A line shows at most this many bytes of the name, then the gap, then the text.
    static constexpr int kNameBytes = 12;
    static constexpr char kPrefixGap[] = " :  ";
    // Colours carried inside a message: "name colour!@!message colour!@!text".
    static constexpr char kEmbeddedColours[] = "!@!";

    static const std::vector<std::string>& bannedWords();
    // Lower case, each banned word as "***".
    static void maskBanned(std::string& text);
    // maskBanned, then no tabs, line feeds, double quotes or backslashes (which the mini-game
    // servers' line format cannot carry).
    static void cleanForSending(std::string& text);
    // "r#g#b" to a colour; white unless the text has exactly three parts. With the range check a
    // part outside 0..255 stays 255; without it any integer is taken modulo 256.
    static eng::Color3B colour(const std::string& text, bool channelRangeCheck);

    // One server line: name, message, name colour, message colour (fields in that order); the
    // colours carried inside the message when both colour fields are empty; a name whose colour
    // comes out white takes `whiteName`.
    struct ServerLine
    {
        std::string name;
        std::string message;
        eng::Color3B nameColour;
        eng::Color3B messageColour;
    };
    static ServerLine readServerLine(GMJsonMessageData& fields, bool channelRangeCheck, const eng::Color3B& whiteName);
};
