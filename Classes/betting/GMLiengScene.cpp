// The Lieng table scene: its layout and entry, the seats and their display order, the host mark,
// the start countdown, sitting down with the buy-in box, the settings and the background.
#include "Classes/betting/GMLiengScene.h"

#include "Classes/betting/GMBaCayUser.h"
#include "Classes/betting/GMBettingTableKit.h"
#include "Classes/betting/GMCardInGameBaCay.h"
#include "Classes/betting/GMLiengGetChip.h"
#include "Classes/betting/GMLiengPopupOpenCard.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/tables/GMFrameBet.h"
#include "Classes/tables/GMSliderBet.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/tables/GMTableReader.h"
#include "Classes/tables/GMTableSeating.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMDialogSettingLieng.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include <algorithm>

namespace {

// Indexed by display place and measured from the middle of the table layer. Place 0 is at the
// bottom centre and the rest follow counter-clockwise.
const eng::Vec2 kSeatPlaces[GMLiengScene::kSeats] = {
    {0, -195.28f},         {251.06f, -195.28f}, {445.54f, -88.26f}, {432.59f, 141.35f}, {215.58f, 282.61f},
    {-213.6f, 282.61f},    {-437.11f, 141.35f}, {-446.76f, -88.26f}, {-245.86f, -195.28f}};
// The bet frames, by the same places, lie nearer the middle than the seats.
const eng::Vec2 kBetPlaces[GMLiengScene::kSeats] = {
    {3.36f, -87.61f},     {222.75f, -87.61f}, {308.46f, 16.19f},  {256.45f, 99.34f}, {146.66f, 154.19f},
    {-153.18f, 154.19f},  {-255.28f, 99.34f}, {-311.04f, 16.19f}, {-210.15f, -87.61f}};
// Added to a seat's place to get its hand: for place 0 that is (70, -185.28).
const eng::Vec2 kDealOffset(70, 10);
constexpr int kSeatPool = 3;

}  // namespace

GMLiengScene* GMLiengScene::create()
{
    auto* scene = new GMLiengScene();
    return eng::autoreleaseIfInitialized(scene, scene->init());
}

void GMLiengScene::registerInRegistry()
{
    // The registry gets a maker and not a scene, so every call of it builds a fresh table.
    GMRegistry::getInstance()->setZoneSceneFactory(kZone, [] { return GMLiengScene::create(); });
}

GMLiengScene::~GMLiengScene() = default;

bool GMLiengScene::init()
{
    if (!GMBaseGameScene::init()) return false;
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    setIsTouch(true);
    return true;
}

// A one-by-one listener hears the move and the end of a touch only if it claimed the beginning,
// hence the constant true.
bool GMLiengScene::onTouchBegan(eng::Touch*, eng::Event*) { return true; }

void GMLiengScene::onEnter()
{
    setEnableReadyButton(false);
    GMBaseGameScene::onEnter();
    if (tableLayer) return;  // built once; a scene that enters again keeps its table
    lastBetMoney = lastRaise = lIdWinner = 0;
    myCards.clear();
    myCardList.clear();
    initTableGame();

    const eng::Size size = getVisibleSize();
    tableLayer = eng::Node::create();
    tableLayer->setName(kNameLayer);
    tableLayer->setPosition(eng::Vec2(size.width / 2, size.height / 2));
    GMCommon::autoScaleNode(tableLayer);
    addChild(tableLayer);
    // Filled before buildSeats, which reads both arrays for the seats, their hands and the bet
    // frames.
    for (int p = 0; p < kSeats; ++p) {
        seatPlaces[p] = kSeatPlaces[p];
        betPlaces[p] = kBetPlaces[p];
    }
    buildSeats();

    mCountdown = GMStartCountdown::create();
    mCountdown->setName(kNameCountdown);
    mCountdown->setPosition(eng::Vec2(667, 392));
    GMCommon::autoScaleNode(mCountdown);
    addChild(mCountdown, 100);

    mGetChip = GMLiengGetChip::create();
    mGetChip->setName(kNameGetChip);
    mGetChip->setPosition(eng::Vec2(size.width / 2, size.height / 2));
    // On a confirm the box runs the agree call-back first and the close one after it, so
    // onAgreeGetChip sends its request before the closing work is done.
    mGetChip->setCallBackOnAgree([this] { onAgreeGetChip(); });
    mGetChip->setCallBackOnClose([this] { callBackDialogExtendOnClose(); });
    addChild(mGetChip, kZoderShadowExtend + 1);

    mOpenCard = GMLiengPopupOpenCard::create();
    mOpenCard->setName(kNameOpenCard);
    mOpenCard->setPosition(eng::Vec2(size.width / 2, size.height / 2));
    mOpenCard->setCallBackOnChoiceCard([this](int card, int position) { callback_LatBai(card, position); });
    addChild(mOpenCard, 222);

    setIsTouch(false);
    tableSprites.clear();
    mDealer = GMCardInGameBaCay::create();
    // The dealer is made after the seats and reports the end of a deal to the scene through this
    // call-back.
    mDealer->setCallbackAfterDealCard([this] { callbackAfterDealCard(); });
    tableLayer->addChild(mDealer, 4);
    initButtonUI();
    createCheckbox();
    AlwaysCall = AlwaysFold = IsOut = RegisterOut = IsGetChipEndGame = false;
    FirstTurn = true;
}

