// The byte scrambling of account-server bodies, shared by the client (through GMSupport) and the
// local account server: nothing here knows about keys as settings, only about the bytes.
#pragma once

#include <string>
#include <vector>

class GMBodyScrambler
{
public:
    using Bytes = std::vector<char>;

    // Both vectors end in one zero byte that is not content (the form GMSupport::stringToVecChar
    // makes); the key is used as given. The result holds the content's bytes only.
    static Bytes encode(const Bytes& key, const Bytes& text);
    static Bytes decode(const Bytes& key, const Bytes& bytes);

    // Plain-text forms: `fullKey` is the request key with the suffix already appended.
    static Bytes encodeText(const std::string& fullKey, const std::string& text);
    static Bytes decodeBytes(const std::string& fullKey, const Bytes& bytes);

    // The per-byte steps, bytes taken as signed 8-bit values.
    static char writeKey(char key, char c);
    static char readKey(char key, char c);
};
