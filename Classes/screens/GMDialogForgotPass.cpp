/*
 * Runs a password reset as two separate requests made from one dialog. The get-code button reads
 * the account and phone and posts them for an SMS code; the confirm button checks all four fields,
 * posts them with the code and new password, and closes the dialog at once. Both requests carry
 * the device id and type beside the account. The outcome of the reset arrives after the close, so
 * its handler holds a reference to the dialog and reports through the engine.
 */
#include "Classes/screens/GMDialogForgotPass.h"

#include "Classes/account/GMOtpCode.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMEngine.h"
#include "Classes/core/GMTextCleaner.h"
#include "Classes/screens/GMAccountHttp.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMButtonUtils.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMInputRow.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/EditBox.h"

#include <cstdio>

namespace {

constexpr float kRowWidth = 450.0f;
constexpr float kRowHeight = 60.0f;
// 450 - 185 leaves 265 for the code field, because that row shares its line with the 155 wide
// get-code button.
constexpr float kCodeRowWidth = kRowWidth - 185.0f;

std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }
std::string cashText(const char* key) { return GMCommon::getInstance()->getRevedozForKey(key); }

}  // namespace

GMDialogForgotPass::GMDialogForgotPass() = default;
GMDialogForgotPass::~GMDialogForgotPass() = default;

GMDialogForgotPass* GMDialogForgotPass::create(GMBaseScene* scene)
{
    auto* dialog = new GMDialogForgotPass();
    // init runs while the arguments are evaluated, so the helper receives the object together with
    // its outcome.
    return eng::autoreleaseIfInitialized(dialog, dialog->init(scene));
}

bool GMDialogForgotPass::init(GMBaseScene* scene)
{
    if (!GMDialog::init(scene)) return false;
    // The base dialog's own close and confirm buttons are switched off because this dialog adds
    // its own further down.
    setEnableCloseButton(false);
    setEnableConfirmButton(false);
    setGMTitle(text("forgot_pass_title"));
    // Kept as a member because it is used twice: as the label's first text and as the caption
    // handed to the countdown. It has to be set before the label is made below.
    mCaption = cashText("revedoz_040");

    mBtnNo = GMButtonFrameWithLabel::create(kKeySysDialog, "sys_close2.png", kKeySysDialog, "sys_close2.png");
    if (mBtnNo) {
        mBtnNo->setPosition(eng::Vec2(945.58f, 478.25f));
        addChild(mBtnNo.get());
        GMDialogParts::onPress(mBtnNo.get(), [this] { forceCloseWithCallBack(); });
    }

    const float centre = getContentSize().width / 2;
    const float rowLeft = centre - kRowWidth / 2;
    // Adds one input row and returns its edit box. The result may be null, so each use below tests
    // it first; the handlers then read a null box as an empty field.
    auto row = [this](float x, float y, float width, int maxLength, const std::string& placeholder) {
        return GMInputRow::add(this, kKeyRes, "res_bg_input_new2.png", x, y, 50, 24, maxLength, placeholder, this,
                               eng::Size(width, kRowHeight));
    };
    mEditAccount = row(centre, 373.27f, kRowWidth, 20, text("username_field"));
    if (mEditAccount) mEditAccount->setInputFlag(eng::ui::EditBox::InputFlag::SENSITIVE);
    mEditPhone = row(centre, 298.27f, kRowWidth, 50, cashText("edit_info_tf2"));
    if (mEditPhone) {
        mEditPhone->setInputMode(eng::ui::EditBox::InputMode::NUMERIC);
        mEditPhone->setInputFlag(eng::ui::EditBox::InputFlag::SENSITIVE);
    }
    // x is the middle of the row, so rowLeft + 265 / 2 lines its left edge up with the other rows.
    // It runs from centre - 225 to centre + 40, which keeps clear of the button on its right.
    mEditCode = row(rowLeft + kCodeRowWidth / 2, 223.27f, kCodeRowWidth, 50, cashText("revedoz_039"));
    if (mEditCode) {
        // With the anchor at the middle of the left edge, the position below is where the box
        // starts inside its row: 25 from the left and 30 up, half of the row's 60.
        mEditCode->setAnchorPoint(eng::Vec2(0, 0.5f));
        mEditCode->setPosition(eng::Vec2(25, kRowHeight / 2));
        mEditCode->setInputMode(eng::ui::EditBox::InputMode::NUMERIC);
        mEditCode->setInputFlag(eng::ui::EditBox::InputFlag::SENSITIVE);
    }
    mEditNewPassword = row(centre, 148.27f, kRowWidth, 20, text("change_pass_tf2"));
    if (mEditNewPassword) mEditNewPassword->setInputFlag(eng::ui::EditBox::InputFlag::PASSWORD);

    mBtnGetCode = GMButtonFrame::create(kKeyRes, "res_btn_1.png", kKeyRes, "res_btn_1.png");
    if (mBtnGetCode) {
        mBtnGetCode->setName("get_code");
        mBtnGetCode->setScale9Enabled(true);
        mBtnGetCode->setContentSize(eng::Size(155, kRowHeight));
        // Anchored at its right edge, so x is where the button ends: centre + 227. Being 155 wide
        // it starts at centre + 72, a gap of 32 after the code row.
        mBtnGetCode->setAnchorPoint(eng::Vec2(1, 0.5f));
        mBtnGetCode->setPosition(eng::Vec2(centre + kRowWidth / 2 + 2, 223.27f));
        addChild(mBtnGetCode);
        mLbCaption = eng::Label::createWithTTF(mCaption, kFontSystem3Bold, 24);
        if (mLbCaption) {
            mLbCaption->enableOutline(eng::Color4B(120, 77, 61, 150), 2);
            mLbCaption->setAlignment(eng::TextHAlignment::CENTER);
            mLbCaption->setPosition(155 / 2.0f, kRowHeight / 2);
            mBtnGetCode->addChild(mLbCaption);
        }
        GMDialogParts::onPress(mBtnGetCode, [this] { onGetCode(); });
    }

    GMButtonFrameWithLabel* confirm = GMButtonUtils::getInstance()->createConfirm2();
    if (confirm) {
        confirm->setName("forgot_confirm");
        confirm->setPosition(eng::Vec2(centre, 54.17f));
        addChild(confirm);
        GMDialogParts::onPress(confirm, [this] { callbackButtonconFirm(); });
        // Stays null when the button could not be made, so users of getBtnConfirm have to allow
        // for that.
        mBtnConfirm = confirm;
    }
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    setPosition(visible.width / 2, visible.height / 2);
    return true;
}

