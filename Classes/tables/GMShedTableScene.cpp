// The shedding tables' layout, seats, display order, host mark, buttons, arrows, turn countdown,
// and the moves to the background and back.
#include "Classes/tables/GMShedTableScene.h"

#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMEngine.h"
#include "Classes/core/GMSendData.h"
#include "Classes/screens/GMSelectGame.h"
#include "Classes/tables/GMSamCard.h"
#include "Classes/tables/GMShedHand.h"
#include "Classes/tables/GMTLUser.h"
#include "Classes/tables/GMTableSeating.h"
#include "Classes/tables/GMTableReader.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include <algorithm>

namespace {

// Indexed by display place, not by position in mSeats; refreshDisplayUser moves the seats between
// these places.
const eng::Vec2 kSeatDesign[GMShedTableScene::kSeats] = {
    {191.02f, 327.59f}, {1088.19f, 327.59f}, {1045.28f, 552.78f}, {240.69f, 552.78f}};
// The card backs and the badge lie this far towards the middle of the table.
const float kCardCountDx[GMShedTableScene::kSeats] = {110.0f, -110.0f, -110.0f, 110.0f};

}  // namespace

GMShedTableScene::GMShedTableScene()
{
    // isMe accepts only ids above 0, so -1 matches nobody until the first turn and the first host
    // are known.
    mCurrentTurnId = mPreviousTurnId = -1;
    mOwnerId = -1;
    mLeaveState = -1;
    MeNotEnoughMoney = false;
    mGameEnded = false;
}

GMShedTableScene::~GMShedTableScene() = default;

bool GMShedTableScene::init()
{
    if (!GMBaseGameScene::init()) return false;
    setIsTouch(true);
    return true;
}

void GMShedTableScene::onEnter()
{
    setEnableReadyButton(true);
    GMBaseGameScene::onEnter();
    if (mCardLayer) return;  // built once; a scene that enters again keeps its table
    initTableGame();
    for (int i = 0; i < kSeats; ++i) {
        mSeatPositions[i] = kSeatDesign[i];
        // Place 1, for example, has its card count at x 1088.19 - 110 = 978.19, at the height of
        // the seat.
        mCardCountPositions[i] = kSeatDesign[i] + eng::Vec2(kCardCountDx[i], 0.0f);
    }
    // The card layer has to exist before buildSeats, which hands it to each seat and converts the
    // card count points with it. Once set, it also tells the next onEnter that the table is built.
    mCardLayer = eng::Node::create();
    mCardLayer->setName(kNameCardLayer);
    addChild(mCardLayer, kZCards);
    GMCommon::autoScaleNode(mCardLayer);
    mEffectLayer = eng::Node::create();
    mEffectLayer->setName(kNameEffectLayer);
    addChild(mEffectLayer, kZEffects);
    GMCommon::autoScaleNode(mEffectLayer);
    buildSeats();
    for (eng::Sprite** arrow : {&mArrowDanhBai, &mArrowBoLuot}) {
        *arrow = GMDialogParts::sprite(kKeyPhom, "phom_arrow.png");
        (*arrow)->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
        (*arrow)->setVisible(false);
        addChild(*arrow, 777);
        GMCommon::autoScaleNode(*arrow);
    }
    mArrowDanhBai->setName(kNameArrowFire);
    mArrowBoLuot->setName(kNameArrowPass);
    initCardHand();
    initButtonUI();
    showDialogWaiting(true);
    mSettings[0] = mSettings[1] = false;
    // Index 2 holds the stored auto ready choice, on which autoStartIfEveryoneReady and resetSeats
    // act.
    mSettings[2] = eng::UserDefault::getInstance()->getBoolForKey(kAutoReady, false);
    mNewRound = true;
    setCannotFight(false);
    addGMEventUpdateDisPlayMoney();
}

void GMShedTableScene::buildSeats()
{
    for (int i = 0; i < kSeats; ++i) {
        GMTLUser* seat = createSeat();
        addChild(seat);
        seat->setPosition(mSeatPositions[i]);
        // At first the display place equals the position in mSeats. The two part once
        // refreshDisplayUser swaps places, so findUserbyIndexArr, which goes by place, and
        // findSeat, which gives a position, are not interchangeable.
        seat->setIndex(i);
        bindSeat(seat);
        seat->setCallBackOnStandup([this](GMBaseUser* s) { cbUserStandup(s); });
        mSeats.push_back(seat);
        GMCommon::autoScaleNode(seat);
        seat->createPoolCardWithTarget(mCardLayer, GMTLUser::kPoolCards);
        seat->initNumOfCard(cardCountPoint(i));
    }
}

