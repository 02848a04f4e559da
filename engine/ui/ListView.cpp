/*
 * Keeps mItems, the ordered list of widgets, in step with the children of the scroll view's inner
 * container, and lines them up from it. Changes to items, margin, gravity or direction only mark
 * the layout as stale; doLayout then sizes the container and places the items, from update, from a
 * visit, or just before a jump, scroll or nearest-item search needs their positions. Touches
 * passed up from inside an item are traced back to that item to set the selection and report it.
 */
#include "engine/ui/ListView.h"

#include <limits>

namespace eng::ui {

ListView* ListView::create()
{
    auto* list = new ListView();
    return autoreleaseIfInitialized(list, list->init());
}

bool ListView::init()
{
    if (!ScrollView::init()) return false;
    // This is a virtual call: in a PageView it reaches the override, which makes the direction
    // horizontal.
    setDirection(Direction::VERTICAL);
    return true;
}

void ListView::setDirection(Direction direction)
{
    // A list runs one way only.
    if (direction != Direction::HORIZONTAL) direction = Direction::VERTICAL;
    ScrollView::setDirection(direction);
    requestDoLayout();
}

void ListView::setGravity(Gravity gravity)
{
    mGravity = gravity;
    requestDoLayout();
}

void ListView::setItemsMargin(float margin)
{
    mItemsMargin = margin;
    requestDoLayout();
}

// --- Items -------------------------------------------------------------------------------------

void ListView::itemAdded(Widget* item, long index)
{
    // With three items, index 1 inserts before the second, while 3 or -1 appends. Negative values
    // are tested first because the cast would turn them into huge ones.
    if (index < 0 || static_cast<size_t>(index) >= mItems.size())
        mItems.pushBack(item);
    else
        mItems.insert(static_cast<size_t>(index), item);
    requestDoLayout();
}

void ListView::pushBackCustomItem(Widget* item) { addChild(item); }

void ListView::insertCustomItem(Widget* item, long index)
{
    if (!item || item->getParent()) return;
    // Goes to the base directly, since the list's own addChild would enter the item at the end of
    // mItems instead of at the index.
    ScrollView::addChild(item);
    itemAdded(item, index);
}

void ListView::addChild(Node* child) { addChild(child, child ? child->getLocalZOrder() : 0); }

void ListView::addChild(Node* child, int z)
{
    // A child that already has a parent is ignored, so it can't be entered as an item here while
    // belonging elsewhere. A node that isn't a Widget is still added, but never lined up.
    if (!child || child->getParent()) return;
    ScrollView::addChild(child, z);
    if (auto* item = dynamic_cast<Widget*>(child)) itemAdded(item, -1);
}

void ListView::addChild(Node* child, int z, int tag)
{
    if (!child || child->getParent()) return;
    ScrollView::addChild(child, z, tag);
    if (auto* item = dynamic_cast<Widget*>(child)) itemAdded(item, -1);
}

void ListView::addChild(Node* child, int z, const std::string& name)
{
    if (!child || child->getParent()) return;
    ScrollView::addChild(child, z, name);
    if (auto* item = dynamic_cast<Widget*>(child)) itemAdded(item, -1);
}

void ListView::removeChild(Node* child, bool cleanup)
{
    auto* item = dynamic_cast<Widget*>(child);
    const long index = item ? getIndex(item) : -1;
    // Children that aren't items, and null, leave the items and the selection alone.
    if (index < 0) {
        ScrollView::removeChild(child, cleanup);
        return;
    }
    // Holds the item until the method returns, as both the erase and the base's removal may let go
    // of it.
    RefPtr<Widget> keep(item);
    mItems.erase(static_cast<size_t>(index));
    ScrollView::removeChild(child, cleanup);
    // The selection follows its item: with index 3 selected, removing item 1 makes it 2, removing
    // item 3 makes it -1, and removing item 5 changes nothing.
    if (mCurSelectedIndex == index) mCurSelectedIndex = -1;
    else if (mCurSelectedIndex > index) --mCurSelectedIndex;
    requestDoLayout();
}

void ListView::removeAllChildrenWithCleanup(bool cleanup)
{
    mItems.clear();
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    mCurSelectedIndex = -1;
    requestDoLayout();
}

void ListView::removeItem(long index)
{
    if (Widget* item = getItem(index)) removeChild(item, true);
}

// On an empty list this asks for index -1, which getItem answers with null, so nothing is removed.
void ListView::removeLastItem() { removeItem(static_cast<long>(mItems.size()) - 1); }

void ListView::removeAllItems() { removeAllChildrenWithCleanup(true); }

Widget* ListView::getItem(long index) const
{
    if (index < 0 || static_cast<size_t>(index) >= mItems.size()) return nullptr;
    return mItems.at(static_cast<size_t>(index));
}

long ListView::getIndex(Widget* item) const { return item ? mItems.getIndex(item) : -1; }

// --- Layout ------------------------------------------------------------------------------------

void ListView::doLayout()
{
    // An item taken out of the list behind its back (removed from its parent directly) is no
    // longer an item.
    for (size_t i = mItems.size(); i-- > 0;)
        if (mItems[i]->getParent() != getInnerContainer()) mItems.erase(i);
    const bool vertical = getDirection() == Direction::VERTICAL;
    const Size& view = getContentSize();
    float total = 0.0f;
    for (Widget* item : mItems) {
        const Size size = item->getBoundingBox().size;
        total += vertical ? size.height : size.width;
    }
    // Margins go only between items: three items of height 100 with margin 10 need 320. The test
    // also keeps the unsigned size() - 1 from wrapping round on an empty list.
    if (mItems.size() > 1) total += mItemsMargin * float(mItems.size() - 1);
    setInnerContainerSize(vertical ? Size(view.width, total) : Size(total, view.height));
    // Read back instead of reusing total, so that items are placed in the size the scroll view
    // really holds.
    const Size inner = getInnerContainerSize();

    // The y axis points up, so a vertical list starts at the top edge and works down. In a
    // container 320 high, three items of 100 with margin 10 get their lower edges at 220, 110 and
    // 0.
    float cursor = vertical ? inner.height : 0.0f;
    for (Widget* item : mItems) {
        const Rect box = item->getBoundingBox();
        Vec2 origin;
        if (vertical) {
            cursor -= box.size.height;
            float x = 0.0f;  // LEFT, and gravities that make no sense across a vertical list
            if (mGravity == Gravity::RIGHT) x = inner.width - box.size.width;
            else if (mGravity == Gravity::CENTER_HORIZONTAL) x = (inner.width - box.size.width) * 0.5f;
            origin = Vec2(x, cursor);
            cursor -= mItemsMargin;
        } else {
            float y = inner.height - box.size.height;  // TOP, and gravities across a horizontal list
            if (mGravity == Gravity::BOTTOM) y = 0.0f;
            else if (mGravity == Gravity::CENTER_VERTICAL) y = (inner.height - box.size.height) * 0.5f;
            origin = Vec2(cursor, y);
            cursor += box.size.width + mItemsMargin;
        }
        // Moves the item by the distance between its box's present corner and the wanted one, so
        // its anchor point needs no separate handling. A box at x 20 with position 70, wanted at x
        // 0, gets position 50.
        item->setPosition(item->getPosition() + (origin - box.origin));
    }
    // Clears the stale flag last, so requests raised while items were being placed don't cause
    // another pass.
    Layout::doLayout();
}

void ListView::update(float dt)
{
    // Laying out first lets the scrolling step work with current sizes.
    if (mDoLayoutDirty) doLayout();
    ScrollView::update(dt);
}

// --- Jumping and scrolling to items ------------------------------------------------------------

Vec2 ListView::itemDestination(Widget* item, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint) const
{
    const Size& view = getContentSize();
    const Rect box = item->getBoundingBox();
    const Vec2 itemPoint(box.getMinX() + box.size.width * itemAnchorPoint.x,
                         box.getMinY() + box.size.height * itemAnchorPoint.y);
    const Vec2 viewPoint(view.width * positionRatioInView.x, view.height * positionRatioInView.y);
    // The container's position is the offset that brings the item's point onto the view's. For a
    // point 600 up the container and a view 400 high with ratio 0.5, y is 200 - 600 = -400, before
    // clamping to the ends.
    Vec2 destination = viewPoint - itemPoint;
    // Only along the list.
    const Vec2& now = getInnerContainerPosition();
    if (getDirection() == Direction::VERTICAL) destination.x = now.x;
    else destination.y = now.y;
    return clampToBounds(destination);
}

void ListView::jumpToItem(long index, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint)
{
    Widget* item = getItem(index);
    if (!item) return;
    // The destination is worked out from item boxes, which must be up to date.
    if (mDoLayoutDirty) doLayout();
    jumpToDestination(itemDestination(item, positionRatioInView, itemAnchorPoint));
}

void ListView::scrollToItem(long index, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint)
{
    scrollToItem(index, positionRatioInView, itemAnchorPoint, mScrollSeconds);
}

void ListView::scrollToItem(long index, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint, float seconds)
{
    Widget* item = getItem(index);
    if (!item) return;
    if (mDoLayoutDirty) doLayout();
    startAutoScrollToDestination(itemDestination(item, positionRatioInView, itemAnchorPoint), seconds, true);
}

Widget* ListView::getClosestItemToPositionInCurrentView(const Vec2& positionRatioInView, const Vec2& itemAnchorPoint)
{
    if (mDoLayoutDirty) doLayout();
    const Size& view = getContentSize();
    const Vec2 target(view.width * positionRatioInView.x, view.height * positionRatioInView.y);
    const Vec2& inner = getInnerContainerPosition();
    Widget* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Widget* item : mItems) {
        const Rect box = item->getBoundingBox();
        // Adding the container's position turns a point inside the container into view
        // coordinates, where the target lies.
        const Vec2 point = inner + Vec2(box.getMinX() + box.size.width * itemAnchorPoint.x,
                                        box.getMinY() + box.size.height * itemAnchorPoint.y);
        const float distance = point.distance(target);
        // The strict comparison lets the earlier item win a tie.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = item;
        }
    }
    return best;
}

