/*
 * Builds a popup with one list per currency and shows one of the two at a time. buildFrame comes
 * first, since the columns, cells and lists all depend on the layout it stores. The layout then
 * decides how rows arrive: plain lists take finished widgets through fillList, while recycling
 * lists pull rows through the callbacks set by recycleRows. Fitted rows build on the latter:
 * recycleFittedRows installs the callbacks and the measuring label, then setFittedRows measures
 * the texts, stores them and tells the list its new row count.
 */
#include "Classes/minigames/MiniListPopup.h"

#include "Classes/core/GMRowCap.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/minigames/MiniPopupParts.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RecyclingListView.h"

#include <algorithm>
#include <numeric>

namespace {

// Marks the cells of a row, so centreRow finds them among the row's other children.
constexpr int kTagCell = 4242;
// A fitted row's cell of column c is named kFittedCell + c.
const std::string kFittedCell = "mini_cell_";

}  // namespace

// Leaves columnPercents empty, so a popup must fill it before buildFrame; otherwise every column
// is 0 wide and the header gets no titles. The columns share 1223 - 40 = 1183 and start at 20,
// which leaves 20 free on the right as well.
MiniListPopup::Layout MiniListPopup::historyLayout()
{
    Layout l;
    l.inner = eng::Size(1243, 532);
    l.innerAt = eng::Vec2(655.31f, 294.77f);
    l.tabMoney2X = 796.14f;
    l.tabMoney1X = 512.18f;
    l.tabY = 585.45f;
    l.list = eng::Size(1223, 457);
    l.headerOffset = 467;
    l.columnMargin = 20;
    l.columnReduction = 40;
    l.closeAt = eng::Vec2(1284.4f, 682.09f);
    l.title = "LỊCH SỬ";
    return l;
}

// The columns share 1030 - 260 = 770, giving widths of 231, 308 and 231. They start at 130, 361
// and 669 and end at 900, so the margins on both sides are 130.
MiniListPopup::Layout MiniListPopup::rankingLayout()
{
    Layout l;
    l.dialog = eng::Size(1134, 703);
    l.inner = eng::Size(1050, 517);
    l.innerAt = eng::Vec2(566.32f, 296.77f);
    l.tabMoney2X = 706.12f;
    l.tabMoney1X = 422.18f;
    l.tabY = 579.85f;
    l.list = eng::Size(1030, 442);
    l.headerOffset = 452;
    l.columnMargin = 130;
    l.columnReduction = 260;
    l.columnPercents = {30, 40, 30};
    l.closeAt = eng::Vec2(1117.32f, 683.38f);
    l.title = GMCommon::getInstance()->getStringforKey("popup_rank_title");
    return l;
}

