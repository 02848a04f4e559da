/*
 * Holds what the card tables share: the corner buttons and settings panel, the ready button, the
 * seats' call-backs, the windows over the table and the way back to the lobby. The player's
 * actions go out through GMSendData, mostly with mMatchId, and the handlers set in registerGMEvent
 * take the answers. Requests that must wait show a waiting dialog first, which the answer's
 * handler has to close. The player's own seat, GetmUserMe, may be null, and the back key, the chat
 * and the money update each treat that case apart.
 */
#include "Classes/tables/GMBaseGameScene.h"
#include "Classes/tables/GMTableSeating.h"

#include "Classes/tables/DebugSetBai.h"

#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMEngine.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/GMSupport.h"
#include "Classes/core/GMTextCleaner.h"
#include "Classes/screens/GMHeaderBarPanel.h"
#include "Classes/tables/GMBaseChat.h"
#include "Classes/tables/GMBaseUser.h"
#include "Classes/tables/GMChatToast.h"
#include "Classes/tables/GMTablePlayerCard.h"
#include "Classes/ui/GMBaseDialog.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMDialogInvite.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMDialogWaitReconnect.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdint>

namespace {

constexpr eng::Vec2 kBackPosition(52.06f, 707.92f);
constexpr eng::Vec2 kSettingsPosition(1274.61f, 705.03f);
constexpr eng::Vec2 kMiniGamePosition(1190.93f, 700.0f);
constexpr eng::Vec2 kSignalPosition(1274.61f, 637.26f);

// One button of the settings panel. The table below, kPanelButtonNames and the actions in
// addSettingsPanel are matched by index, so their order has to agree.
struct PanelButtonLook
{
    const char* normal;
    const char* pressed;
    eng::Vec2 position;
};
constexpr PanelButtonLook kPanelButtonLooks[] = {
    {"res_set_x11.png", "res_set_x12.png", {41.9f, 204.36f}},
    {"res_set_x21.png", "res_set_x22.png", {56.69f, 140.66f}},
    {"res_set_x31.png", "res_set_x32.png", {98.78f, 88.34f}},
    {"res_set_x41.png", "res_set_x42.png", {154.51f, 48.52f}},
    {"res_set_x51.png", "res_set_x52.png", {218.45f, 31.22f}},
};

std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

// A device-scaled holder at the point with the button in it.
eng::Node* holderAt(eng::Node* parent, const eng::Vec2& position, int z, eng::Node* content)
{
    // The device scale goes on the holder, which leaves the button's own scale free for other
    // uses.
    eng::Node* holder = eng::Node::create();
    holder->setPosition(position);
    parent->addChild(holder, z);
    GMCommon::autoScaleNode(holder);
    holder->addChild(content);
    return holder;
}

}  // namespace

bool GMBaseGameScene::init()
{
    if (!GMBaseScene::init()) return false;
    // initTableGame takes a null mLbTableName as the sign that nothing is built yet.
    mLbTableName = nullptr;
    mLbTableNumber = nullptr;
    addMiniGame(kMiniGamePosition);
    return true;
}

// This may run more than once for one scene, so addBackButton, addSettingsPanel and addReadyButton
// each return at once when their button exists.
void GMBaseGameScene::onEnter()
{
    GMBaseScene::onEnter();
    // With the pointer cleared, the next opening of the chat builds a new dialog, tied to the seat
    // the player has then.
    mChatPopup = nullptr;
    addBackButton();
    addSettingsPanel();
    if (EnableReadyButton) addReadyButton();
    addTableExtras();
    addSignalPing(kSignalPosition);
}

void GMBaseGameScene::addBackButton()
{
    if (mBtnBack) return;
    mBtnBack = GMButtonFrame::create(kKeyRes, "res_button_back.png", kKeyRes, "res_button_back.png");
    mBtnBack->setName(kNameBack);
    holderAt(this, kBackPosition, 99, mBtnBack);
    GMDialogParts::onPress(mBtnBack, [this] { onBackButtonKey(); });
}

