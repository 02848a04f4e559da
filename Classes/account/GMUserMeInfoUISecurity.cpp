// The profile's two phone layers: login security (a one-time code on every login, switched on or
// off with a code) and the account's activation with a phone number.
#include "Classes/account/GMUserMeInfoUI.h"

#include "Classes/account/GMAccountPanelParts.h"
#include "Classes/account/GMOtpCode.h"
#include "Classes/account/GMProfileText.h"

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMEngine.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSupport.h"
#include "Classes/core/GMTextCleaner.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMButtonUtils.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/platform/Device.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/EditBox.h"

#include <cstdio>

namespace {

const eng::Color4B kGreen(33, 236, 33, 255);

// Captions come from two lookups in GMCommon: text() reads getStringforKey and cash() reads
// getRevedozForKey. A key has to go to its own helper; "register", for instance, is read through
// text() and "phone_null" through cash().
std::string text(const std::string& key) { return GMCommon::getInstance()->getStringforKey(key); }
std::string cash(const std::string& key) { return GMCommon::getInstance()->getRevedozForKey(key); }

// The name of the code kind, written in pieces so that it is read as the word the texts mean.
std::string codeWord() { return std::string("O") + "T" + "P"; }

// A null box reads as an empty string, so the emptiness tests in the submit methods also cover a
// box that was never made.
std::string typed(const eng::ui::EditBox* box) { return box ? GMTextCleaner::clean(box->getText()) : std::string(); }

// The vertical anchor is fixed at 0.5, so y is the middle of the line. anchorX decides which way
// text grows from x: 0 to the right, 1 to the left, 0.5 both ways.
eng::Label* addLabel(eng::Node* parent, const std::string& caption, const char* font, float size, float x, float y,
                     float anchorX, const eng::Color4B& colour = eng::Color4B::WHITE)
{
    eng::Label* label = GMDialogParts::label(caption, font, size);
    label->setAnchorPoint(eng::Vec2(anchorX, 0.5f));
    label->setPosition(x, y);
    label->setTextColor(colour);
    parent->addChild(label);
    return label;
}

// Returns null when the button can't be made, so callers test the result before naming it or
// attaching a press handler.
GMButtonFrameWithLabel* addSmallButton(eng::Node* parent, const std::string& title, float x, float y)
{
    GMButtonFrameWithLabel* button = GMButtonFrameWithLabel::create(kKeyRes, "res_btn_1.png", kKeyRes, "res_btn_1.png");
    if (!button) return nullptr;
    button->setTitleFontName(kFontSystem3Bold);
    button->setTitleFontSize(22);
    button->setTitleText(title);
    button->setTitleOutline(eng::Color4B(120, 77, 61, 150), 1);
    button->setPosition(eng::Vec2(x, y));
    parent->addChild(button);
    return button;
}

eng::ui::EditBox* codeBox(eng::Node* parent, float x, float y, const eng::Size& size, int maxLength,
                          const std::string& placeholder, eng::ui::EditBoxDelegate* delegate)
{
    return GMAccountPanelParts::addSecretBox(parent, eng::Vec2(x, y), size, 30, placeholder, maxLength, delegate, true);
}

GMButtonFrame* addBack(eng::Node* layer, std::function<void()> back)
{
    GMButtonFrame* button = GMButtonFrame::create(kKeyRes, "res_button_back.png");
    if (!button) return nullptr;
    button->setPosition(eng::Vec2(76.35f, 620.85f));
    layer->addChild(button);
    GMDialogParts::onPress(button, std::move(back));
    return button;
}

}  // namespace

// ---- login security ----

