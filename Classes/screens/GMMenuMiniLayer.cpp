/*
 * Puts a round button over a scene that opens a radial menu of five mini games, and carries the
 * link to the mini-game server for them. A choice runs through doLoadMiniGame, which opens at once
 * when logged in and otherwise keeps the opener while the connection and then the token login
 * finish as events; the login reply runs the kept opener, which ends in openWindow. mPendingOpener
 * and mRetryCount tie these steps together, and connection failures and losses count on the same
 * counter. The layer also drives the Tai Xiu countdown and result on two badges, and passes prize
 * and slot replies to the window concerned or to the player's balance.
 */
#include "Classes/screens/GMMenuMiniLayer.h"

#include "Classes/core/GMAudio.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMOwnMoney.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSendDataMiniGame.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/GMSupport.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/core/SFSConnectionMiniGame.h"
#include "Classes/minigames/BaseMiniGame.h"
#include "Classes/minigames/GMMiniSlotWindow.h"
#include "Classes/screens/GMItemMoveFrame.h"
#include "Classes/screens/GMMiniDataMapping.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMDialogWaitReconnectMiniGame.h"
#include "Classes/ui/GMRadianMenu.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Layout.h"

#include <cstdio>

namespace {

constexpr int kItemCount = 5;
constexpr int kTagTaiXiuItem = 2;
constexpr uint8_t kDimOpacity = 200;

// Which switch of "mn_data" gates the menu items 1 to 4 (item 5 always opens).
GMMiniDataMapping::Switch switchOfItem(int tag)
{
    // Tag 4 falls to the default. Tag 5 has no switch and would land there too, so cbItem tests
    // for it before asking.
    switch (tag) {
        case 1: return GMMiniDataMapping::kMiniPoker;
        case 2: return GMMiniDataMapping::kTaiXiu;
        case 3: return GMMiniDataMapping::kBauCua;
        default: return GMMiniDataMapping::kNongTrai;
    }
}

eng::Sprite* sheetSprite(const std::string& key, const std::string& frame)
{
    // A picture that can't be found becomes an empty sprite, so callers may use the result without
    // a null check.
    eng::Sprite* sprite = GMImageManager::getInstance()->sprite(key, frame);
    return sprite ? sprite : eng::Sprite::create();
}

}  // namespace

GMMenuMiniLayer* GMMenuMiniLayer::create(GMBaseScene* scene)
{
    auto* launcher = new GMMenuMiniLayer();
    return eng::autoreleaseIfInitialized(launcher, launcher->init(scene));
}

GMMenuMiniLayer::~GMMenuMiniLayer()
{
    MiniGameManager* manager = MiniGameManager::getInstance();
    // Another layer may have registered itself before this one is destroyed; clearing without the
    // test would drop that newer one.
    if (manager->getGMMenuMiniLayer() == this) manager->setGMMenuMiniLayer(nullptr);
}

// The label is a child of the background, while the result sprite hangs beside it on the node.
// Hiding the background therefore hides the countdown with it and leaves the result free to show.
GMMenuMiniLayer::Badge GMMenuMiniLayer::makeBadge(const char* name)
{
    Badge badge;
    badge.node = eng::Node::create();
    badge.node->setName(name);
    badge.background = sheetSprite(kKeyPoker, "poker_money_bg1.png");
    badge.node->addChild(badge.background.get());
    badge.label = eng::Label::createWithTTF("00:00", kFontSystem3Medium, 20);
    if (badge.label) {
        eng::Size size = badge.background->getContentSize();
        badge.label->setPosition(size.width * 0.5f, size.height * 0.5f);
        badge.background->addChild(badge.label.get());
    }
    badge.result = eng::Sprite::create();
    badge.result->setScale(0.4f);
    badge.result->setVisible(false);
    badge.node->addChild(badge.result.get());
    return badge;
}

