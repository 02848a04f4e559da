/*
 * Answers the client's account calls over HTTP: configuration, logins, registration and one-time
 * codes. The constructor fills a table from call name to key kind, method and body fields; handle
 * looks a request up there, checks its key and size, unscrambles and parses the body, runs the
 * method and scrambles its answer. Logins end in loginSucceeded, which issues the session token
 * and lists the game servers. Tokens, challenges and codes live in AccountSessions, accounts in
 * AccountStore. One mutex guards the settings, the table and the refusal list, and it must be free
 * while an endpoint runs, because endpoints lock it themselves.
 */
#include "tools/localserver/AccountApi.h"

#include "Classes/core/GMBodyScrambler.h"
#include "engine/base/Log.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cctype>
#include <cstdlib>

namespace localserver {
namespace {

// The game code the client's configuration call names; anything else is not our client.
constexpr char kGameCode[] = "dormask7v2";

// One text covers both a wrong name and a wrong password, so the reply does not say which of the
// two failed.
constexpr char kWrongLogin[] = "Sai tên đăng nhập hoặc mật khẩu";
constexpr char kNeedCode[] = "Tài khoản đã bật bảo mật đăng nhập, hãy nhập mã OTP";
constexpr char kWrongCode[] = "Mã OTP không đúng";
constexpr char kNoDevice[] = "Không xác định được thiết bị";
constexpr char kNoSocial[] = "Đăng nhập mạng xã hội thất bại";
constexpr char kServerError[] = "Máy chủ đang bận, vui lòng thử lại";
constexpr char kCodeSent[] = "Mã OTP đã được gửi";
constexpr char kBadSession[] = "Phiên đăng nhập không hợp lệ";
constexpr char kBadPhone[] = "Số điện thoại không hợp lệ";
constexpr char kBadNamePhone[] = "Tài khoản hoặc số điện thoại không đúng";
constexpr char kResetDone[] = "Đặt lại mật khẩu thành công";

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// A flat JSON object written member by member.
class JsonObject
{
public:
    // The object is opened here and closed in done(), so members can be chained in between, and
    // done() must be the last call and made once.
    JsonObject() { mWriter.StartObject(); }
    JsonObject& text(const char* name, const std::string& value)
    {
        mWriter.Key(name);
        mWriter.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
        return *this;
    }
    JsonObject& integer(const char* name, int64_t value)
    {
        mWriter.Key(name);
        mWriter.Int64(value);
        return *this;
    }
    JsonObject& boolean(const char* name, bool value)
    {
        mWriter.Key(name);
        mWriter.Bool(value);
        return *this;
    }
    // Writes only the member's name and hands out the writer for a nested value. The caller must
    // write one complete value, such as a closed array, before adding another member or calling
    // done().
    JsonWriter& raw(const char* name)
    {
        mWriter.Key(name);
        return mWriter;
    }
    std::string done()
    {
        mWriter.EndObject();
        return mBuffer.GetString();
    }

private:
    rapidjson::StringBuffer mBuffer;
    // Declared after mBuffer because members are built in declaration order and the writer is
    // given the buffer on construction.
    JsonWriter mWriter{mBuffer};
};

// Refusals made by the endpoints also travel with HTTP status 200; the "result" member inside the
// JSON tells success from failure.
AccountApi::Answer answer(std::string json, bool plain = false) { return {std::move(json), plain, 200}; }

// The common short reply: resultMsg(0, "x") becomes {"result":0,"msg":"x"}. Registration does not
// use it, since its text goes under "message".
AccountApi::Answer resultMsg(int result, const std::string& msg)
{
    return answer(JsonObject().integer("result", result).text("msg", msg).done());
}

// Used for requests turned down before an endpoint runs. These texts go out unscrambled, whatever
// the route's key kind.
HttpServer::Reply textReply(int status, const char* text)
{
    HttpServer::Reply reply;
    reply.status = status;
    reply.contentType = "text/plain";
    reply.body = text;
    return reply;
}

// Checks the form of a fresh key, not its value: "0123456789" passes, while nine digits or "12345
// 6789" fail.
bool isTenDigits(const std::string& key)
{
    if (key.size() != 10) return false;
    for (char c : key)
        if (c < '0' || c > '9') return false;
    return true;
}

bool nameChar(char c)
{
    // Spelled out as ranges instead of std::isalnum, which depends on the locale and is undefined
    // for negative char values. The bytes of an accented UTF-8 letter match no range and are
    // refused.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

// Returns 0 for anything unusable, so callers can treat 0 as no user. "42" and "42.000000" both
// give 42; "42x" gives 0 because parsing stops at the x, and "0" fails the lower bound.
int64_t parseUserId(const std::string& text)
{
    // The client writes the id as a whole number; a trailing ".000000" from a double is tolerated.
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // The upper bound lies just under 2^53 (about 9.007e15), up to which a double holds every
    // whole number exactly, so the cast cannot land on a neighbouring id.
    if (text.empty() || *end || value < 1 || value > 9e15) return 0;
    return static_cast<int64_t>(value);
}

}  // namespace

// Zones are listed in the login reply in the order written here. A zone's list decides its port
// and address: main port, second port, or mini port with the marker address.
const std::vector<int> AccountApi::kMainServerZones = {14, 4, 37, 5, 11, 10, 61, 62, 63, 64, 65};
const std::vector<int> AccountApi::kSecondServerZones = {9, 15};
const std::vector<int> AccountApi::kMiniGameZones = {101, 102, 103};

// Keeps references, so the store and the sessions must outlive this object. The table is filled
// without the lock because no other thread can have the object yet.
AccountApi::AccountApi(AccountStore& store, AccountSessions& sessions) : mStore(store), mSessions(sessions)
{
    // Wraps a member function so that built-in calls and those added through setEndpoint have the
    // same Endpoint type. The wrapper holds this, so it must not be called after the object is
    // gone.
    auto route = [this](const char* name, KeyKind kind, Answer (AccountApi::*method)(const Call&),
                        std::vector<std::string> fields) {
        mRoutes[name] = Route{kind, [this, method](const Call& call) { return (this->*method)(call); },
                              std::move(fields)};
    };
    // Each call's body fields, in the order the client writes them.
    route("config", KeyKind::Fresh, &AccountApi::config, {"device_type", "version", "gamecode"});
    route("login", KeyKind::Fresh, &AccountApi::login, {"username", "password", "device_id", "device_type", "otp"});
    route("loginsocial", KeyKind::Fresh, &AccountApi::loginSocial, {"social_id", "device_id", "device_type", "otp"});
    route("fastlogin", KeyKind::Fresh, &AccountApi::fastLogin, {"device_id", "device_type", "otp"});
    route("register", KeyKind::Fresh, &AccountApi::registerAccount,
          {"username", "pass", "partner", "refcode", "typedevice", "imeidevice"});
    // The one-time-code calls carry the fixed key from the settings, so they are refused with 403
    // until setSettings has supplied a non-empty otpKey.
    route("smsgetotp", KeyKind::Otp, &AccountApi::smsGetOtp, {"access_token", "user_id", "device_id", "device_type"});
    route("smsactiveaccount", KeyKind::Otp, &AccountApi::smsActivateAccount,
          {"access_token", "user_id", "device_id", "device_type", "phone"});
    route("smsfogotpassword", KeyKind::Otp, &AccountApi::smsForgotPassword,
          {"username", "device_id", "device_type", "phone"});
    route("smsresetpassword", KeyKind::Otp, &AccountApi::smsResetPassword,
          {"username", "device_id", "device_type", "phone", "otp", "newpass"});
}

void AccountApi::setSettings(Settings settings)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mSettings = std::move(settings);
}

// Returns a copy, so a caller works on one consistent set even if setSettings replaces the values
// meanwhile. It takes the mutex, which is not recursive, and must not be called with it held.
AccountApi::Settings AccountApi::settings() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mSettings;
}

