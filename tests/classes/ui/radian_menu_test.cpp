// The radial menu: angles and anchors of four items, the open and close flights with their
// disabled items, the background, and the guards on opening twice.
#include <cmath>

#include "Classes/ui/GMRadianMenu.h"
#include "KitFixture.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"

namespace {

using kittest::KitFixture;

// Runs a radial menu of four items on the fixture's frame clock and checks where the items stand,
// whether they show and whether they take touches at chosen moments of the open and close flights.
// The fixture builds the items before each test; a test hands them to a menu, which add() puts on
// the scene. Expected places come from the menu's own angle function, while the first test pins
// those angles as literals. Flight checks read once in mid-flight and once a little past the
// duration, so the amounts advanced matter.
constexpr float kRadius = 200.0f;

struct RadianMenuTest : KitFixture
{
    eng::Vector<eng::MenuItem*> items;
    // Item indices in the order they fired, so a test sees both which item was hit and how often.
    std::vector<int> activated;

    void SetUp() override
    {
        KitFixture::SetUp();
        for (int i = 0; i < 4; ++i)
        {
            // The index is captured by value, so each item reports its own number after the loop
            // has moved on.
            eng::MenuItem* item = eng::MenuItem::create([this, i](eng::Ref*) { activated.push_back(i); });
            item->setContentSize(eng::Size(60, 60));
            items.pushBack(item);
        }
    }
    GMRadianMenu* add(GMRadianMenu* menu)
    {
        menu->setPosition(667, 375);
        scene->addChild(menu);
        return menu;
    }
    // The angle runs clockwise from straight up, hence sine for x and cosine for y: item 1 at
    // 0.785 rad stands near (141.4, 141.4) from the menu's centre.
    static eng::Vec2 place(int i) { float a = GMRadianMenu::angleOf(i, 4); return {kRadius * std::sin(a), kRadius * std::cos(a)}; }
};

TEST_F(RadianMenuTest, FourItemsGetTheirAnglesAnchorsAndPlaces)
{
    // Quarter turns taken as 1.57 from a start of -0.785, so item 3 is at -0.785 + 3 * 1.57 =
    // 3.925.
    const float angles[] = {-0.785f, 0.785f, 2.355f, 3.925f};
    // Items 1 and 2 on the right have anchor x 0.2 and item 3 on the left has 0.8, but item 0,
    // also on the left, keeps 0.5: the side alone does not give the anchor.
    const eng::Vec2 anchors[] = {eng::Vec2(0.5f, 0.5f), eng::Vec2(0.2f, 0.5f), eng::Vec2(0.2f, 0.5f),
                                 eng::Vec2(0.8f, 0.5f)};
    GMRadianMenu* menu = add(GMRadianMenu::create(items, kRadius, 0.5f, true));
    EXPECT_TRUE(menu->getSwirlItemsRadially());
    harness.advance(0.5 + 2 * eng::TestHarness::kFrameSeconds);
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR(GMRadianMenu::angleOf(i, 4), angles[i], 1e-5);
        eng::MenuItem* item = items.at(i);
        EXPECT_EQ(item->getAnchorPoint(), anchors[i]);
        EXPECT_NEAR(item->getPositionX(), kRadius * std::sin(angles[i]), 0.01);
        EXPECT_NEAR(item->getPositionY(), kRadius * std::cos(angles[i]), 0.01);
        EXPECT_TRUE(item->isVisible());
        EXPECT_TRUE(item->isEnabled());
        EXPECT_EQ(item->getColor(), eng::Color3B::WHITE);
    }
    // Item 0 sits up and to the left, and the others follow clockwise.
    EXPECT_LT(items.at(0)->getPositionX(), 0);
    EXPECT_GT(items.at(0)->getPositionY(), 0);
    EXPECT_GT(items.at(1)->getPositionX(), 0);
    EXPECT_LT(items.at(2)->getPositionY(), 0);
}

