// The Mau Binh table scene: its layout, seats, display order, host mark, settings, the clearing
// between games and going to the background and back.
#include "Classes/phom_maubinh/GMMauBinhScene.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/phom_maubinh/GMMauBinhUser.h"
#include "Classes/tables/GMCard.h"
#include "Classes/tables/GMTableReader.h"
#include "Classes/tables/GMTableSeating.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMDialogSettingBinh.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Layout.h"

#include <algorithm>

namespace {

// Indexed by place number, not by order in mSeats, since a seat can change its place later.
// Entries must stay in step with kSide: places 0 and 3 have the small x values, 1 and 2 the large
// ones. These are design coordinates, which buildPlaces converts before use.
const eng::Vec2 kSeatDesign[GMMauBinhScene::kSeats] = {
    {244.0f, 278.74f}, {1090.0f, 278.74f}, {1115.0f, 590.63f}, {219.0f, 590.63f}};
// Places 0 and 3 spread their cards to the right of the seat, 1 and 2 to the left.
const float kSide[GMMauBinhScene::kSeats] = {1.0f, -1.0f, -1.0f, 1.0f};

// A countdown's ring and its number, hidden.
void makeCountdown(eng::Node* parent, const eng::Vec2& at, eng::ProgressTimer*& ring, eng::Label*& label)
{
    // Ring and number are handed back through the reference parameters and become children of the
    // parent. Both start hidden, so a caller that wants them has to show them or, as buildNodes
    // does, make them visible under a hidden parent.
    ring = eng::ProgressTimer::create(GMDialogParts::sprite(kKeyBinh, "binh_bg_time.png"));
    ring->setType(eng::ProgressTimer::Type::RADIAL);
    ring->setPercentage(100);
    ring->setReverseDirection(true);
    ring->setPosition(at);
    ring->setVisible(false);
    parent->addChild(ring);
    label = GMDialogParts::label("0", kFontSystem3Bold, 44);
    label->setTextColor(eng::Color4B(kColorMoneyWin.r, kColorMoneyWin.g, kColorMoneyWin.b, kColorMoneyWin.a));
    label->enableOutline(eng::Color4B(0, 0, 0, 255), 2);
    label->setPosition(at);
    label->setVisible(false);
    // Z-order 1 keeps the number in front of the ring.
    parent->addChild(label, 1);
}

}  // namespace

GMMauBinhScene* GMMauBinhScene::create()
{
    auto* scene = new GMMauBinhScene();
    return eng::autoreleaseIfInitialized(scene, scene->init());
}

void GMMauBinhScene::registerInRegistry()
{
    // Registers a function rather than a scene, so each call of it builds a fresh table.
    GMRegistry::getInstance()->setZoneSceneFactory(kZone, [] { return GMMauBinhScene::create(); });
}

GMMauBinhScene::~GMMauBinhScene() = default;

bool GMMauBinhScene::init()
{
    if (!GMBaseGameScene::init()) return false;
    eng::Layer* touchLayer = eng::Layer::create();
    // Z-order 6 puts the touch layer above the overlay at 5 and below the buttons at 7. Listener
    // priority follows the scene graph, so this order also matters for who gets a touch first.
    addChild(touchLayer, 6);
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBeganX2(t, e); };
    listener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMovedX2(t, e); };
    listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEndedX2(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, touchLayer);
    setIsTouch(true);
    return true;
}

void GMMauBinhScene::onEnter()
{
    setEnableReadyButton(false);
    GMBaseGameScene::onEnter();
    if (!mSeats.empty()) return;  // built once; a scene that enters again keeps its table
    // The first entry turns off the touch flag that init turned on; a scene that enters again
    // keeps the flag as it is.
    setIsTouch(false);
    initTableGame();
    showDialogWaiting(true);
    // The places come first because buildSeats reads the seat, card and result places, and
    // buildNodes puts the clock at mCentre.
    buildPlaces();
    buildSeats();
    buildNodes();
}

