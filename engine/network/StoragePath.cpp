/*
 * Joins a relative name to a root folder after checking its text, and answers with an empty string
 * when the name is refused.
 */
#include "engine/network/StoragePath.h"

#include <filesystem>

namespace eng::network {

std::string StoragePath::resolveInside(const std::string& root, const std::string& relative)
{
    if (root.empty() || relative.empty()) return "";
    if (relative.find('\\') != std::string::npos || relative.find('\0') != std::string::npos) return "";
    std::filesystem::path rel(relative);
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return "";
    for (const auto& part : rel) {
        // Whole components are compared: "a..b" passes, while "a/../b" is refused although it
        // stays inside.
        if (part == "..") return "";
    }
    std::filesystem::path full = std::filesystem::path(root) / rel.lexically_normal();
    return full.string();
}

}  // namespace eng::network