GMTLUser* GMShedTableScene::createSeat() { return GMTLUser::create(); }

GMBaseUser* GMShedTableScene::GetmUserMe() { return mUserMe; }

// The test for above 0 keeps the id of an empty seat from matching, even while the own id is still
// 0.
bool GMShedTableScene::isMe(double userId) const { return userId > 0 && userId == GMCommon::getInstance()->mMe.mUserID; }

bool GMShedTableScene::meInGame() const { return mUserMe && mUserMe->getGMUserData().inDeal; }

eng::Vec2 GMShedTableScene::cardCountPoint(int displayIndex) const
{
    // A place out of range falls back to place 0. The result is in the card layer's space, so that
    // layer must exist.
    if (displayIndex < 0 || displayIndex >= kSeats) displayIndex = 0;
    return mCardLayer->convertToNodeSpace(mCardCountPositions[displayIndex]);
}

bool GMShedTableScene::onTouchBegan(eng::Touch* touch, eng::Event* event)
{
    GMBaseGameScene::onTouchBegan(touch, event);
    return !mGameEnded && getIsTouch();
}

void GMShedTableScene::leaveToLobby()
{
    // Copied first, so the message names the table being left whatever goToLobby does to mMatchId.
    // It is sent only when the move to the lobby succeeds.
    const double table = mMatchId;
    if (goToLobby()) GMSendData::getInstance()->leaveTable(table);
}

void GMShedTableScene::storeLockedMoney() const
{
    GMCommon::getInstance()->mMe.mLockedMoney = mBet * GMSelectGame::GetkLockCurrentZone();
}

void GMShedTableScene::applicationDidEnterBackground()
{
    // A player in the deal keeps his seat while the app is away; otherwise the table is left at
    // once.
    if (!meInGame()) leaveToLobby();
}

void GMShedTableScene::applicationWillEnterForeground()
{
    eng::log("applicationWillEnterForeground");
    // The reset comes first, as it may change the state judged next. The player then stays only if
    // he is seated and is either in the deal or no game is running.
    if (mGameEnded) onReset();
    if (!(mUserMe && (meInGame() || !mIsPlaying))) leaveToLobby();
}

// ---- seats ----

GMTLUser* GMShedTableScene::findUserbyID(const std::vector<GMTLUser*>& list, double userId) const
{
    return GMTableReader::seatById(list, userId);
}

GMTLUser* GMShedTableScene::findUserbyIndexArr(int index) const
{
    for (GMTLUser* seat : mSeats)
        if (seat->getIndex() == index) return seat;
    return nullptr;
}

int GMShedTableScene::getNumberUser() const
{
    // Seats stay in mSeats when nobody sits there, so only ids above 0 count.
    return static_cast<int>(
        std::count_if(mSeats.begin(), mSeats.end(), [](GMTLUser* s) { return s->getGMUserData().userId > 0; }));
}

int GMShedTableScene::getNumberUserReady() const
{
    return static_cast<int>(
        std::count_if(mSeats.begin(), mSeats.end(), [](GMTLUser* s) { return s->getGMUserData().ready; }));
}

GMTLUser* GMShedTableScene::freeSeat() const { return GMTableSeating::freeSeat(mSeats); }

void GMShedTableScene::resetAllUser()
{
    for (GMTLUser* seat : mSeats) {
        seat->reset();
        seat->resetCardEndGame();
    }
    mSeatedUsers.clear();
}

void GMShedTableScene::addUser(const std::vector<GMUserData>& records)
{
    resetAllUser();
    // Cleared before the records are placed: if none of them is the local player's, it stays null,
    // and onTurn and resetSeats then skip the steps for the own seat.
    mUserMe = nullptr;
    GMTableSeating::placeRecords(records, mSeats, mSeatedUsers, mListObserver, "GMShedTableScene",
                                 [this](GMTLUser* seat, const GMUserData& record) {
                                     if (!isMe(record.userId)) return;
                                     mUserMe = seat;
                                     // The hand compares this id with that of the turn in
                                     // cardPressed to choose between the free rules and those for
                                     // an answer.
                                     handLearnsOwnId(record.userId);
                                     GMCommon::getInstance()->mMe.mTableID = mMatchId;
                                     cbMySitDownSuccess();
                                 });
    refreshDisplayUser();
}