// The panel has no flag of its own: its scale tells whether it is open. While it moves, anything
// above half size counts as open.
bool GMBaseGameScene::isSettingsPanelOpen() const { return mSettingsPanel && mSettingsPanel->getScale() > 0.5f; }

void GMBaseGameScene::closeSettingsPanel()
{
    if (!mSettingsPanel) return;
    // An opening still under way is stopped first, or two scalings would work against each other.
    mSettingsPanel->stopAllActions();
    mSettingsPanel->runAction(eng::ScaleTo::create(kPanelSeconds, 0.0f));
}

void GMBaseGameScene::addSettingsPanel()
{
    if (mBtnSettings) return;
    mBtnSettings = GMButtonFrame::create(kKeyRes, "res_banchoi_set.png", kKeyRes, "res_banchoi_set.png");
    mBtnSettings->setName(kNameSettings);
    holderAt(this, kSettingsPosition, 99, mBtnSettings);

    mSettingsPanel = GMDialogParts::sprite(kKeyRes, "res_set_bg.png");
    mSettingsPanel->setName(kNameSettingsPanel);
    // The anchor lies near the upper right corner, so the panel unfolds down and to the left, away
    // from the screen's corner.
    mSettingsPanel->setAnchorPoint(eng::Vec2(0.84f, 0.87f));
    mSettingsPanel->setPosition(50, 47.41f);
    mSettingsPanel->setScale(0);
    // As a child of the button the panel moves and scales with it, and z -1 puts it behind the
    // button.
    mBtnSettings->addChild(mSettingsPanel, -1);
    GMDialogParts::onPress(mBtnSettings, [this] {
        // The state is read before the running action is stopped and then turned round: a panel
        // caught at 0.3 while closing opens again.
        const bool open = isSettingsPanelOpen();
        mSettingsPanel->stopAllActions();
        mSettingsPanel->runAction(eng::ScaleTo::create(kPanelSeconds, open ? 0.0f : 1.0f));
    });

    // A touch on the open panel is swallowed, so it does not reach the table. One elsewhere starts
    // the closing but is not claimed, so a single tap can both close the panel and press something
    // else.
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
        eng::Node* parent = mSettingsPanel->getParent();
        // The panel's box is in the space of its parent, the settings button, so the touch is
        // converted to that space.
        const eng::Vec2 local = parent->convertToNodeSpace(touch->getLocation());
        if (isSettingsPanelOpen() && mSettingsPanel->getBoundingBox().containsPoint(local)) return true;
        if (mSettingsPanel->getScale() > 0) closeSettingsPanel();
        return false;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, mSettingsPanel);

    const std::function<void()> actions[] = {
        [this] { onShowDidiziDialog(); }, [this] { captureScreen(); }, [this] { onShowChatPopup(); },
        [this] { onShowHelpPopup(); },    [this] { onGameSetting(); },
    };
    for (int i = 0; i < 5; ++i) {
        const PanelButtonLook& look = kPanelButtonLooks[i];
        GMButtonFrame* button = GMButtonFrame::create(kKeyRes, look.normal, kKeyRes, look.pressed);
        button->setName(kPanelButtonNames[i]);
        button->setPosition(look.position);
        mSettingsPanel->addChild(button);
        mPanelButtons[i] = button;
        // The action is copied into the lambda because the actions array ends with this method.
        // The panel starts to close before the action runs.
        GMDialogParts::onPress(button, [this, action = actions[i]] {
            closeSettingsPanel();
            action();
        });
    }
}

// The button is made hidden and showBtnReady decides when it appears. Its name holds its role:
// callbackBtnReady reads it to choose between ready and start.
void GMBaseGameScene::addReadyButton()
{
    if (mBtnReady) return;
    mBtnReady = GMButtonFrameWithLabel::create(kKeyPhom, "phom_ready_bg.png", kKeyPhom, "phom_ready_bg.png");
    mBtnReady->setName(kNameReadyOk);
    mBtnReady->setVisible(false);
    eng::Sprite* picture = GMDialogParts::sprite(kKeyPhom, "phom_ready_new1.png");
    picture->setPosition(145, 103.5f);
    // The tag is how showBtnReady finds this picture again to change it.
    mBtnReady->addChild(picture, 9, kTagReadyPicture);
    const eng::Size size = getVisibleSize();
    holderAt(this, eng::Vec2(size.width / 2, size.height / 2), 199, mBtnReady);
    GMDialogParts::onPress(mBtnReady, [this] { callbackBtnReady(); });
}

