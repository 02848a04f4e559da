// The secure store of a machine without protected storage: keeps nothing.
#pragma once

#include "engine/platform/SecureStore.h"

namespace eng {

class UnavailableSecureStore : public SecureStore
{
public:
    bool isAvailable() const override { return false; }
    std::optional<std::string> get(const std::string&) override { return std::nullopt; }
    bool set(const std::string&, const std::string&) override { return false; }
    bool remove(const std::string&) override { return false; }
};

}  // namespace eng
