// The local account server's HTTP API over real loopback HTTP, called the way the client calls it.
#include "Classes/core/GMSupport.h"
#include "engine/network/HttpClient.h"
#include "support/LocalServerHarness.h"
#include "tools/localserver/AccountApi.h"
#include "tools/localserver/AccountSessions.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using localserver::AccountApi;
using testsupport::LocalServerHarness;
using Text = AccountApi::RegisterText;

rapidjson::Document parse(const std::string& text) { return LocalServerHarness::parse(text); }

// A missing field, a wrong type or a reply that is not an object gives -99999, a value no test
// expects, so a bad reply fails its comparison instead of tripping a rapidjson assertion on the
// lookup.
int intOf(const rapidjson::Document& doc, const char* name)
{
    return doc.IsObject() && doc.HasMember(name) && doc[name].IsInt() ? doc[name].GetInt() : -99999;
}

std::string textOf(const rapidjson::Document& doc, const char* name)
{
    return doc.IsObject() && doc.HasMember(name) && doc[name].IsString() ? doc[name].GetString() : "<absent>";
}

// gtest builds a new fixture for each test, so each one runs against its own harness. The tests
// depend on that: PasswordResetByCode changes the password of demo01, with which other tests log
// in.
class AccountApiTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to use a server
    // that did not start.
    void SetUp() override { ASSERT_TRUE(h.started()); }

    // A decoded JSON reply of a scrambled call.
    rapidjson::Document call(const std::string& endpoint, const std::string& body, std::string key = "",
                             const std::string& extra = "")
    {
        // An empty key asks for a fresh one. Callers that need to set only `extra` pass "" here.
        if (key.empty()) key = h.freshKey();
        auto reply = h.post(endpoint, key, body, extra);
        // EXPECT and not ASSERT, because gtest's fatal assertions work only in functions returning
        // void. After a failure the text is still parsed, and the field helpers then report their
        // absent values.
        EXPECT_TRUE(reply.succeed) << endpoint << ": " << reply.status << " " << reply.error;
        return parse(reply.decoded);
    }
    // With no code given, the form carries an empty one, which is how a first login looks. The
    // same call with a code answers the challenge of a marked account.
    rapidjson::Document login(const std::string& user, const std::string& pass, const std::string& otp = "")
    {
        return call("login", LocalServerHarness::loginBody(user, pass, otp), "", "&listgame=0&apk=1");
    }
    // Goes to the harness directly and not through call(), which would parse the decoded text,
    // while this endpoint's reply has to be read from the raw body.
    rapidjson::Document registerAccount(const std::string& user, const std::string& pass)
    {
        auto reply = h.post("register", h.freshKey(),
                            GMSupport::buildFormBody({{"username", user},
                                                      {"pass", pass},
                                                      {"partner", ""},
                                                      {"refcode", ""},
                                                      {"typedevice", "1"},
                                                      {"imeidevice", "test-device-1"}}));
        EXPECT_TRUE(reply.succeed) << reply.status;
        return parse(reply.body);  // registration answers plain JSON
    }
    // One-time-code endpoints take the fixed key; a fresh one gets 403, as RequestFormIsChecked
    // shows. The request's success is not checked here, so a failure appears only when the caller
    // parses the text and misses its fields.
    std::string otpCall(const std::string& endpoint, const std::string& body)
    {
        return h.post(endpoint, LocalServerHarness::kOtpKey, body, "&apk=1").decoded;
    }
    // Stands in for the phone: the code is taken from the server's own outbox. An empty string
    // means no code was sent for that purpose, which tests also use as proof that a refused
    // request sent nothing.
    std::string lastCode(const std::string& purpose)
    {
        // `auto` makes a local copy, walked from the back so that the newest code of the purpose
        // wins over earlier ones.
        auto outbox = h.server().sessions().outbox();
        for (auto it = outbox.rbegin(); it != outbox.rend(); ++it)
            if (it->purpose == purpose) return it->code;
        return "";
    }

    LocalServerHarness h;
};

