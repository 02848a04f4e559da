// The password-reset and login-security dialogs against the local server: the code request and
// its 59 s lock on the test clock, the reset's input rules and replies, transport failures, and
// the authenticator link's fallback.
#include "LoginFixture.h"

#include "Classes/screens/GMDialogBaoMatDangNhap.h"
#include "Classes/screens/GMDialogForgotPass.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/scene/Director.h"

namespace logintest {
namespace {

using Dialogs = LoginFixture;

// Drives both dialogs through their edit boxes and handlers, then reads back captions, toasts and
// the calls the server recorded. A reply arrives only while the harness runs frames, so a check on
// its effect comes after a runUntil that waits for a visible sign of it. Expected texts come from
// two lookups, the one here and the fixture's text, and the two are not interchangeable. The
// server's failure mode and the URL launcher are shared state, so a case that changes them sets
// them back before it ends.
std::string cash(const char* key) { return GMCommon::getInstance()->getRevedozForKey(key); }

// Searches whatever scene the director is running at the moment of the call, so a caller waiting
// for a reply has to poll it through runUntil.
bool engineToastShows(eng::TestHarness& harness, const std::string& message)
{
    return harness.findByText(message, eng::Director::getInstance()->getRunningScene()) != nullptr;
}

TEST_F(Dialogs, APasswordResetByCodeWithTheFiftyNineSecondLock)
{
    // Set before the screen is entered, so it already holds when the forgot_pass node is looked
    // up. The flag sits in the shared instance, not in the scene, which is why the test clears it
    // again.
    GMCommon::getInstance()->setEnableChangeRevedoz(true);
    GMLoginScene* scene = enterLogin();
    testsupport::tapNode(harness, harness.findByName("forgot_pass", scene));
    GMDialogForgotPass* dialog = scene->getDialogForgotPass();
    ASSERT_NE(dialog, nullptr);
    dialog->getEditAccount()->setText("demo01");
    dialog->getEditPhone()->setText("0912000001");
    dialog->onGetCode();
    // The disabled button is the sign that the request succeeded and the lock began; the caption,
    // toast and outbox checks depend on it.
    ASSERT_TRUE(harness.runUntil([&] { return !dialog->getBtnGetCode()->isEnabled(); }));
    EXPECT_EQ(dialog->getLbCaption()->getString(), cash("revedoz_040") + "\n(59)");
    EXPECT_TRUE(engineToastShows(harness, cash("khoat_getotp_ok")));
    ASSERT_EQ(server.server().sessions().outbox().size(), 1u);

    // The counter starts at 59, so 58 seconds later it stands at 1, written with two digits as
    // (01). One more second brings it to 0, where the counter line leaves the caption and the
    // button works again.
    harness.advance(58.0);
    EXPECT_EQ(dialog->getLbCaption()->getString(), cash("revedoz_040") + "\n(01)");
    EXPECT_FALSE(dialog->getBtnGetCode()->isEnabled());
    harness.advance(1.0);
    EXPECT_EQ(dialog->getLbCaption()->getString(), cash("revedoz_040"));
    EXPECT_TRUE(dialog->getBtnGetCode()->isEnabled());

    // Reading the last message is valid because the outbox was asserted to hold exactly one.
    dialog->getEditCode()->setText(server.server().sessions().outbox().back().code);
    dialog->getEditNewPassword()->setText("fresh456");
    dialog->callbackButtonconFirm();
    EXPECT_TRUE(dialog->isClosing()) << "closed as soon as it is sent";
    // Closing happens at once, but the boxes are emptied later, so the empty account box is what
    // tells that the reset was answered.
    ASSERT_TRUE(harness.runUntil([&] { return dialog->getEditAccount()->getText().empty(); }));
    EXPECT_EQ(dialog->getEditCode()->getText(), "");
    EXPECT_FALSE(harness.logContains("fresh456"));
    GMCommon::getInstance()->setEnableChangeRevedoz(false);

    // The new password logs in.
    logIn(scene, "demo01", "fresh456");
    // A filled token shows that the server really stored the new password, beyond merely answering
    // the reset with success.
    ASSERT_TRUE(harness.runUntil([&] { return !GMCommon::getInstance()->mMe.mAccessToken.empty(); }));
}

// Each row leaves one input wrong, so its toast can be tied to one rule. "demo1" has 5 bytes and
// is too short, while "demo01" with 6 passes; "demo-01" is long enough and fails on the hyphen.
TEST_F(Dialogs, TheResetChecksItsInputBeforeSendingAnything)
{
    // The scripted reply carries no msg, so the accepted reset at the end has to show the dialog's
    // own success text.
    script("smsresetpassword", AccountApi::KeyKind::Otp, {"username", "phone", "otp", "newpass"},
           [](const AccountApi::Call&) { return R"({"result":1})"; });
    GMLoginScene* scene = enterLogin();
    scene->showDialogFogetPass();
    GMDialogForgotPass* dialog = scene->getDialogForgotPass();
    struct Case
    {
        const char* account;
        const char* phone;
        std::string toast;
    };
    const Case cases[] = {
        {"", "0912", text("forgot_pass_err1")},
        {"demo1", "0912", text("forgot_pass_err2")},  // 5 bytes
        {"demo-01", "0912", text("forgot_pass_err3")},
        {"demo01", "", cash("k9x_RevedozNode6_1")},
    };
    // All four boxes are written on every pass, so no value from the previous row can decide the
    // result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        dialog->getEditAccount()->setText(c.account);
        dialog->getEditPhone()->setText(c.phone);
        dialog->getEditCode()->setText("123456");
        dialog->getEditNewPassword()->setText("abc123");
        dialog->callbackButtonconFirm();
        EXPECT_EQ(toastText(scene), c.toast);
    }
    // The last row left the phone box empty as well, so the code request runs with neither value
    // and gets the text of the missing-phone row.
    dialog->getEditAccount()->setText("");
    dialog->onGetCode();
    EXPECT_EQ(toastText(scene), cash("k9x_RevedozNode6_1"));
    // Requests are recorded only as frames run; without these ten, a count of zero would prove
    // nothing.
    harness.runFrames(10);
    EXPECT_EQ(recorded("smsresetpassword").size(), 0u);

