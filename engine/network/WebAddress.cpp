/*
 * Takes web addresses apart to compare sites and to resolve links against a base address. `split`
 * does the cutting for both `originOf` and `resolve`, and relies on `schemeOf` to find where the
 * scheme ends. The public functions trim surrounding blanks, and they signal an address they
 * cannot use with an empty string, false or the link unchanged.
 */
#include "engine/network/WebAddress.h"

#include <cctype>
#include <vector>

namespace eng::network {
namespace {

std::string lower(std::string text)
{
    // The cast matters: `tolower` is undefined for a negative `char`, which bytes above 127 can
    // be.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string trimmed(const std::string& text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

// The parts of "scheme://authority/path?query#fragment"; `path` starts at the authority's end.
struct Parts
{
    std::string scheme;
    std::string authority;
    std::string path;   // the path itself, query and fragment cut off
    std::string query;  // with its "?"
};

bool split(const std::string& url, Parts& parts)
{
    parts.scheme = WebAddress::schemeOf(url);
    if (parts.scheme.empty()) return false;
    const size_t afterScheme = parts.scheme.size() + 1;
    if (url.compare(afterScheme, 2, "//") != 0) return false;
    const size_t authorityStart = afterScheme + 2;
    size_t authorityEnd = url.find_first_of("/?#", authorityStart);
    if (authorityEnd == std::string::npos) authorityEnd = url.size();
    parts.authority = url.substr(authorityStart, authorityEnd - authorityStart);
    std::string rest = url.substr(authorityEnd);
    // The fragment goes first, so a "?" inside it is not taken for the start of a query.
    rest = rest.substr(0, rest.find('#'));
    const size_t question = rest.find('?');
    parts.path = rest.substr(0, question);
    parts.query = question == std::string::npos ? "" : rest.substr(question);
    return true;
}

// Takes "." and ".." steps out of an absolute path.
std::string normalisedPath(const std::string& path)
{
    // Starts after the leading slash. "/a/b/../c" becomes "/a/c", and a ".." with nothing left to
    // remove is ignored, so the path cannot climb above the root.
    std::vector<std::string> steps;
    size_t start = 1;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        const std::string step = path.substr(start, slash - start);
        const bool last = slash == path.size();
        if (step == "..") {
            if (!steps.empty()) steps.pop_back();
            // A final ".." or "." names a folder, so an empty step keeps the closing slash:
            // "/a/b/.." becomes "/a/".
            if (last) steps.push_back("");
        } else if (step == ".") {
            if (last) steps.push_back("");
        } else {
            steps.push_back(step);
        }
        start = slash + 1;
    }
    std::string out;
    for (const std::string& step : steps) out += "/" + step;
    return out.empty() ? "/" : out;
}

}  // namespace

// A colon counts only if nothing but scheme characters precede it: "a/b:c" has no scheme,
// "mailto:x" has "mailto". A bare "host:80" therefore reads as scheme "host".
std::string WebAddress::schemeOf(const std::string& url)
{
    const std::string text = trimmed(url);
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return "";
    for (size_t i = 1; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == ':') return lower(text.substr(0, i));
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return "";
    }
    return "";
}

bool WebAddress::isHttp(const std::string& url) { return !originOf(url).empty(); }

std::string WebAddress::originOf(const std::string& url)
{
    Parts parts;
    if (!split(trimmed(url), parts) || (parts.scheme != "http" && parts.scheme != "https")) return "";
    // Drops any user part before the last "@". Without one, `rfind` gives `npos`, and adding 1
    // wraps to 0, which keeps the whole authority.
    std::string hostPort = parts.authority.substr(parts.authority.rfind('@') + 1);
    std::string host = hostPort, port;
    const size_t bracket = hostPort.rfind(']');
    const size_t colon = hostPort.rfind(':');
    // An IPv6 host has colons of its own, so only one after the closing bracket starts a port:
    // "[::1]:8080" has port 8080, "[::1]" has none.
    if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
        host = hostPort.substr(0, colon);
        port = hostPort.substr(colon + 1);
    }
    if (host.empty()) return "";
    for (char c : port)
        if (!std::isdigit(static_cast<unsigned char>(c))) return "";
    if (port.empty()) port = parts.scheme == "https" ? "443" : "80";
    // "http://h:080" is the site of "http://h:80".
    size_t zeros = 0;
    while (zeros + 1 < port.size() && port[zeros] == '0') ++zeros;
    return parts.scheme + "://" + lower(host) + ":" + port.substr(zeros);
}

std::string WebAddress::resolve(const std::string& base, const std::string& link)
{
    const std::string href = trimmed(link);
    // A link with its own scheme is already complete, whatever the scheme is.
    if (!schemeOf(href).empty()) return href;
    Parts parts;
    if (!split(trimmed(base), parts)) return href;
    const std::string site = parts.scheme + "://" + parts.authority;
    // Has to come before the single-slash case below: "//host/x" names another host and takes only
    // the scheme from the base.
    if (href.starts_with("//")) return parts.scheme + ":" + href;
    const std::string path = parts.path.empty() ? "/" : parts.path;
    // An empty link means the base itself, without its fragment.
    if (href.empty()) return site + path + parts.query;
    if (href[0] == '#') return site + path + parts.query + href;
    if (href[0] == '?') return site + path + href;
    // The path of the link, what follows it kept as it is.
    const size_t tailAt = href.find_first_of("?#");
    // Only the path is normalised; dots and slashes in a query or fragment are data and must stay.
    const std::string linkPath = href.substr(0, tailAt);
    const std::string tail = tailAt == std::string::npos ? "" : href.substr(tailAt);
    if (href[0] == '/') return site + normalisedPath(linkPath) + tail;
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    return site + normalisedPath(folder + linkPath) + tail;
}

}  // namespace eng::network
