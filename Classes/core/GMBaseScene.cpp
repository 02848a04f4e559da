/*
 * Gives every screen its common services: dim layers, dialogs, waits, toasts, and the handlers for
 * server messages. Entering a screen registers its handlers and starts the per-frame update, which
 * serves both connections and the extension responses; leaving drops the handlers. Dialogs report
 * opening and closing here, and the screen keeps a list with one open dialog, the dim layer and
 * the master views in step. A second dim layer serves the extended panels. Once the expiry dialog
 * has been asked for, a flag holds back the other connection dialogs until the screen is entered
 * again.
 */
#include "Classes/core/GMBaseScene.h"

#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/screens/GMMenuMiniLayer.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSupport.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/core/SFSConnectionMiniGame.h"
#include "Classes/ui/GMBaseDialog.h"
#include "Classes/ui/GMDialog.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMDialogSystem.h"
#include "Classes/ui/GMDialogWait.h"
#include "Classes/ui/GMDialogWaitLogin.h"
#include "Classes/ui/GMDialogWaitMiniGame.h"
#include "Classes/ui/GMDialogWaitReconnect.h"
#include "Classes/ui/GMToast.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Hide.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/ui/Layout.h"

// These statics are shared by all screens, so they outlive a scene change; init renews the two
// times with each new screen.
bool GMBaseScene::mBlockAllInvite = false;
int GMBaseScene::pTimeShowDialogInvite = 0;
int64_t GMBaseScene::sTimeShowDialogInviteMono = 0;

namespace {

// Used both for building the backdrop and as the end of the fade-in, so a faded layer returns to
// the same darkness.
constexpr uint8_t kShadowOpacity = 200;
constexpr float kShadowFade = 0.2f;
// The mini-game wait is found, replaced and removed by this name; no member points to it.
constexpr char kNameWaitMiniGame[] = "dialog_wait_mini";

}  // namespace

GMBaseScene::GMBaseScene() = default;

GMBaseScene::~GMBaseScene() = default;

bool GMBaseScene::init()
{
    if (!eng::Scene::init()) return false;
    mEditBoxEnable = false;
    pTimeShowDialogInvite = static_cast<int>(eng::Clock::wallMillis());
    sTimeShowDialogInviteMono = eng::Clock::monotonicMillis();
    // Off until addMiniGame turns it on.
    setEnableMiniGame(false);
    mVisibleSize = eng::Director::getInstance()->getVisibleSize();
    // The back key and single touches go to this screen's virtual hooks.
    GMSupport::setTouchOneByOne(this);
    GMSupport::setKeyDispatcherBackButton(this);
    // Both layers must exist before a dialog opens, because the appearance and disappearance
    // methods use them without a null test.
    mShadow = makeShadowLayer("gm_shadow", kZoderShadow);
    mShadowExtend = makeShadowLayer("gm_shadow_extend", kZoderShadowExtend);

    // The two waits are made once and kept hidden in the tree. Either may fail to be created,
    // hence the null tests wherever they are used.
    mDialogWaitReconnect = GMDialogWaitReconnect::create();
    if (mDialogWaitReconnect) {
        mDialogWaitReconnect->setVisible(false);
        addChild(mDialogWaitReconnect.get(), kZoderShadow + 10);
    }
    mDialogWaitLogin = GMDialogWaitLogin::create(this);
    if (mDialogWaitLogin) {
        mDialogWaitLogin->setVisible(false);
        addChild(mDialogWaitLogin.get(), kZoderShadow + 1);
        // Through the virtual slot, so a screen's own connect-failed dialog runs.
        mDialogWaitLogin->setCallbackExpire([this] { showDialogConnectServerFail(); });
    }
    return true;
}

eng::Node* GMBaseScene::makeShadowLayer(const char* name, int z)
{
    // Solid black at opacity 200; while it shows it takes every touch, so nothing behind the
    // dialog reacts.
    eng::ui::Layout* layer = eng::ui::Layout::create();
    layer->setName(name);
    GMDialogParts::makeBackdrop(layer, kShadowOpacity);
    layer->setVisible(false);
    addChild(layer, z);
    return layer;
}

