/*
 * Counts references and deletes the object with the last one. The count is a plain integer, so
 * threads must not retain or release the same object concurrently.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace eng {

Ref::~Ref() = default;

void Ref::retain()
{
    ENG_ASSERT(mReferenceCount > 0, "retain of a destroyed object");
    ++mReferenceCount;
}

void Ref::release()
{
    ENG_ASSERT(mReferenceCount > 0, "release of a destroyed object");
    if (mReferenceCount == 0) return;
    if (--mReferenceCount == 0) delete this;
}

Ref* Ref::autorelease()
{
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

}  // namespace eng
