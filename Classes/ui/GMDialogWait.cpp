/*
 * Fades in a spinner and, with a time-out, lets an action sequence on the dialog itself act as the
 * timer. When the delay ends, the close call-back runs first, then the connection is dropped and
 * rebuilt, then the dialog removes itself. Without a time-out it stays until something else closes
 * it.
 */
#include "Classes/ui/GMDialogWait.h"

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMReconnectBase.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Sprite.h"

GMDialogWait::GMDialogWait() = default;
GMDialogWait::~GMDialogWait() = default;

GMDialogWait* GMDialogWait::create(GMBaseScene* scene, bool withTimeout)
{
    auto* wait = new GMDialogWait();
    return eng::autoreleaseIfInitialized(wait, wait->init(scene, withTimeout));
}

bool GMDialogWait::init(GMBaseScene* scene, bool withTimeout)
{
    if (!GMImageViewFrame::init()) return false;
    setGMSceneTarget(scene);
    mSpinner = GMDialogParts::createSpinner();
    addChild(mSpinner.get());
    GMDialogParts::spin(mSpinner.get());
    // Starting invisible and fading in over one second keeps a quick answer from flashing a full
    // spinner.
    mSpinner->setOpacity(0);
    mSpinner->runAction(eng::FadeIn::create(1.0f));
    if (withTimeout) {
        // RemoveSelf stays last, since both call-backs use this dialog.
        runAction(eng::Sequence::create(eng::DelayTime::create(kTimeOut),
                                        eng::CallFunc::create([this] { callBackOnClose(); }),
                                        eng::CallFunc::create([this] { ServerNotResponse(); }),
                                        eng::RemoveSelf::create()));
    }
    GMCommon::autoScaleNode(this);
    return true;
}

void GMDialogWait::show()
{
    if (mScene) mScene->callBackDialogOnOpen(this);
}

void GMDialogWait::ServerNotResponse()
{
    // A connection that is already down is left alone, so no reconnect starts from here in that
    // case.
    if (!mScene || !SFSConnection::getInstance()->isConnected()) return;
    SFSConnection::getInstance()->disconnectToServer();
    GMReconnectBase::getInstance()->reconnectToServer();
}
