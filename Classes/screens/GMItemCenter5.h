// An item of the centring list: a button with an active and an inactive look, the active one
// larger and opaque, shown by the item that stands in the middle of the list.
#pragma once

#include "Classes/ui/GMImageViewFrame.h"
#include "engine/ui/Widget.h"

#include <string>

class GMButtonFrame;

class GMItemCenter5 : public GMImageViewFrame
{
public:
    static GMItemCenter5* create();

    bool init() override;
    // Makes the item's button, showing the inactive pictures, centred in the item and tagged with
    // the item's tag so that its touch call-back can tell the items apart.
    void pushbackItem(const std::string& activeKey, const std::string& activeFrame, const std::string& inactiveKey,
                      const std::string& inactiveFrame, const eng::ui::Widget::ccWidgetTouchCallback& callback);
    // Active: the active pictures at scale 0.9, the item opaque and in front; inactive: the
    // inactive pictures at 0.7, the item at opacity 150 and behind. Nothing before pushbackItem.
    void actiItem(bool active);

    GMButtonFrame* getButton() const { return mButton; }

protected:
    GMItemCenter5() = default;

private:
    GMButtonFrame* mButton = nullptr;  // a child
    std::string mActiveKey, mActiveFrame, mInactiveKey, mInactiveFrame;
};
