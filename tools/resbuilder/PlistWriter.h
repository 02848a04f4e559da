// Builds XML property lists (the dictionary form the engine's plist reader takes) one call at a
// time: nested dictionaries of strings, integers, reals and booleans. The document itself is
// written by the engine's own plist writer, so the builder and the game read and write one format.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"

namespace resbuilder {

class PlistWriter {
public:
    PlistWriter& beginDict();
    PlistWriter& endDict();
    PlistWriter& key(const std::string& name);
    PlistWriter& string(const std::string& value);
    PlistWriter& integer(long long value);
    PlistWriter& real(double value);
    PlistWriter& boolean(bool value);

    // The finished document; every dictionary must be closed.
    std::string finish();
    // finish() written to a file, creating its folder; throws BuildError on failure.
    void save(const std::string& path);

private:
    PlistWriter& value(eng::Value v);

    struct Open {
        std::string key;  // the key it goes under in its parent
        eng::ValueMap map;
    };
    std::vector<Open> mOpen;
    std::string mKey;
    bool mHasKey = false;
    eng::ValueMap mRoot;
    bool mDone = false;
};

}  // namespace resbuilder
