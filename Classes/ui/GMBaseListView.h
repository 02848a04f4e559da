// A table of texts: a column header, rows whose height follows their wrapped texts, a spinner
// while a page is on its way and an optional pager under it. The slot popups' rankings and
// histories are built on it. It holds the texts and each row's height; widgets are made only for
// the rows in view and shown again for other rows as the table scrolls or a new page comes.
#pragma once

#include "Classes/ui/GMListViewData.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/scene/Node.h"

#include <functional>
#include <string>
#include <vector>

class GMPageButtonGroup;
class GMWaitNode;
namespace eng {
class Label;
namespace ui {
class RecyclingListView;
class Widget;
}  // namespace ui
}  // namespace eng

class GMBaseListView : public eng::Node
{
public:
    static constexpr float kHeaderHeight = 58.0f;
    static constexpr float kRowHeight = 50.0f;

    static GMBaseListView* create(const std::vector<GMListViewData>& columns, const eng::Size& size);
    bool init(const std::vector<GMListViewData>& columns, const eng::Size& size);

    // One text per column, in column order; extra texts are ignored, missing ones leave columns empty.
    void pushBackCustomItem(const std::vector<std::string>& texts);
    // All the rows at once (a page), in place of those shown.
    void setItems(std::vector<std::vector<std::string>> rows);
    void removeAllItems();
    // Row `index`'s texts, as given (empty past the end).
    const std::vector<std::string>& getItemTexts(size_t index) const;
    void showWaiting();
    void stopWaiting();
    // Adds the pager once, centred at height y; a maxPage of 0 or less leaves its own limit.
    void addPageButtonGroup(const std::function<void(int, int)>& callBackPage, int itemsPerPage, float y, int maxPage,
                            int style);
    void refreshPageIndex(int lastPage);
    void loadPageIndex(int page);

    // The columns with their widths as percentages of the table width.
    const std::vector<GMListViewData>& getColumns() const { return mColumns; }
    eng::ui::RecyclingListView* getList() const { return mList.get(); }
    GMWaitNode* getSpinner() const { return mSpinner.get(); }
    GMPageButtonGroup* getPageButtonGroup() const { return mPager.get(); }

protected:
    GMBaseListView() = default;

private:
    // Centre x of column i (its right edge less half its width).
    float columnCentre(size_t i) const;
    float columnWidth(size_t i) const;
    // The tallest of a row's texts laid out in their columns + 20, at least a row's height.
    float measure(const std::vector<std::string>& texts);
    eng::ui::Widget* makeRow();
    void bindRow(eng::ui::Widget* row, size_t index);

    struct Row
    {
        std::vector<std::string> texts;
        float height = 0;
    };
    std::vector<GMListViewData> mColumns;
    eng::Size mSize;
    std::vector<Row> mRows;
    // One label per column, laid out as that column's cells are, to measure texts.
    std::vector<eng::RefPtr<eng::Label>> mMeasures;
    eng::RefPtr<eng::ui::RecyclingListView> mList;
    eng::RefPtr<GMWaitNode> mSpinner;
    eng::RefPtr<GMPageButtonGroup> mPager;
};