void GMBaseGameScene::initTableGame()
{
    if (mLbTableName) return;
    const eng::Size size = getVisibleSize();
    // Without the background picture the table still gets its two labels.
    if (eng::Sprite* background = eng::Sprite::create("banchoi_bg.png")) {
        background->setPosition(size.width / 2, size.height / 2);
        addChild(background, -10);
    }
    // Pointers to the two members let one loop make both labels and store each where it belongs.
    eng::Label** labels[] = {&mLbTableName, &mLbTableNumber};
    const float heights[] = {717.92f, 697.92f};
    for (int i = 0; i < 2; ++i) {
        eng::Label* label = GMDialogParts::label("", kFontSystem3Medium, 20);
        label->setAnchorPoint(eng::Vec2(0, 0.5f));
        label->setPosition(104.83f, heights[i]);
        label->setTextColor(eng::Color4B(255, 255, 0, 255));
        GMCommon::autoScaleNode(label);
        addChild(label);
        *labels[i] = label;
    }
}

// Only the bet is used of the three arguments. The number label is set back to a bare "#" until
// disPlayTable2 fills it in.
void GMBaseGameScene::disPlayTable(int, double bet, bool)
{
    // Before initTableGame has run there are no labels, and the call does nothing.
    if (!mLbTableName || !mLbTableNumber) return;
    const std::string name = GMCommon::getInstance()->GetCurrentZone();
    const std::string money = GMCommon::convertMoney(bet);
    mLbTableName->setString(name + " : $" + money);
    mLbTableNumber->setString("#");
    eng::log("disPlayTable :: name  - %s | bet - %s", name.c_str(), money.c_str());
}

void GMBaseGameScene::disPlayTable2(double number)
{
    if (mLbTableNumber) mLbTableNumber->setString("#" + GMCommon::doubleToStr(number));
}

// ---- back key ----

void GMBaseGameScene::onBackButtonKey()
{
    // The back key does nothing while a dialog is up or the reconnect window shows, so no leave is
    // sent from behind them.
    if (IsDisPlayingDialog()) return;
    if (GMDialogWaitReconnect* reconnect = getDialogWaitReconnect(); reconnect && reconnect->isVisible()) return;
    GMBaseUser* me = GetmUserMe();
    // A player who sits but waits for the next deal is not in this one and takes the ordinary way
    // out below.
    if (mIsPlaying && me && !me->getGMUserData().waiting) {
        // In the deal: the server registers the leave for the end of it (or cancels it).
        if (mLeaveState == 0) return;
        GMSendData::getInstance()->leaveTable(mMatchId);
        showDialogWaiting(true);
        return;
    }
    // Outside a deal the leave is sent at once. A seated player waits behind the dialog for the
    // answer, while one without a seat goes straight to the lobby.
    GMSendData::getInstance()->leaveTable(mMatchId);
    if (me) {
        showDialogWaiting(true);
        return;
    }
    goToLobby();
}

// Returns false when no lobby could be made; the table then stays and nothing has been sent.
// onEnter is handed to the lobby and runs when it enters.
bool GMBaseGameScene::goToLobby(const std::function<void()>& onEnter)
{
    eng::RefPtr<GMBaseScene> lobby(GMRegistry::getInstance()->createScreen(GMRegistry::Screen::Lobby));
    if (!lobby) {
        eng::log("GMBaseGameScene::goToLobby: no lobby screen");
        return false;
    }
    // Set before the scenes change, since the lobby may enter during or soon after replaceScene.
    if (onEnter) lobby->setCallBackOnEnter(onEnter);
    GMCommon::replaceScene(this, lobby.get());
    GMSendData::getInstance()->enterZone(GMCommon::getInstance()->mMe.mZoneID, 0);
    // Asks for the player's money again when the seat held a sum brought to the table, as the
    // amount known so far may no longer hold.
    if (seatHoldsMoneyBrought()) GMSendData::getInstance()->requestCurrentMoney();
    return true;
}