TEST_F(AccountApiTest, ConfigReplyDecodesOnlyWithTheRequestKey)
{
    const std::string key = h.freshKey();
    auto reply = h.post("config", key, "device_type=1&version=1&gamecode=dormask7v2");
    ASSERT_TRUE(reply.succeed) << reply.status << " " << reply.error;
    auto config = parse(reply.decoded);
    ASSERT_TRUE(config.IsObject()) << "not JSON after decoding";
    EXPECT_EQ(intOf(config, "ntw"), 4);
    EXPECT_EQ(intOf(config, "kalot"), 1);
    // The type is asserted first because GetBool() on any other type is an assertion failure
    // inside rapidjson.
    ASSERT_TRUE(config.HasMember("tx_auto") && config["tx_auto"].IsBool());
    EXPECT_TRUE(config["tx_auto"].GetBool());  // game selection opens Tai Xiu by itself
    EXPECT_EQ(textOf(config, "asset"), h.server().updateFiles().startManifestUrl());
    // rfind with position 0 can match only at the very start, so a result of 0 means "starts
    // with".
    EXPECT_EQ(textOf(config, "asset").rfind("http://localhost:", 0), 0u);

    // The reply is scrambled: read raw or with another key it is not the JSON.
    EXPECT_TRUE(parse(reply.body).HasParseError());
    // The comparison below needs this key to differ from the first one; with the same key both
    // decodings would be equal.
    std::string otherKey = h.freshKey();
    auto wrong = GMSupport::vecCharToString(
        GMSupport::decode(otherKey, std::vector<char>(reply.body.begin(), reply.body.end())));
    // Decoding with the wrong key is not expected to report an error, so the test compares the
    // resulting text with the right one.
    EXPECT_NE(wrong, reply.decoded);

    // The body is read with the key as well: a game code the server does not know is refused.
    EXPECT_EQ(h.post("config", h.freshKey(), "device_type=1&version=1&gamecode=other").status, 400);
}

// The HTTP status judges only the form of the request: endpoint, method, key and size. Whether the
// account is accepted is told by "result" in the JSON, which is why a login with made-up
// credentials still expects 200 here.
TEST_F(AccountApiTest, RequestFormIsChecked)
{
    struct Case
    {
        const char* what;
        std::string endpoint;
        std::string key;
        long status;
    };
    // Both kinds of key are tried on both kinds of endpoint, so a server that accepted either key
    // everywhere would fail two of the rows.
    const std::vector<Case> cases = {
        {"fresh key of ten digits", "login", "0123456789", 200},
        {"fresh key of nine digits", "login", "012345678", 403},
        {"fresh key with a letter", "login", "01234a6789", 403},
        {"one-time-code call with a fresh key", "smsgetotp", "0123456789", 403},
        {"one-time-code call with the fixed key", "smsgetotp", LocalServerHarness::kOtpKey, 200},
        {"login with the fixed key", "login", LocalServerHarness::kOtpKey, 403},
        {"unknown endpoint", "nosuchcall", "0123456789", 404},
    };
    for (const auto& c : cases) {
        auto reply = h.post(c.endpoint, c.key, "username=x&password=y");
        EXPECT_EQ(reply.status, c.status) << c.what;
    }
    // A size that is not the body's byte count, and a GET, are refused.
    std::string key = h.freshKey();
    // Encoded by hand, since the checks below need a size and a method that h.post() does not let
    // them choose.
    auto body = GMSupport::encode(key, "username=x");
    // Key and size are correct here, which leaves the GET method as the only reason for 405.
    EXPECT_EQ(h.get("/login?key=" + key + "&size=" + std::to_string(body.size())).status, 405);
    std::string scrambled(body.begin(), body.end());
    auto url = [&](size_t size) { return h.baseUrl() + "/login?key=" + key + "&size=" + std::to_string(size); };
    // The two requests differ only in the stated size: one byte too many gives 400, the exact
    // count gives 200. The second proves that nothing else in the handmade request caused the
    // refusal.
    EXPECT_EQ(h.send(url(body.size() + 1), true, scrambled, key).status, 400);
    EXPECT_EQ(h.send(url(body.size()), true, scrambled, key).status, 200);
}

