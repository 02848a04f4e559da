// Logging of protocol messages: separator bytes are written as words so a line stays readable, and
// messages that carry a password, an access token or a one-time code are logged by their command only.
#pragma once

#include <string>
#include <string_view>

class GMMessageLog
{
public:
    // The text with 0x01..0x05 replaced by "  ELEMENT  ", "  ARRAY  ", "  DIFF_ARRAY  ", "  MID  ",
    // "  N5  ".
    static std::string readable(std::string_view text);
    static void appendReadable(std::string& out, std::string_view text);
    // The command of a message text: everything before its first 0x01 or 0x04.
    static std::string_view commandOf(std::string_view text);
    // True for the commands whose fields must never reach the log.
    static bool isRedacted(std::string_view command);
    // What a log line shows of a message text: its command alone when redacted, else readable().
    static std::string loggable(std::string_view text);
    static void appendLoggable(std::string& out, std::string_view text);

    static void logSend(const std::string& label, std::string_view text);
    static void logReceive(const std::string& label, std::string_view text);
};
