/*
 * Shows rows of wrapped text in columns through a recycling list: the data lives in mRows, and the
 * widgets are only views of it. Setting up turns the column widths into percentages, gives the
 * list its call-backs for row height, row making and row binding, and builds the header with one
 * measuring label per column. New rows are measured and stored with their height before the list
 * is told the new count, because the call-backs read mRows. Spinner and pager calls are passed on
 * to their own nodes.
 */
#include "Classes/ui/GMBaseListView.h"

#include "Classes/core/GMConstants.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "Classes/ui/GMPageButtonGroup.h"
#include "Classes/ui/GMWaitNode.h"
#include "engine/text/Label.h"
#include "engine/ui/RecyclingListView.h"

#include <algorithm>
#include <utility>

GMBaseListView* GMBaseListView::create(const std::vector<GMListViewData>& columns, const eng::Size& size)
{
    auto* table = new GMBaseListView();
    return eng::autoreleaseIfInitialized(table, table->init(columns, size));
}

bool GMBaseListView::init(const std::vector<GMListViewData>& columns, const eng::Size& size)
{
    if (!eng::Node::init()) return false;
    mColumns = columns;
    mSize = size;

    // Widths are relative: 1, 1 and 2 add up to 4 and become 25, 25 and 50 percent. A sum of zero
    // or less leaves them as given, which also avoids a division by zero.
    float sum = 0;
    for (const GMListViewData& column : mColumns) sum += column.width;
    if (sum > 0)
        for (GMListViewData& column : mColumns) column.width = column.width * 100 / sum;

    mList = eng::ui::RecyclingListView::create();
    if (!mList) return false;
    mList->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
    mList->setGravity(eng::ui::RecyclingListView::Gravity::LEFT);
    // An index past the stored rows gets the standard height instead of reading outside mRows.
    mList->setRowExtentOf([this](size_t index) { return index < mRows.size() ? mRows[index].height : kRowHeight; });
    mList->setRowMaker([this] { return makeRow(); });
    mList->setRowBinder([this](eng::ui::Widget* row, size_t index) { bindRow(row, index); });
    mList->setBounceEnabled(true);
    mList->setContentSize(mSize);
    mList->setPosition(0, 0);
    mList->setScrollBarEnabled(false);
    addChild(mList.get());

    mSpinner = GMWaitNode::create();
    if (!mSpinner) return false;
    mSpinner->setPosition(mSize.width / 2, mSize.height / 2);
    // The high z-order draws the spinner over the list and the header.
    addChild(mSpinner.get(), 999);

    GMImageViewFrame* header = GMImageViewFrame::create(kKeySysDialog, "sys_line_title5.png");
    if (!header) return false;
    header->ignoreContentAdaptWithSize(false);
    header->setContentSize(eng::Size(mSize.width, kHeaderHeight));
    header->setAnchorPoint(eng::Vec2(0, 0.5f));
    // The header sits above the given size, not inside it. With the anchor at half height, a table
    // 400 high puts its centre at 429, so it spans 400 to 458.
    header->setPosition(0, mSize.height + kHeaderHeight / 2);
    addChild(header);
    const float labelY = static_cast<float>(static_cast<int>(kHeaderHeight) / 2);
    for (size_t i = 0; i < mColumns.size(); ++i) {
        const GMListViewData& column = mColumns[i];
        // An entry is added even when the label could not be made, so that mMeasures[i] keeps
        // matching column i; measure skips the null. Font, size and wrap width must stay the same
        // as in makeRow, or the heights would not fit the cells.
        mMeasures.emplace_back(eng::Label::createWithTTF("", kFontSystem3Medium, float(column.rowFontSize),
                                                         eng::Size(columnWidth(i) - 20, 0), eng::TextHAlignment::CENTER,
                                                         eng::TextVAlignment::CENTER));
        eng::Label* label = eng::Label::createWithTTF(column.title, kFontSystem3Bold, column.headerFontSize);
        if (!label) continue;
        label->setTextColor(column.headerColor);
        label->setPosition(columnCentre(i), labelY);
        header->addChild(label);
    }
    return true;
}

float GMBaseListView::columnWidth(size_t i) const { return mSize.width * mColumns[i].width / 100; }

float GMBaseListView::columnCentre(size_t i) const
{
    // Adds up the widths to the column's right edge, then steps back half a column. In a table 800
    // wide with columns of 25, 25 and 50 percent, column 1 ends at 400 and is 200 wide, so its
    // centre is 300.
    float right = 0;
    for (size_t k = 0; k <= i; ++k) right += columnWidth(k);
    return right - columnWidth(i) / 2;
}

float GMBaseListView::measure(const std::vector<std::string>& texts)
{
    float height = kRowHeight;
    // Stops at the shorter of columns and texts, so a surplus text cannot make the row taller.
    for (size_t i = 0; i < mColumns.size() && i < texts.size(); ++i) {
        eng::Label* label = mMeasures[i].get();
        if (!label) continue;
        label->setString(texts[i]);
        // The 20 is space around the text: a text 45 high asks for 65, while one 20 high asks for
        // 40 and the row stays at 50.
        height = std::max(height, label->getContentSize().height + 20);
    }
    return height;
}

