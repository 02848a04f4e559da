// Arbitrary bytes through the property-list reader (frame lists and settings arrive in update
// packs). Nothing may crash, leak or hit undefined behaviour, and what it reads must write back
// out as a list that reads again into the same list.
#include "engine/platform/Plist.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    eng::ValueMap map;
    if (eng::Plist::parseValueMap(text, size, map)) {
        const std::string out = eng::Plist::serialize(map);
        eng::ValueMap again;
        if (!eng::Plist::parseValueMap(out.data(), out.size(), again) || eng::Plist::serialize(again) != out) std::abort();
    }
    eng::ValueVector vector;
    if (eng::Plist::parseValueVector(text, size, vector)) {
        const std::string out = eng::Plist::serialize(vector);
        eng::ValueVector again;
        if (!eng::Plist::parseValueVector(out.data(), out.size(), again) || eng::Plist::serialize(again) != out)
            std::abort();
    }
    return 0;
}