void AccountApi::setEndpoint(const std::string& name, KeyKind keyKind, Endpoint endpoint,
                             std::vector<std::string> fieldNames)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Replaces the whole entry, key kind and field names included. A request that has already
    // copied the old route finishes with it.
    mRoutes[name] = Route{keyKind, std::move(endpoint), std::move(fieldNames)};
}

HttpServer::Reply AccountApi::handle(const HttpServer::Request& request)
{
    // A bare "/" is too short to name a call. The rest of the path is taken whole as the name:
    // "/login" looks up "login", and "/a/b" looks up "a/b".
    if (request.path.size() < 2 || request.path[0] != '/') return textReply(404, "not found");
    std::string name = request.path.substr(1);
    Route route;
    Settings settings;
    {
        // The route and the settings are copied in one locked block and the lock is dropped before
        // the endpoint runs. Holding it longer would deadlock config and loginSucceeded, which
        // call settings(), and would make requests wait for each other.
        std::lock_guard<std::mutex> lock(mMutex);
        auto it = mRoutes.find(name);
        if (it == mRoutes.end()) return textReply(404, "not found");
        route = it->second;
        settings = mSettings;
    }
    if (request.method != "POST") return textReply(405, "POST only");

    Call call;
    call.endpoint = name;
    call.query = request.query;
    auto key = request.query.find("key");
    auto size = request.query.find("size");
    if (key == request.query.end() || size == request.query.end()) return textReply(400, "key and size required");
    call.key = key->second;
    bool keyOk = false;
    switch (route.keyKind) {
        case KeyKind::Fresh: keyOk = isTenDigits(call.key); break;
        // A fixed key that is not configured matches nothing. Without the empty test, a request
        // with "key=" would equal an unset key and be accepted.
        case KeyKind::Otp: keyOk = !settings.otpKey.empty() && call.key == settings.otpKey; break;
        case KeyKind::Receipt: keyOk = !settings.receiptKey.empty() && call.key == settings.receiptKey; break;
    }
    if (!keyOk) return textReply(403, "wrong key");
    // Compared as text, so only the plain decimal form matches: for a 12-byte body "12" passes and
    // "012" does not. The count is of the scrambled bytes as received, so the test comes before
    // decoding.
    if (size->second != std::to_string(request.body.size())) return textReply(400, "size does not match the body");

    // The same full key decodes the request and encodes the reply. The suffix comes from the
    // settings copied above, so a settings change during the call cannot make the two differ.
    const std::string fullKey = call.key + settings.keySuffix;
    GMBodyScrambler::Bytes plain =
        GMBodyScrambler::decodeBytes(fullKey, GMBodyScrambler::Bytes(request.body.begin(), request.body.end()));
    std::string form(plain.begin(), plain.end());
    // Routes with a field list are split at the known names; a route added without one falls back
    // to ordinary form parsing.
    call.fields = route.fieldNames.empty() ? HttpServer::parseForm(form) : HttpServer::parseForm(form, route.fieldNames);

    Answer result = route.endpoint(call);
    // The endpoint, the status and byte counts only: bodies hold passwords, codes and tokens.
    eng::log("localserver http: %s -> %d (%zu bytes in, %zu out)", name.c_str(), result.status, request.body.size(),
             result.json.size());
    HttpServer::Reply reply;
    reply.status = result.status;
    // A plain answer is sent as it stands and leaves the reply's content type at its default.
    // Scrambled bytes are not text, so they are labelled as binary.
    if (result.plain) {
        reply.body = result.json;
    } else {
        GMBodyScrambler::Bytes scrambled = GMBodyScrambler::encodeText(fullKey, result.json);
        reply.body.assign(scrambled.begin(), scrambled.end());
        reply.contentType = "application/octet-stream";
    }
    return reply;
}

