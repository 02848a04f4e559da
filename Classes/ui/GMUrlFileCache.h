// Pictures fetched over HTTP and kept under the writable path. A cached file is named by the hex
// SHA-256 of its whole URL, so query text or ".." in a URL never reaches a file name and two URLs
// never share a file. Used by round avatars, banners and tab icons.
#pragma once

#include <functional>
#include <string>

class GMUrlFileCache
{
public:
    // Folder under the writable path that holds the pictures named by URL.
    static constexpr char kFolder[] = "url_cache/";

    // (saved): true when the picture was fetched, decoded and written to the path.
    using Done = std::function<void(bool saved)>;

    // Writable path + kFolder, created when missing.
    static std::string folder();
    // folder() + hex hash of the URL + ".png".
    static std::string pathForUrl(const std::string& url);
    static std::string hashHex(const std::string& text);
    // Every byte outside A-Z a-z 0-9 - . _ ~ as %XX, for putting outside text into a URL path.
    static std::string percentEncode(const std::string& text);

    // GETs the URL through the engine's HTTP client; on the main thread, when the reply succeeds
    // and its body decodes as a picture, writes that picture as PNG to `path` (through a temporary
    // file, so a half-written picture is never found there) and reports whether it did.
    static void download(const std::string& url, const std::string& path, Done done);
};
