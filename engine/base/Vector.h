// A vector of engine objects that retains what it holds: `Vector<Node*>`. Elements are retained
// when they go in and released when they come out or the vector goes away.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

// Wraps a std::vector of pointers and keeps one reference per entry, so an object stored twice is
// retained twice. Insertions retain before storing; removals take the entry out first and release
// last, since a release may destroy the object and run code that looks at this vector again. Null
// is ignored on the way in, which lets the other methods release entries without a check. Moves
// and swaps hand references over without touching the counts.
template <class T>
class Vector
{
    static_assert(std::is_pointer_v<T>, "eng::Vector holds pointers to engine objects");

public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    Vector() = default;
    Vector(std::initializer_list<T> items) { for (T item : items) pushBack(item); }
    Vector(const Vector& other) : mData(other.mData) { retainAll(); }
    // The references change hands with the pointers; clearing the source leaves its destructor
    // nothing to release.
    Vector(Vector&& other) noexcept : mData(std::move(other.mData)) { other.mData.clear(); }
    ~Vector() { clear(); }

    Vector& operator=(const Vector& other)
    {
        if (this != &other) {
            // The new elements are retained before the old ones are released along with the copy,
            // so an object held by both vectors doesn't drop to zero in between.
            Vector copy(other);
            swap(copy);
        }
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept
    {
        // Without this check a self-move would release the elements and lose them.
        if (this != &other) {
            clear();
            mData = std::move(other.mData);
            other.mData.clear();
        }
        return *this;
    }

    void swap(Vector& other) noexcept { mData.swap(other.mData); }
    void reserve(size_t n) { mData.reserve(n); }
    size_t size() const { return mData.size(); }
    bool empty() const { return mData.empty(); }

    T at(size_t index) const { return index < mData.size() ? mData[index] : nullptr; }
    // Unchecked, unlike at(): the index must be below size().
    T operator[](size_t index) const { return mData[index]; }
    T front() const { return mData.empty() ? nullptr : mData.front(); }
    T back() const { return mData.empty() ? nullptr : mData.back(); }

    bool contains(T object) const { return std::find(mData.begin(), mData.end(), object) != mData.end(); }
    // Index of the first occurrence, or -1.
    long getIndex(T object) const
    {
        auto it = std::find(mData.begin(), mData.end(), object);
        return it == mData.end() ? -1 : static_cast<long>(it - mData.begin());
    }

    void pushBack(T object)
    {
        if (!object) return;
        object->retain();
        mData.push_back(object);
    }
    void insert(size_t index, T object)
    {
        if (!object) return;
        object->retain();
        // An index past the end appends: with 3 elements, index 10 becomes 3.
        mData.insert(mData.begin() + static_cast<long>(std::min(index, mData.size())), object);
    }
    void replace(size_t index, T object)
    {
        if (!object || index >= mData.size()) return;
        // Retaining first keeps the object alive when it replaces itself.
        object->retain();
        T old = mData[index];
        mData[index] = object;
        old->release();
    }
    void popBack()
    {
        if (mData.empty()) return;
        T last = mData.back();
        mData.pop_back();
        last->release();
    }
    void erase(size_t index)
    {
        if (index >= mData.size()) return;
        T object = mData[index];
        mData.erase(mData.begin() + static_cast<long>(index));
        object->release();
    }
    // Removes the first occurrence, or every occurrence.
    void eraseObject(T object, bool removeAll = false)
    {
        for (size_t i = 0; i < mData.size();) {
            if (mData[i] == object) {
                // The rest shift down, so i stays put: removing all A from [A, A, B] erases index
                // 0 twice, then steps past B.
                erase(i);
                if (!removeAll) return;
            } else {
                ++i;
            }
        }
    }
    void clear()
    {
        std::vector<T> old;
        old.swap(mData);  // releasing may destroy objects that look at this vector
        for (T object : old) object->release();
    }

    iterator begin() { return mData.begin(); }
    iterator end() { return mData.end(); }
    const_iterator begin() const { return mData.begin(); }
    const_iterator end() const { return mData.end(); }
    // Direct access for in-place reordering (sorting keeps every reference).
    std::vector<T>& data() { return mData; }
    const std::vector<T>& data() const { return mData; }

private:
    void retainAll() { for (T object : mData) object->retain(); }

    // Holds no null, as long as users of the mutable data() reorder without adding or dropping
    // entries.
    std::vector<T> mData;
};

}  // namespace eng
