// Finds the next byte of a small set in a text sixteen bytes at a time (SSE2, which every x86-64
// has), or a machine word at a time elsewhere: the receive path and the message log skip the long
// runs of plain bytes between the few that need work, and copy those runs whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

class GMByteScan
{
public:
    // Each returns the first index at or after `from` of a byte of its set, `n` when there is none.
    // A byte below 0x20, a quote or a backslash: what needs attention inside a JSON string literal.
    static size_t nextStringSpecial(const char* p, size_t from, size_t n)
    {
#if defined(__SSE2__)
        return inBlocks(p, from, n, isStringSpecial, [](__m128i v) {
            // Unsigned v <= 0x1f exactly when max(v, 0x1f) is 0x1f.
            const __m128i control = _mm_set1_epi8(0x1f);
            return _mm_or_si128(_mm_cmpeq_epi8(_mm_max_epu8(v, control), control), quoteOrBackslash(v));
        });
#else
        return nextStringSpecialByWords(p, from, n);
#endif
    }
    // A quote or a backslash: the end of a string literal or an escape.
    static size_t nextQuoteOrBackslash(const char* p, size_t from, size_t n)
    {
#if defined(__SSE2__)
        return inBlocks(p, from, n, isQuoteOrBackslash, quoteOrBackslash);
#else
        return nextQuoteOrBackslashByWords(p, from, n);
#endif
    }
    // A separator, the bytes 0x01 to 0x05.
    static size_t nextSeparator(const char* p, size_t from, size_t n)
    {
#if defined(__SSE2__)
        return inBlocks(p, from, n, isSeparator, [](__m128i v) {
            // 1..5 becomes 0..4 and every other byte wraps above 4.
            const __m128i four = _mm_set1_epi8(4);
            const __m128i t = _mm_sub_epi8(v, _mm_set1_epi8(1));
            return _mm_cmpeq_epi8(_mm_max_epu8(t, four), four);
        });
#else
        return nextSeparatorByWords(p, from, n);
#endif
    }

    // The word-at-a-time forms, used where SSE2 is missing; public so that they are tested on every
    // machine.
    static size_t nextStringSpecialByWords(const char* p, size_t from, size_t n)
    {
        return inWords(p, from, n, isStringSpecial, [](uint64_t x) { return hasLess(x, 0x20) || hasQuoteOrBackslash(x); });
    }
    static size_t nextQuoteOrBackslashByWords(const char* p, size_t from, size_t n)
    {
        return inWords(p, from, n, isQuoteOrBackslash, hasQuoteOrBackslash);
    }
    static size_t nextSeparatorByWords(const char* p, size_t from, size_t n)
    {
        // Below 6 takes a zero byte too, which the byte-wise look then passes over.
        return inWords(p, from, n, isSeparator, [](uint64_t x) { return hasLess(x, 6); });
    }

    static bool isStringSpecial(char c) { return static_cast<unsigned char>(c) < 0x20 || isQuoteOrBackslash(c); }
    static bool isQuoteOrBackslash(char c) { return c == '"' || c == '\\'; }
    static bool isSeparator(char c) { return static_cast<unsigned char>(c) - 1u < 5u; }

private:
    static constexpr uint64_t kOnes = 0x0101010101010101ull;

#if defined(__SSE2__)
    static __m128i quoteOrBackslash(__m128i v)
    {
        return _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\')));
    }
    // Whole blocks by their mask of matching bytes, the rest byte by byte.
    template <class Member, class Mask>
    static size_t inBlocks(const char* p, size_t from, size_t n, Member member, Mask mask)
    {
        for (; from + 16 <= n; from += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from));
            if (const int hits = _mm_movemask_epi8(mask(v)))
                return from + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(hits)));
        }
        return inBytes(p, from, n, member);
    }
#endif
    // Words that may hold a match are looked at byte by byte; the test may say yes wrongly, never no.
    template <class Member, class Maybe>
    static size_t inWords(const char* p, size_t from, size_t n, Member member, Maybe maybe)
    {
        for (; from + 8 <= n; from += 8) {
            uint64_t x;
            std::memcpy(&x, p + from, sizeof x);
            if (!maybe(x)) continue;
            for (size_t i = from; i < from + 8; ++i)
                if (member(p[i])) return i;
        }
        return inBytes(p, from, n, member);
    }
    template <class Member>
    static size_t inBytes(const char* p, size_t from, size_t n, Member member)
    {
        for (; from < n; ++from)
            if (member(p[from])) return from;
        return n;
    }
    // Exact over the eight bytes of a word (n at most 128): some byte is below n.
    static bool hasLess(uint64_t x, unsigned n) { return ((x - kOnes * n) & ~x & (kOnes * 0x80)) != 0; }
    static bool hasQuoteOrBackslash(uint64_t x) { return hasLess(x ^ (kOnes * '"'), 1) || hasLess(x ^ (kOnes * '\\'), 1); }
};
