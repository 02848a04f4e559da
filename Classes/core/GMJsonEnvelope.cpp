#include "Classes/core/GMJsonEnvelope.h"

#include "engine/base/Log.h"

#include <rapidjson/document.h>

#include <cstring>
#include <utility>
#include <vector>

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

namespace {

// The envelope exactly as the servers write it, {"r":[{"v":"..."},...]} with no blank anywhere and
// only \" \\ \/ escapes in the texts, read without a JSON document and without copying texts
// that hold no escape. False (nothing read) for anything else, which the general reader decides.
bool parseCanonical(std::string_view body, std::vector<std::string_view>& texts, std::string& unescaped)
{
    auto take = [&body](std::string_view literal) {
        if (body.substr(0, literal.size()) != literal) return false;
        body.remove_prefix(literal.size());
        return true;
    };
    if (!take("{\"r\":[")) return false;
    // Unescaped texts go one after another into `unescaped`; views into it are made at the end,
    // once it has stopped growing.
    std::vector<std::pair<size_t, size_t>> ownRanges;
    std::vector<size_t> ownSlots;
    if (!take("]")) {
        for (;;) {
            if (!take("{\"v\":\"")) return false;
            size_t end = 0;
            bool escaped = false;
            while (end < body.size() && body[end] != '"') {
                if (body[end] == '\\') {
                    if (end + 1 >= body.size()) return false;
                    const char e = body[end + 1];
                    if (e != '"' && e != '\\' && e != '/') return false;
                    escaped = true;
                    end += 2;
                    continue;
                }
                ++end;
            }
            if (end >= body.size()) return false;
            std::string_view raw = body.substr(0, end);
            if (escaped) {
                const size_t start = unescaped.size();
                for (size_t i = 0; i < raw.size(); ++i) unescaped += raw[i] == '\\' ? raw[++i] : raw[i];
                ownSlots.push_back(texts.size());
                ownRanges.emplace_back(start, unescaped.size() - start);
                texts.emplace_back();
            } else {
                texts.push_back(raw);
            }
            body.remove_prefix(end + 1);
            if (!take("}")) return false;
            if (take(",")) continue;
            if (take("]")) break;
            return false;
        }
    }
    if (!take("}") || !body.empty()) return false;
    for (size_t i = 0; i < ownSlots.size(); ++i)
        texts[ownSlots[i]] = std::string_view(unescaped).substr(ownRanges[i].first, ownRanges[i].second);
    return true;
}

}  // namespace

bool GMJsonEnvelope::parse(std::string_view body, const std::function<void(std::string_view)>& onText)
{
    {
        // Nearly every envelope takes the quick way.
        std::vector<std::string_view> texts;
        std::string unescaped;
        if (parseCanonical(body, texts, unescaped)) {
            for (std::string_view text : texts) onText(text);
            return true;
        }
    }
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