TEST_F(AccountApiTest, LoginAnswersTokenServersAndGameList)
{
    auto ok = login("demo01", "demo123");
    ASSERT_EQ(intOf(ok, "result"), 1) << textOf(ok, "msg");
    EXPECT_EQ(textOf(ok, "token").size(), 32u);
    EXPECT_EQ(textOf(ok, "servergame"), "localhost");
    // Ports are read from the running servers and not written as numbers, so the test holds
    // whichever ports they listen on.
    EXPECT_EQ(intOf(ok, "port"), h.server().mainServer().getPort());
    EXPECT_EQ(textOf(ok, "servermini"), "localhost");
    EXPECT_EQ(intOf(ok, "portmini"), h.server().miniServer().getPort());
    EXPECT_EQ(intOf(ok, "secure_otp"), 0);
    EXPECT_EQ(textOf(ok, "ho_va_ten"), "Nguyễn Văn Demo");

    ASSERT_TRUE(ok.HasMember("listgame") && ok["listgame"].IsArray());
    std::vector<int> zones;
    int onSecond = 0, mini = 0;
    for (const auto& entry : ok["listgame"].GetArray()) {
        // Types are asserted before the getters below use them, and the assertion ends the test at
        // the first malformed entry.
        ASSERT_TRUE(entry["address"].IsString() && entry["port"].IsInt() && entry["idGame"].IsInt());
        zones.push_back(entry["idGame"].GetInt());
        // Mini games are recognised by their special address and skip the host and port checks
        // below. Wrapping the constant in std::string makes this a comparison of text, not of
        // pointers.
        if (entry["address"].GetString() == std::string(AccountApi::kMiniGameAddress)) {
            ++mini;
            EXPECT_GT(entry["idGame"].GetInt(), 100);
            continue;
        }
        EXPECT_STREQ(entry["address"].GetString(), "localhost");
        // Main and second server share the host name, so only the port tells their zones apart; an
        // entry with any third port fails.
        if (entry["port"].GetInt() == h.server().secondServer().getPort()) ++onSecond;
        else EXPECT_EQ(entry["port"].GetInt(), h.server().mainServer().getPort());
    }
    EXPECT_EQ(onSecond, 2);
    EXPECT_EQ(mini, 3);
    // The expected total comes from the server's own zone lists, so it catches a dropped or
    // repeated entry, while the literal 2 and 3 above pin the split between servers.
    EXPECT_EQ(zones.size(), AccountApi::kMainServerZones.size() + AccountApi::kSecondServerZones.size() +
                                AccountApi::kMiniGameZones.size());

    // Two logins, two tokens.
    EXPECT_NE(textOf(login("demo01", "demo123"), "token"), textOf(ok, "token"));

    // A wrong password and an unknown account read alike and carry no token.
    auto wrong = login("demo01", "demo124");
    auto unknown = login("nobody99", "demo123");
    EXPECT_EQ(intOf(wrong, "result"), 0);
    EXPECT_FALSE(wrong.HasMember("token"));
    // Equal messages keep the reply from telling which account names exist.
    EXPECT_EQ(textOf(wrong, "msg"), textOf(unknown, "msg"));
    EXPECT_EQ(intOf(unknown, "result"), 0);
}

