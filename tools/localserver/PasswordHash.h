// Salted password hashes for the local account server's database (PBKDF2-HMAC-SHA256 through
// OpenSSL). Passwords are never stored or logged in the clear; one-time codes use the same form.
#pragma once

#include <string>

namespace localserver {

class PasswordHash
{
public:
    // New hashes use this many iterations (stored hashes keep their own count).
    static constexpr int kDefaultIterations = 600000;
    // A lower cost for test runs, which seed and log in accounts by the hundred (0: the default).
    static void setIterations(int iterations);
    // "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>" with a fresh random salt; "" when the
    // random source fails.
    static std::string make(const std::string& password);
    // Recomputes with the stored salt and compares in constant time; false for any malformed form.
    static bool verify(const std::string& password, const std::string& stored);
    // Lowercase hex of `count` bytes from OpenSSL's random source ("" when it fails): tokens and
    // salts.
    static std::string randomHex(size_t count);
    // The MD5 digest of the text in 32 lowercase hex characters: what the client sends in place of
    // a password when it changes one, and what the stored hash is made of.
    static std::string md5Hex(const std::string& text);
    // `digits` decimal digits from the same source ("" when it fails): one-time codes.
    static std::string randomDigits(size_t digits);
};

}  // namespace localserver
