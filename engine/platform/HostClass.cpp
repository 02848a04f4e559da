/*
 * Keeps methods in a map keyed by name and signature together, so overloads live side by side and
 * adding the same pair again replaces the earlier method. find returns a copy, which the caller
 * runs after the lock is released.
 */
#include "engine/platform/HostClass.h"

namespace eng {

void HostClass::addMethod(const std::string& name, const std::string& signature, Method method)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mMethods[{name, signature}] = std::move(method);
}

void HostClass::removeMethod(const std::string& name)
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::erase_if(mMethods, [&](const auto& entry) { return entry.first.first == name; });
}

HostClass::Method HostClass::find(const std::string& name, const std::string& signature) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto it = mMethods.find({name, signature});
    return it == mMethods.end() ? Method() : it->second;
}

}  // namespace eng
