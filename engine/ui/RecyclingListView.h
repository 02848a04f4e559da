// A list of many rows that holds only a count and each row's size: it asks for a widget for each
// row in view (plus a few on either side), fills it through a binder with that row's data, and
// hands the widgets of rows that leave the view to rows that come into it, so a list of thousands
// of records builds a screenful of widgets. Rows are of one size, or each of its own size read
// from the data before any widget exists. Taps select a row by its index; jumps and scrolls go to
// a row by index whether or not it has a widget yet.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"

namespace eng::ui {

class RecyclingListView : public ScrollView
{
public:
    using Gravity = ListView::Gravity;
    // Makes an empty row; the binder fills it.
    using RowMaker = std::function<Widget*()>;
    // Shows row `index`'s data on `row` (a new row or one that showed another index before).
    using RowBinder = std::function<void(Widget* row, size_t index)>;
    // A tap (not a drag) on row `index`.
    using SelectCallback = std::function<void(RecyclingListView*, size_t index)>;
    // Row `index`'s size along the list, from its data.
    using RowExtentOf = std::function<float(size_t index)>;
    static constexpr float kDefaultScrollSeconds = 1.0f;

    static RecyclingListView* create();
    bool init() override;

    void setDirection(Direction direction) override;
    void setRowMaker(RowMaker maker) { mMaker = std::move(maker); }
    void setRowBinder(RowBinder binder) { mBinder = std::move(binder); }
    // Every row's size along the list; across it a row keeps its own size, placed by gravity.
    void setRowExtent(float extent);
    float getRowExtent() const { return mExtent; }
    // Rows of different sizes: each row's size is asked for when the count is set (or the sizes
    // refreshed); null goes back to every row of the row extent. Sizes under 1 count as 1.
    void setRowExtentOf(RowExtentOf extentOf);
    // Reads every row's size again (the count stays), binds the rows again and keeps the place.
    void refreshExtents();
    // A row's size along the list and where it starts from the content's top (or left) edge.
    float getExtentOf(size_t index) const;
    float getStartOf(size_t index) const;
    void setItemsMargin(float margin);
    float getItemsMargin() const { return mMargin; }
    void setGravity(Gravity gravity);
    // Rows kept bound beyond each edge of the view, so a short drag shows rows already filled.
    void setSpareRows(size_t rows);
    size_t getSpareRows() const { return mSpare; }

    // The number of rows. Every row that has a widget is bound again: the data behind an index may
    // have changed. The scroll position is kept as far as the new length allows.
    void setRowCount(size_t count);
    size_t getRowCount() const { return mCount; }
    // Binds the rows that have widgets again, for data changed in place.
    void refreshRows();

    // The widget showing row `index`, null while it has none.
    Widget* getRowWidget(size_t index) const;
    // The row a widget shows, -1 for a widget that is not a bound row of this list.
    long getRowIndex(const Widget* row) const;
    // Rows bound to a widget now, in index order.
    std::vector<size_t> getBoundRows() const;
    // Widgets made since the list was created: the cost of a list is this, not its row count.
    size_t getCreatedRowCount() const { return mCreated; }
    // Rows filled through the binder since the list was created: a scroll fills only the rows that
    // come into the bound band, each once, and none that stay in it.
    size_t getFilledRowCount() const { return mFilled; }
    long getCurSelectedIndex() const { return mSelected; }
    void addEventListener(const SelectCallback& callback) { mSelectCallback = callback; }
    using ScrollView::addEventListener;

    // As ListView's: the point `rowAnchorPoint` (0..1 of the row) at `positionRatioInView` (0..1
    // of the view), as far as the ends allow.
    void jumpToRow(size_t index, const Vec2& positionRatioInView, const Vec2& rowAnchorPoint);
    void scrollToRow(size_t index, const Vec2& positionRatioInView, const Vec2& rowAnchorPoint);
    void scrollToRow(size_t index, const Vec2& positionRatioInView, const Vec2& rowAnchorPoint, float seconds);
    void setScrollDuration(float seconds) { mScrollSeconds = seconds; }

    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;

protected:
    RecyclingListView() = default;
    void onInnerMoved() override;
    void onSizeChanged() override;

private:
    struct Bound
    {
        size_t index;
        RefPtr<Widget> widget;
    };
    // The row's box in the inner container (lower-left origin).
    Rect slot(size_t index) const;
    // Rebuilds the row starts from the sizes and resizes the inner container.
    void measure();
    void resizeInner();
    // Binds the rows in view (plus the spare ones) and parks the rest.
    void placeRows(bool rebindAll);
    void place(Widget* row, size_t index);
    void fill(Widget* row, size_t index);
    Widget* rowHolding(Widget* sender) const;

    RowMaker mMaker;
    RowBinder mBinder;
    RowExtentOf mExtentOf;
    SelectCallback mSelectCallback;
    Gravity mGravity = Gravity::CENTER_VERTICAL;
    float mExtent = 1.0f;
    float mMargin = 0.0f;
    float mScrollSeconds = kDefaultScrollSeconds;
    size_t mSpare = 1;
    size_t mCount = 0;
    size_t mCreated = 0;
    size_t mFilled = 0;
    long mSelected = -1;
    bool mPlacing = false;
    // Set when rows may have to move within the content (sizes, count, gravity); a scroll alone
    // leaves the bound rows where they are.
    bool mLayoutChanged = true;
    // mStarts[i]: where row i starts from the content's top (or left) edge, the margins included;
    // mStarts[count] is one margin past the content's end. Doubles, so ten thousands of rows add up
    // without drifting.
    std::vector<double> mStarts;
    std::vector<Bound> mBound;            // sorted by index
    std::vector<Bound> mKept;             // scratch for placeRows, kept to spare an allocation a frame
    std::vector<RefPtr<Widget>> mParked;  // hidden, waiting for a row
};

}  // namespace eng::ui
