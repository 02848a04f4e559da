// A horizontal swipe carousel of picture items: the centre item at full size in front, the others
// closer together, smaller, fainter, further back and turned the further they stand from it; a
// drag moves it, a release snaps it to an item and a tap on the centre item activates that item.
#pragma once

#include "Classes/ui/LOLItem.h"
#include "engine/base/Vector.h"
#include "engine/scene/Layer.h"

#include <functional>

namespace eng {
class Event;
class Touch;
}  // namespace eng

class LOLMenu : public eng::Layer
{
public:
    static constexpr float kAnimationSeconds = 0.3f;
    static constexpr float kTapSlop = 3.0f;  // points of sideways movement a tap may have
    static constexpr char kAnimationEndKey[] = "LOLMenu::actionEndCallBack";

    static LOLMenu* create();
    ~LOLMenu() override;

    bool init() override;

    // Every addition brings the first item back to the centre.
    void addMenuItem(LOLItem* item);
    void removeAllItem();
    // Any index is taken; one outside the items leaves none at the centre.
    void setCurrentDisplayItem(int index);
    // The item at the position's integer part (toward zero), or null outside the items.
    LOLItem* getCurrentItem() const;
    float getIndex() const { return mPosition; }
    void setIndex(int index);
    void reset();
    // Snaps the position to an item: up from a fraction of 0.6 forward, from 0.4 otherwise.
    void rectify(bool forward);
    // w * x / (|x| + 1.7): odd in x, 0 at 0, tending to +-w.
    static float calcFunction(float x, float w);
    void updatePosition();
    void updatePositionWithAnimation();
    void actionEndCallBack(float dt);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);

    const eng::Vector<LOLItem*>& getItems() const { return mItems; }
    LOLItem* getSelectedItem() const { return mSelectedItem; }
    bool getTapFlag() const { return mTap; }

protected:
    LOLMenu() = default;

private:
    // Where item i stands for the current position.
    struct Layout
    {
        eng::Vec2 place;
        int zOrder;
        float scale;
        uint8_t opacity;
        float startAngle;  // the turn starts where the previous position left the item
        float endAngle;
    };
    Layout layoutOf(int index) const;
    bool isCentre(int index) const;
    void stopItems();
    // Stops every item, hands each its layout, then tells it whether it stands at the centre.
    void layOut(const std::function<void(LOLItem*, const Layout&)>& apply);

    float mPosition = 0.0f;
    float mLastPosition = 0.0f;
    eng::Vector<LOLItem*> mItems;
    LOLItem* mSelectedItem = nullptr;  // not retained: one of mItems, cleared with them
    bool mTap = true;
};
