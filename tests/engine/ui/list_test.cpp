// Scroll, list and page views driven through the harness: touches outside the viewport, drags
// that take a row's touch over, taps that select, where jumps and animated scrolls end, layout
// by gravity and margin, mirrored lists, and pages turned by dragging.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"

using eng::Size;
using eng::Vec2;
using eng::ui::ListView;
using TE = eng::ui::Widget::TouchEventType;

namespace {

struct ListTest : ::testing::Test, uitest::UiFixture
{
    ListView* list = nullptr;
    std::vector<eng::ui::Button*> rows;
    std::vector<uitest::TouchLog> logs = std::vector<uitest::TouchLog>(10);

    // A vertical list of 200 x 300 at (100, 100) with ten rows of 200 x 60 (no margin): the first
    // five rows are in view, row i's centre is at world y 370 - 60 i.
    void makeList(float margin = 0.0f)
    {
        list = ListView::create();
        list->setContentSize(Size(200, 300));
        list->setPosition(Vec2(100, 100));
        list->setItemsMargin(margin);
        scene->addChild(list);
        for (int i = 0; i < 10; ++i) {
            auto* row = eng::ui::Button::create();
            row->loadTextureNormal(uitest::frame(200, 60));
            logs[size_t(i)].attach(row);
            list->pushBackCustomItem(row);
            rows.push_back(row);
        }
        list->doLayout();
    }
    Vec2 worldCentre(eng::Node* n) const
    {
        return n->convertToWorldSpace(Vec2(n->getContentSize().width / 2, n->getContentSize().height / 2));
    }
};

TEST_F(ListTest, ARowOutsideTheViewportIsNotHit)
{
    makeList();
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 600));
    EXPECT_TRUE(worldCentre(rows[5]).fuzzyEquals(Vec2(200, 70), 0.01f)) << "row 5 lies just below the view";
    harness.tap(Vec2(200, 70));
    EXPECT_EQ(logs[5].clicks, 0);
    EXPECT_TRUE(logs[5].events.empty());

    list->jumpToItem(5, Vec2(0, 1), Vec2(0, 1));  // row 5 at the top of the view
    EXPECT_TRUE(worldCentre(rows[5]).fuzzyEquals(Vec2(200, 370), 0.01f));
    harness.tap(Vec2(200, 370));
    EXPECT_EQ(logs[5].clicks, 1);
    // Row 4 now stands just above the view, where nothing of the list shows.
    EXPECT_TRUE(worldCentre(rows[4]).fuzzyEquals(Vec2(200, 430), 0.01f));
    harness.tap(Vec2(200, 430));
    EXPECT_EQ(logs[4].clicks, 0);
}

TEST_F(ListTest, ADragOnARowScrollsAndCancelsItsTouchWhileATapSelectsIt)
{
    makeList();
    std::vector<ListView::EventType> listEvents;
    list->addEventListener([&](eng::Ref*, ListView::EventType t) { listEvents.push_back(t); });
    const float start = list->getInnerContainerPosition().y;

    harness.touchDown(Vec2(200, 310));  // row 1
    harness.touchMove(Vec2(200, 316));  // below the threshold: nothing scrolls yet
    EXPECT_EQ(list->getInnerContainerPosition().y, start);
    EXPECT_TRUE(rows[1]->isHighlighted());
    harness.touchMove(Vec2(200, 370));
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, start + 60) << "the content follows the finger from where it went down";
    EXPECT_FALSE(rows[1]->isHighlighted());
    harness.touchUp(Vec2(200, 370));
    EXPECT_TRUE(logs[1].endedWith(TE::CANCELED));
    EXPECT_EQ(logs[1].clicks, 0);
    EXPECT_EQ(listEvents, std::vector<ListView::EventType>{ListView::EventType::ON_SELECTED_ITEM_START});

    // The content moved up by one row: row 3 is now under (200, 250).
    listEvents.clear();
    harness.tap(Vec2(200, 250));
    EXPECT_EQ(logs[3].clicks, 1);
    EXPECT_EQ(list->getCurSelectedIndex(), 3);
    EXPECT_EQ(listEvents, (std::vector<ListView::EventType>{ListView::EventType::ON_SELECTED_ITEM_START,
                                                            ListView::EventType::ON_SELECTED_ITEM_END}));
}