bool GMMenuMiniLayer::init(GMBaseScene* scene)
{
    if (!eng::Node::init()) return false;
    mScene = scene;
    MiniGameManager::getInstance()->setGMMenuMiniLayer(this);
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    const eng::Vec2 centre = eng::Director::getInstance()->getVisibleOrigin() +
                             eng::Vec2(visible.width * 0.5f, visible.height * 0.5f);
    // The layer's origin is the centre of the visible area, so children placed at zero appear in
    // the middle of the screen.
    setPosition(centre);

    eng::ui::Layout* dim = eng::ui::Layout::create();
    GMDialogParts::makeBackdrop(dim, kDimOpacity);
    dim->setName(kNameDimLayer);
    // Takes back the shift to the centre so that the dimmer starts at the parent's origin: with
    // the centre at (640, 360) it sits at (-640, -360).
    dim->setPosition(eng::Vec2::ZERO - centre);
    dim->setVisible(false);
    addChild(dim);
    mDimLayer = dim;

    mHolder = eng::Node::create();
    GMCommon::autoScaleNode(mHolder.get());
    addChild(mHolder.get());

    eng::Vector<eng::MenuItem*> items;
    for (int tag = 1; tag <= kItemCount; ++tag) {
        char frame[32];
        std::snprintf(frame, sizeof frame, "mini_item%d.png", tag);
        // The same frame is loaded twice because the normal and the selected picture are separate
        // nodes, and a node can have only one parent.
        eng::MenuItemImage* item = eng::MenuItemImage::createWithNodes(
            sheetSprite(kKeyMiniGame, frame), sheetSprite(kKeyMiniGame, frame), nullptr,
            [this](eng::Ref* sender) { cbItem(sender); });
        // A skipped item leaves a gap, but the others keep their tags, so cbItem still maps them
        // to the right games.
        if (!item) continue;
        item->setTag(tag);
        items.pushBack(item);
        // Only this item carries a badge. If it could not be built, mItemBadge.node stays null,
        // which is why later code tests it.
        if (tag == kTagTaiXiuItem) {
            mItemBadge = makeBadge(kNameItemBadge);
            eng::Size size = item->getContentSize();
            mItemBadge.node->setPosition(size.width * 0.5f, size.height * 0.5f);
            mItemBadge.node->setVisible(false);
            item->addChild(mItemBadge.node.get());
        }
    }
    mMenuBackground = sheetSprite(kKeyMiniGame, "mini_background.png");
    mMenuBackground->setScale(0.0f);
    mMenuBackground->setOpacity(0);
    // The order in the holder is background 0, menu 1, root button 2, so the button stays on top
    // when the open menu spreads around it.
    mHolder->addChild(mMenuBackground.get(), 0);
    mMenu = GMRadianMenu::create(items, kMenuRadius);
    if (!mMenu) return false;
    mMenu->setPosition(eng::Vec2::ZERO);
    mMenu->setBackGroundMenu(mMenuBackground.get());
    mHolder->addChild(mMenu.get(), 1);

    mRootButton = GMItemMoveFrame::create(kKeyMiniGame, "mini_root_btn0.png");
    if (!mRootButton) return false;
    mRootButton->setCanMove(true);
    GMSupport::addEffectLight(mRootButton.get(), std::vector<eng::Vec2>{{56.32f, 95.75f}, {18.88f, 59.72f}, {92.03f, 59.7f}});
    mRootButton->addTouchEventListener([this](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type != eng::ui::Widget::TouchEventType::ENDED) return;
        // The end of a drag also arrives as ENDED and must not open the menu. While the menu is
        // open dragging is switched off, so the moving flag isn't asked and a tap closes it.
        if (!isMenuOpen() && mRootButton->getMoving()) return;  // a drag, not a tap
        toggleMenu();
    });
    mHolder->addChild(mRootButton.get(), 2);
    setDisplayPosition(mDefaultPosition);
    mRootBadge = makeBadge(kNameRootBadge);
    mRootBadge.node->setPosition(mRootButton->getContentSize().width * 0.5f, 18.06f);
    mRootBadge.node->setVisible(GMCommon::getInstance()->mTaiXiuOnTop);
    mRootButton->addChild(mRootBadge.node.get());

    // Both badges exist by now, so this sets them to "00:00" with their countdown backgrounds
    // hidden until a time above zero arrives.
    setTaiXiuTime(0);
    registerGMevent();

    // Outside the menu background a touch closes the open menu; inside it is taken and does
    // nothing; while the menu is closed every touch passes.
    eng::EventListenerTouchOneByOne* outside = eng::EventListenerTouchOneByOne::create();
    outside->setSwallowTouches(true);
    outside->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
        if (!isMenuOpen()) return false;
        eng::Node* parent = mMenuBackground->getParent();
        // The bounding box is in the coordinates of the background's parent, so the touch has to
        // be converted into that same space before the test.
        if (!mMenuBackground->getBoundingBox().containsPoint(parent->convertToNodeSpace(touch->getLocation())))
            closeMenu();
        return true;
    };
    mMenuBackground->getEventDispatcher()->addEventListenerWithSceneGraphPriority(outside, mMenuBackground.get());
    return true;
}

