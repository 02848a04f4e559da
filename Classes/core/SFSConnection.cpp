#include "Classes/core/SFSConnection.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/GMJsonMessage.h"
#include "engine/base/Log.h"

SFSConnection::SFSConnection() : SFSConnectionBase("SFSConnection", "base") {}

void SFSConnection::killConnection()
{
    if (mClient) mClient->KillConnection();
}

void SFSConnection::setReconnectHandlers(std::function<void()> onConnected, std::function<void()> onAttemptFailed)
{
    mOnConnected = std::move(onConnected);
    mOnAttemptFailed = std::move(onAttemptFailed);
}

void SFSConnection::onConnection(bool success)
{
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
