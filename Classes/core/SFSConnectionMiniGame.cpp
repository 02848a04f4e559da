/*
 * Reports connection results and losses of the mini-game link as local messages, and clears the
 * login flag on every connect, disconnect and loss.
 */
#include "Classes/core/SFSConnectionMiniGame.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/MiniGameManager.h"

SFSConnectionMiniGame::SFSConnectionMiniGame() : SFSConnectionBase("SFSConnectionMiniGame", "mini") {}

void SFSConnectionMiniGame::initServer()
{
    SFSConnectionBase::initServer();
    mIsLogin = false;
}

void SFSConnectionMiniGame::disconnectToServer()
{
    SFSConnectionBase::disconnectToServer();
    mIsLogin = false;
}

void SFSConnectionMiniGame::onConnection(bool success)
{
    GMJsonMessage message(EVENT_CONNECT_SUCCESS);
    message.setSuccess(success);
    GMExtensionResponse::getInstance()->onExtensionResponse(message);
    // An open socket is not yet a login, so the flag is false even on success until
    // setIsLogin(true) is called.
    mIsLogin = false;
}

void SFSConnectionMiniGame::onConnectionLost()
{
    mIsLogin = false;
    GMExtensionResponse::getInstance()->onExtensionResponse(GMJsonMessage(EVENT_CONNECT_LOST));
    MiniGameManager::getInstance()->setNeedSubscribeTaiXiu(true);
}
