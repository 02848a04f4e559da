// The deployment settings: keys agreed with the account server, the fallback configuration
// server, the developer-mode switch and code words, the Facebook picture host and the host class.
// They come from one file beside the program, never from the source.
#pragma once

#include "Classes/core/Singleton.h"

#include <string>

class GMDeploySettings : public Singleton<GMDeploySettings>
{
public:
    static constexpr char kPath[] = "res_config/deploy_settings.plist";
    // The file's keys (the local server reads the same file).
    static constexpr char kKeyOtp[] = "otp_key";                  // 13 characters: one-time-code calls
    static constexpr char kKeyReceipt[] = "receipt_key";          // 9 digits: store-receipt check
    static constexpr char kKeySuffix[] = "key_suffix";            // 16 letters after every body key
    static constexpr char kKeyFallbackHost[] = "fallback_config_host";
    static constexpr char kKeyDeveloperMode[] = "developer_mode";  // bool: the hidden mode may open
    static constexpr char kKeyDeveloperCode[] = "developer_code";  // typed to open it
    static constexpr char kKeySetCardsCode[] = "set_cards_code";   // typed to open the set-cards tool
    static constexpr char kKeyFacebookPictureHost[] = "facebook_picture_host";
    static constexpr char kKeyHostClass[] = "host_class";
    static constexpr char kKeyTestStore[] = "test_store";  // bool: the desktop store sells test purchases

    // Reads the file and hands the keys to GMSupport and the host class to GMEngine. A missing
    // file or key leaves the value empty (and the feature that needs it off). Returns whether the
    // file was found. The values themselves are never logged.
    bool load(const std::string& path = kPath);

    const std::string& getFallbackConfigHost() const { return mFallbackConfigHost; }
    bool getDeveloperModeEnabled() const { return mDeveloperMode; }
    const std::string& getDeveloperCode() const { return mDeveloperCode; }
    const std::string& getSetCardsCode() const { return mSetCardsCode; }
    const std::string& getFacebookPictureHost() const { return mFacebookPictureHost; }
    // On in local set-ups only: the desktop store stand-in then lists "tier1" and "tier2" and
    // completes purchases with receipts the local account server accepts.
    bool getTestStore() const { return mTestStore; }

    // Where the start-up reads the settings from (the packaged file unless the desktop program
    // was given another).
    static void setStartPath(std::string path) { startPath() = std::move(path); }
    static std::string& startPath()
    {
        static std::string path = kPath;
        return path;
    }

private:
    std::string mFallbackConfigHost;
    bool mDeveloperMode = false;
    std::string mDeveloperCode;
    std::string mSetCardsCode;
    std::string mFacebookPictureHost;
    bool mTestStore = false;
};
