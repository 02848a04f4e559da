// Secure store on the desktop secret service (libsecret over D-Bus). Only built when libsecret
// was found; `open` returns null when no secret service answers.
#pragma once

#include <memory>

#include "engine/platform/SecureStore.h"

namespace eng {

class LibsecretSecureStore : public SecureStore
{
public:
    static std::unique_ptr<LibsecretSecureStore> open();

    bool isAvailable() const override { return true; }
    std::optional<std::string> get(const std::string& name) override;
    bool set(const std::string& name, const std::string& secret) override;
    bool remove(const std::string& name) override;

private:
    LibsecretSecureStore() = default;
};

}  // namespace eng
