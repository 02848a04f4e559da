#include "Classes/core/GMSupport.h"

#include "Classes/core/GMTextCleaner.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"

namespace {

// Function-local so that they exist before any static initialiser could ask for them.
std::string& keySuffix()
{
    static std::string value;
    return value;
}
std::string& otpKey()
{
    static std::string value;
    return value;
}
std::string& receiptKey()
{
    static std::string value;
    return value;
}

// Content length of a vector made by stringToVecChar (without its final zero byte).
std::size_t contentSize(const GMSupport::Bytes& v)
{
    ENG_ASSERT(v.empty() || v.back() == 0, "byte vector lacks its terminating zero");
    return v.empty() ? 0 : v.size() - 1;
}

template <char (*Step)(char, char)>
GMSupport::Bytes scramble(const GMSupport::Bytes& key, const GMSupport::Bytes& data)
{
    const std::size_t m = contentSize(key);
    const std::size_t n = contentSize(data);
    GMSupport::Bytes out;
    if (n == 0) return out;
    out.resize(n);
    // The first byte travels as it is; the key index starts at 1 for the second byte.
    out[0] = data[0];
    for (std::size_t i = 1; i < n; ++i) {
        // A key is never empty in use (the suffix sees to that); a zero key byte keeps an empty
        // one from dividing by zero.
        char k = m == 0 ? 0 : key[i % m];
        out[i] = Step(k, data[i]);
    }
    return out;
}

}  // namespace

void GMSupport::setKeySuffix(std::string suffix) { keySuffix() = std::move(suffix); }
const std::string& GMSupport::getKeySuffix() { return keySuffix(); }
void GMSupport::setOtpKey(std::string key) { otpKey() = std::move(key); }
const std::string& GMSupport::getOtpKey() { return otpKey(); }
void GMSupport::setReceiptKey(std::string key) { receiptKey() = std::move(key); }
const std::string& GMSupport::getReceiptKey() { return receiptKey(); }

char GMSupport::writeKey(char key, char c)
{
    int s = static_cast<signed char>(c);
    int t = s + 13;
    // 115..127 would leave the signed range: they wrap to 129..141 (and so 127 meets 128 there).
    if (t > 127) t = s - 242;
    return static_cast<char>(static_cast<unsigned char>((t ^ static_cast<signed char>(key)) & 0xFF));
}

char GMSupport::readKey(char key, char c)
{
    int x = static_cast<signed char>(static_cast<unsigned char>(c ^ key));
    int t = x - 13;
    if (t < -128) t = x + 242;
    return static_cast<char>(static_cast<unsigned char>(t & 0xFF));
}

GMSupport::Bytes GMSupport::encode(const Bytes& key, const Bytes& text)
{
    return scramble<&GMSupport::writeKey>(key, text);
}

GMSupport::Bytes GMSupport::decode(const Bytes& key, const Bytes& bytes)
{
    return scramble<&GMSupport::readKey>(key, bytes);
}

GMSupport::Bytes GMSupport::encode(const std::string& key, const std::string& text)
{
    return encode(stringToVecChar(key + keySuffix()), stringToVecChar(text));
}

GMSupport::Bytes GMSupport::decode(const std::string& key, const Bytes& bytes)
{
    Bytes terminated(bytes);
    terminated.push_back(0);
    return decode(stringToVecChar(key + keySuffix()), terminated);
}

GMSupport::Bytes GMSupport::stringToVecChar(const std::string& text)
{
    Bytes v(text.begin(), text.end());
    v.push_back(0);
    return v;
}

std::string GMSupport::vecCharToString(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

std::string GMSupport::buildFormBody(
    std::initializer_list<std::pair<std::string_view, std::string_view>> fields)
{
    // Values go in unescaped: the account server splits the unscrambled body at "&" and "=" and
    // takes each value as it stands, with no percent-decoding. That is sound because the
    // registration and password-reset rules keep "&", "=" and "%" out of account names and
    // passwords, and the other values (device ids, tokens, codes, numbers) never hold them.
    // Control bytes are stripped here too, so a typed one can neither smuggle a field in nor hit
    // the scrambler's 127/128 collision.
    std::string body;
    bool first = true;
    for (const auto& [name, value] : fields) {
        if (!first) body += '&';
        first = false;
        body.append(name);
        body += '=';
        body += GMTextCleaner::clean(value);
    }
    return body;
}

std::string GMSupport::buildRequestUrl(const std::string& host, int port, std::string_view endpoint,
                                       const std::string& key, std::size_t size)
{
    // Built by concatenation rather than printf so that a "%" in a host typed in the developer
    // box cannot act as a format directive.
    std::string url = host;
    if (port >= 1) url += ":" + std::to_string(port);
    url += '/';
    url.append(endpoint);
    url += "?key=" + key + "&size=" + std::to_string(size);
    return url;
}

std::string GMSupport::buildSocialLoginUrl(const std::string& host, int port, const std::string& key,
                                           std::size_t size, const std::string& avatarId)
{
    return buildRequestUrl(host, port, "loginsocial", key, size) + "&avatarid=" + avatarId;
}

void GMSupport::onCreate()
{
    mDebugMode = false;
    mDebugSetBai = false;
    mGamesPlayed = eng::UserDefault::getInstance()->getIntegerForKey(kKeyGamesPlayed, 0);
}
