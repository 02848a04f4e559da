// The login screen's HTTP account calls against the local server: a login that fills the record
// and the zone servers and hands over to the main server, the remembered credentials and the
// once-per-run automatic login, the second factor with its challenge token, the reply errors, the
// per-call keys and the Facebook result from another thread.
#include "LoginFixture.h"

#include "Classes/core/GMSDKFacebook.h"
#include "Classes/screens/GMDialogBaoMatDangNhap.h"
#include "engine/platform/UnavailableSecureStore.h"
#include "engine/scene/Director.h"
#include "engine/ui/CheckBox.h"
#include "tools/localserver/AccountApi.h"

#include <fstream>
#include <iterator>
#include <thread>

namespace logintest {
namespace {

using Login = LoginFixture;

// Follows account logins from the form to the shared record, using the local server's own accounts
// for whole logins and scripted replies where the request fields or an error matter. A successful
// reply fills mMe and the zone list, after which the main server receives a token login; a
// challenge instead passes through the security dialog and a second login. Remembered data is
// split between the settings and the protected store, both prepared before a screen is entered.
// This helper returns the settings file as raw text, so a password stored under any key would be
// found; a file that cannot be opened gives an empty string.
std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Uses key input and a tap on the button instead of calling the handler, so the path from the edit
// boxes to the request is covered too.
TEST_F(Login, AnAccountLoginFillsTheRecordAndServersThenTheMainServerGetsTheTokenLogin)
{
    GMLoginScene* scene = enterLogin();
    harness.focus(scene->getEditAccount());
    harness.typeText("demo01");
    harness.focus(scene->getEditPassword());
    harness.typeText("demo123");
    testsupport::tapNode(harness, harness.findByName("res_text_dangnhap.png", scene));
    // Checked before any waiting, because the dialog is there only until the reply is handled.
    EXPECT_TRUE(scene->getDialogWaitLogin()->isVisible());

    // The token login comes last in the chain, so once it is seen the record, the server address
    // and the zones can be checked without further waiting.
    ASSERT_TRUE(harness.runUntil([&] { return tokenLogins().size() == 1; }));
    const GM_ME_Data& me = GMCommon::getInstance()->mMe;
    EXPECT_EQ(me.mUserName, "demo01");
    EXPECT_EQ(me.mPassword, "demo123");
    ASSERT_FALSE(me.mAccessToken.empty());
    EXPECT_EQ(GMCommon::getInstance()->loginType, 0);
    EXPECT_EQ(GMCommon::getInstance()->mServerGameHost, "localhost");
    EXPECT_EQ(GMCommon::getInstance()->mServerGamePort, server.server().mainServer().getPort());
    // The fields are separated by the byte 0x01. "demo01" takes indexes 0 to 5 and the first
    // separator index 6, so a search from 7 finds the one after the token. The part before it is
    // the name, a separator and the token.
    EXPECT_EQ(tokenLogins()[0].substr(0, tokenLogins()[0].find('\x01', 7)), "demo01\x01" + me.mAccessToken);

    // Only the ids are compared, in order: the main server's zones, then the second server's, then
    // the mini games'.
    std::vector<int> zones;
    for (const auto& entry : GMSelectGame::VecIDZone) zones.push_back(entry.idGame);
    std::vector<int> expected = AccountApi::kMainServerZones;
    expected.insert(expected.end(), AccountApi::kSecondServerZones.begin(), AccountApi::kSecondServerZones.end());
    expected.insert(expected.end(), AccountApi::kMiniGameZones.begin(), AccountApi::kMiniGameZones.end());
    EXPECT_EQ(zones, expected) << "reply order";

    // Remembered: the account in the settings, the password only in the protected store.
    EXPECT_EQ(eng::UserDefault::getInstance()->getStringForKey(GMLoginScene::kKeyUsername), "demo01");
    EXPECT_EQ(secrets->get(GMLoginScene::kSecretPassword).value_or(""), "demo123");
    // The raw file is searched, so the password would be found under any key, not just the
    // expected one.
    EXPECT_EQ(readFile(harness.writablePath() + "UserDefault.xml").find("demo123"), std::string::npos);
    EXPECT_FALSE(harness.logContains("demo123"));
    EXPECT_FALSE(harness.logContains(me.mAccessToken));

    // The token-login reply runs the login-success call-back: game selection from its slot.
    auto success = scene->getCallBackLoginSuccess();
    // auto takes a copy, so the running function does not depend on the login scene's slot while
    // the screen changes.
    ASSERT_TRUE(success);
    success();
    // The change of scene takes effect as frames run, so the running scene is looked at only after
    // two of them.
    harness.runFrames(2);
    EXPECT_NE(dynamic_cast<SelectionScreen*>(eng::Director::getInstance()->getRunningScene()), nullptr);
}

// The first half logs in with remembering off and must erase what was stored before; the second
// turns it on with a store that cannot keep anything.
TEST_F(Login, RememberOffForgetsBothAndWithoutAProtectedStoreThePasswordIsNotKept)
{
    // An old password and name are planted first, so the test can tell forgetting from simply not
    // saving.
    secrets->set(GMLoginScene::kSecretPassword, "old");
    eng::UserDefault::getInstance()->setBoolForKey(GMLoginScene::kKeyRememberPass, false);
    eng::UserDefault::getInstance()->setStringForKey(GMLoginScene::kKeyUsername, "someone");
    GMLoginScene* scene = enterLogin();
    auto* check = dynamic_cast<eng::ui::CheckBox*>(harness.findByName("remember_check", scene));
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(check->isSelected());
    testsupport::tapNode(harness, check);
    // The default is the opposite of the expected value, here and after the second tap, so a
    // setting that was not written fails the check.
    EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey(GMLoginScene::kKeyRememberPass, false));
    testsupport::tapNode(harness, check);
    EXPECT_FALSE(eng::UserDefault::getInstance()->getBoolForKey(GMLoginScene::kKeyRememberPass, true));
    EXPECT_EQ(scene->getEditAccount()->getText(), "") << "remember off: the boxes start empty";
    EXPECT_EQ(scene->getEditPassword()->getText(), "");
    logIn(scene, "demo01", "demo123");
    ASSERT_TRUE(harness.runUntil([&] { return !GMCommon::getInstance()->mMe.mAccessToken.empty(); }));
    // The default "x" would come back if the key were missing, so this demands a stored empty
    // name.
    EXPECT_EQ(eng::UserDefault::getInstance()->getStringForKey(GMLoginScene::kKeyUsername, "x"), "");
    EXPECT_FALSE(secrets->get(GMLoginScene::kSecretPassword).has_value());

