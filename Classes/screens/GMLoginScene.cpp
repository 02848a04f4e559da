/*
 * Shows the login and register forms and takes a player from typed, device or social credentials
 * to a game server connection. The first onEnter builds the forms and may start an automatic
 * login. The login kinds meet in sendLogin, and onHttpLoginReply handles the reply: success stores
 * the server address and token, then connects; a refusal goes to processJsonError, which may ask
 * for a second-factor code and send the same login again. mLastLoginArgs, mPendingOtp and
 * loginType carry the state between those two rounds. Registration takes its own path and ends by
 * filling in the login form.
 */
#include "Classes/screens/GMLoginScene.h"

#include "Classes/account/DebugRevedoz.h"
#include "Classes/account/GMEmailUI.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMDeploySettings.h"
#include "Classes/core/GMEngine.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMNameRules.h"
#include "Classes/core/GMReconnectBase.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSDKFacebook.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSupport.h"
#include "Classes/core/GMTextCleaner.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/screens/GMDialogBaoMatDangNhap.h"
#include "Classes/screens/GMDialogForgotPass.h"
#include "Classes/screens/GMSelectGame.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMCheckBoxFrame.h"
#include "Classes/ui/GMDialog.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMDialogWaitLogin.h"
#include "Classes/ui/GMDialogWaitReconnect.h"
#include "Classes/ui/GMInputRow.h"
#include "Classes/ui/GMPopupUpdateClient.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SecureStore.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/EditBox.h"

#include <cstdio>

// Static, so it outlives a single scene: once showDialogNotConnectInternet has used it up, coming
// back to this screen does not sign the player in again from the stored credentials.
bool GMLoginScene::sAutoLoginPending = true;

