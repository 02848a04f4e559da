// MD5 digests: of files on disk (the asset updater checks every downloaded asset against its MD5)
// and of texts (the game server takes passwords as digests).
#pragma once

#include <string>

namespace eng::network {

class FileDigest
{
public:
    // Lowercase hex MD5 of the file's bytes; "" when it cannot be read.
    static std::string md5Hex(const std::string& path);
    // Lowercase hex MD5 of the text's bytes; "" when the digest cannot be made.
    static std::string md5HexOfText(const std::string& text);
};

}  // namespace eng::network