// Returns the refusal text, or "" when the password passes. Registration and password reset both
// use it, so a rule changed here changes both.
std::string AccountApi::checkPassword(const std::string& password)
{
    // Lengths are in bytes; 6 and 32 themselves are allowed.
    if (password.size() < 6 || password.size() > 32) return RegisterText::kPassLength;
    for (char c : password) {
        // Printable ASCII only: "&", "=" and "%" would break the form body the client sends
        // unescaped, and a blank cannot be typed back reliably.
        if (c <= ' ' || c > '~' || c == '&' || c == '=' || c == '%') return RegisterText::kPassChars;
    }
    return "";
}

// Rules run in a fixed order and the first failure is reported, name before password. A
// five-letter name with a bad password is told only about the name's length.
std::string AccountApi::checkRegistration(const std::string& username, const std::string& password)
{
    if (username.size() < 6 || username.size() > 20) return RegisterText::kNameLength;
    for (char c : username)
        if (!nameChar(c)) return RegisterText::kNameChars;
    // Social accounts are named "rc_" + e-mail or id; a registered name must never meet one.
    if (username.size() >= 3 && std::tolower(static_cast<unsigned char>(username[0])) == 'r' &&
        std::tolower(static_cast<unsigned char>(username[1])) == 'c' && username[2] == '_') {
        return RegisterText::kNameReserved;
    }
    std::string passwordProblem = checkPassword(password);
    if (!passwordProblem.empty()) return passwordProblem;
    if (username == password) return RegisterText::kNameIsPass;
    return "";
}