Widget* ListView::getCenterItemInCurrentView()
{
    return getClosestItemToPositionInCurrentView(Vec2::ANCHOR_MIDDLE, Vec2::ANCHOR_MIDDLE);
}

// --- Selection ---------------------------------------------------------------------------------

Widget* ListView::itemHolding(Widget* sender) const
{
    // The sender may sit deep inside an item, so this climbs to the ancestor directly under the
    // inner container. A sender outside it, or null, gives null.
    for (Node* n = sender; n; n = n->getParent())
        if (n->getParent() == getInnerContainer()) return dynamic_cast<Widget*>(n);
    return nullptr;
}

void ListView::selectedItemEvent(EventType event)
{
    // The callback may release the list; this reference keeps it alive until the call returns.
    RefPtr<ListView> keep(this);
    if (mListCallback) mListCallback(this, event);
}

void ListView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch)
{
    RefPtr<ListView> keep(this);
    // Read before the base handles the event, since that may end the drag and reset the state.
    const bool dragged = isInterceptingChildTouch();
    ScrollView::interceptTouchEvent(event, sender, touch);
    if (!isTouchEnabled() || event == TouchEventType::MOVED || event == TouchEventType::CANCELED) return;
    Widget* item = itemHolding(sender);
    const long index = getIndex(item);
    if (index < 0) return;
    // The touched item becomes current at once, and stays so even if the touch then turns into a
    // drag; only the end event is withheld.
    if (event == TouchEventType::BEGAN) {
        mCurSelectedIndex = index;
        selectedItemEvent(EventType::ON_SELECTED_ITEM_START);
    } else if (!dragged) {
        // A tap selects; a touch that turned into a drag scrolled instead.
        mCurSelectedIndex = index;
        selectedItemEvent(EventType::ON_SELECTED_ITEM_END);
    }
}

}  // namespace eng::ui
