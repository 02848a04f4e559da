// The Poker table scene: its layout and entry, the seats and their arrangement around the table,
// the five-seat mode and its settings, sitting down through the buy-in popup, standing up and
// the background.
#include "Classes/betting/PokerScene.h"

#include "Classes/betting/AvaPokerComp.h"
#include "Classes/betting/CustomImageView.h"
#include "Classes/betting/GMBettingTableKit.h"
#include "Classes/betting/PokerRaiseBar.h"
#include "Classes/betting/PokerRequest.h"
#include "Classes/betting/PopupPokerGetChip.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/tables/GMCard.h"
#include "Classes/tables/GMTableReader.h"
#include "Classes/tables/GMTableSeating.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMDialogSettingPoker.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include <algorithm>

namespace {

// Place 0 at the bottom centre, then clockwise.
const eng::Vec2 kSeatPlaces[PokerScene::kSeats] = {
    {0, -195.28f},         {-245.86f, -195.28f}, {-446.76f, -88.26f}, {-437.11f, 141.35f}, {-213.6f, 285.61f},
    {215.58f, 285.61f},    {432.59f, 141.35f},   {445.54f, -88.26f},  {251.06f, -195.28f}};
// The player at place 0 has fixed spots for cards and stack, measured like the seats from the
// centre of the table.
const eng::Vec2 kMyCardsPlace(98.98f, -122.77f);
const eng::Vec2 kMyStackPlace(2.51f, -92.97f);
// The other places' cards and stacks lie on the way from the seat to the centre.
constexpr float kCardsTowardCentre = 0.63f;
// Place 3 at (-437.11, 141.35) thus gets its cards near (-275.4, 89.1) and its stack near (-209.8,
// 67.8).
constexpr float kStackTowardCentre = 0.48f;
const float kPotX[PokerScene::kPots] = {-240, -140, -40, 60, 160, 10, 60, 110, 210};
constexpr float kPotY = -54;

}  // namespace

PokerScene* PokerScene::create()
{
    auto* scene = new PokerScene();
    return eng::autoreleaseIfInitialized(scene, scene->init());
}

void PokerScene::registerInRegistry()
{
    // Registers a factory and not a scene, so a new table is built each time the zone asks for
    // one.
    GMRegistry::getInstance()->setZoneSceneFactory(kZone, [] { return PokerScene::create(); });
}

PokerScene::~PokerScene() = default;

bool PokerScene::init()
{
    if (!GMBaseGameScene::init()) return false;
    // Subtracting (640, 360) turns a point of the 1280 by 720 layout into one measured from the
    // table's centre; at a visible width of 1280 this gives (0, 240).
    deckPoint = eng::Vec2(getVisibleSize().width / 2, 600) - eng::Vec2(640, 360);
    return true;
}

