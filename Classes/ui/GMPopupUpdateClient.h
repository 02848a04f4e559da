// The update prompt of the login screen: a message box whose confirm call-back leads to the new
// version and, unless the update is forced, a close button.
#pragma once

#include "Classes/ui/GMBaseDialog.h"
#include "engine/base/RefPtr.h"

#include <functional>

class GMButtonFrame;
class GMButtonFrameWithLabel;

class GMPopupUpdateClient : public GMBaseDialog
{
public:
    ~GMPopupUpdateClient() override;
    static GMPopupUpdateClient* create(GMBaseScene* scene, bool closable);
    using GMBaseDialog::init;
    bool init(GMBaseScene* scene, bool closable);

    virtual std::function<void()> getCallBackOnConfirm() const { return mCallBackOnConfirm; }
    virtual void setCallBackOnConfirm(std::function<void()> callback) { mCallBackOnConfirm = std::move(callback); }
    virtual std::function<void()> getCallBackOnClose() const { return mCallBackOnClose; }
    virtual void setCallBackOnClose(std::function<void()> callback) { mCallBackOnClose = std::move(callback); }

    void Show() { show(); }
    // Pops out and removes the prompt after 0.15 s; the screen's dim layer goes at once.
    void onClose();

    GMButtonFrameWithLabel* getBtnConfirm() const { return mBtnConfirm.get(); }
    GMButtonFrame* getBtnClose() const { return mBtnClose.get(); }

protected:
    GMPopupUpdateClient();

private:
    std::function<void()> mCallBackOnConfirm;
    std::function<void()> mCallBackOnClose;
    eng::RefPtr<GMButtonFrameWithLabel> mBtnConfirm;
    eng::RefPtr<GMButtonFrame> mBtnClose;
};