TEST_F(AccountApiTest, MarkedAccountNeedsTheOneTimeCode)
{
    auto first = login("secure01", "secure123");
    // -101 means the password was right but a code is still required. The token in this reply
    // identifies the challenge and is not the session token, as the last part of the test checks.
    ASSERT_EQ(intOf(first, "result"), -101);
    const std::string challengeToken = textOf(first, "token");
    const std::string userId = textOf(first, "user_id");
    EXPECT_EQ(challengeToken.size(), 32u);
    EXPECT_EQ(userId, std::to_string(h.server().accounts().findByName("secure01")->userId));
    // A wrong password never reaches the challenge.
    EXPECT_EQ(intOf(login("secure01", "wrong123"), "result"), 0);

    // The code is sent only for the challenge's own token and user id.
    auto sms = [&](const std::string& token, const std::string& id) {
        return parse(otpCall("smsgetotp", GMSupport::buildFormBody({{"access_token", token},
                                                                    {"user_id", id},
                                                                    {"device_id", "test-device-1"},
                                                                    {"device_type", "1"}})));
    };
    // This token has the right length but belongs to no challenge; the next line pairs the real
    // token with another user id. Both must fail before any code is sent, so the outbox is checked
    // right after them.
    EXPECT_EQ(intOf(sms("0123456789abcdef0123456789abcdef", userId), "result"), 0);
    EXPECT_EQ(intOf(sms(challengeToken, "100001"), "result"), 0);
    EXPECT_EQ(lastCode("login"), "");
    ASSERT_EQ(intOf(sms(challengeToken, userId), "result"), 1);
    const std::string code = lastCode("login");
    ASSERT_EQ(code.size(), 6u);

    // Picks a guess that is sure to be wrong: normally 000000, but 111111 should the real code
    // happen to be 000000.
    auto wrongCode = login("secure01", "secure123", code == "000000" ? "111111" : "000000");
    EXPECT_EQ(intOf(wrongCode, "result"), -101);
    EXPECT_EQ(textOf(wrongCode, "token"), challengeToken);  // the open challenge stands

    auto passed = login("secure01", "secure123", code);
    ASSERT_EQ(intOf(passed, "result"), 1) << textOf(passed, "msg");
    EXPECT_EQ(intOf(passed, "secure_otp"), 1);
    // Passing the challenge issues a new token, so the one handed out before the code was checked
    // does not become the session's.
    EXPECT_NE(textOf(passed, "token"), challengeToken);
    // The code was spent: the same code again starts a new challenge.
    EXPECT_EQ(intOf(login("secure01", "secure123", code), "result"), -101);
}

TEST_F(AccountApiTest, GuessingCodesEndsInALockoutAfterFiveChallenges)
{
    // A challenge keeps its token through wrong codes, so the set ignores the repeats and its size
    // is the number of challenges opened over the 30 attempts.
    std::set<std::string> tokens;
    std::string firstRefusal;
    rapidjson::Document last;
    for (int i = 0; i < 30; ++i) {
        last = login("secure01", "secure123", "000000");
        ASSERT_EQ(intOf(last, "result"), -101) << i;
        if (firstRefusal.empty()) firstRefusal = textOf(last, "msg");
        // The message must not change when the lockout begins; the only visible difference is that
        // the reply no longer carries a token.
        EXPECT_EQ(textOf(last, "msg"), firstRefusal) << "refused alike, locked or not";
        if (last.HasMember("token")) tokens.insert(textOf(last, "token"));
    }
    EXPECT_EQ(tokens.size(), size_t(localserver::AccountSessions::kMaxFailedChallenges));
    // `last` holds the reply to the 30th attempt, well after the limit was reached.
    EXPECT_FALSE(last.HasMember("token")) << "no challenge to ask a code for while locked out";
    EXPECT_FALSE(login("secure01", "secure123").HasMember("token")) << "nor without a code";
}

TEST_F(AccountApiTest, RegistrationRules)
{
    struct Case
    {
        std::string user;
        std::string pass;
        std::string message;
    };
    // Each row breaks one rule only: bad names come with the good password "secret12", bad
    // passwords with the good name "player01". The length rows use names of 5 and 21 characters
    // and passwords of 5 and 33.
    const std::vector<Case> cases = {
        {"abcde", "secret12", Text::kNameLength},
        {"abcdefghijklmnopqrstu", "secret12", Text::kNameLength},
        {"ab&cdef", "secret12", Text::kNameChars},  // sent unescaped: "&" must not cut the name to "ab"
        {"abcdef&gh", "secret12", Text::kNameChars},  // ... nor to a valid "abcdef"
        {"ab=cdef", "secret12", Text::kNameChars},
        {"ab%cdef", "secret12", Text::kNameChars},
        {"ab cdef", "secret12", Text::kNameChars},
        {"tiến_lên", "secret12", Text::kNameChars},
        {"RC_player", "secret12", Text::kNameReserved},
        {"player01", "abc12", Text::kPassLength},
        {"player01", std::string(33, 'a'), Text::kPassLength},
        {"player01", "sec&ret12", Text::kPassChars},
        {"player01", "secret12&x", Text::kPassChars},
        {"player01", "sec=ret12", Text::kPassChars},
        {"player01", "sec%ret12", Text::kPassChars},
        {"player01", "sec ret12", Text::kPassChars},
        {"player01", "player01", Text::kNameIsPass},
    };
    for (const auto& c : cases) {
        auto reply = registerAccount(c.user, c.pass);
        EXPECT_EQ(intOf(reply, "result"), 0) << c.user << " / " << c.pass;
        // Registration puts its text in "message", where the login and reset replies use "msg".
        EXPECT_EQ(textOf(reply, "message"), c.message) << c.user << " / " << c.pass;
    }
    // None of the refused rows may leave an account behind, neither under the full name nor under
    // one cut at the "&".
    EXPECT_FALSE(h.server().accounts().findByName("player01"));
    EXPECT_FALSE(h.server().accounts().findByName("abcdef"));

    auto created = registerAccount("player_01.x", "secret12");
    EXPECT_EQ(intOf(created, "result"), 1);
    EXPECT_EQ(textOf(created, "message"), Text::kOk);
    // The same name in capitals counts as taken, so names are unique regardless of case. The two
    // logins below show that the refused attempt did not replace the first password.
    auto again = registerAccount("PLAYER_01.X", "other123");
    EXPECT_EQ(intOf(again, "result"), 0);
    EXPECT_EQ(textOf(again, "message"), Text::kTaken);
    EXPECT_EQ(intOf(login("player_01.x", "secret12"), "result"), 1);
    EXPECT_EQ(intOf(login("player_01.x", "other123"), "result"), 0);
}

