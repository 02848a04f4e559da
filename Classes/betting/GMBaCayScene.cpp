/*
 * Runs the table scene of the three-card game: it builds seats, chips, buttons and slider, routes
 * server commands to handlers, and clears the table between hands. The table is built on the first
 * onEnter and kept for later ones. Seats stay in mSeats and are emptied or filled by user id,
 * while mPlayList holds the seats taking part. Both resets clear the scene's own state before they
 * touch the seats; onReset also changes who sits where, and onResetReconnect keeps the bets and
 * the leave request.
 */
#include "Classes/betting/GMBaCayScene.h"

#include "Classes/betting/GMBaCayCard.h"
#include "Classes/betting/GMBaCayUser.h"
#include "Classes/betting/GMCardInGameBaCay.h"
#include "Classes/betting/GMLayerDanhBien.h"
#include "Classes/core/GMActionText.h"
#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/tables/GMFrameBet.h"
#include "Classes/tables/GMSliderBetBacay.h"
#include "Classes/tables/GMTableReader.h"
#include "Classes/tables/GMTableSeating.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMDialogSettingLieng.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include <algorithm>

// Static, so the value is shared by all scenes of this class and outlives each of them.
double GMBaCayScene::lmoneyTable = 0;

namespace {

// Seat places around the table layer's centre; place 0 is the local player's.
constexpr eng::Vec2 kSeatPositions[GMBaCayScene::kSeats] = {
    {-180, -255}, {230, -255}, {460, -150}, {480, 60}, {330, 235}, {0, 255}, {-330, 235}, {-560, 60}, {-520, -150},
};
// The bet chips, between each seat and the centre.
constexpr eng::Vec2 kChipPositions[GMBaCayScene::kSeats] = {
    {-120, -130}, {150, -130}, {300, -80}, {320, 30}, {220, 120}, {0, 130}, {-220, 120}, {-360, 30}, {-330, -80},
};

std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }


}  // namespace

GMBaCayScene* GMBaCayScene::create()
{
    auto* scene = new GMBaCayScene();
    return eng::autoreleaseIfInitialized(scene, scene->init());
}

void GMBaCayScene::registerInRegistry()
{
    // A factory is registered rather than a scene, so each call of it builds a new one.
    GMRegistry::getInstance()->setZoneSceneFactory(kZone, [] { return GMBaCayScene::create(); });
}

bool GMBaCayScene::init()
{
    if (!GMBaseGameScene::init()) return false;
    auto* listener = eng::EventListenerTouchOneByOne::create();
    // Touches are claimed but not swallowed, so listeners further down still receive them.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    listener->onTouchEnded = [](eng::Touch*, eng::Event*) {};
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    // Holds only until onEnter, which sets it back to false.
    IsTouch = true;
    return true;
}

eng::Vec2 GMBaCayScene::seatPosition(int index)
{
    // Any other index gives the centre of the table layer, since the places are offsets from it.
    return index >= 0 && index < kSeats ? kSeatPositions[index] : eng::Vec2(0, 0);
}

