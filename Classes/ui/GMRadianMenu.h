// A menu whose items fly out of its centre onto a circle and back; the mini-game launcher opens
// and closes its games with it. Item i of N sits at the angle 6.28 / N * i - 0.785 radians,
// measured from straight up and growing clockwise.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/scene/Menu.h"

namespace eng {
class Sprite;
}

class GMRadianMenu : public eng::Menu
{
public:
    // Closed and hidden.
    static GMRadianMenu* create(const eng::Vector<eng::MenuItem*>& items, float radius);
    // Opened at once over the duration; a duration of 0 leaves it closed and hidden.
    static GMRadianMenu* create(const eng::Vector<eng::MenuItem*>& items, float radius, float duration,
                                bool adjustAnchors = false);
    bool init(const eng::Vector<eng::MenuItem*>& items, float radius, float duration, bool adjustAnchors);

    // Nothing while open.
    void swirlItemsRadially(float duration) { swirlItemsRadially(duration, false); }
    void swirlItemsRadially(float duration, bool adjustAnchors);
    // Runs the closing flight also when already closed.
    void close(float duration) { close(duration, false); }
    void close(float duration, bool adjustAnchors);
    // Every item on its place on the circle at once, visibility untouched.
    void alignItemsRadially();

    virtual bool getSwirlItemsRadially() const { return mOpen; }
    // Grows and shrinks with the menu; the caller adds it to the scene.
    virtual eng::Sprite* getBackGroundMenu() const { return mBackground.get(); }
    virtual void setBackGroundMenu(eng::Sprite* background) { mBackground = background; }

    float getRadius() const { return mRadius; }
    // The angle of item `index` of `count` (radians).
    static float angleOf(int index, int count);

protected:
    GMRadianMenu() = default;
    eng::MenuItem* getItemForTouch(eng::Touch* touch) override { return eng::Menu::getItemForTouch(touch); }

private:
    void flyItems(float duration, bool adjustAnchors, bool opening);

    float mRadius = 0.0f;
    bool mOpen = false;
    eng::RefPtr<eng::Sprite> mBackground;
};
