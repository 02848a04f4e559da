// The own profile's replies on the local main game server, over real TCP with the client's own
// connection and real HTTP: a password change by digests after which only the new password logs
// in, login security switched on with the code the account server sent (the next login then asks
// for one), the activation binding the number the code went to, and the avatar, name and
// personal-data edits kept in the accounts.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/GMSupport.h"
#include "Classes/core/SFSConnection.h"
#include "support/LocalServerHarness.h"
#include "support/MainThreadPump.h"
#include "tools/localserver/PasswordHash.h"
#include "tools/localserver/ProfileReplies.h"
#include "tools/localserver/RewardReplies.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using localserver::PasswordHash;
using localserver::ProfileReplies;
using testsupport::LocalServerHarness;

// The fixture puts a running local server behind the client's process-wide connection, and the
// tests use two ways in: ask() sends game commands over that connection, while httpResult() and
// loginResult() post to the HTTP endpoints. What a command changed is checked from the other side,
// by a new HTTP login or by reading the server's accounts. Tests that edit demo01 count on a
// harness of their own, as GoogleTest builds a new fixture object per test.
class ProfileRepliesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.started());
        // The response queue is a singleton that outlives a test, so it is emptied before
        // connecting; a reply left there could otherwise be taken for the answer to this test's
        // first command.
        GMExtensionResponse::getInstance()->clear();
        ASSERT_TRUE(h.connectMain());
    }
    void TearDown() override
    {
        // Runs even when an assertion in SetUp failed, as GoogleTest calls TearDown regardless.
        // Disconnecting comes before clearing, so that the queue is emptied once the connection is
        // closed.
        SFSConnection::getInstance()->disconnectToServer();
        GMExtensionResponse::getInstance()->clear();
    }
    std::optional<GMJsonMessage> ask(const std::string& command, const std::vector<std::string>& texts)
    {
        return h.askMain(command, texts);
    }
    // The key also decides the trailing fields: without one the request goes out under kOtpKey
    // with apk alone, with one it carries listgame as well. A reply that is no object or has no
    // integer result gives -99999, which differs from the 1, 0 and -101 the tests compare with.
    int httpResult(const std::string& endpoint, const std::string& body, const std::string& key = "")
    {
        auto reply = h.post(endpoint, key.empty() ? std::string(LocalServerHarness::kOtpKey) : key, body,
                            key.empty() ? "&apk=1" : "&listgame=0&apk=1");
        auto doc = LocalServerHarness::parse(reply.decoded);
        return doc.IsObject() && doc.HasMember("result") && doc["result"].IsInt() ? doc["result"].GetInt() : -99999;
    }
    int loginResult(const std::string& user, const std::string& pass)
    {
        return httpResult("login", LocalServerHarness::loginBody(user, pass), h.freshKey());
    }
    std::string codeBody(const std::string& token, double userId, const std::string& phone = "")
    {
        // The id arrives as a double from loginMain; without the cast to_string would write 12 as
        // 12.000000.
        const std::string body = GMSupport::buildFormBody({{"access_token", token},
                                                           {"user_id", std::to_string(static_cast<int64_t>(userId))},
                                                           {"device_id", "test-device-1"},
                                                           {"device_type", "1"}});
        // The phone is joined on as it stands, outside buildFormBody, so a value such as 09&x=1
        // puts two fields into the form text, phone=09 and x=1.
        return phone.empty() ? body : body + "&phone=" + phone;
    }
    std::string lastCode(const std::string& purpose)
    {
        auto outbox = h.server().sessions().outbox();
        // Walks from the newest entry back, because a test may have requested several codes for
        // one purpose; an empty text means none was sent.
        for (auto it = outbox.rbegin(); it != outbox.rend(); ++it)
            if (it->purpose == purpose) return it->code;
        return "";
    }

    LocalServerHarness h;
};