void GMUserMeInfoUI::initBaomatCap2()
{
    // The layer is built hidden and is swapped with the tabs by showTabs. The status and button
    // captions set below are only starting values: openLoginSecurity calls showSecurityState on
    // every opening to match them to the current flag.
    mSecurityLayer = eng::Node::create();
    mSecurityLayer->setVisible(false);
    addChild(mSecurityLayer);
    addBack(mSecurityLayer, [this] { showTabs(mSecurityLayer, true); });

    eng::Sprite* mark = GMDialogParts::sprite(kKeySysDialog_Extend, "sys_popup_hoso_thongtin2.png");
    mark->setColor(eng::Color3B::YELLOW);
    mark->setPosition(199.42f, 481.22f);
    mSecurityLayer->addChild(mark);
    addLabel(mSecurityLayer, cash("vostral_baomat_lb_warning"), kFontSystem3Medium, 20, 249.46f, 481.22f, 0,
             eng::Color4B::YELLOW);
    addLabel(mSecurityLayer, cash("vostral_baomat_lb_trangthai"), kFontSystem3Medium, 24, 368.8f, 420.7f, 0);
    mSecurityStatus = addLabel(mSecurityLayer, cash("vostral_baomat_lb_trangthai01"), kFontSystem3Medium, 24,
                               687.13f, 420.7f, 0);

    std::string placeholder = text("vostral_baomat_tf");
    // The placeholder text carries a "#" where the code word belongs; a text without that mark is
    // shown without the word.
    GMCommon::replaceString(placeholder, "#", codeWord());
    mSecurityCode = codeBox(mSecurityLayer, 656.53f, 339.19f, eng::Size(245, 68), 12, placeholder, this);

    addLabel(mSecurityLayer, std::string("S") + "M" + "S " + codeWord() + " :", kFontSystem3Medium, 24, 368.8f,
             262.65f, 0);
    addLabel(mSecurityLayer, text("vostral_baomat_lb2"), kFontSystem3Medium, 24, 507.45f, 262.65f, 0);
    mSecuritySms = addSmallButton(mSecurityLayer, text("k9x_gop_y_ok"), 905.76f, 262.65f);
    if (mSecuritySms) {
        mSecuritySms->setName("security_sms");
        // The press passes its own button on, because khoatGetOTP builds the reaction that
        // disables it.
        GMDialogParts::onPress(mSecuritySms, [this] { khoatGetOTP(mSecuritySms); });
    }
    addLabel(mSecurityLayer, "APP " + codeWord() + " :", kFontSystem3Medium, 24, 368.8f, 203.66f, 0);
    addLabel(mSecurityLayer, text("vostral_baomat_lb2"), kFontSystem3Medium, 24, 507.45f, 203.66f, 0);
    if (GMButtonFrameWithLabel* app = addSmallButton(mSecurityLayer, text("vostral_baomat_openapp"), 905.76f, 203.66f))
        GMDialogParts::onPress(app, [this] { onOpenAuthenticator(); });

    // One button serves both directions. Its handler is the same for switching on and off;
    // onLoginSecuritySubmit picks the request from the flag at the moment of the press.
    mSecurityAction = GMButtonUtils::getInstance()->createWithTitle2(2, text("register"));
    if (mSecurityAction) {
        mSecurityAction->setName("security_action");
        mSecurityAction->setPosition(eng::Vec2(656.53f, 90.66f));
        mSecurityLayer->addChild(mSecurityAction);
        GMDialogParts::onPress(mSecurityAction, [this] { onLoginSecuritySubmit(); });
    }
}

// Redraws the status line and the action title from the flag held in GMSupport, with no copy kept
// in the panel. Callers that change the flag must do so before calling this, or the old state is
// drawn again.
void GMUserMeInfoUI::showSecurityState()
{
    const bool on = GMSupport::getInstance()->getSudungBaoMatDangNhap();
    if (mSecurityStatus) {
        mSecurityStatus->setString(cash(on ? "vostral_baomat_lb_trangthai02" : "vostral_baomat_lb_trangthai01"));
        mSecurityStatus->setTextColor(on ? kGreen : eng::Color4B::WHITE);
    }
    if (mSecurityAction) mSecurityAction->setTitleText(text(on ? "vostral_baomat_huydk" : "register"));
}

void GMUserMeInfoUI::openLoginSecurity()
{
    showTabs(mSecurityLayer, false);
    // Clears what was typed on an earlier visit, since the layer is kept between openings.
    if (mSecurityCode) mSecurityCode->setText("");
    showSecurityState();
}

void GMUserMeInfoUI::onLoginSecuritySubmit()
{
    const std::string code = typed(mSecurityCode);
    if (code.empty()) {
        if (mScene) mScene->showGMToast(text("k9x_update_info_err1"));
        return;
    }
    // No null test is needed here: a missing box would have read as empty and returned above. The
    // box is emptied before the reply is known, so a refused code has to be typed again.
    mSecurityCode->setText("");
    // This is the flag that showSecurityState used for the button title, so the request matches
    // what the button says. The flag itself changes only in the reply handlers, after success.
    if (GMSupport::getInstance()->getSudungBaoMatDangNhap()) GMSendData::getInstance()->requestBaoMAtDangNhapHuy(code);
    else GMSendData::getInstance()->requestBaoMAtDangNhapDangky(code);
    // The waiting dialog stays up until one of the two reply handlers closes it, which they do
    // first, on success and on failure alike.
    if (mScene) mScene->showDialogWaiting(true);
}

