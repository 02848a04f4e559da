// Draws text with a TTF font into canvases. SDL_ttf shares one FreeType library between all fonts
// and is not safe to use from several threads at once, so every call of every renderer takes one
// process-wide lock; drawing the shapes around the text stays parallel.
#pragma once

#include "tools/resbuilder/Canvas.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace resbuilder {

struct GlyphPicture {
    Canvas mPicture;   // tight box around the drawn pixels (empty for blank glyphs)
    int mOffsetX = 0;  // from the pen position to the box's left edge
    int mOffsetY = 0;  // from the top of the line to the box's top edge
    int mAdvance = 0;
};

class TextRenderer {
public:
    explicit TextRenderer(std::string fontPath);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    const std::string& fontPath() const { return mFontPath; }

    // The text at the largest size up to maxSize that fits maxWidth x maxHeight (down to 6 px),
    // with an outline of `outline` pixels in `outlineColour` when outline > 0.
    Canvas renderFitted(const std::string& text, int maxSize, int maxWidth, int maxHeight,
                        Colour colour, int outline = 0, Colour outlineColour = {0, 0, 0, 255});
    Canvas render(const std::string& text, int size, Colour colour, int outline = 0,
                  Colour outlineColour = {0, 0, 0, 255});

    // One glyph for a bitmap font: fill as a vertical gradient top→bottom over the line height,
    // outlined; offsets are relative to the pen and the top of the line.
    GlyphPicture renderGlyph(char32_t code, int size, Colour top, Colour bottom, int outline,
                             Colour outlineColour);
    // Line height and baseline (from the top of the line) of the font at a size, outline included.
    std::pair<int, int> lineMetrics(int size, int outline);

private:
    TTF_Font* font(int size, int outline);
    Canvas renderLocked(const std::string& text, int size, Colour colour, int outline,
                        Colour outlineColour);

    std::string mFontPath;
    static std::mutex sMutex;
    std::map<std::pair<int, int>, TTF_Font*> mFonts;
};

}  // namespace resbuilder
