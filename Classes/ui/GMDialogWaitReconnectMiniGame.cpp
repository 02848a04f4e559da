/*
 * A reusable spinner with a message whose Show also makes the connection attempt. One sequence
 * connects, waits and then gives up, so attempt and deadline start together. Close hides the node
 * and cancels that sequence, which is how a successful reconnect has to end the wait.
 */
#include "Classes/ui/GMDialogWaitReconnectMiniGame.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMEngine.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/core/SFSConnectionMiniGame.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"

GMDialogWaitReconnectMiniGame* GMDialogWaitReconnectMiniGame::create()
{
    auto* wait = new GMDialogWaitReconnectMiniGame();
    return eng::autoreleaseIfInitialized(wait, wait->init());
}

bool GMDialogWaitReconnectMiniGame::init()
{
    if (!eng::Node::init()) return false;
    mSpinner = GMDialogParts::createSpinner();
    addChild(mSpinner.get());
    GMDialogParts::addMessagePanel(this, "reconnect_mini_mess");
    GMCommon::autoScaleNode(this);
    return true;
}

void GMDialogWaitReconnectMiniGame::Show()
{
    setVisible(true);
    GMDialogParts::spin(mSpinner.get());
    // Drops the previous sequence, so a second Show at 5 s makes a new attempt and moves the
    // deadline from 12 s to 17 s.
    stopAllActions();
    runAction(eng::Sequence::create(eng::CallFunc::create([this] { callNewConnect(); }),
                                    eng::DelayTime::create(kTimeOut),
                                    eng::CallFunc::create([this] {
                                        // Both calls share one call-back because Close stops the
                                        // sequence they run in. With Close last, a Show made
                                        // during ServerNotResponse would be cancelled.
                                        ServerNotResponse();
                                        Close();
                                    })));
}

void GMDialogWaitReconnectMiniGame::Close()
{
    setVisible(false);
    mSpinner->stopAllActions();
    stopAllActions();
}

void GMDialogWaitReconnectMiniGame::ServerNotResponse()
{
    SFSConnectionMiniGame::getInstance()->disconnectToServer();
    GMEngine::getInstance()->displayMessage(GMCommon::getInstance()->getStringforKey("gamemini_donotload"));
    MiniGameManager::getInstance()->ClearAllMini();
}

// Connects without a disconnect first and sets no deadline; the count comes from Show.
void GMDialogWaitReconnectMiniGame::callNewConnect()
{
    GMCommon* common = GMCommon::getInstance();
    SFSConnectionMiniGame::getInstance()->connectToServer(common->mServerMiniHost, common->mServerMiniPort);
}