void GMMauBinhScene::buildPlaces()
{
    for (int p = 0; p < kSeats; ++p) {
        mSeatPlaces[p] = GMCommon::k9xConverterPos(kSeatDesign[p]);
        // The offset is added after the conversion, so it stays 225 on any layout: place 0 gets
        // its cards at +225, place 1 at -225.
        mCardPlaces[p] = mSeatPlaces[p] + eng::Vec2(225.0f * kSide[p], 0.0f);
        mResultPlaces[p] = mSeatPlaces[p] + eng::Vec2(100.0f * kSide[p], 0.0f);
        // The raise goes through the layout conversion; the result place already has.
        mChiTypePlaces[p] = mResultPlaces[p] + GMCommon::k9xConverterPos(eng::Vec2(0.0f, -100.0f));
    }
    mCentre = GMCommon::k9xConverterPos(eng::Vec2(667.0f, 430.0f));
}

void GMMauBinhScene::buildSeats()
{
    for (int place = 0; place < kSeats; ++place) {
        GMMauBinhUser* seat = GMMauBinhUser::create();
        addChild(seat);
        // The seat must be in the scene and at its place before convertToNodeSpace is called,
        // because the results are relative to where the seat stands. Converting earlier would
        // shift its cards.
        seat->setPosition(mSeatPlaces[place]);
        seat->setRootNodeCardsPos(seat->convertToNodeSpace(mCardPlaces[place]));
        seat->setIndex(place);
        bindSeat(seat);
        seat->setCallBackOnStandup([this](GMBaseUser* s) { cbUserStandup(s); });
        // Filling mSeats also marks the table as built, since onEnter returns early when the list
        // is not empty.
        mSeats.push_back(seat);
        seat->createPoolCardWithTarget(15);
        seat->changeToPosition(seat->convertToNodeSpace(mCardPlaces[place]),
                               seat->convertToNodeSpace(mResultPlaces[place]));
    }
}

