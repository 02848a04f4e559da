// One-time codes: the call's exact URL and body, the reply's reactions (the countdown, the
// button switched off, refusals and replies that are not JSON), and against the local server the
// code landing in the SMS outbox; nothing secret reaches the log.
#include "AccountFixture.h"
#include "Classes/account/GMOtpCode.h"
#include "Classes/core/GMEngine.h"
#include "Classes/core/GMSupport.h"
#include "Classes/screens/GMAccountHttp.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMDialogWait.h"
#include "Classes/ui/GMToast.h"
#include "support/LocalServerHarness.h"
#include "support/LoopbackHttpServer.h"
#include "tools/localserver/AccountApi.h"
#include "tools/localserver/AccountStore.h"

#include <mutex>

namespace {

// The tests that use this key both scramble with it and search the log for it, so it has to be
// text that no ordinary log line would contain.
constexpr char kKey[] = "OtpKey4Tests1";
constexpr char kResting[] = "LẤY MÃ";

// Copies by range, so zero bytes inside scrambled data stay in the string and do not end it early.
std::string bytesText(const GMSupport::Bytes& b) { return std::string(b.begin(), b.end()); }

// Puts a code button with its caption on the screen and points the process-wide settings at test
// values. Tests build a reaction, hand it to askAndWait() and then look at the caption, the
// button, the toasts and the log. The host and port are saved here although only the tests change
// them, so a test need not restore them itself.
struct OtpCode : accounttest::AccountFixture
{
    void SetUp() override
    {
        // The base fixture is set up before anything here leans on it, and TearDown undoes the two
        // in the opposite order.
        AccountFixture::SetUp();
        GMCommon* common = GMCommon::getInstance();
        savedHost = common->mHttpHost;
        savedPort = common->mHttpPort;
        savedVersion = common->mClientVersionCode;
        savedKey = GMSupport::getOtpKey();
        GMSupport::setOtpKey(kKey);
        // Turns up again as "&apk=321" in the expected URL.
        common->mClientVersionCode = 321;
        // Expected in the unscrambled request body and forbidden in every log line, hence the
        // conspicuous text.
        common->mMe.mAccessToken = "tok-SECRET-123";
        button = GMButtonFrame::create();
        caption = eng::Label::create();
        caption->setString(kResting);
        button->addChild(caption.get());
        screen->addChild(button.get());
    }
    void TearDown() override
    {
        GMCommon* common = GMCommon::getInstance();
        common->mHttpHost = savedHost;
        common->mHttpPort = savedPort;
        common->mClientVersionCode = savedVersion;
        GMSupport::setOtpKey(savedKey);
        AccountFixture::TearDown();
    }
    // The resting text is handed over because the countdown writes "\n(59)" and so on behind it,
    // and puts it back alone at the end.
    GMOtpCode::Reaction countdown()
    {
        return GMOtpCode::countdown(screen, caption.get(), button.get(), kResting, "otp_tick");
    }
    // Asks and runs frames until the reply has been handled (the wait is gone).
    void askAndWait(GMOtpCode::Reaction reaction, const std::string& phone = "")
    {
        GMOtpCode::requestForAccount(screen, screen, phone, std::move(reaction));
        // The wait has to be there before any frame runs. If it were not, the loop below would end
        // at once and the test would check results before a reply had come.
        EXPECT_TRUE(harness.findByType<GMDialogWait>(screen) != nullptr) << "a wait while asking";
        // A fatal assertion in a helper leaves just the helper; the calling test goes on to its
        // own checks.
        ASSERT_TRUE(harness.runUntil([&] { return harness.findByType<GMDialogWait>(screen) == nullptr; }));
    }
    // Compares the whole text, not a part of it; a toast without a label counts as no match.
    bool toastShows(const std::string& text) const
    {
        for (GMToast* t : harness.findAllByType<GMToast>(screen))
            if (t->getLabel() && t->getLabel()->getString() == text) return true;
        return false;
    }
    // Looks for fragments of the URL and the body as well as the key and the token. The "?"
    // belongs to the fragment: a bare call name may be logged, a call with its query may not.
    void expectNoSecretsLogged()
    {
        for (const std::string& line : harness.lines()) {
            for (const char* secret : {kKey, "tok-SECRET-123", "smsgetotp?", "smsactiveaccount?", "access_token="})
                EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }

    eng::RefPtr<GMButtonFrame> button;
    eng::RefPtr<eng::Label> caption;
    std::string savedHost, savedKey;
    int savedPort = 0, savedVersion = 0;
};

// Runs without the fixture, so it puts the three settings back itself. Its checks are EXPECT and
// not ASSERT, so a failed one still reaches the restoring lines.
TEST(OtpUrl, ThePortPartIsLeftOutForPortZero)
{
    GMCommon* common = GMCommon::getInstance();
    const std::string host = common->mHttpHost;
    const int port = common->mHttpPort;
    const int version = common->mClientVersionCode;
    common->mHttpHost = "http://acc.example";
    common->mClientVersionCode = 77;
    common->mHttpPort = 0;
    EXPECT_EQ(GMAccountHttp::urlFor("smsgetotp", "K", 12, GMAccountHttp::apkQuery()),
              "http://acc.example/smsgetotp?key=K&size=12&apk=77");
    common->mHttpPort = 8080;
    EXPECT_EQ(GMAccountHttp::urlFor("smsactiveaccount", "K", 12, GMAccountHttp::apkQuery()),
              "http://acc.example:8080/smsactiveaccount?key=K&size=12&apk=77");
    common->mHttpHost = host;
    common->mHttpPort = port;
    common->mClientVersionCode = version;
}

// One server answers all the cases in turn with whatever reply the loop has set. The requests it
// recorded are checked afterwards, the first of them in full.
TEST_F(OtpCode, TheRequestAndEachKindOfReply)
{
    struct Case
    {
        const char* name;
        std::string reply;  // JSON, scrambled with the key unless `plain`
        bool plain;
        bool reacted;
        std::string toast;  // "" for none
    };
    // Of these replies only the number 1 counts as sent: the text "1" is refused and its msg
    // shown, just as with 0. The HTML page gives neither reaction nor toast, yet the wait must
    // still go away.
    const Case cases[] = {
        {"sent", R"({"result":1})", false, true, accounttest::cash("khoat_getotp_ok")},
        {"result as text", R"({"result":"1","msg":"refused"})", false, false, "refused"},
        {"refused", R"({"result":0,"msg":"no phone"})", false, false, "no phone"},
        {"not JSON", "<html>", true, false, ""},
    };
    // The handler and the loop share replyBody and plain. Both take the lock, as the server may
    // call the handler from another thread.
    std::mutex mutex;
    std::string replyBody;
    bool plain = false;
    testsupport::LoopbackHttpServer http([&](const testsupport::LoopbackHttpServer::Request&) {
        std::lock_guard<std::mutex> lock(mutex);
        testsupport::LoopbackHttpServer::Reply r;
        r.body = plain ? replyBody : bytesText(GMSupport::encode(kKey, replyBody));
        return r;
    });
    GMCommon::getInstance()->mHttpHost = "http://127.0.0.1";
    GMCommon::getInstance()->mHttpPort = http.port();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The block frees the lock before the request goes out. Held through askAndWait(), it
            // would keep the handler from ever answering.
            std::lock_guard<std::mutex> lock(mutex);
            replyBody = c.reply;
            plain = c.plain;
        }
        int reactions = 0;
        // Toasts of the case before are cleared, or the last case would find "no phone" where
        // nothing may be shown.
        for (GMToast* t : harness.findAllByType<GMToast>(screen)) t->removeFromParent();
        askAndWait([&] { ++reactions; });
        EXPECT_EQ(reactions, c.reacted ? 1 : 0);
        if (!c.toast.empty()) EXPECT_TRUE(toastShows(c.toast));
        else EXPECT_TRUE(harness.findAllByType<GMToast>(screen).empty()) << "nothing shown";
    }

