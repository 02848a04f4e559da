// The swipe carousel on the headless harness: its layout function, the snap on release, the tap
// rule and the edge cases of empty, out-of-range and removed items.
#include "Classes/ui/LOLItem.h"
#include "Classes/ui/LOLMenu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/TestHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// An item that counts its activations and remembers whether it was last told it is at the centre.
class ProbeItem : public LOLItem
{
public:
    // The picture has no image, so it is given a size to lend the item an area. The callback holds
    // the item as a plain pointer, because a counted one kept inside the item would keep the item
    // alive for good.
    static ProbeItem* create()
    {
        eng::Sprite* picture = eng::Sprite::create();
        picture->setContentSize(eng::Size(120.0f, 120.0f));
        auto* item = new ProbeItem();
        return eng::autoreleaseIfInitialized(
            item, item->initWithNodes(picture, nullptr, nullptr, [item](eng::Ref*) { ++item->activations; }));
    }
    void enActiItem(bool active) override { this->active = active; }
    int activations = 0;
    bool active = false;
};

// Runs one menu in an entered scene. Touches are given in scene coordinates around centre, while
// item positions are relative to the menu, where the middle is kWidth / 2 = 450.
class Carousel : public ::testing::Test
{
protected:
    static constexpr float kWidth = 900.0f;
    static constexpr float kHeight = 400.0f;
    const eng::Vec2 centre{667.0f, 375.0f};  // the menu's middle, in the scene

    void SetUp() override
    {
        scene = eng::Scene::create();
        menu = LOLMenu::create();
        menu->setContentSize(eng::Size(kWidth, kHeight));
        menu->setPosition(centre);
        scene->addChild(menu);
        harness.enterScene(scene.get());
    }

    void addItems(int n)
    {
        for (int i = 0; i < n; ++i) {
            ProbeItem* item = ProbeItem::create();
            items.push_back(item);
            menu->addMenuItem(item);
        }
        settle();
    }
    // Runs a little past the animation's length so that its end is reached too. Taps refused after
    // a drag are accepted again from that moment on.
    void settle() { harness.advance(LOLMenu::kAnimationSeconds + 0.05); }
    // Takes any index, also one outside the items; the menu does not pull it back into range.
    void showItem(int index)
    {
        menu->setCurrentDisplayItem(index);
        settle();
    }
    // A drag along x by `steps` item steps (a third of the width each), then the release.
    void drag(float steps)
    {
        // One step is 900 / 3 = 300 points, so drag(-0.45) moves the finger 135 points to the
        // left. Moving left raises the index and moving right lowers it.
        const float dx = steps * kWidth / 3.0f;
        harness.touchDown(centre);
        harness.touchMove(centre + eng::Vec2(dx / 2, 0));
        harness.touchMove(centre + eng::Vec2(dx, 0));
        harness.touchUp(centre + eng::Vec2(dx, 0));
        settle();
    }
    int centreItem() const
    {
        // Half a point of tolerance absorbs rounding in the layout. The result is -1 when no item
        // stands in the middle, as after an index outside the items.
        for (size_t i = 0; i < items.size(); ++i)
            if (std::fabs(items[i]->getPositionX() - kWidth / 2) < 0.5f) return static_cast<int>(i);
        return -1;
    }

    eng::TestHarness harness;
    // Declared after the harness, so it is released before the harness is destroyed.
    eng::RefPtr<eng::Scene> scene;
    LOLMenu* menu = nullptr;
    // Plain pointers that count no reference. A test that removes items must hold its own
    // reference to one it wants to read afterwards.
    std::vector<ProbeItem*> items;
};

TEST(CarouselFunction, IsOddZeroAtZeroAndBoundedByW)
{
    // The expected figures in these tests fit w * x / (x + 1.7) for x above 0: with w = 40, one
    // step gives 40 / 2.7 = 14.81. At x = 40 and w = 450 that is about 432, close to the bound but
    // still under it.
    for (float x : {0.25f, 1.0f, 3.0f, 40.0f}) {
        EXPECT_FLOAT_EQ(LOLMenu::calcFunction(-x, 450.0f), -LOLMenu::calcFunction(x, 450.0f));
        EXPECT_LT(LOLMenu::calcFunction(x, 450.0f), 450.0f);
    }
    EXPECT_EQ(LOLMenu::calcFunction(0.0f, 450.0f), 0.0f);
    EXPECT_NEAR(LOLMenu::calcFunction(1.0f, 40.0f), 14.81f, 0.01f);
}

