// The full-screen wait shown while the main connection reconnects; 12 s without success drop both
// connections and bring the disconnected dialog. Every Show restarts the count.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/ui/Layout.h"

namespace eng {
class Sprite;
}

class GMDialogWaitReconnect : public eng::ui::Layout
{
public:
    ~GMDialogWaitReconnect() override;
    static constexpr float kTimeOut = 12.0f;

    static GMDialogWaitReconnect* create();
    bool init() override;

    void Show();
    void Close();
    void ServerNotResponse();
    void callNewConnect();

protected:
    GMDialogWaitReconnect();

private:
    eng::RefPtr<eng::Sprite> mSpinner;
};
