/*
 * Shows one of three pictures, normal, pressed or disabled, with an optional title centred on top.
 * The normal picture sets the button's natural size, and the other two are drawn into the same
 * area. The title label is created on first use and is not added as a child: draw places, scales
 * and tints it by hand each time. The bright and highlighted states of the widget decide which
 * picture and zoom are used.
 */
#include "engine/ui/Button.h"

namespace eng::ui {

Button* Button::create()
{
    auto* button = new Button();
    return autoreleaseIfInitialized(button, button->init());
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type)
{
    Button* button = create();
    // Loading comes after init because the normal picture updates the widget's content size.
    if (button) button->loadTextures(normal, pressed, disabled, type);
    return button;
}

bool Button::init()
{
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type)
{
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type)
{
    // An empty name keeps the picture as it is, so a button can be created with only a normal
    // picture; draw then falls back to that one.
    if (name.empty()) return;
    mNormal.load(name, type);
    normalChanged();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type)
{
    if (!name.empty()) mPressed.load(name, type);
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type)
{
    if (!name.empty()) mDisabled.load(name, type);
}

void Button::loadTextureNormal(SpriteFrame* frame)
{
    // Unlike the overload by name, this passes the frame on unconditionally, null included.
    mNormal.setFrame(frame);
    normalChanged();
}

void Button::loadTexturePressed(SpriteFrame* frame) { mPressed.setFrame(frame); }
void Button::loadTextureDisabled(SpriteFrame* frame) { mDisabled.setFrame(frame); }

void Button::normalChanged() { updateContentSizeWithTextureSize(mNormal.getOriginalSize()); }

// The natural size: the normal picture's if there is one, else that of a non-empty title, else
// zero.
Size Button::getVirtualRendererSize() const
{
    if (!mNormal.empty()) return mNormal.getOriginalSize();
    // A button without a picture is as large as its title.
    if (mTitle && !mTitle->getString().empty()) return mTitle->getContentSize();
    return Size::ZERO;
}

void Button::setScale9Enabled(bool enabled)
{
    // The normal picture speaks for all three, as they are only switched together here.
    if (enabled == mNormal.isScale9Enabled()) return;
    for (WidgetPicture* p : {&mNormal, &mPressed, &mDisabled}) p->setScale9Enabled(enabled);
    scale9Switched(enabled);
}

void Button::setCapInsets(const Rect& insets)
{
    for (WidgetPicture* p : {&mNormal, &mPressed, &mDisabled}) p->setCapInsets(insets);
}

// Creates the label on demand, so the title setters can be called in any order with respect to the
// pictures.
Label* Button::getTitleLabel()
{
    if (!mTitle) {
        mTitle = Label::create();
        mTitle->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    }
    return mTitle.get();
}

void Button::setTitleText(const std::string& text)
{
    getTitleLabel()->setString(text);
    // Only a button without a normal picture that follows its content is resized by its text;
    // otherwise the title has no say in the size.
    if (isIgnoreContentAdaptWithSize() && mNormal.empty()) updateContentSizeWithTextureSize(getVirtualRendererSize());
}

// The title getters do not create the label: without one they give empty text, white and a font
// size of 0.
std::string Button::getTitleText() const { return mTitle ? mTitle->getString() : std::string(); }
void Button::setTitleColor(const Color3B& color) { getTitleLabel()->setTextColor(Color4B(color, 255)); }
Color3B Button::getTitleColor() const { return mTitle ? Color3B(mTitle->getTextColor()) : Color3B::WHITE; }

void Button::setTitleFontName(const std::string& fontFile)
{
    Label* title = getTitleLabel();
    // Working on a copy of the current config keeps the font size when only the file changes.
    TTFConfig config = title->getTTFConfig();
    config.fontFilePath = fontFile;
    title->setTTFConfig(config);
}

void Button::setTitleFontSize(float size)
{
    Label* title = getTitleLabel();
    TTFConfig config = title->getTTFConfig();
    config.fontSize = size;
    // Takes effect only once a font file is set, so the font name has to come before the size.
    if (!config.fontFilePath.empty()) title->setTTFConfig(config);
}

float Button::getTitleFontSize() const { return mTitle ? mTitle->getTTFConfig().fontSize : 0.0f; }

// Makes the same choice as draw: a button that is not bright ignores the highlight and shows the
// disabled picture, or the normal one if that is empty.
SpriteFrame* Button::getShownFrame() const
{
    if (!isBright()) return mDisabled.empty() ? mNormal.getFrame() : mDisabled.getFrame();
    if (isHighlighted() && !mPressed.empty()) return mPressed.getFrame();
    return mNormal.getFrame();
}

float Button::getShownZoom() const
{
    // A mZoomScale of 0.1 gives 1.1 while pressed; a button that is not bright stays at 1.
    return isBright() && isHighlighted() && mPressedActionEnabled ? 1.0f + mZoomScale : 1.0f;
}

void Button::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags)
{
    WidgetPicture* shown = &mNormal;
    if (!isBright() && !mDisabled.empty()) shown = &mDisabled;
    else if (isBright() && isHighlighted() && !mPressed.empty()) shown = &mPressed;
    const Rect area(Vec2::ZERO, getContentSize());
    const float zoom = getShownZoom();
    shown->draw(renderer, transform, area, getDisplayedColor(), getDisplayedOpacity(), zoom);
    if (mTitle && !mTitle->getString().empty()) {
        // Position, scale, colour and opacity set on the title from outside are overwritten here
        // on each draw. The text colour is separate from the node colour, so it survives the tint.
        mTitle->setPosition(area.getMidX(), area.getMidY());
        mTitle->setScale(zoom);
        mTitle->setColor(getDisplayedColor());
        mTitle->setOpacity(getDisplayedOpacity());
        // The position and scale just set reach the screen through this transform, so they must be
        // set before it is taken.
        mTitle->draw(renderer, transform * mTitle->getNodeToParentTransform(), flags);
    }
}

}  // namespace eng::ui
