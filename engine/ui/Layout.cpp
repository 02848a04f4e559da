/*
 * Draws a background and then the held widgets, clipped on request, after bringing a stale
 * arrangement up to date. requestDoLayout only sets a flag; the work waits for the next visit,
 * where doLayout, which subclasses override, clears it.
 */
#include "engine/ui/Layout.h"

#include "engine/render/Renderer.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/WidgetPicture.h"

namespace eng::ui {

Layout* Layout::create()
{
    auto* layout = new Layout();
    return autoreleaseIfInitialized(layout, layout->init());
}

bool Layout::init()
{
    if (!Widget::init()) return false;
    // A layout is a container: sized by its caller and placed by its corner.
    ignoreContentAdaptWithSize(false);
    setContentSize(Size::ZERO);
    setAnchorPoint(Vec2::ZERO);
    return true;
}

uint8_t Layout::getDisplayedBackGroundOpacity() const
{
    // Adding 127 before dividing rounds to the nearest value: 100 times 50 gives 5127 / 255 = 20,
    // where plain division would give 19.
    return static_cast<uint8_t>((unsigned(mBackGroundOpacity) * getDisplayedOpacity() + 127) / 255);
}

void Layout::setBackGroundImage(const std::string& name, TextureResType type) { mBackGroundImage.load(name, type); }

void Layout::setBackGroundImage(SpriteFrame* frame) { mBackGroundImage.setFrame(frame); }

void Layout::requestDoLayout()
{
    mDoLayoutDirty = true;
    // The inner container of a scroll view speaks for the view: its items changed size.
    auto* view = dynamic_cast<ScrollView*>(getParent());
    // The call is virtual, so a list that owns this container marks itself for laying out its
    // items.
    if (view && view->getInnerContainer() == this) view->requestDoLayout();
}

Rect Layout::clippingRect(const AffineTransform& worldTransform) const
{
    return worldTransform.applyToRect(Rect(Vec2::ZERO, getContentSize()));
}

void Layout::drawBackground(Renderer* renderer, const AffineTransform& transform)
{
    const Rect area(Vec2::ZERO, getContentSize());
    if (mColorType == BackGroundColorType::SOLID)
        WidgetPicture::drawSolidRect(renderer, transform, area, Color4B(mBackGroundColor, getDisplayedBackGroundOpacity()));
    if (renderer && !mBackGroundImage.empty())
        mBackGroundImage.draw(renderer, transform, area, getDisplayedColor(), getDisplayedOpacity());
}

void Layout::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags)
{
    if (!isVisible()) return;
    // Runs before anything is drawn, so this frame shows the new arrangement. A hidden layout has
    // already returned and stays marked.
    if (mDoLayoutDirty) doLayout();
    const AffineTransform transform = parentTransform * getNodeToParentTransform();
    drawBackground(renderer, transform);
    if (renderer && mClippingEnabled) {
        renderer->pushScissor(clippingRect(transform));
        // The base takes the parent's transform, not the combined one used for the background.
        Widget::visit(renderer, parentTransform, parentFlags);
        renderer->popScissor();
    } else {
        Widget::visit(renderer, parentTransform, parentFlags);
    }
}

}  // namespace eng::ui
