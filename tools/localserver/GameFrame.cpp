/*
 * Turns reply texts into the bytes sent to the client. Fields are joined into a message text,
 * texts are wrapped into a JSON envelope, and the envelope becomes the body of a length-prefixed
 * frame. frameOf() runs the last two steps and splits the texts over several frames when one
 * cannot hold them.
 */
#include "tools/localserver/GameFrame.h"

#include "Classes/core/GMJsonEnvelope.h"
#include "Classes/core/GMSeparators.h"
#include "engine/base/Log.h"

#include <cstdio>

namespace localserver {
namespace {

// High byte first. The shifts work on the unsigned value, so -1 comes out as FF FF FF FF.
void putInt32(std::vector<uint8_t>& out, int32_t value)
{
    uint32_t v = static_cast<uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void putUShort(std::vector<uint8_t>& out, size_t value)
{
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
    out.push_back(static_cast<uint8_t>(value & 0xFF));
}

}  // namespace

std::vector<uint8_t> GameFrame::frame(std::string_view body, std::string_view type)
{
    if (body.size() > kMaxBody || type.size() > kMaxBody) {
        eng::log("localserver: a frame body of %zu bytes does not fit the 16-bit length (at most %zu); not sent",
                 body.size(), kMaxBody);
        return {};
    }
    std::vector<uint8_t> out;
    // The length counts everything after itself: type "json" and a 10-byte body give 2 + 4 + 2 +
    // 10 = 18, in a frame of 22 bytes.
    putInt32(out, static_cast<int32_t>(2 + type.size() + 2 + body.size()));
    putUShort(out, type.size());
    out.insert(out.end(), type.begin(), type.end());
    putUShort(out, body.size());
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<uint8_t> GameFrame::withLength(int32_t n, std::string_view payload)
{
    std::vector<uint8_t> out;
    putInt32(out, n);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

std::string GameFrame::envelope(const std::vector<std::string>& texts)
{
    // The client's one-message envelope, widened to several entries.
    std::string out = "{\"r\":[";
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i) out += ',';
        std::string one = GMJsonEnvelope::wrap(texts[i]);
        // wrap() gives {"r":[{"v":"..."}]}: keep the {"v":"..."} entry.
        out.append(one, 6, one.size() - 8);
    }
    out += "]}";
    return out;
}

std::string GameFrame::reply(const std::string& command, int status, const std::vector<std::string>& fields)
{
    return command + SEPERATOR_ELEMENT + std::to_string(status) + SEPERATOR_MID + joined(fields, SEPERATOR_ELEMENT);
}

std::vector<uint8_t> GameFrame::frameOf(const std::vector<std::string>& texts)
{
    // With no texts the caller still gets one frame, holding an empty envelope.
    if (texts.empty()) return frame(envelope(texts));
    // An envelope is 8 bytes of its own, its entries and a comma between two.
    constexpr size_t kEnvelopeBytes = 8;
    std::vector<uint8_t> out;
    std::vector<std::string> group;
    size_t groupBytes = kEnvelopeBytes;
    auto flush = [&] {
        if (group.empty()) return;
        std::vector<uint8_t> one = frame(envelope(group));
        out.insert(out.end(), one.begin(), one.end());
        group.clear();
        groupBytes = kEnvelopeBytes;
    };
    for (const std::string& text : texts) {
        // Measured after wrapping, since escaping can make an entry longer than its text.
        const size_t entry = GMJsonEnvelope::wrap(text).size() - kEnvelopeBytes;
        if (kEnvelopeBytes + entry > kMaxBody) {
            eng::log("localserver: a message of %zu bytes does not fit a frame (at most %zu); not sent", text.size(),
                     kMaxBody);
            continue;
        }
        // Entries of 40000 and 30000 bytes: the first makes 40008, the second would make 70009
        // with its comma, so the first is flushed and the second starts a new group at 30008.
        size_t grown = groupBytes + entry + (group.empty() ? 0 : 1);
        if (grown > kMaxBody) {
            flush();
            grown = kEnvelopeBytes + entry;
        }
        group.push_back(text);
        groupBytes = grown;
    }
    flush();
    return out;
}

std::string GameFrame::whole(double value)
{
    char text[64];
    // Rounds to a whole number without an exponent; snprintf cuts an overlong result to fit the
    // buffer.
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

std::string GameFrame::joined(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

}  // namespace localserver
