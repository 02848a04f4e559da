#include "engine/text/TtfFont.h"

#include "engine/base/Log.h"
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

int TtfFont::measure(std::string_view text) const
{
    if (text.empty()) return 0;
    mScratch.assign(text);
    const bool remember = text.size() <= kMaxRememberedLength;
    if (remember) {
        auto it = mWidths.find(mScratch);
        if (it != mWidths.end()) return it->second;
    }
    int w = 0, h = 0;
    if (TTF_SizeUTF8(mFace, mScratch.c_str(), &w, &h) != 0) w = 0;
    if (remember) {
        if (mWidths.size() >= kMaxRememberedWidths) mWidths.clear();
        mWidths.emplace(mScratch, w);
    }
    return w;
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
