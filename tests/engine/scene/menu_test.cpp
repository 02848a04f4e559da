// Menus claim a touch on an enabled, visible item, follow the finger and activate the item the
// finger lifts on.
#include <gtest/gtest.h>

#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/TestHarness.h"
#include "support/HeadlessCanvas.h"

using testsupport::makeTexture;

namespace {

eng::Sprite* picture() { return eng::Sprite::createWithTexture(makeTexture(40, 40, [](int, int) { return 0xFFFFFFFFu; })); }

// Members are initialised in the order they stand here: the harness comes first, so it exists
// before any node is made and goes after the other members, and both pictures must precede the
// item whose initialiser reads them. SetUp then puts the item in a menu in a running scene.
struct MenuTouch : ::testing::Test
{
    eng::TestHarness harness;
    int activations = 0;
    eng::Sprite* normal = picture();
    eng::Sprite* pressed = picture();
    eng::MenuItemImage* item = eng::MenuItemImage::createWithNodes(normal, pressed, nullptr, [this](eng::Ref*) { ++activations; });
    eng::Menu* menu = nullptr;

    void SetUp() override
    {
        menu = eng::Menu::create({item});
        item->setPosition(200, 100);  // covers 180..220 x 80..120
        auto* scene = eng::Scene::create();
        scene->addChild(menu);
        harness.enterScene(scene);
    }
};

// The count runs on through four gestures on one item: a tap makes it 1, a release outside leaves
// it at 1, a drag out and back makes it 2, and a cancel leaves it at 2 although the finger is
// still on the item.
TEST_F(MenuTouch, ReleaseInsideActivatesAndReleaseOutsideDoesNot)
{
    harness.tap(eng::Vec2(210, 110));
    EXPECT_EQ(activations, 1);

    harness.touchDown(eng::Vec2(200, 100));
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_FALSE(normal->isVisible()) << "the pressed picture shows while held";
    harness.touchMove(eng::Vec2(300, 100));
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(normal->isVisible());
    harness.touchUp(eng::Vec2(300, 100));
    EXPECT_EQ(activations, 1) << "lifted outside";

    harness.touchDown(eng::Vec2(200, 100));
    harness.touchMove(eng::Vec2(300, 100));
    harness.touchMove(eng::Vec2(205, 95));
    harness.touchUp(eng::Vec2(205, 95));
    EXPECT_EQ(activations, 2) << "came back onto the item before lifting";

    harness.touchDown(eng::Vec2(200, 100));
    harness.touchCancel(eng::Vec2(200, 100));
    EXPECT_EQ(activations, 2);
    EXPECT_FALSE(item->isSelected());
}

// Each case spoils one condition at the moment of touching down. The cases share one item and
// counter, so undo must put the state back before the next case starts.
TEST_F(MenuTouch, TouchIsNotClaimedOffTheItemOrWhenItCannotBeUsed)
{
    struct Case
    {
        const char* what;
        std::function<void()> set, undo;
    } cases[] = {
        {"outside", [] {}, [] {}},
        {"item disabled", [&] { item->setEnabled(false); }, [&] { item->setEnabled(true); }},
        {"item hidden", [&] { item->setVisible(false); }, [&] { item->setVisible(true); }},
        {"menu disabled", [&] { menu->setEnabled(false); }, [&] { menu->setEnabled(true); }},
        {"menu hidden", [&] { menu->setVisible(false); }, [&] { menu->setVisible(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        // The row's name is made a std::string so that == compares the text; on two char pointers
        // it would compare addresses.
        const eng::Vec2 at = std::string(c.what) == "outside" ? eng::Vec2(100, 100) : eng::Vec2(200, 100);
        harness.touchDown(at);
        EXPECT_FALSE(item->isSelected());
        // Undone while the finger is still down, so the release lands on a visible, enabled item.
        // The count can then stay 0 only because the touch was not claimed at the start.
        c.undo();
        harness.touchMove(eng::Vec2(200, 100));
        harness.touchUp(eng::Vec2(200, 100));
        EXPECT_EQ(activations, 0) << "an unclaimed touch never activates";
    }
}

// A menu whose items are found its own way: the lookup is the menu's to override.
struct FirstItemMenu : eng::Menu
{
    static FirstItemMenu* create(eng::MenuItem* item)
    {
        auto* m = new FirstItemMenu();
        eng::Vector<eng::MenuItem*> items;
        items.pushBack(item);
        return eng::autoreleaseIfInitialized(m, m->initWithArray(items));
    }
    eng::MenuItem* getItemForTouch(eng::Touch*) override
    {
        // The cast is unchecked and holds because create puts nothing but a MenuItem in the menu;
        // a child of another type would break it.
        return getChildren().empty() ? nullptr : static_cast<eng::MenuItem*>(getChildren().at(0));
    }
};

TEST(Menu, ItemLookupIsVirtual)
{
    eng::TestHarness harness;
    int activations = 0;
    auto* item = eng::MenuItem::create([&](eng::Ref*) { ++activations; });
    auto* scene = eng::Scene::create();
    scene->addChild(FirstItemMenu::create(item));
    harness.enterScene(scene);
    harness.tap(eng::Vec2(5, 5));  // the item has no size at all
    EXPECT_EQ(activations, 1);
}

}  // namespace
