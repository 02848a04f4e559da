// A scroll view that lines its items up, one under the other or side by side, with a margin
// between them and a gravity across; it lays them out again when they or it change size, jumps
// or scrolls to put an item at a given place in the view, finds the item nearest a place, and
// reports a tap on an item as its selection (a drag scrolls instead).
#pragma once

#include "engine/base/Vector.h"
#include "engine/ui/ScrollView.h"

namespace eng::ui {

class ListView : public ScrollView
{
public:
    enum class Gravity
    {
        LEFT,
        RIGHT,
        CENTER_HORIZONTAL,
        TOP,
        BOTTOM,
        CENTER_VERTICAL,
    };
    enum class EventType
    {
        ON_SELECTED_ITEM_START,
        ON_SELECTED_ITEM_END,
    };
    using ccListViewCallback = std::function<void(Ref*, EventType)>;
    static constexpr float kDefaultScrollSeconds = 1.0f;

    static ListView* create();
    bool init() override;

    void setGravity(Gravity gravity);
    Gravity getGravity() const { return mGravity; }
    void setItemsMargin(float margin);
    float getItemsMargin() const { return mItemsMargin; }

    void pushBackCustomItem(Widget* item);
    // An index past the end appends.
    void insertCustomItem(Widget* item, long index);
    // Indexes out of range remove nothing.
    void removeItem(long index);
    void removeLastItem();
    void removeAllItems();
    Widget* getItem(long index) const;
    Vector<Widget*>& getItems() { return mItems; }
    const Vector<Widget*>& getItems() const { return mItems; }
    // -1 when the widget is not an item of this list.
    long getIndex(Widget* item) const;
    long getCurSelectedIndex() const { return mCurSelectedIndex; }

    // Puts the point `itemAnchorPoint` (0..1 of the item) at `positionRatioInView` (0..1 of the
    // view), as far as the ends of the content allow; instantly, or animated over `seconds`.
    void jumpToItem(long index, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint);
    void scrollToItem(long index, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint);
    void scrollToItem(long index, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint, float seconds);
    void setScrollDuration(float seconds) { mScrollSeconds = seconds; }
    float getScrollDuration() const { return mScrollSeconds; }

    // The item whose anchor point is nearest the given place of the view (null for no items).
    Widget* getClosestItemToPositionInCurrentView(const Vec2& positionRatioInView, const Vec2& itemAnchorPoint);
    Widget* getCenterItemInCurrentView();

    using ScrollView::addEventListener;
    void addEventListener(const ccListViewCallback& callback) { mListCallback = callback; }

    void setDirection(Direction direction) override;
    void doLayout() override;
    void update(float dt) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;

    // Widgets added as children become items.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

protected:
    ListView() = default;
    // Where the inner container must stand to put the item's anchor point at the view's place.
    Vec2 itemDestination(Widget* item, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint) const;
    void selectedItemEvent(EventType event);

private:
    void itemAdded(Widget* item, long index);
    Widget* itemHolding(Widget* sender) const;

    Vector<Widget*> mItems;
    Gravity mGravity = Gravity::CENTER_VERTICAL;
    float mItemsMargin = 0.0f;
    float mScrollSeconds = kDefaultScrollSeconds;
    long mCurSelectedIndex = -1;
    ccListViewCallback mListCallback;
};

}  // namespace eng::ui