// Differs from khoatGetOTPByPhoze in its reaction: the button is only disabled, with no countdown,
// and no number is remembered because login security doesn't change the account's phone.
void GMUserMeInfoUI::khoatGetOTP(GMButtonFrameWithLabel* button)
{
    // Disabled for as long as the profile lives: one code per page.
    GMOtpCode::requestForAccount(mScene, this, "", GMOtpCode::disableOnly(button));
}

void GMUserMeInfoUI::onOpenAuthenticator()
{
    GMCommon* common = GMCommon::getInstance();
    // The download link is opened only when openURL2 returns false for the app's own link.
    if (!GMEngine::getInstance()->openURL2(common->mOtpAppOpenLink)) eng::Device::openURL(common->mOtpAppDownloadLink);
}

void GMUserMeInfoUI::onGMEventBaoMatDangNhapDangKy(const GMJsonMessage& message)
{
    if (mScene) mScene->forceCloseAllDialog();
    // A refusal shows the message's own text and leaves the flag and the layer as they were, so
    // the player can try again with another code.
    if (!message.getSuccess()) {
        if (mScene) mScene->showGMToast(message.readDataReceiver());
        return;
    }
    if (mScene) mScene->showGMToast(text("vostral_baomat_dangky_ok"));
    // The flag goes first because showSecurityState reads it back: from here the layer shows the
    // "on" status in green and the button offers to cancel.
    GMSupport::getInstance()->setSudungBaoMatDangNhap(true);
    showSecurityState();
}

// Counterpart of the registration reply: success clears the flag and redraws, while a refusal
// leaves login security switched on.
void GMUserMeInfoUI::onGMEventBaoMatDangNhapHuy(const GMJsonMessage& message)
{
    if (mScene) mScene->forceCloseAllDialog();
    if (!message.getSuccess()) {
        if (mScene) mScene->showGMToast(message.readDataReceiver());
        return;
    }
    if (mScene) mScene->showGMToast(text("vostral_baomat_huy_ok"));
    GMSupport::getInstance()->setSudungBaoMatDangNhap(false);
    showSecurityState();
}

// ---- activation ----

void GMUserMeInfoUI::initKHoat()
{
    mActivationLayer = eng::Node::create();
    mActivationLayer->setVisible(false);
    addChild(mActivationLayer);
    addBack(mActivationLayer, [this] { showTabs(mActivationLayer, true); });
    // The positions below hang on the panel's width, so the content size must be set before this
    // method runs.
    const float centre = getContentSize().width / 2;

    // Anchored at its right edge, so the caption ends at centre + 1 while the number below starts
    // at centre + 6. The gap of 5 stays the same however long either text is.
    eng::Label* caption = addLabel(mActivationLayer, cash("edit_info_tf2") + " : ", kFontSystem3Bold, 28, centre + 1,
                                   503.21f, 1);
    (void)caption;
    mActivationPhone = addLabel(mActivationLayer, cash("phone_null"), kFontSystem3Bold, 28, centre + 6, 503.21f, 0,
                                eng::Color4B(255, 219, 87, 255));
    eng::Label* note = addLabel(mActivationLayer, cash("baomat_note"), kFontSystem3Italic, 18, centre, 450, 0.5f,
                                eng::Color4B(92, 255, 206, 255));
    note->setMaxLineWidth(700);
    note->setVisible(false);

    mActivationPhoneBox = codeBox(mActivationLayer, centre, 384.33f, eng::Size(400, 68), 50, cash("edit_info_tf2"), this);
    mActivationCodeBox = codeBox(mActivationLayer, centre, 288.96f, eng::Size(400, 68), 50, cash("revedoz_039"), this);

    // Kept as a member because the countdown needs the button's resting caption each time a code
    // is requested.
    mActivationCaptionRest = cash("revedoz_040");
    mActivationCodeButton = GMButtonFrameWithLabel::create(kKeyRes, "res_btn_1.png", kKeyRes, "res_btn_1.png");
    if (mActivationCodeButton) {
        mActivationCodeButton->setName("activation_code");
        mActivationCodeButton->setPosition(eng::Vec2(centre + 320, 288.96f));
        mActivationLayer->addChild(mActivationCodeButton);
        const eng::Size size = mActivationCodeButton->getContentSize();
        // The caption is a label of its own on the button, not the button's title, so that it can
        // be handed to the countdown separately from the button.
        mActivationCaption = addLabel(mActivationCodeButton, mActivationCaptionRest, kFontSystem3Medium, 24,
                                      size.width / 2, size.height / 2, 0.5f);
        mActivationCaption->setAlignment(eng::TextHAlignment::CENTER);
        GMDialogParts::onPress(mActivationCodeButton, [this] { onActivationCodeButton(); });
    }
    GMButtonFrameWithLabel* confirm = GMButtonFrameWithLabel::create(kKeyRes, "res_btn_2.png", kKeyRes, "res_btn_2.png");
    if (confirm) {
        confirm->setName("activation_confirm");
        confirm->setTitleFontName(kFontSystem3Bold);
        confirm->setTitleFontSize(28);
        confirm->setTitleText(cash("khoat_user_btn"));
        confirm->setPosition(eng::Vec2(centre, 115.67f));
        mActivationLayer->addChild(confirm);
        GMDialogParts::onPress(confirm, [this] { onActivationOtpSubmit(); });
    }
}

