#include "tools/localserver/DataFile.h"

#include <fstream>
#include <sstream>

namespace localserver {

std::optional<std::string> readDataFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace localserver
