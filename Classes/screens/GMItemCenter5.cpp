/*
 * Builds one list item as a frame with a single button inside, and switches that button between
 * two stored picture pairs. The item's tag has to be set before pushbackItem, which copies it to
 * the button once; actiItem then applies the look and can be called repeatedly.
 */
#include "Classes/screens/GMItemCenter5.h"

#include "Classes/core/GMConstants.h"
#include "Classes/ui/GMButtonFrame.h"

GMItemCenter5* GMItemCenter5::create()
{
    auto* item = new GMItemCenter5();
    return eng::autoreleaseIfInitialized(item, item->init());
}

bool GMItemCenter5::init()
{
    if (!GMImageViewFrame::init()) return false;
    // The inactive look dims the whole item, button included.
    setCascadeOpacityEnabled(true);
    loadFrameTexture(kKeySelectGame, "sg_btn_free.png");
    return true;
}

void GMItemCenter5::pushbackItem(const std::string& activeKey, const std::string& activeFrame,
                                 const std::string& inactiveKey, const std::string& inactiveFrame,
                                 const eng::ui::Widget::ccWidgetTouchCallback& callback)
{
    // The new button is made before the old one is removed, so a failed creation leaves the
    // earlier button and its pictures in place.
    GMButtonFrame* button = GMButtonFrame::create(inactiveKey, inactiveFrame, inactiveKey, inactiveFrame);
    if (!button) return;
    if (mButton) mButton->removeFromParent();
    mButton = button;
    mActiveKey = activeKey;
    mActiveFrame = activeFrame;
    mInactiveKey = inactiveKey;
    mInactiveFrame = inactiveFrame;
    mButton->addTouchEventListener(callback);
    const eng::Size& size = getContentSize();
    mButton->setPosition(eng::Vec2(size.width / 2, size.height / 2));
    addChild(mButton);
    // Until actiItem runs, the button shows the inactive pictures without the inactive scale or
    // opacity.
    mButton->setTag(getTag());
}

void GMItemCenter5::actiItem(bool active)
{
    if (!mButton) return;
    const std::string& key = active ? mActiveKey : mInactiveKey;
    const std::string& frame = active ? mActiveFrame : mInactiveFrame;
    mButton->loadFrameTextureNormal(key, frame);
    mButton->loadFrameTexturePressed(key, frame);
    mButton->setScale(active ? 0.9f : 0.7f);
    setOpacity(active ? 255 : 150);
    setLocalZOrder(active ? 10 : 1);
}
