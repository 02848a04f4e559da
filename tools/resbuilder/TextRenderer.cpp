/*
 * Turns UTF-8 text and single glyphs into canvases through SDL_ttf. The public drawing calls take
 * the lock and then work through private helpers that expect it to be held. Text is split into
 * runs by face and measured, then each run is rendered as white surfaces that are recoloured into
 * canvases and laid side by side. Glyphs for bitmap fonts take a separate path that uses the main
 * font alone and crops the result. Fonts come from one cache per renderer, filled on demand and
 * closed only by the destructor.
 */
#include "tools/resbuilder/TextRenderer.h"

#include "tools/resbuilder/ListFile.h"
#include "engine/text/Utf8.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>

namespace resbuilder {

// Not recursive: a method that holds it must call renderLocked() and not render(), or the thread
// would lock it twice.
std::mutex TextRenderer::sMutex;

TextRenderer::TextRenderer(std::string fontPath, std::string symbolFontPath)
    : mFontPath(std::move(fontPath)), mSymbolFontPath(std::move(symbolFontPath)) {
    // Fail at start rather than on the first label.
    std::lock_guard lock(sMutex);
    // Size 16 is also what runs() uses to look up glyphs, so it finds these fonts already open.
    font(16, 0);
    if (!mSymbolFontPath.empty()) font(16, 0, 1);
}

// SDL_ttf must still be initialised here, so a renderer has to be gone before TTF_Quit().
TextRenderer::~TextRenderer() {
    std::lock_guard lock(sMutex);
    for (auto& [key, f] : mFonts) TTF_CloseFont(f);
}

// The caller must hold sMutex. The cache keeps ownership, so callers must not close the result.
// The outline is part of the key because it is set on the font object itself; one object shared by
// the fill and outline passes would mix their settings.
TTF_Font* TextRenderer::font(int size, int outline, int face) {
    auto key = std::make_tuple(face, size, outline);
    auto it = mFonts.find(key);
    if (it != mFonts.end()) return it->second;
    const std::string& path = face == 0 ? mFontPath : mSymbolFontPath;
    TTF_Font* f = TTF_OpenFont(path.c_str(), size);
    if (!f) throw BuildError(path + ": cannot open font: " + TTF_GetError());
    TTF_SetFontOutline(f, outline);
    mFonts[key] = f;
    return f;
}

// Converts an SDL surface to a canvas, recolouring it: the surface's alpha is kept and its colour
// replaced, which is what both the fill and the outline passes want.
static Canvas canvasFromSurface(SDL_Surface* surface, Colour top, Colour bottom, int lineHeight) {
    // RGBA32 means the bytes R, G, B, A in memory on any machine, which is why byte 3 below is the
    // alpha. The passed surface stays the caller's to free.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) throw BuildError(std::string("cannot convert text surface: ") + SDL_GetError());
    Canvas out(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows may be padded, so step by the pitch and not by width times 4.
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        // With a line height of 40, row 10 is a quarter of the way from top to bottom; a line
        // height of 0 gives plain `top`.
        Colour c = Colour::lerp(top, bottom, lineHeight > 0 ? float(y) / float(lineHeight) : 0.f);
        for (int x = 0; x < rgba->w; ++x) {
            uint8_t alpha = row[x * 4 + 3];
            // Glyph coverage is scaled by the colour's own alpha: 128 with a colour alpha of 128
            // gives 128 * 128 / 255 = 64.
            if (alpha) out.setPixel(x, y, c.withAlpha(uint8_t(alpha * c.a / 255)));
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

// White is only a carrier, since canvasFromSurface() keeps just the alpha. The caller frees the
// surface.
static SDL_Surface* renderWhite(TTF_Font* f, const std::string& text) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) throw BuildError("cannot render text '" + text + "': " + TTF_GetError());
    return s;
}

// Picks a face for each code point, main font first, and joins neighbours that share one. If the
// main font lacks only the tick, "OK ✓ go" becomes "OK " with face 0, "✓" with face 1 and " go"
// with face 0. Coverage does not depend on size, so looking it up at 16 serves every size.
std::vector<TextRenderer::Run> TextRenderer::runs(const std::string& text) {
    std::vector<Run> parts;
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        const char32_t code = eng::utf8::next(text, i);
        int face = 0;
        // Control characters such as a newline skip the check and stay with the main font.
        if (code >= 0x20 && !TTF_GlyphIsProvided32(font(16, 0), uint32_t(code))) {
            if (mSymbolFontPath.empty() || !TTF_GlyphIsProvided32(font(16, 0, 1), uint32_t(code))) {
                char hex[16];
                std::snprintf(hex, sizeof hex, "U+%04X", unsigned(code));
                throw BuildError("label '" + text + "': no glyph for " + hex + " in " + mFontPath +
                                 (mSymbolFontPath.empty() ? "" : " or " + mSymbolFontPath));
            }
            face = 1;
        }
        if (parts.empty() || parts.back().mFace != face) parts.push_back(Run{"", face});
        parts.back().mText.append(text, start, i - start);
    }
    return parts;
}

void TextRenderer::checkGlyphs(const std::string& text) {
    std::lock_guard lock(sMutex);
    runs(text);
}

// Leaves the outline out; callers add 2 * outline once for the whole line, not once per run.
int TextRenderer::width(const std::vector<Run>& parts, int size) {
    int total = 0;
    for (const Run& run : parts) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font(size, 0, run.mFace), run.mText.c_str(), &w, &h);
        total += w;
    }
    return total;
}