void MiniListPopup::buildFrame(const Layout& layout, const std::vector<std::string>& titles)
{
    mLayout = layout;
    addLayoutShadow();
    mDialog = MiniPopupParts::dialog(this, layout.dialog);
    mInner = MiniPopupParts::inner(mDialog, layout.inner, layout.innerAt, false);

    // kept and keptIcon point at the members to fill, which showTab later reads through tabOf and
    // tabIconOf.
    struct Tab
    {
        bool money1;
        float x;
        const char* icon;
        GMButtonFrame** kept;
        eng::Sprite** keptIcon;
    } tabs[] = {
        {false, layout.tabMoney2X, "data_money2.png", &mTabMoney2, &mIconMoney2},
        {true, layout.tabMoney1X, "data_money1.png", &mTabMoney1, &mIconMoney1},
    };
    for (const Tab& t : tabs) {
        const char* look = t.money1 ? kFrameFront : kFrameBehind;
        GMButtonFrame* tab = GMButtonFrame::create(kKeySysDialog, look, kKeySysDialog, look);
        tab->setPosition(eng::Vec2(t.x, layout.tabY));
        tab->setName(t.money1 ? "mini_tab_money1" : "mini_tab_money2");
        // Copied because the listener outlives this loop and its local table.
        const bool money1 = t.money1;
        tab->addTouchEventListener([this, money1](eng::Ref*, eng::ui::Widget::TouchEventType type) {
            if (type == eng::ui::Widget::TouchEventType::ENDED) showTab(money1);
        });
        eng::Sprite* icon = GMDialogParts::sprite(kKeyGameData, t.icon);
        icon->setPosition(eng::Vec2(tab->getContentSize().width / 2, 26.5f));
        tab->addChild(icon);
        mDialog->addChild(tab, 1);
        *t.kept = tab;
        *t.keptIcon = icon;
    }

    for (bool money1 : {false, true}) {
        eng::ui::ScrollView* view = nullptr;
        // Both currencies get the same kind of list, and only that kind's member is set; viewOf
        // and the row methods tell the kinds apart by which pointer is null.
        if (layout.rowExtent > 0 || layout.fittedRows) {
            eng::ui::RecyclingListView* list = eng::ui::RecyclingListView::create();
            list->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
            // Fitted rows have no common height here; recycleFittedRows supplies a height per row
            // instead.
            if (layout.rowExtent > 0) list->setRowExtent(layout.rowExtent);
            (money1 ? mRecyclingMoney1 : mRecyclingMoney2) = list;
            view = list;
        } else {
            eng::ui::ListView* list = eng::ui::ListView::create();
            list->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
            (money1 ? mListMoney1 : mListMoney2) = list;
            view = list;
        }
        view->setBounceEnabled(true);
        view->setScrollBarEnabled(false);
        view->setContentSize(layout.list);
        view->setPosition(eng::Vec2(10, 10));
        mInner->addChild(view, 1);
    }
    // The header, tabs and lists must exist before showTab, because it calls onTabShown. A popup's
    // override therefore runs once inside buildFrame, before anything the popup adds afterwards.
    mHeader = buildHeader(titles);
    // Set to the other tab first, or showTab(true) would take money 1 as already in front and
    // return with both lists still visible.
    mMoney1InFront = false;
    showTab(true);

    MiniPopupParts::title(mDialog, layout.title, layout.titleY);
    MiniPopupParts::closeButton(mDialog, layout.closeAt, [this] { Close(); });
    MiniGameManager::getInstance()->addEventTouchMiniGame(this);
    MiniGameManager::getInstance()->changeZOrderMiniGame(this);
}

GMImageViewFrame* MiniListPopup::buildHeader(const std::vector<std::string>& titles)
{
    GMImageViewFrame* bar = GMImageViewFrame::create(kKeySysDialog, "sys_line_title5.png");
    bar->ignoreContentAdaptWithSize(false);
    bar->setContentSize(eng::Size(mLayout.list.width, 58));
    bar->setAnchorPoint(eng::Vec2(0, 0.5f));
    // The bar is 58 high and anchored at its middle, so 29 puts its lower edge at headerOffset. In
    // the history layout that is 467, exactly the top of the list (10 + 457).
    bar->setPosition(eng::Vec2(10, 29 + mLayout.headerOffset));
    mInner->addChild(bar, 2);
    const eng::Color4B colour(kColorTextPopupTitle.r, kColorTextPopupTitle.g, kColorTextPopupTitle.b, kColorTextPopupTitle.a);
    // Stops at the shorter of the two, so a title without a column is dropped.
    for (size_t c = 0; c < titles.size() && c < mLayout.columnPercents.size(); ++c)
        cellLabel(bar, c, titles[c], kFontSystem3Medium, 20, colour, 29);
    return bar;
}

void MiniListPopup::showTab(bool money1)
{
    // Does nothing before the lists exist, or when the tab is already in front, so onTabShown runs
    // only on a real change.
    if (!viewOf(true) || !viewOf(false) || money1 == mMoney1InFront) return;
    mMoney1InFront = money1;
    viewOf(money1)->setVisible(true);
    viewOf(!money1)->setVisible(false);
    for (bool tabMoney1 : {true, false}) {
        const bool front = tabMoney1 == money1;
        GMButtonFrame* tab = tabOf(tabMoney1);
        const char* look = front ? kFrameFront : kFrameBehind;
        tab->loadFrameTextureNormal(kKeySysDialog, look);
        tab->loadFrameTexturePressed(kKeySysDialog, look);
        // The front tab takes no touches until the other one replaces it.
        tab->setTouchEnabled(!front);
        tabIconOf(tabMoney1)->setOpacity(front ? 255 : kDimmedIcon);
    }
    onTabShown(money1);
}

