// Arbitrary bytes through the JSON readers of outside input: the client's reader (configuration and
// account replies, the kept manifest, plug-in answers) and the update manifest. Nothing may crash,
// however deep the nesting, and a parsed document must survive being walked whole.
#include "Classes/core/GMJsonReader.h"
#include "engine/base/Log.h"
#include "engine/network/Manifest.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Visits every value with an explicit stack, as deep as the document goes.
size_t walk(const rapidjson::Value& root)
{
    size_t seen = 0;
    std::vector<const rapidjson::Value*> pending{&root};
    while (!pending.empty()) {
        const rapidjson::Value* v = pending.back();
        pending.pop_back();
        ++seen;
        if (v->IsArray()) {
            for (const rapidjson::Value& item : v->GetArray()) pending.push_back(&item);
        } else if (v->IsObject()) {
            for (const auto& member : v->GetObject()) pending.push_back(&member.value);
        } else if (v->IsString()) {
            seen += v->GetStringLength() > 0;
        }
    }
    return seen;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    eng::Log::setConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    rapidjson::Document doc;
    if (GMJsonReader::parse(doc, text)) (void)walk(doc);
    rapidjson::Document object;
    (void)GMJsonReader::parseObject(object, text);
    eng::network::Manifest manifest;
    if (manifest.parse(text)) (void)manifest.getAssets().size();
    return 0;
}
