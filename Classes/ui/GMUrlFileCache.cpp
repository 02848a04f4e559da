/*
 * Turns a URL into a fixed file path and fills that path over HTTP. Callers ask pathForUrl for the
 * place, look there first and pass the same path to download on a miss. The reply is decoded
 * before anything is written, then saved under a second name and renamed.
 */
#include "Classes/ui/GMUrlFileCache.h"

#include <openssl/evp.h>

#include <memory>

#include "engine/network/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Image.h"

std::string GMUrlFileCache::folder()
{
    auto* files = eng::FileUtils::getInstance();
    std::string path = files->getWritablePath() + kFolder;
    // Checked on each call, so even pathForUrl may create the folder.
    if (!files->isDirectoryExist(path)) files->createDirectory(path);
    return path;
}

std::string GMUrlFileCache::hashHex(const std::string& text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // SHA-256 gives 32 bytes, hence 64 characters; each byte is written high half first, so 0x3f
    // becomes "3f".
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i)
    {
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 0x0f]);
    }
    return out;
}

std::string GMUrlFileCache::pathForUrl(const std::string& url) { return folder() + hashHex(url) + ".png"; }

std::string GMUrlFileCache::percentEncode(const std::string& text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a negative char would index kHex out of range below. A space
    // becomes %20 and the UTF-8 bytes C3 A9 become %C3%A9. A slash is encoded too, so pass single
    // parts, not a whole URL.
    for (unsigned char c : text)
    {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved)
        {
            out.push_back(char(c));
            continue;
        }
        out.push_back('%');
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 0x0f]);
    }
    return out;
}

void GMUrlFileCache::download(const std::string& url, const std::string& path, Done done)
{
    auto request = std::make_shared<eng::network::HttpRequest>();
    request->setRequestType(eng::network::HttpRequest::Type::GET);
    request->setUrl(url);
    // path and done are held by the closure, as the reply can come after this function has
    // returned.
    request->setResponseCallback(
        [path, done = std::move(done)](eng::network::HttpClient*, eng::network::HttpResponse* response) {
            bool saved = false;
            if (response && response->isSucceed())
            {
                const std::vector<char>& body = *response->getResponseData();
                eng::Image image;
                // An error page sent with a success status fails to decode here and is not cached.
                if (!body.empty() &&
                    image.initWithImageData(reinterpret_cast<const uint8_t*>(body.data()), body.size()))
                {
                    auto* files = eng::FileUtils::getInstance();
                    const std::string partial = path + ".part";
                    saved = image.saveToFile(partial) && files->renameFile(partial, path);
                    // Covers a failed write and a failed rename alike, so no partial file is left
                    // behind.
                    if (!saved) files->removeFile(partial);
                }
            }
            // Reached on failure as well, so a waiting caller gets its answer either way; an empty
            // done is allowed.
            if (done) done(saved);
        });
    eng::network::HttpClient::getInstance()->send(request);
}
