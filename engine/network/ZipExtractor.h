// Unpacks zip archives (compressed assets) into a folder. An archive with any entry that would
// land outside that folder, more entries than the limit, or more unpacked bytes than the limit is
// refused as a whole before anything is written. An entry that turns out damaged while it is
// unpacked stops the extraction with what was written so far left in the folder: callers unpack
// into a staging folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace eng::network {

struct ZipLimits
{
    uint64_t maxUnpackedBytes = uint64_t(256) << 20;  // all entries together
    size_t maxEntries = 10000;
};

class ZipExtractor
{
public:
    // Returns false with a reason in `error` when the archive cannot be read or is refused.
    static bool extract(const std::string& zipPath, const std::string& destFolder, std::string* error);
    static bool extract(const std::string& zipPath, const std::string& destFolder, std::string* error,
                        const ZipLimits& limits);
};

}  // namespace eng::network