TEST_F(AccountApiTest, PasswordsAreStoredAsSaltedHashes)
{
    ASSERT_EQ(intOf(registerAccount("hashcheck1", "samepass1"), "result"), 1);
    ASSERT_EQ(intOf(registerAccount("hashcheck2", "samepass1"), "result"), 1);
    std::string db = testsupport::readFile(h.server().options().dataDir + "/accounts.db");
    // Without this check an empty or unreadable file would pass the searches below, as nothing is
    // found in an empty string.
    ASSERT_FALSE(db.empty());
    EXPECT_EQ(db.find("samepass1"), std::string::npos);
    EXPECT_EQ(db.find("demo123"), std::string::npos);
    // Same password, different salts: two different stored forms.
    size_t first = db.find("pbkdf2-sha256$");
    ASSERT_NE(first, std::string::npos);
    std::vector<std::string> forms;
    // Each search resumes one character past the last marker, so every stored hash in the file is
    // collected, those of the ready-made accounts included.
    for (size_t at = first; at != std::string::npos; at = db.find("pbkdf2-sha256$", at + 1))
        forms.push_back(db.substr(at, 120));
    // adjacent_find sees only neighbours, so sorting first brings equal forms together; reaching
    // the end means that no two are the same.
    std::sort(forms.begin(), forms.end());
    EXPECT_EQ(std::adjacent_find(forms.begin(), forms.end()), forms.end());
}

TEST_F(AccountApiTest, DeviceAndSocialLoginsMakeTheirAccountOnce)
{
    // The device id is the whole identity here: the same id must lead back to the same user_id,
    // another id to a different one, and an empty id is refused.
    auto device = [&](const std::string& id) {
        return call("fastlogin", GMSupport::buildFormBody({{"device_id", id}, {"device_type", "1"}, {"otp", ""}}), "",
                    "&listgame=0&apk=1");
    };
    auto a = device("device-abc");
    auto b = device("device-abc");
    ASSERT_EQ(intOf(a, "result"), 1);
    EXPECT_EQ(textOf(a, "user_id"), textOf(b, "user_id"));
    EXPECT_NE(textOf(a, "user_id"), textOf(device("device-xyz"), "user_id"));
    EXPECT_EQ(intOf(device(""), "result"), 0);

    auto social = call("loginsocial",
                       GMSupport::buildFormBody(
                           {{"social_id", "rc_fan@example.com"}, {"device_id", "d"}, {"device_type", "1"}, {"otp", ""}}),
                       "", "&avatarid=fb12345&listgame=0&apk=1");
    ASSERT_EQ(intOf(social, "result"), 1);
    auto account = h.server().accounts().findByName("rc_fan@example.com");
    // Asserted before the dereference below. The account is found under the social id, which
    // serves as its name.
    ASSERT_TRUE(account);
    EXPECT_EQ(account->avatar, "fb12345");
}

