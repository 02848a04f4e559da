/*
 * A reusable full-screen wait with a spinner and a message, driven by Show and Close. Show starts
 * the spinner and a fresh deadline, and Close stops both and hides the layer. When the deadline
 * passes, the wait closes first and then gives up on both connections. Starting the reconnect is a
 * separate call, callNewConnect, which arms no deadline.
 */
#include "Classes/ui/GMDialogWaitReconnect.h"

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMReconnectBase.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/core/SFSConnectionMiniGame.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

GMDialogWaitReconnect::GMDialogWaitReconnect() = default;
GMDialogWaitReconnect::~GMDialogWaitReconnect() = default;

GMDialogWaitReconnect* GMDialogWaitReconnect::create()
{
    auto* wait = new GMDialogWaitReconnect();
    return eng::autoreleaseIfInitialized(wait, wait->init());
}

bool GMDialogWaitReconnect::init()
{
    if (!eng::ui::Layout::init()) return false;
    eng::Node* holder = GMDialogParts::addCentredSpinner(this, mSpinner);
    GMDialogParts::addMessagePanel(holder, "reconnect_base_mess");
    GMCommon::autoScaleNode(holder);
    return true;
}

void GMDialogWaitReconnect::Show()
{
    setVisible(true);
    GMDialogParts::spin(mSpinner.get());
    // Cancels the earlier deadline before a new one is set: shown at 0 s and again at 10 s, it
    // expires at 22 s. The spin started above lives on the spinner, so it is not stopped here.
    stopAllActions();
    runAction(eng::Sequence::create(eng::DelayTime::create(kTimeOut), eng::CallFunc::create([this] {
                                        // One call-back: Close stops this very sequence.
                                        Close();
                                        ServerNotResponse();
                                    })));
}

void GMDialogWaitReconnect::Close()
{
    setVisible(false);
    // The spinner holds its own action, which stopping this node's actions does not reach.
    mSpinner->stopAllActions();
    stopAllActions();
}

void GMDialogWaitReconnect::ServerNotResponse()
{
    SFSConnectionMiniGame::getInstance()->disconnectToServer();
    SFSConnection::getInstance()->disconnectToServer();
    // If the running scene is not a GMBaseScene the cast gives null: the connections are still
    // dropped, but no dialog appears.
    if (auto* screen = dynamic_cast<GMBaseScene*>(eng::Director::getInstance()->getRunningScene()))
        screen->showDialogDisconnect();
}

void GMDialogWaitReconnect::callNewConnect() { GMReconnectBase::getInstance()->reconnectToServer(); }
