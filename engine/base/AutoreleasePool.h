// The pool of references handed over with `Ref::autorelease`; the director drains it once at the
// end of every frame. Main thread only.
#pragma once

#include <cstddef>
#include <vector>

namespace eng {

class Ref;

class AutoreleasePool
{
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    // Releases every object added before the call; objects autoreleased while draining wait for
    // the next drain.
    void clear();
    bool contains(const Ref* object) const;
    size_t getSize() const { return mObjects.size(); }

private:
    std::vector<Ref*> mObjects;
    std::vector<Ref*> mDraining;  // kept between drains so that a frame allocates nothing
};

}  // namespace eng
