// The byte finders of the receive path and the message log, in both their forms (sixteen bytes
// and one word at a time), against a byte-by-byte look: every kind of byte they look for and its
// neighbours just outside the set, at every place of a text longer than two blocks.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Classes/core/GMByteScan.h"

namespace {

using Finder = size_t (*)(const char*, size_t, size_t);

struct Set
{
    const char* name;
    Finder fast, words;
    std::function<bool(unsigned char)> member;
    std::string hits, misses;  // bytes in the set, bytes just outside it
};

TEST(ByteScan, BothFormsFindTheFirstByteOfTheSetAtEveryPlace)
{
    const Set sets[] = {
        {"string specials", GMByteScan::nextStringSpecial, GMByteScan::nextStringSpecialByWords,
         [](unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }, std::string("\0\x01\x05\x1f\"\\", 6),
         std::string("\x20!#[]\x7f\x80\xff", 8)},
        {"quote or backslash", GMByteScan::nextQuoteOrBackslash, GMByteScan::nextQuoteOrBackslashByWords,
         [](unsigned char c) { return c == '"' || c == '\\'; }, "\"\\", std::string("\0\x01!#[]\xa2\xdc", 8)},
        {"separators", GMByteScan::nextSeparator, GMByteScan::nextSeparatorByWords,
         [](unsigned char c) { return c >= 1 && c <= 5; }, "\x01\x02\x03\x04\x05", std::string("\0\x06\x81\x85\xff", 5)},
    };
    constexpr size_t kLength = 41;
    for (const Set& set : sets) {
        SCOPED_TRACE(set.name);
        for (char filler : set.misses) {
            // Nothing of the set anywhere: the end.
            const std::string plain(kLength, filler);
            EXPECT_EQ(set.fast(plain.data(), 0, kLength), kLength);
            EXPECT_EQ(set.words(plain.data(), 0, kLength), kLength);
            for (char hit : set.hits) {
                for (size_t place = 0; place < kLength; ++place) {
                    std::string text = plain;
                    text[place] = hit;
                    // A second one further on must not be taken for the first.
                    if (place + 3 < kLength) text[place + 3] = hit;
                    for (size_t from : {size_t(0), place, place / 2, place + 1}) {
                        size_t expected = kLength;
                        for (size_t i = from; i < kLength; ++i)
                            if (set.member(static_cast<unsigned char>(text[i]))) {
                                expected = i;
                                break;
                            }
                        ASSERT_EQ(set.fast(text.data(), from, kLength), expected)
                            << "byte " << int(static_cast<unsigned char>(hit)) << " at " << place << " from " << from;
                        ASSERT_EQ(set.words(text.data(), from, kLength), expected)
                            << "byte " << int(static_cast<unsigned char>(hit)) << " at " << place << " from " << from;
                    }
                    // The end given is the end looked at.
                    ASSERT_EQ(set.fast(text.data(), 0, place), place);
                    ASSERT_EQ(set.words(text.data(), 0, place), place);
                }
            }
        }
    }
}

}  // namespace
