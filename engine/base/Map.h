// An ordered map from keys to engine objects that retains its values: `Map<std::string, GMEvent*>`.
#pragma once

#include <map>
#include <type_traits>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

// Each entry holds one reference to its object and is never null, which is why the loops below
// retain and release without a check.
template <class K, class V>
class Map
{
    static_assert(std::is_pointer_v<V>, "eng::Map holds pointers to engine objects");

public:
    using const_iterator = typename std::map<K, V>::const_iterator;

    Map() = default;
    // The objects are shared, not cloned: the pointers are copied first and each then gains a
    // reference.
    Map(const Map& other) : mData(other.mData) { for (auto& entry : mData) entry.second->retain(); }
    // The references travel with the entries, so no count changes. The explicit clear() makes sure
    // the source is empty and cannot release them a second time.
    Map(Map&& other) noexcept : mData(std::move(other.mData)) { other.mData.clear(); }
    ~Map() { clear(); }
    Map& operator=(const Map& other)
    {
        if (this != &other) {
            // The copy retains the new objects before its destructor releases the old ones, so an
            // object present in both maps survives.
            Map copy(other);
            mData.swap(copy.mData);
        }
        return *this;
    }
    Map& operator=(Map&& other) noexcept
    {
        if (this != &other) {
            clear();
            mData = std::move(other.mData);
            other.mData.clear();
        }
        return *this;
    }

    size_t size() const { return mData.size(); }
    bool empty() const { return mData.empty(); }
    bool contains(const K& key) const { return mData.count(key) != 0; }

    // The value under the key, or null.
    V at(const K& key) const
    {
        auto it = mData.find(key);
        return it == mData.end() ? nullptr : it->second;
    }
    const_iterator find(const K& key) const { return mData.find(key); }

    // Stores the value, replacing (and releasing) any earlier one.
    void insert(const K& key, V object)
    {
        if (!object) return;
        // Retained before the old value is released: inserting the same object again under its key
        // takes a count of 1 to 2 and back, never to 0.
        object->retain();
        auto [it, inserted] = mData.emplace(key, object);
        if (!inserted) {
            V old = it->second;
            it->second = object;
            old->release();
        }
    }
    bool erase(const K& key)
    {
        auto it = mData.find(key);
        if (it == mData.end()) return false;
        V object = it->second;
        // The entry goes first, because release() may delete the object and its destructor may use
        // this map.
        mData.erase(it);
        object->release();
        return true;
    }
    void clear()
    {
        std::map<K, V> old;
        // Swapped out so that destructors run by the loop see an empty map and cannot disturb the
        // iteration.
        old.swap(mData);
        for (auto& entry : old) entry.second->release();
    }
    // A copy in key order, so the caller can erase entries while looping over it.
    std::vector<K> keys() const
    {
        std::vector<K> out;
        out.reserve(mData.size());
        for (auto& entry : mData) out.push_back(entry.first);
        return out;
    }

    const_iterator begin() const { return mData.begin(); }
    const_iterator end() const { return mData.end(); }

private:
    std::map<K, V> mData;
};

}  // namespace eng
