// Facebook login and the player's Facebook profile. Plug-in events may arrive on the plug-in's
// own thread; each is moved to the main thread before it touches the wrapper.
#pragma once

#include "Classes/core/Singleton.h"
#include "engine/plugins/FacebookPlugin.h"

#include <functional>
#include <string>

class GMSDKFacebook : public eng::plugins::FacebookListener, public Singleton<GMSDKFacebook>
{
public:
    // (e-mail, Facebook id, name); three empty texts when the login failed or was cancelled.
    using LoginCallback = std::function<void(const std::string&, const std::string&, const std::string&)>;

    GMSDKFacebook();

    void onLogin(bool isLogin, const std::string& message) override;
    void onSharedSuccess(const std::string&) override {}
    void onSharedFailed(const std::string&) override {}
    void onSharedCancel() override {}
    void onAPI(const std::string& tag, const std::string& jsonData) override;
    void onPermission(bool isLogin, const std::string& message) override;
    void onFetchFriends(bool, const std::string&) override {}
    void onRequestInvitableFriends(const std::string&) override {}
    void onInviteFriendsWithInviteIdsResult(bool, const std::string&) override {}
    void onInviteFriendsResult(bool, const std::string&) override {}
    void onGetUserInfo(const std::string&) override {}
    virtual LoginCallback getCallBackLogin() const { return mCallBackLogin; }
    virtual void setCallBackLogin(LoginCallback callback) { mCallBackLogin = std::move(callback); }

    void initSDKBOX();
    bool isLogin();
    void logout();
    void login();
    bool checkPermission();
    void requestPermission();
    void getMyInfo();

    bool isLoginRequested() const { return mLoginRequested; }

private:
    void handleLogin(bool isLogin);
    void handlePermission(bool granted);
    void handleAPI(const std::string& tag, const std::string& jsonData);
    // Granted: fetch the profile. Otherwise ask once more per login; after that fetch the profile
    // with what was granted instead of asking without end.
    void continueWithPermissions();
    void deliver(const std::string& email, const std::string& id, const std::string& name);

    LoginCallback mCallBackLogin;
    bool mLoginRequested = false;
    int mPermissionRequests = 0;  // asks made since the last login()
};
