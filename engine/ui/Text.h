// A text widget: a TTF label that can take touches like any widget, sized by its text or by a
// text area given to it.
#pragma once

#include "engine/scene/HasText.h"
#include "engine/text/Label.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class Text : public Widget, public HasText
{
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontFile, float fontSize);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return mLabel->getString(); }
    std::string getShownText() const override { return mLabel->getString(); }
    int getStringLength() const { return mLabel->getStringLength(); }
    void setFontName(const std::string& fontFile);
    const std::string& getFontName() const { return mLabel->getTTFConfig().fontFilePath; }
    void setFontSize(float size);
    float getFontSize() const { return mLabel->getTTFConfig().fontSize; }
    void setTextColor(const Color4B& color) { mLabel->setTextColor(color); }
    const Color4B& getTextColor() const { return mLabel->getTextColor(); }
    void enableOutline(const Color4B& color, int size = 1) { mLabel->enableOutline(color, size); }
    void disableEffect() { mLabel->disableEffect(); }
    // A fixed box the text wraps in (zero: one line as long as the text).
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const { return mLabel->getDimensions(); }
    void setTextHorizontalAlignment(TextHAlignment alignment) { mLabel->setHorizontalAlignment(alignment); }
    void setTextVerticalAlignment(TextVAlignment alignment) { mLabel->setVerticalAlignment(alignment); }
    Label* getVirtualRenderer() const { return mLabel.get(); }

    Size getVirtualRendererSize() const override { return mLabel->getContentSize(); }
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    Text() = default;

private:
    void textChanged() { updateContentSizeWithTextureSize(mLabel->getContentSize()); }

    RefPtr<Label> mLabel;
};

}  // namespace eng::ui
