// One call to the HTTP account server the way every login-screen call makes it: the form body
// scrambled with the call's key, POSTed with the account server's header to
// host[:port]/endpoint?key=K&size=N plus the caller's query, and the reply unscrambled with the
// same key and read as JSON. Only the endpoint, the status and byte counts reach the log: bodies
// carry passwords and codes, replies carry tokens.
#pragma once

#include <rapidjson/document.h>

#include <functional>
#include <string>

class GMBaseDialog;
class GMBaseScene;
namespace eng {
class Ref;
}

class GMAccountHttp
{
public:
    struct Reply
    {
        bool answered = false;  // the transfer completed with a 2xx status
        bool json = false;      // the (unscrambled) text is a JSON object
        rapidjson::Document doc;

        bool hasInt(const char* name) const;
        int getInt(const char* name) const;  // 0 when absent or not an int
        bool hasText(const char* name) const;
        std::string getText(const char* name) const;  // "" when absent or not a text
    };
    using Callback = std::function<void(const Reply&)>;

    // Ten decimal digits drawn one by one: every call of the login screen gets its own key.
    static std::string freshKey();

    // Sends the call; the call-back runs on the main thread with the reply. `scrambledReply` is
    // false for the one endpoint that answers plain JSON ("register").
    static void post(const std::string& endpoint, const std::string& key, const std::string& body,
                     const std::string& extraQuery, bool scrambledReply, Callback callback);
    // The URL a call goes to (the configured HTTP host and port).
    static std::string urlFor(const std::string& endpoint, const std::string& key, size_t size,
                              const std::string& extraQuery);
    // "&apk=" and the client version code: the one-time-code calls' URL extra.
    static std::string apkQuery();

    // A one-time-code call made from a dialog: the fixed key, the "&apk=" extra, the screen's
    // waiting dialog with time-out and the dialog held until the reply is handled. The reply
    // first closes all dialogs of the screen; a transport failure then toasts
    // "connect_fail_content", a reply that is not JSON ends there, and a JSON reply goes to
    // `onJson`.
    static void postOtpCall(GMBaseDialog* dialog, const std::string& endpoint, const std::string& body,
                            std::function<void(const Reply&)> onJson);
    // The same from any node on a screen (a page of a panel): `caller` is held until the reply.
    static void postOtpCall(GMBaseScene* scene, eng::Ref* caller, const std::string& endpoint, const std::string& body,
                            std::function<void(const Reply&)> onJson);
};
