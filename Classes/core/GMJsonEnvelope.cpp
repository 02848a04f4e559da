#include "Classes/core/GMJsonEnvelope.h"

#include "Classes/core/GMByteScan.h"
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

bool GMJsonEnvelope::escapeControlBytes(std::string_view json, std::string& out)
{
    static const char kHex[] = "0123456789abcdef";
    const char* const p = json.data();
    const size_t n = json.size();
    size_t copied = 0;  // bytes of json already moved to out
    bool rewriting = false;
    size_t i = 0;
    while (i < n) {
        // Outside a string: up to the next opening quote.
        const void* quote = std::memchr(p + i, '"', n - i);
        if (!quote) break;
        i = static_cast<size_t>(static_cast<const char*>(quote) - p) + 1;
        // Inside: from one byte that matters to the next, up to the closing quote.
        while ((i = GMByteScan::nextStringSpecial(p, i, n)) < n) {
            const auto c = static_cast<unsigned char>(p[i]);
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
            out.append(p + copied, i - copied);
            const char escape[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
            out.append(escape, sizeof escape);
            copied = ++i;
        }
        ++i;
    }
    if (rewriting) out.append(p + copied, n - copied);
    return rewriting;
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The envelope in the servers' shape, {"r":[{"v":"..."},...]}, with or without blanks between its
// parts and with only \" \\ \/ escapes in the texts, read without a JSON document and without
// copying texts that hold no escape. False (nothing read) for anything else, which the general
// reader decides.
bool parseQuick(std::string_view body, std::vector<std::string_view>& texts, std::string& unescaped)
{
    const char* const p = body.data();
    const size_t n = body.size();
    size_t at = 0;
    auto blanks = [&] {
        while (at < n && isBlank(p[at])) ++at;
    };
    auto take = [&](char c) {
        blanks();
        if (at >= n || p[at] != c) return false;
        ++at;
        return true;
    };
    auto takeKey = [&](char key) {
        blanks();
        if (n - at < 3 || p[at] != '"' || p[at + 1] != key || p[at + 2] != '"') return false;
        at += 3;
        return true;
    };
    if (!take('{') || !takeKey('r') || !take(':') || !take('[')) return false;
    // Unescaped texts go one after another into `unescaped`; views into it are made at the end,
    // once it has stopped growing.
    std::vector<std::pair<size_t, size_t>> ownRanges;
    std::vector<size_t> ownSlots;
    if (!take(']')) {
        for (;;) {
            if (!take('{') || !takeKey('v') || !take(':') || !take('"')) return false;
            size_t end = at;
            bool escaped = false;
            for (;;) {
                end = GMByteScan::nextQuoteOrBackslash(p, end, n);
                if (end >= n) return false;
                if (p[end] == '"') break;
                if (end + 1 >= n) return false;
                const char e = p[end + 1];
                if (e != '"' && e != '\\' && e != '/') return false;
                escaped = true;
                end += 2;
            }
            const std::string_view raw = body.substr(at, end - at);
            if (escaped) {
                const size_t start = unescaped.size();
                for (size_t i = 0; i < raw.size(); ++i) unescaped += raw[i] == '\\' ? raw[++i] : raw[i];
                ownSlots.push_back(texts.size());
                ownRanges.emplace_back(start, unescaped.size() - start);
                texts.emplace_back();
            } else {
                texts.push_back(raw);
            }
            at = end + 1;
            if (!take('}')) return false;
            if (take(',')) continue;
            if (take(']')) break;
            return false;
        }
    }
    if (!take('}')) return false;
    blanks();
    if (at != n) return false;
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
        if (parseQuick(body, texts, unescaped)) {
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
