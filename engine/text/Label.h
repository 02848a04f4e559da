// A text node drawn with a TTF font: UTF-8 text, text colour apart from the node colour, outline,
// wrapping by word or by letter, alignment, line height, clamping to a box and a colour for the
// first letters. The text is laid out when it changes (so the content size is right at once and
// the same with or without a window) and redrawn into its texture only when the look changes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/HasText.h"
#include "engine/scene/Node.h"
#include "engine/scene/Texture2D.h"
#include "engine/text/TextLayout.h"

namespace eng {

class TtfFont;

enum class TextHAlignment
{
    LEFT,
    CENTER,
    RIGHT,
};

enum class TextVAlignment
{
    TOP,
    CENTER,
    BOTTOM,
};

struct TTFConfig
{
    std::string fontFilePath;
    float fontSize = 12.0f;
    int outlineSize = 0;

    TTFConfig(const std::string& path = "", float size = 12.0f, int outline = 0)
        : fontFilePath(path), fontSize(size), outlineSize(outline) {}
};

class Label : public Node, public HasText
{
public:
    enum class Overflow
    {
        NONE,   // the box grows with the text (or, with dimensions, the text may spill)
        CLAMP,  // with dimensions: what lies outside the box is cut off
    };

    static Label* create();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0);

    bool init() override;

    // Applies font file and size and the config's outline size: re-applying a config therefore
    // drops an outline set before with enableOutline. False when the font cannot be opened.
    bool setTTFConfig(const TTFConfig& config);
    const TTFConfig& getTTFConfig() const { return mConfig; }

    void setString(const std::string& text);
    const std::string& getString() const { return mText; }
    std::string getShownText() const override { return mText; }
    int getStringLength() const { return TextLayout::letterCount(mText); }
    int getStringNumLines() const { return int(mLines.size()); }

    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return mTextColor; }
    // Width in pixels; a negative width keeps the current one (1 when there was none).
    void enableOutline(const Color4B& color, int outlineSize = -1);
    void disableEffect();
    int getOutlineSize() const { return mConfig.outlineSize; }
    const Color4B& getOutlineColor() const { return mOutlineColor; }

    // Wrapping width; 0 turns wrapping off. The content width then follows the text.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return mMaxLineWidth; }
    // A fixed box: the width wraps the text, a height above 0 fixes the height too.
    void setDimensions(float width, float height);
    void setWidth(float width) { setDimensions(width, mDimensions.height); }
    const Size& getDimensions() const { return mDimensions; }
    // True: wrap between any two letters; false: between words.
    void setLineBreakWithoutSpace(bool byLetter);
    void setAlignment(TextHAlignment h) { setAlignment(h, mVAlignment); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, mVAlignment); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(mHAlignment, v); }
    TextHAlignment getHorizontalAlignment() const { return mHAlignment; }
    TextVAlignment getVerticalAlignment() const { return mVAlignment; }
    // Distance between baselines in pixels; 0 means the font's own.
    void setLineHeight(float height);
    float getLineHeight() const;
    void setOverflow(Overflow overflow);
    Overflow getOverflow() const { return mOverflow; }
    // The first `count` letters in this colour instead of the text colour (0 turns it off).
    void setLettersColor(int count, const Color3B& color);

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

    // The letters of the text the font has no glyph for (empty when the font draws them all).
    std::string getLettersWithoutGlyph() const;
    // The laid-out text's own extent, outline included: larger than the content size when a fixed
    // box cuts it.
    Size getTextSize() const { return Size(float(mTextWidth), float(mTextHeight)); }

    // The texture the text is drawn into (null for empty text); drawn on demand.
    Texture2D* getTexture();
    // How often the text has been drawn into the texture (tests check that nothing redraws it
    // needlessly).
    int getRedrawCount() const { return mRedrawCount; }

protected:
    Label() = default;

private:
    void relayout();
    void redraw();

    std::string mText;
    TTFConfig mConfig;
    std::shared_ptr<TtfFont> mFont;
    Color4B mTextColor = Color4B::WHITE;
    Color4B mOutlineColor = Color4B::BLACK;
    float mMaxLineWidth = 0.0f;
    Size mDimensions;
    bool mWrapByLetter = false;
    TextHAlignment mHAlignment = TextHAlignment::LEFT;
    TextVAlignment mVAlignment = TextVAlignment::TOP;
    float mLineHeight = 0.0f;
    Overflow mOverflow = Overflow::NONE;
    int mColoredLetters = 0;
    Color3B mLettersColor = Color3B::WHITE;

    std::vector<TextLine> mLines;
    int mTextWidth = 0;   // width of the widest laid-out line, outline included
    int mTextHeight = 0;  // height of the laid-out lines, outline included
    RefPtr<Texture2D> mTexture;
    bool mTextureDirty = true;
    int mRedrawCount = 0;
};

}  // namespace eng