void GMBaseScene::addSignalPing(const eng::Vec2& position)
{
    GMSignalPing* indicator = GMSignalPing::create();
    if (!indicator) return;
    indicator->setPosition(position);
    GMCommon::autoScaleNode(indicator);
    // A zero position means the indicator exists but is not shown.
    if (position == eng::Vec2::ZERO) indicator->setVisible(false);
    addChild(indicator, kZoderShadowExtend - 10);
    mSignalPing = indicator;
}

void GMBaseScene::addMiniGame(const eng::Vec2& position)
{
    if (!GMCommon::getInstance()->getEnableChangeRevedoz()) return;
    setEnableMiniGame(true);
    GMMenuMiniLayer* launcher = GMMenuMiniLayer::create(this);
    if (!launcher) return;
    addChild(launcher, kZoderShadowExtend - 1);
    mMenuMiniLayer = launcher;
    // A zero position leaves the launcher at its own default place.
    if (position != eng::Vec2::ZERO) launcher->setDisplayPosition(position);
}

// Runs on each entry, not once per screen object, so whatever onExit drops must be set up again
// here.
void GMBaseScene::onEnter()
{
    eng::Scene::onEnter();
    registerGMEvent();
    // Discards a foreground call still owed from before this entry.
    setApplicationWillEnterForeground(false);
    if (mCallBackOnEnter) mCallBackOnEnter();
    // Lets the server, disconnect and expiry dialogs appear again on this entry.
    mSocketEXPIRE = false;
    scheduleUpdate();
    // Every entry opens the mini-game connection anew when the login reply asked for one.
    GMCommon* common = GMCommon::getInstance();
    if (common->mConnectMiniServer)
        SFSConnectionMiniGame::getInstance()->connectToServer(common->mServerMiniHost, common->mServerMiniPort);
}

void GMBaseScene::onExit()
{
    eng::Scene::onExit();
    removeAllGMEvent();
}

eng::Node* GMBaseScene::keptPanel(eng::RefPtr<eng::Node>& slot, const std::string& name, int z, bool comingSoon,
                                  const GMRegistry::BadgeLabels& badges)
{
    // A filled slot wins: on later calls the name, the z order and the badges have no effect.
    if (slot) return slot.get();
    eng::Node* panel = GMRegistry::getInstance()->createPanel(name, this, badges);
    if (!panel) {
        if (comingSoon) showGMToast(GMCommon::getInstance()->getStringforKey("func_comingsoon"));
        return nullptr;
    }
    // A dialog from a plain factory does not know its screen yet.
    if (auto* dialog = dynamic_cast<GMBaseDialog*>(panel); dialog && !dialog->getGMSceneTarget())
        dialog->setGMSceneTarget(this);
    // The slot is filled only after creation succeeded, so a failed attempt is tried again on the
    // next call.
    slot = panel;
    addChild(panel, z);
    return panel;
}

void GMBaseScene::showGMToast(const std::string& text)
{
    // Removing the earlier toast by name keeps at most one on the screen.
    removeChildByName(kToastName);
    GMToast* toast = GMToast::create();
    if (!toast) return;
    addChild(toast, kZoderToast, kToastName);
    // Centred, at 15 percent of the height: 112.5 in a view 750 high.
    toast->setPosition(mVisibleSize.width * 0.5f, mVisibleSize.height * 0.15f);
    toast->show(text, 3.5f, true);
    Singleton<GMAudio>::getInstance()->showToast();
}

void GMBaseScene::update(float dt)
{
    SFSConnection::getInstance()->updateEvent(dt);
    SFSConnectionMiniGame::getInstance()->updateEvent(dt);
    GMExtensionResponse::getInstance()->onProcess(this);
}

void GMBaseScene::addGMEvent(const std::string& command, const GMEvent::Callback& handler)
{
    // To change a handler, remove the command first and then add it again.
    if (mGMEvents.count(command)) return;  // the first registration stays
    GMEvent* event = GMEvent::create();
    event->setCallback(handler);
    mGMEvents.emplace(command, event);
}