void GMBaseListView::pushBackCustomItem(const std::vector<std::string>& texts)
{
    mRows.push_back({texts, measure(texts)});
    mList->setRowCount(mRows.size());
}

void GMBaseListView::setItems(std::vector<std::vector<std::string>> rows)
{
    mRows.clear();
    mRows.reserve(rows.size());
    for (std::vector<std::string>& texts : rows) {
        // Measured before the move: afterwards the texts would be gone and the row would get the
        // minimum height.
        const float height = measure(texts);
        mRows.push_back({std::move(texts), height});
    }
    // The list hears of the new rows once for the whole page, whereas pushBackCustomItem tells it
    // after each row.
    mList->setRowCount(mRows.size());
}

void GMBaseListView::removeAllItems()
{
    mRows.clear();
    mList->setRowCount(0);
}

const std::vector<std::string>& GMBaseListView::getItemTexts(size_t index) const
{
    // Static, because the method returns a reference that must outlive the call. For a real row
    // the reference points into mRows and lasts only until the rows change.
    static const std::vector<std::string> kNone;
    return index < mRows.size() ? mRows[index].texts : kNone;
}

// Builds an empty row that is not tied to an index: the texts, the height and the labels' vertical
// position come from bindRow each time the widget is given a row.
eng::ui::Widget* GMBaseListView::makeRow()
{
    GMImageViewFrame* row = GMImageViewFrame::createTransparent();
    if (!row) return nullptr;
    row->setScale9Enabled(true);
    row->setContentSize(eng::Size(mSize.width, kRowHeight));
    for (size_t i = 0; i < mColumns.size(); ++i) {
        const GMListViewData& column = mColumns[i];
        eng::Label* label = eng::Label::createWithTTF("", kFontSystem3Medium, float(column.rowFontSize),
                                                      eng::Size(columnWidth(i) - 20, 0), eng::TextHAlignment::CENTER,
                                                      eng::TextVAlignment::CENTER);
        if (!label) continue;
        label->setTextColor(column.rowColor);
        label->setPositionX(columnCentre(i));
        // The tag carries the column number, by which bindRow finds the text for this label.
        label->setTag(static_cast<int>(i));
        row->addChild(label);
    }
    if (GMImageViewFrame* line = GMImageViewFrame::create(kKeySysDialog, "sys_line5.png")) {
        line->ignoreContentAdaptWithSize(false);
        line->setContentSize(eng::Size(mSize.width, 2));
        // At y 0 the line stays on the row's lower edge whatever height bindRow gives the row.
        line->setPosition(mSize.width / 2, 0);
        line->setOpacity(100);
        row->addChild(line);
    }
    return row;
}

void GMBaseListView::bindRow(eng::ui::Widget* row, size_t index)
{
    if (index >= mRows.size()) return;
    const Row& data = mRows[index];
    row->setContentSize(eng::Size(mSize.width, data.height));
    // Columns past the row's texts have no cell: their labels hide.
    for (eng::Node* child : row->getChildren()) {
        auto* label = dynamic_cast<eng::Label*>(child);
        // Passes over children that are not cells: the separator line is no label, and a negative
        // tag cannot be a column number.
        if (!label || label->getTag() < 0) continue;
        const size_t column = static_cast<size_t>(label->getTag());
        label->setVisible(column < data.texts.size());
        label->setString(column < data.texts.size() ? data.texts[column] : "");
        // Depends on this row's height, so it is set on each binding; makeRow fixes only the x
        // position.
        label->setPositionY(data.height / 2);
    }
}

void GMBaseListView::showWaiting() { mSpinner->startWait(); }

void GMBaseListView::stopWaiting() { mSpinner->stopWait(); }

void GMBaseListView::addPageButtonGroup(const std::function<void(int, int)>& callBackPage, int itemsPerPage, float y,
                                        int maxPage, int style)
{
    // A second call changes nothing: the first pager stays, with its call-back and settings.
    if (mPager) return;
    mPager = GMPageButtonGroup::create();
    if (!mPager) return;
    mPager->setPosition(mSize.width / 2, y);
    addChild(mPager.get());
    mPager->setNumberItemOfPage(itemsPerPage);
    mPager->setcallBackPage(callBackPage);
    if (maxPage > 0) mPager->setMaxPage(maxPage);
    mPager->setTypeUI(style);
    // Comes last, after the page size, call-back, limit and style have been set.
    mPager->refreshPageIndex(0);
}

void GMBaseListView::refreshPageIndex(int lastPage)
{
    if (mPager) mPager->refreshPageIndex(lastPage);
}

void GMBaseListView::loadPageIndex(int page)
{
    if (mPager) mPager->loadPageIndex(page);
}