// The connection events are registered here, from init; the game replies follow in onEnter. The
// handlers capture a bare this, so the layer must be alive whenever the scene calls them.
void GMMenuMiniLayer::registerGMevent()
{
    if (!mScene) return;
    mScene->addGMEvent(EVENT_CONNECT_SUCCESS, [this](GMJsonMessage m) { onGMEventConnection(m); });
    mScene->addGMEvent(CMD_MINI_LOGIN_TOKEN, [this](GMJsonMessage m) { onGMEventLoginSuccess(m); });
    mScene->addGMEvent(EVENT_CONNECT_LOST, [this](GMJsonMessage m) { onGMEventConnectionLost(m); });
    mScene->addGMEvent(EVENT_OPEN_MINI_GAME, [this](GMJsonMessage m) { onGMEventOpenMini(m); });
}

void GMMenuMiniLayer::onEnter()
{
    eng::Node::onEnter();
    if (mScene) {
        mScene->addGMEvent(CMD_TAIXIU_PRIZE, [this](GMJsonMessage m) { ResponseprixeTaiXiu(m); });
        mScene->addGMEvent(CMD_BAUCUA_PRIZE, [this](GMJsonMessage m) { ResponseprixeBauCua(m); });
        mScene->addGMEvent(CMD_MINISLOT_SUBSCRIBE, [this](GMJsonMessage m) { SlotSubScribe(m); });
        mScene->addGMEvent(CMD_MINISLOT_SPIN, [this](GMJsonMessage m) { SlotSpin(m); });
        mScene->addGMEvent(CMD_MINISLOT_JACKPOTS, [this](GMJsonMessage m) { SlotHukVang(m); });
        mScene->addGMEvent(CMD_MINISLOT_HISTORY, [this](GMJsonMessage m) { SlotLichSu(m); });
        mScene->addGMEvent(CMD_MINISLOT_HALL_OF_FAME, [this](GMJsonMessage m) { SlotVinhDanh(m); });
    }
    // Until this is set, a successful connection event sends no token login, because
    // onGMEventConnection tests mLoginCall first.
    mLoginCall = [this] { callBackLoginWhenSocketConnected(); };

    GMCommon* common = GMCommon::getInstance();
    MiniGameManager* manager = MiniGameManager::getInstance();
    // Opens Tai Xiu unasked when all the conditions hold. The name length is counted in bytes and
    // must be at least 6.
    if (manager->getSmartShowTaiXiu() && common->getEnableChangeRevedoz() && common->mMe.mDisplayName.size() > 5 &&
        GMMiniDataMapping::isOn(GMMiniDataMapping::kTaiXiu) && common->mTaiXiuAuto) {
        // Cleared before the opening is scheduled, so that entering again, or entering with
        // another layer, doesn't open the window a second time.
        manager->setSmartShowTaiXiu(false);
        // The short delay moves the opening out of onEnter into a later frame. As an action of
        // this node it doesn't run once the node is gone.
        runAction(eng::Sequence::create(eng::DelayTime::create(0.01f), eng::CallFunc::create([this] { cbTaiXiu(); })));
    }
    // The window is up but its connection is down: treat this as a loss that has just happened, so
    // the usual reconnect path runs. The handler doesn't read the message.
    if (manager->IsVisibleTaiXiu() && !SFSConnectionMiniGame::getInstance()->isConnected())
        onGMEventConnectionLost(GMJsonMessage(EVENT_CONNECT_LOST));
}