void GMBaseScene::removeGMEvent(const std::string& command) { mGMEvents.erase(command); }

void GMBaseScene::removeAllGMEvent() { mGMEvents.clear(); }

std::vector<std::string> GMBaseScene::getGMEventCodes() const
{
    // A separate list of names, so the caller may add or remove registrations while walking it.
    std::vector<std::string> codes;
    codes.reserve(mGMEvents.size());
    for (const auto& entry : mGMEvents) codes.push_back(entry.first);
    return codes;
}

void GMBaseScene::callGMEvent(const std::string& command, const GMJsonMessage& message)
{
    auto it = mGMEvents.find(command);
    // Commands without a handler are ignored.
    if (it == mGMEvents.end()) return;
    // The holder stays alive even if the handler removes its own registration while it runs.
    eng::RefPtr<GMEvent> event = it->second;
    if (auto callback = event->getCallback()) callback(message);
}

void GMBaseScene::callBackDialogOnOpen(GMBaseDialog* dialog)
{
    // A dialog shown again while it is open stays: only the others close.
    eng::RefPtr<GMBaseDialog> keep(dialog);
    const bool listed = mDialogs.contains(dialog);
    // Taken out of the list first, so closeAllDialog cannot close the dialog that is being opened;
    // the reference above keeps it alive meanwhile.
    if (listed) mDialogs.eraseObject(dialog, true);
    closeAllDialog();
    // Added only after the others have closed, because their closing may call back and clear the
    // list. The dim layer comes last for the same reason: it cancels a fade-out begun by such a
    // call.
    mDialogs.pushBack(dialog);
    shadow_appearance();
}

void GMBaseScene::callBackDialogOnClose()
{
    shadow_disappearance();
    // Only forgets the dialogs; it does not close them.
    mDialogs.clear();
}

void GMBaseScene::callBackDialogExtendOnOpen()
{
    // The closed boxes take their dim layer with them; left up, it would cover the panel and take
    // its touches.
    forceCloseAllDialog();
    shadow_appearanceExtend();
}

void GMBaseScene::callBackDialogExtendOnClose() { shadow_disappearanceExtend(); }

void GMBaseScene::closeAllDialog()
{
    // A copy: closing a dialog may call back into this list.
    eng::Vector<GMBaseDialog*> dialogs = mDialogs;
    // Emptied before the loop, so a callback from a closing dialog finds no entries left to close
    // again.
    mDialogs.clear();
    for (GMBaseDialog* dialog : dialogs) dialog->forceClose();
}

// Unlike closeAllDialog, this also fades the dim layer out and so brings the master views back.
void GMBaseScene::forceCloseAllDialog()
{
    closeAllDialog();
    shadow_disappearance();
}

bool GMBaseScene::IsDisPlayingDialog() const
{
    // Judged by the dim layers, not by the dialog list, so the 0.2 seconds of a fade-out still
    // count as showing.
    return (mShadow && mShadow->isVisible()) || (mShadowExtend && mShadowExtend->isVisible());
}

void GMBaseScene::shadow_appearance()
{
    // Stops a fade-out still under way; its last steps would hide the layer and show the master
    // views under the new dialog.
    mShadow->stopAllActions();
    mShadow->setOpacity(0);
    mShadow->setVisible(true);
    mShadow->runAction(eng::FadeTo::create(kShadowFade, kShadowOpacity));
    setMasterViewsVisible(false);
}

void GMBaseScene::shadow_disappearance()
{
    // With the layer already hidden there is nothing to fade, and the master views are left as
    // they are.
    if (!mShadow->isVisible()) return;
    // The order matters: the layer fades, then hides so that it no longer takes touches, and only
    // then do the master views return.
    mShadow->runAction(eng::Sequence::create(eng::FadeTo::create(kShadowFade, 0), eng::Hide::create(),
                                             eng::CallFunc::create([this] { setMasterViewsVisible(true); })));
}