void GMBaseGameScene::goToLobbyWithToast(const char* key) { goToLobbyShowing(text(key)); }

void GMBaseGameScene::goToLobbyShowing(const std::string& message, bool dialog)
{
    // The message is captured by value and shown on whatever scene runs when the lobby enters,
    // because this table may be gone by then. An empty message shows nothing.
    goToLobby([message, dialog] {
        if (message.empty()) return;
        auto* lobby = dynamic_cast<GMBaseScene*>(eng::Director::getInstance()->getRunningScene());
        if (!lobby) return;
        if (dialog) lobby->showDialogServer(message, {});
        else lobby->showGMToast(message);
    });
}

// Reasons 2 and 3 leave with a toast and 4 with a dialog; any other number leaves without a word.
void GMBaseGameScene::leaveForReason(int reason)
{
    switch (reason) {
    case 2: return goToLobbyShowing(text("leave_table_not_start"));
    case 3: return goToLobbyShowing(text("leave_table_time_out"));
    case 4: {
        // The zone's name stands wherever the text has a "#".
        const std::string zone = GMCommon::getInstance()->GetCurrentZone();
        // The search goes on after the inserted name, so a "#" within a zone's name cannot make
        // the loop endless. With the zone "Phom" and a "#" at 2, the next search starts at 6.
        std::string note = text("leave_table_gamebaotri");
        for (size_t at = note.find('#'); at != std::string::npos; at = note.find('#', at + zone.size()))
            note.replace(at, 1, zone);
        return goToLobbyShowing(note, true);
    }
    default: goToLobby();
    }
}

void GMBaseGameScene::OwerKickedMe() { goToLobbyWithToast("OwerKickedMe"); }

void GMBaseGameScene::cbMeNotEnoughMoney() { goToLobbyWithToast("notEnoughMoney_content"); }

// ---- ready and start ----

void GMBaseGameScene::showBtnReady(bool show, bool isStart)
{
    // During a deal the call is ignored altogether, hiding included.
    if (!EnableReadyButton || !mBtnReady || mIsPlaying) return;
    mBtnReady->setVisible(show);
    mBtnReady->setName(isStart ? kNameReadyStart : kNameReadyOk);
    if (auto* picture = dynamic_cast<eng::Sprite*>(mBtnReady->getChildByTag(kTagReadyPicture))) {
        // If the frame cannot be found, the picture keeps its old look, though the button's name
        // has already changed.
        if (eng::SpriteFrame* frame = GMImageManager::getInstance()->spriteFrame(
                kKeyPhom, isStart ? "phom_ready_new2.png" : "phom_ready_new1.png"))
            picture->setSpriteFrame(frame);
    }
    // Only showing the button vibrates, and only if the player has not switched vibration off;
    // with nothing stored it is on.
    if (show && eng::UserDefault::getInstance()->getBoolForKey(kVibrate, true)) GMEngine::getInstance()->vibrate(0.5f);
}

void GMBaseGameScene::callbackBtnReady()
{
    if (!mBtnReady || !mBtnReady->isVisible()) return;
    // Hidden before anything is sent, so a second press fails the check above and the request goes
    // out once. Hiding leaves the name alone, so it can still be read below.
    mBtnReady->setVisible(false);
    if (mBtnReady->getName() == kNameReadyStart)
        GMSendData::getInstance()->startGame(mMatchId);
    else
        GMSendData::getInstance()->ready(mMatchId, true);
}

// ---- seats ----

void GMBaseGameScene::bindSeat(GMBaseUser* seat)
{
    // A null seat is passed over. The call-backs hold a plain pointer to this scene, so they must
    // not run after it is gone.
    if (!seat) return;
    seat->setCallBackOnSitdown([this] { cbMySitDown(); });
    seat->setCallBackOnInvite([this](GMBaseUser* s) { cbInvite(s); });
    seat->setCallBackOnInfo([this](GMBaseUser* s) { cbInFo(s); });
}

