// The password reset: the player names the account and its phone, has a one-time code sent by
// SMS (then the request is locked for 59 s), and sends the code with a new password.
#pragma once

#include "Classes/ui/GMDialogExtend.h"
#include "engine/ui/EditBoxDelegate.h"

#include <string>

class GMButtonFrame;
namespace eng {
class Label;
namespace ui {
class EditBox;
}
}  // namespace eng

class GMDialogForgotPass : public GMDialogExtend, public eng::ui::EditBoxDelegate
{
public:
    static constexpr char kScheduleKey[] = "update1s";

    ~GMDialogForgotPass() override;
    static GMDialogForgotPass* create(GMBaseScene* scene);
    bool init(GMBaseScene* scene) override;

    // The get-code button: both the account and the phone are needed.
    void onGetCode();
    void khoatGetOTPByUserNameAndPhoze(const std::string& account, const std::string& phone);
    void khoatSetPassByNameAndPhoze(const std::string& account, const std::string& phone, const std::string& code,
                                    const std::string& newPassword);
    void callbackButtonconFirm();
    // One second of the get-code lock.
    // Whether the lower-cased text holds anything but ASCII letters, digits, "_" and ".".
    static bool checkSpecialChar(const std::string& value);
    void editBoxReturn(eng::ui::EditBox*) override {}

    eng::ui::EditBox* getEditAccount() const { return mEditAccount; }
    eng::ui::EditBox* getEditPhone() const { return mEditPhone; }
    eng::ui::EditBox* getEditCode() const { return mEditCode; }
    eng::ui::EditBox* getEditNewPassword() const { return mEditNewPassword; }
    GMButtonFrame* getBtnGetCode() const { return mBtnGetCode; }
    eng::Label* getLbCaption() const { return mLbCaption; }
    GMButtonFrame* getBtnConfirm() const { return mBtnConfirm; }

protected:
    GMDialogForgotPass();

private:
    std::string mCaption;  // the get-code button's own text
    eng::ui::EditBox* mEditAccount = nullptr;  // children of their rows
    eng::ui::EditBox* mEditPhone = nullptr;
    eng::ui::EditBox* mEditCode = nullptr;
    eng::ui::EditBox* mEditNewPassword = nullptr;
    GMButtonFrame* mBtnGetCode = nullptr;       // children of the dialog
    eng::Label* mLbCaption = nullptr;           // child of the get-code button; its tag counts down
    GMButtonFrame* mBtnConfirm = nullptr;
};
