// Scriptable Facebook plug-in for tests: the login and permission outcomes, the granted list and
// the API replies are set beforehand; listener events arrive on the fake's own thread.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/plugins/FacebookPlugin.h"
#include "engine/plugins/ScriptedListenerPlugin.h"

namespace eng::plugins {

class FakeFacebookPlugin : public FacebookPlugin, public ScriptedListenerPlugin<FacebookListener>
{
public:
    ~FakeFacebookPlugin() override { stopDelivery(); }
    void setLoggedIn(bool loggedIn);
    void setGrantedPermissions(std::vector<std::string> permissions);
    // login(): onLogin(ok, message); when ok the fake is logged in from then on.
    void setLoginOutcome(bool ok, std::string message = "");
    // requestReadPermissions(): the granted list becomes `grantedAfter`, then onPermission(ok, ...).
    void setPermissionOutcome(bool ok, std::vector<std::string> grantedAfter);
    // api() with this tag answers onAPI(tag, json); tags without a reply answer "{}".
    void setApiReply(const std::string& tag, std::string json);

    void setListener(FacebookListener* listener) override { storeListener(listener); }
    void init() override;
    bool isLoggedIn() override;
    void login(const std::vector<std::string>& readPermissions) override;
    void logout() override;
    std::vector<std::string> getPermissionList() override;
    void requestReadPermissions(const std::vector<std::string>& permissions) override;
    void api(const std::string& path, const std::string& method,
             const std::map<std::string, std::string>& params, const std::string& tag) override;

private:
    bool mLoggedIn = false;
    std::vector<std::string> mGranted;
    bool mLoginOk = false;
    std::string mLoginMessage;
    bool mPermissionOk = false;
    std::vector<std::string> mGrantedAfter;
    std::map<std::string, std::string> mApiReplies;
};

}  // namespace eng::plugins