void GMUserMeInfoUI::cbKHoatAccount()
{
    // An activated account gets a toast and never reaches the layer. For the others the layer
    // opens with both boxes as they were left, unlike login security, which clears its code.
    if (GMCommon::getInstance()->mMe.mActivated) {
        if (mScene) mScene->showGMToast(cash("khoat_user_kichhoat_ok"));
        return;
    }
    showTabs(mActivationLayer, false);
}

void GMUserMeInfoUI::onActivationCodeButton()
{
    const std::string phone = typed(mActivationPhoneBox);
    if (phone.empty()) {
        if (mScene) mScene->showGMToast(cash("khoat_user_desc1"));
        return;
    }
    khoatGetOTPByPhoze(phone);
}

void GMUserMeInfoUI::khoatGetOTPByPhoze(const std::string& phone)
{
    GMOtpCode::Reaction countdown = GMOtpCode::countdown(this, mActivationCaption, mActivationCodeButton,
                                                         mActivationCaptionRest, kCountdownKey);
    // The callback may run after the panel has been closed, so it holds a counted reference; a
    // bare this could dangle by then. The phone is captured by value for the same reason.
    eng::RefPtr<GMUserMeInfoUI> self(this);
    GMOtpCode::requestForAccount(mScene, this, phone, [self, phone, countdown] {
        // The code went to this number: a successful activation binds it, whatever the box holds then.
        self->mCodePhone = phone;
        countdown();
    });
}

void GMUserMeInfoUI::onActivationOtpSubmit()
{
    const std::string phone = typed(mActivationPhoneBox), code = typed(mActivationCodeBox);
    if (phone.empty() || code.empty()) {
        if (mScene) mScene->showGMToast(cash("k9x_RevedozNode6_1"));
        return;
    }
    // The request below carries only the code, so the number is set aside here, before sending,
    // for onGMEventKHoatSuccess to store. If a code went to number A and the box now holds B, A is
    // kept; B is used only when no code request has succeeded in this panel.
    mPendingPhone = mCodePhone.empty() ? phone : mCodePhone;
    GMSendData::getInstance()->kHoatVerifyOTP(code);
    if (mScene) mScene->showDialogWaiting(true);
}

void GMUserMeInfoUI::onGMEventKHoatSuccess(const GMJsonMessage& message)
{
    // Closing the dialogs comes before the success test, so the waiting dialog goes away after a
    // refusal too. The reply's text is shown in both cases.
    if (mScene) mScene->forceCloseAllDialog();
    const std::string said = message.readDataReceiver();
    if (mScene) mScene->showGMToast(said);
    if (!message.getSuccess()) return;
    GM_ME_Data& me = GMCommon::getInstance()->mMe;
    // From now on cbKHoatAccount answers with its toast. The number is written to the shared own
    // record and to this panel's copy, so both agree with the labels.
    me.mActivated = 1;
    me.mPhone = mPendingPhone;
    mInfo.phone = mPendingPhone;
    if (mActivationPhone) mActivationPhone->setString(mPendingPhone);
    // The personal page shows the number masked, while the activation layer above shows it in
    // full.
    if (mPhoneLabel) mPhoneLabel->setString(GMProfileText::maskPhone(mPendingPhone));
    // Returning to the tabs before closing matters because the panel is reused: the next opening
    // then starts on the tabs.
    showTabs(mActivationLayer, true);
    // The close is left to the scheduler instead of running inside this reply handler. The
    // qualified call picks the base version, which closes the panel; the override steps back from
    // a sub-layer first.
    scheduleOnce([this](float) { GMLargePanel::forceCloseWithCallBack(); }, 0, kCloseKey);
}
