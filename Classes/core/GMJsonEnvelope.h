// The JSON envelope around message texts, {"r":[{"v":"<text>"}, ...]}: builds the one-message
// envelope the client sends and reads the envelopes the servers send, in array order.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class GMJsonEnvelope
{
public:
    // One message text inside an envelope; quotes and backslashes are escaped, every other byte
    // (the separators included) is written unchanged, as the servers expect.
    static std::string wrap(std::string_view messageText);

    // Calls onText with the "v" string of every entry of "r", in order. Entries that are not objects
    // with a string "v" are skipped. Returns false (and logs "GMJsonMessage :: not is json") when the
    // text is not JSON; a valid document of the wrong shape returns true with no call.
    static bool parse(std::string_view body, const std::function<void(std::string_view)>& onText);

    // The servers put raw bytes below 0x20 (the separators) inside string literals, which strict JSON
    // parsers refuse. Rewrites every such byte inside a string literal as \u00XX into out and returns
    // true; returns false and leaves out alone when there is nothing to rewrite.
    static bool escapeControlBytes(std::string_view json, std::string& out);
};