// The answer comes as CMD_LIST_USER_FREE; onGMEventListUserFree then closes the waiting dialog and
// offers the players. The tapped seat plays no part.
void GMBaseGameScene::cbInvite(GMBaseUser*)
{
    showDialogWaiting(true);
    GMSendData::getInstance()->listUserFree();
}

void GMBaseGameScene::cbMySitDown()
{
    GMSendData::getInstance()->sitDown(mMatchId, 0);
    showDialogWaiting(true);
}

// The three known window types have a show of their own; any other node is just made visible. A
// null window is ignored, so callers may pass the result of keptPanel unchecked.
void GMBaseGameScene::showWindow(eng::Node* window)
{
    if (auto* dialog = dynamic_cast<GMBaseDialog*>(window))
        dialog->show();
    else if (auto* card = dynamic_cast<GMTablePlayerCard*>(window))
        card->show();
    else if (auto* panel = dynamic_cast<GMHeaderBarPanel*>(window))
        panel->show();
    else if (window)
        window->setVisible(true);
}

// A seat knows one sum of money, so both money fields of the profile get it.
GMUserInfoData GMBaseGameScene::profileOf(const GMUserData& user)
{
    GMUserInfoData profile;
    profile.userId = user.userId;
    profile.name = user.name;
    profile.money1 = user.money;
    profile.money2 = user.money;
    profile.avatar = user.avatar;
    return profile;
}

void GMBaseGameScene::cbInFo(GMBaseUser* seat)
{
    if (!seat) return;
    const GMUserInfoData profile = profileOf(seat->getGMUserData());
    eng::Node* card = keptPanel(mUserInfoPanel, kPanelUserInfo, kZoderShadowExtend + 1, true);
    if (!card) return;
    // Only the table's owner may kick; this is worked out on each tap, so a change of owner is
    // taken up.
    const bool mayKick = GMCommon::getInstance()->mMe.mUserID == mOwnerId;
    // The card is filled before every showing, as it may still hold the player of an earlier tap.
    if (auto* playerCard = dynamic_cast<GMTablePlayerCard*>(card)) playerCard->setPlayer(profile, mayKick, mMatchId);
    showWindow(card);
}

void GMBaseGameScene::removeUserObServer(double userId)
{
    GMTableSeating::dropWatcher(mListObserver, userId);
}

// ---- windows ----

void GMBaseGameScene::onShowChatPopup()
{
    // Chat needs a seat, because the bubble is placed by it; a watcher gets a toast instead.
    GMBaseUser* me = GetmUserMe();
    if (!me) {
        showGMToast(text("chat_not_sitdown"));
        return;
    }
    if (!mChatPopup) {
        mChatPopup = GMBaseChat::create(this);
        if (!mChatPopup) return;
        addChild(mChatPopup, kZoderShadowExtend + 1);
        // The bubble shows where the player sat when the chat was first opened.
        eng::RefPtr<GMBaseUser> seat(me);
        // The line is cleaned before both uses, so the server and the bubble get the same text. A
        // line with nothing left is dropped. The bubble appears at once, without waiting for the
        // server.
        mChatPopup->setCallBackChat([this, seat](const std::string& line) {
            const std::string clean = GMTextCleaner::clean(line);
            if (clean.empty()) return;
            GMSendData::getInstance()->chat(mMatchId, clean);
            if (GMChatToast* bubble = GMChatToast::create())
                bubble->show(this, seat->convertToWorldSpaceAR(eng::Vec2(0, 0)), clean);
        });
    }
    mChatPopup->setVisible(true);
}

void GMBaseGameScene::onShowHelpPopup()
{
    showWindow(keptPanel(mHelpPopup, kPanelHelp, kZoderShadowExtend + 1, true));
}

