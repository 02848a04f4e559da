/*
 * Turns the target's visibility off in one step; the reverse is a Show, whatever the visibility
 * was before.
 */
#include "engine/actions/Hide.h"

#include "engine/actions/Show.h"
#include "engine/scene/Node.h"

namespace eng {

Hide* Hide::create() { return autoreleaseIfInitialized(new Hide(), true); }
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }

void Hide::update(float t)
{
    if (mTarget) mTarget->setVisible(false);
}

}  // namespace eng
