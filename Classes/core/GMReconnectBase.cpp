#include "Classes/core/GMReconnectBase.h"

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/SFSConnection.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"

namespace {

GMBaseScene* runningScreen()
{
    return dynamic_cast<GMBaseScene*>(eng::Director::getInstance()->getRunningScene());
}

}  // namespace

GMReconnectBase::GMReconnectBase() : mLastStamp(eng::Clock::monotonicMillis()) {}

void GMReconnectBase::onCreate()
{
    // A connection is only half a success: the attempts and the clock are cleared by the token
    // login's reply (loginSucceeded), so a server that accepts and then drops does not keep the
    // client reconnecting for ever.
    SFSConnection::getInstance()->setReconnectHandlers([this] { connectSuccess(); },
                                                       [this] { reconnectToServerIpv4Ipv6(); });
}

void GMReconnectBase::connectToGameServer()
{
    GMCommon* common = GMCommon::getInstance();
    SFSConnection::getInstance()->connectToServer(common->mServerGameHost, common->mServerGamePort);
}

void GMReconnectBase::reconnectToServer()
{
    SFSConnection::getInstance()->disconnectToServer();
    GMBaseScene* screen = runningScreen();
    if (!screen || screen->getSocketEXPIRE()) return;

    int64_t now = eng::Clock::monotonicMillis();
    if (now - mLastStamp > kExpireMillis) {
        screen->showDialogSocketExpire();
        return;
    }
    mLastStamp = now;
    if (mAttempts >= kMaxAttempts) {
        screen->showDialogDisconnect();
        return;
    }
    eng::log("GMReconnectBase::reconnectToServer:: request");
    ++mAttempts;
    connectToGameServer();
    mReconnecting = true;
    // After the token login that follows, the player starts again from game selection.
    screen->setCallBackLoginSuccess([screen] {
        eng::RefPtr<GMBaseScene> keep(screen);
        GMCommon::replaceScene(screen, GMRegistry::getInstance()->createScreen(GMRegistry::Screen::GameSelection));
    });
    screen->showDialogWaitingReconnect();
}

void GMReconnectBase::reconnectToServerIpv4Ipv6()
{
    eng::log("GMReconnectBase::reconnectToServerIpv4Ipv6::%d", mFamilyRetries);
    if (mFamilyRetries >= kMaxFamilyRetries) {
        mFamilyRetries = 0;
        if (GMBaseScene* screen = runningScreen()) screen->showDialogDisconnect();
        return;
    }
    ++mFamilyRetries;
    connectToGameServer();
}

void GMReconnectBase::connectSuccess()
{
    eng::log("GMReconnectBase::reconnectToServer:: success");
    mReconnecting = false;
    const GM_ME_Data& me = GMCommon::getInstance()->mMe;
    GMSendData::getInstance()->loginWithToken(me.mUserName, me.mAccessToken);
    // A connection that came up ends the run of failed connects over the other IP family.
    mFamilyRetries = 0;
}

void GMReconnectBase::loginSucceeded() { reset(); }

void GMReconnectBase::reset()
{
    mAttempts = 0;
    mLastStamp = eng::Clock::monotonicMillis();
}