void GMMenuMiniLayer::setDisplayPosition(const eng::Vec2& screenPoint)
{
    if (mRootButton) mRootButton->setPosition(mHolder->convertToNodeSpace(screenPoint));
}

// ---- menu ----

bool GMMenuMiniLayer::isMenuOpen() const { return mMenu && mMenu->getSwirlItemsRadially(); }

void GMMenuMiniLayer::toggleMenu()
{
    if (isMenuOpen())
        closeMenu();
    else
        openMenu();
}

// The badge shows in one place at a time: on the root button while the menu is closed, on the Tai
// Xiu item while it is open. Without mTaiXiuOnTop or without a connection both badges keep the
// visibility they have.
void GMMenuMiniLayer::showBadgesForMenu(bool menuOpen)
{
    if (!GMCommon::getInstance()->mTaiXiuOnTop || !SFSConnectionMiniGame::getInstance()->isConnected()) return;
    mRootBadge.node->setVisible(!menuOpen);
    if (mItemBadge.node) mItemBadge.node->setVisible(menuOpen);
}

void GMMenuMiniLayer::openMenu()
{
    mRootButton->setCanMove(false);
    // The place must be stored before the button moves to the menu's centre below; closeMenu puts
    // the button back there.
    mRootButton->setLastPosition(mRootButton->getPosition());
    mMenu->swirlItemsRadially(kMenuTime);
    // A glide still running would go on setting the position and pull the button away from the
    // centre.
    mRootButton->stopActionByTag(GMItemMoveFrame::kTagGlide);
    mRootButton->setPosition(mMenu->getPosition());
    GMAudio::getInstance()->showPopUp();
    mDimLayer->setVisible(true);
    if (mCallbackOpenMini) mCallbackOpenMini();
    showBadgesForMenu(true);
}

// Expects openMenu to have run before, since the button returns to the position stored there.
void GMMenuMiniLayer::closeMenu()
{
    mRootButton->setCanMove(true);
    mMenu->close(kMenuTime);
    mRootButton->setPosition(mRootButton->getLastPosition());
    GMAudio::getInstance()->buttonClick();
    mDimLayer->setVisible(false);
    showBadgesForMenu(false);
}

void GMMenuMiniLayer::cbItem(eng::Ref* sender)
{
    auto* item = dynamic_cast<eng::Node*>(sender);
    if (!item) return;
    // The menu closes before the tag is looked at, so it also closes when the chosen game is
    // switched off and only a toast follows.
    closeMenu();
    const int tag = item->getTag();
    if (tag < 1 || tag > kItemCount) return;
    if (tag != kItemCount && !GMMiniDataMapping::isOn(switchOfItem(tag))) {
        toast("game_comingsoon");
        return;
    }
    switch (tag) {
        case 1: cbMiniPoker(); break;
        case 2: cbTaiXiu(); break;
        case 3: cbBauCua(); break;
        case 4: cbNongTraiVuiVe(); break;
        default: cbthanQuayKimCuong(); break;
    }
}

// ---- Tai Xiu badges ----

void GMMenuMiniLayer::setTaiXiuTime(int seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "00:%02d", seconds);
    for (Badge* badge : {&mItemBadge, &mRootBadge}) {
        if (!badge->node) continue;
        if (badge->label) badge->label->setString(text);
        badge->background->setVisible(seconds > 0);
    }
}

// Builds the frame name from side and number: (true, 1) gives "tx_tai1.png" and (false, 2) gives
// "tx_xiu2.png". If the sheet has no such picture, both badges keep the one they show.
void GMMenuMiniLayer::setResultFrames(bool tai, int frame)
{
    char name[32];
    std::snprintf(name, sizeof name, "%s%d.png", tai ? "tx_tai" : "tx_xiu", frame);
    eng::SpriteFrame* picture = GMImageManager::getInstance()->spriteFrame(kKeyTaiXiuSheet, name);
    for (Badge* badge : {&mItemBadge, &mRootBadge})
        if (badge->result && picture) badge->result->setSpriteFrame(picture);
}

