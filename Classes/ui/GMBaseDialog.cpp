/*
 * Runs the opening and closing of a modal window. Opening cancels leftover actions, tells the
 * screen, then starts the pop-in and the sound. The animated close starts the pop-out and a tagged
 * sequence beside it; the immediate close only detaches the dialog.
 */
#include "Classes/ui/GMBaseDialog.h"

#include "Classes/core/GMAudio.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"

void GMBaseDialog::show()
{
    // A close still pending from an earlier showing would hide or remove the dialog again.
    stopAllActions();
    if (mScene) mScene->callBackDialogOnOpen(this);
    GMCommon::createActionShowPopup(this, kDialogTimeShow);
    GMAudio::getInstance()->showPopUp();
}

void GMBaseDialog::forceClose() { removeFromParent(); }

void GMBaseDialog::forceCloseWithCallBack()
{
    GMCommon::createActionHiddenPopup(this, kDialogTimeHiden);
    // The wait is as long as the pop-out, and the hook runs before the removal, while the dialog
    // is still in the tree.
    eng::Action* close = eng::Sequence::create(eng::DelayTime::create(kDialogTimeHiden),
                                               eng::CallFunc::create([this] { callBackOnClose(); }),
                                               eng::RemoveSelf::create());
    close->setTag(kTagClosing);
    runAction(close);
    GMAudio::getInstance()->closePopUp();
}

void GMBaseDialog::callBackOnClose()
{
    if (mScene) mScene->callBackDialogOnClose();
}
