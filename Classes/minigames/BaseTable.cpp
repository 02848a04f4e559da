/*
 * Draws a grid once and then shows a flat list of cell texts in it, page by page. drawTable fixes
 * the rows, columns and cells per page and creates the labels that later calls rewrite, so it has
 * to run before titles or data are set. setDatas keeps the whole list and showPage copies one
 * slice of it into the labels; the two buttons move the slice by one page. The JSON loaders turn
 * an array of rows into the same flat list and go through setDatas too.
 */
#include "Classes/minigames/BaseTable.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMJsonReader.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/DrawNode.h"
#include "engine/text/Label.h"

#include <algorithm>
#include <numeric>

namespace {

// A JSON value as a cell: texts as they are, numbers in the short money form, anything else "".
std::string cellText(const rapidjson::Value& value)
{
    if (value.IsString()) return std::string(value.GetString(), value.GetStringLength());
    if (value.IsNumber()) return GMCommon::convertMoney(value.GetDouble());
    return "";
}

// The array under `key` of a JSON object text, or null.
const rapidjson::Value* arrayUnder(rapidjson::Document& doc, const std::string& json, const std::string& key)
{
    // The result points into doc, so the caller has to keep doc alive while reading the array.
    if (!GMJsonReader::parseObject(doc, json)) return nullptr;
    auto member = doc.FindMember(key.c_str());
    if (member == doc.MemberEnd() || !member->value.IsArray()) return nullptr;
    return &member->value;
}

}  // namespace

BaseTable* BaseTable::create()
{
    auto* table = new BaseTable();
    return eng::autoreleaseIfInitialized(table, table->init());
}

