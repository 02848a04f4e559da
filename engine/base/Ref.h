// Reference-counted base of every engine object: nodes, actions, listeners and their holders.
// An object starts with one reference; `autorelease` hands that one to the frame's pool.
#pragma once

namespace eng {

class Ref
{
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference; the object is deleted when none is left.
    void release();
    // Gives the caller's reference to the autorelease pool, which drops it at the end of the frame.
    Ref* autorelease();
    unsigned getReferenceCount() const { return mReferenceCount; }

protected:
    Ref() = default;

private:
    unsigned mReferenceCount = 1;
};

// The tail of every `create`: autoreleases an initialised object, or deletes it and gives null.
template <class T>
T* autoreleaseIfInitialized(T* object, bool initialized)
{
    if (!initialized) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace eng
