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
    std::string escaped;
    if (escapeControlBytes(body, escaped)) body = escaped;

    // Iterative parsing: a hostile frame of deeply nested arrays must not exhaust the stack.
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(body.data(), body.size());
    if (doc.HasParseError()) {
        eng::log("GMJsonMessage :: not is json");
        return false;
    }
    if (!doc.IsObject()) return true;
    auto r = doc.FindMember("r");
    if (r == doc.MemberEnd() || !r->value.IsArray()) return true;
    for (const auto& entry : r->value.GetArray()) {
        if (!entry.IsObject()) continue;
        auto v = entry.FindMember("v");
        if (v == entry.MemberEnd() || !v->value.IsString()) continue;
        onText(std::string_view(v->value.GetString(), v->value.GetStringLength()));
    }
    return true;
}
