/*
 * Builds a table of callable methods, each under a name and a JNI-style signature, and registers
 * it with HostBridge. The handlers take their arguments by position and either act through SDL,
 * Device or the file system, or just leave a record. The device id is the one with state behind
 * it: a salt is looked up through the config, drawn and stored if there is none, then hashed with
 * the machine id.
 */
#include "engine/platform/DesktopHostSupport.h"

#include <SDL.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/platform/UserDefault.h"

namespace eng {
namespace fs = std::filesystem;
namespace {

// Writes the high half of each byte first: 0x3f becomes "3f". The bytes must be unsigned, or the
// shifted value could be a negative index.
std::string hex(const unsigned char* bytes, size_t n)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 15]);
    }
    return out;
}

// A file that cannot be opened gives an empty string. The trailing newline has to go because the
// text is hashed, where one more byte changes the whole result.
std::string readTrimmed(const std::string& path)
{
    std::ifstream in(path);
    std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// Throws when the argument is missing or is not a string.
std::string text(const HostArgs& args, size_t i) { return std::get<std::string>(args.at(i)); }

}  // namespace

std::string DesktopHostSupport::deviceId(const std::string& machineId, const std::string& salt)
{
    // The separator keeps different pairs apart: "ab" with "c" and "a" with "bc" would otherwise
    // both hash "abc".
    std::string input = machineId + "|" + salt;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(input.data(), input.size(), digest, &len, EVP_sha256(), nullptr) != 1) return "";
    // Half of the 32-byte digest, two digits to a byte, makes the 32 digits.
    return hex(digest, 16);
}

DesktopHostSupport::Config DesktopHostSupport::defaultConfig()
{
    Config c;
    c.getSetting = [](const std::string& key) { return UserDefault::getInstance()->getStringForKey(key); };
    c.setSetting = [](const std::string& key, const std::string& value) {
        UserDefault::getInstance()->setStringForKey(key, value);
        // Written out at once: a salt lost in a crash would give the install a new id at the next
        // start.
        UserDefault::getInstance()->flush();
    };
    // The writable path ends with a slash, so the folder name is appended directly.
    c.picturesFolder = FileUtils::getInstance()->getWritablePath() + "Pictures";
    return c;
}

// The handlers that need the config capture a copy, so they stay valid after this call returns.
std::shared_ptr<HostClass> DesktopHostSupport::create(Config config)
{
    auto c = std::make_shared<HostClass>();
    const char* kStringArg = "(Ljava/lang/String;)V";

    c->addMethod("getDeviceID", "()Ljava/lang/String;", [config](const HostArgs&) -> HostValue {
        std::string salt = config.getSetting ? config.getSetting(kSaltKey) : "";
        // Reached on the first call of an install. Without a working getSetting it is reached on
        // each call, and the id changes every time.
        if (salt.empty()) {
            unsigned char bytes[16];
            // With no random bytes the answer is an empty id and nothing is stored, so a later
            // call tries again.
            if (RAND_bytes(bytes, sizeof bytes) != 1) return std::string();
            salt = hex(bytes, sizeof bytes);
            if (config.setSetting) config.setSetting(kSaltKey, salt);
        }
        return deviceId(readTrimmed(config.machineIdPath), salt);
    });
    c->addMethod("openNum", kStringArg, [](const HostArgs& a) -> HostValue {
        PlatformEvents::instance().record("openNum", text(a, 0));
        return {};
    });
    c->addMethod("sendSKS", "(Ljava/lang/String;Ljava/lang/String;)V", [](const HostArgs& a) -> HostValue {
        // Recorded, not logged: the prepared text can carry a one-time code.
        PlatformEvents::instance().record("sendSKS", text(a, 0) + "\n" + text(a, 1));
        return {};
    });
    c->addMethod("openURL2", "(Ljava/lang/String;)Z", [](const HostArgs& a) -> HostValue {
        return Device::openURL(text(a, 0));
    });
    c->addMethod("copyToClipboard", kStringArg, [](const HostArgs& a) -> HostValue {
        // SDL's clipboard needs the video subsystem; without it the call is only recorded.
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetClipboardText(text(a, 0).c_str());
        PlatformEvents::instance().record("copyToClipboard", text(a, 0));
        return {};
    });
    c->addMethod("insertImageToLibrary", kStringArg, [config](const HostArgs& a) -> HostValue {
        fs::path source(text(a, 0));
        std::error_code ec;
        // The error code overload answers false for an unreadable path instead of throwing into
        // the caller.
        if (config.picturesFolder.empty() || !fs::is_regular_file(source, ec)) {
            eng::log("HostSupport::insertImageToLibrary: no picture at %s", source.string().c_str());
            return {};
        }
        fs::create_directories(config.picturesFolder, ec);
        // Only the file name is kept: "/tmp/a/shot.png" lands as "shot.png" in the pictures folder
        // and replaces a picture of that name.
        fs::path target = fs::path(config.picturesFolder) / source.filename();
        fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
        // Covers the folder too: if it could not be made, the copy into it fails.
        if (ec) {
            eng::log("HostSupport::insertImageToLibrary: %s", ec.message().c_str());
            return {};
        }
        PlatformEvents::instance().record("insertImageToLibrary", target.string());
        return {};
    });
    c->addMethod("logError", "(I)V", [](const HostArgs& a) -> HostValue {
        eng::log("HostSupport::logError %d", std::get<int>(a.at(0)));
        return {};
    });
    return c;
}

void DesktopHostSupport::install(Config config) { HostBridge::registerClass(kClassName, create(std::move(config))); }

}  // namespace eng
