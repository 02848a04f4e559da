// The Facebook login plug-in as the game uses it: login with read permissions, the granted list,
// the Graph API query of the profile, and the listener events. Real plug-ins call the listener on
// a thread of their own; receivers move the work to the main thread.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng::plugins {

class FacebookListener
{
public:
    virtual ~FacebookListener() = default;
    virtual void onLogin(bool isLogin, const std::string& message) {}
    virtual void onSharedSuccess(const std::string& message) {}
    virtual void onSharedFailed(const std::string& message) {}
    virtual void onSharedCancel() {}
    virtual void onAPI(const std::string& tag, const std::string& jsonData) {}
    virtual void onPermission(bool isLogin, const std::string& message) {}
    virtual void onFetchFriends(bool ok, const std::string& message) {}
    virtual void onRequestInvitableFriends(const std::string& jsonData) {}
    virtual void onInviteFriendsWithInviteIdsResult(bool result, const std::string& message) {}
    virtual void onInviteFriendsResult(bool result, const std::string& message) {}
    virtual void onGetUserInfo(const std::string& jsonData) {}
};

class FacebookPlugin
{
public:
    virtual ~FacebookPlugin() = default;
    // Not owned; the listener outlives the plug-in's use of it (the game's wrappers live for the
    // whole process).
    virtual void setListener(FacebookListener* listener) = 0;
    virtual void init() = 0;
    virtual bool isLoggedIn() = 0;
    virtual void login(const std::vector<std::string>& readPermissions) = 0;
    virtual void logout() = 0;
    virtual std::vector<std::string> getPermissionList() = 0;
    virtual void requestReadPermissions(const std::vector<std::string>& permissions) = 0;
    virtual void api(const std::string& path, const std::string& method,
                     const std::map<std::string, std::string>& params, const std::string& tag) = 0;

    // The process-wide plug-in (the desktop stand-in unless one was installed).
    static FacebookPlugin* getInstance();
    static void setInstance(std::shared_ptr<FacebookPlugin> plugin);
};

}  // namespace eng::plugins