void GMLiengScene::buildSeats()
{
    for (int place = 0; place < kSeats; ++place) {
        GMBaCayUser* seat = GMBaCayUser::create();
        tableLayer->addChild(seat, 3);
        seat->setPosition(seatPlaces[place]);
        // At first a seat's index equals its position in allSeats. Later swaps change the index
        // but not the list, so a seat at a given place must be looked up with findUserbyIndexArr.
        seat->setIndex(place);
        bindSeat(seat);
        seat->setCallBackOnSitdown([this] { cbMySitDown(); });
        seat->setCallBackOnStandup([this](GMBaseUser* s) { cbUserStandup(s); });
        seat->createPoolCardWithTarget(tableLayer, kSeatPool);
        seat->setDefaulPosCardHand(getPosDealCard(place));
        allSeats.push_back(seat);

        GMFrameBet* frame = GMFrameBet::create();
        frame->initWithIndex(place);
        frame->setPosition(betPlaces[place]);
        frame->setVisible(false);
        tableLayer->addChild(frame, 3);
        // A bet frame belongs to the place and not to the seat: it stays where it is when two
        // seats change places.
        betFrames[place] = frame;
    }
}

GMBaseUser* GMLiengScene::GetmUserMe() { return mUserMe; }

// The test for a positive id keeps an empty seat, whose id is 0, from matching a player record
// that has no id yet.
bool GMLiengScene::isMe(double userId) const { return userId > 0 && userId == GMCommon::getInstance()->mMe.mUserID; }

double GMLiengScene::balance() const
{
    const GM_ME_Data& me = GMCommon::getInstance()->mMe;
    return me.mMoneyType ? me.mMoney1 : me.mMoney2;
}

// ---- seats ----

GMBaCayUser* GMLiengScene::findUserbyID(double userId) const { return GMTableReader::seatById(allSeats, userId); }

GMBaCayUser* GMLiengScene::findUserbyIndexArr(int place) const
{
    // Compares the display place, which may differ from the position in allSeats.
    for (GMBaCayUser* seat : allSeats)
        if (seat->getIndex() == place) return seat;
    return nullptr;
}

int GMLiengScene::getNumberUser() const
{
    // Counts over all seats by their ids, so it does not depend on seatedUsers being up to date.
    return int(std::count_if(allSeats.begin(), allSeats.end(), [](GMBaCayUser* s) { return s->getGMUserData().userId > 0; }));
}

int GMLiengScene::getNumberUserReady() const
{
    return int(std::count_if(allSeats.begin(), allSeats.end(), [](GMBaCayUser* s) { return s->getGMUserData().ready; }));
}

int GMLiengScene::getNumberUserPlaying() const
{
    // Goes over seatedUsers alone, unlike the two counts above: a seat that has left that list no
    // longer counts as playing.
    return int(std::count_if(seatedUsers.begin(), seatedUsers.end(), [](GMBaCayUser* s) { return s->getGMUserData().inDeal; }));
}

eng::Vec2 GMLiengScene::getPosDealCard(int place) const
{
    // A place outside 0 to 8 gives the zero vector, which is also the middle of the table, so
    // callers cannot tell it from a real position by value.
    if (place < 0 || place >= kSeats) return eng::Vec2::ZERO;
    return seatPlaces[place] + kDealOffset;
}

GMFrameBet* GMLiengScene::getBetFrame(int place) const { return place >= 0 && place < kSeats ? betFrames[place] : nullptr; }

eng::Vec2 GMLiengScene::seatPosition(GMBaCayUser* seat) const
{
    // A missing seat is treated as place -1 and so falls to the zero vector.
    const int place = seat ? seat->getIndex() : -1;
    return place >= 0 && place < kSeats ? seatPlaces[place] : eng::Vec2::ZERO;
}