void PokerScene::onEnter()
{
    // Set before the base class enters, so its entry code runs with the ready button already off.
    setEnableReadyButton(false);
    GMBaseGameScene::onEnter();
    if (tableLayer) return;  // built once; a scene that enters again keeps its table
    const eng::Size size = getVisibleSize();
    tableLayer = eng::Node::create();
    tableLayer->setName(kNameLayer);
    // The layer's origin is the middle of the screen, so all places below are offsets from it and
    // may be negative.
    tableLayer->setPosition(eng::Vec2(size.width / 2, size.height / 2));
    GMCommon::autoScaleNode(tableLayer);
    addChild(tableLayer, 10);
    initTableGame();

    for (int p = 0; p < kSeats; ++p) {
        seatPlaces[p] = kSeatPlaces[p];
        cardPlaces[p] = p == 0 ? kMyCardsPlace : kSeatPlaces[p] * kCardsTowardCentre;
        stackPlaces[p] = p == 0 ? kMyStackPlace : kSeatPlaces[p] * kStackTowardCentre;
        potPlaces[p] = eng::Vec2(kPotX[p], kPotY);
    }
    // Seats, stacks and status pictures read these place arrays when they are built, so the loop
    // above has to run first.
    buildSeats();
    for (int p = 0; p < kSeats; ++p) {
        eng::Sprite* picture = GMDialogParts::sprite(kKeyPhom, "phom_chuban.png");
        picture->setVisible(false);
        tableLayer->addChild(picture, 100 + p);
        handTypePictures[p] = picture;
    }

    startCountdown = GMStartCountdown::create();
    startCountdown->setName(kNameCountdown);
    startCountdown->setPosition(eng::Vec2(667, 392));
    GMCommon::autoScaleNode(startCountdown);
    addChild(startCountdown, 100);

    potBox = GMBettingTableKit::makePotBox(tableLayer, eng::Vec2(0, 124.75f), kNamePotBox, kNamePot, potLabel);
    mPotShown = 0;

    raiseBar = PokerRaiseBar::create();
    raiseBar->setName(kNameRaiseBar);
    raiseBar->setPosition(eng::Vec2(size.width, 0));
    raiseBar->setCallBackOnEnable([this](bool enable) {
        // The null check covers a report from the bar that arrives before the raise button exists.
        // The button is only dimmed here, not disabled.
        if (btnRaise) btnRaise->setOpacity(enable ? 255 : kGrey);
    });
    addChild(raiseBar, 200);

    buyInPopup = PopupPokerGetChip::create();
    buyInPopup->setName(kNameBuyIn);
    buyInPopup->setPosition(eng::Vec2(size.width / 2, size.height / 2));
    buyInPopup->setCallBackOnAgree([this] { onAgreeGetChip(); });
    buyInPopup->setCallBackOnClose([this] { callBackDialogExtendOnClose(); });
    // One level above the shadow, so the shadow darkens the table but not the popup.
    addChild(buyInPopup, kZoderShadowExtend + 1);

    dealerButton = GMDialogParts::sprite(kKeyPoker, "poker_dealer.png");
    dealerButton->setName(kNameDealer);
    dealerButton->setVisible(false);
    tableLayer->addChild(dealerButton, 10);
    setIsOut(false);

    initButtonUI();
    initListCheckBox();
    initPotOfPlayers();
    initCardCenterDesk();
    initStateOfPlayers();

    fiveSeatMode = false;
    GMImageViewFrame* bar = GMImageViewFrame::create(kKeyPoker, "poker_bot_line.png");
    // The picture's own size has to be given up before setContentSize can stretch the bar over the
    // whole width.
    bar->ignoreContentAdaptWithSize(false);
    bar->setScale9Enabled(true);
    bar->setContentSize(eng::Size(size.width, 75));
    bar->setAnchorPoint(eng::Vec2(0.5f, 0));
    bar->setPosition(eng::Vec2(size.width / 2, 0));
    bar->setName(kNameBottomBar);
    bar->setVisible(false);
    addChild(bar, 99);
    bottomBar = bar;
}

void PokerScene::buildSeats()
{
    for (int place = 0; place < kSeats; ++place) {
        AvaPokerComp* seat = AvaPokerComp::create();
        tableLayer->addChild(seat, 1);
        seat->setPosition(seatPlaces[place]);
        // The index is the seat's place, and it changes when seats are swapped; the position in
        // allSeats stays as built. After a swap, allSeats[n] need not be at place n, so arrays
        // kept by place must be read through the seat's index.
        seat->setIndex(place);
        bindSeat(seat);
        seat->setCallBackOnSitdown([this] { cbMySitDown(); });
        seat->setCallBackOnStandup([this](GMBaseUser* s) { cbUserStandup(s); });
        allSeats.push_back(seat);
    }
}

void PokerScene::initPotOfPlayers()
{
    for (int p = 0; p < kSeats; ++p) {
        CustomImageView* stack = CustomImageView::create();
        stack->setPosition(stackPlaces[p]);
        stack->setVisible(false);
        tableLayer->addChild(stack, 5);
        betStacks[p] = stack;
    }
}

