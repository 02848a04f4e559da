// The call-back links of the game's web pages: "gmcallback:" + command number + "zumpaz" +
// argument. The web view hands such a link to its owner instead of loading it; the promotion
// panel, the test screen and the local server's pages share these names.
#pragma once

#include <string>

namespace GMWebLink {

inline constexpr char kCallbackScheme[] = "gmcallback";
inline constexpr char kCallbackSeparator[] = "zumpaz";

struct Parts
{
    std::string command;   // the text before the first separator
    std::string argument;  // the text between the first and a second separator
    bool separated = false;  // false: the link holds no separator, so it carries no command
};

// Every "gmcallback:" is taken out of the link, then the rest is split at "zumpaz".
inline Parts splitCallbackLink(const std::string& link)
{
    std::string rest = link;
    const std::string scheme = std::string(kCallbackScheme) + ":";
    for (size_t at = 0; (at = rest.find(scheme, at)) != std::string::npos;) rest.erase(at, scheme.size());
    Parts parts;
    const std::string separator = kCallbackSeparator;
    const size_t first = rest.find(separator);
    parts.command = rest.substr(0, first);
    if (first == std::string::npos) return parts;
    parts.separated = true;
    const size_t from = first + separator.size();
    const size_t second = rest.find(separator, from);
    parts.argument = rest.substr(from, second == std::string::npos ? std::string::npos : second - from);
    return parts;
}

// The link a page writes for a command and its argument.
inline std::string callbackLink(int command, const std::string& argument)
{
    return std::string(kCallbackScheme) + ":" + std::to_string(command) + kCallbackSeparator + argument;
}

}  // namespace GMWebLink
