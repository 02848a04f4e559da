// Writes XML property lists (the dictionary form the engine's plist reader takes): nested
// dictionaries and arrays of strings, integers, reals and booleans, with XML escaping.
#pragma once

#include <string>
#include <vector>

namespace resbuilder {

class PlistWriter {
public:
    PlistWriter();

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

    static std::string escape(const std::string& text);

private:
    void indent();

    std::string mOut;
    int mDepth = 0;
};

}  // namespace resbuilder