void PokerScene::initCardCenterDesk()
{
    auto make = [this](float scale) {
        GMCard* card = GMCard::create();
        // All cards wait hidden at one point, (0, 40) from the table's centre.
        card->setPosition(eng::Vec2(640, 400) - eng::Vec2(640, 360));
        card->setScale(scale);
        card->setVisible(false);
        tableLayer->addChild(card, 20);
        return card;
    };
    for (GMCard*& card : communityCards) card = make(0.7f);
    // Two cards for each place, stored side by side: place 3 owns entries 6 and 7, as getHoleCard
    // reads them.
    for (GMCard*& card : holeCards) card = make(0.5f);
}

void PokerScene::initStateOfPlayers()
{
    for (int p = 0; p < kSeats; ++p) {
        eng::Sprite* picture = GMDialogParts::sprite(kKeyPhom, "phom_chuban.png");
        picture->setPosition(seatPlaces[p]);
        picture->setTag(kTagStatusRest);
        picture->setVisible(false);
        eng::Sprite* plate = GMDialogParts::sprite(kKeyBinh, "chi_bg_chi.png");
        plate->setTag(kTagStatusPlate);
        const eng::Size size = picture->getContentSize();
        // A child's position counts from its parent's lower left corner, so half the size puts the
        // plate in the middle; z-order -1 draws it behind the picture.
        plate->setPosition(eng::Vec2(size.width / 2, size.height / 2));
        picture->addChild(plate, -1);
        tableLayer->addChild(picture, 100 + p);
        statusPictures[p] = picture;
    }
}

GMBaseUser* PokerScene::GetmUserMe() { return mUserMe; }

// An empty seat has id 0, and so may a player not yet known, so the test above 0 keeps those two
// from matching.
bool PokerScene::isMe(double userId) const { return userId > 0 && userId == GMCommon::getInstance()->mMe.mUserID; }

std::string PokerScene::keyText(const char* key) const { return GMCommon::getInstance()->getStringforKey(key); }

double PokerScene::balance() const
{
    // The money type chooses which of the two balances counts at this table.
    const GM_ME_Data& me = GMCommon::getInstance()->mMe;
    return me.mMoneyType ? me.mMoney1 : me.mMoney2;
}

CustomImageView* PokerScene::getBetStack(int place) const { return place >= 0 && place < kSeats ? betStacks[place] : nullptr; }
GMCard* PokerScene::getCommunityCard(int k) const { return k >= 0 && k < kBoardCards ? communityCards[k] : nullptr; }
GMCard* PokerScene::getHoleCard(int place, int r) const
{
    return place >= 0 && place < kSeats && r >= 0 && r < 2 ? holeCards[2 * place + r] : nullptr;
}
eng::Sprite* PokerScene::getStatusPicture(int place) const { return place >= 0 && place < kSeats ? statusPictures[place] : nullptr; }
eng::Sprite* PokerScene::getHandTypePicture(int place) const
{
    return place >= 0 && place < kSeats ? handTypePictures[place] : nullptr;
}
// The cards stand 75 apart: card 0 is at (-160, 30) and card 4 at (140, 30).
eng::Vec2 PokerScene::boardPlace(int k) { return eng::Vec2(75.0f * float(k) + 480, 390) - eng::Vec2(640, 360); }

// Gives -1 for a null seat as well as for an index outside the table, so one check is enough
// before the result is used on a place array.
int PokerScene::placeOf(const AvaPokerComp* seat)
{
    const int place = seat ? seat->getIndex() : -1;
    return place >= 0 && place < kSeats ? place : -1;
}

eng::Vec2 PokerScene::seatPosition(const AvaPokerComp* seat) const
{
    // Reads the place's fixed position, not the node's current one, so a seat that is moving gives
    // its resting point.
    const int place = placeOf(seat);
    return place >= 0 ? seatPlaces[place] : eng::Vec2::ZERO;
}