// Works like shadow_appearance on the second layer, but leaves the master views alone.
void GMBaseScene::shadow_appearanceExtend()
{
    mShadowExtend->stopAllActions();
    mShadowExtend->setOpacity(0);
    mShadowExtend->setVisible(true);
    mShadowExtend->runAction(eng::FadeTo::create(kShadowFade, kShadowOpacity));
}

void GMBaseScene::shadow_disappearanceExtend()
{
    if (!mShadowExtend->isVisible()) return;
    mShadowExtend->runAction(eng::Sequence::create(eng::FadeTo::create(kShadowFade, 0), eng::Hide::create()));
}

void GMBaseScene::setMasterViewsVisible(bool visible)
{
    for (eng::Node* view : mMasterViews) view->setVisible(visible);
}

// Views added here are hidden while the dim layer is up and shown again when it has gone.
void GMBaseScene::push_backMasterView(eng::Node* node)
{
    mMasterViews.pushBack(node);
    eng::log("GMBaseScene::push_backMasterView::%d", static_cast<int>(mMasterViews.size()));
}

void GMBaseScene::pop_backMasterView(eng::Node* node)
{
    mMasterViews.eraseObject(node, true);
    eng::log("GMBaseScene::pop_backMasterView::%d", static_cast<int>(mMasterViews.size()));
}

// ---- waits ----

GMDialogWait* GMBaseScene::showDialogWaiting(bool withTimeout)
{
    // Every call makes another wait box; the returned pointer is the caller's handle on it, and is
    // null if creation failed.
    GMDialogWait* wait = GMDialogWait::create(this, withTimeout);
    if (!wait) return nullptr;
    wait->setPosition(mVisibleSize.width / 2, mVisibleSize.height / 2);
    addChild(wait, kZoderShadow + 1);
    wait->show();
    return wait;
}

void GMBaseScene::showDialogWaitingReconnect()
{
    // A wait already on show is left running, so repeated calls do not start it again.
    if (mDialogWaitReconnect && !mDialogWaitReconnect->isVisible()) mDialogWaitReconnect->Show();
}

void GMBaseScene::showDialogWaitingMiniGame()
{
    // Drops an earlier wait, so there is one at a time.
    removeChildByName(kNameWaitMiniGame);
    GMDialogWaitMiniGame* wait = GMDialogWaitMiniGame::create(this);
    if (!wait) return;
    wait->setName(kNameWaitMiniGame);
    wait->setPosition(mVisibleSize.width / 2, mVisibleSize.height / 2);
    addChild(wait, kZoderShadowExtend + 3);
    wait->show();
}

void GMBaseScene::hidenDialogWaitingMiniGame() { removeChildByName(kNameWaitMiniGame); }

bool GMBaseScene::IsShowDialogWaitingMiniGame() const { return getChildByName(kNameWaitMiniGame) != nullptr; }

// ---- dialogs ----

void GMBaseScene::onSetting()
{
    // One settings dialog per screen: closing only hides it, so a new one per opening would pile
    // hidden dialogs and their listeners up in the screen.
    eng::Node* panel = getChildByName(kNameDialogSetting);
    if (!panel) {
        panel = GMRegistry::getInstance()->createPanel(kNameDialogSetting);
        if (!panel) return;
        // The name is what lets the next call find this panel instead of making a second one.
        panel->setName(kNameDialogSetting);
        panel->setPosition(667, 380);
        addChild(panel, kZoderShadowExtend + 1);
    }
    if (auto* dialog = dynamic_cast<GMBaseDialog*>(panel)) {
        if (!dialog->getGMSceneTarget()) dialog->setGMSceneTarget(this);
        dialog->show();
    }
}

void GMBaseScene::showDialogServer(const std::string& text, const std::function<void()>& onConfirm)
{
    if (mSocketEXPIRE) return;
    forceCloseAllDialog();
    // The box brings its own backdrop. Left to fade, the dim layer would show the master views
    // again at the end of its fade-out, under the open box.
    mShadow->stopAllActions();
    mShadow->setVisible(false);
    showSystemBox(text, onConfirm);
}

