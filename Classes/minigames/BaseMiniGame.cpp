/*
 * Runs the life of a mini-game window: init stores the holding screen, collects the sheet names
 * and starts a chain that loads them one at a time until loadFinish builds the content. From then
 * on the window can be dragged by a panel, opens its popups as children of the same screen and
 * leaves through Close. The screen pointer ties these steps together, since popups are found,
 * added and started through it, so it has to be set before loading begins. The helpers at the end
 * keep toasts and balance labels consistent for derived windows.
 */
#include "Classes/minigames/BaseMiniGame.h"

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/MiniGameManager.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/actions/MoveTo.h"
#include "engine/ui/Layout.h"
#include "Classes/core/GMActionTextMoney.h"
#include "Classes/core/GMMoneyText.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMToast.h"
#include "engine/text/Label.h"

#include <algorithm>

bool BaseMiniGame::init(GMBaseScene* scene)
{
    if (!eng::Node::init()) return false;
    // The screen is stored before the loading starts, because with nothing to load loadFinish runs
    // inside this call and may already need it.
    setGMSceneTarget(scene);
    initLoadingPlist();
    doLoadResourcePlist();
    return true;
}

GMBaseScene* BaseMiniGame::screenOf(eng::Node* node)
{
    // The climb starts at the parent, so a node that is itself a window or a screen is not its own
    // answer.
    for (eng::Node* up = node ? node->getParent() : nullptr; up; up = up->getParent()) {
        if (auto* window = dynamic_cast<BaseMiniGame*>(up)) return window->getGMSceneTarget();
        if (auto* screen = dynamic_cast<GMBaseScene*>(up)) return screen;
    }
    return nullptr;
}

void BaseMiniGame::doLoadResourcePlist()
{
    GMImageManager* images = GMImageManager::getInstance();
    // A sheet the image manager already holds is not queued; the name serves as both file and key.
    // With two listed and one loaded, one request is made.
    for (const std::string& name : mListPlist)
        if (!images->plistLoaded(name)) mQueuePlist.emplace_back(name, name);
    if (mQueuePlist.empty()) {
        loadFinish();
        return;
    }
    callbackLoadingRes("", "");
}

void BaseMiniGame::callbackLoadingRes(const std::string& file, const std::string& key)
{
    if (!file.empty()) eng::log("BaseMiniGame :: load res success :: %s :: %s", file.c_str(), key.c_str());
    if (mQueuePlist.empty()) {
        loadFinish();
        return;
    }
    // The entry is copied and popped before the request, so the queue holds just the remaining
    // sheets when the callback comes.
    __GMPlistLoadingData next = mQueuePlist.front();
    mQueuePlist.pop_front();
    // The manager completes every request on a later frame, also for a sheet that something else
    // loaded meanwhile, so the chain always reaches loadFinish. The window stays alive until then.
    eng::RefPtr<BaseMiniGame> self(this);
    GMImageManager::getInstance()->load_plist(next.mFile, next.mKey,
                                              [self](const std::string& path, const std::string& sheetKey, bool) {
                                                  self->callbackLoadingRes(path, sheetKey);
                                              });
}

void BaseMiniGame::Close()
{
    if (mSceneTarget) removeAllGMEvent(mSceneTarget);
    // Keep this window alive through both releases below.
    eng::RefPtr<BaseMiniGame> self(this);
    MiniGameManager::getInstance()->removeEventTouchMiniGame(this);
    removeFromParent();
}

BaseMiniGame* BaseMiniGame::openPopup(const std::string& name, const std::function<BaseMiniGame*()>& make, PopupMade made)
{
    GMBaseScene* scene = getGMSceneTarget();
    if (!scene) return nullptr;
    if (BaseMiniGame* open = findPopup(name)) {
        MiniGameManager::getInstance()->changeZOrderMiniGame(open);
        return nullptr;
    }
    BaseMiniGame* popup = make();
    // A failed start leaves the screen untouched, as naming and adding come after it. A popup
    // handed over as Started skips init here.
    if (!popup || (made == PopupMade::Bare && !popup->init(scene))) return nullptr;
    popup->setName(name);
    scene->addChild(popup, 988);
    return popup;
}

BaseMiniGame* BaseMiniGame::findPopup(const std::string& name) const
{
    GMBaseScene* scene = getGMSceneTarget();
    return scene && !name.empty() ? dynamic_cast<BaseMiniGame*>(scene->getChildByName(name)) : nullptr;
}

void BaseMiniGame::setMiniZoder(int z)
{
    mMiniZoder = z;
    setLocalZOrder(z);
}