void GMLiengScene::refreshDisplayUser()
{
    // The position in this order is the place a seat must end at. Each pass settles one place by a
    // swap and never disturbs an earlier one. If A, B and C stand at 2, 0 and 1, the first pass
    // swaps A with B, giving 0, 2 and 1, and the second swaps B with C, giving 0, 1 and 2.
    const std::vector<GMBaCayUser*> order = GMTableSeating::displayOrder(seatedUsers, mUserMe);
    for (size_t i = 0; i < order.size() && i < size_t(kSeats); ++i) {
        if (order[i]->getIndex() == int(i)) continue;
        GMBaCayUser* other = findUserbyIndexArr(int(i));
        if (!other || other == order[i]) continue;
        // A seat's cards go with it: its hand's place moves as well.
        const eng::Vec2 hand = order[i]->getDefaulPosCardHand();
        order[i]->setDefaulPosCardHand(other->getDefaulPosCardHand());
        other->setDefaulPosCardHand(hand);
        // The function given here returns the position unchanged, so seats go exactly to their
        // places with no offset.
        GMTableSeating::swapPlaces(order[i], other, [](int, const eng::Vec2& at) { return at; });
    }
    // The change marks are cleared on all seats once the whole order is settled, not after each
    // swap.
    for (GMBaCayUser* seat : allSeats) seat->setChangeIndex(false);
    // Between hands my seat is put straight onto place 0, and its running actions are stopped
    // first so that none can carry it off again.
    if (!mIsPlaying && mUserMe) {
        mUserMe->stopAllActions();
        mUserMe->setPosition(seatPlaces[0]);
    }
}

void GMLiengScene::switchOwnerTable(double userId)
{
    // Host marks may change while no hand is on, or when a finished hand is only waiting for its
    // reset.
    const bool marks = !mIsPlaying || endPending;
    if (!GMTableSeating::passHost(lIdOwner, userId, marks, [this](double id) { return findUserbyID(id); })) return;
    if (marks && isMe(userId)) {
        showBtnReady(false, false);
        if (getNumberUserReady() > 0) showBtnReady(true, true);
        for (GMButtonFrame* b : {btnTo, btnTheo, btnUp, btnLatBai})
            if (b) b->setVisible(false);
    }
}

void GMLiengScene::showTextWait(bool show)
{
    // Without a seat of my own the call does nothing, whether it is to show or to hide.
    if (!mUserMe) return;
    if (show) mCountdown->showCount();
    else mCountdown->hideCount();
}

void GMLiengScene::resetAllUser()
{
    for (GMBaCayUser* seat : allSeats) {
        seat->reset();
        seat->resetCardEndGame();
    }
    // The seat objects stay in allSeats for reuse; only the list of those taken is emptied.
    // mUserMe is left to the caller.
    seatedUsers.clear();
}

void GMLiengScene::addUser(const std::vector<GMUserData>& records)
{
    resetAllUser();
    // Cleared before the records are read, so a list without my id leaves me as a watcher.
    mUserMe = nullptr;
    GMTableReader::seatSnapshot(records, allSeats, mListObserver);
    // Record n is paired with allSeats[n], the same order the snapshot is given. With four records
    // the first four seats are taken, and records beyond the number of seats are left out.
    for (size_t n = 0; n < records.size() && n < allSeats.size(); ++n) {
        seatedUsers.push_back(allSeats[n]);
        if (isMe(records[n].userId)) mUserMe = allSeats[n];
    }
    if (mUserMe) cbMySitDownSuccess();
}

void GMLiengScene::cbMySitDownSuccess()
{
    forceCloseAllDialog();
    for (GMBaCayUser* seat : allSeats) seat->displayInvite();
}

void GMLiengScene::cbMySitDown()
{
    // Every confirm sets the shared minimum back to 0, so a later sitting down takes the table's
    // bet again. If that is not positive either, the message is shown and the box is not tried.
    if (!(GMLiengGetChip::lminMoney > 0)) GMLiengGetChip::lminMoney = mBet;
    if (!(GMLiengGetChip::lminMoney > 0)) {
        eng::Device::showMessageBox("Error", "GMLiengGetChip::lminMoney not init");
        return;
    }
    // The buy-in mark and the shade follow only a box that did open; a refusal for a short balance
    // leaves the table as it was.
    if (mGetChip->showGetChipBox(true)) {
        mSitDownBuyIn = true;
        shadow_appearanceExtend();
    }
}