void GMMauBinhScene::buildNodes()
{
    mDescBox = GMDialogParts::sprite(kKeyBinh, "binh_desc.png");
    mDescBox->setName(kNameDescBox);
    mDescBox->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
    // Only a frame width of exactly 2436 moves the box in by 50; other widths start at 0.
    const float x0 = eng::Director::getInstance()->getFrameSize().width == 2436 ? 50.0f : 0.0f;
    mDescBox->setPosition(x0, 430.0f);
    GMCommon::autoScaleNode(mDescBox);
    mDescBox->setVisible(false);
    addChild(mDescBox, 6);
    const float h = mDescBox->getContentSize().height;
    // Fractions of the box height, in the box's own coordinates: at a height of 100 the labels sit
    // at y 20, 50 and 80. Index 0 has the smallest y and the name ending in 1.
    const float rows[3] = {0.2f, 0.5f, 0.8f};
    for (int i = 0; i < 3; ++i) {
        mDescLabels[i] = GMDialogParts::label(kDescEmpty[i], kFontSystem3Italic, 26);
        mDescLabels[i]->setName("binh_desc_" + std::to_string(i + 1));
        mDescLabels[i]->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
        mDescLabels[i]->setPosition(10.0f, h * rows[i]);
        mDescBox->addChild(mDescLabels[i]);
    }

    const std::string sortDone = GMCommon::getInstance()->getStringforKey("binh_button_sortdone");
    mBtnSortDone = createButtonUI(1, sortDone, [this] { cbBtnSortDone(); });
    mBtnSortDone->setName(kNameSortDone);
    mBtnReSort = createButtonUI(1, GMCommon::getInstance()->getStringforKey("binh_button_resort"), [this] { cbBtnReSort(); });
    mBtnReSort->setName(kNameReSort);
    mBtnBaoBinh =
        createButtonUI(2, GMCommon::getInstance()->getStringforKey("binh_button_baobinh"), [this] { cbBtnBaoBinh(); });
    mBtnBaoBinh->setName(kNameBaoBinh);
    // createButtonUI parks each button at y -400 and hidden, so these positions only show once a
    // button is made visible. onReset restores the x values 547 and 667, so change both places
    // together.
    mBtnSortDone->setPosition(eng::Vec2(547, 60));
    mBtnReSort->setPosition(eng::Vec2(667, 60));
    mBtnBaoBinh->setPosition(eng::Vec2(787, 60));

    mStart = GMStartCountdown::create();
    mStart->setName("binh_start");
    mStart->setPosition(667, 392);
    GMCommon::autoScaleNode(mStart);
    addChild(mStart, 100);
    mStart->getLabel()->setName("binh_start_label");

    // An empty sprite serves as the parent of ring and number, so showing or hiding this one node
    // controls both. That is why the two are made visible again below while the holder stays
    // hidden.
    mTimeHolder = eng::Sprite::create();
    mTimeHolder->setName("binh_time");
    mTimeHolder->setPosition(mCentre);
    mTimeHolder->setVisible(false);
    GMCommon::autoScaleNode(mTimeHolder);
    addChild(mTimeHolder, 6);
    makeCountdown(mTimeHolder, eng::Vec2::ZERO, mTimeRing, mTimeLabel);
    mTimeRing->setVisible(true);
    mTimeLabel->setVisible(true);
    mTimeLabel->setPosition(eng::Vec2(0, 4));
    mTimeLabel->setName("binh_time_label");

    // One entry, which changeMAxUSer sets to whether the table shows two seats.
    mTableSwitches.assign(1, false);
    addGMEventUpdateDisPlayMoney();

    mEffects = eng::Node::create();
    mEffects->setName("binh_effects");
    // Effects hang under one node so that onReset can remove them all at once; z-order 99 keeps
    // them over the table and just under the start countdown at 100.
    addChild(mEffects, 99);

    mOverlay = eng::ui::Layout::create();
    mOverlay->setName(kNameOverlay);
    mOverlay->setContentSize(eng::Size(1334, 750));
    mOverlay->setPosition(eng::Vec2::ZERO);
    mOverlay->setBackGroundColorType(eng::ui::Layout::BackGroundColorType::SOLID);
    mOverlay->setBackGroundColor(eng::Color3B(0, 0, 0));
    mOverlay->setBackGroundColorOpacity(230);
    mOverlay->setTouchEnabled(true);
    mOverlay->setVisible(false);
    // Z-order 5 darkens what lies below while the description box, the clock and the buttons, at 6
    // and 7, stay in front.
    addChild(mOverlay, 5);
    mFouledWarning = GMDialogParts::sprite(kKeyBinh, "binh_binhlung.png");
    mFouledWarning->setName("binh_fouled_warning");
    mFouledWarning->setPosition(GMCommon::k9xConverterPos(eng::Vec2(1100, 470)));
    mFouledWarning->setVisible(false);
    GMCommon::autoScaleNode(mFouledWarning);
    // As a child of the overlay, the warning shows only while the overlay is visible as well.
    mOverlay->addChild(mFouledWarning);
}

GMButtonFrame* GMMauBinhScene::createButtonUI(int style, const std::string& title, const std::function<void()>& callback)
{
    // Both button states use the same picture, so the press is shown by the scale alone.
    const std::string frame = "phom_btn_x" + std::to_string(style) + ".png";
    GMButtonFrame* button = GMButtonFrame::create(kKeyPhom, frame, kKeyPhom, frame);
    button->setEnableSound(false);
    button->setCascadeOpacityEnabled(true);
    addChild(button, 7);
    button->setVisible(false);
    button->setPosition(eng::Vec2(667, -400));
    GMCommon::autoScaleNode(button);
    eng::Label* label = GMDialogParts::label(title, kFontSystem3Bold, 30);
    label->setTag(0);
    const eng::Size size = button->getContentSize();
    label->setPosition(size.width / 2, size.height / 2);
    button->addChild(label);
    button->addTouchEventListener([button, callback](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        // A button faded below opacity 200 ignores the whole touch, the release included, so a
        // click during a fade runs no callback.
        if (button->getOpacity() < 200) return;
        // setScale gives an absolute value before autoScaleNode runs, so repeated touches do not
        // add up. Any event other than BEGAN, a move or a cancel included, brings the size back to
        // 1.0.
        button->setScale(type == eng::ui::Widget::TouchEventType::BEGAN ? 1.05f : 1.0f);
        GMCommon::autoScaleNode(button);
        // Only a release on the button runs the callback; a cancelled touch does not.
        if (type == eng::ui::Widget::TouchEventType::ENDED && callback) callback();
    });
    return button;
}

