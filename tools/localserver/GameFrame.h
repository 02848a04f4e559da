// Byte forms the local game servers write: the server's frames (int32 N, "json", body), envelopes
// and reply texts, and the malformed pieces used to provoke the client's error paths.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace localserver {

class GameFrame
{
public:
    // The body's length travels in 16 bits.
    static constexpr size_t kMaxBody = 65535;

    // A well-formed frame around one body: int32 N, u16 4, "json", u16 B, the body. A body over
    // kMaxBody is refused loudly (logged) and gives no bytes.
    static std::vector<uint8_t> frame(std::string_view body, std::string_view type = "json");
    // A frame whose length word is n whatever follows (zero, negative or lying lengths).
    static std::vector<uint8_t> withLength(int32_t n, std::string_view payload);
    // An envelope holding the message texts in order; quotes and backslashes escaped, separator
    // bytes written raw as the game servers do.
    static std::string envelope(const std::vector<std::string>& texts);
    // A received-form message text: command, 0x01, status, 0x04, the fields joined by 0x01.
    static std::string reply(const std::string& command, int status, const std::vector<std::string>& fields);
    // The texts in as few frames as hold them (each envelope at most kMaxBody bytes); a text too
    // long for a frame of its own is refused loudly and left out.
    static std::vector<uint8_t> frameOf(const std::vector<std::string>& texts);
    // A field of an id or an amount as the servers write it: "%.0f".
    static std::string whole(double value);
    // Fields or records joined by a separator.
    static std::string joined(const std::vector<std::string>& parts, std::string_view separator);
};

}  // namespace localserver