    // Only account and phone are typed again. The code and the new password are still those of the
    // last refused row, and the recorded call must carry them.
    dialog->getEditAccount()->setText("demo01");
    dialog->getEditPhone()->setText("0912000001");
    dialog->callbackButtonconFirm();
    ASSERT_TRUE(harness.runUntil([&] { return recorded("smsresetpassword").size() == 1; }));
    auto call = recorded("smsresetpassword").calls()[0];
    // The reset goes under the fixed code key, not under a key made for the call.
    EXPECT_EQ(call.key, testsupport::LocalServerHarness::kOtpKey);
    EXPECT_EQ(call.field("otp"), "123456");
    EXPECT_EQ(call.field("newpass"), "abc123");
    ASSERT_TRUE(harness.runUntil([&] { return engineToastShows(harness, cash("forgot_pass_cuccess")); }));
}

// One dialog pointer serves the whole case. It is not fetched again after showDialogFogetPass, so
// the case relies on the scene reusing the same dialog object.
TEST_F(Dialogs, ResetRepliesAndTransportFailures)
{
    GMLoginScene* scene = enterLogin();
    scene->showDialogFogetPass();
    GMDialogForgotPass* dialog = scene->getDialogForgotPass();
    // Fills every box on each call, because a successful reset empties them.
    auto sendReset = [&] {
        dialog->getEditAccount()->setText("demo01");
        dialog->getEditPhone()->setText("0912000001");
        dialog->getEditCode()->setText("1");
        dialog->getEditNewPassword()->setText("abc123");
        dialog->callbackButtonconFirm();
    };

    // A refusal shows the server's text; a success with a text shows that text.
    for (const auto& [reply, shown] : {std::pair{R"({"result":0,"msg":"Mã sai"})", "Mã sai"},
                                       std::pair{R"({"result":1,"msg":"Xong rồi"})", "Xong rồi"}}) {
        // Copied to a plain string because a structured binding cannot be captured by a lambda
        // before C++20, and the handler needs its own text when the request comes in later.
        std::string json = reply;
        script("smsresetpassword", AccountApi::KeyKind::Otp, {"username", "phone", "otp", "newpass"},
               [json](const AccountApi::Call&) { return json; });
        sendReset();
        // Inside this lambda, text is the captured string and hides the fixture's function of the
        // same name.
        EXPECT_TRUE(harness.runUntil([&, text = std::string(shown)] { return engineToastShows(harness, text); }));
    }

    // Not JSON: the wait goes and nothing is shown.
    server.server().httpServer().setFailure(localserver::HttpServer::Failure::NotJson, "/smsresetpassword");
    scene->showDialogFogetPass();
    sendReset();
    ASSERT_TRUE(harness.runUntil([&] { return scene->getOpenDialogs().empty(); }));
    // Five more frames give a late toast the chance to appear before its absence is checked.
    harness.runFrames(5);
    EXPECT_EQ(scene->getChildByName(GMBaseScene::kToastName), nullptr);

    // No server: the wait goes and the connection text shows, for the code request too.
    server.server().httpServer().setFailure(localserver::HttpServer::Failure::Refuse);
    scene->showDialogFogetPass();
    // The account and phone from the last reset are still in the boxes; empty ones would stop the
    // request at the input check with another toast.
    dialog->onGetCode();
    // No toast existed after the previous step, so one found here belongs to this request.
    ASSERT_TRUE(harness.runUntil([&] { return scene->getChildByName(GMBaseScene::kToastName) != nullptr; }));
    EXPECT_EQ(toastText(scene), text("connect_fail_content"));
    EXPECT_TRUE(dialog->getBtnGetCode()->isEnabled()) << "a failed request leaves the button usable";
    server.server().httpServer().setFailure(localserver::HttpServer::Failure::None);
}

TEST_F(Dialogs, TheSecurityCodeRequestFailsVisiblyAndTheAppLinkFallsBackToTheDownload)
{
    // Result -101 makes the login ask for a second factor, which opens the dialog under test.
    scriptLogin([](const AccountApi::Call&) { return R"({"result":-101,"user_id":"5","token":"c-5"})"; });
    GMLoginScene* scene = enterLogin();
    logIn(scene, "secure01", "secure123");
    ASSERT_TRUE(harness.runUntil([&] { return scene->getDialogBaoMat() != nullptr; }));
    GMDialogBaoMatDangNhap* dialog = scene->getDialogBaoMat();

    // Connections are refused only once the dialog is open; any earlier and the login reply that
    // opens it would not arrive.
    server.server().httpServer().setFailure(localserver::HttpServer::Failure::Refuse);
    dialog->khoatGetOTP(dialog->getBtnRequest());
    ASSERT_TRUE(harness.runUntil([&] { return scene->getChildByName(GMBaseScene::kToastName) != nullptr; }));
    EXPECT_EQ(toastText(scene), text("connect_fail_content"));
    // The button stays enabled after a failure, so the player can ask again without waiting for a
    // lock.
    EXPECT_TRUE(dialog->getBtnRequest()->isEnabled());
    server.server().httpServer().setFailure(localserver::HttpServer::Failure::None);

    std::vector<std::string> opened;
    // Records each address and reports success. It holds a reference to the local list, so it has
    // to be removed before the test returns.
    eng::Device::setUrlLauncher([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    GMCommon::getInstance()->mOtpAppOpenLink = "otpauth://open";
    GMCommon::getInstance()->mOtpAppDownloadLink = "https://127.0.0.1/authenticator";
    dialog->onOpenApp();  // the host cannot open the app here
    eng::Device::setUrlLauncher(nullptr);
    // Comparing the whole list also shows that the open link was not handed to the launcher first.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://127.0.0.1/authenticator"}));
}

}  // namespace
}  // namespace logintest