AccountApi::Answer AccountApi::config(const Call& call)
{
    // Refused in plain text with status 400, since an answer built this way bypasses the usual
    // JSON reply.
    if (call.field("gamecode") != kGameCode) return {"unknown game", true, 400};
    Settings s = settings();
    JsonObject o;
    // 4: IPv4 as usual (6 would force IPv6 and skip the update stage).
    o.integer("ntw", 4)
        .boolean("ud", false)
        .integer("udf", 0)
        .integer("kalot", s.updateStage ? 1 : 0)
        .text("kalot_data", s.exchangeTabs)
        .text("veta_data", "1,1,1,1")
        .text("mn_data", "1,1,1,1,1")
        .text("url", "")
        .text("lkfb", "")
        .text("ph", "19000000")
        .text("hw", s.webBase)
        .text("asset", s.assetUrl)
        .text("ss_kh", s.activationSms)
        .text("ss_mk", "")
        .text("ss_otp", "")
        .boolean("tx_auto", s.taiXiuAuto)
        .boolean("tx_ontop", false)
        .boolean("kl_ac", false)
        .integer("kl_pl", 0)
        .integer("mo_mt", 1)
        .text("rt_tc", s.cardRates)
        .text("lk_otp_dl", "")
        .text("lk_otp_op", "");
    return answer(o.done());
}

// Shared ending of the password, social and device logins. It checks no credentials itself: the
// caller must have settled who the player is and, for a password login, whether a code was needed.
AccountApi::Answer AccountApi::loginSucceeded(const AccountStore::Account& account)
{
    // The token is issued before any JSON is written, so a failure, shown by an empty token, can
    // still be answered with a clean error reply.
    std::string token = mSessions.issueToken(account.userId);
    if (token.empty()) return resultMsg(0, kServerError);
    Settings s = settings();
    JsonObject o;
    o.integer("result", 1)
        .text("msg", "")
        .text("token", token)
        .text("user_id", std::to_string(account.userId))
        .text("servergame", s.gameHost)
        .integer("port", s.mainPort)
        .text("servermini", s.gameHost)
        .integer("portmini", s.miniPort)
        .integer("connectmini", 1)
        .text("ho_va_ten", account.fullName)
        .text("email", account.email)
        .text("birthday", account.birthday)
        .text("cmt", account.idCard)
        .integer("playsNumber", account.playsNumber)
        .integer("secure_otp", account.requiresCode ? 1 : 0);
    // The array is written through the object's own writer, so it has to be closed before done()
    // ends the object. Sixteen entries result: eleven main zones, two second ones and three mini
    // games.
    JsonWriter& list = o.raw("listgame");
    list.StartArray();
    auto add = [&](int zone, uint16_t port, const std::string& address) {
        list.StartObject();
        list.Key("address");
        list.String(address.c_str());
        list.Key("port");
        list.Int(port);
        list.Key("idGame");
        list.Int(zone);
        list.EndObject();
    };
    for (int zone : kMainServerZones) add(zone, s.mainPort, s.gameHost);
    for (int zone : kSecondServerZones) add(zone, s.secondPort, s.gameHost);
    // The mini games are played in windows over the mini-game connection: their tiles carry
    // the marker in place of a game server.
    for (int zone : kMiniGameZones) add(zone, s.miniPort, kMiniGameAddress);
    list.EndArray();
    return answer(o.done());
}

