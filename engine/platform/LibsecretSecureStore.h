// Secure store on the desktop secret service (libsecret over D-Bus). Only built when libsecret
// was found; `open` returns null when no secret service answers.
//
// The service can take its time (a locked keyring waits for the user to unlock it), so every call
// runs on the store's own worker, in order, and the caller waits at most kAnswerWaitMs for the
// answer: past that a read gives nothing and a write reports failure (the write still completes
// on the worker), and the game goes on.
#pragma once

#include <functional>
#include <memory>

#include "engine/base/WorkerPool.h"
#include "engine/platform/SecureStore.h"

namespace eng {

class LibsecretSecureStore : public SecureStore
{
public:
    static constexpr int kAnswerWaitMs = 2000;

    static std::unique_ptr<LibsecretSecureStore> open();
    ~LibsecretSecureStore() override;

    bool isAvailable() const override { return true; }
    std::optional<std::string> get(const std::string& name) override;
    bool set(const std::string& name, const std::string& secret) override;
    bool remove(const std::string& name) override;

private:
    LibsecretSecureStore();
    // Runs `call` on the worker; false when it did not finish within kAnswerWaitMs.
    bool onWorker(std::function<void(void* cancellable)> call);

    std::shared_ptr<void> mCancellable;  // GCancellable, cancelled when the store goes; outlives the pool
    WorkerPool mPool{1};
    WorkerPool::Owner mOwner;
};

}  // namespace eng
