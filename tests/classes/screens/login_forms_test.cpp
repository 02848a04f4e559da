// The login screen's forms: the registration rules in order, the banned-word check around
// "long", registration replies and its watchdog, the logged-out state a new screen starts from,
// the back key, and the developer mode behind the deployment setting.
#include "LoginFixture.h"

#include "Classes/account/DebugRevedoz.h"
#include "Classes/account/GMEmailUI.h"
#include "Classes/core/GMDeploySettings.h"
#include "Classes/core/GMNameRules.h"
#include "engine/scene/Sprite.h"
#include "support/TempFolder.h"

#include <fstream>

namespace logintest {
namespace {

using Forms = LoginFixture;

// Feeds the forms directly through cbRegister, the back key, touches and the developer boxes, and
// reads the outcome from message boxes, form visibility and shared flags. A registration passes
// the local rules first, then becomes a request, and ends in a box raised either by the reply or
// by the watchdog. Much of the state lives in singletons and static lists that outlast a scene, so
// the cases set it before entering the screen. The developer cases also load their own deployment
// settings first and load the usual ones again at tear-down.
TEST_F(Forms, TheFirstFailingRegistrationRuleShowsItsTextAndNothingIsSent)
{
    script("register", AccountApi::KeyKind::Fresh, {"username", "pass", "partner", "refcode", "typedevice", "imeidevice"},
           [](const AccountApi::Call&) { return R"({"result":0,"message":""})"; }, true);
    GMLoginScene* scene = enterLogin();
    struct Case
    {
        const char* account;
        const char* password;
        const char* repeat;
        const char* key;
    };
    // Each row passes the rules above its own and fails the next. "ab123" is repeated correctly,
    // so only its 5 characters can fail it; "abc 123" has letters and digits, so only the space
    // can. The row with "abc1234" uses one word as both account and password. "người123" fails
    // because of its non-ASCII letters.
    const Case cases[] = {
        {"", "abc123", "abc123", "register_fail_null"},
        {"player1", "abc123", "", "register_fail_null"},
        {"short", "abc123", "abc123", "register_fail_short_user"},      // 5 bytes
        {"player1", "ab123", "ab123", "register_fail_short_pass"},
        {"player1", "abc123", "abc124", "register_fail_pass1_pass2"},
        {"abc1234", "abc1234", "abc1234", "register_fail_username_pass"},
        {"myadmin99", "abc123", "abc123", "register_fail_baned"},
        {"rc_player", "abc123", "abc123", "register_fail_baned"},
        {"play er1", "abc123", "abc123", "register_fail_special"},
        {"người123", "abc123", "abc123", "register_fail_special"},
        {"player1", "abc 123", "abc 123", "register_pass_special"},
        {"player1", "abcdef", "abcdef", "register_pass_number_string"},
        {"player1", "123456", "123456", "register_pass_number_string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.account) + "/" + c.password);
        // The values are passed as arguments, so the edit boxes play no part. Boxes from earlier
        // rows are not closed, which is why the newest one is read.
        scene->cbRegister(c.account, c.password, c.repeat);
        EXPECT_EQ(lastBoxContent(scene), text(c.key));
        EXPECT_EQ(lastBox(scene)->getLbTitle()->getString(), text("register_fail_title"));
    }
    // Gives a wrongly sent request time to be recorded before the count is taken.
    harness.runFrames(10);
    EXPECT_EQ(recorded("register").size(), 0u);

    // The dot passes the special-character rule. This call being recorded also shows that the
    // script does catch registrations, which gives the zero count above its meaning.
    scene->cbRegister("player.1", "abc123", "abc123");  // three letters and three digits pass
    ASSERT_TRUE(harness.runUntil([&] { return recorded("register").size() == 1; }, 10));
    EXPECT_EQ(recorded("register").calls()[0].field("pass"), "abc123");
}

// An allowed "long" excuses only its own letters. In "longlon1" the first four letters pass, but
// the "lon" after them is followed by "1" and bans the name; in "LongLong1" both occurrences are
// the whole word, whatever the case of the letters. "abc_rc_1" shows that "rc_" bans in the middle
// of a name as well as at its start.
TEST_F(Forms, ABannedWordInsideLongIsAllowedAndAnywhereElseBans)
{
    // The shipped list bans "lon", a part of "long".
    const std::pair<const char*, bool> cases[] = {
        {"longvn99", false}, {"LongLong1", false}, {"xlonx1", true}, {"longlon1", true}, {"hotro_vn", true},
        {"abc_rc_1", true},  {"player01", false},
    };
    for (const auto& [name, banned] : cases) EXPECT_EQ(GMNameRules::isBanned(name), banned) << name;
}

// The first registration is answered by the local server itself and must succeed; the refusals
// after it are scripted, one reply at a time.
TEST_F(Forms, ARegistrationFillsTheLoginFormAndRefusalsAlwaysSaySomething)
{
    GMLoginScene* scene = enterLogin();
    // Starts on the registration form, so that finding the login form visible later proves the
    // switch.
    scene->showLoginForm(false);
    scene->cbRegister("fresh.player", "abc123", "abc123");
    ASSERT_TRUE(harness.runUntil([&] { return lastBox(scene) != nullptr; }, 10));
    EXPECT_EQ(lastBox(scene)->getLbTitle()->getString(), text("register_success_title"));
    EXPECT_EQ(lastBoxContent(scene), "Đăng ký thành công! Hãy đăng nhập bằng tài khoản vừa tạo.");
    // Nothing was typed into these boxes; their text has to come from handling the successful
    // reply.
    EXPECT_EQ(scene->getEditAccount()->getText(), "fresh.player");
    EXPECT_EQ(scene->getEditPassword()->getText(), "abc123");
    EXPECT_TRUE(scene->getNodeLogin()->isVisible());
    EXPECT_FALSE(scene->getNodeRegister()->isVisible());

    // Refusals: a message the list knows, one it does not, none at all, and a reply that is no JSON.
    const std::pair<std::string, std::string> refusals[] = {
        {R"({"result":0,"message":"Tên tài khoản đã tồn tại"})", "Tên tài khoản đã có người dùng, vui lòng chọn tên khác."},
        {R"({"result":0,"message":"Máy chủ bận"})", "Máy chủ bận"},
        {R"({"result":0,"message":""})", text("connect_fail_content")},
        {"<html>", text("connect_fail_content")},
    };
    // A known message is replaced by the list's wording, while an unknown one such as "Máy chủ
    // bận" is shown as it came. The empty message and the HTML page both end in the connection
    // text, so the box is never blank.
    for (const auto& [reply, shown] : refusals) {
        SCOPED_TRACE(reply);
        script("register", AccountApi::KeyKind::Fresh, {"username", "pass"},
               [reply](const AccountApi::Call&) { return reply; }, true);
        // The previous box must go first, or the wait below would be satisfied at once by the old
        // one.
        scene->forceCloseAllDialog();
        scene->cbRegister("other.player", "abc123", "abc123");
        ASSERT_TRUE(harness.runUntil([&] { return lastBox(scene) != nullptr; }, 10));
        EXPECT_EQ(lastBoxContent(scene), shown);
        EXPECT_EQ(lastBox(scene)->getLbTitle()->getString(), text("register_fail_title"));
        // A watchdog left running would add a connection failure to a registration that has
        // already been answered.
        EXPECT_EQ(scene->getNumberOfRunningActions(), 0u) << "the watchdog is stopped";
    }
}

// A refused connection shows nothing by itself here; the watchdog alone reports it, so the box
// depends on elapsed time and not on the error.
TEST_F(Forms, ARegistrationWithoutAnAnswerShowsTheConnectFailureAfterTenSeconds)
{
    server.server().httpServer().setFailure(localserver::HttpServer::Failure::Refuse);
    GMLoginScene* scene = enterLogin();
    scene->cbRegister("fresh.player", "abc123", "abc123");
    harness.runFrames(30);  // the refusal arrives and is ignored; half a second has passed
    // The 30 frames took half a second, so this reaches 9.5 seconds, still short of the limit. The
    // next 0.6 brings it to 10.1 and the box must be there.
    harness.advance(9.0);
    EXPECT_EQ(lastBox(scene), nullptr);
    harness.advance(0.6);
    ASSERT_NE(lastBox(scene), nullptr);
    EXPECT_EQ(lastBoxContent(scene), text("connect_fail_content"));
    // Failure mode belongs to the server, so it is switched off before the test ends.
    server.server().httpServer().setFailure(localserver::HttpServer::Failure::None);
}

TEST_F(Forms, ANewLoginScreenStartsLoggedOut)
{
    // Everything set from here on lives in the shared instance or in static members, so it would
    // carry over into the new screen unless entering it clears it. Each value differs from its
    // cleared state, and each list gets one entry, so that a reset that was skipped shows up.
    GMCommon* common = GMCommon::getInstance();
    common->mMe.mUserName = "old";
    common->mMe.mAccessToken = "tok";
    common->mMe.mUserID = 77;
    DebugRevedoz::mData1.push_back(RevedozValue2{});
    DebugRevedoz::mData3_2.push_back(RevedozValue2{});
    GMEmailUI::mVecData.push_back(GM_EMAIL_DATA{"1", "t", "c", false, "now"});
    GMBaseScene::mBlockAllInvite = true;
    GMSelectGame::dialogKHoatShow = true;
    enterLogin();
    EXPECT_EQ(common->mMe.mUserName, "");
    EXPECT_EQ(common->mMe.mAccessToken, "");
    EXPECT_EQ(common->mMe.mUserID, 0);
    EXPECT_TRUE(DebugRevedoz::mData1.empty());
    EXPECT_TRUE(DebugRevedoz::mData3_2.empty());
    EXPECT_TRUE(GMEmailUI::mVecData.empty());
    EXPECT_FALSE(GMBaseScene::mBlockAllInvite);
    EXPECT_FALSE(GMSelectGame::dialogKHoatShow);
}

// The first press only changes the form and opens no box, the second opens the quit question, and
// the third must leave that single dialog as it is.
TEST_F(Forms, TheBackKeyLeavesTheRegistrationFormThenAsksToQuit)
{
    GMLoginScene* scene = enterLogin();
    scene->showLoginForm(false);
    harness.pressBack();
    EXPECT_TRUE(scene->getNodeLogin()->isVisible());
    EXPECT_EQ(lastBox(scene), nullptr);
    harness.pressBack();
    ASSERT_NE(lastBox(scene), nullptr);
    EXPECT_EQ(lastBoxContent(scene), text("quit_content"));
    harness.pressBack();  // a dialog is open: nothing more
    // The count covers all dialogs in the scene, so a second quit box stacked over the first would
    // make it 2.
    EXPECT_EQ(harness.findAllByType<GMDialog>(scene).size(), 1u);
}

// The developer mode, with the deployment setting written to a file of our own.
class Developer : public LoginFixture
{
protected:
    // Replaces the loaded deployment settings with a small file that holds the developer flag and
    // a known code word. Both cases call it before entering the screen.
    void allow(bool allowed)
    {
        const std::string path = folder.path() + "/deploy.plist";
        // The stream is a temporary, so the file is flushed and closed when this statement ends,
        // before load reads it.
        std::ofstream(path) << "<plist><dict><key>developer_mode</key><" << (allowed ? "true" : "false")
                            << "/><key>set_cards_code</key><string>abcdefghij</string></dict></plist>";
        GMDeploySettings::getInstance()->load(path);
    }
    // The settings are a singleton, so the usual ones are loaded again; otherwise the flag and
    // code word would stay in force for later tests.
    void TearDown() override
    {
        GMDeploySettings::getInstance()->load();
        LoginFixture::TearDown();
    }
    // Touches A the given number of times and then, if asked, B once. Without B the sequence stays
    // unfinished, which lets a case place another touch in between.
    void touches(GMLoginScene* scene, int onA, bool thenB)
    {
        for (int i = 0; i < onA; ++i) harness.tap(scene->getHiddenSpriteA()->getPosition());
        if (thenB) harness.tap(scene->getHiddenSpriteB()->getPosition());
    }
    // A member, so the folder lasts through the test body and TearDown.
    testsupport::TempFolder folder;
};

TEST_F(Developer, SevenTouchesOnAThenOneOnBOpenItOnlyWhereTheDeploymentAllows)
{
    struct Case
    {
        bool allowed;
        int onA;
        bool elsewhereBetween;
        bool opens;
    };
    // The count has to be exactly 7: both 6 and 8 touches fail even with the deployment's consent.
    // The first row makes the right touches without that consent. The last one also makes 7, but
    // with a touch elsewhere among them.
    const Case cases[] = {
        {false, 7, false, false}, {true, 7, false, true}, {true, 6, false, false},
        {true, 8, false, false},  {true, 7, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.allowed << " " << c.onA << " " << c.elsewhereBetween);
        allow(c.allowed);
        // The second row turns the mode on in the shared instance. It must be off again before the
        // next screen is built, since a screen built with it on shows the host box from the start.
        GMSupport::getInstance()->setDebugMode(false);
        GMLoginScene* scene = enterLogin();
        if (c.elsewhereBetween) {
            // 3 and 4 touches add up to the right 7, so only the one elsewhere can keep the mode
            // closed: it breaks the run.
            touches(scene, 3, false);
            harness.tap(eng::Vec2(1200, 700));
            touches(scene, 4, true);
        } else {
            touches(scene, c.onA, true);
        }
        // The flag, the host box and the message must agree; any one of them alone could be set
        // without the mode really opening.
        EXPECT_EQ(GMSupport::getInstance()->getDebugMode(), c.opens);
        EXPECT_EQ(scene->getHostBackground()->isVisible(), c.opens);
        EXPECT_EQ(harness.findByText("Debug Mode Enable!", scene) != nullptr, c.opens);
    }
}

TEST_F(Developer, TheHostBoxRedirectsAccountCallsAndTheCodeWordSwitchesSetCards)
{
    allow(true);
    GMLoginScene* scene = enterLogin();
    touches(scene, 7, true);
    ASSERT_TRUE(scene->getHostBackground()->isVisible());
    // Taken after the mode is open, so two more touches on A must leave it unchanged.
    const int countBefore = scene->getDebugTouchCount();
    touches(scene, 2, false);
    EXPECT_EQ(scene->getDebugTouchCount(), countBefore) << "the open mode no longer counts";

    GMCommon* common = GMCommon::getInstance();
    // The box changes only the host, so the port is kept to compare after each entry.
    const int port = common->mHttpPort;
    const std::pair<const char*, const char*> hosts[] = {
        {"http://10.1.2.3", "http://10.1.2.3"}, {"10.1.2.3", "http://10.1.2.3"}, {"https://h.example", "https://h.example"}};
    for (const auto& [typed, host] : hosts) {
        // The return key is sent without naming a box, so this one must hold the focus first.
        harness.focus(scene->getEditHost());
        scene->getEditHost()->setText(typed);
        harness.pressReturn();
        EXPECT_EQ(common->mHttpHost, host) << typed;
        EXPECT_EQ(common->mHttpPort, port);
    }
    // Emptying the box is the way back from a typed host to the configured one.
    harness.focus(scene->getEditHost());
    scene->getEditHost()->setText("");
    harness.pressReturn();
    EXPECT_EQ(common->mHttpHost, "127.0.0.1") << "the configured host";

    for (const auto& [typed, on] : {std::pair{"abcdefghij", true}, std::pair{"abcdefghik", false},
                                    std::pair{"abcdefghij", true}, std::pair{"", false}}) {
        // The rows switch on, off, on, off. "abcdefghik" differs from the code word only in its
        // last letter and still switches off; the right word is then entered again so that the
        // empty text has something to switch off.
        harness.focus(scene->getEditSetCards());
        scene->getEditSetCards()->setText(typed);
        harness.pressReturn();
        EXPECT_EQ(GMSupport::getInstance()->getDebugSetBai(), on) << typed;
    }
    EXPECT_FALSE(harness.logContains("abcdefghij"));

    // Built again with both flags on, the set-cards box still does not show the code word.
    GMSupport::getInstance()->setDebugSetBai(true);
    // The developer mode is still on from the touches, but the last row switched set-cards off, so
    // that flag had to be set by hand.
    GMLoginScene* again = enterLogin();
    EXPECT_EQ(again->getEditSetCards()->getText(), "");
    EXPECT_TRUE(again->getHostBackground()->isVisible());
    // The host box, unlike the set-cards box, is filled with the value in use.
    EXPECT_EQ(again->getEditHost()->getText(), common->mHttpHost);
}

}  // namespace
}  // namespace logintest
