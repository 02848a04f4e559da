// The recycling list: a count of rows of which only those in view (plus the spare ones) have
// widgets; scrolling through ten thousand rows, of one height or each of its own, reuses a
// screenful of them, each one placed and filled for the row it shows, and taps, jumps and count
// changes address rows by index.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/RecyclingListView.h"

using eng::Size;
using eng::Vec2;
using eng::ui::RecyclingListView;

namespace {

struct RecyclingListTest : ::testing::Test, uitest::UiFixture
{
    RecyclingListView* list = nullptr;
    size_t binds = 0;
    // Null: every row is 60 high (buttons of a 200 x 60 picture); else each row is a plain widget
    // of this height, given its size by the binder as the data says.
    std::function<float(size_t)> heightOf;

    float heightAt(size_t i) const { return heightOf ? heightOf(i) : 60.0f; }

    // A vertical list of 200 x 300 at (100, 100), two spare rows each side. Each row is named
    // after the index it shows.
    void makeList(size_t count, float margin = 0.0f)
    {
        list = RecyclingListView::create();
        list->setContentSize(Size(200, 300));
        list->setPosition(Vec2(100, 100));
        list->setRowExtent(60);
        list->setItemsMargin(margin);
        list->setSpareRows(2);
        if (heightOf) {
            list->setRowExtentOf(heightOf);
            list->setRowMaker([] {
                auto* row = eng::ui::Widget::create();
                row->setTouchEnabled(true);
                return row;
            });
        } else {
            list->setRowMaker([] {
                auto* row = eng::ui::Button::create();
                row->loadTextureNormal(uitest::frame(200, 60));
                return row;
            });
        }
        list->setRowBinder([this](eng::ui::Widget* row, size_t index) {
            row->setName(std::to_string(index));
            if (heightOf) row->setContentSize(Size(200, heightOf(index)));
            ++binds;
        });
        scene->addChild(list);
        list->setRowCount(count);
    }

    // Every bound row shows its own index, at its own place (its top where the heights above it
    // add up to, no margin), and the rows in view are all bound.
    void expectRowsInPlace()
    {
        const float y = list->getInnerContainerPosition().y;
        const float top = list->getInnerContainerSize().height;
        std::vector<float> tops(list->getRowCount());
        float sum = 0;
        for (size_t i = 0; i < tops.size(); ++i) {
            tops[i] = top - sum;
            sum += heightAt(i);
        }
        ASSERT_FLOAT_EQ(std::max(sum, 300.0f), top) << "the content is as high as its rows, or the view";
        for (size_t i : list->getBoundRows()) {
            eng::ui::Widget* row = list->getRowWidget(i);
            ASSERT_TRUE(row);
            EXPECT_EQ(row->getName(), std::to_string(i));
            EXPECT_TRUE(row->isVisible());
            EXPECT_FLOAT_EQ(row->getBoundingBox().getMaxY(), tops[i]) << "row " << i;
            EXPECT_FLOAT_EQ(row->getBoundingBox().size.height, heightAt(i)) << "row " << i;
        }
        // Rows in view: those whose band [top_i - h_i, top_i] meets [-y, -y + 300].
        for (size_t i = 0; i < tops.size(); ++i) {
            const float high = tops[i], low = high - heightAt(i);
            if (low < -y + 300 && high > -y) {
                EXPECT_TRUE(list->getRowWidget(i)) << "row " << i << " in view unbound";
            }
        }
    }
};

TEST_F(RecyclingListTest, ScrollingThroughTenThousandRowsMakesOnlyAScreenfulOfWidgets)
{
    makeList(10000);
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 600000));
    EXPECT_EQ(list->getBoundRows(), (std::vector<size_t>{0, 1, 2, 3, 4, 5, 6}));
    expectRowsInPlace();
    // Six rows can show at once (cut at both edges), plus two spare ones on each side.
    const size_t most = 6 + 2 * 2;

    // By jumps, in steps that are not whole rows, top to bottom.
    for (float percent = 0; percent <= 100.0f; percent += 0.013f) {
        list->jumpToPercentVertical(percent);
        ASSERT_LE(list->getBoundRows().size(), most);
    }
    list->jumpToBottom();
    expectRowsInPlace();
    EXPECT_EQ(list->getBoundRows().back(), 9999u);
    // And by the player's drags back up a little way.
    for (int i = 0; i < 20; ++i) {
        harness.touchDown(Vec2(200, 370));
        harness.touchMove(Vec2(200, 350));
        harness.touchMove(Vec2(200, 120));
        harness.touchUp(Vec2(200, 120));
        harness.advance(1.0);  // the throw settles
    }
    expectRowsInPlace();
    EXPECT_LE(list->getCreatedRowCount(), most);
    EXPECT_LT(list->getInnerContainerPosition().y, -20 * 200.0f) << "the drags scrolled back up";
}

