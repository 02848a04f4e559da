/*
 * Reads one plist into a value map and hands its entries out: three keys to GMSupport, the host
 * class name to GMEngine, and the rest to members behind the getters. Each load writes every
 * value, so a later load replaces all that an earlier one set.
 */
#include "Classes/core/GMDeploySettings.h"

#include "Classes/core/GMEngine.h"
#include "Classes/core/GMSupport.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

bool GMDeploySettings::load(const std::string& path)
{
    eng::FileUtils* files = eng::FileUtils::getInstance();
    bool found = files->isFileExist(path);
    // The empty map sends a missing file down the same path as a file without keys: text gives "",
    // flag gives false, and earlier values are cleared.
    eng::ValueMap values = found ? files->getValueMapFromFile(path) : eng::ValueMap();
    if (!found) eng::log("GMDeploySettings: %s not found; account keys and host calls stay off", path.c_str());
    auto text = [&values](const char* key) {
        auto it = values.find(key);
        return it == values.end() ? std::string() : it->second.asString();
    };

    GMSupport::setOtpKey(text(kKeyOtp));
    GMSupport::setReceiptKey(text(kKeyReceipt));
    GMSupport::setKeySuffix(text(kKeySuffix));
    GMEngine::getInstance()->setHostClassName(text(kKeyHostClass));

    mFallbackConfigHost = text(kKeyFallbackHost);
    auto flag = [&values](const char* key) {
        auto it = values.find(key);
        return it != values.end() && it->second.asBool();
    };
    mDeveloperMode = flag(kKeyDeveloperMode);
    mTestStore = flag(kKeyTestStore);
    mDeveloperCode = text(kKeyDeveloperCode);
    mSetCardsCode = text(kKeySetCardsCode);
    mFacebookPictureHost = text(kKeyFacebookPictureHost);
    return found;
}