void GMLiengScene::onAgreeGetChip()
{
    const double amount = mGetChip->amountValue;
    GMSendData* send = GMSendData::getInstance();
    // A top-up after a hand is tested first, so it wins over the box's own mode. The flag serves
    // one confirm and is then cleared.
    if (IsGetChipEndGame) {
        send->requestBringMoney(mMatchId, amount);
        IsGetChipEndGame = false;
        return;
    }
    if (mGetChip->isBuyIn) {
        if (!seatedUsers.empty()) {
            send->sitDown(mMatchId, amount);
        } else {
            // The confirm has cleared the shared minimum: the bet is the one the box opened with.
            send->enterNewTable(GMCommon::getInstance()->mMe.mRoomType, mTableNumber, mGetChip->getMinimumBet(), amount);
        }
        // Both ways of sitting down put up the waiting dialog; the two top-up requests do not.
        showDialogWaiting(true);
        return;
    }
    send->requestBringMoney(mMatchId, amount);
}

void GMLiengScene::cbUserStandup(GMBaseUser* base)
{
    // Only when the outcome is MeAlone are the turn buttons hidden; for every other outcome the
    // shared routine has done all there is to do.
    if (GMTableSeating::onStoodUp(*this, mUserMe, base, lIdOwner, [this] { return getNumberUser(); }) !=
        GMTableSeating::StoodUp::MeAlone)
        return;
    for (GMButtonFrame* b : {btnTo, btnTheo, btnUp, btnLatBai})
        if (b) b->setVisible(false);
}

GMBaCayUser* GMLiengScene::freeSeatInOrder() const
{
    // Searches by display place and not by list order, so a newcomer gets the lowest free place.
    // Null means that no seat is free.
    for (int place = 0; place < kSeats; ++place) {
        GMBaCayUser* candidate = findUserbyIndexArr(place);
        if (candidate && candidate->getGMUserData().isEmpty()) return candidate;
    }
    return nullptr;
}

bool GMLiengScene::playerGone(double userId)
{
    return GMTableSeating::playerGone(allSeats, seatedUsers, leavingUsers, mListObserver, userId,
                                      [](GMBaCayUser* seat) { seat->onUserStandUpNotResetCards(); });
}

void GMLiengScene::addLeaving(GMBaCayUser* seat)
{
    // A seat stands up once at the reset, however many reasons it has to leave.
    if (seat && std::find(leavingUsers.begin(), leavingUsers.end(), seat) == leavingUsers.end())
        leavingUsers.push_back(seat);
}

void GMLiengScene::backToLobby(const std::function<void()>& then) { goToLobby(then); }

void GMLiengScene::backToLobbyWithToast(const std::string& text)
{
    // The text is captured by value because the function's argument is gone when the lobby is up.
    // The running scene is looked up at that moment, and this scene is not captured at all.
    goToLobby([text] {
        if (auto* lobby = dynamic_cast<GMBaseScene*>(eng::Director::getInstance()->getRunningScene()))
            lobby->showGMToast(text);
    });
}

// ---- settings and the background ----

void GMLiengScene::onGameSetting()
{
    // The settings stay shut while the bet slider is open.
    if (mSlider && mSlider->isVisible()) return;
    GMDialogSettingLieng* dialog = GMDialogSettingLieng::create(this, isMe(lIdOwner));
    if (!dialog) return;
    addChild(dialog, kZoderShadowExtend + 1);
    dialog->show();
}

void GMLiengScene::applicationDidEnterBackground()
{
    if (RegisterOut || IsOut) return;
    const bool inDeal = mUserMe && mUserMe->getGMUserData().inDeal;
    // Copied before backToLobby, which may change the scene's state; the leave request below must
    // still name this table.
    const double table = mMatchId;
    if (!inDeal) backToLobby();
    if (table > 0) GMSendData::getInstance()->leaveTable(table);
    // Set last, so a second background event before the return sends nothing more.
    IsOut = true;
}

void GMLiengScene::applicationWillEnterForeground()
{
    IsOut = false;
    // A hand that ended in the meantime is reset first, so the test of inDeal below sees the state
    // after it. This happens even when RegisterOut then ends the method.
    if (endPending) onReset();
    if (RegisterOut) return;
    // Still in the deal, the same leave request that went out on entering the background is sent
    // again.
    if (mUserMe && mUserMe->getGMUserData().inDeal) GMSendData::getInstance()->leaveTable(mMatchId);
}

// Null until onEnter has built the countdown, and the same holds for the label.
eng::Sprite* GMLiengScene::getCountdown() const { return mCountdown ? mCountdown->getPicture() : nullptr; }
eng::Label* GMLiengScene::getCountdownLabel() const { return mCountdown ? mCountdown->getLabel() : nullptr; }