TEST_F(Carousel, ItemsStandByTheirDistanceFromTheCentre)
{
    addItems(7);
    // The middle one of seven items has three neighbours on both sides, so every distance in the
    // table exists to the left and to the right.
    showItem(3);
    struct Row
    {
        int d;
        float offset;  // share of the width from the centre
        float scale;
        int opacity;
        float angle;
        int z;
    };
    // The rows follow one share, s = d / (d + 1.7). For d = 1, s is 0.370: the offset is s / 2 =
    // 0.185 of the width, the scale 1 - 0.8 * s = 0.704, the opacity 255 * 0.7037 cut down to 179,
    // and the angle 40 * s = 14.81.
    for (Row r : {Row{0, 0.0f, 1.0f, 255, 0.0f, 0}, Row{1, 0.185f, 0.704f, 179, 14.81f, -100},
                  Row{2, 0.270f, 0.568f, 144, 21.62f, -200}, Row{3, 0.319f, 0.489f, 124, 25.53f, -300}}) {
        // Offset and angle change sign with the side, while scale, opacity and depth depend on the
        // distance alone. The centre row has no second side and is checked once.
        for (int sign : {1, -1}) {
            if (r.d == 0 && sign < 0) continue;
            ProbeItem* item = items[static_cast<size_t>(3 + sign * r.d)];
            SCOPED_TRACE(sign * r.d);
            EXPECT_NEAR(item->getPositionX() - kWidth / 2, sign * r.offset * kWidth, 0.5f);
            EXPECT_FLOAT_EQ(item->getPositionY(), kHeight / 2);
            EXPECT_NEAR(item->getScale(), r.scale, 0.001f);
            EXPECT_EQ(item->getOpacity(), r.opacity);
            EXPECT_NEAR(item->getOrbitAngle(), sign * r.angle, 0.01f);
            EXPECT_EQ(item->getLocalZOrder(), r.z);
            EXPECT_EQ(item->active, r.d == 0);
        }
    }
    // The figure of a 900-point menu: one step from the centre is 166.7 points.
    EXPECT_NEAR(items[4]->getPositionX() - kWidth / 2, 166.7f, 0.1f);

    // Half a step, from a drag: the immediate layout.
    harness.touchDown(centre);
    // 150 points to the left is half a step, so the index goes from 3 to 3.5 and item 4 is half a
    // step away: s = 0.5 / 2.2 = 0.227. No time has passed, so position, scale and opacity must be
    // set within the move itself.
    harness.touchMove(centre + eng::Vec2(-kWidth / 6, 0));
    EXPECT_FLOAT_EQ(menu->getIndex(), 3.5f);
    EXPECT_NEAR(items[4]->getPositionX() - kWidth / 2, 0.114f * kWidth, 0.5f);
    EXPECT_NEAR(items[4]->getScale(), 0.818f, 0.001f);
    EXPECT_EQ(items[4]->getOpacity(), 208);
    EXPECT_EQ(items[4]->getLocalZOrder(), -50);
    harness.runFrames(1);  // the turn of no duration lands on the next step
    EXPECT_NEAR(items[4]->getOrbitAngle(), 9.09f, 0.01f);
    harness.touchUp(centre + eng::Vec2(-kWidth / 6, 0));
}

TEST_F(Carousel, ReleaseSnapsToAnItemAndComesBackFromBeyondTheEnds)
{
    addItems(4);
    EXPECT_EQ(centreItem(), 0) << "adding brings the first item to the centre";
    EXPECT_EQ(menu->getSelectedItem(), items[0]);
    struct Case
    {
        int from;
        float steps;  // negative: to the left
        int to;
    };
    // The switch to the neighbour comes before the halfway point: 0.35 of a step falls back, but
    // 0.45 goes on, where plain rounding would return to the start. Pulls past an end come back to
    // the end item: from 0 by 1.5 the index would be -1.5 and settles at 0.
    for (Case c : {Case{0, -1.0f, 1}, Case{0, -0.35f, 0}, Case{0, -0.45f, 1}, Case{3, 0.35f, 3},
                   Case{3, 0.45f, 2}, Case{0, 1.5f, 0}, Case{3, -2.0f, 3}, Case{1, -0.1f, 1}}) {
        SCOPED_TRACE(testing::Message() << c.from << " by " << c.steps);
        showItem(c.from);
        drag(c.steps);
        EXPECT_FLOAT_EQ(menu->getIndex(), static_cast<float>(c.to));
        EXPECT_EQ(centreItem(), c.to);
        EXPECT_EQ(menu->getCurrentItem(), items[static_cast<size_t>(c.to)]);
        EXPECT_EQ(menu->getSelectedItem(), items[static_cast<size_t>(c.to)]);
        EXPECT_TRUE(items[static_cast<size_t>(c.to)]->active);
    }
}

