// In-memory secure store for tests: available, keeps secrets until the object goes.
#pragma once

#include <map>
#include <mutex>

#include "engine/platform/SecureStore.h"

namespace eng {

class MemorySecureStore : public SecureStore
{
public:
    bool isAvailable() const override { return true; }
    std::optional<std::string> get(const std::string& name) override;
    bool set(const std::string& name, const std::string& secret) override;
    bool remove(const std::string& name) override;

private:
    std::mutex mMutex;
    std::map<std::string, std::string> mSecrets;
};

}  // namespace eng