void GMMenuMiniLayer::showTaiXiuResult(bool tai, float seconds)
{
    setTaiXiuTime(0);
    setResultFrames(tai, 1);
    for (Badge* badge : {&mItemBadge, &mRootBadge})
        if (badge->result) badge->result->setVisible(true);
    // One blink lasts 0.2 s and the cast cuts off the fraction: 3 s gives 15 blinks, 0.5 s gives
    // 2. The small addend keeps a quotient that lands just under a whole number from losing a
    // blink. Zero or negative time gives none, and the result is hidden at once.
    const unsigned blinks = seconds > 0 ? static_cast<unsigned>(seconds / 0.2f + 1e-4f) : 0;
    // One sprite runs the action for both badges, since setResultFrames and hide go over the pair.
    // Stopping its old actions keeps the hide of an earlier result from cutting this one short.
    eng::Sprite* driver = mRootBadge.result.get();
    driver->stopAllActions();
    // Frame 2 comes at 0.1 s and frame 1 returns at 0.2 s, so each round ends on the frame it
    // began with.
    auto* blink = eng::Sequence::create(eng::DelayTime::create(0.1f),
                                        eng::CallFunc::create([this, tai] { setResultFrames(tai, 2); }),
                                        eng::DelayTime::create(0.1f),
                                        eng::CallFunc::create([this, tai] { setResultFrames(tai, 1); }));
    auto hide = [this] {
        for (Badge* badge : {&mItemBadge, &mRootBadge})
            if (badge->result) badge->result->setVisible(false);
    };
    if (blinks == 0)
        hide();
    else
        driver->runAction(eng::Sequence::create(eng::Repeat::create(blink, blinks), eng::CallFunc::create(hide)));
}

// ---- loading and opening ----

void GMMenuMiniLayer::toast(const std::string& key)
{
    if (mScene) mScene->showGMToast(GMCommon::getInstance()->getStringforKey(key));
}

void GMMenuMiniLayer::connectMiniServer()
{
    GMCommon* common = GMCommon::getInstance();
    SFSConnectionMiniGame::getInstance()->connectToServer(common->mServerMiniHost, common->mServerMiniPort);
}

void GMMenuMiniLayer::doLoadMiniGame(const std::function<void()>& opener)
{
    // The wait dialog doubles as a lock: while one opening is under way, further requests are
    // dropped.
    if (!mScene || mScene->IsShowDialogWaitingMiniGame()) return;
    mScene->showDialogWaitingMiniGame();
    SFSConnectionMiniGame* mini = SFSConnectionMiniGame::getInstance();
    if (mini->getIsLogin()) {
        opener();
        return;
    }
    // Stored before anything is sent, so that the login reply finds it. A socket that is connected
    // but not logged in needs only the token login; otherwise the success event of the connection
    // sends it.
    mPendingOpener = opener;
    if (mini->isConnected())
        callBackLoginWhenSocketConnected();
    else
        connectMiniServer();
}

// Sends the name and token the player has at this moment, so a relogin after a reconnect uses
// current values. The reply comes back as CMD_MINI_LOGIN_TOKEN.
void GMMenuMiniLayer::callBackLoginWhenSocketConnected()
{
    const GM_ME_Data& me = GMCommon::getInstance()->mMe;
    GMSendDataMiniGame::getInstance()->loginWithToken(me.mUserName, me.mAccessToken);
}

