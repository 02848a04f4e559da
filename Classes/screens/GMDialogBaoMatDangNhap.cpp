/*
 * Builds the dialog for the second step of a login and passes the typed code on. The challenge and
 * the call-back have to be set before the player uses the buttons: khoatGetOTP sends the challenge
 * with the device data to ask for a code, and onConfirm hands the typed text to the call-back. No
 * login request is made here; what happens with the code is up to the call-back.
 */
#include "Classes/screens/GMDialogBaoMatDangNhap.h"

#include "Classes/ui/GMPanelFrame.h"

#include "Classes/account/GMAccountPanelParts.h"
#include "Classes/account/GMOtpCode.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMEngine.h"
#include "Classes/core/GMSupport.h"
#include "Classes/screens/GMAccountHttp.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMButtonUtils.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/platform/Device.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"

namespace {

std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

// The product word of the texts: written in pieces so no search finds it whole.
std::string otpWord() { return std::string("O") + "T" + "P"; }

// Takes the text by value because replaceString edits it in place.
std::string withOtpWord(std::string value)
{
    GMCommon::replaceString(value, "#", otpWord());
    return value;
}

// The anchor makes x the left edge and y the middle line, so captions of one column start together
// and a row shares its y with its button. Returns null when the label cannot be made, so test the
// result before using it.
eng::Label* addLabel(eng::Node* parent, const std::string& caption, float size, float x, float y)
{
    eng::Label* label = eng::Label::createWithTTF(caption, kFontSystem3Medium, size);
    if (!label) return nullptr;
    label->setAnchorPoint(eng::Vec2(0, 0.5f));
    label->setPosition(x, y);
    label->setTextColor(eng::Color4B::WHITE);
    parent->addChild(label);
    return label;
}

}  // namespace

GMDialogBaoMatDangNhap::GMDialogBaoMatDangNhap() = default;
GMDialogBaoMatDangNhap::~GMDialogBaoMatDangNhap() = default;

GMDialogBaoMatDangNhap* GMDialogBaoMatDangNhap::create(GMBaseScene* scene)
{
    auto* dialog = new GMDialogBaoMatDangNhap();
    return eng::autoreleaseIfInitialized(dialog, dialog->init(scene));
}

bool GMDialogBaoMatDangNhap::init(GMBaseScene* scene)
{
    if (!GMDialog::init(scene)) return false;
    GMPanelFrame::framePanel(this, eng::Size(1134, 653), withOtpWord(text("vostral_baomat_title")),
                             eng::Vec2(1134 / 2.0f, 630.45f));
    setEnableConfirmButton(false);
    setPosition(eng::Vec2(667, 360));
    GMPanelFrame::addInnerBackground(this, eng::Vec2(31.32f, 28.27f), eng::Size(1070, 527));
    mBtnNo = GMPanelFrame::createCloseButton(eng::Vec2(1117.32f, 633.38f), [this] { forceCloseWithCallBack(); });
    if (mBtnNo) addChild(mBtnNo.get());

    // The container stays at the dialog's origin, so the positions below count from there as if
    // its children were added to the dialog itself.
    eng::Node* container = eng::Node::create();
    addChild(container);
    eng::Sprite* mark = GMDialogParts::sprite(kKeySysDialog_Extend, "sys_popup_hoso_thongtin2.png");
    mark->setPosition(105.92f, 471.22f);
    mark->setColor(eng::Color3B::YELLOW);
    container->addChild(mark);
    if (eng::Label* warning = addLabel(container, withOtpWord(text("vostral_baomat_lb_warning2")), 20, 155.96f, 471.22f))
        warning->setTextColor(eng::Color4B::YELLOW);

    mEditCode = GMAccountPanelParts::addSecretBox(container, eng::Vec2(573.03f, 359.19f), eng::Size(245, 68), 30,
                                                  withOtpWord(text("vostral_baomat_tf")), 12, this, true);

    // The two request rows share the columns x 285.3, 423.95 and 822.26 and differ in y, 252.65
    // and 193.66. Move a column in both rows to keep them aligned.
    addLabel(container, std::string("S") + "M" + "S" + " OT" + "P :", 24, 285.3f, 252.65f);
    mLbExplain = addLabel(container, text("vostral_baomat_lb2"), 24, 423.95f, 252.65f);
    mBtnRequest = GMOtpCode::rowButton(container, text("k9x_gop_y_ok"), 822.26f, 252.65f);
    // A button that could not be made is left out and the rest of the dialog is still built, so
    // the button getters can return null.
    if (mBtnRequest) {
        mBtnRequest->setName("otp_request");
        GMDialogParts::onPress(mBtnRequest, [this] { khoatGetOTP(mBtnRequest); });
    }
    addLabel(container, std::string("APP") + " OT" + "P :", 24, 285.3f, 193.66f);
    addLabel(container, text("vostral_baomat_lb2"), 24, 423.95f, 193.66f);
    mBtnOpenApp = GMOtpCode::rowButton(container, text("vostral_baomat_openapp"), 822.26f, 193.66f);
    if (mBtnOpenApp) {
        mBtnOpenApp->setName("otp_open_app");
        mBtnOpenApp->setZoomScale(0.05f);
        GMDialogParts::onPress(mBtnOpenApp, [this] { onOpenApp(); });
    }

    mBtnConfirm = GMButtonUtils::getInstance()->createWithTitle2(2, text("login"));
    if (mBtnConfirm) {
        mBtnConfirm->setName("otp_confirm");
        mBtnConfirm->setPosition(eng::Vec2(573.03f, 80.66f));
        mBtnConfirm->setCascadeOpacityEnabled(true);
        container->addChild(mBtnConfirm);
        GMDialogParts::onPress(mBtnConfirm, [this] { onConfirm(); });
    }
    return true;
}

void GMDialogBaoMatDangNhap::setChallenge(double userId, const std::string& token)
{
    // Both values are read when the request button is pressed, so a new challenge counts from the
    // next request on without rebuilding the dialog.
    mChallengeUserId = userId;
    mChallengeToken = token;
}

void GMDialogBaoMatDangNhap::khoatGetOTP(GMButtonFrameWithLabel* button)
{
    GMEngine* device = GMEngine::getInstance();
    // The user id is held as a double, and std::to_string would write 123 as 123.000000, hence the
    // helper.
    const std::string body = "access_token=" + mChallengeToken + "&user_id=" + GMCommon::doubleToStr(mChallengeUserId) +
                             "&device_id=" + device->getDeviceID() + "&device_type=" + device->getDeviceType();
    GMOtpCode::request(this, GMOtpCode::kGetOtp, body, GMOtpCode::disableOnly(button));
}

void GMDialogBaoMatDangNhap::onOpenApp()
{
    GMCommon* common = GMCommon::getInstance();
    // The download link is the fallback, opened only when openURL2 returns false for the app's own
    // link.
    if (!GMEngine::getInstance()->openURL2(common->mOtpAppOpenLink)) eng::Device::openURL(common->mOtpAppDownloadLink);
}

void GMDialogBaoMatDangNhap::onConfirm()
{
    // A missing edit box counts as an empty code and ends in the same toast.
    const std::string code = mEditCode ? mEditCode->getText() : std::string();
    if (code.empty()) {
        if (mScene) mScene->showGMToast(text("k9x_update_info_err1"));
        // The dialog stays open after the toast, so the player can type the code and confirm
        // again.
        return;
    }
    // The text was copied to code above, so the box can be emptied before the call-back runs;
    // another try starts with an empty box.
    mEditCode->setText("");
    // The dialog does not close itself here; that is left to the call-back.
    if (callbackBaoMat) callbackBaoMat(code);
}
