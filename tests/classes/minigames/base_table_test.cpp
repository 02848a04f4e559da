// The paged table sprite: paging by its buttons stops on the last page (an exact multiple of the
// page size included), one row alone pages without dividing by zero, cells are cut to their
// column's width in whole letters, and JSON rows fill the cells with short money and empty cells.
#include "Classes/core/GMImageManager.h"
#include "Classes/minigames/BaseTable.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"
#include "support/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class BaseTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bool done = false;
        GMImageManager::getInstance()->load_plist(BaseTable::kSheet, BaseTable::kSheet,
                                                  [&](const std::string&, const std::string&, bool) { done = true; });
        ASSERT_TRUE(harness.runUntil([&] { return done; }));
        scene = eng::Scene::create();
        harness.enterScene(scene);
    }
    // A table of `rows` rows (title included) and 2 columns at the screen's centre.
    BaseTable* table(int rows)
    {
        BaseTable* made = BaseTable::create();
        made->drawTable(rows, 2, 40, {200, 200}, eng::Color4F(1, 1, 1, 1), 20, 2);
        made->setPosition(eng::Vec2(467, 375));
        scene->addChild(made);
        return made;
    }
    static std::vector<std::string> cells(int n)
    {
        std::vector<std::string> made;
        for (int i = 0; i < n; ++i) made.push_back("c" + std::to_string(i));
        return made;
    }
    std::string cell(BaseTable* t, int row, int column) { return t->getCellLabel(row, column)->getString(); }

    eng::TestHarness harness;
    eng::Scene* scene = nullptr;
};

TEST_F(BaseTableTest, PagingByTheButtonsStopsOnTheLastPageThatHoldsCells)
{
    struct Case
    {
        int rows, cellCount, lastPage;
        const char* lastFirstCell;  // row 1, column 0 of the last page
    } cases[] = {
        {4, 12, 1, "c6"},   // an exact multiple of 6 cells a page: two pages, not an empty third
        {4, 13, 2, "c12"},  // one cell over: a third page
        {4, 0, 0, " "},
        {2, 5, 2, "c4"},    // one data row a page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows, " + std::to_string(c.cellCount) + " cells");
        BaseTable* t = table(c.rows);
        t->setDatas(cells(c.cellCount), {});
        for (int i = 0; i < 5; ++i) testsupport::tapNode(harness, t->getNextButton());
        EXPECT_EQ(t->getPage(), c.lastPage);
        EXPECT_EQ(t->getPageLabel()->getString(), std::to_string(c.lastPage + 1));
        EXPECT_EQ(cell(t, 1, 0), c.lastFirstCell);
        for (int i = 0; i < 5; ++i) testsupport::tapNode(harness, t->getPreviousButton());
        EXPECT_EQ(t->getPage(), 0);
        t->removeFromParent();
    }
}

TEST_F(BaseTableTest, TheRestOfAShortPageIsBlankedAndCellsAreCutInWholeLetters)
{
    BaseTable* t = table(4);
    t->setDatas({"Người chơi dài", "b", "c", "d", "e", "f", "g"}, {5, 0});
    EXPECT_EQ(cell(t, 1, 0), "Ngư");  // 5 bytes would split "ờ"
    EXPECT_EQ(cell(t, 1, 1), "b");
    t->pageNext();
    EXPECT_EQ(cell(t, 1, 0), "g");
    EXPECT_EQ(cell(t, 1, 1), " ");
    EXPECT_EQ(cell(t, 3, 1), " ");
}

TEST_F(BaseTableTest, OnlyATitleRowPagesWithoutDividingByZero)
{
    BaseTable* t = table(1);
    EXPECT_TRUE(t->hasDrawed());
    t->setDatas(cells(3), {});
    t->pageNext();
    t->pageNext();
    EXPECT_EQ(t->getPage(), 2);  // one cell a page
    t->pageNext();
    EXPECT_EQ(t->getPage(), 2);
    EXPECT_FALSE(BaseTable::create()->hasDrawed());
}

TEST_F(BaseTableTest, JsonRowsFillCellsWithShortMoneyAndEmptyCellsForMissingMembers)
{
    BaseTable* bets = BaseTable::create();
    scene->addChild(bets);
    bets->drawTableFromJson(3, 40, eng::Color4F(1, 1, 1, 1), 20, 1,
                            R"({"list":[{"time":"12:00","acc":"an","refund":1500,"bet":2000000},
                                        {"time":"12:01","refund":"x","bet":0}]})",
                            "list", {150, 150, 100, 100}, {});
    EXPECT_EQ(cell(bets, 0, 0), "Thời gian");
    EXPECT_EQ(cell(bets, 0, 3), "Cược");
    EXPECT_EQ(cell(bets, 1, 2), "1.5K");
    EXPECT_EQ(cell(bets, 1, 3), "2M");
    EXPECT_EQ(cell(bets, 2, 0), "12:01");
    EXPECT_EQ(cell(bets, 2, 1), "");  // absent
    EXPECT_EQ(cell(bets, 2, 2), "");  // a text where an amount belongs
    EXPECT_EQ(cell(bets, 2, 3), "0");
    EXPECT_TRUE(bets->getNextButton()->isVisible());  // two rows fill the page

    BaseTable* t = table(4);
    t->setDataWithJson(R"({"rows":[{"a":"x","b":25000},{"a":"y"}]})", "rows", {});
    EXPECT_EQ(cell(t, 1, 1), "25K");
    EXPECT_EQ(cell(t, 2, 0), "y");
    EXPECT_EQ(cell(t, 2, 1), BaseTable::kNoData);
    EXPECT_FALSE(t->getNextButton()->isVisible());  // four cells, a page holds six
    EXPECT_FALSE(t->getPageLabel()->isVisible());
    for (const char* bad : {"not json", R"({"rows":7})", "[]"}) {
        t->setDataWithJson(bad, "rows", {});
        EXPECT_EQ(cell(t, 1, 0), " ") << bad;
    }
}

}  // namespace
