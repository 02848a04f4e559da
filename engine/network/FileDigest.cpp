/*
 * Computes MD5 digests with OpenSSL and returns them as lowercase hex, with an empty string for
 * any failure.
 */
#include "engine/network/FileDigest.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>

namespace eng::network {

namespace {

// Writes the high four bits of each byte first: 0xa7 gives 'a' (10), then '7'.
std::string toHex(const unsigned char* digest, unsigned int len)
{
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 15]);
    }
    return out;
}

}  // namespace

std::string FileDigest::md5HexOfText(const std::string& text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &len, EVP_md5(), nullptr) != 1) return "";
    return toHex(digest, len);
}

// Feeds the file through in 64 KiB blocks, so memory use does not grow with its size. The smart
// pointers release the file and the context on every early return.
std::string FileDigest::md5Hex(const std::string& path)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return "";
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) return "";
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file.get())) > 0) {
        if (EVP_DigestUpdate(ctx.get(), buf, n) != 1) return "";
    }
    // `fread` returns 0 both at the end and on an error. Without this test, a read that broke off
    // would yield the digest of a partial file.
    if (std::ferror(file.get())) return "";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &len) != 1) return "";
    return toHex(digest, len);
}

}  // namespace eng::network
