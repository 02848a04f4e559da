#include "engine/platform/LibsecretSecureStore.h"

#ifdef GC_HAVE_LIBSECRET

#include <libsecret/secret.h>

#include <cstdlib>
#include <filesystem>

#include "engine/base/Log.h"

namespace eng {
namespace {

const SecretSchema* schema()
{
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
    std::error_code ec;
    return runtime && std::filesystem::exists(std::string(runtime) + "/bus", ec);
}

void logError(const char* what, GError* error)
{
    // The message names the failure only; secrets are never part of it.
    eng::log("SecureStore: %s failed: %s", what, error ? error->message : "unknown");
    if (error) g_error_free(error);
}

}  // namespace

std::unique_ptr<LibsecretSecureStore> LibsecretSecureStore::open()
{
    if (!sessionBusLikely()) return nullptr;
    GError* error = nullptr;
    // A lookup of a name that is never stored tells whether a service answers.
    gchar* probe = secret_password_lookup_sync(schema(), nullptr, &error, "name", "__probe__", nullptr);
    if (error) {
        logError("probe", error);
        return nullptr;
    }
    if (probe) secret_password_free(probe);
    return std::unique_ptr<LibsecretSecureStore>(new LibsecretSecureStore());
}

std::optional<std::string> LibsecretSecureStore::get(const std::string& name)
{
    GError* error = nullptr;
    gchar* secret = secret_password_lookup_sync(schema(), nullptr, &error, "name", name.c_str(), nullptr);
    if (error) {
        logError("lookup", error);
        return std::nullopt;
    }
    if (!secret) return std::nullopt;
    std::string value(secret);
    secret_password_free(secret);
    return value;
}

bool LibsecretSecureStore::set(const std::string& name, const std::string& secret)
{
    GError* error = nullptr;
    std::string label = "gameclient: " + name;
    gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(),
                                             nullptr, &error, "name", name.c_str(), nullptr);
    if (error) {
        logError("store", error);
        return false;
    }
    return ok;
}

bool LibsecretSecureStore::remove(const std::string& name)
{
    GError* error = nullptr;
    gboolean ok = secret_password_clear_sync(schema(), nullptr, &error, "name", name.c_str(), nullptr);
    if (error) {
        logError("clear", error);
        return false;
    }
    return ok;
}

}  // namespace eng

#else  // built without libsecret: there is never a secret service to talk to

namespace eng {

std::unique_ptr<LibsecretSecureStore> LibsecretSecureStore::open() { return nullptr; }
std::optional<std::string> LibsecretSecureStore::get(const std::string&) { return std::nullopt; }
bool LibsecretSecureStore::set(const std::string&, const std::string&) { return false; }
bool LibsecretSecureStore::remove(const std::string&) { return false; }

}  // namespace eng

#endif