void GMBaseGameScene::onShowDidiziDialog()
{
    // With the debug setting on, this button opens the set-cards tool, if setEnableDebugSetCards
    // has made it, and never the money panel.
    if (GMSupport::getInstance()->getDebugSetBai()) {
        if (mDebugSetBai)
            mDebugSetBai->setVisible(true);
        else
            showGMToast("Không có quyền quyền set bài");
        return;
    }
    // One of two panels is chosen by the setting, but both are kept in the same member.
    const char* slot = GMSupport::getInstance()->IsEnalbeDThuong() ? kPanelTopUp : kPanelStore;
    showWindow(keptPanel(mTopUpPanel, slot, kZoderShadowExtend + 1, true));
}

// True means that the tool is there. It is made once and keeps the match id of that first call;
// later calls return before setMatchID.
bool GMBaseGameScene::setEnableDebugSetCards(double matchId)
{
    if (!GMSupport::getInstance()->getDebugSetBai()) return false;
    if (mDebugSetBai) return true;
    DebugSetBai* tool = DebugSetBai::create();
    if (!tool) {
        eng::log("GMBaseGameScene::setEnableDebugSetCards: no set-cards tool for match %.0f", matchId);
        return false;
    }
    tool->setMatchID(matchId);
    // The tool starts hidden and waits for onShowDidiziDialog.
    tool->setVisible(false);
    addChild(tool, kZoderShadow + 10);
    mDebugSetBai = tool;
    return true;
}

// ---- screen capture ----

std::string GMBaseGameScene::captureFileName(double millis)
{
    // The sign and the fraction are dropped, and a value that is not finite counts as 0: 1500.9
    // gives "zentor_1500.png". Even 19 digits need only 31 bytes with the terminator, so the 48
    // are enough.
    const int64_t whole = std::isfinite(millis) ? static_cast<int64_t>(std::fabs(millis)) : 0;
    char name[48];
    std::snprintf(name, sizeof name, "zentor_%" PRId64 ".png", whole);
    return name;
}

void GMBaseGameScene::captureScreen()
{
    closeSettingsPanel();
    GMButtonFrame* button = getPanelButton(PanelButton::Capture);
    auto* renderer = dynamic_cast<eng::SdlRenderer*>(eng::Director::getInstance()->getRenderer());
    // Checked before the button is switched off, so a failure here leaves it usable.
    if (!renderer) {
        showGMToast(text("capture_fail"));
        return;
    }
    if (button) button->setTouchEnabled(false);
    // The capture reports back through a call-back, and this reference keeps the scene alive until
    // then.
    eng::RefPtr<GMBaseGameScene> keep(this);
    renderer->captureScreen(
        [keep](bool saved, const std::string& path) {
            GMBaseGameScene* scene = keep.get();
            // The button comes back before the result is looked at, so a failed capture can be
            // tried again.
            if (GMButtonFrame* capture = scene->getPanelButton(PanelButton::Capture)) capture->setTouchEnabled(true);
            // A picture that was not saved and one that cannot be loaded again end alike, in the
            // toast.
            eng::Sprite* shot = saved ? eng::Sprite::create(path) : nullptr;
            if (!shot) {
                scene->showGMToast(text("capture_fail"));
                return;
            }
            const eng::Size size = scene->getVisibleSize();
            shot->setPosition(size.width / 2, size.height / 2);
            scene->addChild(shot, kZoderShadow + 15);
            // The picture shrinks and tilts together for 0.25 seconds, stays for 1.25 and removes
            // itself, 1.5 seconds in all.
            shot->runAction(eng::Sequence::create(
                eng::Spawn::create(eng::ScaleTo::create(0.25f, 0.85f), eng::RotateTo::create(0.25f, 10.0f)),
                eng::DelayTime::create(1.25f), eng::RemoveSelf::create()));
            GMEngine::getInstance()->insertImageToLibrary(path);
        },
        captureFileName(GMCommon::getCurrentTimeMillisecs()));
}

// ---- handlers ----