bool BaseTable::init()
{
    if (!eng::Sprite::init()) return false;
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The listener lives with this node and only touches its own children.
    listener->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
        // A touch off both buttons is not claimed and can go on to other listeners.
        mPressed = pressedButton(touch->getLocation());
        if (!mPressed) return false;
        mPressed->setScale(mPressed->getScale() * kPressedScale);
        return true;
    };
    listener->onTouchEnded = [this](eng::Touch* touch, eng::Event*) {
        eng::Sprite* pressed = mPressed;
        // The pressed button is forgotten and its scale divided back before paging. The release
        // counts only when it is over the same button, tested at its normal size; sliding off
        // cancels the press.
        mPressed = nullptr;
        if (!pressed) return;
        pressed->setScale(pressed->getScale() / kPressedScale);
        if (pressedButton(touch->getLocation()) != pressed) return;
        if (pressed == mPrevious) pagePrevious();
        else pageNext();
    };
    // A cancelled touch restores the size without paging, or the button would stay enlarged by the
    // factor 1.05.
    listener->onTouchCancelled = [this](eng::Touch*, eng::Event*) {
        if (mPressed) mPressed->setScale(mPressed->getScale() / kPressedScale);
        mPressed = nullptr;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void BaseTable::drawTable(int rows, int columns, float rowHeight, const std::vector<int>& columnWidths,
                          const eng::Color4F& lineColor, float fontSize, float border)
{
    // A table draws once; a second call would leave the first grid's labels behind.
    if (hasDrawed() || rows < 1 || columns < 1) return;
    mRows = rows;
    mColumns = columns;
    mRowHeight = rowHeight;
    mColumnWidths = columnWidths;
    // Missing widths repeat the last given one, or 100 when none is given, and surplus ones are
    // dropped: 200 and 150 for four columns give 200, 150, 150, 150 and a table 650 wide.
    mColumnWidths.resize(size_t(columns), columnWidths.empty() ? 100 : columnWidths.back());
    // One title row alone holds no data: a page still counts one cell, so paging never divides by 0.
    mCellsPerPage = std::max(1, (rows - 1) * columns);

    const float width = float(std::accumulate(mColumnWidths.begin(), mColumnWidths.end(), 0));
    const float height = rows * rowHeight;
    setContentSize(eng::Size(width, height));

    mLines = eng::DrawNode::create();
    addChild(mLines);
    mLines->drawSolidRect(eng::Vec2(0, height - rowHeight), eng::Vec2(width, height), eng::Color4F(1, 1, 1, 0.5f));
    if (border > 0) {
        mLines->drawRect(eng::Vec2(0, 0), eng::Vec2(width, height), lineColor);
        for (int r = 1; r < rows; ++r)
            mLines->drawSegment(eng::Vec2(0, r * rowHeight), eng::Vec2(width, r * rowHeight), border * 0.5f, lineColor);
        float x = 0;
        // The last column is left out because the outer frame already draws its right edge.
        for (int c = 0; c + 1 < columns; ++c) {
            x += float(mColumnWidths[size_t(c)]);
            mLines->drawSegment(eng::Vec2(x, 0), eng::Vec2(x, height), border * 0.5f, lineColor);
        }
    }

    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            eng::Label* cell = eng::Label::createWithTTF("", r == 0 ? kFontSystem3Bold : kFontSystem3Medium, fontSize);
            if (cell) {
                cell->setDimensions(std::max(1.0f, float(mColumnWidths[size_t(c)]) - fontSize / 3), 0);
                cell->setOverflow(eng::Label::Overflow::CLAMP);
                cell->setAlignment(eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
                cell->setPosition(cellCentre(r, c));
                addChild(cell, 1);
            }
            // A label that could not be made is stored as null all the same, since cells are found
            // by row * columns + column and a gap would shift the later ones. Code that uses a
            // cell has to check for null.
            mLabels.push_back(cell);
        }

    // The negative y puts the page number half a row below the table's lower edge.
    const eng::Vec2 pageAt(width * 0.5f, -rowHeight * 0.5f);
    mPageLabel = eng::Label::createWithTTF("1", kFontSystem3Bold, fontSize);
    if (mPageLabel) {
        mPageLabel->setPosition(pageAt);
        addChild(mPageLabel, 1);
    }
    const float scale = fontSize / kButtonFontSize;
    mPrevious = GMDialogParts::sprite(kSheet, kFramePrevious);
    mNext = GMDialogParts::sprite(kSheet, kFrameNext);
    for (eng::Sprite* button : {mPrevious, mNext}) {
        button->setScale(scale);
        button->setPosition(pageAt + eng::Vec2(button == mPrevious ? -kButtonOffset : kButtonOffset, 0));
        addChild(button, 1);
    }
}

void BaseTable::setTitles(const std::vector<std::string>& titles)
{
    // A shorter list leaves the remaining titles as they were; surplus ones are ignored.
    for (int c = 0; c < mColumns && size_t(c) < titles.size(); ++c)
        if (eng::Label* cell = getCellLabel(0, c)) cell->setString(titles[size_t(c)]);
}

void BaseTable::setTitlesWithColor(const std::vector<std::string>& titles, const eng::Color3B& color)
{
    setTitles(titles);
    for (int c = 0; c < mColumns; ++c)
        if (eng::Label* cell = getCellLabel(0, c)) cell->setColor(color);
}

void BaseTable::setColumnColor(int column, const eng::Color3B& color)
{
    for (int r = 1; r < mRows; ++r)
        if (eng::Label* cell = getCellLabel(r, column)) cell->setColor(color);
}

void BaseTable::setCellContent(int row, int column, eng::Node* node)
{
    eng::Label* cell = getCellLabel(row, column);
    if (!cell || !node) return;
    cell->setString("");
    node->setPosition(cellCentre(row, column));
    addChild(node, 2);
}

void BaseTable::setDatas(const std::vector<std::string>& cells, const std::vector<int>& maxChars)
{
    mCells = cells;
    mMaxChars = maxChars;
    showPage(0);
}

int BaseTable::getLastPage() const
{
    const int cells = int(mCells.size());
    // Rounds up: with 20 cells a page, 40 cells give last page 1 and 41 give 2.
    return cells == 0 ? 0 : (cells + mCellsPerPage - 1) / mCellsPerPage - 1;
}

void BaseTable::showPage(int page)
{
    mPage = std::clamp(page, 0, getLastPage());
    if (mPageLabel) mPageLabel->setString(std::to_string(mPage + 1));
    const size_t first = size_t(mPage) * size_t(mCellsPerPage);
    for (int i = 0; i < (mRows - 1) * mColumns; ++i) {
        // Row 0 holds the titles, so the data labels start after the first mColumns entries. On
        // page 1 with 20 cells a page, the first data label shows cell 20.
        eng::Label* cell = mLabels[size_t(mColumns + i)];
        if (!cell) continue;
        const size_t at = first + size_t(i);
        // Past the end of the list the label is overwritten with a blank, so that text from the
        // page before does not stay.
        if (at >= mCells.size()) {
            cell->setString(" ");
            continue;
        }
        const size_t column = size_t(i % mColumns);
        // A column without a maximum, or with one of 0 or less, shows its text uncut.
        const int most = column < mMaxChars.size() ? mMaxChars[column] : 0;
        cell->setString(most > 0 ? GMCommon::cutString(mCells[at], most) : mCells[at]);
    }
}

void BaseTable::pagePrevious()
{
    if (mPage > 0) showPage(mPage - 1);
}

void BaseTable::pageNext()
{
    if (mPage < getLastPage()) showPage(mPage + 1);
}

void BaseTable::setDataWithJson(const std::string& json, const std::string& key, const std::vector<int>& maxChars)
{
    std::vector<std::string> cells;
    rapidjson::Document doc;
    if (const rapidjson::Value* rows = arrayUnder(doc, json, key))
        for (const rapidjson::Value& row : rows->GetArray()) {
            const size_t start = cells.size();
            if (row.IsObject())
                for (const auto& member : row.GetObject()) {
                    // Members beyond the table's columns are dropped, and a row that is not an
                    // object becomes a full row of "nodata". Each element thus adds exactly
                    // mColumns cells, which keeps later rows in their columns.
                    if (cells.size() - start == size_t(mColumns)) break;
                    cells.push_back(cellText(member.value));
                }
            while (cells.size() - start < size_t(mColumns)) cells.push_back(kNoData);
        }
    setDatas(cells, maxChars);
    // Page number and buttons are hidden when the list does not fill one page, for example 16
    // cells where a page holds 20.
    showPagingControls(int(cells.size()) >= mCellsPerPage);
}

void BaseTable::drawTableFromJson(int rows, float rowHeight, const eng::Color4F& lineColor, float fontSize, float border,
                                  const std::string& json, const std::string& key,
                                  const std::vector<int>& columnWidths, const std::vector<int>& maxChars)
{
    // The order matches the titles set below, and the last two are the money columns.
    static const char* const kMembers[] = {"time", "acc", "refund", "bet"};
    drawTable(rows, 4, rowHeight, columnWidths, lineColor, fontSize, border);
    setTitles({"Thời gian", "Người chơi", "Hoàn", "Cược"});
    std::vector<std::string> cells;
    rapidjson::Document doc;
    if (const rapidjson::Value* list = arrayUnder(doc, json, key))
        for (const rapidjson::Value& row : list->GetArray())
            for (size_t m = 0; m < 4; ++m) {
                const bool moneyColumn = m >= 2;
                auto member = row.IsObject() ? row.FindMember(kMembers[m]) : row.MemberEnd();
                const bool found = row.IsObject() && member != row.MemberEnd();
                // An unusable member still adds an empty cell, so the next one stays in its own
                // column. Text columns take only strings and money columns only numbers; a bet
                // sent as a text is left blank.
                if (!found || (moneyColumn ? !member->value.IsNumber() : !member->value.IsString())) cells.push_back("");
                else cells.push_back(cellText(member->value));
            }
    setDatas(cells, maxChars);
    showPagingControls(int(cells.size()) >= mCellsPerPage);
}

eng::Label* BaseTable::getCellLabel(int row, int column) const
{
    if (row < 0 || row >= mRows || column < 0 || column >= mColumns) return nullptr;
    return mLabels[size_t(row * mColumns + column)];
}

void BaseTable::showPagingControls(bool shown)
{
    for (eng::Node* node : {static_cast<eng::Node*>(mPageLabel), static_cast<eng::Node*>(mPrevious),
                            static_cast<eng::Node*>(mNext)})
        if (node) node->setVisible(shown);
}

eng::Vec2 BaseTable::cellCentre(int row, int column) const
{
    float x = 0;
    for (int c = 0; c < column; ++c) x += float(mColumnWidths[size_t(c)]);
    x += float(mColumnWidths[size_t(column)]) * 0.5f;
    // Row 0 is at the top: in six rows of height 40 its centre lies at y 220, and that of row 5 at
    // y 20. With widths 200 and 150 the centre of column 1 is at x 275.
    return eng::Vec2(x, (mRows - row - 0.5f) * mRowHeight);
}

eng::Sprite* BaseTable::pressedButton(const eng::Vec2& worldPoint) const
{
    if (!isVisible()) return nullptr;
    const eng::Vec2 local = convertToNodeSpace(worldPoint);
    for (eng::Sprite* button : {mPrevious, mNext})
        if (button && button->isVisible() && button->getBoundingBox().containsPoint(local)) return button;
    return nullptr;
}