TEST_F(ProfileRepliesTest, APasswordChangeByDigestsLetsOnlyTheNewPasswordIn)
{
    ASSERT_GT(h.loginMain("demo01", "demo123"), 0);
    const std::string oldDigest = PasswordHash::md5Hex("demo123"), fresh = PasswordHash::md5Hex("fresh456");
    // The texts are the current password's digest and then the new digest twice. Both refused
    // requests come before the valid one, which also shows that they left the old password in
    // force: the valid change still names its digest.
    auto wrong = ask(CMD_CHANGE_PASSWORD, {PasswordHash::md5Hex("nope123"), fresh, fresh});
    ASSERT_TRUE(wrong);
    EXPECT_FALSE(wrong->getSuccess());
    EXPECT_EQ(wrong->readDataReceiver(), ProfileReplies::kWrongPassword);
    auto plain = ask(CMD_CHANGE_PASSWORD, {"demo123", "fresh456", "fresh456"});
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->getSuccess()) << "only digests are taken";

    auto changed = ask(CMD_CHANGE_PASSWORD, {oldDigest, fresh, fresh});
    ASSERT_TRUE(changed);
    EXPECT_TRUE(changed->getSuccess());
    EXPECT_EQ(loginResult("demo01", "fresh456"), 1);
    EXPECT_NE(loginResult("demo01", "demo123"), 1);
}

TEST_F(ProfileRepliesTest, LoginSecuritySwitchedOnWithTheSentCodeMakesTheNextLoginAskForOne)
{
    const double userId = h.loginMain("demo01", "demo123");
    ASSERT_GT(userId, 0);
    const std::string token = h.tokenOf("demo01", "demo123");
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(httpResult("smsgetotp", codeBody("0123456789abcdef0123456789abcdef", userId)), 0);

    ASSERT_EQ(httpResult("smsgetotp", codeBody(token, userId)), 1);
    const std::string code = lastCode("security");
    ASSERT_EQ(code.size(), 6u);
    // The guess has to be wrong whatever code was drawn: 000000 normally, 111111 in the one case
    // where the code is 000000 itself.
    auto refused = ask(CMD_LOGIN_SECURITY_ON, {code == "000000" ? "111111" : "000000"});
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->getSuccess());
    EXPECT_EQ(loginResult("demo01", "demo123"), 1) << "a refused switch changes nothing";

    ASSERT_EQ(httpResult("smsgetotp", codeBody(token, userId)), 1);
    auto on = ask(CMD_LOGIN_SECURITY_ON, {lastCode("security")});
    ASSERT_TRUE(on);
    EXPECT_TRUE(on->getSuccess());
    // The same login gave 1 before the switch, so -101 comes from the switch and not from the
    // password.
    EXPECT_EQ(loginResult("demo01", "demo123"), -101);
}

TEST_F(ProfileRepliesTest, ActivationBindsTheNumberTheCodeWentTo)
{
    const double userId = h.loginMain("newbie01", "newbie123");
    ASSERT_GT(userId, 0);
    const std::string token = h.tokenOf("newbie01", "newbie123");
    EXPECT_EQ(httpResult("smsactiveaccount", codeBody(token, userId, "09&x=1")), 0);
    ASSERT_EQ(httpResult("smsactiveaccount", codeBody(token, userId, "0987654321")), 1);
    auto activated = ask(CMD_VERIFY_PHONE_OTP, {lastCode("activate")});
    ASSERT_TRUE(activated);
    EXPECT_TRUE(activated->getSuccess());
    // Read from the account store, since the number was given with the HTTP request and the
    // command carried just the code; this shows that the two were brought together.
    auto account = h.server().accounts().findById(static_cast<int64_t>(userId));
    ASSERT_TRUE(account);
    EXPECT_TRUE(account->activated);
    EXPECT_EQ(account->phone, "0987654321");
}

