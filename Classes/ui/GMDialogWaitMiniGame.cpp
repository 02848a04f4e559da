/*
 * Puts a spinner on a sprite, over a dark backdrop when the mini-game connection is down, and
 * gives it a single life. It is built hidden with its time-out already armed; show only reveals
 * it, and close removes it from its parent instead of hiding it. On expiry it reports the failure,
 * disconnects and removes itself.
 */
#include "Classes/ui/GMDialogWaitMiniGame.h"

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/SFSConnectionMiniGame.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Director.h"
#include "engine/ui/Layout.h"

GMDialogWaitMiniGame::GMDialogWaitMiniGame() = default;
GMDialogWaitMiniGame::~GMDialogWaitMiniGame() = default;

GMDialogWaitMiniGame* GMDialogWaitMiniGame::create(GMBaseScene* scene)
{
    auto* wait = new GMDialogWaitMiniGame();
    return eng::autoreleaseIfInitialized(wait, wait->init(scene));
}

bool GMDialogWaitMiniGame::init(GMBaseScene* scene)
{
    if (!eng::Sprite::init()) return false;
    mScene = scene;
    // Tested once, at creation: a connection that drops or comes up later does not change the
    // backdrop.
    if (!SFSConnectionMiniGame::getInstance()->isConnected()) {
        mBackdrop = eng::ui::Layout::create();
        GMDialogParts::makeBackdrop(mBackdrop.get(), 150);
        const eng::Size size = mBackdrop->getContentSize();
        // The wait sits at the centre; the backdrop spreads from there over the whole screen.
        mBackdrop->setPosition(-size.width / 2, -size.height / 2);
        addChild(mBackdrop.get());
    }
    eng::Node* holder = eng::Node::create();
    addChild(holder);
    eng::Sprite* spinner = GMDialogParts::createSpinner();
    holder->addChild(spinner);
    GMDialogParts::spin(spinner);
    // Armed here and not in show(), so showing the wait does not restart the count.
    runAction(eng::Sequence::create(eng::DelayTime::create(kTimeOut),
                                    eng::CallFunc::create([this] { ServerNotResponse(); }), eng::RemoveSelf::create()));
    // Scales the spinner's holder alone; the backdrop is its sibling and keeps the full-screen
    // size and offset set above.
    GMCommon::autoScaleNode(holder);
    setVisible(false);
    return true;
}

eng::ui::Layout* GMDialogWaitMiniGame::getBackdrop() const { return mBackdrop.get(); }

void GMDialogWaitMiniGame::show() { setVisible(true); }

void GMDialogWaitMiniGame::close() { removeFromParent(); }

void GMDialogWaitMiniGame::ServerNotResponse()
{
    // Only the toast needs the screen; the disconnect below happens either way.
    if (mScene) mScene->showGMToast(GMCommon::getInstance()->getStringforKey("gamemini_donotload"));
    SFSConnectionMiniGame::getInstance()->disconnectToServer();
}
