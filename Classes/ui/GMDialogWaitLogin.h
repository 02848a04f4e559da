// The full-screen wait shown while a connection is made and the token login answered. 15 s after
// the first Show it closes and runs its expiry call-back; showing it again does not move that
// deadline.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/ui/Layout.h"

#include <functional>

class GMBaseScene;
namespace eng {
class Sprite;
}

class GMDialogWaitLogin : public eng::ui::Layout
{
public:
    ~GMDialogWaitLogin() override;
    static constexpr float kTimeOut = 15.0f;

    static GMDialogWaitLogin* create(GMBaseScene* scene);
    using eng::ui::Layout::init;
    bool init(GMBaseScene* scene);

    virtual std::function<void()> getCallbackExpire() const { return mCallbackExpire; }
    virtual void setCallbackExpire(std::function<void()> callback) { mCallbackExpire = std::move(callback); }

    void Show();
    void Close();
    // Runs the expiry call-back when there is one.
    void ServerNotResponse();
    // Drops the main connection and connects again, when the player holds an access token.
    void callNewConnect();

protected:
    GMDialogWaitLogin();

private:
    std::function<void()> mCallbackExpire;
    eng::RefPtr<eng::Sprite> mSpinner;
};