TEST_F(ProfileRepliesTest, TheProfileEditsAreKept)
{
    const double userId = h.loginMain("demo01", "demo123");
    ASSERT_GT(userId, 0);
    ASSERT_TRUE(ask(CMD_CHANGE_AVATAR, {"7"})->getSuccess());
    EXPECT_FALSE(ask(CMD_CHANGE_AVATAR, {"../x"})->getSuccess());
    // The new name travels as the second of three texts, with the outer two empty. The two refused
    // names are the login name and one with a space in it.
    EXPECT_FALSE(ask(CMD_CHANGE_DISPLAY_NAME, {"", "demo01", ""})->getSuccess()) << "the account name";
    EXPECT_FALSE(ask(CMD_CHANGE_DISPLAY_NAME, {"", "ab cdef", ""})->getSuccess());
    ASSERT_TRUE(ask(CMD_CHANGE_DISPLAY_NAME, {"", "TenMoi99", ""})->getSuccess());
    auto personal = ask(CMD_UPDATE_PERSONAL_DATA, {"Nguyen Van A", "a.b@mail.vn", "01/02/1990", "079123456789"});
    ASSERT_TRUE(personal);
    ASSERT_TRUE(personal->getSuccess());
    GMJsonMessageData fields(personal->readDataReceiver());
    EXPECT_EQ(fields.readUTF(), "Nguyen Van A");
    EXPECT_EQ(fields.readUTF(), "a.b@mail.vn");
    auto account = h.server().accounts().findById(static_cast<int64_t>(userId));
    ASSERT_TRUE(account);
    EXPECT_EQ(account->avatar, "7");
    EXPECT_EQ(account->displayName, "TenMoi99");
    EXPECT_EQ(account->idCard, "079123456789");

    auto missions = ask(CMD_MISSION_TAB_STATE, {});
    ASSERT_TRUE(missions);
    EXPECT_EQ(GMJsonMessageData::split(missions->readDataReceiver(), SEPERATOR_ARRAY[0]).size(),
              ProfileReplies::kMissions.size());
    auto histories = ask(CMD_PLAY_HISTORY, {"100001", "1", "5"});
    ASSERT_TRUE(histories);
    const auto parts = GMJsonMessageData::split(histories->readDataReceiver(), SEPERATOR_DIFF_ARRAY[0]);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0], "1");
}

TEST_F(ProfileRepliesTest, AGiftIsClaimedOnceIntoTheBalancesAndMissionsCountTheGamesPlayed)
{
    const double userId = h.loginMain("demo01", "demo123");
    ASSERT_GT(userId, 0);
    auto gifts = ask(CMD_GIFT_LIST, {});
    ASSERT_TRUE(gifts);
    EXPECT_EQ(GMJsonMessageData::split(gifts->readDataReceiver(), SEPERATOR_ARRAY[0]).size(),
              localserver::RewardReplies::kGifts.size());
    // The id to claim and the amount to expect come from one row of the server's own table, so the
    // test keeps up when the gift's value is changed.
    const auto& gift = localserver::RewardReplies::kGifts[1];
    const double before = h.server().accounts().findById(static_cast<int64_t>(userId))->money1;
    auto claimed = ask(CMD_EVENT_REWARD, {gift.id});
    ASSERT_TRUE(claimed);
    ASSERT_TRUE(claimed->getSuccess());
    GMJsonMessageData paid(claimed->readDataReceiver());
    EXPECT_EQ(paid.readUTF(), gift.id);
    EXPECT_EQ(paid.readDouble(), gift.money1);
    EXPECT_EQ(h.server().accounts().findById(static_cast<int64_t>(userId))->money1, before + gift.money1);
    auto twice = ask(CMD_EVENT_REWARD, {gift.id});
    ASSERT_TRUE(twice);
    EXPECT_FALSE(twice->getSuccess());
    auto left = ask(CMD_GIFT_LIST, {});
    EXPECT_EQ(GMJsonMessageData::split(left->readDataReceiver(), SEPERATOR_ARRAY[0]).size(),
              localserver::RewardReplies::kGifts.size() - 1);

    // demo01 has played 12 games: the 4-game mission is done, the 20-game one at 12.
    auto missions = ask(CMD_EVENT_LIST, {});
    ASSERT_TRUE(missions);
    const auto records = GMJsonMessageData::split(missions->readDataReceiver(), SEPERATOR_ARRAY[0]);
    ASSERT_EQ(records.size(), localserver::RewardReplies::kMissions.size());
    GMJsonMessageData first(records[0]), third(records[2]);
    // Skips three leading fields of both records to reach the progress, which stops at the
    // mission's goal: 12 games played give min(12, 4) = 4 for the first record and min(12, 20) =
    // 12 for the third.
    for (int i = 0; i < 3; ++i) first.readUTF(), third.readUTF();
    EXPECT_EQ(first.readInt(), 4);
    EXPECT_EQ(third.readInt(), 12);
}

}  // namespace
