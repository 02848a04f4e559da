// Unpacks zip archives (compressed assets) into a folder. An archive with any entry that would
// land outside that folder is refused as a whole before anything is written.
#pragma once

#include <string>

namespace eng::network {

class ZipExtractor
{
public:
    // Returns false with a reason in `error` when the archive cannot be read or is refused.
    static bool extract(const std::string& zipPath, const std::string& destFolder, std::string* error);
};

}  // namespace eng::network