void GMMenuMiniLayer::openWindow(const char* name, bool addVisible)
{
    if (!mScene) return;
    // The scene holds at most one window per name here. One that exists is asked to subscribe
    // again if it is hidden, or if it is Tai Xiu kept on top; in each case the wait ends.
    if (auto* open = dynamic_cast<BaseMiniGame*>(mScene->getChildByName(name))) {
        const bool taiXiuOnTop = std::string(name) == kNameMiniTaiXiu && GMCommon::getInstance()->mTaiXiuOnTop;
        if (!open->isVisible() || taiXiuOnTop) open->subscribeRequest();
        mScene->hidenDialogWaitingMiniGame();
        return;
    }
    // The pointer keeps the window alive through init until the scene takes its own reference in
    // addChild; on a failed init it lets go on return.
    eng::RefPtr<BaseMiniGame> window(dynamic_cast<BaseMiniGame*>(GMRegistry::getInstance()->createMiniGame(name)));
    if (!window || !window->init(mScene)) {
        // Nothing will ever remove the wait for a window that does not exist: end it now.
        eng::log("GMMenuMiniLayer::openWindow %s not built", name);
        mScene->hidenDialogWaitingMiniGame();
        toast("gamemini_donotload");
        return;
    }
    // This name is what the search at the top finds on the next opening; without it a second
    // window would be built.
    window->setName(name);
    GMCommon::autoScaleNode(window.get());
    window->setVisible(addVisible);
    mScene->addChild(window.get(), kZoderShadowExtend - 2);
}

// With false the window joins the scene hidden; the last two openers pass true and theirs is
// visible from the start.
void GMMenuMiniLayer::cbTaiXiu() { doLoadMiniGame([this] { openWindow(kNameMiniTaiXiu, false); }); }
void GMMenuMiniLayer::cbMiniPoker() { doLoadMiniGame([this] { openWindow(kNameMiniPoker, false); }); }
void GMMenuMiniLayer::cbBauCua() { doLoadMiniGame([this] { openWindow(kNameMiniBauCua, false); }); }
void GMMenuMiniLayer::cbVongQuay() { doLoadMiniGame([this] { openWindow(kNameMiniVongQuay, false); }); }
void GMMenuMiniLayer::cbNongTraiVuiVe() { doLoadMiniGame([this] { openWindow(kNameMiniNongTrai, true); }); }
void GMMenuMiniLayer::cbthanQuayKimCuong() { doLoadMiniGame([this] { openWindow(kNameMiniThanQuay, true); }); }

// ---- the mini-game connection ----

void GMMenuMiniLayer::onGMEventConnection(const GMJsonMessage& message)
{
    SFSConnectionMiniGame* mini = SFSConnectionMiniGame::getInstance();
    if (message.getSuccess()) {
        // Not yet a success: the retries are cleared by the token login's reply.
        eng::log("GMMenuMiniLayer::onGMEventConnectionMiniGame");
        if (mLoginCall) mLoginCall();
        return;
    }
    mini->disconnectToServer();
    // Each failure flips the address family, so the attempts alternate between IPv4 and IPv6.
    mini->ForceIPv6(!mini->ForceIPv6());
    eng::log("SFSConnectionMiniGame::reconnectToServerIpv4Ipv6::%d", mRetryCount);
    // Counting from 0, kMaxRetry further attempts are made; the failure after the last one gives
    // up.
    if (mRetryCount < kMaxRetry) {
        ++mRetryCount;
        connectMiniServer();
        return;
    }
    giveUpMiniConnection();
}

void GMMenuMiniLayer::giveUpMiniConnection()
{
    // Back to zero, so the next opening the player asks for starts with the full number of
    // retries.
    mRetryCount = 0;
    closeDialogReconnect();
    if (mScene) mScene->hidenDialogWaitingMiniGame();
    toast("gamemini_donotload");
    MiniGameManager::getInstance()->ClearAllMini();
}

void GMMenuMiniLayer::onGMEventLoginSuccess(const GMJsonMessage& message)
{
    // On a refusal the payload is one text for the player, not the fields read further down.
    if (!message.getSuccess()) {
        closeDialogReconnect();
        if (mScene) {
            mScene->hidenDialogWaitingMiniGame();
            mScene->showGMToast(GMJsonMessageData(message.readDataReceiver()).readUTF());
        }
        return;
    }
    GMJsonMessageData fields(message.readDataReceiver());
    // Set before the opener runs, so that any request for a game from here on takes the direct
    // path in doLoadMiniGame.
    SFSConnectionMiniGame::getInstance()->setIsLogin(true);
    // A login that went through ends the run of failures: the next one gets its retries again.
    mRetryCount = 0;
    GMOwnMoney::publishNextPair(fields);
    closeDialogReconnect();
    MiniGameManager::getInstance()->subscribeReconnect();
    // One login, one opening: a later re-login after a reconnect must not open the window again.
    std::function<void()> opener = std::move(mPendingOpener);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    mPendingOpener = nullptr;
    if (opener) opener();
}