TEST_F(RadianMenuTest, ItemsTakeNoTouchWhileTheyFlyAndHideAfterClosing)
{
    GMRadianMenu* menu = add(GMRadianMenu::create(items, kRadius));
    for (eng::MenuItem* item : items) EXPECT_FALSE(item->isVisible()) << "created closed and hidden";
    EXPECT_FALSE(menu->getSwirlItemsRadially());

    menu->swirlItemsRadially(0.4f);
    harness.advance(0.2);
    eng::MenuItem* second = items.at(1);
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(second->isEnabled()) << "disabled during the flight";
    EXPECT_NE(second->getColor(), eng::Color3B::WHITE) << "tinting back from grey";
    harness.advance(0.25);
    EXPECT_TRUE(second->isEnabled());

    // The tap needs world coordinates, while place() is relative to the menu. With anchor x 0.2
    // and width 60 the point lies 12 units inside the item's left edge, so it hits.
    const eng::Vec2 world = menu->convertToWorldSpace(place(1));
    harness.tap(world);
    EXPECT_EQ(activated, std::vector<int>{1});

    menu->close(0.4f);
    EXPECT_FALSE(menu->getSwirlItemsRadially());
    harness.advance(0.2);
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(second->isEnabled());
    harness.advance(0.25);
    for (eng::MenuItem* item : items)
    {
        EXPECT_FALSE(item->isVisible());
        EXPECT_TRUE(item->isEnabled()) << "enabled again at the end of the close";
        EXPECT_NEAR(item->getPosition().length(), 0.0f, 0.01);
    }
}

TEST_F(RadianMenuTest, OpeningTwiceDoesNothingWhileClosingTwiceRunsAgain)
{
    GMRadianMenu* menu = add(GMRadianMenu::create(items, kRadius, 0.3f));
    harness.advance(0.35);
    // The odd position is the witness: a second opening flight would carry the item away from (5,
    // 5).
    items.at(2)->setPosition(5, 5);  // moved by hand while open
    menu->swirlItemsRadially(0.3f);
    EXPECT_EQ(items.at(2)->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(items.at(2)->getPosition(), eng::Vec2(5, 5));

    menu->close(0.3f);
    harness.advance(0.35);
    // A closed item already rests at the centre, so it is moved away to make a second closing
    // flight visible.
    items.at(2)->setPosition(40, 40);
    menu->close(0.3f);
    EXPECT_FALSE(items.at(2)->isEnabled()) << "the closing flight runs again";
    harness.advance(0.35);
    EXPECT_NEAR(items.at(2)->getPosition().length(), 0.0f, 0.01);
}

TEST_F(RadianMenuTest, BackgroundGrowsWithTheMenuAndShrinksAway)
{
    GMRadianMenu* menu = add(GMRadianMenu::create(items, kRadius));
    eng::Sprite* background = eng::Sprite::create();
    scene->addChild(background);
    menu->setBackGroundMenu(background);
    EXPECT_EQ(menu->getBackGroundMenu(), background);

    menu->swirlItemsRadially(1.0f);
    EXPECT_FLOAT_EQ(background->getScale(), 0.0f);
    // The opening takes 1 s, yet at 0.85 s the background already stands at 1.05, above its
    // natural size; one extra frame makes sure that point is reached.
    harness.advance(0.85 + eng::TestHarness::kFrameSeconds);
    EXPECT_FLOAT_EQ(background->getScale(), 1.05f);
    EXPECT_EQ(background->getOpacity(), 255);

    menu->close(0.2f);
    // The close of 0.2 s gives the background 0.3 s, so this reads half way and the next step, at
    // 0.31 s, just past the end.
    harness.advance(0.15);
    EXPECT_GT(background->getScale(), 0.0f) << "shrinks over 1.5 t";
    harness.advance(0.16);
    EXPECT_FLOAT_EQ(background->getScale(), 0.0f);
    EXPECT_EQ(background->getOpacity(), 0);
}

TEST_F(RadianMenuTest, AlignPlacesItemsAtOnceWithoutShowingThem)
{
    GMRadianMenu* menu = add(GMRadianMenu::create(items, kRadius));
    // No time is advanced after this call, so the places must be set inside it and not by a
    // flight.
    menu->alignItemsRadially();
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(items.at(i)->getPosition(), place(i));
        EXPECT_FALSE(items.at(i)->isVisible());
    }
}

}  // namespace
