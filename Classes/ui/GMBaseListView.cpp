#include "Classes/ui/GMBaseListView.h"

#include "Classes/core/GMConstants.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "Classes/ui/GMPageButtonGroup.h"
#include "Classes/ui/GMWaitNode.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"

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

    float sum = 0;
    for (const GMListViewData& column : mColumns) sum += column.width;
    if (sum > 0)
        for (GMListViewData& column : mColumns) column.width = column.width * 100 / sum;

    mList = eng::ui::ListView::create();
    if (!mList) return false;
    mList->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
    mList->setBounceEnabled(true);
    mList->setContentSize(mSize);
    mList->setPosition(0, 0);
    mList->setScrollBarEnabled(false);
    addChild(mList.get());

    mSpinner = GMWaitNode::create();
    if (!mSpinner) return false;
    mSpinner->setPosition(mSize.width / 2, mSize.height / 2);
    addChild(mSpinner.get(), 999);

    GMImageViewFrame* header = GMImageViewFrame::create(kKeySysDialog, "sys_line_title5.png");
    if (!header) return false;
    header->ignoreContentAdaptWithSize(false);
    header->setContentSize(eng::Size(mSize.width, kHeaderHeight));
    header->setAnchorPoint(eng::Vec2(0, 0.5f));
    header->setPosition(0, mSize.height + kHeaderHeight / 2);
    addChild(header);
    const float labelY = static_cast<float>(static_cast<int>(kHeaderHeight) / 2);
    for (size_t i = 0; i < mColumns.size(); ++i) {
        const GMListViewData& column = mColumns[i];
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
    float right = 0;
    for (size_t k = 0; k <= i; ++k) right += columnWidth(k);
    return right - columnWidth(i) / 2;
}

void GMBaseListView::pushBackCustomItem(const std::vector<std::string>& texts)
{
    GMImageViewFrame* row = GMImageViewFrame::createTransparent();
    if (!row) return;
    row->setScale9Enabled(true);
    row->setContentSize(eng::Size(mSize.width, kRowHeight));
    float rowHeight = kRowHeight;
    std::vector<eng::Label*> labels;
    for (size_t i = 0; i < mColumns.size() && i < texts.size(); ++i) {
        const GMListViewData& column = mColumns[i];
        eng::Label* label = eng::Label::createWithTTF(texts[i], kFontSystem3Medium, column.rowFontSize,
                                                      eng::Size(columnWidth(i) - 20, 0), eng::TextHAlignment::CENTER,
                                                      eng::TextVAlignment::CENTER);
        if (!label) continue;
        label->setTextColor(column.rowColor);
        label->setPositionX(columnCentre(i));
        const float height = label->getContentSize().height;
        if (height + 20 > rowHeight) rowHeight = height + 20;
        row->addChild(label);
        labels.push_back(label);
    }
    for (eng::Label* label : labels) label->setPositionY(rowHeight / 2);
    row->setContentSize(eng::Size(mSize.width, rowHeight));

    if (GMImageViewFrame* line = GMImageViewFrame::create(kKeySysDialog, "sys_line5.png")) {
        line->ignoreContentAdaptWithSize(false);
        line->setContentSize(eng::Size(mSize.width, 2));
        line->setPosition(mSize.width / 2, 0);
        line->setOpacity(100);
        row->addChild(line);
    }
    mList->pushBackCustomItem(row);
}

void GMBaseListView::removeAllItems() { mList->removeAllItems(); }

void GMBaseListView::showWaiting() { mSpinner->startWait(); }

void GMBaseListView::stopWaiting() { mSpinner->stopWait(); }

void GMBaseListView::addPageButtonGroup(const std::function<void(int, int)>& callBackPage, int itemsPerPage, float y,
                                        int maxPage, int style)
{
    if (mPager) return;
    mPager = GMPageButtonGroup::create();
    if (!mPager) return;
    mPager->setPosition(mSize.width / 2, y);
    addChild(mPager.get());
    mPager->setNumberItemOfPage(itemsPerPage);
    mPager->setcallBackPage(callBackPage);
    if (maxPage > 0) mPager->setMaxPage(maxPage);
    mPager->setTypeUI(style);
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
