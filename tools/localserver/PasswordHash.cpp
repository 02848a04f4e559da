/*
 * Makes and checks salted password hashes and draws random tokens and codes, with OpenSSL doing
 * the cryptography. A stored hash is one text of four fields joined by '$': scheme, iteration
 * count, salt and hash. Making one uses the current count, while checking takes count and salt
 * from the stored text, so a change of the count leaves older hashes valid. That count is the only
 * state shared between calls. A failure shows as an empty string or false, which callers have to
 * test for.
 */
#include "tools/localserver/PasswordHash.h"

#include "engine/network/FileDigest.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <atomic>
#include <cstdlib>
#include <vector>

namespace localserver {
namespace {

std::atomic<int> gIterations{PasswordHash::kDefaultIterations};
constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;
constexpr char kScheme[] = "pbkdf2-sha256";

std::string toHex(const unsigned char* data, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

// Accepts lowercase digits only, as toHex writes them, and refuses an odd length. On failure out
// may hold the bytes read so far, so use it only after true.
bool fromHex(const std::string& hex, std::vector<unsigned char>& out)
{
    if (hex.size() % 2) return false;
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        auto nibble = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            return -1;
        };
        int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<unsigned char>(hi * 16 + lo));
    }
    return true;
}

bool derive(const std::string& password, const std::vector<unsigned char>& salt, int iterations,
            unsigned char* out, size_t outSize)
{
    return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                             static_cast<int>(salt.size()), iterations, EVP_sha256(), static_cast<int>(outSize),
                             out) == 1;
}

}  // namespace

void PasswordHash::setIterations(int iterations) { gIterations = iterations > 0 ? iterations : kDefaultIterations; }

std::string PasswordHash::make(const std::string& password)
{
    std::vector<unsigned char> salt(kSaltBytes);
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) return "";
    unsigned char hash[kHashBytes];
    // Read once, so the count written into the text is the one the hash was derived with, even if
    // setIterations runs meanwhile.
    const int iterations = gIterations.load();
    if (!derive(password, salt, iterations, hash, sizeof hash)) return "";
    return std::string(kScheme) + "$" + std::to_string(iterations) + "$" + toHex(salt.data(), salt.size()) + "$" +
           toHex(hash, sizeof hash);
}

bool PasswordHash::verify(const std::string& password, const std::string& stored)
{
    // scheme$iterations$salt$hash
    size_t a = stored.find('$');
    // A failed find passes npos on to the next step, so testing c alone covers all three
    // separators.
    size_t b = a == std::string::npos ? a : stored.find('$', a + 1);
    size_t c = b == std::string::npos ? b : stored.find('$', b + 1);
    if (c == std::string::npos || stored.compare(0, a, kScheme) != 0) return false;
    std::string iterText = stored.substr(a + 1, b - a - 1);
    char* end = nullptr;
    long iterations = std::strtol(iterText.c_str(), &end, 10);
    // The end pointer rejects trailing text such as "12x"; the upper bound limits the work one
    // check can cost and keeps the later cast to int exact.
    if (iterText.empty() || *end || iterations < 1 || iterations > 10000000) return false;
    std::vector<unsigned char> salt, expected;
    if (!fromHex(stored.substr(b + 1, c - b - 1), salt) || !fromHex(stored.substr(c + 1), expected)) return false;
    // CRYPTO_memcmp reads kHashBytes from both sides, so a shorter stored hash must be turned away
    // first.
    if (expected.size() != kHashBytes) return false;
    unsigned char hash[kHashBytes];
    if (!derive(password, salt, static_cast<int>(iterations), hash, sizeof hash)) return false;
    return CRYPTO_memcmp(hash, expected.data(), kHashBytes) == 0;
}

std::string PasswordHash::md5Hex(const std::string& text) { return eng::network::FileDigest::md5HexOfText(text); }

std::string PasswordHash::randomHex(size_t count)
{
    std::vector<unsigned char> bytes(count);
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) return "";
    return toHex(bytes.data(), bytes.size());
}

// Bytes 0 to 249 give each last digit 25 times; 250 to 255 would add a 26th chance for 0 to 5, so
// they are drawn again.
std::string PasswordHash::randomDigits(size_t digits)
{
    std::string out;
    while (out.size() < digits) {
        unsigned char byte = 0;
        if (RAND_bytes(&byte, 1) != 1) return "";
        if (byte >= 250) continue;  // keeps the ten digits equally likely
        out += static_cast<char>('0' + byte % 10);
    }
    return out;
}

}  // namespace localserver