void GMShedTableScene::cbMySitDownSuccess()
{
    forceCloseAllDialog();
    for (GMTLUser* seat : mSeats) seat->displayInvite();
}

void GMShedTableScene::refreshDisplayUser()
{
    const std::vector<GMTLUser*> order = GMTableSeating::displayOrder(mSeatedUsers, mUserMe);
    // The seat now holding the wanted place is looked up anew in each pass, because an earlier
    // swap may have changed the indexes.
    for (size_t i = 0; i < order.size(); ++i)
        GMTableSeating::swapPlaces(order[i], findUserbyIndexArr(GMTableSeating::facingPlace(i, order.size())),
                                   [this](int place, const eng::Vec2&) { return mSeatPositions[place]; });
    for (GMTLUser* seat : mSeatedUsers)
        if (seat != mUserMe && seat->getChangeIndex()) seat->setChangeIndex(false);
}

void GMShedTableScene::changeMAxUSer(int players) { mSettings[0] = GMTableSeating::showSeatsFor(players, mSeats, mSettings[0]); }

void GMShedTableScene::markSeat(GMTLUser* seat, bool inGame, bool waiting, bool ready)
{
    if (!seat) return;
    GMUserData& user = seat->getGMUserData();
    user.inDeal = inGame;
    user.waiting = waiting;
    user.ready = ready;
    seat->refreshStatus();
}

void GMShedTableScene::eraseSeated(GMTLUser* seat) { GMTableSeating::erase(mSeatedUsers, seat); }

void GMShedTableScene::autoStartIfEveryoneReady()
{
    // The host is not counted as ready, hence the + 1: with four seated, three ready players start
    // the game. Both callers here first make sure that the local player is the host.
    if (mSettings[2] && getNumberUserReady() + 1 == static_cast<int>(mSeatedUsers.size())) callbackBtnReady();
}

void GMShedTableScene::switchOwnerTable(double userId)
{
    // During a running game the buttons are left alone; resetSeats sets the host mark and the
    // ready button afterwards.
    const bool marks = !mIsPlaying || mGameEnded;
    if (!GMTableSeating::passHost(mOwnerId, userId, marks, [this](double id) { return findUserbyID(mSeatedUsers, id); }))
        return;
    if (!marks || !isMe(userId)) return;
    // The new host starts without a button and gets one only if somebody is already ready.
    showBtnReady(false, false);
    if (getNumberUserReady() > 0) {
        showBtnReady(true, true);
        autoStartIfEveryoneReady();
    }
    hideActionButtons();
}

void GMShedTableScene::cbUserStandup(GMBaseUser* base)
{
    // The rest needs the local player seated: nothing more once his own seat took him away.
    const auto stood = GMTableSeating::onStoodUp(*this, mUserMe, base, mOwnerId, [this] { return getNumberUser(); });
    if (stood == GMTableSeating::StoodUp::MeGone) return;
    if (stood == GMTableSeating::StoodUp::MeAlone) {
        showBtnReady(false, false);
        hideActionButtons();
    }
    // The one who stood up may have been the last ready player, and a host with nobody ready has
    // nothing to start.
    if (mUserMe && isMe(mOwnerId) && !mIsPlaying && getNumberUserReady() == 0) showBtnReady(false, false);
}

// ---- buttons and arrows ----

GMButtonFrame* GMShedTableScene::createButton(int picture, const std::string& label, const std::function<void()>& action)
{
    const std::string frame = "phom_btn_x" + std::to_string(picture) + ".png";
    GMButtonFrame* button = GMButtonFrame::create(kKeyPhom, frame, kKeyPhom, frame);
    button->setEnableSound(false);
    button->setCascadeOpacityEnabled(true);
    addChild(button, 7);
    button->setVisible(false);
    button->setPosition(eng::Vec2(667.0f, -400.0f));
    GMCommon::autoScaleNode(button);
    eng::Label* title = GMDialogParts::label(label, kFontSystem3Bold, 30);
    title->setTag(0);
    const eng::Size size = button->getContentSize();
    title->setPosition(size.width / 2, size.height / 2);
    button->addChild(title);
    button->addTouchEventListener([button, action](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        // Opacity doubles as the enabled state: a button below kOpacityTouchable can still be seen
        // but ignores touches.
        if (button->getOpacity() < kOpacityTouchable) return;
        // setScale overwrites the node's scale, so autoScaleNode has to run again after it.
        button->setScale(type == eng::ui::Widget::TouchEventType::BEGAN ? 1.05f : 1.0f);
        GMCommon::autoScaleNode(button);
        if (type == eng::ui::Widget::TouchEventType::ENDED && action) action();
    });
    mButtons.push_back(button);
    return button;
}