GMBaseUser* GMMauBinhScene::GetmUserMe() { return mUserMe; }

// The check for a positive id keeps an empty seat from passing as the own player while the own id
// is still 0.
bool GMMauBinhScene::isMe(double userId) const { return userId > 0 && userId == GMCommon::getInstance()->mMe.mUserID; }

// False for a watcher, who has no own seat, so callers need no null check.
bool GMMauBinhScene::meInDeal() const { return mUserMe && mUserMe->getGMUserData().inDeal; }

// ---- seats ----

GMMauBinhUser* GMMauBinhScene::findUserbyID(double userId) const { return GMTableReader::seatById(mSeats, userId); }

GMMauBinhUser* GMMauBinhScene::findUserbyIndexArr(int place) const
{
    // Searches by the current place, because refreshDisplayUser moves seats around while mSeats
    // keeps its build order.
    for (GMMauBinhUser* seat : mSeats)
        if (seat->getIndex() == place) return seat;
    return nullptr;
}

int GMMauBinhScene::getNumberUser() const
{
    return int(std::count_if(mSeats.begin(), mSeats.end(), [](GMMauBinhUser* s) { return s->getGMUserData().userId > 0; }));
}

void GMMauBinhScene::cbMySitDownSuccess()
{
    forceCloseAllDialog();
    for (GMMauBinhUser* seat : mSeats) seat->displayInvite();
}

void GMMauBinhScene::cbUserStandup(GMBaseUser* base)
{
    // The player count is passed as a function, so it is read when onStoodUp asks for it and not
    // before the call.
    GMTableSeating::onStoodUp(*this, mUserMe, base, mOwnerId, [this] { return getNumberUser(); });
}

void GMMauBinhScene::resetAllUser()
{
    for (GMMauBinhUser* seat : mSeats) {
        seat->reset();
        seat->resetCardEndGame();
    }
    // The seats themselves live on in mSeats; only the list of occupied ones and the own seat are
    // forgotten, so nothing points to a player who has been cleared.
    mSeated.clear();
    mUserMe = nullptr;
}

void GMMauBinhScene::addUser(const std::vector<GMUserData>& records)
{
    // The records replace the whole seating, so old players are cleared first. If none of the
    // records is the own player, mUserMe stays null and the table is shown as a watcher sees it.
    resetAllUser();
    GMTableSeating::placeRecords(records, mSeats, mSeated, mListObserver, "GMMauBinhScene", [this](GMMauBinhUser* seat, const GMUserData& record) {
        if (!isMe(record.userId)) return;
        mUserMe = seat;
        GMCommon::getInstance()->mMe.mTableID = mMatchId;
        cbMySitDownSuccess();
    });
    // Has to come last, since the display order is worked out from mSeated and mUserMe.
    refreshDisplayUser();
}

void GMMauBinhScene::refreshDisplayUser()
{
    const std::vector<GMMauBinhUser*> order = GMTableSeating::displayOrder(mSeated, mUserMe);
    // The place facing the player depends on how many are seated as well as on the position in the
    // order, so one arrival or departure can move several seats.
    for (size_t i = 0; i < order.size(); ++i)
        GMTableSeating::swapPlaces(order[i], findUserbyIndexArr(GMTableSeating::facingPlace(i, order.size())),
                                   [this](int place, const eng::Vec2&) { return mSeatPlaces[place]; });
    for (GMMauBinhUser* seat : mSeats) {
        // Only seats marked as moved are updated. Their card and result places are relative to the
        // seat, so they have to be converted again from its new position; clearing the mark keeps
        // the next refresh from repeating the work.
        if (!seat->getChangeIndex()) continue;
        seat->setChangeIndex(false);
        const int place = seat->getIndex();
        seat->setRootNodeCardsPos(seat->convertToNodeSpace(mCardPlaces[place]));
        seat->changeToPosition(seat->convertToNodeSpace(mCardPlaces[place]),
                               seat->convertToNodeSpace(mResultPlaces[place]));
    }
}

