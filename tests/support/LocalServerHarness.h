// The local server (HTTP account API and game servers) running in-process in a fresh data folder
// with test deployment keys, plus calls made the client's way: the body scrambled by GMSupport and
// sent with the engine's HTTP client, the reply unscrambled with the same key.
#pragma once

#include "Classes/core/GMJsonMessage.h"
#include "support/TempFolder.h"
#include "tools/localserver/LocalServer.h"

#include <rapidjson/document.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class LocalServerHarness
{
public:
    // Test values of the deployment settings' forms (16 lowercase letters, 13 letters and digits,
    // 9 digits); the client side is given the same through GMSupport's setters.
    static constexpr char kKeySuffix[] = "qwertyuiopasdfgh";
    static constexpr char kOtpKey[] = "OtpKey4Tests1";
    static constexpr char kReceiptKey[] = "918273645";
    // Tests seed and log in accounts by the hundred: their hashes are cheap.
    static constexpr int kHashIterations = 1000;

    LocalServerHarness();
    ~LocalServerHarness();
    LocalServerHarness(const LocalServerHarness&) = delete;
    LocalServerHarness& operator=(const LocalServerHarness&) = delete;

    bool started() const { return mStarted; }
    localserver::LocalServer& server() { return *mServer; }
    const TempFolder& dataDir() const { return mData; }
    // "http://localhost:PORT"
    std::string baseUrl() const;
    // Connects the client's main connection (SFSConnection) to the main game server, pumping its
    // events until it is up; false when it does not come up in time.
    bool connectMain();
    // A fresh ten-digit request key, different for every call.
    std::string freshKey();
    // The body of the account login "login", as the client writes it.
    static std::string loginBody(const std::string& user, const std::string& pass, const std::string& otp = "");
    // The access token of a successful account login, or "".
    std::string tokenOf(const std::string& user, const std::string& pass);
    // The main game server's token login "1000" as the client writes it.
    static GMJsonMessage mainTokenLogin(const std::string& account, const std::string& token);
    // Logs the client's main connection (connected by connectMain) in as a seeded account: the
    // HTTP login, then "1000", pumping until its reply (the messages queued before it and the
    // reply are taken off the queue). Returns the account's id, or 0 when either step fails.
    double loginMain(const std::string& user, const std::string& pass);
    // Sends the request on the client's main connection and pumps until the first reply of
    // `replyCode` (the request's own code when empty); the messages queued before it are taken
    // off the queue with it. Nothing when no such reply comes in time.
    std::optional<GMJsonMessage> askMain(const GMJsonMessage& request, const std::string& replyCode = "");
    // The same for a request of text fields.
    std::optional<GMJsonMessage> askMain(const std::string& command, const std::vector<std::string>& texts);
    // The field text of the last successful "1000" reply loginMain took off the queue.
    const std::string& lastMainLogin() const { return mLastMainLogin; }
    // A reply text read as JSON (HasParseError() when it is not JSON).
    static rapidjson::Document parse(const std::string& text);

    struct Reply
    {
        bool answered = false;  // the call-back ran before the bound
        bool succeed = false;
        long status = 0;
        std::string error;
        std::string body;     // as received
        std::string decoded;  // the body unscrambled with the request key
    };
    // POST to the endpoint with the body scrambled under `key`; `extraQuery` follows "&size=N".
    Reply post(const std::string& endpoint, const std::string& key, const std::string& body,
               const std::string& extraQuery = "", int timeoutMs = 180000);
    Reply get(const std::string& path, int timeoutMs = 180000);
    // Any request as given: `data` is sent as it is and the reply unscrambled with `key` (if any).
    Reply send(const std::string& url, bool isPost, const std::string& data, const std::string& key,
               int timeoutMs = 180000);

private:

    TempFolder mData;
    std::unique_ptr<localserver::LocalServer> mServer;
    bool mStarted = false;
    unsigned mKeyCounter = 0;
    std::string mLastMainLogin;
};

}  // namespace testsupport
