/*
 * Lays out text as quads from a bitmap font's pages and draws them. Setting the text or alignment
 * rebuilds the letter list and the content size at once, while drawing only reads that list, so
 * the two must stay in step through relayout. Colour and opacity are read at draw time and need no
 * new layout. The font is loaded once during initialisation and has to be there before the first
 * layout.
 */
#include "engine/text/LabelBMFont.h"

#include <algorithm>

#include "engine/text/Utf8.h"

namespace eng {

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, TextHAlignment alignment)
{
    auto* label = new LabelBMFont();
    return autoreleaseIfInitialized(label, label->initWithFont(text, fntFile, alignment));
}

bool LabelBMFont::initWithFont(const std::string& text, const std::string& fntFile, TextHAlignment alignment)
{
    if (!Node::init()) return false;
    mFont = BMFont::load(fntFile);
    if (!mFont) return false;
    mFntFile = fntFile;
    mText = text;
    mAlignment = alignment;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    relayout();
    return true;
}

void LabelBMFont::setString(const std::string& text)
{
    if (text == mText) return;
    mText = text;
    relayout();
}

void LabelBMFont::setAlignment(TextHAlignment alignment)
{
    if (alignment == mAlignment) return;
    mAlignment = alignment;
    relayout();
}

// Rebuilds everything from mText in two passes, because the block's width and height are known
// only after the last line is read. With a line height of 20 and two lines, a 10 high glyph with
// yOffset 3 on the first line starts at y -13 and ends up at 27 after the shift by 40.
void LabelBMFont::relayout()
{
    mLetters.clear();
    if (!mFont) return;
    const float lineHeight = float(mFont->getLineHeight());
    // First pass in line-local x with the lines' tops at 0, -lineHeight, ...; then aligned and
    // moved up into the content box.
    struct Line
    {
        // Index into mLetters, not into the text: blanks and missing glyphs add no entry there.
        size_t firstLetter;
        float width;
    };
    std::vector<Line> lines{{0, 0.0f}};
    float penX = 0.0f;
    uint32_t previous = 0;
    for (size_t i = 0; i < mText.size();) {
        const uint32_t cp = uint32_t(utf8::next(mText, i));
        if (cp == '\n') {
            lines.back().width = penX;
            lines.push_back(Line{mLetters.size(), 0.0f});
            penX = 0.0f;
            // Kerning applies only between neighbours on the same line.
            previous = 0;
            continue;
        }
        const BMFont::Glyph* g = mFont->glyph(cp);
        if (!g) {
            previous = 0;
            continue;  // letters the font lacks are left out
        }
        if (previous) penX += float(mFont->kerning(previous, cp));
        const float top = -float(lines.size() - 1) * lineHeight - float(g->yOffset);
        // A glyph without a picture, such as a space, gets no quad but still moves the pen below.
        if (g->width > 0 && g->height > 0) {
            mLetters.push_back(Letter{Rect(penX + float(g->xOffset), top - float(g->height), float(g->width), float(g->height)),
                                      Rect(float(g->x), float(g->y), float(g->width), float(g->height)), g->page});
        }
        penX += float(g->xAdvance);
        previous = cp;
    }
    lines.back().width = penX;
    float width = 0.0f;
    for (const Line& l : lines) width = std::max(width, l.width);
    const float height = lineHeight * float(lines.size());
    for (size_t l = 0; l < lines.size(); ++l) {
        // A line's letters run up to the next line's first one; for an empty line both indices are
        // equal and nothing is moved.
        const size_t end = l + 1 < lines.size() ? lines[l + 1].firstLetter : mLetters.size();
        float shift = 0.0f;
        // With a block 100 wide, a line of 60 moves by 20 when centred and by 40 when
        // right-aligned.
        if (mAlignment == TextHAlignment::CENTER) shift = (width - lines[l].width) * 0.5f;
        if (mAlignment == TextHAlignment::RIGHT) shift = width - lines[l].width;
        for (size_t k = lines[l].firstLetter; k < end; ++k) mLetters[k].area.origin += Vec2(shift, height);
    }
    // Empty text still counts as one line, so the size is then 0 wide and one line high.
    setContentSize(Size(width, height));
}

void LabelBMFont::draw(Renderer* renderer, const AffineTransform& transform, uint32_t)
{
    if (!renderer || !mFont || mLetters.empty()) return;
    const Color4B color(getDisplayedColor(), getDisplayedOpacity());
    // One draw call per page, since a call takes a single texture; both buffers restart for each
    // page so that its indices count from 0.
    for (int page = 0; page < mFont->pageCount(); ++page) {
        Texture2D* texture = mFont->page(page);
        if (!texture) continue;
        const float w = float(texture->getPixelsWide()), h = float(texture->getPixelsHigh());
        mVertices.clear();
        mIndices.clear();
        for (const Letter& letter : mLetters) {
            if (letter.page != page) continue;
            const Rect& a = letter.area;
            const Rect& s = letter.source;
            const int base = int(mVertices.size());
            // Corners go top left, top right, bottom left, bottom right. The node's y points up
            // and the page's down, so the top edge takes the source's smallest y.
            mVertices.push_back({transform.applyToPoint(Vec2(a.getMinX(), a.getMaxY())), color, Vec2(s.getMinX() / w, s.getMinY() / h)});
            mVertices.push_back({transform.applyToPoint(Vec2(a.getMaxX(), a.getMaxY())), color, Vec2(s.getMaxX() / w, s.getMinY() / h)});
            mVertices.push_back({transform.applyToPoint(Vec2(a.getMinX(), a.getMinY())), color, Vec2(s.getMinX() / w, s.getMaxY() / h)});
            mVertices.push_back({transform.applyToPoint(Vec2(a.getMaxX(), a.getMinY())), color, Vec2(s.getMaxX() / w, s.getMaxY() / h)});
            // Two triangles with the same winding share the diagonal; the second letter of a page
            // gets 4, 5, 6 and 5, 7, 6.
            mIndices.insert(mIndices.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
        }
        if (!mIndices.empty())
            renderer->drawTriangles(texture, BlendMode::Normal, mVertices.data(), int(mVertices.size()), mIndices.data(),
                                    int(mIndices.size()));
    }
}

// Reports each loaded page of the font, even one that no current letter uses, and nothing when
// there is nothing to draw.
void LabelBMFont::addOwnTextures(std::vector<Texture2D*>& out) const
{
    if (!mFont || mLetters.empty()) return;
    for (int page = 0; page < mFont->pageCount(); ++page)
        if (Texture2D* texture = mFont->page(page)) out.push_back(texture);
}

}  // namespace eng
