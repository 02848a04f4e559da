/*
 * Draws a string through a Label that the widget holds but does not add as a child. The setters
 * here change the label and then call textChanged(), which offers the label's new size to Widget.
 * draw() then places, tints and draws the label by hand.
 */
#include "engine/ui/Text.h"

namespace eng::ui {

Text* Text::create()
{
    auto* text = new Text();
    return autoreleaseIfInitialized(text, text->init());
}

Text* Text::create(const std::string& text, const std::string& fontFile, float fontSize)
{
    Text* widget = create();
    if (widget) {
        widget->mLabel->setTTFConfig(TTFConfig(fontFile, fontSize));
        widget->setString(text);
    }
    return widget;
}

bool Text::init()
{
    // The label comes first because Widget::init() asks for getVirtualRendererSize(), which reads
    // it.
    mLabel = Label::create();
    if (!mLabel || !Widget::init()) return false;
    mLabel->setAnchorPoint(Vec2::ZERO);
    return true;
}

void Text::setString(const std::string& text)
{
    mLabel->setString(text);
    textChanged();
}

void Text::setFontName(const std::string& fontFile)
{
    TTFConfig config = mLabel->getTTFConfig();
    config.fontFilePath = fontFile;
    mLabel->setTTFConfig(config);
    textChanged();
}

void Text::setFontSize(float size)
{
    TTFConfig config = mLabel->getTTFConfig();
    config.fontSize = size;
    // With no font file the new size is not kept, so a font has to be named first.
    if (!config.fontFilePath.empty()) mLabel->setTTFConfig(config);
    textChanged();
}

void Text::setTextAreaSize(const Size& size)
{
    mLabel->setDimensions(size.width, size.height);
    textChanged();
}

void Text::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags)
{
    // The label fills the widget's box from its corner; a size given by the caller is a box the
    // text is centred in.
    const Size& size = getContentSize();
    const Size& own = mLabel->getContentSize();
    // A label 120 wide in a box 200 wide starts at 40; equal sizes give 0.
    mLabel->setPosition((size.width - own.width) * 0.5f, (size.height - own.height) * 0.5f);
    mLabel->setColor(getDisplayedColor());
    mLabel->setOpacity(getDisplayedOpacity());
    mLabel->draw(renderer, transform * mLabel->getNodeToParentTransform(), flags);
}

}  // namespace eng::ui
