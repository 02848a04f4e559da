/*
 * Keeps a moving window of bound rows over a content area whose length is computed from row sizes
 * alone. Changes to the count, sizes or margin go through measure, which rebuilds mStarts and
 * resizes the inner container; gravity, spare rows and scrolling need no measuring. They all end
 * in placeRows, which finds the index range in view, parks widgets outside it and fills gaps from
 * mParked or the maker. The maker and binder are only stored when set, so they belong before the
 * row count; rows already bound keep their look until something binds them again, such as
 * refreshRows.
 */
#include "engine/ui/RecyclingListView.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {

RecyclingListView* RecyclingListView::create()
{
    auto* list = new RecyclingListView();
    return autoreleaseIfInitialized(list, list->init());
}

bool RecyclingListView::init()
{
    if (!ScrollView::init()) return false;
    setDirection(Direction::VERTICAL);
    return true;
}

void RecyclingListView::setDirection(Direction direction)
{
    // BOTH and NONE fall back to VERTICAL, because rows run along one axis. The base must hold the
    // new direction before resizeInner reads it back to decide which side gets the content length.
    if (direction != Direction::HORIZONTAL) direction = Direction::VERTICAL;
    ScrollView::setDirection(direction);
    resizeInner();
    placeRows(false);
}

void RecyclingListView::setRowExtent(float extent)
{
    // A row of no size would put every row in view at once.
    mExtent = std::max(1.0f, extent);
    measure();
    // Still needed after measure: moveInnerTo returns early when the position stays the same, and
    // then onInnerMoved places nothing.
    placeRows(false);
}

void RecyclingListView::setRowExtentOf(RowExtentOf extentOf)
{
    mExtentOf = std::move(extentOf);
    measure();
    // Binds again instead of only moving, so the binder can fit a row to its new size; place never
    // resizes a widget.
    placeRows(true);
}

void RecyclingListView::refreshExtents()
{
    measure();
    placeRows(true);
}

void RecyclingListView::setItemsMargin(float margin)
{
    mMargin = std::max(0.0f, margin);
    measure();
    placeRows(false);
}

void RecyclingListView::setGravity(Gravity gravity)
{
    mGravity = gravity;
    mLayoutChanged = true;
    placeRows(false);
}

void RecyclingListView::setSpareRows(size_t rows)
{
    mSpare = rows;
    placeRows(false);
}

void RecyclingListView::setRowCount(size_t count)
{
    mCount = count;
    // Shrinking from 10 rows to 5 drops a selection of 7 but keeps one of 4. The select callback
    // is not called for this.
    if (mSelected >= 0 && static_cast<size_t>(mSelected) >= count) mSelected = -1;
    measure();
    placeRows(true);
}

void RecyclingListView::refreshRows() { placeRows(true); }

void RecyclingListView::onSizeChanged()
{
    ScrollView::onSizeChanged();
    // The base keeps the inner size it had, which may have been stretched to the old view. With
    // 140 of rows and a view going from 300 to 200 high, this brings the content from 300 down to
    // 200.
    resizeInner();
    placeRows(false);
}

void RecyclingListView::onInnerMoved() { placeRows(false); }

// --- Geometry ----------------------------------------------------------------------------------

void RecyclingListView::measure()
{
    // One entry more than there are rows, so the last row has an end too. Three rows of 40 with a
    // margin of 10 give 0, 50, 100, 150, and a content length of 140.
    mStarts.resize(mCount + 1);
    double at = 0;
    for (size_t i = 0; i < mCount; ++i) {
        mStarts[i] = at;
        at += double(mExtentOf ? std::max(1.0f, mExtentOf(i)) : mExtent) + double(mMargin);
    }
    mStarts[mCount] = at;
    resizeInner();
}

float RecyclingListView::getExtentOf(size_t index) const
{
    if (index >= mCount) return 0.0f;
    return float(mStarts[index + 1] - mStarts[index] - double(mMargin));
}

float RecyclingListView::getStartOf(size_t index) const
{
    // An index equal to the count is accepted and gives the closing entry; beyond that, or before
    // the first measure, the answer is 0.
    return index < mStarts.size() ? float(mStarts[index]) : 0.0f;
}

void RecyclingListView::resizeInner()
{
    // Set before the resize, because resizing can move the content and run placeRows from inside
    // setInnerContainerSize; that pass must already know the rows have to move.
    mLayoutChanged = true;
    if (!getInnerContainer()) return;
    const float total = mCount ? float(mStarts[mCount] - double(mMargin)) : 0.0f;
    const Size& view = getContentSize();
    setInnerContainerSize(getDirection() == Direction::VERTICAL ? Size(view.width, total) : Size(total, view.height));
}

