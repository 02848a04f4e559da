/*
 * Lowers, masks and strips outgoing chat text, and turns the fields of a received line into a
 * name, a message and two colours. The sending path runs maskBanned before it strips characters.
 * The receiving path, readServerLine, does no masking and passes both colour texts through colour.
 * No state is kept between calls except the word list, built on first use.
 */
#include "Classes/core/GMChatRules.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMJsonMessageData.h"

#include <cstdint>
#include <cstdlib>

const std::vector<std::string>& GMChatRules::bannedWords()
{
    static const std::vector<std::string> banned = {"dkm", "lon", "dit", "djt", "buoi", "vl", "vkl"};
    return banned;
}

void GMChatRules::maskBanned(std::string& text)
{
    // The list is in lower case, so the text is lowered before the search; it stays lowered even
    // when nothing is masked.
    GMCommon::toLower(text);
    for (const std::string& word : bannedWords()) GMCommon::replaceString(text, word, "***");
}

void GMChatRules::cleanForSending(std::string& text)
{
    maskBanned(text);
    std::erase_if(text, [](char c) { return c == '\t' || c == '\n' || c == '"' || c == '\\'; });
}

eng::Color3B GMChatRules::colour(const std::string& text, bool channelRangeCheck)
{
    const std::vector<std::string> parts = GMCommon::splitString(text, "#");
    if (parts.size() != 3) return eng::Color3B::WHITE;
    uint8_t channel[3] = {255, 255, 255};
    for (int i = 0; i < 3; ++i) {
        const long value = std::strtol(parts[i].c_str(), nullptr, 10);
        // With the check 300 leaves the channel at 255; without it 300 becomes 44 and -1 becomes
        // 255. A part without digits reads as 0.
        if (!channelRangeCheck || (value >= 0 && value <= 255)) channel[i] = static_cast<uint8_t>(value & 0xFF);
    }
    return eng::Color3B(channel[0], channel[1], channel[2]);
}

GMChatRules::ServerLine GMChatRules::readServerLine(GMJsonMessageData& fields, bool channelRangeCheck,
                                                    const eng::Color3B& whiteName)
{
    ServerLine line;
    line.name = fields.readUTF();
    line.message = fields.readUTF();
    std::string nameColour = fields.readUTF();
    std::string messageColour = fields.readUTF();
    std::vector<std::string> parts;
    for (size_t from = 0;;) {
        const size_t at = line.message.find(kEmbeddedColours, from);
        parts.push_back(line.message.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + std::string(kEmbeddedColours).size();
    }
    // "255#0#0!@!0#255#0!@!hi" gives three parts and leaves "hi" as the message; any other count
    // leaves the message whole, markers included.
    if (parts.size() == 3 && nameColour.empty() && messageColour.empty()) {
        nameColour = parts[0];
        messageColour = parts[1];
        line.message = parts[2];
    }
    line.nameColour = colour(nameColour, channelRangeCheck);
    // A missing or malformed name colour also comes out white and so takes whiteName; the message
    // colour has no such substitute.
    if (line.nameColour == eng::Color3B::WHITE) line.nameColour = whiteName;
    line.messageColour = colour(messageColour, channelRangeCheck);
    return line;
}