void GMBaCayScene::onEnter()
{
    // Set ahead of the base class's onEnter, so it is already in force when that runs.
    setEnableReadyButton(false);
    GMBaseGameScene::onEnter();
    // From here to the check below, the steps run at each entry, also when the built table is
    // kept.
    IsTouch = false;
    initTableGame();
    if (mTableLayer) return;  // built once; a return to the scene keeps its table

    const eng::Size size = getVisibleSize();
    mTableLayer = eng::Node::create();
    // The layer's origin is the middle of the screen. With a visible size of 1280 x 720 and a
    // layer scale of 1, place 0 at (-180, -255) lands at (460, 105).
    mTableLayer->setPosition(size.width / 2, size.height / 2);
    addChild(mTableLayer);
    GMCommon::autoScaleNode(mTableLayer);

    // Created before the loop because each seat is handed this layer in initButton.
    mSideBetLayer = GMLayerDanhBien::create();
    if (mSideBetLayer) addChild(mSideBetLayer, 11);

    for (int i = 0; i < kSeats; ++i) {
        GMBaCayUser* seat = GMBaCayUser::create();
        if (!seat) continue;
        seat->initWithGame3c();
        seat->setPosition(kSeatPositions[i]);
        // The place is stored in the seat itself, and findUserbyIndexArr goes by it rather than by
        // the position in mSeats.
        seat->setIndex(i);
        mTableLayer->addChild(seat, 3);
        bindSeat(seat);
        seat->setCallBackOnStandup([this](GMBaseUser* s) { cbUserStandup(s); });
        seat->initButton(
            mSideBetLayer, mBet, [this](GMButtonFrame* b, int) { callbackBtnBien_1(b); },
            [this](GMButtonFrame* b, int) { callbackBtnBien_2(b); }, [this](GMButtonFrame* b, int) { callbackBtnKeCua(b); });
        seat->showBtn(false);
        seat->datGa(false);
        seat->setDefaulPosCardHand(getPosDealCard(i));
        seat->createPoolCardWithTarget(mTableLayer, 3);
        mSeats.push_back(seat);

        GMFrameBet* chip = GMFrameBet::create();
        if (!chip) continue;
        chip->setPosition(kChipPositions[i]);
        chip->initWithIndex(i);
        // Chips stay hidden until there is a bet to show; resetSeats returns them to this state.
        chip->setVisible(false);
        mTableLayer->addChild(chip, 3);
        mBetChips.push_back(chip);
    }

    mCountdown = GMStartCountdown::create(7.0f, 8);
    // The countdown is a child of the scene, not of the table layer, so this is not an offset from
    // the centre like the seat places.
    mCountdown->setPosition(666, 392);
    addChild(mCountdown, 100);
    GMCommon::autoScaleNode(mCountdown);

    initCardHand();
    initButtonUI();
    mBetTime = mBetTime2 = 0;
    mPeelCount = 0;
    mPotTotal = 0;
    IsOut = IsDatCuoc = RegisterOut = false;
}

// Needs mTableLayer, so onEnter calls it after building the layer. Without a dealer the table
// still stands, and resetSeats checks for that.
void GMBaCayScene::initCardHand()
{
    mDealer = GMCardInGameBaCay::create();
    if (!mDealer) return;
    // Set before the card list is built, so the end of a deal always has its handler.
    mDealer->setCallbackAfterDealCard([this] { cbAfterDealCard(); });
    mTableLayer->addChild(mDealer, 4);
    mDealer->initListCard();
}

// Makes a hidden button that the scene owns as its child and that mButtons lists for
// hideAllButtons. Both states use the same picture, so a press shows through the scale alone.
// Returns null if the button cannot be created, which the callers check.
GMButtonFrame* GMBaCayScene::createButton(int picture, const std::string& caption, const std::function<void()>& onClick)
{
    const std::string frame = "phom_btn_x" + std::to_string(picture) + ".png";
    GMButtonFrame* button = GMButtonFrame::create(kKeyPhom, frame, kKeyPhom, frame);
    if (!button) return nullptr;
    button->setEnableSound(false);
    // Lets the caption fade together with the button when it is dimmed.
    button->setCascadeOpacityEnabled(true);
    eng::Label* label = GMDialogParts::label(caption, kFontSystem3Bold, 30);
    label->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
    button->addChild(label, 0, 0);
    addChild(button, 9);
    button->setVisible(false);
    GMCommon::autoScaleNode(button);
    // Read after autoScaleNode, so the press grows from the fitted size: a rest scale of 0.8
    // becomes 0.88 and returns to 0.8.
    const float rest = button->getScale();
    button->addTouchEventListener([button, rest, onClick](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        // A dimmed button takes no touch.
        if (button->getOpacity() < 200) return;
        using Type = eng::ui::Widget::TouchEventType;
        if (type == Type::BEGAN) {
            button->setScale(rest * 1.1f);
            return;
        }
        // Every event but BEGAN restores the size, while only ENDED counts as a click; a cancelled
        // touch does nothing more.
        button->setScale(rest);
        if (type == Type::ENDED && onClick) onClick();
    });
    mButtons.push_back(button);
    return button;
}