TEST_F(Carousel, OnlyAStillTapOnTheCentreItemActivatesIt)
{
    addItems(3);
    struct Case
    {
        float move;
        int activations;
    };
    // A finger that shifts 2 points still counts as a tap, and one that shifts 3.5 does not, to
    // either side.
    for (Case c : {Case{2.0f, 1}, Case{-2.0f, 1}, Case{4.0f, 0}, Case{-3.5f, 0}}) {
        SCOPED_TRACE(c.move);
        items[0]->activations = 0;
        harness.touchDown(centre);
        harness.touchMove(centre + eng::Vec2(c.move, 0));
        harness.touchUp(centre + eng::Vec2(c.move, 0));
        EXPECT_EQ(items[0]->activations, c.activations);
        if (c.activations == 0) {
            // The cleared flag holds until the next animation end.
            harness.tap(centre);
            EXPECT_EQ(items[0]->activations, 0);
        }
        settle();
        EXPECT_EQ(centreItem(), 0);
    }

    // A tap on a side item neither activates it nor brings it to the centre.
    harness.tap(centre + eng::Vec2(0.185f * kWidth, 0));
    // Time for a wrongly started move to finish, so that the check of the centre below would see
    // it.
    settle();
    EXPECT_EQ(items[1]->activations, 0);
    EXPECT_EQ(items[0]->activations, 0);
    EXPECT_EQ(centreItem(), 0);
}

TEST_F(Carousel, ATouchOutsideIsRefusedButHaltsTheItems)
{
    addItems(3);
    // showItem is not used here, because its settle() would end the movement this test has to
    // interrupt.
    menu->setCurrentDisplayItem(2);
    harness.advance(0.1);
    const float midway = items[2]->getPositionX();
    ASSERT_GT(midway, kWidth / 2 + 1) << "still moving";
    // The menu reaches from 217 to 1117 across and from 175 to 575 up, so the touch starts outside
    // it and stays below it. The index already holds the target 2 while the items are still on
    // their way, which is why it reads 2 although item 2 has stopped short.
    harness.touchDown(eng::Vec2(5, 5));
    harness.touchMove(eng::Vec2(300, 5));
    harness.advance(0.5);
    EXPECT_FLOAT_EQ(items[2]->getPositionX(), midway) << "stopped where it was";
    EXPECT_FLOAT_EQ(menu->getIndex(), 2.0f) << "the refused touch moves nothing";
    harness.touchUp(eng::Vec2(300, 5));
}

TEST_F(Carousel, NoItemAtTheCentreOutsideTheItemsOrAfterRemoval)
{
    addItems(3);
    // Three items end at index 2, so 5 puts the middle beyond the last one, and -1 puts it before
    // the first. Unlike a drag past the end, setting the index does not spring back.
    showItem(5);
    EXPECT_EQ(menu->getCurrentItem(), nullptr);
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    for (ProbeItem* item : items) EXPECT_FALSE(item->active);
    showItem(-1);
    EXPECT_EQ(menu->getCurrentItem(), nullptr);

    showItem(1);
    ASSERT_EQ(menu->getSelectedItem(), items[1]);
    // The menu gives up its items on removal. This reference keeps item 1 readable, and the other
    // pointers in items must not be used from here on.
    eng::RefPtr<ProbeItem> kept = items[1];
    menu->removeAllItem();
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    EXPECT_EQ(menu->getCurrentItem(), nullptr);
    EXPECT_EQ(menu->getIndex(), 0.0f);
    EXPECT_EQ(kept->getParent(), nullptr);
    harness.tap(centre);
    settle();
    EXPECT_EQ(kept->activations, 0);
    EXPECT_EQ(menu->getIndex(), 0.0f) << "with no items the release settles at 0";
}

}  // namespace
