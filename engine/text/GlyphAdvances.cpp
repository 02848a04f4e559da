#include "engine/text/GlyphAdvances.h"

#include <SDL_ttf.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>

namespace eng {

namespace {

bool plainScript(hb_script_t script) { return script == HB_SCRIPT_LATIN || script == HB_SCRIPT_COMMON; }

bool plainCategory(uint32_t letter)
{
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), letter)) {
    case HB_UNICODE_GENERAL_CATEGORY_CONTROL:
    case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
    case HB_UNICODE_GENERAL_CATEGORY_UNASSIGNED:
    case HB_UNICODE_GENERAL_CATEGORY_PRIVATE_USE:
    case HB_UNICODE_GENERAL_CATEGORY_SURROGATE:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_LINE_SEPARATOR:
    case HB_UNICODE_GENERAL_CATEGORY_PARAGRAPH_SEPARATOR:
        return false;
    default:
        return true;
    }
}

}  // namespace

// A face of its own, set up as SDL_ttf sets up its own (the size in points at 72 dpi, the glyphs
// loaded with the default hinting), and a shaper over it with kerning on.
struct GlyphAdvances::Shaper
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    hb_font_t* font = nullptr;
    hb_buffer_t* buffer = nullptr;

    ~Shaper()
    {
        if (buffer) hb_buffer_destroy(buffer);
        if (font) hb_font_destroy(font);
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    struct Shaped
    {
        unsigned count = 0;
        const hb_glyph_info_t* info = nullptr;
        const hb_glyph_position_t* position = nullptr;
    };
    // The letters' glyphs as SDL_ttf lays them out: in a Latin line, or with the script guessed
    // from the letters themselves (none for digits, blanks and signs alone).
    Shaped shape(const uint32_t* letters, int count, bool latin)
    {
        hb_buffer_reset(buffer);
        hb_buffer_add_utf32(buffer, letters, count, 0, count);
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        if (latin) hb_buffer_set_script(buffer, HB_SCRIPT_LATIN);
        hb_buffer_guess_segment_properties(buffer);
        hb_feature_t kerning{HB_TAG('k', 'e', 'r', 'n'), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
        hb_shape(font, buffer, &kerning, 1);
        Shaped out;
        out.info = hb_buffer_get_glyph_infos(buffer, &out.count);
        out.position = hb_buffer_get_glyph_positions(buffer, nullptr);
        return out;
    }
};

std::unique_ptr<GlyphAdvances> GlyphAdvances::open(const std::string& path, int size, _TTF_Font* face)
{
    if (!face) return nullptr;
    auto shaper = std::make_unique<Shaper>();
    if (FT_Init_FreeType(&shaper->library) != 0) return nullptr;
    if (FT_New_Face(shaper->library, path.c_str(), 0, &shaper->face) != 0) {
        shaper->face = nullptr;
        return nullptr;
    }
    if (!FT_IS_SCALABLE(shaper->face) || FT_Set_Char_Size(shaper->face, 0, FT_F26Dot6(size) * 64, 0, 0) != 0)
        return nullptr;
    shaper->font = hb_ft_font_create_referenced(shaper->face);
    hb_ft_font_set_load_flags(shaper->font, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL);
    shaper->buffer = hb_buffer_create();
    if (!hb_buffer_allocation_successful(shaper->buffer)) return nullptr;
    std::unique_ptr<GlyphAdvances> out(new GlyphAdvances(std::move(shaper)));
    out->mSdlFace = face;
    return out;
}

GlyphAdvances::GlyphAdvances(std::unique_ptr<Shaper> shaper) : mShaper(std::move(shaper)) {}

GlyphAdvances::~GlyphAdvances() = default;

int GlyphAdvances::Run::width() const { return std::max(right, int(pen >> 6)) - left; }

const GlyphAdvances::Glyph& GlyphAdvances::glyph(uint32_t letter)
{
    if (letter < kDirectLetters) {
        if (mDirect.empty()) {
            mDirect.resize(kDirectLetters);
            mKnown.resize(kDirectLetters);
        }
        if (!mKnown[letter]) {
            mDirect[letter] = measureGlyph(letter);
            mKnown[letter] = true;
        }
        return mDirect[letter];
    }
    auto it = mGlyphs.find(letter);
    if (it != mGlyphs.end()) return it->second;
    if (mGlyphs.size() >= kMostRemembered) mGlyphs.clear();
    return mGlyphs.emplace(letter, measureGlyph(letter)).first->second;
}

GlyphAdvances::Glyph GlyphAdvances::measureGlyph(uint32_t letter)
{
    Glyph g;
    const hb_script_t script = hb_unicode_script(hb_unicode_funcs_get_default(), letter);
    g.index = FT_Get_Char_Index(mShaper->face, letter);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (g.index != 0 && plainScript(script) && plainCategory(letter) &&
        TTF_GlyphMetrics32(mSdlFace, letter, &minx, &maxx, &miny, &maxy, &advance) == 0) {
        // The same glyph alone in a Latin and in a script-less line: one glyph, unmoved, with
        // one advance, or the letter's width depends on its line.
        int advances[2] = {0, 0};
        bool plain = true;
        for (int s = 0; s < 2 && plain; ++s) {
            const Shaper::Shaped shaped = mShaper->shape(&letter, 1, s == 0);
            plain = shaped.count == 1 && shaped.info[0].codepoint == g.index && shaped.position[0].x_offset == 0;
            if (plain) advances[s] = shaped.position[0].x_advance;
        }
        if (plain && advances[0] == advances[1]) {
            g.plain = true;
            g.left = minx;
            g.right = maxx;
            g.advance = advances[0];
        }
    }
    return g;
}

GlyphAdvances::Kerning GlyphAdvances::kerning(uint32_t first, uint32_t second)
{
    const uint64_t key = (uint64_t(first) << 32) | second;
    if (mRecent.empty()) mRecent.resize(kRecentPairs);
    RecentPair& recent = mRecent[(first * 31 + second) % kRecentPairs];
    if (recent.key == key) return recent.kerning;
    auto it = mKerning.find(key);
    if (it == mKerning.end()) {
        if (mKerning.size() >= kMostRemembered) mKerning.clear();
        it = mKerning.emplace(key, measureKerning(first, second)).first;
    }
    recent.key = key;
    recent.kerning = it->second;
    return it->second;
}

GlyphAdvances::Kerning GlyphAdvances::measureKerning(uint32_t first, uint32_t second)
{
    const Glyph a = glyph(first);  // copies: finding one may clear the table
    const Glyph b = glyph(second);
    Kerning out;
    if (a.plain && b.plain) {
        // The pair's two glyphs as they were alone, moved by the kerning only, and the same
        // whichever script the line's other letters give it. A kerning table moves the second
        // glyph too (half of it), a positioning table only the first one's advance.
        const uint32_t pair[2] = {first, second};
        Kerning found[2];
        bool plain = true;
        for (int s = 0; s < 2 && plain; ++s) {
            const Shaper::Shaped shaped = mShaper->shape(pair, 2, s == 0);
            plain = shaped.count == 2 && shaped.info[0].codepoint == a.index && shaped.info[1].codepoint == b.index &&
                    shaped.position[0].x_offset == 0;
            if (!plain) break;
            found[s].first = shaped.position[0].x_advance - a.advance;
            found[s].second = shaped.position[1].x_advance - b.advance;
            found[s].offset = shaped.position[1].x_offset;
        }
        if (plain && found[0].first == found[1].first && found[0].second == found[1].second &&
            found[0].offset == found[1].offset) {
            out = found[0];
            out.plain = true;
        }
    }
    return out;
}

bool GlyphAdvances::add(Run& run, uint32_t letter)
{
    const Glyph g = glyph(letter);  // a copy: the kerning's look-up may clear the table
    if (!g.plain) return false;
    int offset = 0, advance = g.advance;
    if (!run.empty) {
        const Kerning k = kerning(run.last, letter);
        if (!k.plain) return false;
        run.pen += k.first;
        offset = k.offset;
        advance += k.second;
    }
    // Where SDL_ttf draws the glyph: its pen position rounded down to a pixel, then its extent.
    const int x = int((run.pen + offset) >> 6);
    run.left = std::min(run.left, x + g.left);
    run.right = std::max(run.right, x + g.right);
    run.pen += advance;
    run.last = letter;
    run.empty = false;
    return true;
}

bool GlyphAdvances::decode(std::string_view text, size_t at, uint32_t& letter, size_t& length)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    uint32_t least = 0;
    if (lead < 0x80) {
        letter = lead;
        length = 1;
        return true;
    }
    if ((lead >> 5) == 0x6) {
        letter = lead & 0x1F;
        length = 2;
        least = 0x80;
    } else if ((lead >> 4) == 0xE) {
        letter = lead & 0x0F;
        length = 3;
        least = 0x800;
    } else if ((lead >> 3) == 0x1E) {
        letter = lead & 0x07;
        length = 4;
        least = 0x10000;
    } else {
        return false;
    }
    if (at + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80) return false;
        letter = (letter << 6) | (byte(at + k) & 0x3F);
    }
    // Overlong forms, surrogates and code points past Unicode are broken too.
    return letter >= least && letter <= 0x10FFFF && (letter < 0xD800 || letter > 0xDFFF);
}

}  // namespace eng
