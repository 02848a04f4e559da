#include "Classes/core/GMJsonEnvelope.h"

#include "engine/base/Log.h"

#include <rapidjson/document.h>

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
    bool inString = false;
    size_t copied = 0;  // bytes of json already moved to out
    bool rewriting = false;
    for (size_t i = 0; i < json.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(json[i]);
        if (!inString) {
            if (c == '"') inString = true;
            continue;
        }
        if (c == '\\') {
            ++i;  // the escaped byte is never a string end; a control byte there stays invalid JSON
            continue;
        }
        if (c == '"') {
            inString = false;
            continue;
        }
        if (c >= 0x20) continue;
        if (!rewriting) {
            out.clear();
            out.reserve(json.size() + 64);
            rewriting = true;
        }
        out.append(json.data() + copied, i - copied);
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
        copied = i + 1;
    }
    if (rewriting) out.append(json.data() + copied, json.size() - copied);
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
