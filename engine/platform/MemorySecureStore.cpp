/*
 * Keeps secrets in a map under one mutex: set replaces an earlier value and always succeeds, get
 * returns a copy or nothing, and remove tells whether the name was there.
 */
#include "engine/platform/MemorySecureStore.h"

namespace eng {

std::optional<std::string> MemorySecureStore::get(const std::string& name)
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto it = mSecrets.find(name);
    if (it == mSecrets.end()) return std::nullopt;
    return it->second;
}

bool MemorySecureStore::set(const std::string& name, const std::string& secret)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mSecrets[name] = secret;
    return true;
}

bool MemorySecureStore::remove(const std::string& name)
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mSecrets.erase(name) > 0;
}

}  // namespace eng
