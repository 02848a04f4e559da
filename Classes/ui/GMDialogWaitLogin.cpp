/*
 * Covers the screen with a spinner and runs a deadline as an action on the layer itself. Show
 * makes it visible and adds a deadline; Close hides it and cancels every pending one, so the same
 * object can be shown again. callNewConnect only touches the connection, and the caller shows the
 * wait separately.
 */
#include "Classes/ui/GMDialogWaitLogin.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Sprite.h"

GMDialogWaitLogin::GMDialogWaitLogin() = default;
GMDialogWaitLogin::~GMDialogWaitLogin() = default;

GMDialogWaitLogin* GMDialogWaitLogin::create(GMBaseScene* scene)
{
    auto* wait = new GMDialogWaitLogin();
    return eng::autoreleaseIfInitialized(wait, wait->init(scene));
}

bool GMDialogWaitLogin::init(GMBaseScene*)
{
    if (!eng::ui::Layout::init()) return false;
    eng::Node* holder = GMDialogParts::addCentredSpinner(this, mSpinner);
    GMDialogParts::spin(mSpinner.get());
    GMCommon::autoScaleNode(holder);
    return true;
}

void GMDialogWaitLogin::Show()
{
    // Earlier time-outs are left running on purpose: the first Show sets the deadline, and the
    // Close it ends in cancels the later ones.
    setVisible(true);
    // Shown at 0 s and again at 10 s, it expires at 15 s, and Close then cancels the sequence due
    // at 25 s.
    runAction(eng::Sequence::create(eng::DelayTime::create(kTimeOut), eng::CallFunc::create([this] {
                                        // One call-back: Close stops this very sequence.
                                        Close();
                                        // Comes after Close, so an expiry call-back that calls
                                        // Show again gets a new deadline that is not cancelled at
                                        // once.
                                        ServerNotResponse();
                                    })));
}

void GMDialogWaitLogin::Close()
{
    // Stops the deadlines on this node; the spinner's own action, started once in init, goes on.
    stopAllActions();
    setVisible(false);
}

void GMDialogWaitLogin::ServerNotResponse()
{
    if (mCallbackExpire) mCallbackExpire();
}

void GMDialogWaitLogin::callNewConnect()
{
    GMCommon* common = GMCommon::getInstance();
    // Leaves before the disconnect, so without a token the present connection stays as it is.
    if (common->mMe.mAccessToken.empty()) return;
    SFSConnection::getInstance()->disconnectToServer();
    SFSConnection::getInstance()->connectToServer(common->mServerGameHost, common->mServerGamePort);
}