// ---- seats ----

AvaPokerComp* PokerScene::findUserbyID(const std::vector<AvaPokerComp*>& seats, double userId) const
{
    return GMTableReader::seatById(seats, userId);
}

AvaPokerComp* PokerScene::findUserbyIndexArr(int place) const
{
    // Searches by index because swaps break the link between place and order in allSeats.
    for (AvaPokerComp* seat : allSeats)
        if (seat->getIndex() == place) return seat;
    return nullptr;
}

AvaPokerComp* PokerScene::firstEmptySeat() const
{
    // Takes the first free seat in the order the seats were built, which after swaps is not the
    // order around the table.
    for (AvaPokerComp* seat : allSeats)
        if (seat->getGMUserData().isEmpty()) return seat;
    return nullptr;
}

int PokerScene::getNumberUser() const
{
    // Counts from the seats' own data and not from seatedUsers, so the two can differ while a seat
    // is being emptied or filled.
    return int(std::count_if(allSeats.begin(), allSeats.end(), [](AvaPokerComp* s) { return s->getGMUserData().userId > 0; }));
}

void PokerScene::swapPlaces(AvaPokerComp* a, AvaPokerComp* b)
{
    GMTableSeating::swapPlaces(a, b, [this](int place, const eng::Vec2& at) {
        // A place outside the table has no fixed position, so the position passed in is kept.
        return place >= 0 && place < kSeats ? seatPlaces[place] : at;
    });
}

// Seats the players in display order from place 0 on, or on the places of kFivePlaces in five-seat
// mode. Every move is an exchange with the seat now holding the target, so no place is lost or
// held twice. It relies on seatedUsers and mUserMe being up to date.
void PokerScene::refreshDisplayUser()
{
    const std::vector<AvaPokerComp*> order = GMTableSeating::displayOrder(seatedUsers, mUserMe);
    if (order.size() == 1) swapPlaces(order.front(), findUserbyIndexArr(0));
    const bool crowded = order.size() > 5;
    // Six players cannot fit on five places, so the arrangement stays as it is; the table is not
    // switched to nine here.
    if (fiveSeatMode && crowded) {
        eng::log("change setting :: error 9->5");
    } else {
        // The target seat is looked up afresh on each turn, because an earlier exchange may have
        // changed who holds that place.
        for (size_t n = 0; n < order.size() && n < size_t(kSeats); ++n)
            swapPlaces(order[n], findUserbyIndexArr(fiveSeatMode ? kFivePlaces[n] : int(n)));
    }
    for (AvaPokerComp* seat : seatedUsers)
        if (seat->getChangeIndex()) seat->setChangeIndex(false);
    // Visibility belongs to the place. With more than five seated every place shows, so that
    // nobody sits at a hidden place.
    for (AvaPokerComp* seat : allSeats) {
        // Read after the exchanges, since a seat that was hidden may now stand at a visible place.
        const int place = seat->getIndex();
        const bool hidden = fiveSeatMode && !crowded &&
                            std::find(std::begin(kHiddenInFive), std::end(kHiddenInFive), place) != std::end(kHiddenInFive);
        seat->setVisible(!hidden);
    }
}

void PokerScene::changeMAxUSer(int maxPlayers)
{
    // A number other than 9 or 5 leaves the mode alone, but the seats are still arranged again.
    if (maxPlayers == 9) fiveSeatMode = false;
    else if (maxPlayers == 5) fiveSeatMode = true;
    refreshDisplayUser();
}

void PokerScene::onGameSetting()
{
    // The dialog learns whether this player owns the table and which mode is on now.
    GMDialogSettingPoker* dialog = GMDialogSettingPoker::create(this, isMe(lIdOwner), fiveSeatMode);
    if (!dialog) return;
    dialog->setCallBackOnConfirmSetting([this](bool apply, bool five) { sendPokerTableSetting(apply, five); });
    addChild(dialog, kZoderShadowExtend + 1);
    dialog->show();
}