void GMMauBinhScene::changeMAxUSer(int players)
{
    const bool two = GMTableSeating::showSeatsFor(players, mSeats, getTwoPlayers());
    // The list is empty until buildNodes has run, so an earlier call changes the seats without
    // recording the switch.
    if (!mTableSwitches.empty()) mTableSwitches[0] = two;
}

void GMMauBinhScene::switchOwnerTable(double userId)
{
    // The flag is true between games and during the comparison, and false while a hand is being
    // played.
    GMTableSeating::passHost(mOwnerId, userId, !mIsPlaying || mCompare, [this](double id) { return findUserbyID(id); });
}

void GMMauBinhScene::resetDescriptionChi()
{
    for (int i = 0; i < 3; ++i) mDescLabels[i]->setString(kDescEmpty[i]);
}

void GMMauBinhScene::onGameSetting()
{
    // The second argument is true only for a seated player who is also the host; a watcher gets
    // false even with the host's id.
    GMDialogSettingBinh* dialog = GMDialogSettingBinh::create(this, mUserMe && isMe(mOwnerId), getTwoPlayers());
    if (!dialog) return;
    addChild(dialog, kZoderShadowExtend + 1);
    dialog->setCallBackOnConfirmSetting([this](bool changed, bool two) {
        // Nothing is sent when the settings were not changed. The table id and the bet are read at
        // the moment of confirming, not when the dialog opened; two selects 2 players, otherwise
        // 4.
        if (changed) GMSendData::getInstance()->changeSettingBINH(mMatchId, two ? 2 : 4, mSettingBet);
    });
    dialog->show();
}

// ---- clearing the table ----

void GMMauBinhScene::clearGameState()
{
    // Resets plain state only and touches no node, so both onReset and the way to the background
    // can call it. The picked and target cards are dropped here because they may not outlive the
    // cards on the table.
    mLeaveState = -1;
    mSpecialDeclared = false;
    MeNotEnoughMoney = false;
    mCompare = false;
    mFouled = false;
    mIsPlaying = false;
    mPicked = nullptr;
    mTarget = nullptr;
    mPickedZOrder = 0;
}

