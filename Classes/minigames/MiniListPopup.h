// The two-tab list popup the mini games share (bet histories, rankings, mini poker's rules): the
// dimmed dialog, one tab and one list per currency (money 1 in front at first), a header bar with
// the column titles, the title and the close button. Each popup gives its sizes and columns in a
// Layout; its window sends the requests and hands it the rows.
#pragma once

#include "Classes/core/GMRowCap.h"
#include "Classes/minigames/BaseMiniGame.h"
#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class GMButtonFrame;
class GMImageViewFrame;

namespace eng {
class Label;
class Sprite;
namespace ui {
class ImageView;
class ListView;
class RecyclingListView;
class ScrollView;
class Widget;
}  // namespace ui
}  // namespace eng

class MiniListPopup : public BaseMiniGame
{
public:
    struct Layout
    {
        eng::Size dialog;        // zero: the picture's own size
        eng::Size inner;
        eng::Vec2 innerAt;
        float tabMoney2X = 0, tabMoney1X = 0, tabY = 0;
        eng::Size list;
        float headerOffset = 0;  // the header bar stands at y 29 + this on the inner panel
        float columnMargin = 0;  // columns start here and share (list width - reduction)
        float columnReduction = 0;
        std::vector<float> columnPercents;
        bool leftAligned = false;  // titles and cells at the column's left edge + 10, else centred
        eng::Vec2 closeAt;
        float titleY = 680.45f;
        // Non-zero: every row has this height, so the lists are recycling ones that build widgets
        // only for the rows in view (listOf is null, recyclingListOf holds them).
        float rowExtent = 0;
        // True: recycling lists of fitted rows, each as high as its tallest cell (see setFittedRows).
        bool fittedRows = false;
        std::string title;
    };
    // The frames of the shared popups.
    static Layout historyLayout();  // the wide bet-history frame
    static Layout rankingLayout();

    static constexpr uint8_t kDimmedIcon = 150;
    static constexpr char kFrameFront[] = "sys_tabx2.png";
    static constexpr char kFrameBehind[] = "sys_tabx1.png";

    void registerGMEvent(GMBaseScene*) override {}
    void removeAllGMEvent(GMBaseScene*) override {}
    void subscribeRequest() override {}

    // The list of a currency (true: money 1).
    eng::ui::ListView* listOf(bool money1) const { return money1 ? mListMoney1 : mListMoney2; }
    eng::ui::RecyclingListView* recyclingListOf(bool money1) const { return money1 ? mRecyclingMoney1 : mRecyclingMoney2; }
    // Whichever of the two a currency's list is.
    eng::ui::ScrollView* viewOf(bool money1) const;
    GMButtonFrame* tabOf(bool money1) const { return money1 ? mTabMoney1 : mTabMoney2; }
    eng::Sprite* tabIconOf(bool money1) const { return money1 ? mIconMoney1 : mIconMoney2; }
    // Brings a currency's tab to the front, as its tap does.
    void showTab(bool money1);
    bool isMoney1InFront() const { return mMoney1InFront; }
    const Layout& layout() const { return mLayout; }
    // Left edge and width of a column in row space.
    float columnLeft(size_t column) const;
    float columnWidth(size_t column) const;
    eng::Node* getDialog() const;
    eng::Node* getInner() const;
    eng::Node* getHeader() const;

    // A text for a cell: `font` at `size`, limited to the column's width - 20 and placed in it (at
    // its left edge + 10 or centred, as the layout says) at height y, with its anchor at y's middle.
    eng::Label* cellLabel(eng::Node* row, size_t column, const std::string& text, const char* font, float size,
                          const eng::Color4B& color, float y) const;
    // A row: the nine-slice chat background as wide as the list with its divider at the bottom.
    static GMImageViewFrame* rowFrame(float width, float height);
    // Empties a currency's list and appends `count` rows made by `make` (index 0 first).
    void fillList(bool money1, size_t count, const std::function<eng::ui::Widget*(size_t)>& make);
    // Gives a row the height of its tallest cell + 20 (at least minHeight) and centres its cells.
    void fitRow(eng::ui::Widget* row, std::initializer_list<eng::Label*> cells, float minHeight) const;
    // Puts a row's cells at half its height, after its height is known.
    static void centreRow(eng::ui::Widget* row);
    // With a layout's rowExtent: how both recycling lists make an empty row and show row `index`
    // of a currency's held records on it (rows of the left edge, as the plain lists place them).
    void recycleRows(const std::function<eng::ui::Widget*()>& make,
                     const std::function<void(bool money1, eng::ui::Widget* row, size_t index)>& bind);
    // Shows `text` on a row's cell of that name, or hides the cell.
    static void showCell(eng::ui::Widget* row, const char* name, const std::string& text, bool shown = true);

    // A fitted row's cells by column, in `font` at 20 (bit c of `hidden`: column c's cell is not
    // shown, though its text still counts for the height), and its height once measured.
    struct FittedRow
    {
        std::vector<std::string> cells;
        uint32_t hidden = 0;
        float height = 0;
    };
    // With a layout's fittedRows: both lists make rows of one cell per colour and show a currency's
    // fitted rows on them (call once, after buildFrame).
    void recycleFittedRows(const char* font, const std::vector<eng::Color4B>& colours, float minHeight);
    // Measures the rows (the tallest cell + 20, at least the minimum height: fitRow's rule, from the
    // texts, before any row is made) and shows them in a currency's list, capped as the readers cap.
    void setFittedRows(bool money1, std::vector<FittedRow> rows);
    // The same from records, each turned into its cells by `cells` (the cap applied first).
    template <class Record>
    void setFittedRows(bool money1, const std::vector<Record>& records, FittedRow (*cells)(const Record&))
    {
        std::vector<FittedRow> rows;
        rows.reserve(std::min(records.size(), GMRowCap::kRows));
        for (size_t i = 0; i < records.size() && i < GMRowCap::kRows; ++i) rows.push_back(cells(records[i]));
        setFittedRows(money1, std::move(rows));
    }
    const std::vector<FittedRow>& fittedRowsOf(bool money1) const { return money1 ? mFittedMoney1 : mFittedMoney2; }

protected:
    MiniListPopup() = default;
    // Builds the frame with the layout and the column titles (money-1 header; a popup may add its
    // own second header).
    void buildFrame(const Layout& layout, const std::vector<std::string>& titles);
    // A header bar with these titles on the inner panel.
    GMImageViewFrame* buildHeader(const std::vector<std::string>& titles);
    // Called when a tab comes to the front (after the lists are swapped).
    virtual void onTabShown(bool) {}

    eng::ui::ListView* mListMoney2 = nullptr;
    eng::ui::ListView* mListMoney1 = nullptr;
    eng::ui::RecyclingListView* mRecyclingMoney2 = nullptr;
    eng::ui::RecyclingListView* mRecyclingMoney1 = nullptr;

private:
    Layout mLayout;
    std::vector<FittedRow> mFittedMoney2, mFittedMoney1;
    std::string mFittedFont;
    float mFittedMinHeight = 0;
    // Lays out a cell's text at its column's width to measure it, as cellLabel's label would.
    eng::RefPtr<eng::Label> mMeasure;
    eng::ui::ImageView* mDialog = nullptr;
    eng::ui::ImageView* mInner = nullptr;
    GMImageViewFrame* mHeader = nullptr;
    GMButtonFrame* mTabMoney2 = nullptr;
    GMButtonFrame* mTabMoney1 = nullptr;
    eng::Sprite* mIconMoney2 = nullptr;
    eng::Sprite* mIconMoney1 = nullptr;
    bool mMoney1InFront = true;
};
