// The HTTP account API of the local server: the configuration call, the login family,
// registration and the one-time-code calls. Each POST carries its key in the URL ("?key=K&size=N")
// and a body scrambled with that key plus the deployment suffix; replies go back scrambled with the
// same key, except registration, which answers plain JSON. Later features add endpoints
// ("smsactiveaccount", "iap") through setEndpoint.
#pragma once

#include "tools/localserver/AccountSessions.h"
#include "tools/localserver/AccountStore.h"
#include "tools/localserver/HttpServer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace localserver {

class AccountApi
{
public:
    // The deployment settings shared with the client, and where the login replies send it.
    struct Settings
    {
        std::string keySuffix;   // 16 lowercase letters, appended to every key
        std::string otpKey;      // the fixed key of the one-time-code calls
        std::string receiptKey;  // the fixed key of the store-receipt check
        std::string gameHost = "localhost";
        uint16_t mainPort = 0;
        uint16_t secondPort = 0;  // the game servers of kSecondServerZones
        uint16_t miniPort = 0;
        std::string assetUrl;     // the update stage's starting manifest ("asset")
        bool updateStage = true;  // "kalot"
        bool taiXiuAuto = true;  // "tx_auto": game selection opens Tai Xiu by itself
        std::string cardRates;   // "rt_tc": the card top-up's rates, "face:credited;..."
        std::string webBase;     // "hw": where the web pages are (WebPages)
        std::string exchangeTabs = "1,1,1,1,1,1,1";  // "kalot_data": the exchange panel's tabs
        std::string activationSms = "KH _UID_#8085";  // "ss_kh": the activation SMS, text#number
    };

    // Which key a call must carry.
    enum class KeyKind
    {
        Fresh,    // ten decimal digits drawn by the client for this request
        Otp,      // Settings::otpKey
        Receipt,  // Settings::receiptKey
    };

    // One decoded call.
    struct Call
    {
        std::string endpoint;
        std::string key;
        std::map<std::string, std::string> query;
        std::map<std::string, std::string> fields;  // the unscrambled form body
        std::string field(const std::string& name) const
        {
            auto it = fields.find(name);
            return it == fields.end() ? std::string() : it->second;
        }
    };
    // What an endpoint answers: JSON text, scrambled on the way out unless `plain`.
    struct Answer
    {
        std::string json;
        bool plain = false;
        int status = 200;
    };
    using Endpoint = std::function<Answer(const Call&)>;

    // Zones of the login reply's "listgame": most on the main game server, these on the second.
    static const std::vector<int> kMainServerZones;
    static const std::vector<int> kSecondServerZones;
    static const std::vector<int> kMiniGameZones;
    static constexpr char kMiniGameAddress[] = "#minigame#";

    // Registration refusals (the "message" of a plain-JSON reply with result 0), one per rule.
    struct RegisterText
    {
        static constexpr char kOk[] = "Đăng ký thành công";
        static constexpr char kNameLength[] = "Tên tài khoản phải dài từ 6 đến 20 ký tự";
        static constexpr char kNameChars[] = "Tên tài khoản chỉ gồm chữ cái, chữ số, dấu chấm và gạch dưới";
        static constexpr char kNameReserved[] = "Tên tài khoản không được bắt đầu bằng rc_";
        static constexpr char kPassLength[] = "Mật khẩu phải dài từ 6 đến 32 ký tự";
        static constexpr char kPassChars[] = "Mật khẩu không được chứa khoảng trắng, &, = hoặc %";
        static constexpr char kNameIsPass[] = "Mật khẩu phải khác tên tài khoản";
        static constexpr char kTaken[] = "Tên tài khoản đã tồn tại";
    };

    AccountApi(AccountStore& store, AccountSessions& sessions);

    void setSettings(Settings settings);
    Settings settings() const;
    // Adds or replaces an endpoint ("smsactiveaccount", "iap" later). With `fieldNames` the body is
    // read by HttpServer::parseForm's known-names form, so values holding '&' arrive whole.
    void setEndpoint(const std::string& name, KeyKind keyKind, Endpoint endpoint,
                     std::vector<std::string> fieldNames = {});

    // Handles one HTTP request to "/<endpoint>?key=...&size=...".
    HttpServer::Reply handle(const HttpServer::Request& request);

    // The registration rules on their own: the first refusal's text, or "" when the pair passes.
    static std::string checkRegistration(const std::string& username, const std::string& password);
    static std::string checkPassword(const std::string& password);

    // Accounts (by name) whose code requests are refused, as a real server refuses an account it
    // cannot send to.
    void setCodeRefusals(std::set<std::string> usernames);
    static constexpr char kCodesRefused[] = "Tài khoản chưa đăng ký nhận mã OTP";

private:
    struct Route
    {
        KeyKind keyKind;
        Endpoint endpoint;
        std::vector<std::string> fieldNames;
    };

    Answer config(const Call& call);
    Answer login(const Call& call);
    Answer loginSocial(const Call& call);
    Answer fastLogin(const Call& call);
    Answer registerAccount(const Call& call);
    Answer smsGetOtp(const Call& call);
    bool refusesCodes(const std::string& username) const;
    Answer smsForgotPassword(const Call& call);
    Answer smsActivateAccount(const Call& call);
    Answer smsResetPassword(const Call& call);
    // The password account the call's "username" names when its "phone" is the account's own.
    std::optional<AccountStore::Account> accountWithPhone(const Call& call);
    // The success reply of every login call; starts the login-security challenge when needed.
    Answer loginSucceeded(const AccountStore::Account& account);

    AccountStore& mStore;
    AccountSessions& mSessions;
    mutable std::mutex mMutex;
    Settings mSettings;
    std::map<std::string, Route> mRoutes;
    std::set<std::string> mCodeRefusals;
};

}  // namespace localserver
