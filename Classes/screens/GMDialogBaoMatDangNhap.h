// The login security dialog: an account with a second factor answers the login with a
// challenge; here the player asks for the one-time code by SMS (or opens an authenticator app),
// types it and confirms, and the login screen repeats its login with the code.
#pragma once

#include "Classes/ui/GMDialogExtend.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/EditBoxDelegate.h"

#include <functional>
#include <string>

class GMButtonFrameWithLabel;
namespace eng {
class Label;
namespace ui {
class EditBox;
}
}  // namespace eng

class GMDialogBaoMatDangNhap : public GMDialogExtend, public eng::ui::EditBoxDelegate
{
public:
    using CodeCallback = std::function<void(const std::string&)>;

    ~GMDialogBaoMatDangNhap() override;
    static GMDialogBaoMatDangNhap* create(GMBaseScene* scene);
    bool init(GMBaseScene* scene) override;

    virtual CodeCallback getCallbackBaoMat() const { return callbackBaoMat; }
    virtual void setCallbackBaoMat(CodeCallback callback) { callbackBaoMat = std::move(callback); }
    // The challenge the code request answers: the user id and provisional token of the last −101
    // login reply.
    void setChallenge(double userId, const std::string& token);

    // Asks the account server to send the code by SMS; the button stays disabled once it has.
    void khoatGetOTP(GMButtonFrameWithLabel* button);
    void onOpenApp();
    void onConfirm();
    void refreshView() {}
    void editBoxReturn(eng::ui::EditBox*) override {}

    eng::ui::EditBox* getEditCode() const { return mEditCode; }
    GMButtonFrameWithLabel* getBtnRequest() const { return mBtnRequest; }
    GMButtonFrameWithLabel* getBtnOpenApp() const { return mBtnOpenApp; }
    GMButtonFrameWithLabel* getBtnConfirm() const { return mBtnConfirm; }

protected:
    GMDialogBaoMatDangNhap();

private:
    CodeCallback callbackBaoMat;
    double mChallengeUserId = 0;
    std::string mChallengeToken;  // never logged
    eng::ui::EditBox* mEditCode = nullptr;        // children of the dialog
    eng::Label* mLbExplain = nullptr;
    GMButtonFrameWithLabel* mBtnRequest = nullptr;
    GMButtonFrameWithLabel* mBtnOpenApp = nullptr;
    GMButtonFrameWithLabel* mBtnConfirm = nullptr;
};
