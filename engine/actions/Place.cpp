/*
 * Sets a stored position in one update; progress is ignored, so any t gives the same result.
 */
#include "engine/actions/Place.h"

#include "engine/scene/Node.h"

namespace eng {

Place* Place::create(const Vec2& position)
{
    auto* a = new Place();
    a->mPosition = position;
    return autoreleaseIfInitialized(a, true);
}

Place* Place::clone() const { return create(mPosition); }

void Place::update(float t)
{
    if (mTarget) mTarget->setPosition(mPosition);
}

}  // namespace eng
