/*
 * Sets the target's visibility on in one update; its reverse is a Hide, hence the wider return
 * type.
 */
#include "engine/actions/Show.h"

#include "engine/actions/Hide.h"
#include "engine/scene/Node.h"

namespace eng {

Show* Show::create() { return autoreleaseIfInitialized(new Show(), true); }
Show* Show::clone() const { return create(); }
ActionInstant* Show::reverse() const { return Hide::create(); }

void Show::update(float t)
{
    if (mTarget) mTarget->setVisible(true);
}

}  // namespace eng
