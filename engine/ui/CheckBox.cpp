/*
 * Runs a tick box from loading its pictures through touch to drawing. Loading a background also
 * passes the size from getVirtualRendererSize on to the widget; the other pictures do not touch
 * the size. A touch released on the highlighted box flips mSelected and goes through
 * dispatchSelectChangedEvent to the listener, then to the base class. No current picture is
 * stored: draw chooses it anew from the bright, highlighted and selected states.
 */
#include "engine/ui/CheckBox.h"

#include "engine/events/Touch.h"

namespace eng::ui {

CheckBox* CheckBox::create()
{
    auto* box = new CheckBox();
    return autoreleaseIfInitialized(box, box->init());
}

CheckBox* CheckBox::create(const std::string& background, const std::string& cross, TextureResType type)
{
    CheckBox* box = create();
    if (box) {
        box->loadTextureBackGround(background, type);
        box->loadTextureFrontCross(cross, type);
    }
    return box;
}

bool CheckBox::init()
{
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void CheckBox::loadTextureBackGround(const std::string& name, TextureResType type)
{
    // An empty name leaves the picture as it was, so create can be given an empty string for
    // either picture.
    if (name.empty()) return;
    mBackground.load(name, type);
    updateContentSizeWithTextureSize(getVirtualRendererSize());
}

void CheckBox::loadTextureBackGround(SpriteFrame* frame)
{
    mBackground.setFrame(frame);
    updateContentSizeWithTextureSize(getVirtualRendererSize());
}

void CheckBox::loadTextureBackGroundSelected(const std::string& name, TextureResType type)
{
    if (!name.empty()) mBackgroundSelected.load(name, type);
}

void CheckBox::loadTextureFrontCross(const std::string& name, TextureResType type)
{
    if (!name.empty()) mCross.load(name, type);
}

void CheckBox::loadTextureBackGroundDisabled(const std::string& name, TextureResType type)
{
    if (!name.empty()) mBackgroundDisabled.load(name, type);
}

void CheckBox::loadTextureFrontCrossDisabled(const std::string& name, TextureResType type)
{
    if (!name.empty()) mCrossDisabled.load(name, type);
}

Size CheckBox::getVirtualRendererSize() const
{
    // Without a background the cross gives the size, though loading a cross does not itself update
    // the content size.
    return mBackground.empty() ? mCross.getOriginalSize() : mBackground.getOriginalSize();
}

void CheckBox::onTouchEnded(Touch* touch, Event* event)
{
    // The listener may release the box; this reference keeps it alive until the base call below is
    // done.
    RefPtr<CheckBox> keep(this);
    // Toggle before the plain call-backs run, so they see the new state.
    const bool released = isHighlighted() && hitTest(touch->getLocation());
    if (released) {
        mSelected = !mSelected;
        dispatchSelectChangedEvent(mSelected);
    }
    Widget::onTouchEnded(touch, event);
}

void CheckBox::dispatchSelectChangedEvent(bool selected)
{
    RefPtr<CheckBox> keep(this);
    if (mCallback) mCallback(this, selected ? EventType::SELECTED : EventType::UNSELECTED);
}

void CheckBox::draw(Renderer* renderer, const AffineTransform& transform, uint32_t)
{
    const Rect area(Vec2::ZERO, getContentSize());
    const Color3B color = getDisplayedColor();
    const uint8_t opacity = getDisplayedOpacity();
    const bool disabled = !isBright();
    WidgetPicture* back = &mBackground;
    // A missing disabled picture falls through to the next test, so a box that is not bright can
    // still show the selected background while highlighted.
    if (disabled && !mBackgroundDisabled.empty()) back = &mBackgroundDisabled;
    else if (isHighlighted() && !mBackgroundSelected.empty()) back = &mBackgroundSelected;
    back->draw(renderer, transform, area, color, opacity);
    if (mSelected) {
        WidgetPicture* cross = disabled && !mCrossDisabled.empty() ? &mCrossDisabled : &mCross;
        cross->draw(renderer, transform, area, color, opacity);
    }
}

}  // namespace eng::ui
