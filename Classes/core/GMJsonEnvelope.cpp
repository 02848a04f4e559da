#include "Classes/core/GMJsonEnvelope.h"

#include "engine/base/Log.h"

#include <rapidjson/document.h>

#include <cstring>

std::string GMJsonEnvelope::wrap(std::string_view messageText)
{
    std::string out;
    out.reserve(messageText.size() + 16);
    out += "{\"r\":[{\"v\":\"";
    for (char c : messageText) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += "\"}]}";
    return out;
}

namespace {

// Bytes that matter inside a string literal: its end, an escape, or a raw control byte.
struct StringSpecials
{
    bool table[256] = {};
    constexpr StringSpecials()
    {
        for (int c = 0; c < 0x20; ++c) table[c] = true;
        table[static_cast<unsigned char>('"')] = true;
        table[static_cast<unsigned char>('\\')] = true;
    }
};
constexpr StringSpecials kSpecials;

}  // namespace

bool GMJsonEnvelope::escapeControlBytes(std::string_view json, std::string& out)
{
    static const char kHex[] = "0123456789abcdef";
    const auto* p = reinterpret_cast<const unsigned char*>(json.data());
    const size_t n = json.size();
    size_t copied = 0;  // bytes of json already moved to out
    bool rewriting = false;
    size_t i = 0;
    while (i < n) {
        // Outside a string: up to the next opening quote.
        const void* quote = std::memchr(p + i, '"', n - i);
        if (!quote) break;
        i = static_cast<size_t>(static_cast<const unsigned char*>(quote) - p) + 1;
        // Inside: up to the closing quote.
        while (i < n) {
            while (i < n && !kSpecials.table[p[i]]) ++i;
            if (i >= n) break;
            const unsigned char c = p[i];
            if (c == '"') break;
            if (c == '\\') {
                i += 2;  // the escaped byte never ends the string; a control byte there stays invalid
                continue;
            }
            if (!rewriting) {
                rewriting = true;
                out.clear();
                out.reserve(n + n / 2);
            }
            out.append(json.data() + copied, i - copied);
            const char escape[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
            out.append(escape, sizeof escape);
            copied = ++i;
        }
        ++i;
    }
    if (rewriting) out.append(json.data() + copied, n - copied);
    return rewriting;
}

bool GMJsonEnvelope::parse(std::string_view body, const std::function<void(std::string_view)>& onText)
{
    // Parsed in place in a buffer of our own: the escaped copy when there was something to escape,
    // else a plain copy. In-situ parsing spares RapidJSON a second copy of every string, and the
    // iterative parser means a hostile frame of deeply nested arrays cannot exhaust the stack.
    std::string buffer;
    if (!escapeControlBytes(body, buffer)) buffer.assign(body);
    rapidjson::Document doc;
    // In-situ parsing stops at a NUL byte; one left after escaping lies outside any string, where it
    // is never valid JSON, so it must not cut the text short.
    bool ok = buffer.find('\0') == std::string::npos;
    if (ok) ok = !doc.ParseInsitu<rapidjson::kParseIterativeFlag>(buffer.data()).HasParseError();
    if (!ok) {
        eng::log("GMJsonMessage :: not is json");
        return false;
    }
    const rapidjson::Value& root = doc;
    if (!root.IsObject()) return true;
    auto r = root.FindMember("r");
    if (r == root.MemberEnd() || !r->value.IsArray()) return true;
    for (const rapidjson::Value& entry : r->value.GetArray()) {
        if (!entry.IsObject()) continue;
        auto v = entry.FindMember("v");
        if (v == entry.MemberEnd() || !v->value.IsString()) continue;
        onText(std::string_view(v->value.GetString(), v->value.GetStringLength()));
    }
    return true;
}