TEST_F(RecyclingListTest, RowsOfTheirOwnHeightsAreFoundPlacedAndFilledForTheirRows)
{
    // 40 to 160 high in an uneven pattern, with a few single very tall rows between.
    heightOf = [](size_t i) { return i % 997 == 500 ? 700.0f : 40.0f + float((i * 37) % 7) * 20.0f; };
    makeList(10000);
    expectRowsInPlace();
    // At most nine 40-high rows meet a 300-high view, plus two spare rows on each side.
    const size_t most = 9 + 2 * 2;
    for (float percent = 0; percent <= 100.0f; percent += 0.013f) {
        list->jumpToPercentVertical(percent);
        ASSERT_LE(list->getBoundRows().size(), most);
    }
    for (size_t row : {0u, 500u, 1497u, 4711u, 9999u}) {
        list->jumpToRow(row, Vec2(0, 1), Vec2(0, 1));
        expectRowsInPlace();
    }
    list->jumpToRow(6000, Vec2(0, 1), Vec2(0, 1));
    for (int i = 0; i < 10; ++i) {
        harness.touchDown(Vec2(200, 120));
        harness.touchMove(Vec2(200, 140));
        harness.touchMove(Vec2(200, 370));
        harness.touchUp(Vec2(200, 370));
        harness.advance(1.0);
    }
    expectRowsInPlace();
    EXPECT_LE(list->getCreatedRowCount(), most);

    // A tap finds the row under it: row 4711's top at the view's top, then the row 63 lower.
    std::vector<size_t> selected;
    list->addEventListener([&](RecyclingListView*, size_t index) { selected.push_back(index); });
    list->jumpToRow(4711, Vec2(0, 1), Vec2(0, 1));
    harness.tap(Vec2(200, 398));
    float below = 0;
    size_t next = 4711;
    while (below + heightOf(next) <= 63.0f) below += heightOf(next++);
    harness.tap(Vec2(200, 337));
    EXPECT_EQ(selected, (std::vector<size_t>{4711, next}));

    // New sizes for the same count: read again, the rows placed anew.
    heightOf = [](size_t i) { return i % 2 ? 50.0f : 90.0f; };
    list->setRowExtentOf(heightOf);
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, 5000 * 140.0f);
    EXPECT_FLOAT_EQ(list->getStartOf(4711), 2355 * 140.0f + 90.0f);
    expectRowsInPlace();
}

TEST_F(RecyclingListTest, AScrollFillsEachRowOnceAsItComesIntoViewAndNoneThatStay)
{
    heightOf = [](size_t i) { return 40.0f + float(i % 3) * 20.0f; };
    makeList(400);
    const std::vector<size_t> first = list->getBoundRows();
    ASSERT_EQ(first.back(), 7u) << "six rows in view at the top, two spare";
    std::vector<int> filled(400, 0);
    list->setRowBinder([&](eng::ui::Widget* row, size_t index) {
        row->setContentSize(Size(200, heightOf(index)));
        ++filled[index];
    });
    // Down the content a few pixels a frame, as a drag or a throw moves it.
    const float low = 300.0f - list->getInnerContainerSize().height;
    size_t frames = 0;
    for (float y = low; y < 0; y += 7.0f, ++frames) {
        const size_t before = list->getFilledRowCount();
        list->setInnerContainerPosition(Vec2(0, y));
        EXPECT_LE(list->getFilledRowCount() - before, 1u) << "7 px bring at most one row in";
    }
    ASSERT_GT(frames, 1000u);
    for (size_t i = 0; i < filled.size(); ++i) EXPECT_EQ(filled[i], i <= first.back() ? 0 : 1) << "row " << i;
}

TEST_F(RecyclingListTest, ATapSelectsTheRowUnderItWhereverTheListScrolled)
{
    makeList(10000);
    std::vector<size_t> selected;
    list->addEventListener([&](RecyclingListView*, size_t index) { selected.push_back(index); });
    harness.tap(Vec2(200, 250));  // the third row, 150..210 of the view
    list->jumpToRow(7000, Vec2(0, 1), Vec2(0, 1));
    expectRowsInPlace();
    harness.tap(Vec2(200, 370));  // the top row now
    harness.tap(Vec2(200, 130));  // the fifth
    EXPECT_EQ(selected, (std::vector<size_t>{2, 7000, 7004}));
    EXPECT_EQ(list->getCurSelectedIndex(), 7004);
    // A drag is no tap, and a row bound above the view (a spare one) takes no touch.
    harness.touchDown(Vec2(200, 250));
    harness.touchMove(Vec2(200, 320));
    harness.touchUp(Vec2(200, 320));
    harness.tap(Vec2(200, 430));
    EXPECT_EQ(selected.size(), 3u);
}