void GMBaCayScene::initButtonUI()
{
    const eng::Size size = getVisibleSize();
    mBtnLatBai = createButton(1, text("btnLatBai"), [this] { callbackBtnLatBai(); });
    mBtnDatCuoc = createButton(2, text("btnDatCuoc"), [this] { callbackBtnDatCuoc(); });
    mBtnGopGa = createButton(2, "Góp gà", [this] { callbackBtnDanhGa(); });
    mBtnDanhBien = createButton(2, text("btnDanhBien"), [this] { onBtnDanhBien(); });
    const std::pair<GMButtonFrame*, const char*> named[] = {
        {mBtnLatBai, kNameLatBai}, {mBtnDatCuoc, kNameDatCuoc}, {mBtnGopGa, kNameGopGa}, {mBtnDanhBien, kNameDanhBien}};
    // The names let the buttons be found as child nodes; one that could not be created is skipped.
    for (const auto& [button, name] : named)
        if (button) button->setName(name);
    if (mBtnLatBai) mBtnLatBai->setPosition(200, 35);
    if (mBtnDatCuoc) mBtnDatCuoc->setPosition(1210, 35);
    if (mBtnGopGa) {
        mBtnGopGa->setPosition(size.width / 2, 390);
        mBtnGopGa->setLocalZOrder(3);
    }
    if (mBtnDanhBien) {
        // The same spot as mBtnLatBai and, with the order set below, drawn beneath it, so the two
        // are not meant to show together.
        mBtnDanhBien->setPosition(200, 35);
        mBtnDanhBien->setLocalZOrder(3);
    }

    mSlider = GMSliderBetBacay::create();
    if (mSlider) {
        mSlider->setPosition(size.width, 0);
        mSlider->setVisible(false);
        // The slider only reports its value here; callbackSliderBet decides what becomes of it.
        mSlider->setCallbackSliderBet([this](double value) { callbackSliderBet(value); });
        addChild(mSlider, 8);
    }

    mPotPanel = GMDialogParts::sprite(kKeyPoker, "poker_money_bg2.png");
    mPotPanel->setPosition(5.86f, 124.75f);
    mPotPanel->setVisible(false);
    // A child of the table layer, so the pot moves and scales with the seats.
    mTableLayer->addChild(mPotPanel, 4);
    eng::Sprite* chip = GMDialogParts::sprite(kKeyPoker, "chip_drag.png");
    chip->setScale(0.5f);
    chip->setPosition(5.98f, 12.72f);
    mPotPanel->addChild(chip);
    mLbPot = GMDialogParts::label("0", kFontSystem3Bold, 20);
    mLbPot->setTextColor(eng::Color4B(0, 68, 57, 255));
    mLbPot->setName(kNamePot);
    mLbPot->setPosition(59.94f, 12.72f);
    mPotPanel->addChild(mLbPot);
}

void GMBaCayScene::registerGMEvent()
{
    // The base class's commands are registered first and the table's own added after them. The
    // handlers capture this scene, so the registrations must not outlive it.
    GMBaseGameScene::registerGMEvent();
    addGMEvent(CMD_ENTER_NEW_TABLE, [this](const GMJsonMessage& m) { onGMEventEnterTableNew(m); });
    addGMEvent(CMD_TABLE_INFO, [this](const GMJsonMessage& m) { onGMEventDataTableGuest(m); });
    addGMEvent(CMD_LEAVE_TABLE, [this](const GMJsonMessage& m) { onGMEventUserLeaveTable(m); });
    addGMEvent(CMD_USER_SIT_DOWN, [this](const GMJsonMessage& m) { onGMEventUserSitDown(m); });
    addGMEvent(CMD_DEAL_CARDS, [this](const GMJsonMessage& m) { onGMEventReceiverListCards(m); });
    addGMEvent(CMD_START_GAME, [this](const GMJsonMessage& m) { onGMEventSTARTGAME(m); });
    addGMEvent(CMD_END_GAME, [this](const GMJsonMessage& m) { onGMEventENDGAME(m); });
    addGMEvent(CMD_RECONNECT_TABLE, [this](const GMJsonMessage& m) { onGMEventReconnect(m); });
    addGMEvent(CMD_TURN_CARD, [this](const GMJsonMessage& m) { onGMEventLatBai(m); });
    addGMEvent(CMD_BACAY_BET_OTHER_SEAT, [this](const GMJsonMessage& m) { onGMEventKeCua(m); });
    addGMEvent(CMD_BACAY_SIDE_BET, [this](const GMJsonMessage& m) { onGMEventDanhBien(m); });
    addGMEvent(CMD_BACAY_JOIN_POT, [this](const GMJsonMessage& m) { onGMEventDatGa(m); });
    addGMEvent(CMD_BACAY_BUY_BANK, [this](const GMJsonMessage& m) { onGMEventMuaChuong(m); });
    addGMEvent(CMD_BACAY_SELL_BANK, [this](const GMJsonMessage& m) { onGMEventBanChuong(m); });
    addGMEvent(CMD_CHAT, [this](const GMJsonMessage& m) { onGMEventChat(m); });
    addGMEvent(CMD_KICKED_OUT, [this](const GMJsonMessage& m) { onGMEventForceOut(m); });
    addGMEvent(CMD_BET, [this](const GMJsonMessage& m) { onGMEventBET(m); });
}