double BaseMiniGame::getCurrentMoneyBlock(bool currency)
{
    const GM_ME_Data& me = GMCommon::getInstance()->mMe;
    // The held amount counts for just the currency in play. With a nonzero money type and 200
    // held, money 1 gives 200 and money 2 gives 0; a balance of 500 in money 1 then leaves 300 to
    // stake.
    return currency == (me.mMoneyType != 0) ? me.mLockedMoney : 0;
}

double BaseMiniGame::getMaxBetMiniGame(bool currency)
{
    const GM_ME_Data& me = GMCommon::getInstance()->mMe;
    double money = (currency ? me.mMoney1 : me.mMoney2) - getCurrentMoneyBlock(currency);
    return money < 0 ? 0 : money;
}

void BaseMiniGame::addTouchMoveListerner(eng::Node* node)
{
    if (!node) return;
    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The listener lives with the node, which lives below this window: plain pointers suffice.
    listener->onTouchBegan = [this, node](eng::Touch* touch, eng::Event*) {
        eng::Node* parent = node->getParent();
        if (!parent || !node->isVisible()) return false;
        if (!node->getBoundingBox().containsPoint(parent->convertToNodeSpace(touch->getLocation()))) return false;
        MiniGameManager::getInstance()->changeZOrderMiniGame(this);
        return true;
    };
    listener->onTouchMoved = [node](eng::Touch* touch, eng::Event*) {
        node->setPosition(node->getPosition() + touch->getDelta());
    };
    listener->onTouchEnded = [node](eng::Touch*, eng::Event*) { snapBack(node); };
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

void BaseMiniGame::snapBack(eng::Node* node)
{
    eng::Node* parent = node ? node->getParent() : nullptr;
    if (!parent) return;
    const eng::Size size = node->getContentSize();
    const eng::Vec2 origin = node->convertToWorldSpace(eng::Vec2::ZERO);
    // The world position of the node's origin plus half its size, scaled by the parent, gives the
    // centre. A centre at x 1300 and y 400 is clamped to 1280 and 400, then converted back to the
    // parent's space for the move.
    const eng::Vec2 centre(origin.x + size.width * 0.5f * parent->getScaleX(),
                           origin.y + size.height * 0.5f * parent->getScaleY());
    const eng::Vec2 clamped(std::clamp(centre.x, 0.0f, kDragAreaWidth), std::clamp(centre.y, 0.0f, kDragAreaHeight));
    if (clamped.x == centre.x && clamped.y == centre.y) return;
    // A glide still running from an earlier release is stopped by its tag, so that two moves do
    // not pull the panel at once.
    node->stopActionByTag(kTagSnapBack);
    eng::Action* move = eng::MoveTo::create(kSnapBackSeconds, parent->convertToNodeSpace(clamped));
    move->setTag(kTagSnapBack);
    node->runAction(move);
}

void BaseMiniGame::addLayoutShadow()
{
    eng::ui::Layout* shadow = eng::ui::Layout::create();
    if (!shadow) return;
    GMDialogParts::makeBackdrop(shadow, kShadowOpacity);
    shadow->setName(kNameShadow);
    shadow->setPosition(eng::Vec2::ZERO);
    addChild(shadow);
}

bool BaseMiniGame::showOnFirstMessage()
{
    GMBaseScene* scene = getGMSceneTarget();
    if (!scene || !mFirstShowPending) return false;
    scene->hidenDialogWaitingMiniGame();
    setVisible(true);
    mFirstShowPending = false;
    return true;
}

GMToast* BaseMiniGame::showPanelToast(eng::Node* panel, const std::string& name, const eng::Vec2& at, const std::string& text,
                                      float seconds, bool scaleToDevice)
{
    if (!panel) return nullptr;
    if (eng::Node* old = panel->getChildByName(name)) old->removeFromParent();
    GMToast* toast = GMToast::create();
    if (!toast) return nullptr;
    toast->setName(name);
    toast->setPosition(at);
    panel->addChild(toast, 9999);
    toast->show(text, seconds, scaleToDevice);
    return toast;
}

void BaseMiniGame::countBalance(eng::Label* label, double& shown, double balance)
{
    if (!label) return;
    // A count still running would keep writing its own numbers, so it is stopped first. The shown
    // amount is set to the target at once, so a call during a count starts from that target, not
    // from the digits on screen: 100 to 500, then 300, counts down from 500.
    label->stopAllActions();
    if (GMActionTextMoney* count = GMActionTextMoney::create(0.3f, shown, balance, balance >= kBalanceShortFrom)) label->runAction(count);
    shown = balance;
}

void BaseMiniGame::setBalance(eng::Label* label, double& shown, double balance)
{
    shown = balance;
    if (!label) return;
    label->stopAllActions();
    label->setString(moneyText(balance, kBalanceShortFrom));
}
