// The login screen: one panel with a login and a registration form, quick login by device and a
// Facebook login, the HTTP account calls with their replies, the hand-over to the main game
// server, the once-per-run automatic login and the developer mode the deployment may allow.
#pragma once

#include "Classes/core/GMBaseScene.h"
#include "Classes/screens/GMAccountHttp.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/EditBoxDelegate.h"

#include <string>
#include <vector>

class GMDialogBaoMatDangNhap;
class GMDialogForgotPass;
namespace eng {
class Label;
class Sprite;
namespace ui {
class EditBox;
}
}  // namespace eng

class GMLoginScene : public GMBaseScene, public eng::ui::EditBoxDelegate
{
public:
    // Settings keys: "rememberPass" and "username" in the settings store; the remembered password
    // only under "password" in the protected store.
    static constexpr char kKeyRememberPass[] = "rememberPass";
    static constexpr char kKeyUsername[] = "username";
    static constexpr char kSecretPassword[] = "password";

    static GMLoginScene* create();
    // Fills the registry's login slot.
    static void registerInRegistry();
    // The automatic login runs at most once per run of the program; true at start.
    static bool getAutoLoginPending() { return sAutoLoginPending; }
    static void setAutoLoginPending(bool pending) { sAutoLoginPending = pending; }

    bool init() override;
    void onEnter() override;
    void onBackButtonKey() override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onGMEventInviteMe(const GMJsonMessage&) override {}
    // A lost main connection only disconnects: no reconnection from this screen.
    void onGMEventConnectionLost(const GMJsonMessage& message) override;
    void onGMEventEXPIRE(const GMJsonMessage&) override {}
    void editBoxReturn(eng::ui::EditBox* editBox) override;

    // ---- the forms ----
    void doLogin();
    void doLoginDeviceID();
    void doLoginFB();
    void onLoginFB();
    // The registration rules in order; the first that fails shows its text and nothing is sent.
    void cbRegister(const std::string& account, const std::string& password, const std::string& repeat);
    bool checkErrorBaseLogin(const std::string& account, const std::string& password);
    void showDialogFogetPass();
    void showPopupUpdate();
    void showDialogNotConnectInternet();
    void showLoginForm(bool login);

    // ---- the HTTP account calls ----
    static std::string getKey() { return GMAccountHttp::freshKey(); }
    static std::string buildGETDataGame();
    void httpLogin(const std::string& user, const std::string& pass);
    void httpLoginFB(const std::string& socialId, const std::string& name, const std::string& avatarId);
    void httpLoginDeviceID(const std::string& deviceId);
    void httpRegister(const std::string& user, const std::string& pass);
    void readServerConfigResponse(const GMAccountHttp::Reply& reply);
    void processJsonError(const GMAccountHttp::Reply& reply, int result);
    void cbHttpLoginResponse();
    void cbHttpLoginFBResponse();
    void connectToServer();
    void showDialogLoginError(bool userEmpty, bool passEmpty, const std::string& message);
    void showDialogServerOff();
    void showDialogRegisterError();
    void showdialogRegisterSerVer(bool ok, const std::string& message);
    void showDialogBaoMatDangNhap();
    // The Facebook result, from any thread: (e-mail or id, id, name), all empty on failure. The
    // screen must stay alive until the main thread has run it (onLoginFB holds it).
    void callBackLoginWithFB(const std::string& first, const std::string& id, const std::string& name);
    void callBackLoginWithGooglePlus(const std::string& id, const std::string& name, const std::string& third);

    // ---- what tests and the dialogs look at ----
    eng::ui::EditBox* getEditAccount() const { return mEditAccount; }
    eng::ui::EditBox* getEditPassword() const { return mEditPassword; }
    eng::ui::EditBox* getEditRegAccount() const { return mEditRegAccount; }
    eng::ui::EditBox* getEditRegPassword() const { return mEditRegPassword; }
    eng::ui::EditBox* getEditRegRepeat() const { return mEditRegRepeat; }
    eng::ui::EditBox* getEditHost() const { return mEditHost; }
    eng::ui::EditBox* getEditSetCards() const { return mEditSetCards; }
    eng::Node* getHostBackground() const { return mHostBackground; }
    eng::Node* getNodeLogin() const { return mNodeLogin; }
    eng::Node* getNodeRegister() const { return mNodeRegister; }
    eng::Sprite* getHiddenSpriteA() const { return mHiddenA; }
    eng::Sprite* getHiddenSpriteB() const { return mHiddenB; }
    int getDebugTouchCount() const { return mDebugTouchCount; }
    GMDialogBaoMatDangNhap* getDialogBaoMat() const { return mDialogBaoMat.get(); }
    GMDialogForgotPass* getDialogForgotPass() const { return mDialogForgotPass.get(); }
    const std::vector<std::string>& getLastLoginArgs() const { return mLastLoginArgs; }
    const std::string& getPendingOtp() const { return mPendingOtp; }
    // The −101 reply's provisional token and user id: only the code request and the code retry
    // use them; they never become the record's access token.
    const std::string& getChallengeToken() const { return mChallengeToken; }
    double getChallengeUserId() const { return mChallengeUserId; }

protected:
    GMLoginScene();

private:
    enum class LoginKind { Account = 0, Device = 1, Social = 2 };

    void initDeveloperBoxes();
    void initNodeLogin(eng::Node* panel);
    void initNodeRegister(eng::Node* panel);
    // A button of the shared sheet at (x, y) in `parent`, with the press feedback.
    void addButton(eng::Node* parent, const char* frame, float x, float y, std::function<void()> onRelease);
    // A white Medium label of the text, anchor (0, 0.5).
    eng::Label* addFieldLabel(eng::Node* parent, const std::string& text, float x, float y);
    void sendLogin(LoginKind kind, const std::string& endpoint, const std::string& body,
                   const std::string& extraQuery, std::vector<std::string> args);
    void onHttpLoginReply(LoginKind kind, const std::vector<std::string>& args, const GMAccountHttp::Reply& reply);
    void onHttpRegisterReply(const std::string& user, const std::string& pass, const GMAccountHttp::Reply& reply);
    void startNewLogin();
    void clearChallenge();
    void showTermsPanel();

    static bool sAutoLoginPending;

    std::vector<std::string> mLastLoginArgs;
    std::string mPendingOtp;
    std::string mChallengeToken;
    double mChallengeUserId = 0;

    eng::ui::EditBox* mEditAccount = nullptr;   // children of the panel's forms
    eng::ui::EditBox* mEditPassword = nullptr;
    eng::ui::EditBox* mEditRegAccount = nullptr;
    eng::ui::EditBox* mEditRegPassword = nullptr;
    eng::ui::EditBox* mEditRegRepeat = nullptr;
    eng::ui::EditBox* mEditHost = nullptr;      // children of the developer backgrounds
    eng::ui::EditBox* mEditSetCards = nullptr;
    eng::Node* mHostBackground = nullptr;       // children of the screen
    eng::Node* mSetCardsBackground = nullptr;
    eng::Node* mPanel = nullptr;
    eng::Node* mNodeLogin = nullptr;
    eng::Node* mNodeRegister = nullptr;
    eng::Sprite* mHiddenA = nullptr;
    eng::Sprite* mHiddenB = nullptr;
    int mDebugTouchCount = 0;
    bool mFacebookRetained = false;  // onLoginFB's hold, released once its result is handled
    eng::RefPtr<eng::Node> mPolicyPanel;
    eng::RefPtr<GMDialogBaoMatDangNhap> mDialogBaoMat;
    eng::RefPtr<GMDialogForgotPass> mDialogForgotPass;
};
