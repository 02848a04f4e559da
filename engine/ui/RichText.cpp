/*
 * Turns a list of text and picture elements into positioned child nodes under mHolder. Edits and
 * relevant size changes only set mDirty; the layout runs in formatText, reached from visit,
 * getTextSize and getLineCount, and does nothing while clean. It first breaks the elements into
 * lines of measured pieces, then sums the line heights, updates the widget's size and places the
 * pieces from the top down. getVirtualRendererSize returns the last result without laying out, so
 * it lags behind an edit until one of those calls.
 */
#include "engine/ui/RichText.h"

#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/text/Label.h"
#include "engine/text/TtfFont.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace eng::ui {

RichElementText* RichElementText::create(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
                                         const std::string& fontFile, float fontSize)
{
    auto* element = new RichElementText(tag, color, opacity, text, fontFile, fontSize);
    element->autorelease();
    return element;
}

RichElementImage::RichElementImage(int tag, const Color3B& color, uint8_t opacity, SpriteFrame* frame, float width,
                                   float height)
    : RichElement(Type::IMAGE, tag, color, opacity), mFrame(frame), mWidth(std::max(0.0f, width)),
      mHeight(std::max(0.0f, height))
{
}

RichElementImage* RichElementImage::create(int tag, const Color3B& color, uint8_t opacity, SpriteFrame* frame,
                                           float width, float height)
{
    auto* element = new RichElementImage(tag, color, opacity, frame, width, height);
    element->autorelease();
    return element;
}

RichText* RichText::create()
{
    auto* text = new RichText();
    return autoreleaseIfInitialized(text, text->init());
}

bool RichText::init()
{
    if (!Widget::init()) return false;
    // Made after Widget::init, so a size change during that call comes before mHolder exists;
    // onSizeChanged is fine with this because it only touches mDirty.
    mHolder = Node::create();
    addChild(mHolder);
    return true;
}

void RichText::pushBackElement(RichElement* element)
{
    if (!element) return;
    mElements.pushBack(element);
    mDirty = true;
}

void RichText::insertElement(RichElement* element, long index)
{
    if (!element) return;
    // Clamped while still signed: -3 inserts at the front and 99 in a list of 4 appends.
    // removeElement instead ignores an index out of range.
    index = std::clamp(index, 0L, long(mElements.size()));
    mElements.insert(size_t(index), element);
    mDirty = true;
}

void RichText::removeElement(long index)
{
    if (index < 0 || index >= long(mElements.size())) return;
    mElements.erase(size_t(index));
    mDirty = true;
}

void RichText::setVerticalSpace(float space)
{
    mVerticalSpace = std::max(0.0f, space);
    mDirty = true;
}

void RichText::onSizeChanged()
{
    Widget::onSizeChanged();
    // A new width wraps differently; in the adapted mode the size is the layout's own result.
    if (!isIgnoreContentAdaptWithSize()) mDirty = true;
}

namespace {

struct Piece
{
    Node* node;
    float width;
    float height;
};

// Letters of `text` that fit in `room` pixels: at least one, so a line always advances.
size_t fittingBytes(const TtfFont& font, std::string_view text, float room)
{
    // Rounds down to whole pixels, so 12.9 of room counts as 12, and any deficit counts as -1.
    return font.fittingBytes(text, int(std::floor(std::max(room, -1.0f))));
}

}  // namespace