GMBaseUser* GMBaCayScene::GetmUserMe() { return mUserMe; }

void GMBaCayScene::onGameSetting()
{
    // The settings stay closed while the bet slider is open.
    if (mSlider && mSlider->isVisible()) return;
    // Without a seat of his own the player counts as not being the banker.
    const bool banker = mUserMe && mUserMe->getGMUserData().userId == BankerId;
    GMDialogSettingLieng* dialog = GMDialogSettingLieng::create(this, banker);
    if (!dialog) return;
    dialog->setName(kNameSettingsDialog);
    addChild(dialog, kZoderShadowExtend + 1);
    dialog->show();
}

// ---- lookups ----

GMBaCayUser* GMBaCayScene::findUserbyID(double userId) const { return GMTableReader::seatById(mSeats, userId); }

GMBaCayUser* GMBaCayScene::findUserbyIndexArr(int index) const
{
    // Compares the stored place, not the position in the list; null if no seat has it.
    for (GMBaCayUser* seat : mSeats)
        if (seat->getIndex() == index) return seat;
    return nullptr;
}

int GMBaCayScene::getNumberUser() const
{
    // A user id above 0 marks a taken seat; all seats are counted, playing or not.
    return int(std::count_if(mSeats.begin(), mSeats.end(), [](GMBaCayUser* s) { return s->getGMUserData().userId > 0; }));
}

int GMBaCayScene::getNumberUserReady() const
{
    // Looks at the flag alone, so a seat left empty must have its ready flag cleared or it is
    // counted too.
    return int(std::count_if(mSeats.begin(), mSeats.end(), [](GMBaCayUser* s) { return s->getGMUserData().ready; }));
}

int GMBaCayScene::getNumberUserPlaying() const
{
    // Goes through mPlayList, not mSeats, and counts only those dealt into the current hand.
    return int(std::count_if(mPlayList.begin(), mPlayList.end(), [](GMBaCayUser* s) { return s->getGMUserData().inDeal; }));
}

GMFrameBet* GMBaCayScene::getBetChip(int index) const
{
    return index >= 0 && index < int(mBetChips.size()) ? mBetChips[index] : nullptr;
}

GMBaCayUser* GMBaCayScene::firstEmptySeat() const
{
    // Searches by place number, so the lowest free place wins: with places 0 and 2 taken, it
    // returns place 1.
    for (int i = 0; i < kSeats; ++i)
        if (GMBaCayUser* seat = findUserbyIndexArr(i); seat && seat->getGMUserData().userId <= 0) return seat;
    return nullptr;
}

// All three must hold: a hand is running, the player has a seat, and he was dealt in. Someone who
// sat down during the hand is therefore not in it.
bool GMBaCayScene::meInHand() const { return mIsPlaying && mUserMe && mUserMe->getGMUserData().inDeal; }

// Drops only the list's pointer; the seat itself stays in mSeats and on the table.
void GMBaCayScene::removeFromPlayList(GMBaCayUser* seat) { std::erase(mPlayList, seat); }

void GMBaCayScene::hideAllButtons()
{
    for (GMButtonFrame* button : mButtons) button->setVisible(false);
}

// ---- background ----

void GMBaCayScene::applicationDidEnterBackground()
{
    // Nothing more is sent if leaving is already registered or the scene has already gone to the
    // background.
    if (RegisterOut || IsOut) return;
    // Outside a hand the scene goes to the lobby at once; during one it stays, and only the
    // request below is sent.
    if (!meInHand()) goToLobby();
    if (mMatchId > 0) GMSendData::getInstance()->leaveTable(mMatchId);
    IsOut = true;
}

void GMBaCayScene::applicationWillEnterForeground()
{
    IsOut = false;
    // A reset that was held back runs first. It clears mIsPlaying, so meInHand then fails and the
    // request below is sent only if the hand is still going on.
    if (mResetPending) onReset();
    if (!RegisterOut && meInHand()) GMSendData::getInstance()->leaveTable(mMatchId);
}

// ---- between hands ----

void GMBaCayScene::showTextWait(bool on)
{
    // The countdown is tied to the player's own seat, so without one this does nothing.
    if (!mUserMe || !mCountdown) return;
    if (on) mCountdown->showCount();
    else mCountdown->hideCount();
}