TEST_F(RecyclingListTest, JumpsAndScrollsGoToRowsThatHaveNoWidgetYet)
{
    // With a margin of 10 the rows are 70 apart; the content is 70 n - 10 high.
    makeList(1000, 10.0f);
    const float low = 300.0f - (70.0f * 1000 - 10);
    struct Case
    {
        size_t index;
        Vec2 ratio, anchor;
        float y;
    };
    const Vec2 mid = Vec2::ANCHOR_MIDDLE;
    const Case cases[] = {
        {500, {0, 1}, {0, 1}, low + 70.0f * 500},  // row 500's top at the view's top
        {0, mid, mid, low},                        // held at the top
        {999, mid, mid, 0},                        // held at the bottom
        {5000, mid, mid, 0},                       // no such row: nothing moves
    };
    for (const Case& c : cases) {
        list->jumpToRow(c.index, c.ratio, c.anchor);
        EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, c.y) << "row " << c.index;
    }
    list->scrollToRow(300, mid, mid, 0.5f);
    harness.advance(0.25);
    EXPECT_TRUE(list->isAutoScrolling());
    harness.advance(0.3);
    ASSERT_TRUE(list->getRowWidget(300));
    EXPECT_NEAR(list->getRowWidget(300)->convertToWorldSpace(Vec2(0, 30)).y, 250.0f, 0.01f) << "row 300 centred";
}

TEST_F(RecyclingListTest, ANewCountRebindsTheRowsAndKeepsThePlaceItCan)
{
    makeList(100);
    list->jumpToRow(50, Vec2(0, 1), Vec2(0, 1));
    binds = 0;
    list->setRowCount(100);  // same count, new data
    EXPECT_EQ(binds, list->getBoundRows().size()) << "every bound row filled again";
    EXPECT_EQ(list->getRowWidget(50)->getName(), "50");

    list->setRowCount(52);  // shorter than where the view stood: held at the new end
    EXPECT_EQ(list->getInnerContainerPosition().y, 0.0f);
    EXPECT_EQ(list->getBoundRows().back(), 51u);
    expectRowsInPlace();

    list->setRowCount(3);  // fewer rows than the view holds
    EXPECT_EQ(list->getBoundRows(), (std::vector<size_t>{0, 1, 2}));
    expectRowsInPlace();
    EXPECT_FLOAT_EQ(list->getRowWidget(0)->getBoundingBox().getMaxY(), 300.0f) << "from the top of the view";

    list->setRowCount(0);
    EXPECT_TRUE(list->getBoundRows().empty());
    harness.tap(Vec2(200, 370));  // the parked rows take nothing
    EXPECT_EQ(list->getCurSelectedIndex(), -1);
    EXPECT_LE(list->getCreatedRowCount(), 10u);
}

TEST_F(RecyclingListTest, AHorizontalListPlacesItsRowsSideBySideAcrossByGravity)
{
    auto* strip = RecyclingListView::create();
    strip->setDirection(eng::ui::ScrollView::Direction::HORIZONTAL);
    strip->setContentSize(Size(300, 100));
    strip->setRowExtent(80);
    strip->setItemsMargin(20);
    strip->setSpareRows(0);
    strip->setRowMaker([] { return eng::ui::Widget::create(); });
    strip->setRowBinder([](eng::ui::Widget* row, size_t index) {
        row->setContentSize(Size(80, 40));
        row->setName(std::to_string(index));
    });
    scene->addChild(strip);
    strip->setRowCount(500);
    EXPECT_EQ(strip->getBoundRows(), (std::vector<size_t>{0, 1, 2}));
    strip->jumpToRow(250, Vec2::ANCHOR_MIDDLE, Vec2::ANCHOR_MIDDLE);
    EXPECT_FLOAT_EQ(strip->getInnerContainerPosition().x, 150 - (250 * 100 + 40));
    // 24 890 .. 25 190 of the content is in view: rows 249 (24 900..24 980) to 251.
    EXPECT_EQ(strip->getBoundRows(), (std::vector<size_t>{249, 250, 251}));
    EXPECT_FLOAT_EQ(strip->getRowWidget(250)->getBoundingBox().getMinX(), 25000);
    EXPECT_FLOAT_EQ(strip->getRowWidget(250)->getBoundingBox().getMinY(), 30) << "centred across by default";
    strip->setGravity(RecyclingListView::Gravity::BOTTOM);
    EXPECT_FLOAT_EQ(strip->getRowWidget(250)->getBoundingBox().getMinY(), 0);
}

}  // namespace
