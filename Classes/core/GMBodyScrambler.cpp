#include "Classes/core/GMBodyScrambler.h"

#include "engine/base/Log.h"

namespace {

// Content length of a zero-terminated vector (without its final zero byte).
std::size_t contentSize(const GMBodyScrambler::Bytes& v)
{
    ENG_ASSERT(v.empty() || v.back() == 0, "byte vector lacks its terminating zero");
    return v.empty() ? 0 : v.size() - 1;
}

GMBodyScrambler::Bytes terminated(const std::string& text)
{
    GMBodyScrambler::Bytes v(text.begin(), text.end());
    v.push_back(0);
    return v;
}

template <char (*Step)(char, char)>
GMBodyScrambler::Bytes scramble(const GMBodyScrambler::Bytes& key, const GMBodyScrambler::Bytes& data)
{
    const std::size_t m = contentSize(key);
    const std::size_t n = contentSize(data);
    GMBodyScrambler::Bytes out;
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

char GMBodyScrambler::writeKey(char key, char c)
{
    int s = static_cast<signed char>(c);
    int t = s + 13;
    // 115..127 would leave the signed range: they wrap to 129..141 (and so 127 meets 128 there).
    if (t > 127) t = s - 242;
    return static_cast<char>(static_cast<unsigned char>((t ^ static_cast<signed char>(key)) & 0xFF));
}

char GMBodyScrambler::readKey(char key, char c)
{
    int x = static_cast<signed char>(static_cast<unsigned char>(c ^ key));
    int t = x - 13;
    if (t < -128) t = x + 242;
    return static_cast<char>(static_cast<unsigned char>(t & 0xFF));
}

GMBodyScrambler::Bytes GMBodyScrambler::encode(const Bytes& key, const Bytes& text)
{
    return scramble<&GMBodyScrambler::writeKey>(key, text);
}

GMBodyScrambler::Bytes GMBodyScrambler::decode(const Bytes& key, const Bytes& bytes)
{
    return scramble<&GMBodyScrambler::readKey>(key, bytes);
}

GMBodyScrambler::Bytes GMBodyScrambler::encodeText(const std::string& fullKey, const std::string& text)
{
    return encode(terminated(fullKey), terminated(text));
}

GMBodyScrambler::Bytes GMBodyScrambler::decodeBytes(const std::string& fullKey, const Bytes& bytes)
{
    Bytes data(bytes);
    data.push_back(0);
    return decode(terminated(fullKey), data);
}