void GMShedTableScene::initButtonUI()
{
    // Created first and so first in mButtons, which gives it places[0] at x 1175; the pass button
    // takes x 200.
    mBtnFire = createButton(2, GMCommon::getInstance()->getStringforKey("mBtnFire"), [this] { callbackBtnHitCard(); });
    mBtnFire->setName(kNameBtnFire);
    mBtnBoLuot = createButton(1, "Bỏ lượt", [this] { callbackBtnBo(); });
    mBtnBoLuot->setName(kNameBtnPass);
    const eng::Vec2 places[] = {{1175.0f, 35.0f}, {200.0f, 35.0f}};
    // The limit of 2 keeps the index within places; further buttons would stay where createButton
    // put them.
    for (size_t i = 0; i < mButtons.size() && i < 2; ++i) {
        mButtons[i]->setLocalZOrder(199);
        mButtons[i]->setPosition(places[i]);
        mButtons[i]->setVisible(false);
    }
}

void GMShedTableScene::callbackBtnBo()
{
    if (!mUserMe || !isMe(mCurrentTurnId)) return;
    GMSendData::getInstance()->danhBai(GMCommon::getInstance()->mMe.mZoneID, mMatchId, "", true);
    // onTurn brightens it again when the player next has to answer a group.
    mBtnBoLuot->setOpacity(kOpacityDim);
}

void GMShedTableScene::showArrow(eng::Sprite* arrow, GMButtonFrame* button, bool show)
{
    if (!arrow) return;
    // A jump stopped halfway leaves the arrow in mid-air, so it is put back above its button
    // before a new one starts. Each jump rises 20 and ends after 0.5 s where it began, so
    // repeating it causes no drift.
    arrow->stopAllActions();
    arrow->setVisible(show);
    if (button) arrow->setPosition(button->getPosition() + eng::Vec2(0.0f, 30.0f));
    if (show) arrow->runAction(eng::RepeatForever::create(eng::JumpBy::create(0.5f, eng::Vec2::ZERO, 20.0f, 1)));
}

void GMShedTableScene::showArrowDanhBai(bool show) { showArrow(mArrowDanhBai, mBtnFire, show); }

void GMShedTableScene::showArrowBoLuot(bool show) { showArrow(mArrowBoLuot, mBtnBoLuot, show); }

void GMShedTableScene::hideActionButtons()
{
    for (GMButtonFrame* button : mButtons) button->setVisible(false);
}

void GMShedTableScene::refreshButtonUI()
{
    // In the own turn onTurn sets the buttons itself. Otherwise they are hidden for a waiting
    // player or a table without a game, and stay in sight but dimmed for a player who is still in
    // it.
    if (!mUserMe || mGameEnded || isMe(mCurrentTurnId)) return;
    const bool out = !mIsPlaying || mUserMe->getGMUserData().waiting;
    for (GMButtonFrame* button : mButtons) {
        if (out) button->setVisible(false);
        else button->setOpacity(kOpacityDim);
    }
}