void GMBaseGameScene::registerGMEvent()
{
    GMBaseScene::registerGMEvent();
    addGMEvent(CMD_LIST_USER_FREE, [this](const GMJsonMessage& m) { onGMEventListUserFree(m); });
    addGMEvent(CMD_PLAYER_INFO, [this](const GMJsonMessage& m) { onReceiverUserInfo(m); });
    addGMEvent(CMD_QUICK_PLAY, [this](const GMJsonMessage& m) { onQuickPlayResponse(m); });
    addGMEvent(CMD_ACCEPT_INVITE, [this](const GMJsonMessage& m) { onGMEventInviteResponse(m); });
    registerExtrasEvents();
    addGMEvent(CMD_MATCH_NUMBER, [this](const GMJsonMessage& m) { onGMEventChangeMatchIndex(m); });
}

// Not part of registerGMEvent: the seat follows the player's money only once this has been called.
void GMBaseGameScene::addGMEventUpdateDisPlayMoney()
{
    addGMEvent(EVENT_UPDATE_MY_MONEY, [this](const GMJsonMessage& m) { onGMEventUpdateMyMoney(m); });
}

void GMBaseGameScene::onGMEventListUserFree(const GMJsonMessage& message)
{
    // Closing comes before the success check, or a refusal would leave the player behind the
    // waiting dialog of cbInvite.
    forceCloseAllDialog();
    if (!message.getSuccess()) return;
    std::vector<GMUserFreeData> players;
    const std::string payload = message.readDataReceiver();
    if (!payload.empty()) {
        for (const std::string& record : GMCommon::splitString(payload, SEPERATOR_ARRAY)) {
            GMJsonMessageData data(record);
            GMUserFreeData player;
            // Each read moves on through the record, so the order id, name, money must stay as it
            // is.
            player.userId = data.readDouble();
            player.name = data.readUTF();
            player.money = data.readDouble();
            // Names this short are accounts without a name of their own.
            if (player.name.size() <= GMBaseUser::kShortName || !(player.userId > 0)) continue;
            players.push_back(player);
        }
    }
    if (players.empty()) {
        showGMToast(text("list_free_user_null"));
        return;
    }
    GMDialogInvite* dialog = GMDialogInvite::create(this);
    if (!dialog) return;
    const eng::Size size = getVisibleSize();
    dialog->setPosition(size.width / 2, size.height / 2);
    addChild(dialog, kZoderShadowExtend + 1);
    dialog->showWithDAta(players);
    dialog->setCallBackOnInvite([this](double userId) { GMSendData::getInstance()->invite(mMatchId, userId); });
    // The list is copied into the lambda because the local vector ends with this method.
    // Confirming invites everyone listed, one message each.
    dialog->setCallBackOnConfirm([this, players] {
        for (const GMUserFreeData& player : players) GMSendData::getInstance()->invite(mMatchId, player.userId);
    });
    dialog->show();
}

// The reply's content is not used; it only closes the waiting dialog.
void GMBaseGameScene::onReceiverUserInfo(const GMJsonMessage&) { forceCloseAllDialog(); }

void GMBaseGameScene::onQuickPlayResponse(const GMJsonMessage& message)
{
    // Success needs nothing here. A failure shows the server's own text, with the return to the
    // lobby as the dialog's call-back.
    if (message.getSuccess()) return;
    showDialogServer(message.readDataReceiver(), [this] { goToLobby(); });
}

void GMBaseGameScene::onGMEventInviteResponse(const GMJsonMessage& message) { onQuickPlayResponse(message); }

void GMBaseGameScene::onGMEventChangeMatchIndex(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    // The reply holds the table's number, shown after the "#" that disPlayTable left.
    disPlayTable2(data.readDouble());
}

void GMBaseGameScene::onGMEventUpdateMyMoney(const GMJsonMessage& message)
{
    GMBaseUser* me = GetmUserMe();
    if (!me || !message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    // Both sums are read in order whichever is wanted. A set mMoneyType picks the first, otherwise
    // the second: 500 and 20 with mMoneyType 0 shows 20.
    const double first = data.readDouble();
    const double second = data.readDouble();
    const double shown = GMCommon::getInstance()->mMe.mMoneyType ? first : second;
    me->setMoney(shown);
    // The seat's data is updated along with its display, since profileOf takes the money from
    // there.
    me->getGMUserData().money = shown;
}