void GMBaCayScene::blockTouchByTime(float seconds)
{
    // Drops an earlier timer so the last call decides: a lock of 2 seconds followed one second
    // later by one of 3 opens 4 seconds after the first, not 2.
    stopActionByTag(kTagTouchLock);
    IsTouch = false;
    eng::Action* unlock = eng::Sequence::create(eng::DelayTime::create(seconds), eng::CallFunc::create([this] { IsTouch = true; }));
    unlock->setTag(kTagTouchLock);
    runAction(unlock);
}

// Clears what belongs to the scene itself; the seats and their chips are left to resetSeats. With
// keepRegisterOut the player's wish to leave survives, as a reconnect needs.
void GMBaCayScene::resetTable(bool keepRegisterOut)
{
    // Steps of the last hand still scheduled on the scene must not run on the cleared table.
    stopAllActions();
    removeChildByTag(kTagTouchLock);
    if (mLbPot) {
        mLbPot->stopAllActions();
        mLbPot->setString("0");
    }
    if (mBtnLatBai) {
        mBtnLatBai->setVisible(false);
        // Full opacity again, because a button dimmed below 200 ignores touches.
        mBtnLatBai->setOpacity(255);
    }
    if (mPotPanel) mPotPanel->setVisible(false);
    // The reset is being done now, so a return to the foreground must not run it a second time.
    mResetPending = false;
    mBetPhaseOpen = false;
    mBetTime = mBetTime2 = 0;
    mIsPlaying = false;
    mChosenBet = 0;
    mPotTotal = mPotShown = 0;
    mPeelCount = 0;
    mMyCards.clear();
    IsDatCuoc = false;
    if (!keepRegisterOut) RegisterOut = false;
    // Taken off the table before the list is cleared; clearing alone would leave the nodes on
    // screen with nothing here to find them by.
    for (eng::Node* chip : mTableChips) chip->removeFromParent();
    mTableChips.clear();
    for (eng::Node* mark : mKeCuaMarks) mark->removeFromParent();
    mKeCuaMarks.clear();
}

void GMBaCayScene::resetSeats(bool keepBets)
{
    // The chips are emptied in both kinds of reset; keepBets concerns only the amounts stored with
    // the users.
    for (GMFrameBet* chip : mBetChips) {
        chip->setValueBet(0);
        chip->stopAllActions();
        chip->setVisible(false);
    }
    if (mDealer) mDealer->resetCardEndGame();
    for (GMBaCayUser* seat : mSeats) {
        seat->onResetGame_Lieng();
        GMUserData& user = seat->getGMUserData();
        // Worked out anew from BankerId, and before refreshStatus, so the status does not rest on
        // the banker of an earlier hand.
        if (user.userId > 0) user.host = user.userId == BankerId;
        seat->refreshStatus();
        seat->onResetGame3Cay();
        // A reconnect keeps the amounts already bet, while a new hand starts from 0.
        if (!keepBets) user.betInDeal = 0;
    }
}

void GMBaCayScene::onResetReconnect()
{
    // Passing true here and to resetSeats below is what sets this apart from onReset: the leave
    // request and the bets survive.
    resetTable(true);
    if (mSideBetLayer) mSideBetLayer->setVisible(false);
    // Leavers noted before the reconnect are forgotten without being stood up.
    mLeaveList.clear();
    refreshDisplayUser();
    resetSeats(true);
}

void GMBaCayScene::onReset()
{
    resetTable(false);
    // Leavers stand up before watchers are seated, so the places they free can be filled in the
    // same pass. If this returns true, the scene goes to the lobby and the rest of the reset is
    // skipped.
    if (GMTableSeating::standUpLeavers(mLeaveList, mPlayList, mUserMe,
                                       [](GMBaCayUser* seat) { seat->onUserStandUpNotResetCards_3cay(); })) {
        goToLobbyWithToast("leave_table_time_out");
        return;
    }
    if (mSideBetLayer && mSideBetLayer->isVisible()) mSideBetLayer->setVisible(false);
    // The free place is asked for through a call-back rather than passed in, so a seat just given
    // to one watcher is not offered to the next.
    GMTableSeating::seatWatchers(mListObserver, mSeats, mPlayList, "GMBaCayScene", [this] { return firstEmptySeat(); },
                                 [](GMBaCayUser* seat, const GMUserData& watcher) {
                                     seat->onUserSitdownSuccess(watcher);
                                     seat->refreshStatus();
                                 });
    refreshDisplayUser();
    resetSeats(false);
    // The countdown needs at least two seated players; one alone waits without it.
    if (getNumberUser() > 1 && !mIsPlaying) showTextWait(true);
}