TEST_F(ListTest, DragSwitchedOffLeavesTheContentWhereItIs)
{
    makeList();
    list->setTouchEnabled(false);
    const Vec2 start = list->getInnerContainerPosition();
    harness.touchDown(Vec2(200, 310));
    harness.touchMove(Vec2(200, 400));
    harness.touchUp(Vec2(200, 400));
    harness.touchDown(Vec2(150, 150));
    EXPECT_EQ(list->getInnerContainerPosition(), start);
    harness.tap(Vec2(200, 310));
    EXPECT_EQ(logs[1].clicks, 1) << "the rows still take their taps";
}

TEST_F(ListTest, JumpsEndWhereTheArithmeticSays)
{
    // Rows of 60 with a margin of 10: the content is 690 high, the lowest position -390; row i's
    // centre is at 660 - 70 i in the content.
    makeList(10.0f);
    ASSERT_EQ(list->getInnerContainerSize().height, 690);
    struct Case
    {
        long index;
        Vec2 ratio, anchor;
        float expectedY;
    };
    const Vec2 mid = Vec2::ANCHOR_MIDDLE;
    const Case cases[] = {
        {5, mid, mid, 150 - 310},         // row 5's centre at the view's centre
        {0, mid, mid, -390},              // would leave a gap above the first row: held at the top
        {9, mid, mid, 0},                 // held at the bottom
        {3, {0, 1}, {0, 1}, 300 - 480},   // row 3's top at the view's top
        {7, {0, 0}, {0, 0}, 0 - 140},     // row 7's bottom at the view's bottom
        {42, mid, mid, 0 - 140},          // no such row: nothing moves
    };
    for (const Case& c : cases) {
        list->jumpToItem(c.index, c.ratio, c.anchor);
        EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, c.expectedY) << "row " << c.index;
    }
    list->jumpToItem(5, mid, mid);
    EXPECT_EQ(list->getCenterItemInCurrentView(), rows[5]);
    EXPECT_EQ(list->getClosestItemToPositionInCurrentView(Vec2(0, 1), Vec2(0, 1)), rows[3]);
}

TEST_F(ListTest, AnimatedScrollToAnItemEndsOnTimeWhereTheJumpWould)
{
    makeList(10.0f);
    int ended = 0;
    list->addEventListener([&](eng::Ref*, eng::ui::ScrollView::EventType t) {
        if (t == eng::ui::ScrollView::EventType::AUTOSCROLL_ENDED) ++ended;
    });
    list->scrollToItem(5, Vec2::ANCHOR_MIDDLE, Vec2::ANCHOR_MIDDLE, 0.5f);
    harness.advance(0.25);
    const float halfway = list->getInnerContainerPosition().y;
    EXPECT_TRUE(list->isAutoScrolling());
    EXPECT_GT(halfway, -390.0f);
    EXPECT_LT(halfway, -160.0f);
    harness.advance(0.25);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -160.0f);
    EXPECT_FALSE(list->isAutoScrolling());
    EXPECT_EQ(ended, 1);

    list->scrollToItem(0, Vec2::ANCHOR_MIDDLE, Vec2::ANCHOR_MIDDLE);  // the list's own duration, 1 s
    harness.advance(0.5);
    EXPECT_TRUE(list->isAutoScrolling());
    harness.advance(0.5);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -390.0f);
    list->scrollToBottom(0.3f, true);
    harness.advance(0.3);
    EXPECT_FLOAT_EQ(list->getScrolledPercentVertical(), 100.0f);
}

