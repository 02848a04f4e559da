// One TTF face at one pixel size through SDL2_ttf, shared by every label that uses it. Measures
// and renders UTF-8 text; the metrics come from the font file alone, so layout does not depend on
// whether a window exists. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct _TTF_Font;
struct SDL_Surface;

namespace eng {

class TtfFont
{
public:
    // The cached face for a resolved file path and size (null, with a log line, when the file is
    // missing or not a font). Sizes are clamped to 1..512.
    static std::shared_ptr<TtfFont> get(const std::string& path, int size);
    // Drops faces no label holds any more.
    static void purgeUnused();

    ~TtfFont();
    TtfFont(const TtfFont&) = delete;
    TtfFont& operator=(const TtfFont&) = delete;

    const std::string& path() const { return mPath; }
    int size() const { return mSize; }
    int lineSkip() const;
    int ascent() const;
    int height() const;
    // Advance width of one line of text in pixels. Widths of short texts are remembered: screens
    // lay out the same words, names and amounts over and over.
    int measure(std::string_view text) const;
    // The letters of the UTF-8 text that the face has no glyph for (each once, in order of first
    // appearance; control characters such as line breaks are not letters): SDL_ttf would draw
    // each as the missing-glyph box.
    std::string lettersWithoutGlyph(std::string_view text) const;
    static constexpr size_t kMaxRememberedWidths = 8192;
    static constexpr size_t kMaxRememberedLength = 64;

    // Renders one line as an ARGB surface (the caller frees it); outline > 0 renders the outline
    // ring only, `outline` pixels wide, offset so that it lines up with the plain text drawn at
    // (outline, outline). Null for empty text.
    SDL_Surface* render(std::string_view text, uint8_t r, uint8_t g, uint8_t b, int outline) const;

private:
    TtfFont(std::string path, int size) : mPath(std::move(path)), mSize(size) {}
    _TTF_Font* outlineFace(int outline) const;

    std::string mPath;
    int mSize;
    _TTF_Font* mFace = nullptr;
    // A second face for outlines: SDL_ttf keeps the outline width as state of the face.
    mutable _TTF_Font* mOutlineFace = nullptr;
    mutable int mOutlineWidth = 0;
    mutable std::string mScratch;
    mutable std::unordered_map<std::string, int> mWidths;
};

}  // namespace eng