    // Remember on, no protected store: the account is kept, the password nowhere.
    eng::SecureStore::setInstance(std::make_shared<eng::UnavailableSecureStore>());
    eng::UserDefault::getInstance()->setBoolForKey(GMLoginScene::kKeyRememberPass, true);
    // The first login left its token here; unless it is cleared, the wait below would end at once
    // without a second login.
    GMCommon::getInstance()->mMe.mAccessToken.clear();
    // Sends the credentials still in the boxes from the first login.
    scene->doLogin();
    ASSERT_TRUE(harness.runUntil([&] { return !GMCommon::getInstance()->mMe.mAccessToken.empty(); }));
    EXPECT_EQ(eng::UserDefault::getInstance()->getStringForKey(GMLoginScene::kKeyUsername), "demo01");
    EXPECT_EQ(readFile(harness.writablePath() + "UserDefault.xml").find("demo123"), std::string::npos);
}

TEST_F(Login, TheAutomaticLoginRunsOncePerRunWithRememberedCredentials)
{
    // A refusal keeps the run on the login screen and leaves the remembered credentials as the
    // only thing that could start another login.
    scriptLogin([](const AccountApi::Call&) { return R"({"result":0,"msg":"no"})"; });
    eng::UserDefault::getInstance()->setStringForKey(GMLoginScene::kKeyUsername, "demo01");
    secrets->set(GMLoginScene::kSecretPassword, "demo123");
    // The flag and both credentials are in place before the screen is entered, so the first screen
    // finds all it needs to log in by itself.
    GMCommon::getInstance()->mConfigReceived = true;

    GMLoginScene* first = enterLogin();
    EXPECT_EQ(first->getEditAccount()->getText(), "demo01");
    EXPECT_EQ(first->getEditPassword()->getText(), "demo123");
    ASSERT_TRUE(harness.runUntil([&] { return recorded("login").size() == 1; }));
    EXPECT_EQ(recorded("login").calls()[0].field("password"), "demo123");
    // The result is ignored on purpose: this only lets the refusal arrive before the screen is
    // replaced.
    harness.runUntil([&] { return lastBox(first) != nullptr; }, 10);

    enterLogin();  // back on the login screen after a logout
    // Gives a second automatic login time to be recorded. Name and password were not removed, so
    // only the once-per-run rule holds it back.
    harness.runFrames(30);
    EXPECT_EQ(recorded("login").size(), 1u) << "not again in the same run";
}

// The second factor: -101 opens the dialog with the challenge kept apart; the code goes with the
// next login only; the code request carries the challenge under the fixed key.
TEST_F(Login, ASecondFactorChallengeIsKeptApartAndTheCodeGoesWithTheNextLoginOnce)
{
    // The reply depends on the code: a login without one is always challenged, one with a code is
    // refused. Both returns are std::string because a lambda without a declared return type needs
    // them to agree.
    scriptLogin([](const AccountApi::Call& call) {
        if (call.field("otp").empty())
            return std::string(R"({"result":-101,"msg":"code?","user_id":"42","token":"challenge-1"})");
        return std::string(R"({"result":0,"msg":"wrong"})");
    });
    script("smsgetotp", AccountApi::KeyKind::Otp, {"access_token", "user_id", "device_id", "device_type"},
           [](const AccountApi::Call&) { return R"({"result":1})"; });
    GMLoginScene* scene = enterLogin();
    logIn(scene, "secure01", "secure123");
    ASSERT_TRUE(harness.runUntil([&] { return scene->getDialogBaoMat() != nullptr; }));
    GMDialogBaoMatDangNhap* dialog = scene->getDialogBaoMat();
    EXPECT_EQ(scene->getChallengeToken(), "challenge-1");
    EXPECT_EQ(GMCommon::getInstance()->mMe.mAccessToken, "") << "never the record's token";
    EXPECT_FALSE(scene->getDialogWaitLogin()->isVisible());

    // An empty code sends nothing.
    dialog->onConfirm();
    EXPECT_EQ(toastText(scene), text("k9x_update_info_err1"));
    harness.runFrames(10);
    // The one recorded call is the login that brought the challenge; confirming an empty code must
    // not add to it.
    EXPECT_EQ(recorded("login").size(), 1u);

    dialog->khoatGetOTP(dialog->getBtnRequest());
    // The button is disabled once the request has been answered, so the recorded call read next is
    // sure to exist.
    ASSERT_TRUE(harness.runUntil([&] { return !dialog->getBtnRequest()->isEnabled(); }));
    auto ask = recorded("smsgetotp").calls().at(0);
    EXPECT_EQ(ask.key, testsupport::LocalServerHarness::kOtpKey);
    // The challenge and the user id come from the -101 reply, since the record holds no token yet.
    EXPECT_EQ(ask.field("access_token"), "challenge-1");
    EXPECT_EQ(ask.field("user_id"), "42");

    dialog->getEditCode()->setText("123456");
    dialog->onConfirm();
    // The box is emptied as the code is sent, so confirming again cannot send the same code twice.
    EXPECT_EQ(dialog->getEditCode()->getText(), "");
    EXPECT_TRUE(scene->getDialogWaitLogin()->isVisible());
    ASSERT_TRUE(harness.runUntil([&] { return recorded("login").size() == 2; }));
    harness.runUntil([&] { return lastBox(scene) != nullptr; }, 10);
    EXPECT_EQ(lastBoxContent(scene), "wrong");
    scene->doLogin();  // a new login: no code, and the challenge is gone
    // Checked before any frame runs. The script challenges each login without a code, so once the
    // reply to this one arrives a new challenge would be stored.
    EXPECT_EQ(scene->getChallengeToken(), "");
    ASSERT_TRUE(harness.runUntil([&] { return recorded("login").size() == 3; }));

    // The three calls are the first login, the one with the code and the new one. The code must be
    // in the middle one alone, and neighbouring calls must not share a key.
    auto calls = recorded("login").calls();
    EXPECT_EQ(calls[0].field("otp"), "");
    EXPECT_EQ(calls[1].field("otp"), "123456");
    EXPECT_EQ(calls[1].field("username"), "secure01");
    EXPECT_EQ(calls[2].field("otp"), "");
    EXPECT_NE(calls[0].key, calls[1].key);
    EXPECT_NE(calls[1].key, calls[2].key);
    for (const auto& call : calls) EXPECT_EQ(call.key.size(), 10u);
}

// Nothing is scripted here: the server makes the challenge, sends the code and checks it, so both
// sides have to agree on the whole exchange.
TEST_F(Login, TheSecureDemoAccountLogsInWithTheCodeFromTheSmsOutbox)
{
    GMLoginScene* scene = enterLogin();
    logIn(scene, "secure01", "secure123");
    ASSERT_TRUE(harness.runUntil([&] { return scene->getDialogBaoMat() && scene->getDialogBaoMat()->isVisible(); }));
    GMDialogBaoMatDangNhap* dialog = scene->getDialogBaoMat();
    dialog->khoatGetOTP(dialog->getBtnRequest());
    // The last message may be read only when there is one; calling back on an empty container is
    // undefined.
    ASSERT_TRUE(harness.runUntil([&] { return !server.server().sessions().outbox().empty(); }));
    dialog->getEditCode()->setText(server.server().sessions().outbox().back().code);
    dialog->onConfirm();
    ASSERT_TRUE(harness.runUntil([&] { return tokenLogins().size() == 1; }));
    EXPECT_FALSE(GMCommon::getInstance()->mMe.mAccessToken.empty());
    EXPECT_NE(GMCommon::getInstance()->mMe.mAccessToken, "");
    // The challenge has served its purpose and must not outlive the successful login.
    EXPECT_EQ(scene->getChallengeToken(), "");
    EXPECT_TRUE(GMSupport::getInstance()->getSudungBaoMatDangNhap());
}

TEST_F(Login, FailedRepliesShowABoxOrAToast)
{
    struct Case
    {
        const char* reply;  // null: the server answers with a page that is not JSON
        bool toast;
        std::string shown;
    };
    // Results -97 and -96 give a toast, the other failures a box. A success without a token counts
    // as a failure and shows its msg; without a msg, as with a page that is not JSON, the general
    // failure text is used.
    const Case cases[] = {
        {R"({"result":-97,"msg":"locked"})", true, "locked"},
        {R"({"result":-96,"msg":"banned"})", true, "banned"},
        {R"({"result":0,"msg":"wrong password"})", false, "wrong password"},
        {R"({"result":1,"msg":"half"})", false, "half"},  // success needs a token
        {R"({"result":1})", false, text("login_fail_content")},
        {R"({"msg":"no result"})", false, "no result"},
        {nullptr, false, text("login_fail_content")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply ? c.reply : "not JSON");
        // A std::string must not be built from a null pointer, so the last row gets an empty one.
        // The handler then keeps its own copy for when the request comes in.
        std::string reply = c.reply ? c.reply : "";
        scriptLogin([reply](const AccountApi::Call&) { return reply; });
        // Set on every pass and limited to the login path, so a row's failure mode does not depend
        // on the one before it.
        server.server().httpServer().setFailure(
            c.reply ? localserver::HttpServer::Failure::None : localserver::HttpServer::Failure::NotJson, "/login");
        // A new screen for each row, so a box or toast left by an earlier row cannot end the wait.
        GMLoginScene* scene = enterLogin();
        logIn(scene, "demo01", "demo123");
        // For the row without a reply this ends at once, as no recorded call is required there;
        // the next wait covers it.
        ASSERT_TRUE(harness.runUntil([&] { return recorded("login").size() == 1 || !c.reply; }));
        // The result is not asserted, because the text check after it fails with a clearer message
        // if nothing appeared.
        harness.runUntil([&] { return c.toast ? scene->getChildByName(GMBaseScene::kToastName) != nullptr
                                              : lastBox(scene) != nullptr; },
                         10);
        EXPECT_EQ(c.toast ? toastText(scene) : lastBoxContent(scene), c.shown);
        EXPECT_FALSE(scene->getDialogWaitLogin()->isVisible());
        EXPECT_EQ(GMCommon::getInstance()->mMe.mAccessToken, "");
    }
    server.server().httpServer().setFailure(localserver::HttpServer::Failure::None);

    // No server at all: the server-off box.
    server.server().httpServer().setFailure(localserver::HttpServer::Failure::Refuse);
    // A refused connection must be told apart from a bad answer: it has its own text, not the
    // general login failure.
    GMLoginScene* scene = enterLogin();
    logIn(scene, "demo01", "demo123");
    ASSERT_TRUE(harness.runUntil([&] { return lastBox(scene) != nullptr; }));
    EXPECT_EQ(lastBoxContent(scene), text("server_off_content"));
    server.server().httpServer().setFailure(localserver::HttpServer::Failure::None);
}

// Hands replies straight to the reader, so odd shapes can be tried without a server or a login.
TEST_F(Login, TheLoginReplyFillsZonesOnlyFromAUsableListAndAlwaysWritesTheSecurityFlag)
{
    GMLoginScene* scene = enterLogin();
    // Marks the reply as answered, and as JSON only when the root is an object.
    auto apply = [scene](const char* json) {
        GMAccountHttp::Reply reply;
        reply.answered = true;
        reply.doc.Parse(json);
        reply.json = reply.doc.IsObject();
        scene->readServerConfigResponse(reply);
    };
    auto zones = [] {
        std::vector<int> out;
        for (const auto& entry : GMSelectGame::VecIDZone) out.push_back(entry.idGame);
        return out;
    };
    // The second entry has no idGame and the third has it as a string, so both are dropped and the
    // ids left are 4 and 9.
    apply(R"({"secure_otp":1,"listgame":[{"address":"a","port":1,"idGame":4},{"address":"b","port":2},)"
          R"({"address":"c","port":3,"idGame":"5"},{"address":"d","port":4,"idGame":9}]})");
    EXPECT_EQ(zones(), (std::vector<int>{4, 9})) << "incomplete entries are skipped, the rest keep their order";
    EXPECT_TRUE(GMSupport::getInstance()->getSudungBaoMatDangNhap());
    for (const char* json : {R"({"secure_otp":0})", R"({"secure_otp":-1,"listgame":[]})", R"({"listgame":{}})",
                             R"({"secure_otp":"1","listgame":"x"})"}) {
        // Forced on before each reply, so finding it off proves that it was written. The values 0,
        // -1, the string "1" and a missing field all mean off; only the number 1 above turned it
        // on. The zones are not reset, so 4 and 9 must survive a missing, empty or wrongly typed
        // list.
        GMSupport::getInstance()->setSudungBaoMatDangNhap(true);
        apply(json);
        EXPECT_EQ(zones(), (std::vector<int>{4, 9})) << json;
        EXPECT_FALSE(GMSupport::getInstance()->getSudungBaoMatDangNhap()) << json;
    }
}

TEST_F(Login, EmptyFieldsShowTheirOwnTextAndSendNothing)
{
    scriptLogin([](const AccountApi::Call&) { return R"({"result":0})"; });
    GMLoginScene* scene = enterLogin();
    // With both boxes empty, one text names both and is shown instead of either single message.
    const std::pair<std::pair<const char*, const char*>, const char*> cases[] = {
        {{"", ""}, "login_fail_user_pass"}, {{"", "pw1234"}, "login_fail_user"}, {{"demo01", ""}, "login_fail_pass"}};
    for (const auto& [input, key] : cases) {
        scene->getEditAccount()->setText(input.first);
        scene->getEditPassword()->setText(input.second);
        scene->doLogin();
        EXPECT_EQ(lastBoxContent(scene), text(key));
    }
    // Frames are run before counting, since a request that slipped through would be recorded only
    // then.
    harness.runFrames(10);
    EXPECT_EQ(recorded("login").size(), 0u);
}

TEST_F(Login, AFacebookResultFromAnotherThreadLogsInWithTheSocialIdAndAvatar)
{
    // The scripted refusal keeps the login screen in place, so the failed attempt further down can
    // use it again.
    script("loginsocial", AccountApi::KeyKind::Fresh, {"social_id", "device_id", "device_type", "otp"},
           [](const AccountApi::Call&) { return R"({"result":0,"msg":"stop"})"; });
    GMLoginScene* scene = enterLogin();
    scene->doLoginFB();
    // doLoginFB leaves its function in this slot for the plugin to call. The copy taken here stays
    // valid when the slot is cleared after the result.
    auto deliver = GMSDKFacebook::getInstance()->getCallBackLogin();
    ASSERT_TRUE(deliver);
    // The thread is joined before the next frame runs, so the test looks at the screen only when
    // the delivery is over.
    std::thread plugin([deliver] { deliver("me@mail.vn", "1234567", "Me"); });
    plugin.join();
    ASSERT_TRUE(harness.runUntil([&] { return recorded("loginsocial").size() == 1; }));
    auto call = recorded("loginsocial").calls()[0];
    // The mail address gets "rc_" in front and becomes the social id; the Facebook id 1234567 gets
    // "fb" and travels in the query as the avatar.
    EXPECT_EQ(call.field("social_id"), "rc_me@mail.vn");
    EXPECT_EQ(call.query["avatarid"], "fb1234567");
    EXPECT_EQ(scene->getLastLoginArgs(), (std::vector<std::string>{"rc_me@mail.vn", "Me", "fb1234567"}));
    EXPECT_EQ(GMCommon::getInstance()->loginType, 2);
    EXPECT_FALSE(GMSDKFacebook::getInstance()->getCallBackLogin()) << "the screen's hold ends with the result";

    // A failed Facebook login: a toast and no request.
    scene->doLoginFB();
    // The function is copied out of the slot on the test thread, before the new thread starts.
    // Three empty strings stand for a failed login.
    std::thread failed([cb = GMSDKFacebook::getInstance()->getCallBackLogin()] { cb("", "", ""); });
    failed.join();
    harness.runFrames(3);
    EXPECT_EQ(toastText(scene), text("login_fb_fail"));
    EXPECT_FALSE(scene->getDialogWaitLogin()->isVisible());
    // Still the one request from the successful result; the failure must not add another.
    EXPECT_EQ(recorded("loginsocial").size(), 1u);
}

}  // namespace
}  // namespace logintest