TEST_F(AccountApiTest, PasswordResetByCode)
{
    auto ask = [&](const std::string& user, const std::string& phone) {
        return parse(otpCall("smsfogotpassword", GMSupport::buildFormBody({{"username", user},
                                                                           {"device_id", "d"},
                                                                           {"device_type", "1"},
                                                                           {"phone", phone}})));
    };
    // User and phone are fixed to the pair that matches, so only the code and the new password can
    // cause a refusal.
    auto reset = [&](const std::string& code, const std::string& newPass) {
        return parse(otpCall("smsresetpassword", GMSupport::buildFormBody({{"username", "demo01"},
                                                                           {"device_id", "d"},
                                                                           {"device_type", "1"},
                                                                           {"phone", "0912000001"},
                                                                           {"otp", code},
                                                                           {"newpass", newPass}})));
    };
    EXPECT_EQ(intOf(ask("demo01", "0999999999"), "result"), 0);
    EXPECT_EQ(intOf(ask("newbie01", ""), "result"), 0);  // no phone on the account
    ASSERT_EQ(intOf(ask("demo01", "0912000001"), "result"), 1);
    const std::string code = lastCode("reset");
    ASSERT_EQ(code.size(), 6u);

    // A wrong code must not use up the real one, since the same code is still accepted further
    // down.
    EXPECT_EQ(intOf(reset(code == "000000" ? "111111" : "000000", "fresh123"), "result"), 0);
    auto refused = reset(code, "bad&pass1");
    EXPECT_EQ(intOf(refused, "result"), 0);
    EXPECT_EQ(textOf(refused, "msg"), Text::kPassChars);
    ASSERT_EQ(intOf(reset(code, "fresh123"), "result"), 1);  // the refused password did not spend it
    EXPECT_EQ(intOf(reset(code, "again123"), "result"), 0);  // spent now

    // The reset replaces the password: the old one stops working as soon as the new one is
    // accepted.
    EXPECT_EQ(intOf(login("demo01", "demo123"), "result"), 0);
    EXPECT_EQ(intOf(login("demo01", "fresh123"), "result"), 1);
}

TEST_F(AccountApiTest, FailureModes)
{
    using Failure = localserver::HttpServer::Failure;
    // A failure set here stays in force until the next setFailure, so each mode is cleared before
    // checking that the server answers normally again.
    auto& http = h.server().httpServer();
    const std::string configBody = "device_type=1&version=1&gamecode=dormask7v2";

    http.setFailure(Failure::Refuse);
    auto refused = h.post("config", h.freshKey(), configBody);
    // `answered` tells that the client reported back at all, `succeed` that the request worked; a
    // refused connection must give the first without the second.
    EXPECT_TRUE(refused.answered);
    EXPECT_FALSE(refused.succeed);
    EXPECT_NE(refused.error.find("Connection refused"), std::string::npos) << refused.error;

    http.setFailure(Failure::None);
    EXPECT_TRUE(parse(h.post("config", h.freshKey(), configBody).decoded).IsObject());

    http.setFailure(Failure::NotJson, "/config");
    auto notJson = h.post("config", h.freshKey(), configBody);
    // At the HTTP level this reply is a success, so only parsing reveals the fault. Both the raw
    // and the decoded text are tried, to rule out that it was merely sent unscrambled.
    EXPECT_TRUE(notJson.succeed);
    EXPECT_TRUE(parse(notJson.decoded).HasParseError());
    EXPECT_TRUE(parse(notJson.body).HasParseError());
    EXPECT_EQ(intOf(login("demo01", "demo123"), "result"), 1);  // only the named path misbehaves

    http.setFailure(Failure::None);
    http.setFailure(Failure::Timeout);
    // Shortens the wait for a server that never replies. The client is a shared instance, so the
    // last request of this test runs under the same limit.
    eng::network::HttpClient::getInstance()->setTimeoutForRead(1);
    auto silent = h.post("config", h.freshKey(), configBody);
    EXPECT_TRUE(silent.answered);
    EXPECT_FALSE(silent.succeed);
    EXPECT_EQ(silent.status, 0);  // no status line ever came

    http.setFailure(Failure::None);
    EXPECT_TRUE(parse(h.post("config", h.freshKey(), configBody).decoded).IsObject());
}

}  // namespace
