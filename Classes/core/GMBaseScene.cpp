#include "Classes/core/GMBaseScene.h"

#include "Classes/core/GMAudio.h"
#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSupport.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/core/SFSConnectionMiniGame.h"
#include "Classes/ui/GMToast.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Hide.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"

bool GMBaseScene::mBlockAllInvite = false;
int GMBaseScene::pTimeShowDialogInvite = 0;

namespace {

constexpr uint8_t kShadowOpacity = 200;
constexpr float kShadowFade = 0.2f;

}  // namespace

GMBaseScene::~GMBaseScene() = default;

bool GMBaseScene::init()
{
    if (!eng::Scene::init()) return false;
    mEditBoxEnable = false;
    pTimeShowDialogInvite = static_cast<int>(eng::Clock::wallMillis());
    setEnableMiniGame(false);
    mVisibleSize = eng::Director::getInstance()->getVisibleSize();
    // The back key and single touches go to this screen's virtual hooks.
    GMSupport::setTouchOneByOne(this);
    GMSupport::setKeyDispatcherBackButton(this);
    mShadow = makeShadowLayer("gm_shadow", kZoderShadow);
    mShadowExtend = makeShadowLayer("gm_shadow_extend", kZoderShadowExtend);
    return true;
}

eng::Layer* GMBaseScene::makeShadowLayer(const char* name, int z)
{
    eng::Layer* layer = eng::Layer::create();
    layer->setName(name);
    layer->setContentSize(mVisibleSize);
    layer->setPosition(0, 0);
    layer->setColor(eng::Color3B::BLACK);
    layer->setOpacity(kShadowOpacity);
    layer->setVisible(false);
    // While it shows, it takes every touch so nothing behind the dialog reacts.
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [layer](eng::Touch*, eng::Event*) { return layer->isVisible(); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    addChild(layer, z);
    return layer;
}

void GMBaseScene::addSignalPing(const eng::Vec2& position)
{
    GMSignalPing* indicator = GMSignalPing::create();
    if (!indicator) return;
    indicator->setPosition(position);
    GMCommon::autoScaleNode(indicator);
    if (position == eng::Vec2::ZERO) indicator->setVisible(false);
    addChild(indicator, kZoderShadowExtend - 10);
    mSignalPing = indicator;
}

void GMBaseScene::onEnter()
{
    eng::Scene::onEnter();
    registerGMEvent();
    setApplicationWillEnterForeground(false);
    if (mCallBackOnEnter) mCallBackOnEnter();
    mSocketEXPIRE = false;
    scheduleUpdate();
}

void GMBaseScene::onExit()
{
    eng::Scene::onExit();
    removeAllGMEvent();
}

void GMBaseScene::showGMToast(const std::string& text)
{
    removeChildByName(kToastName);
    GMToast* toast = GMToast::create();
    if (!toast) return;
    addChild(toast, kZoderToast, kToastName);
    toast->setPosition(mVisibleSize.width * 0.5f, mVisibleSize.height * 0.15f);
    toast->show(text, 3.5f, true);
    Singleton<GMAudio>::getInstance()->showToast();
}

void GMBaseScene::showDialogWaitingReconnect()
{
    if (!mDialogWaitReconnect) {
        eng::Node* layer = GMRegistry::getInstance()->createPanel("GMDialogWaitReconnect");
        if (!layer) return;
        mDialogWaitReconnect = layer;
        addChild(layer, kZoderShadow + 10);
    }
    mDialogWaitReconnect->setVisible(true);
}

void GMBaseScene::showDialogDisconnect()
{
    if (mDialogWaitReconnect) mDialogWaitReconnect->setVisible(false);
    if (mSocketEXPIRE) return;
    eng::log("GMBaseScene::showDialogDisconnect()");
    if (eng::Node* dialog = GMRegistry::getInstance()->createPanel("GMDialogDisconnect"))
        addChild(dialog, kZoderShadow + 1);
}

void GMBaseScene::showDialogSocketExpire()
{
    if (mDialogWaitReconnect) mDialogWaitReconnect->setVisible(false);
    if (mSocketEXPIRE) return;
    mSocketEXPIRE = true;
    if (eng::Node* dialog = GMRegistry::getInstance()->createPanel("GMDialogSocketExpire"))
        addChild(dialog, kZoderShadow + 1);
}

void GMBaseScene::update(float dt)
{
    SFSConnection::getInstance()->updateEvent(dt);
    SFSConnectionMiniGame::getInstance()->updateEvent(dt);
    GMExtensionResponse::getInstance()->onProcess(this);
}

void GMBaseScene::addGMEvent(const std::string& command, const GMEvent::Callback& handler)
{
    if (mGMEvents.count(command)) return;  // the first registration stays
    GMEvent* event = GMEvent::create();
    event->setCallback(handler);
    mGMEvents.emplace(command, event);
}

void GMBaseScene::removeGMEvent(const std::string& command) { mGMEvents.erase(command); }

void GMBaseScene::removeAllGMEvent() { mGMEvents.clear(); }

void GMBaseScene::callGMEvent(const std::string& command, const GMJsonMessage& message)
{
    auto it = mGMEvents.find(command);
    if (it == mGMEvents.end()) return;
    // The holder stays alive even if the handler removes its own registration while it runs.
    eng::RefPtr<GMEvent> event = it->second;
    if (auto callback = event->getCallback()) callback(message);
}

void GMBaseScene::callBackDialogOnOpen(eng::Node* dialog)
{
    closeAllDialog();
    mDialogs.pushBack(dialog);
    shadow_appearance();
}

void GMBaseScene::callBackDialogOnClose()
{
    shadow_disappearance();
    mDialogs.clear();
}

void GMBaseScene::callBackDialogExtendOnOpen()
{
    closeAllDialog();
    shadow_appearanceExtend();
}

void GMBaseScene::callBackDialogExtendOnClose() { shadow_disappearanceExtend(); }

void GMBaseScene::closeAllDialog()
{
    // A copy: closing a dialog may call back into this list.
    eng::Vector<eng::Node*> dialogs = mDialogs;
    mDialogs.clear();
    for (eng::Node* dialog : dialogs) dialog->removeFromParent();
}

void GMBaseScene::forceCloseAllDialog()
{
    closeAllDialog();
    shadow_disappearance();
}

bool GMBaseScene::IsDisPlayingDialog() const
{
    return (mShadow && mShadow->isVisible()) || (mShadowExtend && mShadowExtend->isVisible());
}

void GMBaseScene::shadow_appearance()
{
    mShadow->stopAllActions();
    mShadow->setOpacity(0);
    mShadow->setVisible(true);
    mShadow->runAction(eng::FadeTo::create(kShadowFade, kShadowOpacity));
    for (eng::Node* view : mMasterViews) view->setVisible(false);
}

void GMBaseScene::shadow_disappearance()
{
    if (!mShadow->isVisible()) return;
    mShadow->runAction(eng::Sequence::create(eng::FadeTo::create(kShadowFade, 0), eng::Hide::create(),
                                             eng::CallFunc::create([this] {
                                                 for (eng::Node* view : mMasterViews) view->setVisible(true);
                                             })));
}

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
