// A horizontal list that makes the item in its middle the active one and runs without end: an
// item reaching the middle near either end makes the list jump to the same place further in.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/ui/ListView.h"

#include <functional>

class GMItemCenter5;

class GMListViewCenter : public eng::ui::ListView
{
public:
    using ChangeItemCallback = std::function<void(GMItemCenter5*)>;

    // Edge items: the first and the last kEdgeItems items make the list jump instead of becoming
    // active. A list shorter than kMinItemsToJump has no items between the edges to jump to, so it
    // never jumps and every item becomes active as it reaches the middle.
    static constexpr long kEdgeItems = 4;
    static constexpr long kMinItemsToJump = 2 * kEdgeItems + 1;

    static GMListViewCenter* create();

    void update(float dt) override;

    virtual ChangeItemCallback getcallbackChangeItem() const { return mCallbackChangeItem; }
    virtual void setcallbackChangeItem(ChangeItemCallback callback) { mCallbackChangeItem = std::move(callback); }

    GMItemCenter5* getCurrentItem() const { return mCurrentItem.get(); }
    // Where the list jumps when the item at `index` of `count` items reaches the middle, or -1 when
    // that item simply becomes active. `exchange` moves both targets two items further in.
    static long jumpTarget(long index, long count, bool exchange);

protected:
    GMListViewCenter() = default;
    // After the list's own release handling, the current item glides back to the middle.
    void handleReleaseLogic(eng::Touch* touch) override;

private:
    eng::RefPtr<GMItemCenter5> mCurrentItem;  // an item of this list, or null
    ChangeItemCallback mCallbackChangeItem;
};