void GMBaseScene::showSystemBox(const std::string& text, const std::function<void()>& onConfirm)
{
    GMDialogSystem* box = GMDialogSystem::create(this, text);
    if (!box) return;
    // With the close button off, the box is left through its confirm action, which has to bring
    // back the master views hidden below.
    box->disableCloseButton();
    addChild(box, kZoderShadowExtend + 2);
    box->setcbConfirm(onConfirm);
    setMasterViewsVisible(false);
    box->setcbConfirm2([this] { setMasterViewsVisible(true); });
}

void GMBaseScene::closeWaitLayers()
{
    if (mDialogWaitReconnect) mDialogWaitReconnect->Close();
    if (mDialogWaitLogin) mDialogWaitLogin->Close();
}

GMDialog* GMBaseScene::showLoginEndDialog(const std::string& title, const std::string& content,
                                          std::function<void()> onConfirm)
{
    GMDialog* dialog = GMDialog::create(this);
    if (!dialog) return nullptr;
    dialog->setGMTitle(title);
    dialog->setGMContent(content);
    // The player has to confirm, so the action passed in is not skipped with the close button. An
    // empty action is allowed; showDialogConnectServerFail passes one.
    dialog->setEnableCloseButton(false);
    dialog->setGMConfirm(GMCommon::getInstance()->getStringforKey("ok"));
    dialog->setCallBackOnConfirm(std::move(onConfirm));
    dialog->setPosition(mVisibleSize.width / 2, mVisibleSize.height / 2);
    addChild(dialog, kZoderShadow + 1);
    dialog->show();
    return dialog;
}

void GMBaseScene::showDialogConnectServerFail()
{
    closeWaitLayers();
    GM_ME_Data& me = GMCommon::getInstance()->mMe;
    // The login name, password and token held in memory are emptied before the connection is
    // dropped.
    me.mUserName.clear();
    me.mPassword.clear();
    me.mAccessToken.clear();
    eng::log("GMBaseScene::showDialogConnectServerFail");
    SFSConnection::getInstance()->disconnectToServer();
    GMCommon* common = GMCommon::getInstance();
    // No action on confirm: the player stays on the current screen.
    showLoginEndDialog("ADMIN", common->getStringforKey("connect_fail_content"), nullptr);
}

void GMBaseScene::showDialogDisconnect()
{
    closeWaitLayers();
    if (mMenuMiniLayer) mMenuMiniLayer->closeDialogReconnect();
    // Tested after the waits are closed, so those go away even when the expiry dialog already
    // stands.
    if (mSocketEXPIRE) return;
    eng::log("GMBaseScene::showDialogDisconnect()");
    GMCommon* common = GMCommon::getInstance();
    showLoginEndDialog(common->getStringforKey("disconnect_title"), common->getStringforKey("disconnect_content"),
                       [this] {
                           // The mini games are cleared first and the two connections dropped
                           // last, so the clearing runs before this code disconnects them.
                           MiniGameManager::getInstance()->ClearAllMiniWithUnsubscribe();
                           goToLoginScreen();
                           SFSConnection::getInstance()->disconnectToServer();
                           SFSConnectionMiniGame::getInstance()->disconnectToServer();
                       });
}

void GMBaseScene::showDialogSocketExpire()
{
    if (mDialogWaitReconnect) mDialogWaitReconnect->Close();
    if (mSocketEXPIRE) return;
    // Set before the dialog is built, so a second expiry or a following disconnect adds no further
    // dialog.
    mSocketEXPIRE = true;
    GMCommon* common = GMCommon::getInstance();
    showLoginEndDialog(common->getStringforKey("disconnect_title"), common->getStringforKey("expire_socket_content"),
                       [this] { goToLoginScreen(); });
}

void GMBaseScene::goToLoginScreen()
{
    GMCommon::replaceScene(this, GMRegistry::getInstance()->createScreen(GMRegistry::Screen::Login));
}