void GMDialogForgotPass::onGetCode()
{
    // The text is cleaned before it is tested, so input of which cleaning leaves nothing counts as
    // empty and brings up the toast instead of a request.
    const std::string account = mEditAccount ? GMTextCleaner::clean(mEditAccount->getText()) : std::string();
    const std::string phone = mEditPhone ? GMTextCleaner::clean(mEditPhone->getText()) : std::string();
    if (account.empty() || phone.empty()) {
        if (mScene) mScene->showGMToast(cashText("k9x_RevedozNode6_1"));
        return;
    }
    khoatGetOTPByUserNameAndPhoze(account, phone);
}

// Expects both values to be cleaned and non-empty already; it makes no check of its own.
void GMDialogForgotPass::khoatGetOTPByUserNameAndPhoze(const std::string& account, const std::string& phone)
{
    GMEngine* device = GMEngine::getInstance();
    const std::string body = "username=" + account + "&device_id=" + device->getDeviceID() +
                             "&device_type=" + device->getDeviceType() + "&phone=" + phone;
    // The request is given what countdown builds from the label, the button, its normal caption
    // and the schedule key. This method itself neither disables the button nor changes its text.
    GMOtpCode::request(this, "smsfogotpassword", body,
                       GMOtpCode::countdown(this, mLbCaption, mBtnGetCode, mCaption, kScheduleKey));
}

bool GMDialogForgotPass::checkSpecialChar(const std::string& value)
{
    // toLower changes its argument in place, so it works on a copy; the account is later sent in
    // the case the player typed.
    std::string lower = value;
    GMCommon::toLower(lower);
    return GMCommon::IsSpecialCharacter(lower);
}

// Stops at the first failing check, so one press shows at most one toast. The account has its own
// three messages and is judged before the other fields are even read; those three share one
// message.
void GMDialogForgotPass::callbackButtonconFirm()
{
    auto toast = [this](const std::string& message) {
        if (mScene) mScene->showGMToast(message);
    };
    auto typed = [](const eng::ui::EditBox* box) { return box ? GMTextCleaner::clean(box->getText()) : std::string(); };
    const std::string account = typed(mEditAccount);
    if (account.empty()) return toast(text("forgot_pass_err1"));
    // At least six bytes are needed: "abcde" is turned away here, "abcdef" goes on to the
    // character check.
    if (account.size() <= 5) return toast(text("forgot_pass_err2"));
    if (checkSpecialChar(account)) return toast(text("forgot_pass_err3"));
    const std::string phone = typed(mEditPhone);
    const std::string code = typed(mEditCode);
    const std::string password = typed(mEditNewPassword);
    if (phone.empty() || code.empty() || password.empty()) return toast(cashText("k9x_RevedozNode6_1"));
    khoatSetPassByNameAndPhoze(account, phone, code, password);
    // Closes without waiting for the reply.
    forceCloseWithCallBack();
}

void GMDialogForgotPass::khoatSetPassByNameAndPhoze(const std::string& account, const std::string& phone,
                                                    const std::string& code, const std::string& newPassword)
{
    GMEngine* device = GMEngine::getInstance();
    const std::string body = "username=" + account + "&device_id=" + device->getDeviceID() + "&device_type=" +
                             device->getDeviceType() + "&phone=" + phone + "&otp=" + code + "&newpass=" + newPassword;
    // The handler's copy of this reference keeps the dialog alive until the reply has been dealt
    // with, although it was closed right after the post. A plain this could be dangling by then.
    eng::RefPtr<GMDialogForgotPass> self(this);
    GMAccountHttp::postOtpCall(this, "smsresetpassword", body, [self](const GMAccountHttp::Reply& reply) {
        // Anything but 1 is a failure: the server's message is shown and the typed fields are left
        // alone.
        if (reply.getInt("result") != 1) {
            GMEngine::getInstance()->displayMessage(reply.getText("msg"));
            return;
        }
        // A success reply may come without a message; the local text then stands in for it.
        GMEngine::getInstance()->displayMessage(reply.hasText("msg") ? reply.getText("msg")
                                                                     : cashText("forgot_pass_cuccess"));
        for (eng::ui::EditBox* box : {self->mEditAccount, self->mEditPhone, self->mEditCode, self->mEditNewPassword})
            if (box) box->setText("");
        self->forceCloseWithCallBack();
    });
}
