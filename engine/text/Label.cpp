/*
 * Lays out a text with a TTF font, paints it into one texture and draws that as a quad. The work
 * has two stages: relayout breaks the text into lines and sets the content size, while redraw
 * paints those lines on a canvas. Setters that can change the measure call relayout at once; those
 * that change only colour or alignment just set mTextureDirty. Painting waits until getTexture
 * finds that flag, so several changes between two frames cost one redraw.
 */
#include "engine/text/Label.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/text/TtfFont.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// n / d for n below 2^24 and d in 1..255, by a multiply: with m = 2^32 / d + 1 the error stays
// under 2^-8, less than the 1/d that n / d lies below the next whole number at most.
struct Reciprocals
{
    // 64 bits are needed because the entry for 1 is 2^32 + 1. Entry 0 stays 0 and is not a usable
    // divisor.
    uint64_t m[256] = {};
    constexpr Reciprocals()
    {
        // For example 1000 / 7: m is 613566757, and 1000 * m shifted down by 32 bits gives 142,
        // the same as the whole-number division.
        for (uint64_t d = 1; d < 256; ++d) m[d] = (uint64_t(1) << 32) / d + 1;
    }
};
constexpr Reciprocals kReciprocals;

inline uint32_t divideSmall(uint32_t n, uint32_t d) { return uint32_t((uint64_t(n) * kReciprocals.m[d]) >> 32); }

// Draws an ARGB8888 surface onto the RGBA canvas at (x, y), "over", its alpha scaled by `alpha`.
// Glyph pictures are mostly clear or solid, and the canvas under them mostly clear: those pixels
// take the source as it is (what the full formula gives there), and only partly covered pixels
// over partly covered ones go through it.
void blendOnto(Image& canvas, SDL_Surface* surface, int x, int y, uint8_t alpha)
{
    if (!surface || alpha == 0) return;
    SDL_LockSurface(surface);
    const int w = canvas.getWidth(), h = canvas.getHeight();
    uint8_t* dst = canvas.getData().data();
    // Crops the surface to the canvas, so callers may pass positions partly or wholly outside it.
    // With x = -3 the first three columns are skipped; with nothing in common the loops do not
    // run.
    const int firstX = std::max(0, -x), lastX = std::min(surface->w, w - x);
    const int firstY = std::max(0, -y), lastY = std::min(surface->h, h - y);
    for (int sy = firstY; sy < lastY; ++sy) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                            size_t(sy) * size_t(surface->pitch));
        uint8_t* line = dst + (size_t(y + sy) * size_t(w) + size_t(x)) * 4;
        for (int sx = firstX; sx < lastX; ++sx) {
            const uint32_t p = row[sx];
            if ((p >> 24) == 0) continue;
            // Scales with rounding: a solid pixel at alpha 128 gives (255 * 128 + 127) / 255 =
            // 128. A faint pixel can round to 0, hence the second test.
            const uint32_t sa = alpha == 255 ? p >> 24 : ((p >> 24) * alpha + 127) / 255;
            if (sa == 0) continue;
            uint8_t* d = line + size_t(sx) * 4;
            const uint32_t da = d[3];
            const uint32_t src[3] = {(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF};
            if (sa == 255 || da == 0) {
                d[0] = uint8_t(src[0]), d[1] = uint8_t(src[1]), d[2] = uint8_t(src[2]), d[3] = uint8_t(sa);
                continue;
            }
            // The canvas holds colours not multiplied by alpha, so the weighted sum below is
            // divided by the new alpha. Source 255 at alpha 128 over 0 at alpha 128 gives outA =
            // 128 + 64 = 192, v = 32640 and a channel of 170. outA is at least sa, so it is never
            // 0 as a divisor.
            const uint32_t outA = sa + (da * (255 - sa) + 127) / 255;
            for (int c = 0; c < 3; ++c) {
                const uint32_t v = (src[c] * sa * 255 + uint32_t(d[c]) * da * (255 - sa)) / 255;
                d[c] = uint8_t(std::min<uint32_t>(255, divideSmall(v + outA / 2, outA)));
            }
            d[3] = uint8_t(outA);
        }
    }
    SDL_UnlockSurface(surface);
}

}  // namespace

Label* Label::create()
{
    auto* label = new Label();
    return autoreleaseIfInitialized(label, label->init());
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    auto* label = new Label();
    bool ok = label->init() && label->setTTFConfig(TTFConfig(fontFile, fontSize));
    if (ok) {
        // The fields are set directly, not through the setters, so that the text is laid out once,
        // after all of them are known.
        label->mDimensions = dimensions;
        label->mHAlignment = hAlignment;
        label->mVAlignment = vAlignment;
        label->mText = text;
        label->relayout();
    }
    return autoreleaseIfInitialized(label, ok);
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlignment,
                            int maxLineWidth)
{
    auto* label = new Label();
    bool ok = label->init() && label->setTTFConfig(config);
    if (ok) {
        label->mHAlignment = hAlignment;
        label->mMaxLineWidth = float(std::max(0, maxLineWidth));
        label->mText = text;
        label->relayout();
    }
    return autoreleaseIfInitialized(label, ok);
}