    const auto requests = http.requests();
    // One request per case: a refused or unreadable reply must not be asked for again.
    ASSERT_EQ(requests.size(), 4u);
    const std::string body = GMOtpCode::accountBody();
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/smsgetotp?key=" + std::string(kKey) + "&size=" + std::to_string(body.size()) +
                                      "&apk=321");
    // The body travels scrambled with the same key, so it is turned back before comparing. The
    // user id must appear as a whole number, with no decimals.
    GMSupport::Bytes sent(requests[0].body.begin(), requests[0].body.end());
    EXPECT_EQ(bytesText(GMSupport::decode(kKey, sent)),
              "access_token=tok-SECRET-123&user_id=4242&device_id=" + GMEngine::getInstance()->getDeviceID() +
                  "&device_type=" + GMEngine::getInstance()->getDeviceType());
    expectNoSecretsLogged();
}

// Sends the same requests to the local server's account code, so the outbox shows what was really
// issued. The base TearDown puts back the key, host and port changed here.
struct OtpCodeLoopback : OtpCode
{
    void SetUp() override
    {
        OtpCode::SetUp();
        // A fatal failure in SetUp keeps the test body from running against a server that is not
        // there.
        ASSERT_TRUE(local.started());
        // The client scrambles the logins with the server's keys.
        GMSupport::setKeySuffix(testsupport::LocalServerHarness::kKeySuffix);
        GMSupport::setOtpKey(testsupport::LocalServerHarness::kOtpKey);
        GMCommon::getInstance()->mHttpHost = "http://127.0.0.1";
        GMCommon::getInstance()->mHttpPort = local.server().httpPort();
    }
    // Token and user id must belong to the same account, so both are taken from the server. An
    // empty token means the login failed, and the helper stops there.
    void logInAs(const char* user, const char* pass)
    {
        GM_ME_Data& me = GMCommon::getInstance()->mMe;
        me.mAccessToken = local.tokenOf(user, pass);
        ASSERT_FALSE(me.mAccessToken.empty());
        me.mUserID = static_cast<double>(local.server().accounts().findByName(user)->userId);
    }
    testsupport::LocalServerHarness local;
};

