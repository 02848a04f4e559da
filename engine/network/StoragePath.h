// Resolves names given relative to a storage folder and refuses any that would leave it. Names
// come from manifests and archives fetched over the network, so they are never trusted.
#pragma once

#include <string>

namespace eng::network {

class StoragePath
{
public:
    // The full path of `relative` inside `root`, or "" when the name is empty, absolute, or has a
    // ".." component (or a backslash or NUL byte, which other systems read as separators).
    static std::string resolveInside(const std::string& root, const std::string& relative);
};

}  // namespace eng::network
