// Reading web addresses the way a browser does for the pages it shows: the scheme, the origin
// (scheme, host and port) and a link resolved against the page it stands on.
#pragma once

#include <string>

namespace eng::network {

class WebAddress
{
public:
    // The scheme in lower case ("http", "file", "gmcallback"), empty when the text has none.
    static std::string schemeOf(const std::string& url);
    // True for an http:// or https:// address with a host.
    static bool isHttp(const std::string& url);
    // "scheme://host:port" in lower case with the scheme's port filled in (80, 443); empty for an
    // address that is not http(s) or has no host. Two pages are of one site when these are equal.
    static std::string originOf(const std::string& url);
    // The address a link of the page at `base` leads to: absolute links as they are, "//host/..."
    // on the page's scheme, "/path" on its site, "?query", "#part" and relative paths below its
    // folder, with "." and ".." steps taken out.
    static std::string resolve(const std::string& base, const std::string& link);
};

}  // namespace eng::network
