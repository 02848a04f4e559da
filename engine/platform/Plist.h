// Reads and writes XML property lists: dict, array, string, integer, real, true, false (date and
// data read as text). Bad or hostile input reads as empty, never crashes.
#pragma once

#include <cstddef>
#include <string>

#include "engine/base/Value.h"

namespace eng {

class Plist
{
public:
    // False (and `out` empty) when the text is not a property list whose top element is a dict.
    static bool parseValueMap(const char* data, size_t size, ValueMap& out);
    // The same for a top-level array.
    static bool parseValueVector(const char* data, size_t size, ValueVector& out);

    static std::string serialize(const ValueMap& map);
    static std::string serialize(const ValueVector& vector);
};

}  // namespace eng