Canvas TextRenderer::renderLocked(const std::string& text, int size, Colour colour, int outline,
                                  Colour outlineColour) {
    if (text.empty()) return Canvas();
    const std::vector<Run> parts = runs(text);
    if (parts.size() == 1 && parts.front().mFace == 0) return renderRun(parts.front(), size, colour, outline, outlineColour);
    // Runs of both faces side by side on one baseline, each advanced by its own width.
    int ascent = 0, below = 0;
    // Ascent and depth are maximised separately: ascents 20 and 24 with depths 8 and 5 need 24 + 8
    // = 32 rows, more than either font's own 28 or 29.
    for (int face : {0, 1}) {
        ascent = std::max(ascent, TTF_FontAscent(font(size, 0, face)));
        below = std::max(below, TTF_FontHeight(font(size, 0, face)) - TTF_FontAscent(font(size, 0, face)));
    }
    Canvas line(width(parts, size) + 2 * std::max(outline, 0), ascent + below + 2 * std::max(outline, 0));
    int pen = 0;
    for (const Run& run : parts) {
        Canvas piece = renderRun(run, size, colour, outline, outlineColour);
        // In a line with ascent 24, a run whose font has ascent 20 starts 4 rows down, so the
        // baselines meet.
        line.draw(piece, pen, ascent - TTF_FontAscent(font(size, 0, run.mFace)));
        // The pen moves by the width without outline, so neighbouring pieces overlap by their
        // outline margins instead of leaving a gap.
        pen += width({run}, size);
    }
    return line;
}

Canvas TextRenderer::renderRun(const Run& run, int size, Colour colour, int outline, Colour outlineColour) {
    const std::string& text = run.mText;
    SDL_Surface* fillSurface = renderWhite(font(size, 0, run.mFace), text);
    Canvas fill = canvasFromSurface(fillSurface, colour, colour, 0);
    SDL_FreeSurface(fillSurface);
    if (outline <= 0) return fill;
    SDL_Surface* outlineSurface = renderWhite(font(size, outline, run.mFace), text);
    Canvas out = canvasFromSurface(outlineSurface, outlineColour, outlineColour, 0);
    SDL_FreeSurface(outlineSurface);
    // The fill goes in by `outline` on both axes to sit centred in the larger outlined picture,
    // and is drawn last so that it covers the outline's middle.
    out.draw(fill, outline, outline);
    return out;
}

Canvas TextRenderer::render(const std::string& text, int size, Colour colour, int outline,
                            Colour outlineColour) {
    std::lock_guard lock(sMutex);
    return renderLocked(text, size, colour, outline, outlineColour);
}