Rect RecyclingListView::slot(size_t index) const
{
    // Starts count down from the top while y counts up. In a content of 140, row 1 (start 50,
    // extent 40) gets y = 140 - 50 - 40 = 50. The inner container is at least as high as the view,
    // so a short list hangs from the top.
    const Size& inner = getInnerContainerSize();
    const float start = getStartOf(index);
    const float extent = getExtentOf(index);
    if (getDirection() == Direction::VERTICAL) return Rect(0, inner.height - start - extent, inner.width, extent);
    return Rect(start, 0, extent, inner.height);
}

void RecyclingListView::place(Widget* row, size_t index)
{
    // Works on the bounding box, so the row's anchor and scale need no handling of their own: the
    // position shifts by the distance between the box's origin and the wanted one.
    const Rect box = row->getBoundingBox();
    const Rect s = slot(index);
    Vec2 origin;
    if (getDirection() == Direction::VERTICAL) {
        float x = 0.0f;
        if (mGravity == Gravity::RIGHT) x = s.size.width - box.size.width;
        else if (mGravity == Gravity::CENTER_HORIZONTAL) x = (s.size.width - box.size.width) * 0.5f;
        // A row taller or shorter than the slot hangs from the slot's top edge.
        origin = Vec2(x, s.getMaxY() - box.size.height);
    } else {
        // Gravities that do not apply across a horizontal list leave the row at the top. A row of
        // 60 in a slot of 100 gets y = 40 at the top, 0 at the bottom, 20 centred.
        float y = s.size.height - box.size.height;
        if (mGravity == Gravity::BOTTOM) y = 0.0f;
        else if (mGravity == Gravity::CENTER_VERTICAL) y = (s.size.height - box.size.height) * 0.5f;
        origin = Vec2(s.origin.x, y);
    }
    row->setPosition(row->getPosition() + (origin - box.origin));
}

// --- Binding -----------------------------------------------------------------------------------

void RecyclingListView::placeRows(bool rebindAll)
{
    // Binding or making a row may move things and call back here; one pass at a time.
    if (mPlacing || !getInnerContainer()) return;

    // The rows that overlap the view, widened by the spare rows: the first row that ends past the
    // view's near edge and the last that starts before its far edge, found in the row starts.
    size_t lo = 1, hi = 0;  // empty
    if (mCount > 0) {
        const Vec2& p = getInnerContainerPosition();
        const Size& view = getContentSize();
        double nearEdge = 0, farEdge = 0;  // from the content's top (or left) edge
        if (getDirection() == Direction::VERTICAL) {
            // The content's top sits at inner height + p.y in the view, whose bottom is 0, so that
            // sum is the distance down to the view's bottom edge. Scrolled to the top, it equals
            // the view height and nearEdge is 0.
            farEdge = double(getInnerContainerSize().height) + double(p.y);
            nearEdge = farEdge - double(view.height);
        } else {
            nearEdge = -double(p.x);
            farEdge = nearEdge + double(view.width);
        }
        const auto begin = mStarts.begin(), end = mStarts.begin() + static_cast<long>(mCount);
        // Row i ends at mStarts[i + 1] - margin.
        const size_t first = static_cast<size_t>(
            std::upper_bound(begin + 1, end + 1, nearEdge + double(mMargin)) - (begin + 1));
        // With starts 0, 50, 100, 150, a margin of 10 and a view from 50 to 150, first is 1 and
        // pastLast is 3; one spare row widens that to 0..3. A row that only touches an edge is
        // out.
        const size_t pastLast = static_cast<size_t>(std::lower_bound(begin, end, farEdge) - begin);
        if (first < pastLast) {
            // Compared before subtracting, since size_t would wrap below zero.
            lo = first > mSpare ? first - mSpare : 0;
            hi = std::min(mCount - 1, pastLast - 1 + mSpare);
        }
    }
    // A scroll within the same rows moves none of them: the rows sit in the content, which moves.
    const bool same = hi >= lo ? mBound.size() == hi - lo + 1 && mBound.front().index == lo : mBound.empty();
    if (same && !rebindAll && !mLayoutChanged) return;

    mPlacing = true;
    RefPtr<RecyclingListView> keep(this);
    const bool placeAll = mLayoutChanged;
    // Cleared before the maker and binder run, so a layout change they make sets it again for the
    // next pass.
    mLayoutChanged = false;
    const auto inRange = [lo, hi](size_t i) { return lo <= i && i <= hi; };

    mKept.clear();
    for (Bound& b : mBound) {
        if (inRange(b.index)) {
            mKept.push_back(std::move(b));
            continue;
        }
        b.widget->setVisible(false);
        mParked.push_back(std::move(b.widget));
    }
    mBound.clear();
    size_t k = 0;
    for (size_t i = lo; i <= hi && hi >= lo; ++i) {
        if (k < mKept.size() && mKept[k].index == i) {
            // Kept rows are in index order, so k advances in step with i. The binder runs before
            // place, which needs the row's final size.
            Widget* row = mKept[k].widget.get();
            if (rebindAll && mBinder) fill(row, i);
            if (rebindAll || placeAll) place(row, i);
            mBound.push_back(std::move(mKept[k++]));
            continue;
        }
        RefPtr<Widget> row;
        if (!mParked.empty()) {
            // Parked widgets stay hidden children of the inner container, so reuse needs no
            // addChild.
            row = std::move(mParked.back());
            mParked.pop_back();
        } else if (Widget* made = mMaker ? mMaker() : nullptr) {
            row = made;
            ++mCreated;
            ScrollView::addChild(made);
        } else {
            break;
        }
        row->setVisible(true);
        if (mBinder) fill(row.get(), i);
        place(row.get(), i);
        // Added only after filling: inside the binder, getRowIndex still gives -1 for the row
        // being filled.
        mBound.push_back({i, std::move(row)});
    }
    // Rows left over when the maker gave up wait hidden like the others.
    for (; k < mKept.size(); ++k) {
        mKept[k].widget->setVisible(false);
        mParked.push_back(std::move(mKept[k].widget));
    }
    mKept.clear();
    mPlacing = false;
}

