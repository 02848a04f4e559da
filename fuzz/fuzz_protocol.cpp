// Arbitrary byte streams through the receive path: receive buffer → frame cutter → envelope →
// message → field reader. Nothing may crash, leak or hit undefined behaviour.
#include "Classes/core/GMJsonEnvelope.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMReceiveBuffer.h"
#include "Classes/core/GMSeparators.h"
#include "engine/base/Log.h"

#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

void readEverything(const GMJsonMessage& message)
{
    // Every reader kind in a pattern, and past the end.
    GMJsonMessageData data(message.readDataReceiver());
    for (int i = 0; i < data.size() + 2; ++i) {
        switch (i % 5) {
        case 0: (void)data.readUTF(); break;
        case 1: (void)data.readInt(); break;
        case 2: (void)data.readDouble(); break;
        case 3: (void)data.readBool(); break;
        default: (void)data.readBool2(); break;
        }
    }
    // Nested lists inside a field are split by the handlers the same way.
    (void)GMJsonMessageData::split(message.readDataReceiver(), SEPERATOR_ARRAY[0]);
    // And the message must survive the trip back out.
    GMJsonMessage echo(message.getCMD());
    echo.writeUTF(message.readDataReceiver());
    (void)echo.getDataSender("fuzz");
}

// The general reading of an envelope: control bytes escaped, RapidJSON in place, every "v" string
// of "r" in order. GMJsonEnvelope::parse reads the servers' own form another way; both must agree.
bool referenceParse(std::string_view body, std::vector<std::string>& texts)
{
    std::string buffer;
    if (!GMJsonEnvelope::escapeControlBytes(body, buffer)) buffer.assign(body);
    if (buffer.find('\0') != std::string::npos) return false;
    rapidjson::Document doc;
    if (doc.ParseInsitu<rapidjson::kParseIterativeFlag>(buffer.data()).HasParseError()) return false;
    if (!doc.IsObject()) return true;
    auto r = doc.FindMember("r");
    if (r == doc.MemberEnd() || !r->value.IsArray()) return true;
    for (const rapidjson::Value& entry : r->value.GetArray()) {
        if (!entry.IsObject()) continue;
        auto v = entry.FindMember("v");
        if (v != entry.MemberEnd() && v->value.IsString()) texts.emplace_back(v->value.GetString(), v->value.GetStringLength());
    }
    return true;
}

void compareWithReference(std::string_view body)
{
    std::vector<std::string> got, expected;
    const bool ok = GMJsonEnvelope::parse(body, [&got](std::string_view text) { got.emplace_back(text); });
    const bool expectedOk = referenceParse(body, expected);
    if (ok != expectedOk || got != expected) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    eng::Log::setConsoleEnabled(false);  // keep formatting the lines (that code runs too), print nothing
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks how the stream is chopped into socket reads.
    size_t chunk = size ? (data[0] % 64) + 1 : 1;
    GMReceiveBuffer buffer("base");
    for (size_t at = size ? 1 : 0; at < size; at += chunk) {
        size_t n = chunk < size - at ? chunk : size - at;
        auto status = buffer.receive(data + at, n, [](std::string_view body) {
            GMJsonEnvelope::parse(body, [](std::string_view text) {
                GMJsonMessage message;
                message.initWithData(text, "base");
                readEverything(message);
            });
        });
        if (status == GMReceiveBuffer::Status::ProtocolError) break;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    compareWithReference(bytes);
    // The servers' form around the bytes as one text, so the quick reading is reached often.
    compareWithReference("{\"r\":[{\"v\":\"" + std::string(bytes) + "\"}]}");
    // The same bytes as a bare envelope body, so the JSON path is reached without framing too.
    GMJsonEnvelope::parse(std::string_view(reinterpret_cast<const char*>(data), size), [](std::string_view text) {
        GMJsonMessage message;
        message.initWithData(text, "mini");
        readEverything(message);
    });
    return 0;
}