namespace {

constexpr float kFieldFontSize = 24.0f;
constexpr float kLabelX = 60.81f;
constexpr float kInputX = 471.45f;

std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

eng::UserDefault* settings() { return eng::UserDefault::getInstance(); }

// The default is true, so a player who has never touched the checkbox counts as having it ticked.
bool rememberOn() { return settings()->getBoolForKey(GMLoginScene::kKeyRememberPass, true); }

// Gives an empty string when the store is absent, unavailable or has no entry. Callers read empty
// as "nothing remembered" and need no separate error path.
std::string rememberedPassword()
{
    eng::SecureStore* store = eng::SecureStore::getInstance();
    if (!store || !store->isAvailable()) return std::string();
    return store->get(GMLoginScene::kSecretPassword).value_or(std::string());
}

// What the player typed, as a request may carry it.
std::string typed(const eng::ui::EditBox* box) { return box ? GMTextCleaner::clean(box->getText()) : std::string(); }

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

GMLoginScene* GMLoginScene::create()
{
    auto* scene = new GMLoginScene();
    return eng::autoreleaseIfInitialized(scene, scene->init());
}

// The registry gets a factory, not a scene, so a request for the Login screen builds a new one and
// the constructor's reset of account data runs again.
void GMLoginScene::registerInRegistry()
{
    GMRegistry::getInstance()->setScreenFactory(GMRegistry::Screen::Login, [] { return GMLoginScene::create(); });
}

GMLoginScene::GMLoginScene()
{
    // A new login starts from nothing of the last account.
    DebugRevedoz::clearAllData();
    GM_ME_Data& me = GMCommon::getInstance()->mMe;
    me.mUserName.clear();
    me.mPassword.clear();
    me.mAccessToken.clear();
    me.mFullName.clear();
    me.mEmail.clear();
    me.mBirthday.clear();
    me.mIdentityCard.clear();
    me.mUserID = 0;
    GMBaseScene::mBlockAllInvite = false;
    GMSelectGame::dialogKHoatShow = false;
    GMEmailUI::mVecData.clear();
    MiniGameManager::getInstance()->setSmartShowTaiXiu(true);
    eng::network::HttpClient* http = eng::network::HttpClient::getInstance();
    // The HTTP client is shared, so both limits stay in force for requests sent after this screen
    // is gone.
    http->setTimeoutForConnect(10);
    http->setTimeoutForRead(10);
}

// ---- layout ----

bool GMLoginScene::init()
{
    if (!GMBaseScene::init()) return false;
    const eng::Size visible = getVisibleSize();
    if (eng::Sprite* background = eng::Sprite::create("loading/selectgame_bg.png")) {
        background->setPosition(visible.width / 2, visible.height / 2);
        addChild(background);
    }
    // Done here rather than in onEnter because these boxes hang on the scene itself and do not
    // need the panel, which is built later.
    initDeveloperBoxes();
    return true;
}

// Both boxes are built whatever the mode; only the visibility of their backgrounds decides whether
// a player can reach them. That lets onTouchEnded reveal the host box later without building
// anything.
void GMLoginScene::initDeveloperBoxes()
{
    GMSupport* support = GMSupport::getInstance();
    auto makeBox = [this](float y, const char* placeholder, eng::Node*& background) {
        eng::Sprite* bg = GMDialogParts::sprite(kKeyRes, "res_bg_input_new.png");
        bg->setPosition(GMCommon::k9xConverterPos(400, y));
        GMCommon::autoScaleNode(bg);
        addChild(bg, 101);
        // Handed out before the box is tried, so the caller has a background to hide even when the
        // box could not be made. The box itself must be tested for null separately.
        background = bg;
        const eng::Size size = bg->getContentSize();
        eng::ui::EditBox* box =
            GMInputRow::createBox(eng::Size(size.width - 30, size.height), 28, 25, placeholder, this);
        // The cast is needed because a lambda with a deduced return type must return the same type
        // everywhere; a bare nullptr would clash with the EditBox pointer returned below.
        if (!box) return static_cast<eng::ui::EditBox*>(nullptr);
        box->setPlaceholderFontColor(eng::Color3B(127, 127, 127));
        // SENSITIVE tells the platform keyboard not to keep the text for its suggestions.
        box->setInputFlag(eng::ui::EditBox::InputFlag::SENSITIVE);
        box->setPosition(size.width / 2, size.height / 2);
        bg->addChild(box);
        return box;
    };
    mEditHost = makeBox(613, "IP here", mHostBackground);
    mHostBackground->setVisible(support->getDebugMode());
    // The box starts with the host now in use, so the player edits the current value instead of an
    // empty line.
    if (support->getDebugMode() && mEditHost) mEditHost->setText(GMCommon::getInstance()->mHttpHost);
    // The set-cards code word is a secret of the deployment: the box never shows it.
    mEditSetCards = makeBox(513, "Code setCards", mSetCardsBackground);
    mSetCardsBackground->setVisible(false);
}

// The same frame serves both button states. The frame name also becomes the node name, which gives
// the button a stable name for lookups. When the button cannot be created nothing is added and
// onRelease is dropped.
void GMLoginScene::addButton(eng::Node* parent, const char* frame, float x, float y, std::function<void()> onRelease)
{
    GMButtonFrame* button = GMButtonFrame::create(kKeyRes, frame, kKeyRes, frame);
    if (!button) return;
    button->setName(frame);
    button->setPosition(eng::Vec2(x, y));
    parent->addChild(button);
    GMDialogParts::onPress(button, std::move(onRelease));
}

// The anchor is the middle of the left edge, so x is where the caption begins and y is the centre
// of the row. Passing the y of the input beside it lines the two up whatever the length of the
// caption.
eng::Label* GMLoginScene::addFieldLabel(eng::Node* parent, const std::string& caption, float x, float y)
{
    eng::Label* label = eng::Label::createWithTTF(caption, kFontSystem3Medium, kFieldFontSize);
    if (!label) return nullptr;
    label->setAlignment(eng::TextHAlignment::LEFT, eng::TextVAlignment::TOP);
    label->setAnchorPoint(eng::Vec2(0, 0.5f));
    label->setPosition(x, y);
    label->setTextColor(eng::Color4B::WHITE);
    parent->addChild(label);
    return label;
}

void GMLoginScene::onEnter()
{
    GMBaseScene::onEnter();
    if (mPanel) return;  // built on the first entry only
    GMCommon* common = GMCommon::getInstance();

    GMButtonFrame* back = GMButtonFrame::create(kKeyRes, "res_button_back.png", kKeyRes, "res_button_back.png");
    if (back) {
        back->setName("res_button_back.png");
        back->setPosition(eng::Vec2(65.73f, 704.49f));
        GMCommon::autoScaleNode(back);
        addChild(back);
        GMDialogParts::onPress(back, [this] { onBackButtonKey(); });
    }

    // The z-orders matter here: the panel is at 99, this picture at 100 above it, and the
    // developer boxes at 101 above both.
    eng::Sprite* model = GMDialogParts::sprite(kKeyRes, "res_model.png");
    model->setPosition(246.67f, 343.33f);
    GMCommon::autoScaleNode(model);
    addChild(model, 100);

    eng::Sprite* panel = GMDialogParts::sprite(kKeyRes, "login_popup_small.png");
    panel->setName("login_panel");
    panel->setPosition(800.99f, 384.35f);
    GMCommon::autoScaleNode(panel);
    addChild(panel, 99);
    // Besides giving access to the panel, this pointer is the mark that the screen is built; the
    // check at the top of onEnter relies on it.
    mPanel = panel;

    // These two sprites are never drawn. Only their bounding boxes are used, as the two touch
    // zones that onTouchEnded tests.
    mHiddenA = GMDialogParts::sprite(kKeyRes, "res_inapp_decs.png");
    mHiddenB = GMDialogParts::sprite(kKeyRes, "res_inapp_decs.png");
    mHiddenA->setPosition(230, 555.28f);
    mHiddenB->setPosition(230, 203.99f);
    mHiddenA->setVisible(false);
    mHiddenB->setVisible(false);
    addChild(mHiddenA);
    addChild(mHiddenB);

    const bool extras = common->getEnableChangeRevedoz();
    // The anchor chooses the side as well as the alignment. With x = 0 the text starts at 380.18
    // and runs right; with x = 1 it ends at 369.5, which leaves a gap of about 10.7 between the
    // two captions. With x = 0.5 a single caption is centred on 369.5.
    auto touchLabel = [panel](const std::string& caption, const eng::Vec2& anchor, std::function<void()> onRelease) {
        // A transparent button carries the label so the label reacts to touches like the buttons.
        eng::Label* label = eng::Label::createWithTTF(caption, kFontSystem3Medium, kFieldFontSize);
        if (!label) return;
        label->setAnchorPoint(anchor);
        label->setTextColor(eng::Color4B::WHITE);
        GMButtonFrame* area = GMButtonFrame::createTransparent();
        if (!area) return;
        area->setScale9Enabled(true);
        area->setContentSize(label->getContentSize());
        area->setAnchorPoint(anchor);
        // The label is now a child of the area, which has exactly its size, so its lower left
        // corner must sit at the area's origin. The caller's anchor applies to the area from here
        // on.
        label->setAnchorPoint(eng::Vec2::ZERO);
        area->addChild(label);
        area->setName(caption);
        panel->addChild(area);
        GMDialogParts::onPress(area, std::move(onRelease));
        area->setPosition(anchor.x == 0 ? eng::Vec2(380.18f, -26.38f) : eng::Vec2(369.5f, -26.38f));
    };
    if (extras) {
        // snprintf cuts a longer text at 255 characters and still terminates it, so an overlong
        // hotline shows shortened instead of overrunning the buffer.
        char hotline[256];
        std::snprintf(hotline, sizeof hotline, "%s : %s", (std::string("Hot") + "line").c_str(), common->mHotline.c_str());
        // The number is read at the tap, not when the label is built. Spaces are removed from a
        // local copy, so mHotline keeps its readable form for display.
        touchLabel(hotline, eng::Vec2(0, 0.5f), [] {
            std::string number = GMCommon::getInstance()->mHotline;
            GMCommon::replaceSpace(number);
            GMEngine::getInstance()->openNum(number);
        });
        touchLabel("Điều khoản sử dụng |", eng::Vec2(1, 0.5f), [this] { showTermsPanel(); });
    } else {
        touchLabel("Điều khoản sử dụng!", eng::Vec2(0.5f, 0.5f), [this] { showTermsPanel(); });
    }

    char version[64];
    std::snprintf(version, sizeof version, "V.1.0.%d", common->mClientVersionCode);
    if (eng::Label* label = eng::Label::createWithTTF(version, kFontSystem3Medium, kFieldFontSize)) {
        label->setPosition(679.05f, 59.96f);
        label->setTextColor(eng::Color4B::WHITE);
        panel->addChild(label);
    }

    initNodeLogin(panel);
    initNodeRegister(panel);
    // Must come last: it may call doLogin at once, and doLogin reads the account and password
    // boxes that initNodeLogin has just created and filled.
    showDialogNotConnectInternet();
}

// Everything that belongs to the login form goes under one node, so that showLoginForm can swap
// the whole form with a single visibility change.
void GMLoginScene::initNodeLogin(eng::Node* panel)
{
    mNodeLogin = eng::Node::create();
    mNodeLogin->setName("node_login");
    panel->addChild(mNodeLogin);
    eng::Sprite* title = GMDialogParts::sprite(kKeyRes, "res_title_dangnhap.png");
    title->setPosition(383.32f, 502.33f);
    mNodeLogin->addChild(title);

    const bool remember = rememberOn();
    addFieldLabel(mNodeLogin, text("username_field"), kLabelX, 370.81f);
    mEditAccount = GMInputRow::add(mNodeLogin, kKeyRes, "res_bg_input_new.png", kInputX, 370.81f, 30, kFieldFontSize,
                                   25, "", this);
    if (mEditAccount) {
        mEditAccount->setInputFlag(eng::ui::EditBox::InputFlag::SENSITIVE);
        const std::string stored = settings()->getStringForKey(kKeyUsername);
        // A stored name is shown only while remembering is on. The stored text itself is left
        // alone here; cbHttpLoginResponse is what clears it.
        if (remember && !stored.empty()) mEditAccount->setText(stored);
    }
    addFieldLabel(mNodeLogin, text("password_field"), kLabelX, 291.81f);
    mEditPassword = GMInputRow::add(mNodeLogin, kKeyRes, "res_bg_input_new.png", kInputX, 291.81f, 30, kFieldFontSize,
                                    20, "", this);
    if (mEditPassword) {
        mEditPassword->setInputFlag(eng::ui::EditBox::InputFlag::PASSWORD);
        // With remembering off the secure store is not even asked, and the box stays empty.
        const std::string stored = remember ? rememberedPassword() : std::string();
        if (!stored.empty()) mEditPassword->setText(stored);
    }

    if (GMCheckBoxFrame* check = GMCheckBoxFrame::create(kKeyRes, "res_checkbox1.png", kKeyRes, "res_checkbox2.png")) {
        check->setName("remember_check");
        check->setPosition(eng::Vec2(262.4f, 228.25f));
        check->setSelected(remember);
        // The choice is written at once, so it survives leaving the screen without logging in.
        // Credentials already stored are not touched by the tick; they are saved or removed after
        // the next successful account login.
        check->addEventListener([](eng::Ref*, eng::ui::CheckBox::EventType type) {
            settings()->setBoolForKey(kKeyRememberPass, type == eng::ui::CheckBox::EventType::SELECTED);
            settings()->flush();
        });
        mNodeLogin->addChild(check);
    }
    addFieldLabel(mNodeLogin, text("remember_pass"), 298.31f, 228.25f);

    if (GMCommon::getInstance()->getEnableChangeRevedoz()) {
        eng::Label* label = eng::Label::createWithTTF(GMCommon::getInstance()->getRevedozForKey("forgot_pass"),
                                                      kFontSystem3ItalicBold, kFieldFontSize);
        GMButtonFrame* area = GMButtonFrame::createTransparent();
        if (label && area) {
            label->setTextColor(eng::Color4B::WHITE);
            label->setAnchorPoint(eng::Vec2::ZERO);
            area->setScale9Enabled(true);
            area->setContentSize(label->getContentSize());
            // Anchored on its right edge, so a longer or shorter translation grows to the left and
            // the text still ends at 690.64.
            area->setAnchorPoint(eng::Vec2(1, 0.5f));
            area->setPosition(eng::Vec2(690.64f, 228.25f));
            area->setName("forgot_pass");
            area->addChild(label);
            mNodeLogin->addChild(area);
            GMDialogParts::onPress(area, [this] { showDialogFogetPass(); });
        }
    }

    addButton(mNodeLogin, "res_text_dangnhap.png", 385.02f, 159.65f, [this] { doLogin(); });
    addButton(mNodeLogin, "res_text_dangky.png", 610.39f, 159.65f, [this] { showLoginForm(false); });
    addButton(mNodeLogin, "res_text_choingay.png", 160.1f, 159.65f, [this] { doLoginDeviceID(); });
    // Added to the panel and not to mNodeLogin, so the social login stays visible while the
    // register form is shown.
    addButton(panel, "res_icon_facebook.png", 380.41f, 59.96f, [this] { doLoginFB(); });
}

// Mirrors the login form under its own node, which starts hidden: the screen opens on the login
// form and showLoginForm swaps the two.
void GMLoginScene::initNodeRegister(eng::Node* panel)
{
    mNodeRegister = eng::Node::create();
    mNodeRegister->setName("node_register");
    mNodeRegister->setVisible(false);
    panel->addChild(mNodeRegister);
    eng::Sprite* title = GMDialogParts::sprite(kKeyRes, "res_title_dangky.png");
    title->setPosition(383.32f, 502.33f);
    mNodeRegister->addChild(title);

    // The second password row uses the same caption as the first. The length limits match those of
    // the login form, 25 for the name and 20 for the password, so an account made here can be
    // typed there.
    auto row = [this](float y, int maxLength, bool password) {
        addFieldLabel(mNodeRegister, text(password ? "password_field" : "username_field"), kLabelX, y);
        eng::ui::EditBox* box = GMInputRow::add(mNodeRegister, kKeyRes, "res_bg_input_new.png", kInputX, y, 30,
                                                kFieldFontSize, maxLength, "", this);
        if (box)
            box->setInputFlag(password ? eng::ui::EditBox::InputFlag::PASSWORD : eng::ui::EditBox::InputFlag::SENSITIVE);
        return box;
    };
    mEditRegAccount = row(388.81f, 25, false);
    mEditRegPassword = row(313.81f, 20, true);
    mEditRegRepeat = row(238.43f, 20, true);
    // The three boxes are read when the button is released, and typed turns a box that could not
    // be created into an empty string, which cbRegister then refuses.
    addButton(mNodeRegister, "res_text_dangky.png", 585.62f, 152.65f,
              [this] { cbRegister(typed(mEditRegAccount), typed(mEditRegPassword), typed(mEditRegRepeat)); });
    addButton(mNodeRegister, "res_text_quaylai.png", 360.24f, 152.65f, [this] { showLoginForm(true); });
}

// Keeps exactly one of the two forms visible. Only visibility changes, so text typed into a form
// is still there when the player returns to it.
void GMLoginScene::showLoginForm(bool login)
{
    if (mNodeLogin) mNodeLogin->setVisible(login);
    if (mNodeRegister) mNodeRegister->setVisible(!login);
}

// The panel comes from the registry by name and is kept after the first use, so later taps show
// the same one. If the registry has none, the tap does nothing and the next tap tries again.
void GMLoginScene::showTermsPanel()
{
    if (!mPolicyPanel) {
        eng::Node* panel = GMRegistry::getInstance()->createPanel("GMPolicyUI");
        if (!panel) return;
        mPolicyPanel = panel;
        addChild(panel, kZoderShadowExtend + 1);
        // The target is set only when the panel has not chosen one itself.
        if (auto* dialog = dynamic_cast<GMBaseDialog*>(panel); dialog && !dialog->getGMSceneTarget())
            dialog->setGMSceneTarget(this);
    }
    if (auto* dialog = dynamic_cast<GMBaseDialog*>(mPolicyPanel.get())) dialog->show();
}

// ---- input ----

void GMLoginScene::onGMEventConnectionLost(const GMJsonMessage&) { SFSConnection::getInstance()->disconnectToServer(); }

// Opens the host box by gesture: seven touches in a row that end in the first hidden zone, then
// one in the second. A touch elsewhere sets the count back to 0, and so does an eighth touch in
// the first zone followed by one in the second, because the count must be exactly 7.
void GMLoginScene::onTouchEnded(eng::Touch* touch, eng::Event*)
{
    // Once the host box is visible there is nothing left to open, so touches are no longer
    // counted.
    if (!mHiddenA || !mHiddenB || !mHostBackground || mHostBackground->isVisible()) return;
    // Bounding boxes of direct children are expressed in this scene's space, so the touch has to
    // be converted before it is compared with them.
    const eng::Vec2 location = convertToNodeSpace(touch->getLocation());
    if (mDebugTouchCount == 7 && mHiddenB->getBoundingBox().containsPoint(location)) {
        // The deployment decides whether the mode may open at all; where it may not, the flag
        // stays off and the gesture leaves no trace.
        GMSupport::getInstance()->setDebugMode(true);
        if (!GMSupport::getInstance()->getDebugMode()) return;
        mHostBackground->setVisible(true);
        if (mEditHost) mEditHost->setText(GMCommon::getInstance()->mHttpHost);
        showGMToast("Debug Mode Enable!");
        return;
    }
    if (mHiddenA->getBoundingBox().containsPoint(location))
        ++mDebugTouchCount;
    else
        mDebugTouchCount = 0;
}

void GMLoginScene::editBoxReturn(eng::ui::EditBox* editBox)
{
    if (!editBox) return;
    GMCommon* common = GMCommon::getInstance();
    if (editBox == mEditHost) {
        // Visibility alone is not relied on: without debug mode a text returned by this box never
        // changes the host.
        if (!GMSupport::getInstance()->getDebugMode()) return;
        std::string host = GMTextCleaner::clean(editBox->getText());
        // Clearing the box is how to return to the configured host. If the file has no "http_host"
        // entry, the host becomes empty.
        if (host.empty()) {
            eng::ValueMap config = eng::FileUtils::getInstance()->getValueMapFromFile(GMCommon::kHostConfigPath);
            auto it = config.find("http_host");
            common->mHttpHost = it == config.end() ? std::string() : it->second.asString();
        } else {
            // A given scheme stays ("https://host"); a bare host gets "http://".
            common->mHttpHost = host.find("://") == std::string::npos ? "http://" + host : host;
        }
    } else if (editBox == mEditSetCards) {
        // The code is passed on exactly as typed, unlike the host, which is cleaned first.
        if (GMSupport::getInstance()->enterSetCardsCode(editBox->getText())) showGMToast("Debug Set Cards Enable!");
    }
}

// Serves both the device's back key and the button drawn on the screen. It steps back one level at
// a time: an open dialog or a running wait swallows the press, the register form returns to the
// login form, and only the login form asks about quitting.
void GMLoginScene::onBackButtonKey()
{
    if (IsDisPlayingDialog()) return;
    // Leaving during a pending login or reconnect would abandon it half way, so the press is
    // ignored while either wait dialog is visible.
    if (getDialogWaitLogin() && getDialogWaitLogin()->isVisible()) return;
    if (getDialogWaitReconnect() && getDialogWaitReconnect()->isVisible()) return;
    if (mNodeRegister && mNodeRegister->isVisible()) {
        showLoginForm(true);
        return;
    }
    GMDialog* box = GMDialog::create(this);
    if (!box) return;
    box->setGMTitle(text("quit_title"));
    box->setGMContent(text("quit_content"));
    box->setGMConfirm(text("ok"));
    box->setEnableCloseButton(true);
    box->setCallBackOnConfirm([] { eng::Director::getInstance()->end(); });
    box->setPosition(getVisibleSize().width / 2, getVisibleSize().height / 2);
    addChild(box, kZoderShadow + 1);
    box->show();
}

// ---- entering ----

void GMLoginScene::showDialogNotConnectInternet()
{
    GMCommon* common = GMCommon::getInstance();
    // Until the configuration has arrived it is not known whether an update is required, so
    // nothing is started.
    if (!common->mConfigReceived) return;
    // An available update comes before the automatic login, even when the update is not forced.
    if (common->mUpdateAvailable) {
        showPopupUpdate();
        return;
    }
    closeAllDialog();
    if (!rememberOn() || !sAutoLoginPending) return;
    // Both halves are needed. A name alone, as when the secure store is unavailable, leaves the
    // form for the player to complete.
    if (settings()->getStringForKey(kKeyUsername).empty() || rememberedPassword().empty()) return;
    // Cleared before the attempt and not after its success, so a stored password that no longer
    // works is tried once and not again on each visit.
    sAutoLoginPending = false;
    doLogin();
}

void GMLoginScene::showPopupUpdate()
{
    // Also stops the timeout that httpRegister runs on this scene, which would otherwise open a
    // connection error over the update popup.
    stopAllActions();
    if (getDialogWaitLogin()) getDialogWaitLogin()->Close();
    GMCommon* common = GMCommon::getInstance();
    // The second argument is true for an optional update and false for a forced one.
    GMPopupUpdateClient* popup = GMPopupUpdateClient::create(this, !common->mUpdateForced);
    if (!popup) return;
    popup->setPosition(getVisibleSize().width / 2, getVisibleSize().height / 2);
    popup->setCallBackOnConfirm([] { eng::Device::openURL(GMCommon::getInstance()->mUpdateUrl); });
    addChild(popup, kZoderShadow + 1);
    popup->Show();
}

// ---- the forms' actions ----

void GMLoginScene::startNewLogin()
{
    // A login the player starts forgets any second-factor challenge of an earlier one.
    clearChallenge();
    // A code left over from an abandoned attempt would otherwise be sent with the new login, since
    // sendLogin appends whatever is pending.
    mPendingOtp.clear();
}

void GMLoginScene::clearChallenge()
{
    mChallengeToken.clear();
    mChallengeUserId = 0;
}

// Returns false once it has told the player which field is empty, so callers simply stop. Only
// emptiness is tested; the length and character rules apply to registration, not to existing
// accounts.
bool GMLoginScene::checkErrorBaseLogin(const std::string& account, const std::string& password)
{
    if (account.empty() || password.empty()) {
        showDialogLoginError(account.empty(), password.empty(), "");
        return false;
    }
    return true;
}

void GMLoginScene::doLogin()
{
    const std::string account = typed(mEditAccount);
    const std::string password = typed(mEditPassword);
    if (!checkErrorBaseLogin(account, password)) return;
    // Placed after the check, so pressing the button with an empty field does not discard a
    // challenge that is still open. The reply handlers close the wait dialog on failure.
    startNewLogin();
    if (getDialogWaitLogin()) getDialogWaitLogin()->Show();
    httpLogin(account, password);
}

void GMLoginScene::doLoginDeviceID()
{
    // Shown before the device id is requested, so both refusals below have to close it again.
    if (getDialogWaitLogin()) getDialogWaitLogin()->Show();
    const std::string device = GMTextCleaner::clean(GMEngine::getInstance()->getDeviceID());
    if (device.empty()) {
        showGMToast(text("login_device_fail"));
        if (getDialogWaitLogin()) getDialogWaitLogin()->Close();
        return;
    }
    // The markers are matched as case-sensitive substrings, so they count wherever they stand in
    // the id.
    if (contains(device, "tovrin-win32") || contains(device, "android_Emulator")) {
        showGMToast(text("choi_nhanh_device_err"));
        if (getDialogWaitLogin()) getDialogWaitLogin()->Close();
        return;
    }
    startNewLogin();
    httpLoginDeviceID(device);
}

void GMLoginScene::doLoginFB()
{
    if (getDialogWaitLogin()) getDialogWaitLogin()->Show();
    // No startNewLogin here: the earlier state is cleared in callBackLoginWithFB, and only if the
    // plug-in returns an identity. A cancelled social login therefore leaves an open challenge as
    // it was.
    onLoginFB();
}

void GMLoginScene::onLoginFB()
{
    // Held until the result has been handled on the main thread; the result may arrive on the
    // plug-in's thread, where the screen's count must not be touched.
    if (!mFacebookRetained) {
        // The flag keeps this to one retain however often the button is pressed, which matches the
        // single release in callBackLoginWithFB.
        retain();
        mFacebookRetained = true;
    }
    // The callback captures a plain pointer. It stays valid because of the retain above, and the
    // callback is removed before that reference is given back.
    GMSDKFacebook::getInstance()->setCallBackLogin(
        [this](const std::string& first, const std::string& id, const std::string& name) {
            callBackLoginWithFB(first, id, name);
        });
    GMSDKFacebook::getInstance()->login();
}

// Reports the first rule that fails, so the order decides what the player reads. Name and password
// need at least 6 bytes, must differ, and the password must mix digits with other characters.
// "abc123" passes the length and mix rules, "abcdef" fails the last one, and "12345" already fails
// on length.
void GMLoginScene::cbRegister(const std::string& account, const std::string& password, const std::string& repeat)
{
    const char* problem = nullptr;
    auto hasDigit = [&password] { return password.find_first_of("0123456789") != std::string::npos; };
    // Anything that is not a digit counts here; special characters have been refused by an earlier
    // rule by the time this one is reached.
    auto hasNonDigit = [&password] { return password.find_first_not_of("0123456789") != std::string::npos; };
    if (account.empty() || password.empty() || repeat.empty())
        problem = "register_fail_null";
    else if (account.size() <= 5)
        problem = "register_fail_short_user";
    else if (password.size() <= 5)
        problem = "register_fail_short_pass";
    else if (repeat != password)
        problem = "register_fail_pass1_pass2";
    else if (account == password)
        problem = "register_fail_username_pass";
    else if (GMNameRules::isBanned(account))
        problem = "register_fail_baned";
    else if (GMNameRules::hasSpecialCharacter(account))
        problem = "register_fail_special";
    else if (GMNameRules::hasSpecialCharacter(password))
        problem = "register_pass_special";
    else if (!hasDigit() || !hasNonDigit())
        problem = "register_pass_number_string";
    if (problem) {
        showLoginEndDialog(text("register_fail_title"), text(problem), nullptr);
        return;
    }
    httpRegister(account, password);
}

// Built on first use and then kept. Other dialogs are closed first so that it does not open on top
// of one.
void GMLoginScene::showDialogFogetPass()
{
    closeAllDialog();
    if (!mDialogForgotPass) {
        mDialogForgotPass = GMDialogForgotPass::create(this);
        if (!mDialogForgotPass) return;
        addChild(mDialogForgotPass.get(), kZoderShadowExtend + 1);
    }
    mDialogForgotPass->show();
}

// ---- the HTTP account calls ----

std::string GMLoginScene::buildGETDataGame()
{
    // Begins with "&" so that it can follow extraQuery whether that is empty or not. With version
    // code 12 and an avatar id of 7 the result is "&avatarid=7&listgame=0&apk=12".
    return "&listgame=0&apk=" + std::to_string(GMCommon::getInstance()->mClientVersionCode);
}

// The common exit of the three login kinds. What it stores here is what the second-factor dialog
// needs to repeat the call, so a login that went around it could not be resumed with a code.
void GMLoginScene::sendLogin(LoginKind kind, const std::string& endpoint, const std::string& body,
                             const std::string& extraQuery, std::vector<std::string> args)
{
    // Copied before args is moved into the callback further down; after the move the vector may be
    // empty.
    mLastLoginArgs = args;
    // Kept outside the scene as a plain int; the second-factor callback and cbHttpLoginResponse
    // read it back to learn which kind of login was sent last.
    GMCommon::getInstance()->loginType = static_cast<int>(kind);
    // The pending code goes with this call only.
    const std::string fullBody = body + "&otp=" + mPendingOtp;
    // Cleared only after fullBody has taken the code in.
    mPendingOtp.clear();
    // The callback owns a counted reference, so the scene still exists when a slow reply arrives
    // after it has been replaced.
    eng::RefPtr<GMLoginScene> self(this);
    GMAccountHttp::post(endpoint, getKey(), fullBody, extraQuery + buildGETDataGame(), true,
                        [self, kind, args = std::move(args)](const GMAccountHttp::Reply& reply) {
                            self->onHttpLoginReply(kind, args, reply);
                        });
}

// The order of the saved arguments is fixed: onHttpLoginReply takes the name from position 0 and
// the password from 1, and the second-factor retry expects exactly two.
void GMLoginScene::httpLogin(const std::string& user, const std::string& pass)
{
    GMEngine* device = GMEngine::getInstance();
    sendLogin(LoginKind::Account, "login",
              "username=" + user + "&password=" + pass + "&device_id=" + device->getDeviceID() +
                  "&device_type=" + device->getDeviceType(),
              "", {user, pass});
}

// Used by both social sign-ins. The avatar id travels in the query while the social id is part of
// the body; the retry after a second-factor request expects the three saved arguments in this
// order.
void GMLoginScene::httpLoginFB(const std::string& socialId, const std::string& name, const std::string& avatarId)
{
    GMEngine* device = GMEngine::getInstance();
    // The display name stays on the client: only the saved arguments keep it.
    sendLogin(LoginKind::Social, "loginsocial",
              "social_id=" + socialId + "&device_id=" + device->getDeviceID() + "&device_type=" + device->getDeviceType(),
              "&avatarid=" + avatarId, {socialId, name, avatarId});
}

void GMLoginScene::httpLoginDeviceID(const std::string& deviceId)
{
    sendLogin(LoginKind::Device, "fastlogin",
              "device_id=" + deviceId + "&device_type=" + GMEngine::getInstance()->getDeviceType(), "", {deviceId});
}

void GMLoginScene::httpRegister(const std::string& user, const std::string& pass)
{
    // The reply has no time limit of its own here, so a timer on the scene ends the wait: it
    // reports a failed connection after 10 seconds unless onHttpRegisterReply stops it first.
    showDialogWaiting(true);
    // Removes the timer of an earlier attempt, so a second press does not inherit a shorter wait.
    stopAllActions();
    runAction(eng::Sequence::create(eng::DelayTime::create(10.0f),
                                    eng::CallFunc::create([this] { showDialogConnectServerFail(); })));
    GMCommon* common = GMCommon::getInstance();
    GMEngine* device = GMEngine::getInstance();
    const std::string body = "username=" + user + "&pass=" + pass + "&partner=" + common->getPartnerID() +
                             "&refcode=" + common->getRefCode() + "&typedevice=" + device->getDeviceType() +
                             "&imeidevice=" + device->getDeviceID();
    eng::RefPtr<GMLoginScene> self(this);
    GMAccountHttp::post("register", getKey(), body, "", false,
                        [self, user, pass](const GMAccountHttp::Reply& reply) { self->onHttpRegisterReply(user, pass, reply); });
}

void GMLoginScene::onHttpRegisterReply(const std::string& user, const std::string& pass,
                                       const GMAccountHttp::Reply& reply)
{
    if (!reply.answered) return;  // the watchdog reports it after 10 s
    // An answer of any kind cancels the timer, before the outcome is looked at; otherwise a
    // connection error would follow the result.
    stopAllActions();
    if (!reply.json || !reply.hasInt("result") || !reply.hasText("message")) {
        showDialogRegisterError();
        return;
    }
    // Only the value 1 means success.
    const bool ok = reply.getInt("result") == 1;
    showdialogRegisterSerVer(ok, reply.getText("message"));
    if (!ok) return;
    // Registering does not log in. The new credentials are put into the login form, and the player
    // still has to press the login button there.
    if (mEditAccount) mEditAccount->setText(user);
    if (mEditPassword) mEditPassword->setText(pass);
    showLoginForm(true);
}

// Sorts replies from the most basic failure to success: no answer, an answer that is not JSON,
// JSON without a result, a refusal, and finally a result with a token. Each failure shows its own
// dialog and leaves the account record without a new token.
void GMLoginScene::onHttpLoginReply(LoginKind kind, const std::vector<std::string>& args,
                                    const GMAccountHttp::Reply& reply)
{
    if (!reply.answered) {
        showDialogServerOff();
        return;
    }
    if (!reply.json) {
        showDialogLoginError(false, false, "");
        return;
    }
    if (!reply.hasInt("result")) {
        showDialogLoginError(false, false, reply.getText("msg"));
        return;
    }
    const int result = reply.getInt("result");
    // A result of 1 without a token also counts as a refusal, since no game connection could be
    // authenticated with it.
    if (result != 1 || !reply.hasText("token")) {
        processJsonError(reply, result);
        return;
    }
    // Has to run before the response callbacks below, because they connect to the host and port it
    // stores.
    readServerConfigResponse(reply);
    clearChallenge();
    GM_ME_Data& me = GMCommon::getInstance()->mMe;
    // The saved arguments are read by position for each kind. The password is kept for an account
    // login only, as cbHttpLoginResponse may store it; the other kinds clear it. A device login
    // leaves the user name as it stands.
    switch (kind) {
        case LoginKind::Account:
            me.mUserName = args.size() > 0 ? args[0] : std::string();
            me.mPassword = args.size() > 1 ? args[1] : std::string();
            break;
        case LoginKind::Social:
            me.mUserName = args.empty() ? std::string() : args[0];
            me.mPassword.clear();
            break;
        case LoginKind::Device: me.mPassword.clear(); break;
    }
    me.mAccessToken = reply.getText("token");
    // Only an account login goes through the step that updates the remembered credentials; both
    // ways end in cbHttpLoginFBResponse.
    if (kind == LoginKind::Account)
        cbHttpLoginResponse();
    else
        cbHttpLoginFBResponse();
}

// Takes over only fields that are present with the expected type, so a field missing from the
// reply keeps its earlier value, such as a default host.
void GMLoginScene::readServerConfigResponse(const GMAccountHttp::Reply& reply)
{
    GMCommon* common = GMCommon::getInstance();
    GM_ME_Data& me = common->mMe;
    if (reply.hasText("servergame")) common->mServerGameHost = reply.getText("servergame");
    if (reply.hasInt("port")) common->mServerGamePort = reply.getInt("port");
    if (reply.hasText("servermini")) common->mServerMiniHost = reply.getText("servermini");
    if (reply.hasInt("portmini")) common->mServerMiniPort = reply.getInt("portmini");
    if (reply.hasInt("connectmini")) common->mConnectMiniServer = reply.getInt("connectmini") != 0;
    if (reply.hasText("ho_va_ten")) me.mFullName = reply.getText("ho_va_ten");
    if (reply.hasText("email")) me.mEmail = reply.getText("email");
    if (reply.hasText("birthday")) me.mBirthday = reply.getText("birthday");
    if (reply.hasText("cmt")) me.mIdentityCard = reply.getText("cmt");
    if (reply.hasInt("playsNumber")) GMSupport::getInstance()->logSetSoVanDanh(reply.getInt("playsNumber"));
    // Set on each successful login without testing for the field, so the setting of a previous
    // account is not carried over.
    GMSupport::getInstance()->setSudungBaoMatDangNhap(reply.getInt("secure_otp") > 0);

    auto list = reply.doc.FindMember("listgame");
    // A missing, malformed or empty list leaves the current zones untouched; the clear below runs
    // only when there is something to replace them.
    if (list == reply.doc.MemberEnd() || !list->value.IsArray() || list->value.Empty()) return;
    GMSelectGame::VecIDZone.clear();
    for (const rapidjson::Value& entry : list->value.GetArray()) {
        if (!entry.IsObject()) continue;
        auto address = entry.FindMember("address");
        auto port = entry.FindMember("port");
        auto zone = entry.FindMember("idGame");
        // An entry needs all three fields in the right type. One that fails is skipped and the
        // rest of the list is still used.
        if (address == entry.MemberEnd() || !address->value.IsString() || port == entry.MemberEnd() ||
            !port->value.IsInt() || zone == entry.MemberEnd() || !zone->value.IsInt()) {
            continue;
        }
        // Building the string from pointer and length copies the text out of the JSON document,
        // which owns the original characters.
        GMSelectGame::VecIDZone.push_back(GMSerVerLoginHttp{
            std::string(address->value.GetString(), address->value.GetStringLength()), port->value.GetInt(),
            zone->value.GetInt()});
    }
}

// Saves the challenge data first and then branches on the result, because the second-factor dialog
// is opened with the user id and token stored here.
void GMLoginScene::processJsonError(const GMAccountHttp::Reply& reply, int result)
{
    const std::string message = reply.getText("msg");
    // The id arrives as text and is converted to a number. It is also copied to the account
    // record, although the login is not complete yet.
    if (reply.hasText("user_id")) {
        mChallengeUserId = GMCommon::strTodouble(reply.getText("user_id"));
        GMCommon::getInstance()->mMe.mUserID = mChallengeUserId;
    }
    // The provisional token opens nothing but the second step of this login: it is kept apart
    // from the record, so no connection can present it as the account's token.
    if (reply.hasText("token")) mChallengeToken = reply.getText("token");
    // This result asks for the second step of the login rather than refusing it, so no error is
    // shown.
    if (result == -101) {
        showDialogBaoMatDangNhap();
        return;
    }
    // These two results give only a short message. The code dialog is not closed and
    // mLastLoginArgs is kept, so another code can be sent for the same login.
    if (result == -97 || result == -96) {
        if (getDialogWaitLogin()) getDialogWaitLogin()->Close();
        showGMToast(message);
        return;
    }
    // Any other refusal ends the second step: its dialog is closed before the error appears, so
    // that the error is not stacked on it.
    if (mDialogBaoMat && mDialogBaoMat->isVisible()) mDialogBaoMat->forceCloseWithCallBack();
    showDialogLoginError(false, false, message);
}

void GMLoginScene::showDialogBaoMatDangNhap()
{
    if (getDialogWaitLogin()) getDialogWaitLogin()->Close();
    // The dialog and its callback are set up once and reused. The callback therefore reads the
    // login kind and arguments when a code is entered, not when the dialog is built.
    if (!mDialogBaoMat) {
        mDialogBaoMat = GMDialogBaoMatDangNhap::create(this);
        if (!mDialogBaoMat) return;
        addChild(mDialogBaoMat.get(), kZoderShadowExtend + 1);
        // Repeats the last login with the code. For an account login answered with -101, the code
        // goes into mPendingOtp, httpLogin runs again with the same name and password, and
        // sendLogin appends the code as "&otp=". The calls bypass doLogin on purpose:
        // startNewLogin would erase the code before it was sent.
        mDialogBaoMat->setCallbackBaoMat([this](const std::string& code) {
            mPendingOtp = GMTextCleaner::clean(code);
            const auto kind = static_cast<LoginKind>(GMCommon::getInstance()->loginType);
            // A copy, because sendLogin overwrites mLastLoginArgs while httpLogin and its siblings
            // still hold references to these strings.
            const std::vector<std::string> args = mLastLoginArgs;
            // The size test guards the indexing below; if kind and arguments do not match, nothing
            // is sent.
            if (kind == LoginKind::Account && args.size() == 2) {
                if (getDialogWaitLogin()) getDialogWaitLogin()->Show();
                httpLogin(args[0], args[1]);
            } else if (kind == LoginKind::Social && args.size() == 3) {
                if (getDialogWaitLogin()) getDialogWaitLogin()->Show();
                httpLoginFB(args[0], args[1], args[2]);
            } else if (kind == LoginKind::Device && args.size() == 1) {
                if (getDialogWaitLogin()) getDialogWaitLogin()->Show();
                httpLoginDeviceID(args[0]);
            }
        });
    }
    // Repeated at each showing, as a later refusal may have brought a new user id or token.
    mDialogBaoMat->setChallenge(mChallengeUserId, mChallengeToken);
    mDialogBaoMat->show();
}

// Brings the stored credentials into line with the checkbox once the server has accepted them, so
// a mistyped password is never remembered. The connection step then follows as for the other login
// kinds.
void GMLoginScene::cbHttpLoginResponse()
{
    eng::UserDefault* store = settings();
    GM_ME_Data& me = GMCommon::getInstance()->mMe;
    eng::SecureStore* secrets = eng::SecureStore::getInstance();
    const bool available = secrets && secrets->isAvailable();
    if (!rememberOn()) {
        // Unticking the box takes effect here: the name is blanked and the password removed, which
        // also prevents an automatic login from them later.
        store->setStringForKey(kKeyUsername, "");
        if (available) secrets->remove(kSecretPassword);
    } else if (GMCommon::getInstance()->loginType == static_cast<int>(LoginKind::Account)) {
        store->setStringForKey(kKeyUsername, me.mUserName);
        // Without a protected store the password is simply not remembered.
        if (available) secrets->set(kSecretPassword, me.mPassword);
    }
    store->flush();
    cbHttpLoginFBResponse();
}

// The last step for all login kinds. A successful HTTP reply does not leave the screen by itself;
// the change to game selection waits in the success callback until the game server login is
// reported.
void GMLoginScene::cbHttpLoginFBResponse()
{
    GMSendData::getInstance()->setGMReconnect(false);
    connectToServer();
    setCallBackLoginSuccess([this] {
        GMCommon::replaceScene(this, GMRegistry::getInstance()->createScreen(GMRegistry::Screen::GameSelection));
    });
}

// Relies on readServerConfigResponse having stored the host and port, and on the access token
// being in the account record before the connection comes up.
void GMLoginScene::connectToServer()
{
    GMReconnectBase::getInstance();  // its policy sends the token login on every connection
    GMCommon* common = GMCommon::getInstance();
    SFSConnection::getInstance()->connectToServer(common->mServerGameHost, common->mServerGamePort);
}

// ---- failure dialogs ----

void GMLoginScene::showDialogLoginError(bool userEmpty, bool passEmpty, const std::string& message)
{
    if (getDialogWaitLogin()) getDialogWaitLogin()->Close();
    // Used only when the server sent no text. An empty name alone gives "login_fail_user", both
    // fields empty give "login_fail_user_pass", and with neither flag set the general text is
    // used.
    const char* key = userEmpty && passEmpty ? "login_fail_user_pass"
                      : userEmpty            ? "login_fail_user"
                      : passEmpty            ? "login_fail_pass"
                                             : "login_fail_content";
    showLoginEndDialog(text("login_fail_title"), message.empty() ? text(key) : message, nullptr);
}

// Reached when a login request got no answer at all, as opposed to an answer that could not be
// used.
void GMLoginScene::showDialogServerOff()
{
    if (getDialogWaitLogin()) getDialogWaitLogin()->Close();
    showLoginEndDialog(text("server_off_title"), text("server_off_content"), nullptr);
}

// For an answer that lacks a usable result or message, so there is no server text to show and the
// general connection text stands in for it.
void GMLoginScene::showDialogRegisterError()
{
    forceCloseAllDialog();
    showLoginEndDialog(text("register_fail_title"), text("connect_fail_content"), nullptr);
}

void GMLoginScene::showdialogRegisterSerVer(bool ok, const std::string& message)
{
    eng::ValueMap texts = eng::FileUtils::getInstance()->getValueMapFromFile(GMNameRules::kRegisterConfigPath);
    // On success the fixed key "0" is looked up; on refusal the server's message is itself the
    // key. A refusal with message "7" shows the text listed under "7", or a plain "7" if the list
    // has none.
    auto it = texts.find(ok ? std::string("0") : message);
    std::string content = it == texts.end() ? std::string() : it->second.asString();
    // A refusal the list does not know still tells the player something: the server's own words,
    // or the general connection text when it sent none.
    if (content.empty()) content = message.empty() ? text("connect_fail_content") : message;
    // Before the result is shown, not after, since it would close that dialog too. It also ends
    // the wait started by httpRegister.
    forceCloseAllDialog();
    showLoginEndDialog(text(ok ? "register_success_title" : "register_fail_title"), content, nullptr);
}

// ---- social logins ----

void GMLoginScene::callBackLoginWithFB(const std::string& first, const std::string& id, const std::string& name)
{
    // Copies of the three texts go to the main thread; nothing else is touched here.
    eng::Scheduler::performFunctionInMainThread([this, first, id, name] {
        // Both texts are required. If either is missing, as after a cancelled sign-in, the player
        // gets a message and the wait dialog is closed.
        if (!first.empty() && !id.empty()) {
            startNewLogin();
            // The first text becomes the social id and the plug-in's id becomes the avatar id,
            // each in the form its helper builds.
            httpLoginFB(GMCommon::buildEmailFacebook(GMTextCleaner::clean(first)), GMTextCleaner::clean(name),
                        GMCommon::buildIDFacebook(GMTextCleaner::clean(id)));
        } else {
            showGMToast(text("login_fb_fail"));
            if (getDialogWaitLogin()) getDialogWaitLogin()->Close();
        }
        if (mFacebookRetained) {
            // Pairs with the retain in onLoginFB. The request sent above holds its own reference
            // through sendLogin, so giving this one back does not end the screen while that login
            // is pending.
            mFacebookRetained = false;
            GMSDKFacebook::getInstance()->setCallBackLogin(nullptr);
            release();  // last: it may end the screen
        }
    });
}

// Google sign-in reuses the social login. The same cleaned id serves as social id and avatar id,
// and the third text from the plug-in is ignored.
void GMLoginScene::callBackLoginWithGooglePlus(const std::string& id, const std::string& name, const std::string&)
{
    // The lambda captures the texts by value, since the references passed in may be gone by the
    // time the main thread runs it.
    eng::Scheduler::performFunctionInMainThread([this, id, name] {
        if (!id.empty()) {
            startNewLogin();
            const std::string cleanId = GMTextCleaner::clean(id);
            httpLoginFB(cleanId, GMTextCleaner::clean(name), cleanId);
        } else {
            showGMToast(text("login_google_fail"));
            if (getDialogWaitLogin()) getDialogWaitLogin()->Close();
        }
    });
}