void GMShedTableScene::onTurn(double userId, float seconds)
{
    // The old seat is told before mCurrentTurnId is overwritten, as the lookup needs the old id.
    if (mCurrentTurnId > 0)
        if (GMTLUser* seat = findUserbyID(mSeats, mCurrentTurnId)) seat->nextTURN();
    mPreviousTurnId = mCurrentTurnId;
    mCurrentTurnId = userId;
    if (mUserMe && isMe(userId)) {
        refreshButtonUI();
        mUserMe->turnMe(seconds);
        mBtnFire->setVisible(true);
        mBtnFire->setOpacity(kOpacityOn);
        // The answer comes from the hand's own round data, so the hand's updateDataTurn has to run
        // before onTurn.
        const bool legal = hasLegalSelection();
        if (mNewRound) {
            showArrowDanhBai(true);
            if (legal) mBtnFire->setOpacity(kOpacityOn);
            mBtnBoLuot->setVisible(true);
            // Whoever leads a round has to play, so passing is shown but dimmed.
            mBtnBoLuot->setOpacity(kOpacityDim);
        } else {
            // Cards picked in advance stay raised only if they are a legal answer to the group now
            // on the table.
            if (!legal) putDownSelection();
            else mBtnFire->setOpacity(kOpacityOn);
            mBtnBoLuot->setVisible(true);
            mBtnBoLuot->setOpacity(kOpacityOn);
        }
        // This line has the last word on the fire button: getCannotFight outweighs what the
        // branches above set.
        mBtnFire->setOpacity(getCannotFight() ? kOpacityDim : kOpacityOn);
        if (eng::UserDefault::getInstance()->getBoolForKey(kVibrate, true)) GMEngine::getInstance()->vibrate(0.5f);
        return;
    }
    showArrowDanhBai(false);
    showArrowBoLuot(false);
    if (GMTLUser* seat = findUserbyID(mSeats, userId)) seat->turnMe(seconds);
    refreshButtonUI();
}

// ---- the end of a game, shared steps ----

int GMShedTableScene::findSeat(double userId)
{
    GMTLUser* seat = findUserbyID(mSeats, userId);
    if (!seat) return -1;
    // Gives the position in mSeats, not the display place. The methods below that take a seat
    // number use it as an index unchecked, so -1 has to be caught first.
    return static_cast<int>(std::find(mSeats.begin(), mSeats.end(), seat) - mSeats.begin());
}

bool GMShedTableScene::isOwnSeat(int seat) const { return mUserMe && mSeats[seat] == mUserMe; }

void GMShedTableScene::storeSeatResult(int seat, double money, bool notEnoughMoney)
{
    GMUserData& user = mSeats[seat]->getGMUserData();
    // Each player has to declare himself ready again for the next game.
    user.ready = false;
    user.money = money;
    user.notEnoughMoney = notEnoughMoney;
    mSeats[seat]->refreshMoney();
}

bool GMShedTableScene::seatLacksMoney(int seat) const
{
    const GMUserData& user = mSeats[seat]->getGMUserData();
    return user.userId > 0 && user.notEnoughMoney;
}

void GMShedTableScene::setSeatLeaveReason(int seat, int reason) { mSeats[seat]->getGMUserData().leaveReason = reason; }

void GMShedTableScene::addSeatToClear(int seat)
{
    GMTLUser* s = mSeats[seat];
    // A seat named more than once is still cleared once.
    if (std::find(mUsersToClear.begin(), mUsersToClear.end(), s) == mUsersToClear.end()) mUsersToClear.push_back(s);
}

void GMShedTableScene::applyEndRows(const std::string& part,
                                    const std::function<void(GMTLUser*, const GMUserEndGame&)>& perRow)
{
    const std::vector<GMUserEndGame> rows =
        GMUserEndGame::readRows(part, GMUserEndGame::Layout::Shedding, "user.iIsOut::");
    for (const GMUserEndGame& row : rows) {
        // applyTo gives a position in mSeats; perRow is not called for a row with a negative one.
        const int seat = row.applyTo(*this);
        if (seat >= 0 && perRow) perRow(mSeats[seat], row);
    }
    GMUserEndGame::finishRows(*this);
}

