// Draws text with a TTF font into canvases, taking the letters the font lacks (symbols such as
// ✓ ★ ▼) from a second, symbol font; a letter neither font has is refused rather than drawn as
// the missing-glyph box. SDL_ttf shares one FreeType library between all fonts and is not safe to
// use from several threads at once, so every call of every renderer takes one process-wide lock;
// drawing the shapes around the text stays parallel.
#pragma once

#include "tools/resbuilder/Canvas.h"

#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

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
    // An empty `symbolFontPath`: every letter must come from the main font.
    explicit TextRenderer(std::string fontPath, std::string symbolFontPath = "");
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    const std::string& fontPath() const { return mFontPath; }

    // Throws BuildError, naming the text and the letter, for a letter neither font has a glyph
    // for (every drawing call below checks this first).
    void checkGlyphs(const std::string& text);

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
    // A stretch of the text drawn with one face: 0 the main font, 1 the symbol font.
    struct Run {
        std::string mText;
        int mFace = 0;
    };

    TTF_Font* font(int size, int outline, int face = 0);
    std::vector<Run> runs(const std::string& text);
    int width(const std::vector<Run>& parts, int size);
    Canvas renderLocked(const std::string& text, int size, Colour colour, int outline,
                        Colour outlineColour);
    Canvas renderRun(const Run& run, int size, Colour colour, int outline, Colour outlineColour);

    std::string mFontPath;
    std::string mSymbolFontPath;
    static std::mutex sMutex;
    std::map<std::tuple<int, int, int>, TTF_Font*> mFonts;  // by face, size, outline
};

}  // namespace resbuilder
