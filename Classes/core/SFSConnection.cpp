#include "Classes/core/SFSConnection.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMReconnectBase.h"
#include "engine/base/Log.h"

SFSConnection::SFSConnection() : SFSConnectionBase("SFSConnection", "base") {}

void SFSConnection::killConnection()
{
    if (mClient) mClient->KillConnection();
}

void SFSConnection::setReconnectHandlers(std::function<void()> onConnected, std::function<void()> onAttemptFailed)
{
    mHandlersSet = true;
    mOnConnected = std::move(onConnected);
    mOnAttemptFailed = std::move(onAttemptFailed);
}

void SFSConnection::clearReconnectHandlers()
{
    mHandlersSet = false;
    mOnConnected = nullptr;
    mOnAttemptFailed = nullptr;
}

void SFSConnection::onConnection(bool success)
{
    // The policy installs its handlers when it is made; a connection that comes up before anything
    // made it must still send the token login.
    if (!mHandlersSet) {
        GMReconnectBase* policy = GMReconnectBase::getInstance();
        if (!mHandlersSet) policy->onCreate();  // made earlier, its handlers cleared since
    }
    if (success) {
        if (mOnConnected) mOnConnected();
        return;
    }
    disconnectToServer();
    ForceIPv6(!ForceIPv6());
    if (mOnAttemptFailed) mOnAttemptFailed();
}

void SFSConnection::onConnectionLost()
{
    eng::log("SFSConnection::OnSmartFoxConnectionLost");
    GMExtensionResponse::getInstance()->onExtensionResponse(GMJsonMessage(EVENT_CONNECTION_LOST));
}
