/*
 * Both loading paths store the new picture first and then go through pictureChanged, so the
 * widget's size follows the picture whichever way it came. Drawing fills the widget's whole
 * content rectangle, tinted with the displayed colour and opacity.
 */
#include "engine/ui/ImageView.h"

namespace eng::ui {

ImageView* ImageView::create()
{
    auto* view = new ImageView();
    return autoreleaseIfInitialized(view, view->init());
}

ImageView* ImageView::create(const std::string& name, TextureResType type)
{
    ImageView* view = create();
    if (view) view->loadTexture(name, type);
    return view;
}

ImageView* ImageView::create(SpriteFrame* frame)
{
    ImageView* view = create();
    if (view) view->loadTexture(frame);
    return view;
}

bool ImageView::init() { return Widget::init(); }

void ImageView::loadTexture(const std::string& name, TextureResType type)
{
    // An empty name keeps the present picture and size.
    if (name.empty()) return;
    mPicture.load(name, type);
    pictureChanged();
}

void ImageView::loadTexture(SpriteFrame* frame)
{
    mPicture.setFrame(frame);
    pictureChanged();
}

void ImageView::pictureChanged() { updateContentSizeWithTextureSize(mPicture.getOriginalSize()); }

void ImageView::setScale9Enabled(bool enabled)
{
    // Asking for the present state must not run the switch handling in scale9Switched again.
    if (enabled == mPicture.isScale9Enabled()) return;
    mPicture.setScale9Enabled(enabled);
    scale9Switched(enabled);
}

void ImageView::draw(Renderer* renderer, const AffineTransform& transform, uint32_t)
{
    mPicture.draw(renderer, transform, Rect(Vec2::ZERO, getContentSize()), getDisplayedColor(), getDisplayedOpacity());
}

}  // namespace eng::ui