void PokerScene::sendPokerTableSetting(bool apply, bool fiveSeats)
{
    // With five or more seated the change is dropped without a message. Otherwise the request goes
    // out and fiveSeatMode stays as it is, until changeMAxUSer sets it.
    if (!apply || seatedUsers.size() >= 5) return;
    GMSendData::getInstance()->changeSettingPoker(mMatchId, fiveSeats ? 5 : 9, mSettingBet);
}

void PokerScene::resetAllUser()
{
    resetState(true);
    resetAllCards();
    for (eng::Sprite* picture : handTypePictures) picture->setVisible(false);
    for (CustomImageView* stack : betStacks) {
        // The call amount kept on the stack is cleared along with the money shown, so no bet
        // carries over to the next players.
        stack->currCall = 0;
        stack->setVisible(false);
        stack->setMoney(0, 0);
    }
    for (AvaPokerComp* seat : allSeats) {
        seat->reset();
        seat->resetCardEndGame();
    }
    // The list is emptied last and mUserMe is not touched, so a caller that rebuilds the table has
    // to reset that pointer itself, as addUser does.
    seatedUsers.clear();
}

void PokerScene::addUser(const std::vector<GMUserPokerData>& records)
{
    resetAllUser();
    // The old pointer refers to a seat that has just been reset; it stays null unless one of the
    // records is this player.
    mUserMe = nullptr;
    for (size_t n = 0; n < records.size(); ++n) {
        if (n >= allSeats.size()) {
            // The table has nine seats: a tenth player watches until a seat frees.
            eng::log("PokerScene::addUser: no seat for record %d; watching", int(n));
            GMTableSeating::queueWatcher(mListObserver, records[n].seatData());
            continue;
        }
        // Records are paired with seats in the order built, without regard to place;
        // refreshDisplayUser moves them to their places at the end.
        AvaPokerComp* seat = allSeats[n];
        seatedUsers.push_back(seat);
        seat->onUserSitdownSuccess(records[n]);
        seat->refreshStatus();
        if (isMe(records[n].userId)) mUserMe = seat;
    }
    // A seated player gets invitations on the seats, while a watcher gets the offer to sit on the
    // empty ones.
    if (mUserMe) onMySitDownSuccess();
    else
        for (AvaPokerComp* seat : allSeats)
            if (seat->getGMUserData().isEmpty()) seat->setDisplaySisdown();
    refreshDisplayUser();
}

void PokerScene::onMySitDownSuccess()
{
    // Dialogs go first, so a buy-in box still open does not stay over the table once the player
    // sits.
    forceCloseAllDialog();
    for (AvaPokerComp* seat : allSeats) seat->displayInvite();
}

// Erases by pointer and does nothing for a seat that is not in the list, so it may be called
// twice.
void PokerScene::takeOutOfSeated(AvaPokerComp* seat) { std::erase(seatedUsers, seat); }

void PokerScene::standUp(AvaPokerComp* seat)
{
    if (!seat) return;
    eng::RefPtr<AvaPokerComp> keep(seat);
    // The seat leaves both lists before onUserStandUp, so whatever that call sets off already
    // finds it gone.
    takeOutOfSeated(seat);
    std::erase(leavingUsers, seat);
    seat->onUserStandUp();
}

void PokerScene::showTextWait(bool show, const std::string&)
{
    // The text is ignored; only the countdown is shown or hidden.
    if (show) startCountdown->showCount();
    else startCountdown->hideCount();
}

// ---- sitting down and standing up ----