void GMMenuMiniLayer::onGMEventConnectionLost(const GMJsonMessage&)
{
    eng::log("GMMenuMiniLayer::onGMEventConnectionLost");
    // A reconnect is worth trying only while a mini game is active and the session has not been
    // marked expired. In the other cases the dialog and the wait are simply taken down.
    if (mScene && !mScene->getSocketEXPIRE() && MiniGameManager::getInstance()->getNumberMiniGameActi() > 0) {
        // The login after a reconnect then opens nothing new; windows already there are served by
        // subscribeReconnect.
        mPendingOpener = nullptr;
        SFSConnectionMiniGame::getInstance()->disconnectToServer();
        // Losses without a login in between count as failed retries, so a server that accepts
        // and then drops is given up on.
        if (mRetryCount >= kMaxRetry) {
            giveUpMiniConnection();
            return;
        }
        ++mRetryCount;
        autoReconnect();
        return;
    }
    if (mDialogReconnect) {
        mDialogReconnect->ServerNotResponse();
        mDialogReconnect->Close();
    }
    if (mScene) mScene->hidenDialogWaitingMiniGame();
}

// The dialog is built on the first loss, added to the scene and used again on later ones. This
// method makes no connection call itself.
void GMMenuMiniLayer::autoReconnect()
{
    if (!mScene) return;
    if (!mDialogReconnect) {
        mDialogReconnect = GMDialogWaitReconnectMiniGame::create();
        if (!mDialogReconnect) return;
        mDialogReconnect->setName(kNameReconnect);
        mDialogReconnect->setPosition(mScene->getVisibleSize().width * 0.5f, 680.0f);
        mScene->addChild(mDialogReconnect.get(), kZoderShadow + 15);
    }
    mDialogReconnect->Show();
}

void GMMenuMiniLayer::closeDialogReconnect()
{
    if (mDialogReconnect) mDialogReconnect->Close();
}

// The payload starts with a game number. Number 10 leads to one of two games depending on the
// getEnableChangeRevedoz flag, and unknown numbers are ignored.
void GMMenuMiniLayer::onGMEventOpenMini(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    switch (GMJsonMessageData(message.readDataReceiver()).readInt()) {
        case 9: cbTaiXiu(); break;
        case 10:
            if (GMCommon::getInstance()->getEnableChangeRevedoz())
                cbVongQuay();
            else
                cbBauCua();
            break;
        case 11: cbMiniPoker(); break;
        default: break;
    }
}

// ---- prize notices ----

void GMMenuMiniLayer::ResponseprixeTaiXiu(const GMJsonMessage& message)
{
    eng::log("GMMenuMiniLayer::ResponseprixeTaiXiu");
    if (MiniGameManager::getInstance()->IsVisibleTaiXiu()) {
        // A visible window gets the whole reply under its own command, failed replies included,
        // and the balance is not touched here. The copy is needed because the received message is
        // const.
        GMJsonMessage copy = message;
        copy.setCMD(EVENT_MONEY_TAI_XIU_NOTIFICATION);
        GMCommon::notificationGMEvent(copy);
        return;
    }
    if (!message.getSuccess()) return;
    GMJsonMessageData fields(message.readDataReceiver());
    // The fields can only be read in order, so the two unused values must still be read; dropping
    // either would shift the balance.
    fields.readInt();
    const bool money1 = fields.readBool();
    fields.readDouble();
    const double balance = GMOwnMoney::nextOf(fields, money1);
    // The flag picks which of the two balances is replaced; the other stays, and both are
    // announced together.
    GMCommon* common = GMCommon::getInstance();
    (money1 ? common->mMe.mMoney1 : common->mMe.mMoney2) = balance;
    common->notificationUpdateMoney(common->mMe.mMoney1, common->mMe.mMoney2);
}

