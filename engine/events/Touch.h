// One finger (or the mouse) on the screen, in design coordinates with y up.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

namespace eng {

class Touch : public Ref
{
public:
    static Touch* create(int id, const Vec2& location);

    int getId() const { return mId; }
    Vec2 getLocation() const { return mLocation; }
    Vec2 getPreviousLocation() const { return mPreviousLocation; }
    Vec2 getStartLocation() const { return mStartLocation; }
    // Movement since the previous location.
    Vec2 getDelta() const { return mLocation - mPreviousLocation; }

    void moveTo(const Vec2& location)
    {
        mPreviousLocation = mLocation;
        mLocation = location;
    }

private:
    Touch() = default;

    int mId = 0;
    Vec2 mLocation;
    Vec2 mPreviousLocation;
    Vec2 mStartLocation;
};

}  // namespace eng
