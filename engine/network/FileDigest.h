// Digests of files on disk (the asset updater checks every downloaded asset against its MD5).
#pragma once

#include <string>

namespace eng::network {

class FileDigest
{
public:
    // Lowercase hex MD5 of the file's bytes; "" when it cannot be read.
    static std::string md5Hex(const std::string& path);
};

}  // namespace eng::network
