/*
 * Detaches the target from its parent in a single update, passing on the cleanup flag that was
 * stored at creation.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace eng {

RemoveSelf* RemoveSelf::create(bool cleanup)
{
    auto* a = new RemoveSelf();
    a->mCleanup = cleanup;
    return autoreleaseIfInitialized(a, true);
}

RemoveSelf* RemoveSelf::clone() const { return create(mCleanup); }

void RemoveSelf::update(float t)
{
    if (mTarget) mTarget->removeFromParentAndCleanup(mCleanup);
}

}  // namespace eng
