/*
 * Watches which item stands in the middle of the list and either makes it the active one or jumps
 * away from the ends. The per-frame update decides this after the base list has moved, with
 * jumpTarget choosing between the two, and the release handling scrolls back to whatever update
 * last made current.
 */
#include "Classes/screens/GMListViewCenter.h"

#include "Classes/core/GMCommon.h"
#include "Classes/screens/GMItemCenter5.h"
#include "engine/base/Log.h"

#include <algorithm>

GMListViewCenter* GMListViewCenter::create()
{
    auto* list = new GMListViewCenter();
    return eng::autoreleaseIfInitialized(list, list->init());
}

// With 20 items and no exchange, index 3 jumps to 20 - 5 = 15 and index 16 jumps to 4; with
// exchange the targets are 13 and 6.
long GMListViewCenter::jumpTarget(long index, long count, bool exchange)
{
    if (count < kMinItemsToJump) return -1;
    const long extra = exchange ? 2 : 0;
    long target;
    if (index < kEdgeItems) target = count - 5 - extra;
    else if (index >= count - kEdgeItems) target = kEdgeItems + extra;
    else return -1;
    // Only between the edges, or the item jumped to would jump again (or not exist).
    return std::clamp(target, kEdgeItems, count - kEdgeItems - 1);
}

void GMListViewCenter::update(float dt)
{
    eng::ui::ListView::update(dt);
    auto* item = dynamic_cast<GMItemCenter5*>(getCenterItemInCurrentView());
    // Stopping at the item already current makes the call-back run once per change, not on every
    // frame.
    if (!item || item == mCurrentItem.get() || item->getTag() < 0) return;
    const long index = getIndex(item);
    const long count = static_cast<long>(getItems().size());
    const long target = jumpTarget(index, count, GMCommon::getInstance()->getEnableChangeRevedoz());
    if (target >= 0) {
        jumpToItem(target, eng::Vec2::ANCHOR_MIDDLE, eng::Vec2::ANCHOR_MIDDLE);
        eng::log(index < kEdgeItems ? "GMListViewCenter::jumpToItem::R::%d" : "GMListViewCenter::jumpToItem::L::%d",
                 static_cast<int>(index));
        return;
    }
    // Every item of the list is a centring item.
    eng::RefPtr<GMListViewCenter> keep(this);
    mCurrentItem = item;
    for (eng::ui::Widget* widget : getItems())
        if (auto* other = dynamic_cast<GMItemCenter5*>(widget)) other->actiItem(other == item);
    // A copy: the call-back may replace itself.
    if (ChangeItemCallback callback = mCallbackChangeItem) callback(item);
}

void GMListViewCenter::handleReleaseLogic(eng::Touch* touch)
{
    eng::ui::ListView::handleReleaseLogic(touch);
    if (!mCurrentItem) return;
    const long index = getIndex(mCurrentItem.get());
    if (index >= 0) scrollToItem(index, eng::Vec2::ANCHOR_MIDDLE, eng::Vec2::ANCHOR_MIDDLE);
}