void RecyclingListView::fill(Widget* row, size_t index)
{
    ++mFilled;
    mBinder(row, index);
}

Widget* RecyclingListView::getRowWidget(size_t index) const
{
    const auto it = std::lower_bound(mBound.begin(), mBound.end(), index,
                                     [](const Bound& b, size_t i) { return b.index < i; });
    return it != mBound.end() && it->index == index ? it->widget.get() : nullptr;
}

long RecyclingListView::getRowIndex(const Widget* row) const
{
    for (const Bound& b : mBound)
        if (b.widget.get() == row) return static_cast<long>(b.index);
    return -1;
}

std::vector<size_t> RecyclingListView::getBoundRows() const
{
    std::vector<size_t> rows;
    rows.reserve(mBound.size());
    for (const Bound& b : mBound) rows.push_back(b.index);
    return rows;
}

// --- Jumping and scrolling to rows -------------------------------------------------------------

void RecyclingListView::jumpToRow(size_t index, const Vec2& positionRatioInView, const Vec2& rowAnchorPoint)
{
    scrollToRow(index, positionRatioInView, rowAnchorPoint, 0.0f);
}

void RecyclingListView::scrollToRow(size_t index, const Vec2& positionRatioInView, const Vec2& rowAnchorPoint)
{
    scrollToRow(index, positionRatioInView, rowAnchorPoint, mScrollSeconds);
}

void RecyclingListView::scrollToRow(size_t index, const Vec2& positionRatioInView, const Vec2& rowAnchorPoint,
                                    float seconds)
{
    if (index >= mCount) return;
    const Rect s = slot(index);
    const Size& view = getContentSize();
    const Vec2 rowPoint(s.getMinX() + s.size.width * rowAnchorPoint.x, s.getMinY() + s.size.height * rowAnchorPoint.y);
    // In a content of 140 and a view of 100, row 0's top edge is at y 140; asked for at the view's
    // top, it gives 100 - 140 = -40, the scrolled-to-top position. Only the slot is used, so the
    // row needs no widget.
    Vec2 destination = Vec2(view.width * positionRatioInView.x, view.height * positionRatioInView.y) - rowPoint;
    const Vec2& now = getInnerContainerPosition();
    if (getDirection() == Direction::VERTICAL) destination.x = now.x;
    else destination.y = now.y;
    startAutoScrollToDestination(destination, seconds, true);
}

// --- Selection ---------------------------------------------------------------------------------

Widget* RecyclingListView::rowHolding(Widget* sender) const
{
    for (Node* n = sender; n; n = n->getParent())
        if (n->getParent() == getInnerContainer()) return dynamic_cast<Widget*>(n);
    return nullptr;
}

void RecyclingListView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch)
{
    RefPtr<RecyclingListView> keep(this);
    // Read before the base call, which clears the drag state when the touch ends.
    const bool dragged = isInterceptingChildTouch();
    ScrollView::interceptTouchEvent(event, sender, touch);
    if (!isTouchEnabled() || event != TouchEventType::ENDED || dragged) return;
    // A tap selects; a touch that turned into a drag scrolled instead.
    const long index = getRowIndex(rowHolding(sender));
    if (index < 0) return;
    // Stored first, so the callback already reads the new selection. Tapping the selected row
    // again calls it again.
    mSelected = index;
    if (mSelectCallback) mSelectCallback(this, static_cast<size_t>(index));
}

}  // namespace eng::ui
