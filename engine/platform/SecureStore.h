// Protected storage for secrets (a remembered password), by name. Secrets never go to the
// settings file or the log. Where the platform offers no protected store, the store reports
// itself unavailable and keeps nothing, so callers do not remember the secret.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace eng {

class SecureStore
{
public:
    virtual ~SecureStore() = default;

    virtual bool isAvailable() const = 0;
    virtual std::optional<std::string> get(const std::string& name) = 0;
    // Returns false when the secret could not be kept (always, when unavailable).
    virtual bool set(const std::string& name, const std::string& secret) = 0;
    virtual bool remove(const std::string& name) = 0;

    // The process-wide store: on desktop the secret service when one answers, else an
    // unavailable store. Created on first use.
    static SecureStore* getInstance();
    // Tests install MemorySecureStore; null returns to the desktop choice.
    static void setInstance(std::shared_ptr<SecureStore> store);
};

}  // namespace eng