void GMMenuMiniLayer::ResponseprixeBauCua(const GMJsonMessage& message)
{
    eng::log("GMMenuMiniLayer::ResponseprixeBauCua");
    if (MiniGameManager::getInstance()->IsVisibleBauCua()) {
        GMJsonMessage copy = message;
        copy.setCMD(EVENT_MONEY_BAU_CUA_NOTIFICATION);
        GMCommon::notificationGMEvent(copy);
        return;
    }
    if (!message.getSuccess()) return;
    // Unlike the Tai Xiu prize, nothing is read from this reply: the server is asked for the
    // current balance instead.
    GMSendData::getInstance()->requestCurrentMoney();
}

// ---- mini slots, by game id ----

GMMiniSlotWindow* GMMenuMiniLayer::slotWindow(int gameId) const
{
    // Gives null for an id other than 20 or 21, for a game with no window, and for a window that
    // is no slot window. Callers take null as "drop the reply".
    MiniGameManager* manager = MiniGameManager::getInstance();
    BaseMiniGame* window = gameId == 20 ? manager->getNongTraiVuiVeGame()
                           : gameId == 21 ? manager->getThanQuayKimCuongGame()
                                          : nullptr;
    return dynamic_cast<GMMiniSlotWindow*>(window);
}

void GMMenuMiniLayer::SlotSubScribe(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData fields(message.readDataReceiver());
    GMMiniSlotWindow* window = slotWindow(fields.readInt());
    if (!window) return;
    // Read into a variable first because C++ leaves the order of evaluating arguments open, and
    // the text must be taken from the fields before the balance.
    const std::string jackpots = fields.readUTF();
    window->onGMEventSubscribe(jackpots, GMOwnMoney::next(fields, GMCommon::getInstance()->mMe.mMoney1));
}

void GMMenuMiniLayer::SlotSpin(const GMJsonMessage& message)
{
    // Success is not tested, since the window has to hear of a failed spin too. It receives the
    // full payload, with the game id still at the front.
    GMJsonMessageData fields(message.readDataReceiver());
    if (GMMiniSlotWindow* window = slotWindow(fields.readInt()))
        window->onGMEventQuay(message.getSuccess(), message.readDataReceiver());
}

void GMMenuMiniLayer::SlotHukVang(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData fields(message.readDataReceiver());
    if (GMMiniSlotWindow* window = slotWindow(fields.readInt())) window->onGMEventUpdateHu(fields.readUTF());
}

// The first block of the payload must hold exactly two elements, the game id first. The reply is
// then sent on whole under the popup's command, and is dropped if it is malformed or that game has
// no window.
void GMMenuMiniLayer::repostSlotPopup(const GMJsonMessage& message, const char* forGame20, const char* forGame21)
{
    if (!message.getSuccess()) return;
    std::vector<std::string> parts = GMJsonMessageData::split(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY[0]);
    if (parts.size() < 2) return;
    std::vector<std::string> head = GMJsonMessageData::split(parts[0], SEPERATOR_ELEMENT[0]);
    if (head.size() != 2) return;
    const int gameId = GMJsonMessageData::parseInt(head[0]);
    if (!slotWindow(gameId)) return;
    GMJsonMessage copy = message;
    // Only 20 and 21 get past slotWindow, so anything that isn't 20 is 21 here.
    copy.setCMD(gameId == 20 ? forGame20 : forGame21);
    GMCommon::notificationGMEvent(copy);
}

void GMMenuMiniLayer::SlotLichSu(const GMJsonMessage& message)
{
    repostSlotPopup(message, "NongTraiLichsudanhPopup", "ThanQuayLichsudanhPopup");
}

void GMMenuMiniLayer::SlotVinhDanh(const GMJsonMessage& message)
{
    repostSlotPopup(message, "NongTraiVinhDanhPopup", "ThanQuayVinhDanhPopup");
}