bool GMShedTableScene::resetSeats()
{
    if (!mUsersToClear.empty()) GMAudio::getInstance()->userLeaveTable();
    // True means that the local player is among the leavers: the scene goes to the lobby, and
    // false tells the caller to stop. A leave reason of 2 brings the time-out text along.
    if (GMTableSeating::standUpLeavers(mUsersToClear, mSeatedUsers, mUserMe, [](GMTLUser* s) { s->onUserStandUp(); })) {
        const bool timedOut = mUserMe->getGMUserData().leaveReason == 2;
        goToLobbyShowing(timedOut ? GMCommon::getInstance()->getStringforKey("leave_table_time_out") : "");
        return false;
    }
    // This follows the leavers' standing up, so that the seats they gave up can go to the
    // watchers.
    GMTableSeating::seatWatchers(mListObserver, mSeats, mSeatedUsers, "GMShedTableScene", [this] { return freeSeat(); },
                                 [](GMTLUser* seat, const GMUserData& record) { seat->onUserSitdownSuccess(record); });
    refreshDisplayUser();
    for (GMTLUser* seat : mSeats) seat->resetCardEndGame();
    if (GMTLUser* first = findUserbyIndexArr(0)) {
        first->stopAllActions();
        first->runAction(eng::MoveTo::create(0.15f, mSeatPositions[0]));
    }
    // One host mark: a host named by the end of the game takes it from the one before.
    for (GMTLUser* seat : mSeats) {
        GMUserData& user = seat->getGMUserData();
        user.host = user.userId > 0 && user.userId == mOwnerId;
        seat->refreshStatus();
    }
    if (!mUserMe) return true;
    const GMUserData& me = mUserMe->getGMUserData();
    // The host gets a button only when someone is ready. Another player gets one unless he is
    // ready already; with auto ready the message is sent at once and the button is hidden again.
    if (isMe(mOwnerId)) {
        if (getNumberUserReady() > 0) {
            showBtnReady(true, true);
            autoStartIfEveryoneReady();
        }
    } else if (!me.ready) {
        showBtnReady(true, false);
        if (mSettings[2]) {
            GMSendData::getInstance()->ready(mMatchId, true);
            showBtnReady(false, false);
        }
    }
    return true;
}

// ---- the hand and the seats' cards ----

void GMShedTableScene::handLearnsOwnId(double userId) { mHand->initGame(userId); }

bool GMShedTableScene::hasLegalSelection() const { return !mHand->checkCardFire().empty(); }

void GMShedTableScene::putDownSelection() { mHand->noClickAllCard(); }

eng::Vector<GMSamCard*> GMShedTableScene::handCards(const std::vector<int>& indexes) const
{
    eng::Vector<GMSamCard*> cards;
    // An index without a card object is passed over, so the result can be shorter than the input.
    for (int index : indexes)
        if (GMSamCard* card = mHand->getCardByID(index)) cards.pushBack(card);
    return cards;
}

void GMShedTableScene::hideFace(GMSamCard* card, int index) const { card->setIndexHidenTL(index); }

void GMShedTableScene::playFromSeat(GMTLUser* seat, const std::vector<int>& indexes)
{
    // Dimming comes before the play, since the new cards join the same table list and have to stay
    // bright.
    mHand->dimCardFight();
    mHand->actionHitCardSam_me(seat->getIndex(), indexTexts(indexes));
    // The local player's cards come straight from the hand. Other seats hold backs, so for each
    // played card one back is given its index and moves from the seat's hand to its fired cards.
    if (seat == mUserMe) return;
    for (int index : indexes) {
        GMSamCard* card = seat->getCardFreedom();
        if (!card) break;
        hideFace(card, index);
        seat->eraseCardHand(card);
        seat->pushbackCardFire(card);
    }
    eng::log("countCardHand- %d", static_cast<int>(seat->getHandCards().size()));
}

void GMShedTableScene::dealBacks(GMTLUser* seat, int count, bool atOnce)
{
    if (!seat || !seat->getGMUserData().inDeal) return;
    const eng::Vec2 point = cardCountPoint(seat->getIndex());
    if (atOnce) seat->runEffectdistributeCards_Guest(count, point);
    else seat->runEffectdistributeCards(count, point);
}

void GMShedTableScene::later(float seconds, const std::function<void()>& then)
{
    runAction(eng::Sequence::create(eng::DelayTime::create(seconds), eng::CallFunc::create(then)));
}

std::vector<std::string> GMShedTableScene::indexTexts(const std::vector<int>& indexes)
{
    std::vector<std::string> out;
    out.reserve(indexes.size());
    for (int index : indexes) out.push_back(std::to_string(index));
    return out;
}

eng::Vec2 GMShedTableScene::seatWorld(GMTLUser* seat)
{
    // A position is given in the parent's space, so the parent converts it; the seat must already
    // have been added to one.
    return seat->getParent()->convertToWorldSpace(seat->getPosition());
}

std::string GMShedTableScene::joinIndexes(const eng::Vector<GMSamCard*>& cards)
{
    std::string out;
    for (GMSamCard* card : cards) {
        // The separator goes before each index but the first: 5, 17 and 30 give 5#17#30, and an
        // empty list gives an empty text.
        if (!out.empty()) out += "#";
        out += std::to_string(card->getIndex());
    }
    return out;
}