void PokerScene::cbMySitDown()
{
    // The minimum is shared by the popup class and may have been cleared by an earlier confirm, so
    // the table's bet stands in for it. If that is not above 0 either, the popup stays closed.
    if (!(PopupPokerGetChip::lMinMoney > 0)) PopupPokerGetChip::lMinMoney = mBet;
    if (!(PopupPokerGetChip::lMinMoney > 0)) {
        eng::Device::showMessageBox("Error", "PopupPokerGetChip::lMinMoney not init");
        return;
    }
    // The shadow appears only if the box really opened, or it would cover the table with nothing
    // above it.
    if (buyInPopup->showGetChipBox(true)) shadow_appearanceExtend();
}

// One popup serves three requests: a seated player brings more money, a watcher sits down at a
// table with players, and at an empty table a new one is entered. Only the last two put up the
// waiting dialog.
void PokerScene::onAgreeGetChip()
{
    const double amount = buyInPopup->amountValue;
    GMSendData* send = GMSendData::getInstance();
    if (mUserMe) {
        // The popup the reset offers a seated player short of money: a top-up.
        PokerRequest::getInstance()->requestBringMoney(mMatchId, amount);
        return;
    }
    if (!seatedUsers.empty()) {
        send->sitDown(mMatchId, amount);
    } else {
        // The confirm has cleared the shared minimum: the bet is the one the popup opened with.
        send->enterNewTable(GMCommon::getInstance()->mMe.mRoomType, mTableNumber, buyInPopup->getMinimumBet(), amount);
    }
    showDialogWaiting(true);
}

void PokerScene::cbUserStandup(GMBaseUser* base)
{
    // The shared routine does the common work and reports what happened. The count is passed as a
    // function, so it is taken when needed and not before the call. Everything below applies to
    // the MeAlone result alone.
    if (GMTableSeating::onStoodUp(*this, mUserMe, base, lIdOwner, [this] { return getNumberUser(); }) !=
        GMTableSeating::StoodUp::MeAlone)
        return;
    disableButtonUI();
    // Clearing is needed only while a hand is running, as its cards and bets would otherwise
    // remain on the table.
    if (mIsPlaying) clearTable();
}

void PokerScene::returnToLobbyIfTableEmpty()
{
    if (!seatedUsers.empty()) return;
    // The id is copied and the scene held, because replacing the scene can release it while this
    // method is still running.
    const double table = mMatchId;
    eng::RefPtr<PokerScene> keep(this);
    eng::RefPtr<GMBaseScene> lobby(GMRegistry::getInstance()->createScreen(GMRegistry::Screen::Lobby));
    // Without a lobby to go to, nothing is sent and the player stays at the table.
    if (!lobby) return;
    GMCommon::replaceScene(this, lobby.get());
    // The table is left before the zone is entered, and both requests go out after the lobby has
    // taken over the screen.
    GMSendData::getInstance()->leaveTable(table);
    GMSendData::getInstance()->enterZone(GMCommon::getInstance()->mMe.mZoneID, 0);
}

// ---- the background ----

void PokerScene::applicationDidEnterBackground()
{
    // A second notice while already out does nothing, so the table is not left twice.
    if (IsOut) return;
    // Copied before goToLobby, which may end this scene's hold on the table.
    const double table = mMatchId;
    // A player in a running deal keeps this scene and only sends the leave request; a watcher or a
    // player outside the deal goes to the lobby as well.
    if (!mUserMe || !mUserMe->getGMUserData().inDeal) goToLobby();
    if (table > 0) GMSendData::getInstance()->leaveTable(table);
    IsOut = true;
}

void PokerScene::applicationWillEnterForeground()
{
    eng::log("EndGame: %d", int(endPending));
    // Reset before the clearing, so clearTable already runs with the game marked as back in view.
    IsOut = false;
    if (endPending) clearTable();
    // Tested after any clearing, so the request depends on whether the player is still in the deal
    // at that point.
    if (mUserMe && mUserMe->getGMUserData().inDeal) GMSendData::getInstance()->leaveTable(mMatchId);
}