TEST_F(ListTest, HorizontalListCentresAnItem)
{
    auto* row = ListView::create();
    row->setDirection(eng::ui::ScrollView::Direction::HORIZONTAL);
    row->setContentSize(Size(300, 100));
    scene->addChild(row);
    for (int i = 0; i < 8; ++i) row->pushBackCustomItem(eng::ui::ImageView::create(uitest::frame(80, 40)));
    row->jumpToItem(4, Vec2::ANCHOR_MIDDLE, Vec2::ANCHOR_MIDDLE);
    EXPECT_FLOAT_EQ(row->getInnerContainerPosition().x, 150 - 360);
    // Centred across by default.
    EXPECT_FLOAT_EQ(row->getItem(0)->getBoundingBox().getMinY(), 30);
}

TEST_F(ListTest, GravityMarginAndSizeChangesLayTheRowsOutAgain)
{
    auto* column = ListView::create();
    column->setContentSize(Size(200, 300));
    scene->addChild(column);
    std::vector<eng::ui::ImageView*> items;
    for (int i = 0; i < 3; ++i) {
        auto* item = eng::ui::ImageView::create(uitest::frame(100, 50));
        column->pushBackCustomItem(item);
        items.push_back(item);
    }
    struct Case
    {
        ListView::Gravity gravity;
        float x;
    };
    for (const Case& c : {Case{ListView::Gravity::LEFT, 0}, Case{ListView::Gravity::RIGHT, 100},
                          Case{ListView::Gravity::CENTER_HORIZONTAL, 50}}) {
        column->setGravity(c.gravity);
        harness.runFrames(1);
        EXPECT_FLOAT_EQ(items[2]->getBoundingBox().getMinX(), c.x);
    }
    column->setItemsMargin(5);
    harness.runFrames(1);
    EXPECT_FLOAT_EQ(items[1]->getBoundingBox().getMaxY(), 300 - 55);

    // A row grows: those below move down, on the next frame with nobody asking.
    items[0]->setScale9Enabled(true);
    items[0]->setContentSize(Size(100, 90));
    harness.runFrames(1);
    EXPECT_FLOAT_EQ(items[1]->getBoundingBox().getMaxY(), 300 - 95);

    // Inserting, removing and items taken away behind the list's back.
    auto* first = eng::ui::ImageView::create(uitest::frame(100, 20));
    column->insertCustomItem(first, 0);
    EXPECT_EQ(column->getIndex(first), 0);
    EXPECT_EQ(column->getIndex(items[2]), 3);
    column->removeItem(99);
    column->removeLastItem();
    EXPECT_EQ(column->getItems().size(), 3u);
    items[1]->removeFromParent();
    harness.runFrames(1);
    EXPECT_EQ(column->getItems().size(), 2u);
    EXPECT_EQ(column->getItem(1), items[0]);
    column->removeAllItems();
    EXPECT_EQ(column->getItem(0), nullptr);
}

TEST_F(ListTest, TheContentFollowsTheFingerInMirroredLists)
{
    for (float scaleY : {1.0f, -1.0f}) {
        SCOPED_TRACE(scaleY);
        rows.clear();
        makeList();
        if (scaleY < 0) {
            list->setScaleY(-1);
            list->setPosition(Vec2(100, 400));  // drawn downwards from y 400 to 100
        }
        // From the top of the content only one direction moves it: up on screen in a plain list,
        // down on screen in a mirrored one.
        const float dy = scaleY > 0 ? 60.0f : -60.0f;
        eng::ui::Button* grabbed = rows[2];
        const Vec2 before = worldCentre(grabbed);
        harness.touchDown(before);
        harness.touchMove(before + Vec2(0, dy));
        harness.touchUp(before + Vec2(0, dy));
        EXPECT_TRUE(worldCentre(grabbed).fuzzyEquals(before + Vec2(0, dy), 0.01f));
        list->removeFromParent();
    }
}

