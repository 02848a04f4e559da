// A ready-made grid table sprite: a title row and data rows drawn with lines, cells filled from a
// list of texts or from JSON rows, paged with "previous" and "next" buttons under the table.
// Nothing in the game opens it yet; it is kept as a component for lists that need paging.
#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Sprite.h"

#include <string>
#include <vector>

namespace eng {
class DrawNode;
class Label;
}  // namespace eng

class BaseTable : public eng::Sprite
{
public:
    static constexpr char kSheet[] = "vostral_tx.plist";
    static constexpr char kFramePrevious[] = "tx_btn_pre.png";
    static constexpr char kFrameNext[] = "tx_btn_next.png";
    static constexpr char kNoData[] = "nodata";
    static constexpr float kButtonOffset = 100;
    static constexpr float kButtonFontSize = 35;  // the font size at which the buttons show at scale 1
    static constexpr float kPressedScale = 1.05f;

    static BaseTable* create();
    bool init() override;

    // Draws the grid (outer and inner lines when border > 0), the white title band, one label per
    // cell, the page label "1" below the table and the two paging buttons beside it.
    void drawTable(int rows, int columns, float rowHeight, const std::vector<int>& columnWidths,
                   const eng::Color4F& lineColor, float fontSize, float border);
    void setTitles(const std::vector<std::string>& titles);
    void setTitlesWithColor(const std::vector<std::string>& titles, const eng::Color3B& color);
    void setColumnColor(int column, const eng::Color3B& color);
    // Empties the cell's label (row 0 is the title row) and places the node at the cell's centre.
    void setCellContent(int row, int column, eng::Node* node);
    // Keeps the cells (row by row) and shows page 0; each cell is cut to its column's maximum bytes.
    void setDatas(const std::vector<std::string>& cells, const std::vector<int>& maxChars);
    // Writes the cells of the page; a page past the last shows the last, a negative one the first.
    void showPage(int page);
    // The array under `key`: each element's members in order make a row (texts as they are,
    // numbers in the short money form), a short row completed with "nodata". Not JSON, or no
    // array there: an empty table.
    void setDataWithJson(const std::string& json, const std::string& key, const std::vector<int>& maxChars);
    // A four-column table of bet rows ("time", "acc", "refund", "bet"): drawn, titled and filled; a
    // member that is absent or of the wrong type is an empty cell.
    void drawTableFromJson(int rows, float rowHeight, const eng::Color4F& lineColor, float fontSize, float border,
                           const std::string& json, const std::string& key, const std::vector<int>& columnWidths,
                           const std::vector<int>& maxChars);
    bool hasDrawed() const { return mRows >= 1; }

    // What the buttons do on release.
    void pagePrevious();
    void pageNext();

    int getPage() const { return mPage; }
    // The last page that holds a cell (0 when there are none).
    int getLastPage() const;
    int getCellsPerPage() const { return mCellsPerPage; }
    // The label of a cell, row 0 being the title row; null outside the grid.
    eng::Label* getCellLabel(int row, int column) const;
    eng::Label* getPageLabel() const { return mPageLabel; }
    eng::Sprite* getPreviousButton() const { return mPrevious; }
    eng::Sprite* getNextButton() const { return mNext; }

protected:
    BaseTable() = default;

private:
    void showPagingControls(bool shown);
    eng::Vec2 cellCentre(int row, int column) const;
    eng::Sprite* pressedButton(const eng::Vec2& worldPoint) const;

    int mRows = 0;  // the title row included
    int mColumns = 0;
    int mCellsPerPage = 1;
    int mPage = 0;
    float mRowHeight = 0;
    std::vector<int> mColumnWidths;
    std::vector<std::string> mCells;
    std::vector<int> mMaxChars;
    std::vector<eng::Label*> mLabels;  // title row first, row by row
    eng::DrawNode* mLines = nullptr;
    eng::Label* mPageLabel = nullptr;
    eng::Sprite* mPrevious = nullptr;
    eng::Sprite* mNext = nullptr;
    eng::Sprite* mPressed = nullptr;
};