Canvas TextRenderer::renderFitted(const std::string& text, int maxSize, int maxWidth, int maxHeight,
                                  Colour colour, int outline, Colour outlineColour) {
    std::lock_guard lock(sMutex);
    if (text.empty()) return Canvas();
    const std::vector<Run> parts = runs(text);
    int size = std::max(6, maxSize);
    // Size 6 is accepted without a test, so long text can still overflow there. A font height of
    // 40 with outline 2 counts as 30 + 4 = 34 against maxHeight.
    for (; size > 6; --size) {
        int w = width(parts, size), h = 0;
        for (const Run& run : parts) h = std::max(h, TTF_FontHeight(font(size, 0, run.mFace)));
        // TTF line boxes carry generous leading; the ink is about 75 % of it.
        if (w + 2 * outline <= maxWidth && h * 3 / 4 + 2 * outline <= maxHeight) break;
    }
    // The canvas keeps the whole line box, so it can be taller than maxHeight even when the
    // estimated ink fits.
    return renderLocked(text, size, colour, outline, outlineColour);
}

// Measures the main font only. Height 30 and ascent 24 with outline 2 give 34 and 26.
std::pair<int, int> TextRenderer::lineMetrics(int size, int outline) {
    std::lock_guard lock(sMutex);
    TTF_Font* f = font(size, 0);
    return {TTF_FontHeight(f) + 2 * outline, TTF_FontAscent(f) + outline};
}

GlyphPicture TextRenderer::renderGlyph(char32_t code, int size, Colour top, Colour bottom,
                                       int outline, Colour outlineColour) {
    std::lock_guard lock(sMutex);
    TTF_Font* plain = font(size, 0);
    GlyphPicture glyph;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(plain, uint32_t(code), &minx, &maxx, &miny, &maxy, &advance) != 0) {
        throw BuildError(mFontPath + ": no glyph for code " + std::to_string(uint32_t(code)));
    }
    // The outline is added once although it widens the picture on both sides, so adjacent outlines
    // may overlap: advance 12 with outline 2 becomes 14.
    glyph.mAdvance = advance + outline;
    if (code == U' ') return glyph;

    int lineHeight = TTF_FontHeight(plain);
    SDL_Surface* fillSurface = TTF_RenderGlyph32_Blended(plain, uint32_t(code), SDL_Color{255, 255, 255, 255});
    SDL_Surface* outlineSurface =
        outline > 0 ? TTF_RenderGlyph32_Blended(font(size, outline), uint32_t(code), SDL_Color{255, 255, 255, 255})
                    : nullptr;
    if (!fillSurface || (outline > 0 && !outlineSurface)) {
        if (fillSurface) SDL_FreeSurface(fillSurface);
        throw BuildError(mFontPath + ": cannot render glyph " + std::to_string(uint32_t(code)));
    }
    Canvas fill = canvasFromSurface(fillSurface, top, bottom, lineHeight);
    SDL_FreeSurface(fillSurface);
    Canvas full;
    if (outlineSurface) {
        full = canvasFromSurface(outlineSurface, outlineColour, outlineColour, 0);
        SDL_FreeSurface(outlineSurface);
        full.draw(fill, outline, outline);
    } else {
        full = std::move(fill);
    }

    // Crop to the drawn pixels so the page wastes no room; the offsets keep the glyph in place.
    int x0 = full.width(), y0 = full.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < full.height(); ++y) {
        for (int x = 0; x < full.width(); ++x) {
            if (full.pixel(x, y).a) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        }
    }
    // x1 is still -1 when no pixel was drawn; such a glyph keeps only its advance, like the space
    // above.
    if (x1 < 0) return glyph;
    glyph.mPicture = Canvas(x1 - x0 + 1, y1 - y0 + 1);
    // Drawn columns 3 to 10 give a width of 8, and the shift by -3 moves column 3 to 0.
    glyph.mPicture.copyFrom(full, -x0, -y0);
    // In the outlined picture the pen sits `outline` pixels in from the left.
    glyph.mOffsetX = x0 - std::max(outline, 0);
    // Unlike x, this keeps the outline margin, because lineMetrics() counts that margin as part of
    // the line.
    glyph.mOffsetY = y0;
    return glyph;
}

}  // namespace resbuilder
