/*
 * Stores, reads and clears secrets through libsecret's blocking calls, each run on the store's
 * single worker while the caller waits a limited time. open() first checks that a session bus is
 * likely, then sends a probe lookup, and hands out a store only if the service answered. Since a
 * caller may give up while its call is still running, the lambdas own copies of their inputs and
 * share their result through a shared_ptr. Without libsecret, stubs take the place of all this.
 */
#include "engine/platform/LibsecretSecureStore.h"

#ifdef GC_HAVE_LIBSECRET

#include <libsecret/secret.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>

#include "engine/base/Log.h"

namespace eng {
namespace {

const SecretSchema* schema()
{
    // libsecret matches items by schema name and attributes, so changing either leaves secrets
    // already stored unfound. The null entry ends the attribute list.
    static const SecretSchema s = {
        "org.gameclient.Secret",
        SECRET_SCHEMA_NONE,
        {{"name", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &s;
}

// Without a session bus GLib would try to start one through X11; there is then no service to
// ask, so the store is unavailable without touching D-Bus at all.
bool sessionBusLikely()
{
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // With an error code, exists() reports a failed check as false instead of throwing.
    std::error_code ec;
    return runtime && std::filesystem::exists(std::string(runtime) + "/bus", ec);
}

void logError(const char* what, GError* error)
{
    // The message names the failure only; secrets are never part of it.
    eng::log("SecureStore: %s failed: %s", what, error ? error->message : "unknown");
    // The error belongs to the caller of a libsecret function, so it is freed here once logged.
    if (error) g_error_free(error);
}

}  // namespace

LibsecretSecureStore::LibsecretSecureStore() : mCancellable(g_cancellable_new(), g_object_unref) {}

// A call still waiting on the service gives up, so the worker can be joined.
LibsecretSecureStore::~LibsecretSecureStore() { g_cancellable_cancel(static_cast<GCancellable*>(mCancellable.get())); }

// After false the call may still be queued or running, so `call` must not refer to the caller's
// stack, and its result must not be read. After true the promise has been set, which makes the
// result visible to this thread.
bool LibsecretSecureStore::onWorker(std::function<void(void* cancellable)> call)
{
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> answered = done->get_future();
    mPool.run(
        mOwner,
        [call = std::move(call), done, cancellable = mCancellable](const WorkerPool::Context&) {
            call(cancellable.get());
            done->set_value();
        },
        {});
    // The wait includes time in the queue: behind a call that waits on a locked keyring, a later
    // one can time out before it starts.
    if (answered.wait_for(std::chrono::milliseconds(kAnswerWaitMs)) == std::future_status::ready) return true;
    eng::log("SecureStore: the secret service did not answer within %d ms", kAnswerWaitMs);
    return false;
}

std::unique_ptr<LibsecretSecureStore> LibsecretSecureStore::open()
{
    if (!sessionBusLikely()) return nullptr;
    std::unique_ptr<LibsecretSecureStore> store(new LibsecretSecureStore());
    // A lookup of a name that is never stored tells whether a service answers.
    auto answers = std::make_shared<bool>(false);
    const bool inTime = store->onWorker([answers](void* cancellable) {
        GError* error = nullptr;
        gchar* probe = secret_password_lookup_sync(schema(), static_cast<GCancellable*>(cancellable), &error, "name",
                                                   "__probe__", nullptr);
        // A missing name is not an error to libsecret: it gives null with no error set, so only a
        // real failure leaves `answers` false.
        if (error) {
            logError("probe", error);
            return;
        }
        if (probe) secret_password_free(probe);
        *answers = true;
    });
    // inTime is tested first because the worker may still be writing `answers` after a timeout.
    // Returning null destroys the store, which cancels the pending lookup.
    if (!inTime || !*answers) return nullptr;
    return store;
}

std::optional<std::string> LibsecretSecureStore::get(const std::string& name)
{
    auto value = std::make_shared<std::optional<std::string>>();
    const bool inTime = onWorker([name, value](void* cancellable) {
        GError* error = nullptr;
        gchar* secret = secret_password_lookup_sync(schema(), static_cast<GCancellable*>(cancellable), &error, "name",
                                                    name.c_str(), nullptr);
        if (error) {
            logError("lookup", error);
            return;
        }
        // No error and no secret means that nothing is stored under the name, so the value stays
        // empty.
        if (!secret) return;
        *value = std::string(secret);
        // The text has been copied by now; this call wipes libsecret's own buffer before freeing
        // it.
        secret_password_free(secret);
    });
    // An absent name, a failed lookup and a timeout all look the same to the caller: no value.
    return inTime ? *value : std::nullopt;
}

bool LibsecretSecureStore::set(const std::string& name, const std::string& secret)
{
    auto ok = std::make_shared<bool>(false);
    const bool inTime = onWorker([name, secret, ok](void* cancellable) {
        GError* error = nullptr;
        std::string label = "gameclient: " + name;
        // Storing under a name already in use replaces the old item. The label is what keyring
        // tools display, so it carries the name and not the secret.
        const gboolean stored = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                           secret.c_str(), static_cast<GCancellable*>(cancellable),
                                                           &error, "name", name.c_str(), nullptr);
        if (error) {
            logError("store", error);
            return;
        }
        *ok = stored;
    });
    return inTime && *ok;
}

// False also covers a name that was not stored, because libsecret then clears nothing and sets no
// error.
bool LibsecretSecureStore::remove(const std::string& name)
{
    auto ok = std::make_shared<bool>(false);
    const bool inTime = onWorker([name, ok](void* cancellable) {
        GError* error = nullptr;
        const gboolean cleared = secret_password_clear_sync(schema(), static_cast<GCancellable*>(cancellable), &error,
                                                            "name", name.c_str(), nullptr);
        if (error) {
            logError("clear", error);
            return;
        }
        *ok = cleared;
    });
    return inTime && *ok;
}

}  // namespace eng

#else  // built without libsecret: there is never a secret service to talk to

namespace eng {

// The constructor is private and open() gives null, so no store exists in this build; these bodies
// only complete the class for the linker.
LibsecretSecureStore::LibsecretSecureStore() = default;
LibsecretSecureStore::~LibsecretSecureStore() = default;
bool LibsecretSecureStore::onWorker(std::function<void(void*)>) { return false; }

std::unique_ptr<LibsecretSecureStore> LibsecretSecureStore::open() { return nullptr; }
std::optional<std::string> LibsecretSecureStore::get(const std::string&) { return std::nullopt; }
bool LibsecretSecureStore::set(const std::string&, const std::string&) { return false; }
bool LibsecretSecureStore::remove(const std::string&) { return false; }

}  // namespace eng

#endif
