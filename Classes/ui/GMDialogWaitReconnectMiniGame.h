// The small wait shown while the mini-game connection reconnects: spinner and message, no backdrop
// (the screen stays usable); each Show starts an attempt and a 12 s count that closes the mini games.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class GMDialogWaitReconnectMiniGame : public eng::Node
{
public:
    static constexpr float kTimeOut = 12.0f;

    static GMDialogWaitReconnectMiniGame* create();
    bool init() override;

    void Show();
    void Close();
    void ServerNotResponse();
    void callNewConnect();

private:
    eng::RefPtr<eng::Sprite> mSpinner;
};
