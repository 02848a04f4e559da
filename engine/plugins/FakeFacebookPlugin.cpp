/*
 * Records each plug-in request as text and answers it from outcomes scripted earlier. A request
 * copies its outcome under mMutex, releases the lock and then emits a lambda for the listener, so
 * changing the script later does not alter an answer already emitted. The mutex is needed because
 * tests, callers and the delivery thread share these fields.
 */
#include "engine/plugins/FakeFacebookPlugin.h"

namespace eng::plugins {
namespace {

std::string joined(const std::vector<std::string>& items)
{
    std::string out;
    // {"a", "b"} gives "a,b"; an empty list gives an empty string.
    for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
    return out;
}

}  // namespace

void FakeFacebookPlugin::setLoggedIn(bool loggedIn)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mLoggedIn = loggedIn;
}

void FakeFacebookPlugin::setGrantedPermissions(std::vector<std::string> permissions)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mGranted = std::move(permissions);
}

void FakeFacebookPlugin::setLoginOutcome(bool ok, std::string message)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mLoginOk = ok;
    mLoginMessage = std::move(message);
}

void FakeFacebookPlugin::setPermissionOutcome(bool ok, std::vector<std::string> grantedAfter)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mPermissionOk = ok;
    mGrantedAfter = std::move(grantedAfter);
}

void FakeFacebookPlugin::setApiReply(const std::string& tag, std::string json)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mApiReplies[tag] = std::move(json);
}

void FakeFacebookPlugin::init() { record("init"); }

bool FakeFacebookPlugin::isLoggedIn()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mLoggedIn;
}

void FakeFacebookPlugin::login(const std::vector<std::string>& readPermissions)
{
    record("login:" + joined(readPermissions));
    bool ok;
    std::string message;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        ok = mLoginOk;
        message = mLoginMessage;
    }
    emit([this, ok, message](FacebookListener& l) {
        // Set before the callback, so a listener asking isLoggedIn sees true. A failed login
        // leaves an earlier logged-in state alone.
        if (ok) setLoggedIn(true);
        l.onLogin(ok, message);
    });
}

void FakeFacebookPlugin::logout()
{
    record("logout");
    // The granted permissions stay as they were.
    setLoggedIn(false);
}

std::vector<std::string> FakeFacebookPlugin::getPermissionList()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mGranted;
}

void FakeFacebookPlugin::requestReadPermissions(const std::vector<std::string>& permissions)
{
    record("requestReadPermissions:" + joined(permissions));
    bool ok;
    std::vector<std::string> after;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        ok = mPermissionOk;
        after = mGrantedAfter;
    }
    emit([this, ok, after](FacebookListener& l) {
        // The list is replaced even when ok is false, so a refusal has to be scripted with the
        // list that should remain.
        setGrantedPermissions(after);
        l.onPermission(ok, "");
    });
}

void FakeFacebookPlugin::api(const std::string& path, const std::string& method,
                             const std::map<std::string, std::string>& params, const std::string& tag)
{
    std::string call = "api:" + path + " " + method;
    // The map iterates in key order, so the record is predictable: path "me", method "GET",
    // fields=name and tag "t" give "api:me GET fields=name tag=t".
    for (const auto& [k, v] : params) call += " " + k + "=" + v;
    record(call + " tag=" + tag);
    std::string reply = "{}";
    {
        std::lock_guard<std::mutex> lock(mMutex);
        auto it = mApiReplies.find(tag);
        // The reply is copied, not used up, so the same tag can be queried again.
        if (it != mApiReplies.end()) reply = it->second;
    }
    emit([tag, reply](FacebookListener& l) { l.onAPI(tag, reply); });
}

}  // namespace eng::plugins