// Password login in one or two rounds. An account without login security gets its token at once;
// otherwise the first call, with no code, is answered with -101 and a challenge token, and the
// client calls again with the same name and password plus the code.
AccountApi::Answer AccountApi::login(const Call& call)
{
    auto account = mStore.checkPassword(call.field("username"), call.field("password"));
    if (!account) return resultMsg(0, kWrongLogin);
    if (account->requiresCode) {
        const std::string code = call.field("otp");
        // An empty code is not offered to passChallenge: it means the player has not typed one
        // yet, not that a wrong one was typed.
        if (!code.empty() && mSessions.passChallenge(account->userId, code)) return loginSucceeded(*account);
        // No code yet: a new challenge. A wrong code: the open challenge stands (its code was sent).
        auto challenge = code.empty() ? std::nullopt : mSessions.challengeOf(account->userId);
        // Reached with a wrong code too when no challenge is open any more; a new one is then
        // started, and the text still says the code was wrong.
        if (!challenge) challenge = mSessions.startChallenge(account->userId);
        // Locked out after too many failed challenges: refused as a wrong code is, with no token
        // to ask for another code with.
        if (!challenge)
            return answer(JsonObject()
                              .integer("result", -101)
                              .text("msg", kWrongCode)
                              .text("user_id", std::to_string(account->userId))
                              .done());
        if (challenge->token.empty() || challenge->code.empty()) return resultMsg(0, kServerError);
        // Both the first prompt and a wrong code give -101 and differ only in the text. The token
        // here is no session token: smsGetOtp takes it as proof of the password step when asked to
        // send the code.
        return answer(JsonObject()
                          .integer("result", -101)
                          .text("msg", code.empty() ? kNeedCode : kWrongCode)
                          .text("user_id", std::to_string(account->userId))
                          .text("token", challenge->token)
                          .done());
    }
    return loginSucceeded(*account);
}

AccountApi::Answer AccountApi::loginSocial(const Call& call)
{
    // The avatar id travels in the URL, not in the scrambled form, and is optional; a missing one
    // is passed on as an empty string.
    auto avatar = call.query.find("avatarid");
    auto account = mStore.findOrCreateSocial(call.field("social_id"),
                                             avatar == call.query.end() ? std::string() : avatar->second);
    if (!account) return resultMsg(0, kNoSocial);
    return loginSucceeded(*account);
}

AccountApi::Answer AccountApi::fastLogin(const Call& call)
{
    auto account = mStore.findOrCreateDevice(call.field("device_id"));
    if (!account) return resultMsg(0, kNoDevice);
    return loginSucceeded(*account);
}

// Creates the account but does not log it in: the reply holds no token, so the client has to call
// login afterwards.
AccountApi::Answer AccountApi::registerAccount(const Call& call)
{
    auto reply = [](int result, const std::string& message) {
        return answer(JsonObject().integer("result", result).text("message", message).done(), true);
    };
    const std::string username = call.field("username");
    const std::string password = call.field("pass");
    std::string problem = checkRegistration(username, password);
    if (!problem.empty()) return reply(0, problem);
    AccountStore::Account account;
    account.username = username;
    // The name is not looked up beforehand; the store reports a taken name as a result of its own,
    // so it gets its own text. A failed store falls through to the server error below.
    switch (mStore.create(account, password)) {
        case AccountStore::CreateResult::Created: return reply(1, RegisterText::kOk);
        case AccountStore::CreateResult::Taken: return reply(0, RegisterText::kTaken);
        case AccountStore::CreateResult::Failed: break;
    }
    return reply(0, kServerError);
}

