/*
 * Holds one pending release per addObject() call, so an object added twice is released twice by
 * clear().
 */
#include "engine/base/AutoreleasePool.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace eng {

AutoreleasePool& AutoreleasePool::getInstance()
{
    static AutoreleasePool* pool = new AutoreleasePool();  // outlives every static object
    return *pool;
}

void AutoreleasePool::addObject(Ref* object)
{
    if (object) mObjects.push_back(object);
}

void AutoreleasePool::clear()
{
    // Swapped out first, because a destructor run by release() may call addObject(), which would
    // otherwise grow the vector being looped over.
    mDraining.swap(mObjects);
    for (Ref* object : mDraining) object->release();
    mDraining.clear();
}

bool AutoreleasePool::contains(const Ref* object) const
{
    return std::find(mObjects.begin(), mObjects.end(), object) != mObjects.end();
}

}  // namespace eng
