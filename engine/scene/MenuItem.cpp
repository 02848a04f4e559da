#include "engine/scene/MenuItem.h"

namespace eng {

MenuItem* MenuItem::create(const Callback& callback)
{
    auto* item = new MenuItem();
    return autoreleaseIfInitialized(item, item->initWithCallback(callback));
}

bool MenuItem::initWithCallback(const Callback& callback)
{
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    mCallback = callback;
    return true;
}

void MenuItem::activate()
{
    if (!mEnabled || !mCallback) return;
    RefPtr<Ref> keep(this);  // the call-back may remove the menu and this item with it
    Callback callback = mCallback;
    callback(this);
}

}  // namespace eng