bool Label::init()
{
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

// The new font is fetched before any member changes, so on failure the label keeps its old font,
// settings and layout. The font is asked for in whole sizes, 17.5 becoming 18, though mConfig
// keeps the size as given.
bool Label::setTTFConfig(const TTFConfig& config)
{
    const std::string full = FileUtils::getInstance()->fullPathForFilename(config.fontFilePath);
    auto font = TtfFont::get(full, int(std::lround(config.fontSize)));
    if (!font) {
        log("Label: cannot use font [%s] at %.1f", config.fontFilePath.c_str(), config.fontSize);
        return false;
    }
    mFont = std::move(font);
    mConfig = config;
    mConfig.outlineSize = std::max(0, config.outlineSize);
    relayout();
    return true;
}

void Label::setString(const std::string& text)
{
    if (text == mText) return;
    mText = text;
    relayout();
}

void Label::setTextColor(const Color4B& color)
{
    if (color == mTextColor) return;
    mTextColor = color;
    mTextureDirty = true;
}

void Label::enableOutline(const Color4B& color, int outlineSize)
{
    // A negative size means keep the present outline, or 1 when there is none; 0 removes it.
    const int size = outlineSize < 0 ? std::max(1, mConfig.outlineSize) : outlineSize;
    if (color == mOutlineColor && size == mConfig.outlineSize) return;
    mOutlineColor = color;
    // The outline's size takes part in wrapping and in the content size, so a change of it needs a
    // new layout; a new colour needs only a repaint.
    if (size != mConfig.outlineSize) {
        mConfig.outlineSize = size;
        relayout();
    } else {
        mTextureDirty = true;
    }
}

void Label::disableEffect()
{
    if (mConfig.outlineSize == 0) return;
    mConfig.outlineSize = 0;
    relayout();
}

void Label::setMaxLineWidth(float width)
{
    width = std::max(0.0f, width);
    if (width == mMaxLineWidth) return;
    mMaxLineWidth = width;
    relayout();
}

void Label::setDimensions(float width, float height)
{
    const Size size(std::max(0.0f, width), std::max(0.0f, height));
    if (size == mDimensions) return;
    mDimensions = size;
    relayout();
}

void Label::setLineBreakWithoutSpace(bool byLetter)
{
    if (byLetter == mWrapByLetter) return;
    mWrapByLetter = byLetter;
    relayout();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v)
{
    if (h == mHAlignment && v == mVAlignment) return;
    mHAlignment = h;
    mVAlignment = v;
    mTextureDirty = true;
}

// 0 goes back to the font's own line skip, as getLineHeight shows.
void Label::setLineHeight(float height)
{
    height = std::max(0.0f, height);
    if (height == mLineHeight) return;
    mLineHeight = height;
    relayout();
}

float Label::getLineHeight() const
{
    if (mLineHeight > 0) return mLineHeight;
    return mFont ? float(mFont->lineSkip()) : 0.0f;
}

void Label::setOverflow(Overflow overflow)
{
    if (overflow == mOverflow) return;
    mOverflow = overflow;
    relayout();
}

void Label::setLettersColor(int count, const Color3B& color)
{
    count = std::max(0, count);
    if (count == mColoredLetters && color == mLettersColor) return;
    mColoredLetters = count;
    mLettersColor = color;
    mTextureDirty = true;
}

// Must run after any change to the font, text, wrapping, box, outline size or line height, since
// redraw relies on mLines and mTextHeight matching them. Without a font there are no lines, and
// the content size is just the box.
void Label::relayout()
{
    mTextureDirty = true;
    mLines.clear();
    mTextHeight = 0;
    mTextWidth = 0;
    if (!mFont) {
        setContentSize(mDimensions);
        return;
    }
    const int outline = mConfig.outlineSize;
    const float wrap = mDimensions.width > 0 ? mDimensions.width : mMaxLineWidth;
    // A fixed box width wins over the maximum line width. The outline takes room on both sides:
    // 200 with an outline of 2 leaves 196 for the letters, and never less than 1, because 0 stands
    // for no width set.
    const int wrapWidth = wrap > 0 ? std::max(1, int(std::floor(wrap)) - 2 * outline) : 0;
    int textWidth = 0;
    if (!mText.empty()) {
        mLines = TextLayout::breakLines(*mFont, mText, wrapWidth,
                                        mWrapByLetter ? TextLayout::Wrap::ByChar : TextLayout::Wrap::ByWord);
        const int lineHeight = int(std::lround(getLineHeight()));
        for (const auto& line : mLines) textWidth = std::max(textWidth, line.width);
        textWidth += 2 * outline;
        // The last line counts by the font's full height if that exceeds the line height, so its
        // descenders are not cut. Three lines at line height 20, font height 24 and outline 1 take
        // 2 * 20 + 24 + 2 = 66.
        mTextHeight = int(mLines.size() - 1) * lineHeight + std::max(lineHeight, mFont->height()) + 2 * outline;
    }
    mTextWidth = textWidth;
    Size size{float(textWidth), float(mTextHeight)};
    // Rounded up to whole pixels, so the cast to int in redraw loses nothing.
    if (mDimensions.width > 0) size.width = std::ceil(mDimensions.width);
    if (mDimensions.height > 0) size.height = std::ceil(mDimensions.height);
    setContentSize(size);
}

void Label::redraw()
{
    // Cleared before the early return too, so a label with nothing to paint is not tried again on
    // each draw.
    mTextureDirty = false;
    const Size& size = getContentSize();
    const int w = int(size.width), h = int(size.height);
    if (mLines.empty() || w <= 0 || h <= 0) {
        mTexture = nullptr;
        return;
    }
    ++mRedrawCount;
    Image canvas(w, h);
    const int outline = mConfig.outlineSize;
    const int lineHeight = int(std::lround(getLineHeight()));
    // top goes negative when the text is taller than the box: a height of 30 and a text of 66,
    // centred, start at -18, and blendOnto crops the rest.
    int top = 0;
    if (mVAlignment == TextVAlignment::CENTER) top = (h - mTextHeight) / 2;
    else if (mVAlignment == TextVAlignment::BOTTOM) top = h - mTextHeight;
    // Without clamping, text past a fixed box is still cut by the texture's edge, which is
    // the box; clamping additionally drops lines that do not fit whole.
    for (size_t i = 0; i < mLines.size(); ++i) {
        const TextLine& line = mLines[i];
        if (line.text.empty()) continue;
        const int y = top + int(i) * lineHeight;
        // Later lines lie no higher, so the first one that does not fit ends the loop. In a box 50
        // high with font height 24 and line height 20, lines at 0 and 20 fit, and the one at 40
        // would reach 64.
        if (mOverflow == Overflow::CLAMP && mDimensions.height > 0 && y + mFont->height() + 2 * outline > h) break;
        int x = 0;
        const int lineWidth = line.width + 2 * outline;
        if (mHAlignment == TextHAlignment::CENTER) x = (w - lineWidth) / 2;
        else if (mHAlignment == TextHAlignment::RIGHT) x = w - lineWidth;
        if (outline > 0) {
            // The ring is painted first so that the face covers its inside. The face is moved in
            // by the outline on both axes, matching the room added to lineWidth on each side.
            SDL_Surface* ring = mFont->render(line.text, mOutlineColor.r, mOutlineColor.g, mOutlineColor.b, outline);
            blendOnto(canvas, ring, x, y, mOutlineColor.a);
            SDL_FreeSurface(ring);
        }
        SDL_Surface* face = mFont->render(line.text, mTextColor.r, mTextColor.g, mTextColor.b, 0);
        blendOnto(canvas, face, x + outline, y + outline, mTextColor.a);
        SDL_FreeSurface(face);
        // The count runs over the whole text, so the letters before this line are taken off: 10
        // coloured letters and a line starting at letter 7 leave 3 here.
        const int colored = mColoredLetters - line.firstLetter;
        if (colored > 0) {
            // Drawn from the same origin, the prefix covers exactly the first glyphs.
            const size_t bytes = TextLayout::prefixBytes(line.text, colored);
            SDL_Surface* prefix = mFont->render(std::string_view(line.text).substr(0, bytes), mLettersColor.r,
                                                mLettersColor.g, mLettersColor.b, 0);
            blendOnto(canvas, prefix, x + outline, y + outline, mTextColor.a);
            SDL_FreeSurface(prefix);
        }
    }
    if (mTexture) mTexture->updateWithImage(std::move(canvas));
    else mTexture = Texture2D::createWithImage(std::move(canvas));
}

std::string Label::getLettersWithoutGlyph() const { return mFont ? mFont->lettersWithoutGlyph(mText) : std::string(); }

// The pointer stays owned by the label and is null when there is nothing to show. A later redraw
// may drop the texture, so ask again rather than keep it.
Texture2D* Label::getTexture()
{
    if (mTextureDirty) redraw();
    return mTexture.get();
}

void Label::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags)
{
    if (!renderer) return;
    Texture2D* texture = getTexture();
    if (!texture) return;
    const Size& size = getContentSize();
    const Color4B color(getDisplayedColor(), getDisplayedOpacity());
    // Image rows run from the top down while the node's y grows upwards, so the corners at
    // size.height take texture row 0. The node's colour and opacity travel in the vertices, so
    // changing them needs no repaint.
    DrawVertex quad[4] = {
        {transform.applyToPoint(Vec2(0, size.height)), color, Vec2(0, 0)},
        {transform.applyToPoint(Vec2(size.width, size.height)), color, Vec2(1, 0)},
        {transform.applyToPoint(Vec2(0, 0)), color, Vec2(0, 1)},
        {transform.applyToPoint(Vec2(size.width, 0)), color, Vec2(1, 1)},
    };
    renderer->drawQuad(texture, BlendMode::Normal, quad);
}

}  // namespace eng