TEST_F(ListTest, AFlickCoastsOnAndStopsInsideTheContent)
{
    makeList();
    list->setBounceEnabled(true);
    harness.touchDown(Vec2(150, 150));
    for (int i = 1; i <= 3; ++i) {
        harness.advance(1.0 / 60);
        harness.touchMove(Vec2(150, 150 + 20.0f * i));
    }
    harness.touchUp(Vec2(150, 210));
    const float released = list->getInnerContainerPosition().y;
    EXPECT_FLOAT_EQ(released, -300 + 60);
    harness.advance(1.0);
    const float settled = list->getInnerContainerPosition().y;
    EXPECT_GT(settled, released + 100) << "it coasted on after the finger left";
    EXPECT_LE(settled, 0.0f);

    // Pulled past the end with bounce on, it goes back to the end.
    harness.touchDown(Vec2(150, 150));
    harness.touchMove(Vec2(150, 350));
    harness.advance(0.5);
    harness.touchUp(Vec2(150, 350));
    EXPECT_GT(list->getInnerContainerPosition().y, 0.0f);
    harness.advance(0.5);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 0.0f);
}

TEST(PageViewTest, DraggingTurnsToThePageItWasDraggedTo)
{
    uitest::UiFixture f;
    auto* pages = eng::ui::PageView::create();
    pages->setContentSize(Size(300, 200));
    pages->setPosition(Vec2(100, 100));
    f.scene->addChild(pages);
    for (int i = 0; i < 3; ++i) pages->addPage(eng::ui::Layout::create());
    std::vector<long> turns;
    pages->addEventListener([&](eng::Ref*, eng::ui::PageView::EventType) { turns.push_back(pages->getCurrentPageIndex()); });
    f.harness.runFrames(1);
    EXPECT_EQ(pages->getItem(1)->getContentSize(), Size(300, 200)) << "a page is the size of the view";
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);

    auto drag = [&](float dx) {
        f.harness.touchDown(Vec2(250, 200));
        f.harness.touchMove(Vec2(250 + dx, 200));
        f.harness.touchUp(Vec2(250 + dx, 200));
        f.harness.advance(0.5);
    };
    drag(-100);  // a third of a page to the left: the next page
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, -300);
    drag(30);  // too short to turn: back to page 1
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, -300);
    drag(-250);
    drag(-200);  // nothing after the last page
    EXPECT_EQ(turns, (std::vector<long>{1, 1, 2, 2}));

    pages->scrollToPage(0);
    f.harness.advance(0.3);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, 0);
    EXPECT_EQ(turns.back(), 0);
    pages->setCurrentPageIndex(7);  // clamped, and reported by nobody
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    EXPECT_EQ(turns.size(), 5u);
}

// Each end's event is raised once on arrival, not again while the view moves along that end.
TEST_F(ListTest, EndEventsAreRaisedOnceOnArrival)
{
    using ET = eng::ui::ScrollView::EventType;
    auto* view = eng::ui::ScrollView::create();
    view->setDirection(eng::ui::ScrollView::Direction::BOTH);
    view->setContentSize(Size(200, 200));
    view->setInnerContainerSize(Size(600, 600));
    scene->addChild(view);
    view->jumpToPercentVertical(50);
    view->jumpToPercentHorizontal(50);
    std::map<ET, int> raised;
    view->addEventListener([&](eng::Ref*, ET t) { ++raised[t]; });

    view->jumpToTop();
    view->jumpToLeft();   // along the top edge
    view->jumpToRight();  // along it again, arriving at the right
    view->jumpToPercentVertical(50);
    view->jumpToTop();
    EXPECT_EQ(raised[ET::SCROLL_TO_TOP], 2);
    EXPECT_EQ(raised[ET::SCROLL_TO_LEFT], 1);
    EXPECT_EQ(raised[ET::SCROLL_TO_RIGHT], 1);
    EXPECT_EQ(raised[ET::SCROLL_TO_BOTTOM], 0);
}

}  // namespace
