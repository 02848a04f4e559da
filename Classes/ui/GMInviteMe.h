// The table-invitation box: a message box whose cancel place holds a decline button, with a tick
// that turns the decline into declining every later invitation.
#pragma once

#include "Classes/ui/GMDialog.h"

class GMCheckBoxFrame;

class GMInviteMe : public GMDialog
{
public:
    ~GMInviteMe() override;
    static GMInviteMe* create(GMBaseScene* scene);
    bool init(GMBaseScene* scene) override;

    virtual std::function<void()> getCallBackOnDeline() const { return mCallBackOnDeline; }
    virtual void setCallBackOnDeline(std::function<void()> callback) { mCallBackOnDeline = std::move(callback); }
    virtual bool getDecline() const { return mDecline; }
    virtual void setDecline(bool decline) { mDecline = decline; }

    GMButtonFrameWithLabel* getBtnDecline() const { return mBtnDecline.get(); }
    GMCheckBoxFrame* getTick() const { return mTick.get(); }

protected:
    GMInviteMe();

private:
    std::function<void()> mCallBackOnDeline;
    bool mDecline = false;
    eng::RefPtr<GMButtonFrameWithLabel> mBtnDecline;
    eng::RefPtr<GMCheckBoxFrame> mTick;
};
