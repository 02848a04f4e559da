// Server messages recorded from the client's own log of what it received: the corpus the handler
// fuzz mutates. One message a line: the code, the success flag and the field text, tab-separated,
// with bytes below 0x20, the tab and the backslash escaped as \xHH.
#pragma once

#include <map>
#include <tuple>
#include <string>
#include <vector>

namespace testsupport {

struct CorpusMessage
{
    std::string code;
    bool success = true;
    std::string fields;
    bool operator<(const CorpusMessage& other) const
    {
        return std::tie(code, success, fields) < std::tie(other.code, other.success, other.fields);
    }
};

class MessageCorpus
{
public:
    // The messages of every "receiver from Smartfox" line of a log, in order; a redacted message
    // (its fields left out of the log) comes without fields.
    static std::vector<CorpusMessage> fromLog(const std::vector<std::string>& lines);
    // Writes at most `perCode` distinct messages of each code (the shortest, the longest and those
    // between), each at most `maxBytes` long.
    static bool write(const std::string& path, const std::vector<CorpusMessage>& messages, size_t perCode,
                      size_t maxBytes);
    // Every message of every file in the folder (or of the one file), by code.
    static std::map<std::string, std::vector<CorpusMessage>> load(const std::string& path);

    static std::string escape(const std::string& text);
    static std::string unescape(const std::string& text);
};

}  // namespace testsupport
