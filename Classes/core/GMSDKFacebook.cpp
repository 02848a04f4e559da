/*
 * Runs a Facebook login as a chain of plug-in events: login, then a permission check, then a
 * profile request, whose answer goes to the login call-back. The on... methods only queue work,
 * and the handle... methods do it on the main thread. mLoginRequested marks an attempt that still
 * waits for its result, and mPermissionRequests limits how often the chain asks for permissions.
 */
#include "Classes/core/GMSDKFacebook.h"

#include "Classes/core/GMJsonReader.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"

#include <rapidjson/document.h>

namespace {

eng::plugins::FacebookPlugin* plugin() { return eng::plugins::FacebookPlugin::getInstance(); }

// Used for both the login and the later request. checkPermission() spells out the same two names,
// so a change here needs one there too.
const std::vector<std::string> kReadPermissions = {"public_profile", "email"};

// Returns a text as it is and an integer in decimal, so an id of 123 becomes "123"; a missing
// member or another type gives an empty text. The document must be an object, as FindMember
// requires.
std::string member(const rapidjson::Document& doc, const char* name)
{
    auto it = doc.FindMember(name);
    if (it == doc.MemberEnd()) return std::string();
    if (it->value.IsString()) return std::string(it->value.GetString(), it->value.GetStringLength());
    if (it->value.IsInt64()) return std::to_string(it->value.GetInt64());
    return std::string();
}

}  // namespace

GMSDKFacebook::GMSDKFacebook() { plugin()->setListener(this); }

void GMSDKFacebook::initSDKBOX() { plugin()->init(); }

bool GMSDKFacebook::isLogin() { return plugin()->isLoggedIn(); }

void GMSDKFacebook::logout()
{
    if (plugin()->isLoggedIn()) plugin()->logout();
}

void GMSDKFacebook::login()
{
    // The state is reset before the plug-in is called, so events of this attempt find the flag set
    // and a fresh count.
    mLoginRequested = true;
    mPermissionRequests = 0;
    if (plugin()->isLoggedIn()) {
        continueWithPermissions();
    } else {
        plugin()->login(kReadPermissions);
    }
}

bool GMSDKFacebook::checkPermission()
{
    int granted = 0;
    for (const std::string& permission : plugin()->getPermissionList())
        if (permission == "public_profile" || permission == "email") ++granted;
    // Both names must be granted: a list holding just "email" counts 1 and fails.
    return granted >= 2;
}

void GMSDKFacebook::requestPermission()
{
    ++mPermissionRequests;
    plugin()->requestReadPermissions(kReadPermissions);
}

void GMSDKFacebook::getMyInfo() { plugin()->api("me", "GET", {{"fields", "id,name,email"}}, "me"); }

void GMSDKFacebook::continueWithPermissions()
{
    // With the e-mail refused, the first pass finds a count of 0 and asks; the next finds 1 and
    // fetches the profile anyway.
    if (checkPermission() || mPermissionRequests >= 1) {
        getMyInfo();
    } else {
        requestPermission();
    }
}

void GMSDKFacebook::deliver(const std::string& email, const std::string& id, const std::string& name)
{
    // One result per login(): later events of the same attempt find the flag cleared.
    mLoginRequested = false;
    // Called after the flag is cleared, so a call-back that starts a new login() keeps the flag
    // that login sets.
    if (mCallBackLogin) mCallBackLogin(email, id, name);
}

// The listener side runs on whatever thread the plug-in uses; the work runs on the main thread.

void GMSDKFacebook::onLogin(bool isLogin, const std::string&)
{
    eng::MainThreadQueue::instance().post([this, isLogin] { handleLogin(isLogin); });
}

void GMSDKFacebook::onPermission(bool isLogin, const std::string&)
{
    eng::MainThreadQueue::instance().post([this, isLogin] { handlePermission(isLogin); });
}

void GMSDKFacebook::onAPI(const std::string& tag, const std::string& jsonData)
{
    // The texts are captured by copy because the plug-in's references may be gone when the queue
    // runs.
    eng::MainThreadQueue::instance().post([this, tag, jsonData] { handleAPI(tag, jsonData); });
}

void GMSDKFacebook::handleLogin(bool isLogin)
{
    if (isLogin && mLoginRequested) {
        continueWithPermissions();
    } else if (mLoginRequested) {
        deliver("", "", "");
    }
}

void GMSDKFacebook::handlePermission(bool granted)
{
    if (granted && mLoginRequested) continueWithPermissions();
}

void GMSDKFacebook::handleAPI(const std::string& tag, const std::string& jsonData)
{
    // The tag getMyInfo() gave its request; answers to other calls are ignored.
    if (tag != "me") return;
    rapidjson::Document doc;
    bool object = GMJsonReader::parseObject(doc, jsonData);
    bool hasId = object && doc.HasMember("id");
    bool hasName = object && doc.HasMember("name");
    bool hasEmail = object && doc.HasMember("email");
    if (hasId && hasName && hasEmail) {
        if (mLoginRequested) deliver(member(doc, "email"), member(doc, "id"), member(doc, "name"));
        plugin()->logout();
    } else if (hasId && hasName) {
        // No e-mail shared: the Facebook id stands in for it; the plug-in stays logged in.
        std::string id = member(doc, "id");
        deliver(id, id, member(doc, "name"));
    } else {
        deliver("", "", "");
    }
}