// Serves two callers, told apart by the token: a session token asks for the security code, and a
// challenge token asks for the code of a login in progress.
AccountApi::Answer AccountApi::smsGetOtp(const Call& call)
{
    int64_t userId = parseUserId(call.field("user_id"));
    auto account = mStore.findById(userId);
    if (!account) return resultMsg(0, kBadSession);
    // A logged-in player (the game servers' token) asks for the code that switches login security.
    if (mSessions.userForToken(call.field("access_token")) == userId) {
        if (refusesCodes(account->username)) return resultMsg(0, kCodesRefused);
        if (account->phone.empty()) return resultMsg(0, kBadPhone);
        std::string code = mSessions.startAccountCode(userId, AccountSessions::AccountCode::Security);
        if (code.empty()) return resultMsg(0, kServerError);
        mSessions.send({userId, account->phone, code, "security"});
        return resultMsg(1, kCodeSent);
    }
    if (!mSessions.isChallengeToken(userId, call.field("access_token"))) return resultMsg(0, kBadSession);
    auto challenge = mSessions.challengeOf(userId);
    if (!challenge) return resultMsg(0, kBadSession);
    // Sends the code of the challenge already open instead of drawing a new one, so asking again
    // does not change the code the player has to type.
    mSessions.send({userId, account->phone, challenge->code, "login"});
    return resultMsg(1, kCodeSent);
}

// Needs a session token belonging to the same user id. The phone comes from the call, not from the
// account, and is handed to startAccountCode with the code; the account itself is not changed
// here.
AccountApi::Answer AccountApi::smsActivateAccount(const Call& call)
{
    int64_t userId = parseUserId(call.field("user_id"));
    auto account = mStore.findById(userId);
    if (!account || mSessions.userForToken(call.field("access_token")) != userId) return resultMsg(0, kBadSession);
    const std::string phone = call.field("phone");
    // Digits only, 9 to 15 of them: "+123456789" is refused for its plus sign and "12345678" for
    // its length.
    if (phone.size() < 9 || phone.size() > 15 || phone.find_first_not_of("0123456789") != std::string::npos)
        return resultMsg(0, kBadPhone);
    std::string code = mSessions.startAccountCode(userId, AccountSessions::AccountCode::Activation, phone);
    if (code.empty()) return resultMsg(0, kServerError);
    mSessions.send({userId, phone, code, "activate"});
    return resultMsg(1, kCodeSent);
}

bool AccountApi::refusesCodes(const std::string& username) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mCodeRefusals.count(username) != 0;
}

void AccountApi::setCodeRefusals(std::set<std::string> usernames)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mCodeRefusals = std::move(usernames);
}

std::optional<AccountStore::Account> AccountApi::accountWithPhone(const Call& call)
{
    // The empty-phone test matters because a missing "phone" field reads as "": without it, an
    // account with no phone would match a call that sent none. Every mismatch gives the same empty
    // result, so the callers' reply does not reveal which part was wrong.
    auto account = mStore.findByName(call.field("username"));
    if (!account || account->kind != AccountStore::Kind::Password || account->phone.empty() ||
        account->phone != call.field("phone")) {
        return std::nullopt;
    }
    return account;
}

// First half of a reset: sends a code to the account's phone. The client then repeats the name and
// phone in smsresetpassword along with that code and the new password.
AccountApi::Answer AccountApi::smsForgotPassword(const Call& call)
{
    auto account = accountWithPhone(call);
    if (!account) return resultMsg(0, kBadNamePhone);
    std::string code = mSessions.startReset(account->userId);
    if (code.empty()) return resultMsg(0, kServerError);
    mSessions.send({account->userId, account->phone, code, "reset"});
    return resultMsg(1, kCodeSent);
}

AccountApi::Answer AccountApi::smsResetPassword(const Call& call)
{
    // Name and phone are matched again, because no token links this call to the one that requested
    // the code.
    auto account = accountWithPhone(call);
    if (!account) return resultMsg(0, kBadNamePhone);
    // The new password is checked before the code is spent, so a refused password can be retyped.
    const std::string newPassword = call.field("newpass");
    std::string problem = checkPassword(newPassword);
    if (!problem.empty()) return resultMsg(0, problem);
    if (!mSessions.passReset(account->userId, call.field("otp"))) return resultMsg(0, kWrongCode);
    if (!mStore.setPassword(account->userId, newPassword)) return resultMsg(0, kServerError);
    return resultMsg(1, kResetDone);
}

}  // namespace localserver
