// The width SDL_ttf gives a line of text, summed letter by letter: each letter's advance and
// extent and each pair's kerning are asked of the font's shaper once and kept, so that measuring
// a long line, or finding where it must break, is one pass over its letters instead of shaping
// ever longer prefixes. Only letters and pairs whose shaping is plain sum this way (Latin and
// common letters the font has, no marks, ligatures or controls); for any other text `add` says
// no and the caller measures with SDL_ttf. Main thread only, like the font.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct _TTF_Font;

namespace eng {

class GlyphAdvances
{
public:
    // Null when the font file cannot be opened by the shaper.
    static std::unique_ptr<GlyphAdvances> open(const std::string& path, int size, _TTF_Font* face);
    ~GlyphAdvances();
    GlyphAdvances(const GlyphAdvances&) = delete;
    GlyphAdvances& operator=(const GlyphAdvances&) = delete;

    // A line so far: the pen in 1/64 pixels, the extent drawn left and right of the start.
    struct Run
    {
        int64_t pen = 0;
        int left = 0;
        int right = 0;
        uint32_t last = 0;
        bool empty = true;
        // What SDL_ttf measures for the letters added so far.
        int width() const;
    };
    // Adds one letter (a code point); false when it, or its pair with the letter before, does
    // not sum (the run is then no longer usable).
    bool add(Run& run, uint32_t letter);
    // The next letter of `text` at `at`: its code point and byte length, false for broken UTF-8
    // (which SDL_ttf decodes its own way).
    static bool decode(std::string_view text, size_t at, uint32_t& letter, size_t& length);

private:
    struct Shaper;
    struct Glyph
    {
        bool plain = false;
        unsigned index = 0;
        int left = 0;
        int right = 0;
        int advance = 0;  // 1/64 pixels
    };
    // What a pair's kerning changes, in 1/64 pixels: the first glyph's advance, the second's
    // advance and its offset.
    struct Kerning
    {
        bool plain = false;
        int first = 0;
        int second = 0;
        int offset = 0;
    };
    // A text of ever new letters or pairs must not grow the tables without end.
    static constexpr size_t kMostRemembered = 65536;

    explicit GlyphAdvances(std::unique_ptr<Shaper> shaper);
    const Glyph& glyph(uint32_t letter);
    Glyph measureGlyph(uint32_t letter);
    Kerning measureKerning(uint32_t first, uint32_t second);
    Kerning kerning(uint32_t first, uint32_t second);

    std::unique_ptr<Shaper> mShaper;
    _TTF_Font* mSdlFace = nullptr;  // the font's own face, for the glyphs' extents
    // Lines are read letter by letter, so the look-ups must be cheap: the letters below
    // kDirectLetters (Latin with the Vietnamese letters, and the signs) straight by code point,
    // the pairs through a small table in front of the whole one.
    static constexpr uint32_t kDirectLetters = 0x2100;
    static constexpr size_t kRecentPairs = 4096;
    struct RecentPair
    {
        uint64_t key = ~uint64_t(0);
        Kerning kerning;
    };
    std::vector<Glyph> mDirect;  // by code point, `known` once asked
    std::vector<bool> mKnown;
    std::vector<RecentPair> mRecent;
    std::unordered_map<uint32_t, Glyph> mGlyphs;
    std::unordered_map<uint64_t, Kerning> mKerning;
};

}  // namespace eng