void GMMauBinhScene::onReset()
{
    // Stopped first, so that an action still pending from the last game cannot run on the cleared
    // table.
    stopAllActions();
    // Tested before clearGameState, which sets MeNotEnoughMoney to false. This way out leaves the
    // table as it is, because the player is leaving it.
    if (getMeNotEnoughMoney()) {
        mLeaving = true;
        cbMeNotEnoughMoney();
        return;
    }
    mBtnSortDone->setPositionX(547);
    mBtnReSort->setPositionX(667);
    mDescBox->setVisible(false);
    showLayoutSortcards(false);
    mEffects->removeAllChildren();
    mOwnCards.clear();
    clearGameState();

    // The players who asked to leave stand up before watchers are seated, so their seats are free
    // for the watchers. A true result means the own player was among them: the scene goes to the
    // lobby and the rest of the reset is skipped.
    if (GMTableSeating::standUpLeavers(mLeavers, mSeated, mUserMe, [](GMMauBinhUser* s) { s->onUserStandUp(); })) {
        const int reason = mUserMe->getGMUserData().leaveReason;
        // Reason 2 shows the time-out text and 3 the other one; any other reason goes to the lobby
        // without a message.
        const char* key = reason == 2 ? "leave_table_time_out" : reason == 3 ? "leave_table_binh_out" : nullptr;
        mLeaving = true;
        if (key) goToLobbyWithToast(key);
        else goToLobby();
        return;
    }
    for (GMMauBinhUser* seat : mSeats) {
        seat->resetCardEndGame();
        seat->showTextSorting(eng::Vec2::ZERO, false, false, 0);
    }
    GMTableSeating::seatWatchers(mListObserver, mSeats, mSeated, "GMMauBinhScene",
                                 [this] { return GMTableSeating::freeSeat(mSeats); },
                                 [this](GMMauBinhUser* seat, const GMUserData& record) {
                                     // The record is copied so that the waiting mark can be
                                     // cleared for the new game without changing the watcher
                                     // list's entry.
                                     GMUserData seated = record;
                                     seated.waiting = false;
                                     seat->onUserSitdownSuccess(seated);
                                     if (isMe(record.userId)) mUserMe = seat;
                                 });
    // Runs after the watchers are seated, so new players and a newly set mUserMe take part in the
    // display order.
    refreshDisplayUser();
    for (GMMauBinhUser* seat : mSeats) {
        // The host mark is set again before refreshStatus draws the seat. Testing for a positive
        // id keeps empty seats from matching an owner id of 0.
        if (seat->getGMUserData().userId > 0 && seat->getGMUserData().userId == mOwnerId)
            seat->getGMUserData().host = true;
        seat->refreshStatus();
    }
    // The start text needs at least two seated players; a lone player just waits.
    if (getNumberUser() > 1) showTextWillStart(true);
    showTextTimeEnd(false, 0, 0);
    resetDescriptionChi();
    // The buttons are hidden below but made touchable now, so they work as soon as the next game
    // shows them.
    mBtnSortDone->setTouchEnabled(true);
    mBtnReSort->setTouchEnabled(true);
    mBtnBaoBinh->setVisible(false);
    mBtnReSort->setVisible(false);
    mBtnSortDone->setVisible(false);
}

// ---- background ----

void GMMauBinhScene::applicationDidEnterBackground()
{
    // During the comparison the table is left untouched, and the same test on return then sends no
    // request while it lasts.
    if (mCompare) return;
    // Clearing the seats takes them out of the deal; coming back rejoins it.
    mRejoinOnForeground = meInDeal();
    // The steps below resemble onReset, but no one is seated or sent to the lobby and no start
    // text appears, because the state is asked for again on return.
    stopAllActions();
    clearGameState();
    refreshDisplayUser();
    for (GMMauBinhUser* seat : mSeats) seat->resetCardEndGame();
    for (GMMauBinhUser* seat : mSeats) {
        if (seat->getGMUserData().userId > 0 && seat->getGMUserData().userId == mOwnerId)
            seat->getGMUserData().host = true;
        seat->refreshStatus();
    }
    showTextWillStart(false);
    showTextTimeEnd(false, 0, 0);
    resetDescriptionChi();
    mBtnSortDone->setTouchEnabled(true);
    mBtnReSort->setTouchEnabled(true);
    mBtnBaoBinh->setVisible(false);
    mBtnReSort->setVisible(false);
    mBtnSortDone->setVisible(false);
    // The pending leavers are forgotten without standing up, unlike in onReset.
    mLeavers.clear();
}

void GMMauBinhScene::applicationWillEnterForeground()
{
    if (mCompare) return;
    // A player who was in the deal before the clearing, or is in it now, reconnects to the running
    // game. A watcher or a seated player outside the deal enters the table again by its id.
    if (mUserMe && (mRejoinOnForeground || meInDeal())) {
        // Cleared before the request, so one trip to the background causes one reconnect and a
        // later return is judged afresh.
        mRejoinOnForeground = false;
        GMSendData::getInstance()->reconnect();
        eng::log("applicationWillEnterForeground::reconnect");
    } else {
        GMSendData::getInstance()->enterTable(mMatchId);
        eng::log("applicationWillEnterForeground::enterTable");
    }
}
