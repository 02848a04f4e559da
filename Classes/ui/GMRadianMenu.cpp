/*
 * Lays menu items out on a circle and flies them between its centre and their places along curves.
 * swirlItemsRadially and close animate the optional background and set mOpen, then both pass to
 * flyItems, which gives the items their movement, tint and touch lock. angleOf supplies the places
 * for the flights and for the unanimated alignItemsRadially alike, so both agree on where an item
 * belongs.
 */
#include "Classes/ui/GMRadianMenu.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr float kSqrt2 = 1.4142135623730951f;
constexpr float kPi = 3.141592653589793f;
const eng::Color3B kFlightTint(192, 192, 192);

// Angles run clockwise from the top: 0 gives (0, radius) and a quarter turn gives (radius, 0).
eng::Vec2 onCircle(float radius, float angle) { return eng::Vec2(radius * std::sin(angle), radius * std::cos(angle)); }

}  // namespace

GMRadianMenu* GMRadianMenu::create(const eng::Vector<eng::MenuItem*>& items, float radius)
{
    return create(items, radius, 0.0f, false);
}

GMRadianMenu* GMRadianMenu::create(const eng::Vector<eng::MenuItem*>& items, float radius, float duration,
                                   bool adjustAnchors)
{
    auto* menu = new GMRadianMenu();
    return eng::autoreleaseIfInitialized(menu, menu->init(items, radius, duration, adjustAnchors));
}

bool GMRadianMenu::init(const eng::Vector<eng::MenuItem*>& items, float radius, float duration, bool adjustAnchors)
{
    if (!eng::Menu::initWithArray(items)) return false;
    mRadius = radius;
    // A zero duration means a menu that starts closed: its items stay hidden until
    // swirlItemsRadially is called.
    if (duration == 0.0f)
    {
        for (eng::Node* item : getChildren()) item->setVisible(false);
    }
    else
    {
        swirlItemsRadially(duration, adjustAnchors);
    }
    return true;
}

float GMRadianMenu::angleOf(int index, int count)
{
    if (count <= 0) return 0.0f;
    const float step = 6.28f / float(count);
    // The first item sits an eighth of a turn left of the top. Four items get -0.785, 0.785, 2.355
    // and 3.925: upper left, upper right, lower right and lower left.
    return step * float(index) - 0.785f;
}

void GMRadianMenu::alignItemsRadially()
{
    const int count = int(getChildrenCount());
    int i = 0;
    for (eng::Node* item : getChildren()) item->setPosition(onCircle(mRadius, angleOf(i++, count)));
}

void GMRadianMenu::swirlItemsRadially(float duration, bool adjustAnchors)
{
    // A second opening would restart the flight of items already out, so it is ignored; close has
    // no such test.
    if (mOpen) return;
    if (mBackground)
    {
        mBackground->stopAllActions();
        mBackground->setScale(0.0f);
        mBackground->setOpacity(0);
        // Finishes a little before the items arrive, whereas in close the background takes 1.5
        // times the duration and outlasts them.
        mBackground->runAction(
            eng::Spawn::create(eng::ScaleTo::create(0.85f * duration, 1.05f), eng::FadeIn::create(0.85f * duration)));
    }
    mOpen = true;
    flyItems(duration, adjustAnchors, true);
}

void GMRadianMenu::close(float duration, bool adjustAnchors)
{
    if (mBackground)
    {
        mBackground->stopAllActions();
        mBackground->runAction(
            eng::Spawn::create(eng::ScaleTo::create(1.5f * duration, 0.0f), eng::FadeOut::create(1.5f * duration)));
    }
    // Cleared as the closing starts, so the menu can be opened again while items are still flying
    // in.
    mOpen = false;
    flyItems(duration, adjustAnchors, false);
}

void GMRadianMenu::flyItems(float duration, bool adjustAnchors, bool opening)
{
    const int count = int(getChildrenCount());
    int i = 0;
    for (eng::Node* item : getChildren())
    {
        const float a = angleOf(i++, count);
        if (opening) item->setVisible(true);
        // Items on the right half are anchored near their left edge and those on the left half
        // near their right edge. The first item's angle is negative, so it keeps its anchor.
        if (adjustAnchors && a > 0.01f) item->setAnchorPoint(a <= kPi ? eng::Vec2(0.2f, 0.5f) : eng::Vec2(0.8f, 0.5f));
        // Drops an unfinished flight along with its pending hide, which would otherwise hide an
        // item that is opening again. The enabling it also drops is scheduled anew below.
        item->stopAllActions();

        eng::BezierConfig curve;
        // Lies outside the circle, half of 0.785 before the item's angle, and bends the path into
        // a swirl. Opening curves start from wherever the item is now.
        curve.controlPoint2 = onCircle(kSqrt2 * mRadius, a - 0.3925f);
        if (opening)
        {
            curve.endPosition = onCircle(mRadius, a);
            curve.controlPoint1 = onCircle(mRadius, a - 0.785f);
        }
        else
        {
            curve.endPosition = eng::Vec2::ZERO;
            curve.controlPoint1 = onCircle(mRadius, a);
        }
        item->setRotation(0.0f);

        // Items take no touch while they fly.
        auto* menuItem = dynamic_cast<eng::MenuItem*>(item);
        if (menuItem) menuItem->setEnabled(false);
        eng::Vector<eng::FiniteTimeAction*> afterFlight;
        // Matches the flight time, so enabling and, when closing, hiding happen on arrival.
        afterFlight.pushBack(eng::DelayTime::create(duration));
        afterFlight.pushBack(eng::CallFunc::create([menuItem] {
            if (menuItem) menuItem->setEnabled(true);
        }));
        if (!opening) afterFlight.pushBack(eng::Hide::create());

        item->setColor(kFlightTint);
        item->runAction(eng::Spawn::create(eng::BezierTo::create(duration, curve),
                                           eng::TintTo::create(duration, eng::Color3B::WHITE),
                                           eng::Sequence::create(afterFlight)));
    }
}
