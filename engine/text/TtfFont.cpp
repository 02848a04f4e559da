#include "engine/text/TtfFont.h"

#include "engine/base/Log.h"
#include "engine/text/GlyphAdvances.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <utility>

namespace eng {

namespace {

using FontKey = std::pair<std::string, int>;

std::map<FontKey, std::shared_ptr<TtfFont>>& fontCache()
{
    static auto* cache = new std::map<FontKey, std::shared_ptr<TtfFont>>();
    return *cache;
}

bool ensureTtf()
{
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        log("TtfFont: TTF_Init failed: %s", TTF_GetError());
        return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<TtfFont> TtfFont::get(const std::string& path, int size)
{
    size = std::clamp(size, 1, 512);
    FontKey key{path, size};
    auto& cache = fontCache();
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    if (path.empty() || !ensureTtf()) return nullptr;
    TTF_Font* face = TTF_OpenFont(path.c_str(), size);
    if (!face) {
        log("TtfFont: cannot open font [%s] at %d: %s", path.c_str(), size, TTF_GetError());
        return nullptr;
    }
    std::shared_ptr<TtfFont> font(new TtfFont(path, size));
    font->mFace = face;
    cache.emplace(std::move(key), font);
    return font;
}

void TtfFont::purgeUnused()
{
    auto& cache = fontCache();
    for (auto it = cache.begin(); it != cache.end();) {
        if (it->second.use_count() == 1) it = cache.erase(it);
        else ++it;
    }
}

TtfFont::TtfFont(std::string path, int size) : mPath(std::move(path)), mSize(size) {}

TtfFont::~TtfFont()
{
    if (TTF_WasInit()) {
        if (mFace) TTF_CloseFont(mFace);
        if (mOutlineFace) TTF_CloseFont(mOutlineFace);
    }
}

int TtfFont::lineSkip() const { return TTF_FontLineSkip(mFace); }
int TtfFont::ascent() const { return TTF_FontAscent(mFace); }
int TtfFont::height() const { return TTF_FontHeight(mFace); }

GlyphAdvances* TtfFont::advances() const
{
    if (!mAdvancesTried) {
        mAdvancesTried = true;
        mAdvances = GlyphAdvances::open(mPath, mSize, mFace);
    }
    return mAdvances.get();
}

int TtfFont::shapedWidth(std::string_view text) const
{
    if (text.empty()) return 0;
    mScratch.assign(text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(mFace, mScratch.c_str(), &w, &h) != 0) w = 0;
    return w;
}

std::optional<int> TtfFont::summedWidth(std::string_view text) const
{
    GlyphAdvances* sums = advances();
    if (!sums) return std::nullopt;
    GlyphAdvances::Run run;
    uint32_t letter = 0;
    size_t length = 0;
    for (size_t at = 0; at < text.size(); at += length)
        if (!GlyphAdvances::decode(text, at, letter, length) || !sums->add(run, letter)) return std::nullopt;
    return run.width();
}

bool TtfFont::sumsPlainly(std::string_view text) const { return summedWidth(text).has_value(); }

int TtfFont::measure(std::string_view text) const
{
    if (text.empty()) return 0;
    if (text.size() > kMaxRememberedLength) {
        if (const std::optional<int> width = summedWidth(text)) return *width;
        return shapedWidth(text);
    }
    mScratch.assign(text);
    auto it = mWidths.find(mScratch);
    if (it != mWidths.end()) return it->second;
    const int w = shapedWidth(text);
    if (mWidths.size() >= kMaxRememberedWidths) mWidths.clear();
    mWidths.emplace(std::string(text), w);
    return w;
}

size_t TtfFont::fittingBytes(std::string_view text, int room) const
{
    if (text.empty()) return 0;
    const size_t first = TextLayout::prefixBytes(text, 1);
    if (room <= 0) return first;
    if (GlyphAdvances* sums = advances()) {
        // The running width, letter by letter, up to the first that does not fit. A letter that
        // does not sum plainly leaves the whole question to SDL_ttf.
        GlyphAdvances::Run run;
        uint32_t letter = 0;
        size_t length = 0;
        size_t fits = 0;
        bool plain = true;
        while (fits < text.size()) {
            if (!GlyphAdvances::decode(text, fits, letter, length) || !sums->add(run, letter)) {
                plain = false;
                break;
            }
            if (run.width() > room) break;
            fits += length;
        }
        if (plain) return std::max(fits, first);
    }
    return fittingBytesShaped(text, room);
}

size_t TtfFont::fittingBytesShaped(std::string_view text, int room) const
{
    const size_t first = TextLayout::prefixBytes(text, 1);
    // SDL_ttf shapes what it is given, then walks the glyphs and stops at the first that does not
    // fit. So it gets a piece about as long as a short line of `room` pixels (the texts that come
    // here are mostly boxes of broken bytes, a dozen pixels each), and twice as long each time
    // all of it fits: a line costs about twice its own length, not several lines' worth.
    size_t piece = std::min(text.size(), size_t(room) / 8 + 16);
    for (;;) {
        mScratch.assign(text.substr(0, piece));
        int extent = 0, count = 0;
        // A width below `room` + 1 is one of at most `room`: widths are whole pixels.
        if (TTF_MeasureUTF8(mFace, mScratch.c_str(), room + 1, &extent, &count) != 0) return first;
        size_t bytes = TextLayout::prefixBytes(mScratch, count);
        if (bytes >= piece && piece < text.size()) {
            piece = std::min(text.size(), piece * 2);
            continue;
        }
        // SDL decodes broken UTF-8 its own way; never hand back more than fits by our letters.
        while (bytes > first && measure(text.substr(0, bytes)) > room)
            bytes = TextLayout::prefixBytes(text, TextLayout::letterCount(text.substr(0, bytes)) - 1);
        return std::max(bytes, first);
    }
}

std::string TtfFont::lettersWithoutGlyph(std::string_view text) const
{
    std::string missing;
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        const char32_t code = utf8::next(text, i);
        if (code < 0x20 || code == 0x7F) continue;
        const std::string_view letter = text.substr(start, i - start);
        if (TTF_GlyphIsProvided32(mFace, uint32_t(code)) == 0 && missing.find(letter) == std::string::npos)
            missing.append(letter);
    }
    return missing;
}

_TTF_Font* TtfFont::outlineFace(int outline) const
{
    if (!mOutlineFace) {
        mOutlineFace = TTF_OpenFont(mPath.c_str(), mSize);
        if (!mOutlineFace) return nullptr;
    }
    if (mOutlineWidth != outline) {
        TTF_SetFontOutline(mOutlineFace, outline);
        mOutlineWidth = outline;
    }
    return mOutlineFace;
}

SDL_Surface* TtfFont::render(std::string_view text, uint8_t r, uint8_t g, uint8_t b, int outline) const
{
    if (text.empty()) return nullptr;
    mScratch.assign(text);
    TTF_Font* face = outline > 0 ? outlineFace(outline) : mFace;
    if (!face) return nullptr;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(face, mScratch.c_str(), SDL_Color{r, g, b, 255});
    if (!surface) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    return argb;
}

}  // namespace eng
