// Desktop stand-in for the Facebook login plug-in: there is no Facebook app on the desktop, so a
// login fails cleanly (onLogin with false) and a profile query answers an empty object.
#pragma once

#include "engine/plugins/FacebookPlugin.h"

namespace eng::plugins {

class DesktopFacebookPlugin : public FacebookPlugin
{
public:
    static constexpr const char* kUnavailable = "Facebook login is not available on this platform";
    void setListener(FacebookListener* listener) override { mListener = listener; }
    void init() override {}
    bool isLoggedIn() override { return false; }
    void login(const std::vector<std::string>& readPermissions) override;
    void logout() override {}
    std::vector<std::string> getPermissionList() override { return {}; }
    void requestReadPermissions(const std::vector<std::string>& permissions) override;
    void api(const std::string& path, const std::string& method,
             const std::map<std::string, std::string>& params, const std::string& tag) override;

private:
    FacebookListener* mListener = nullptr;
};

}  // namespace eng::plugins