TEST_F(OtpCodeLoopback, ASentCodeRunsTheCountdownInGameSeconds)
{
    logInAs("demo01", "demo123");
    askAndWait(countdown());
    const auto outbox = local.server().sessions().outbox();
    ASSERT_EQ(outbox.size(), 1u);
    // No phone was passed, so the server marks the code "security" and uses the number stored with
    // the account.
    EXPECT_EQ(outbox[0].purpose, "security");
    EXPECT_EQ(outbox[0].phone, local.server().accounts().findByName("demo01")->phone);
    EXPECT_EQ(caption->getString(), std::string(kResting) + "\n(59)");
    EXPECT_FALSE(button->isEnabled());
    // The extra 0.1 keeps the checks off the edge of a tick. In all, 1.1 seconds show 58, 58.1
    // show 01 and 59.1 bring back the resting text.
    harness.advance(1.1);
    EXPECT_EQ(caption->getString(), std::string(kResting) + "\n(58)");
    harness.advance(57.0);
    EXPECT_EQ(caption->getString(), std::string(kResting) + "\n(01)");
    EXPECT_FALSE(button->isEnabled());
    harness.advance(1.0);
    EXPECT_EQ(caption->getString(), kResting);
    EXPECT_TRUE(button->isEnabled());
    harness.advance(3.0);
    EXPECT_EQ(caption->getString(), kResting) << "the tick has ended";

    // The code confirms an action once.
    using Code = localserver::AccountSessions::AccountCode;
    // The first call uses the code up, so the same call right after it fails.
    EXPECT_TRUE(local.server().sessions().passAccountCode(outbox[0].userId, Code::Security, outbox[0].code));
    EXPECT_FALSE(local.server().sessions().passAccountCode(outbox[0].userId, Code::Security, outbox[0].code));
    expectNoSecretsLogged();
}

TEST_F(OtpCodeLoopback, ActivationSendsToTheTypedPhoneAndRefusalsLeaveTheButtonUsable)
{
    logInAs("demo01", "demo123");
    // A typed phone changes both the number and the purpose. This reaction switches the button off
    // and starts no countdown.
    askAndWait(GMOtpCode::disableOnly(button.get()), "0987654321");
    auto outbox = local.server().sessions().outbox();
    ASSERT_EQ(outbox.size(), 1u);
    EXPECT_EQ(outbox[0].phone, "0987654321");
    EXPECT_EQ(outbox[0].purpose, "activate");
    EXPECT_FALSE(button->isEnabled());
    // Longer than a whole countdown, so a timer that switched the button back on would have done
    // so by now.
    harness.advance(61);
    EXPECT_FALSE(button->isEnabled()) << "switched off for good";

    // Nothing else switches it back on, and the refusals below must be seen to leave it on.
    button->setEnabled(true);
    logInAs("newbie01", "newbie123");  // marked: the server sends it no codes
    askAndWait(countdown());
    EXPECT_TRUE(toastShows(localserver::AccountApi::kCodesRefused));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(caption->getString(), kResting);
    // Still the one code from the activation: the refusal is not just shown, nothing was sent
    // either.
    EXPECT_EQ(local.server().sessions().outbox().size(), 1u);

    // A token of nobody's: refused too.
    GMCommon::getInstance()->mMe.mAccessToken = "forged";
    askAndWait(countdown());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(local.server().sessions().outbox().size(), 1u);
}

}  // namespace