void RichText::formatText()
{
    if (!mDirty) return;
    mDirty = false;
    mHolder->removeAllChildren();
    // A custom width of 0 also means no wrapping, or each letter would get a line of its own.
    const bool wraps = !isIgnoreContentAdaptWithSize() && getCustomSize().width > 0;
    const float wrapWidth = wraps ? getCustomSize().width : 0;

    std::vector<std::vector<Piece>> lines(1);
    float lineWidth = 0;
    auto newLine = [&] {
        lines.emplace_back();
        lineWidth = 0;
    };
    auto place = [&](Node* node, float width, float height) {
        // With a wrap width of 100 and 80 used, a picture 30 wide starts a new line. At the start
        // of a line a picture is accepted at any width, since another line would give it no more
        // room.
        if (wraps && lineWidth > 0 && lineWidth + width > wrapWidth) newLine();
        lines.back().push_back({node, width, height});
        lineWidth += width;
    };

    for (RichElement* element : mElements) {
        if (element->getType() == RichElement::Type::IMAGE) {
            auto* image = static_cast<RichElementImage*>(element);
            Node* node = nullptr;
            if (SpriteFrame* frame = image->getSpriteFrame()) {
                Sprite* sprite = Sprite::createWithSpriteFrame(frame);
                // Guards the divisions below. A frame 64 wide shown at width 32 gets a scale of
                // 0.5.
                if (sprite && sprite->getContentSize().width > 0 && sprite->getContentSize().height > 0) {
                    sprite->setScaleX(image->getWidth() / sprite->getContentSize().width);
                    sprite->setScaleY(image->getHeight() / sprite->getContentSize().height);
                }
                node = sprite;
            }
            if (!node) node = Node::create();  // keeps the picture's place
            node->setColor(image->getColor());
            node->setOpacity(image->getOpacity());
            place(node, image->getWidth(), image->getHeight());
            continue;
        }
        auto* run = static_cast<RichElementText*>(element);
        auto font = TtfFont::get(FileUtils::getInstance()->fullPathForFilename(run->getFontFile()),
                                 int(std::lround(run->getFontSize())));
        // A run whose font cannot be loaded is left out and takes no room.
        if (!font) continue;
        // A view into the element's own string, which has to stay unchanged while the loop
        // consumes it from the front.
        std::string_view rest = run->getText();
        while (!rest.empty()) {
            const size_t newline = rest.find('\n');
            std::string_view segment = rest.substr(0, newline);
            if (wraps) {
                const float room = wrapWidth - lineWidth;
                // Takes at least one letter even when room is too small, which is why the width is
                // measured again below. With 95 of 100 used and a letter 12 wide, 12 > 5 sends it
                // to a new line, where the whole 100 is available.
                size_t bytes = fittingBytes(*font, segment, room);
                // Not even one letter fits after other pieces: go on on a new line.
                if (lineWidth > 0 && float(font->measure(segment.substr(0, bytes))) > room) {
                    newLine();
                    bytes = fittingBytes(*font, segment, wrapWidth);
                }
                segment = segment.substr(0, bytes);
            }
            if (!segment.empty()) {
                Label* label = Label::createWithTTF(std::string(segment), run->getFontFile(), run->getFontSize());
                if (label) {
                    label->setTextColor(Color4B(run->getColor(), run->getOpacity()));
                    // An explicit line end does not widen the line; the advance is the font's.
                    const float advance = float(font->measure(segment));
                    lines.back().push_back({label, advance, label->getContentSize().height});
                    lineWidth += advance;
                }
            }
            // Consumed even when no label could be made, so the loop still moves forward.
            rest.remove_prefix(segment.size());
            // A line end right after a full line is taken here, so the two together make one break
            // and not two.
            if (!rest.empty() && rest.front() == '\n') {
                rest.remove_prefix(1);
                newLine();
            } else if (!rest.empty()) {
                newLine();  // the rest did not fit
            }
        }
    }

    // Heights, then pieces placed from the top, each on its line's bottom.
    std::vector<float> heights;
    // Needs a pass of its own: pieces stand on their line's bottom, which is unknown until the
    // line's tallest piece is.
    float total = 0, widest = 0;
    for (const auto& line : lines) {
        float height = 0, width = 0;
        for (const Piece& piece : line) {
            height = std::max(height, piece.height);
            width += piece.width;
        }
        heights.push_back(height);
        total += height;
        widest = std::max(widest, width);
    }
    if (lines.size() > 1) total += mVerticalSpace * float(lines.size() - 1);
    // Rounded up to whole units, so a total of 20.4 becomes 21 and no fraction of a line is cut
    // off. Set before the size update, so getVirtualRendererSize already gives the new extent
    // during it.
    mTextSize = Size(std::ceil(widest), std::ceil(total));
    // A trailing line end opens a last line with nothing on it, which is not counted: "a" followed
    // by a line end is one line.
    mLineCount = lines.back().empty() && lines.size() > 1 ? int(lines.size()) - 1 : int(lines.size());
    if (lines.size() == 1 && lines[0].empty()) mLineCount = 0;
    updateContentSizeWithTextureSize(mTextSize);
    mDirty = false;  // a size change above must not undo this layout

    // Heights 20 and 30 with a space of 5 total 55: the first line's bottom is at 35, the next
    // starts at 30 and ends at 0. In a fixed-size widget lower than its text, the last lines run
    // below 0.
    float top = isIgnoreContentAdaptWithSize() ? mTextSize.height : getContentSize().height;
    for (size_t i = 0; i < lines.size(); ++i) {
        const float bottom = top - heights[i];
        float x = 0;
        for (const Piece& piece : lines[i]) {
            piece.node->setAnchorPoint(Vec2::ZERO);
            piece.node->setPosition(Vec2(x, bottom));
            mHolder->addChild(piece.node);
            x += piece.width;
        }
        top = bottom - mVerticalSpace;
    }
}

Size RichText::getTextSize()
{
    formatText();
    return mTextSize;
}

int RichText::getLineCount()
{
    formatText();
    return mLineCount;
}

void RichText::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags)
{
    // Laid out before the base draws the children, so an edit shows in the same frame.
    formatText();
    Widget::visit(renderer, parentTransform, parentFlags);
}

}  // namespace eng::ui
