// The mini-game connection (floating mini games and small slots), log label "mini". Its loss and
// recovery reach the mini-game launcher as local events.
#pragma once

#include "Classes/core/SFSConnectionBase.h"
#include "Classes/core/Singleton.h"

class SFSConnectionMiniGame : public Singleton<SFSConnectionMiniGame>, public SFSConnectionBase
{
public:
    SFSConnectionMiniGame();

    void initServer() override;
    void disconnectToServer() override;

    bool getIsLogin() const { return mIsLogin; }
    void setIsLogin(bool login) { mIsLogin = login; }

protected:
    void onConnection(bool success) override;
    void onConnectionLost() override;

private:
    bool mIsLogin = false;
};
