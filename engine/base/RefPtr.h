// Owning handle to a reference-counted object: retains what it holds and releases it when reset
// or destroyed. Use it wherever C++ code keeps an engine object alive.
#pragma once

#include <utility>

namespace eng {

template <class T>
class RefPtr
{
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : mObject(object) { if (mObject) mObject->retain(); }
    RefPtr(const RefPtr& other) : RefPtr(other.mObject) {}
    RefPtr(RefPtr&& other) noexcept : mObject(std::exchange(other.mObject, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    ~RefPtr() { if (mObject) mObject->release(); }

    RefPtr& operator=(const RefPtr& other) { reset(other.mObject); return *this; }
    RefPtr& operator=(RefPtr&& other) noexcept
    {
        if (this != &other) {
            T* old = std::exchange(mObject, std::exchange(other.mObject, nullptr));
            if (old) old->release();
        }
        return *this;
    }
    RefPtr& operator=(T* object) { reset(object); return *this; }
    RefPtr& operator=(std::nullptr_t) { reset(); return *this; }

    // Retains the new object before releasing the old one, so resetting to the same object is safe.
    void reset(T* object = nullptr)
    {
        if (object) object->retain();
        T* old = std::exchange(mObject, object);
        if (old) old->release();
    }

    T* get() const { return mObject; }
    T* operator->() const { return mObject; }
    T& operator*() const { return *mObject; }
    operator T*() const { return mObject; }

private:
    T* mObject = nullptr;
};

}  // namespace eng
