/*
 * Gives the exchange pages two shared helpers, a balance check that explains a refusal and a
 * confirmation box, both shown on the page's screen.
 */
#include "Classes/account/GMKkaklotBaseNode.h"

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/ui/GMDialogSystem.h"

GMKkaklotBaseNode* GMKkaklotBaseNode::create()
{
    auto* page = new GMKkaklotBaseNode();
    return eng::autoreleaseIfInitialized(page, page->init());
}

// With a reserve of 5000 and an amount of 20000, a balance of 25000 passes and 24999 fails; the
// toast then names 25000, reserve included. Without a screen the result is the same, but no toast
// appears.
bool GMKkaklotBaseNode::balanceCovers(double amount) const
{
    GMCommon* common = GMCommon::getInstance();
    const double needed = common->mExchangeReserve + amount;
    if (common->mMe.mMoney1 >= needed) return true;
    if (mScene)
        mScene->showGMToast(common->getRevedozForKey("revedoz_005") + GMCommon::addDot(needed) +
                            common->getRevedozForKey("revedoz_006"));
    return false;
}

GMDialogSystem* GMKkaklotBaseNode::showConfirmation(const std::string& text, const std::string& titleKey,
                                                    std::function<void()> onConfirm) const
{
    if (!mScene) return nullptr;
    GMCommon* common = GMCommon::getInstance();
    GMDialogSystem* dialog = GMDialogSystem::create(mScene, text);
    if (!dialog) return nullptr;
    dialog->setTitle(common->getRevedozForKey(titleKey));
    dialog->setEnableConfirm(true);
    dialog->setCloseString(common->getRevedozForKey("revedoz_011"));
    dialog->setcbConfirm(std::move(onConfirm));
    // The z-order puts the box two levels above kZoderShadowExtend. The screen holds it, so
    // callers only borrow the returned pointer.
    mScene->addChild(dialog, kZoderShadowExtend + 2);
    return dialog;
}