float MiniListPopup::columnWidth(size_t column) const
{
    // A column past the layout has no width, and columnLeft then gives the right end of the last
    // column.
    if (column >= mLayout.columnPercents.size()) return 0;
    return (mLayout.list.width - mLayout.columnReduction) * mLayout.columnPercents[column] / 100.0f;
}

float MiniListPopup::columnLeft(size_t column) const
{
    float x = mLayout.columnMargin;
    for (size_t c = 0; c < column && c < mLayout.columnPercents.size(); ++c) x += columnWidth(c);
    return x;
}

eng::ui::ScrollView* MiniListPopup::viewOf(bool money1) const
{
    if (eng::ui::RecyclingListView* list = recyclingListOf(money1)) return list;
    return listOf(money1);
}

eng::Node* MiniListPopup::getDialog() const { return mDialog; }
eng::Node* MiniListPopup::getInner() const { return mInner; }
eng::Node* MiniListPopup::getHeader() const { return mHeader; }

eng::Label* MiniListPopup::cellLabel(eng::Node* row, size_t column, const std::string& text, const char* font, float size,
                                     const eng::Color4B& color, float y) const
{
    eng::Label* label = eng::Label::createWithTTF(text, font, size);
    if (!label || !row) return nullptr;
    // Leaves 10 free on each side: a 308 wide column wraps its text at 288. The lower bound
    // matters for a column of width 0, which would otherwise give -20.
    const float width = std::max(1.0f, columnWidth(column) - 20);
    label->setMaxLineWidth(width);
    label->setTextColor(color);
    // Without this tag centreRow would leave the label at y when the row's height changes.
    label->setTag(kTagCell);
    if (mLayout.leftAligned) {
        label->setAnchorPoint(eng::Vec2(0, 0.5f));
        label->setPosition(eng::Vec2(columnLeft(column) + 10, y));
    } else {
        label->setAlignment(eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
        label->setPosition(eng::Vec2(columnLeft(column) + columnWidth(column) / 2, y));
    }
    row->addChild(label, 1);
    return label;
}

GMImageViewFrame* MiniListPopup::rowFrame(float width, float height)
{
    GMImageViewFrame* row = GMImageViewFrame::create(kKeyChat, "chat_inbox_content.png");
    row->setScale9Enabled(true);
    row->setContentSize(eng::Size(width, height));
    // The divider carries no cell tag, so centreRow leaves it at the bottom edge whatever height
    // the row gets later.
    GMImageViewFrame* divider = GMImageViewFrame::create(kKeySysDialog, "sys_line5.png");
    divider->ignoreContentAdaptWithSize(false);
    divider->setContentSize(eng::Size(width, 2));
    divider->setPosition(eng::Vec2(width / 2, 0));
    divider->setOpacity(100);
    row->addChild(divider);
    return row;
}

// Works on plain lists only; with a recycling layout listOf is null and nothing happens. A count
// of 0 just empties the list. When make returns null that index is skipped, and later rows move
// up.
void MiniListPopup::fillList(bool money1, size_t count, const std::function<eng::ui::Widget*(size_t)>& make)
{
    eng::ui::ListView* list = listOf(money1);
    if (!list) return;
    list->removeAllItems();
    // The readers cap their replies; a list handed in directly gets the same cap.
    for (size_t i = 0; i < std::min(count, GMRowCap::kRows); ++i)
        if (eng::ui::Widget* row = make(i)) list->pushBackCustomItem(row);
}

void MiniListPopup::fitRow(eng::ui::Widget* row, std::initializer_list<eng::Label*> cells, float minHeight) const
{
    // Null cells are ignored, so cellLabel's results can be passed unchecked. With a minimum of
    // 60, a cell 30 high keeps the row at 60 and one 65 high makes it 85.
    float height = minHeight;
    for (eng::Label* cell : cells)
        if (cell) height = std::max(height, cell->getContentSize().height + 20);
    row->setContentSize(eng::Size(mLayout.list.width, height));
    centreRow(row);
}

void MiniListPopup::centreRow(eng::ui::Widget* row)
{
    const float half = row->getContentSize().height / 2;
    for (eng::Node* child : row->getChildren())
        if (child->getTag() == kTagCell) child->setPositionY(half);
}

void MiniListPopup::recycleRows(const std::function<eng::ui::Widget*()>& make,
                                const std::function<void(bool money1, eng::ui::Widget* row, size_t index)>& bind)
{
    for (bool money1 : {false, true}) {
        eng::ui::RecyclingListView* list = recyclingListOf(money1);
        if (!list) continue;
        list->setGravity(eng::ui::RecyclingListView::Gravity::LEFT);
        list->setRowMaker(make);
        // Each list's binder holds its own copy of bind and its currency, so one function serves
        // both lists after this call returns.
        list->setRowBinder([bind, money1](eng::ui::Widget* row, size_t index) { bind(money1, row, index); });
    }
}

void MiniListPopup::showCell(eng::ui::Widget* row, const char* name, const std::string& text, bool shown)
{
    // A missing name, or a child that is not a label, is passed over silently.
    if (auto* label = dynamic_cast<eng::Label*>(row->getChildByName(name))) {
        label->setString(text);
        label->setVisible(shown);
    }
}

void MiniListPopup::recycleFittedRows(const char* font, const std::vector<eng::Color4B>& colours, float minHeight)
{
    // Kept as a member because the row maker runs later, when the caller's pointer may no longer
    // be valid.
    mFittedFont = font;
    mFittedMinHeight = minHeight;
    // Same font and size as the cells made below, so measured heights match what is drawn. It has
    // no parent; the RefPtr keeps it alive.
    mMeasure = eng::Label::createWithTTF("", font, 20);
    recycleRows(
        [this, colours] {
            GMImageViewFrame* row = rowFrame(mLayout.list.width, mFittedMinHeight);
            for (size_t c = 0; c < colours.size(); ++c)
                if (eng::Label* cell = cellLabel(row, c, "", mFittedFont.c_str(), 20, colours[c], 0))
                    cell->setName(kFittedCell + std::to_string(c));
            return row;
        },
        [this](bool money1, eng::ui::Widget* row, size_t index) {
            // Rows are looked up at bind time, so setFittedRows can replace them without
            // installing the callbacks again.
            const std::vector<FittedRow>& rows = fittedRowsOf(money1);
            if (index >= rows.size()) return;
            const FittedRow& fitted = rows[index];
            // Text and visibility are both set, as the row may have shown another record. Give
            // each record one cell per colour, since columns it lacks are not touched. A hidden
            // value of 4 (binary 100) hides column 2 alone.
            for (size_t c = 0; c < fitted.cells.size(); ++c)
                showCell(row, (kFittedCell + std::to_string(c)).c_str(), fitted.cells[c], !(fitted.hidden >> c & 1u));
            row->setContentSize(eng::Size(mLayout.list.width, fitted.height));
            centreRow(row);
        });
    // The list learns a row's height from the stored measurement, without needing the row's
    // widget.
    for (bool money1 : {false, true})
        if (eng::ui::RecyclingListView* list = recyclingListOf(money1))
            list->setRowExtentOf([this, money1](size_t index) {
                const std::vector<FittedRow>& rows = fittedRowsOf(money1);
                return index < rows.size() ? rows[index].height : mFittedMinHeight;
            });
}

void MiniListPopup::setFittedRows(bool money1, std::vector<FittedRow> rows)
{
    eng::ui::RecyclingListView* list = recyclingListOf(money1);
    // Rows are dropped unless recycleFittedRows has run on a recycling layout.
    if (!list || !mMeasure) return;
    // The readers cap their replies; rows handed in directly get the same cap.
    if (rows.size() > GMRowCap::kRows) rows.resize(GMRowCap::kRows);
    for (FittedRow& row : rows) {
        // Overwrites any height the caller set. With a minimum of 60, texts 24 and 70 high ask for
        // 44 and 90, so the row gets 90.
        row.height = mFittedMinHeight;
        for (size_t c = 0; c < row.cells.size(); ++c) {
            if (row.cells[c].empty()) continue;
            mMeasure->setMaxLineWidth(std::max(1.0f, columnWidth(c) - 20));
            mMeasure->setString(row.cells[c]);
            row.height = std::max(row.height, mMeasure->getContentSize().height + 20);
        }
    }
    (money1 ? mFittedMoney1 : mFittedMoney2) = std::move(rows);
    // Comes last because the callbacks read the stored rows and their heights; the count is taken
    // from there since rows has been moved from.
    list->setRowCount(fittedRowsOf(money1).size());
}
