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

GMUserData readSitDownRecord(GMJsonMessageData& data)
{
    GMUserData user;
    user.userId = data.readDouble();
    user.name = data.readUTF();
    user.avatar = std::to_string(data.readInt());
    user.money = GMTableSeating::readMoney(data);
    data.readBool();
    user.ready = false;
    return user;
}

}  // namespace

GMBaCayScene* GMBaCayScene::create()
{
    auto* scene = new GMBaCayScene();
    return eng::autoreleaseIfInitialized(scene, scene->init());
}

void GMBaCayScene::registerInRegistry()
{
    GMRegistry::getInstance()->setZoneSceneFactory(kZone, [] { return GMBaCayScene::create(); });
}

bool GMBaCayScene::init()
{
    if (!GMBaseGameScene::init()) return false;
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    listener->onTouchEnded = [](eng::Touch*, eng::Event*) {};
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    IsTouch = true;
    return true;
}

eng::Vec2 GMBaCayScene::seatPosition(int index)
{
    return index >= 0 && index < kSeats ? kSeatPositions[index] : eng::Vec2(0, 0);
}

void GMBaCayScene::onEnter()
{
    setEnableReadyButton(false);
    GMBaseGameScene::onEnter();
    IsTouch = false;
    initTableGame();
    if (mTableLayer) return;  // built once; a return to the scene keeps its table

    const eng::Size size = getVisibleSize();
    mTableLayer = eng::Node::create();
    mTableLayer->setPosition(size.width / 2, size.height / 2);
    addChild(mTableLayer);
    GMCommon::autoScaleNode(mTableLayer);

    mSideBetLayer = GMLayerDanhBien::create();
    if (mSideBetLayer) addChild(mSideBetLayer, 11);

    for (int i = 0; i < kSeats; ++i) {
        GMBaCayUser* seat = GMBaCayUser::create();
        if (!seat) continue;
        seat->initWithGame3c();
        seat->setPosition(kSeatPositions[i]);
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
        chip->setVisible(false);
        mTableLayer->addChild(chip, 3);
        mBetChips.push_back(chip);
    }

    mCountdown = eng::Node::create();
    mCountdown->setPosition(666, 392);
    addChild(mCountdown, 100);
    GMCommon::autoScaleNode(mCountdown);
    mCountdownPicture = GMDialogParts::sprite(kKeyBinh, "binh_text_start.png");
    mCountdownPicture->setPosition(0, 105);
    mCountdownPicture->setVisible(false);
    mCountdown->addChild(mCountdownPicture);
    mCountdownTimer = eng::ProgressTimer::create(GMDialogParts::sprite(kKeyBinh, "binh_bg_time.png"));
    if (mCountdownTimer) {
        mCountdownTimer->setType(eng::ProgressTimer::Type::RADIAL);
        mCountdownTimer->setReverseDirection(true);
        mCountdownTimer->setPercentage(100);
        mCountdownTimer->setVisible(false);
        mCountdown->addChild(mCountdownTimer);
    }
    mCountdownLabel = GMDialogParts::label("0", kFontSystem3Bold, 44);
    mCountdownLabel->setTextColor(eng::Color4B(kColorMoneyWin.r, kColorMoneyWin.g, kColorMoneyWin.b, kColorMoneyWin.a));
    mCountdownLabel->enableOutline(eng::Color4B::BLACK, 2);
    mCountdownLabel->setVisible(false);
    mCountdown->addChild(mCountdownLabel);

    initCardHand();
    initButtonUI();
    mBetTime = mBetTime2 = 0;
    mPeelCount = 0;
    mPotTotal = 0;
    IsOut = IsDatCuoc = RegisterOut = false;
}

void GMBaCayScene::initCardHand()
{
    mDealer = GMCardInGameBaCay::create();
    if (!mDealer) return;
    mDealer->setCallbackAfterDealCard([this] { cbAfterDealCard(); });
    mTableLayer->addChild(mDealer, 4);
    mDealer->initListCard();
}

GMButtonFrame* GMBaCayScene::createButton(int picture, const std::string& caption, const std::function<void()>& onClick)
{
    const std::string frame = "phom_btn_x" + std::to_string(picture) + ".png";
    GMButtonFrame* button = GMButtonFrame::create(kKeyPhom, frame, kKeyPhom, frame);
    if (!button) return nullptr;
    button->setEnableSound(false);
    button->setCascadeOpacityEnabled(true);
    eng::Label* label = GMDialogParts::label(caption, kFontSystem3Bold, 30);
    label->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
    button->addChild(label, 0, 0);
    addChild(button, 9);
    button->setVisible(false);
    GMCommon::autoScaleNode(button);
    const float rest = button->getScale();
    button->addTouchEventListener([button, rest, onClick](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        // A dimmed button takes no touch.
        if (button->getOpacity() < 200) return;
        using Type = eng::ui::Widget::TouchEventType;
        if (type == Type::BEGAN) {
            button->setScale(rest * 1.1f);
            return;
        }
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
    for (const auto& [button, name] : named)
        if (button) button->setName(name);
    if (mBtnLatBai) mBtnLatBai->setPosition(200, 35);
    if (mBtnDatCuoc) mBtnDatCuoc->setPosition(1210, 35);
    if (mBtnGopGa) {
        mBtnGopGa->setPosition(size.width / 2, 390);
        mBtnGopGa->setLocalZOrder(3);
    }
    if (mBtnDanhBien) {
        mBtnDanhBien->setPosition(200, 35);
        mBtnDanhBien->setLocalZOrder(3);
    }

    mSlider = GMSliderBetBacay::create();
    if (mSlider) {
        mSlider->setPosition(size.width, 0);
        mSlider->setVisible(false);
        mSlider->setCallbackSliderBet([this](double value) { callbackSliderBet(value); });
        addChild(mSlider, 8);
    }

    mPotPanel = GMDialogParts::sprite(kKeyPoker, "poker_money_bg2.png");
    mPotPanel->setPosition(5.86f, 124.75f);
    mPotPanel->setVisible(false);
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
    if (mSlider && mSlider->isVisible()) return;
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
    for (GMBaCayUser* seat : mSeats)
        if (seat->getIndex() == index) return seat;
    return nullptr;
}

int GMBaCayScene::getNumberUser() const
{
    return int(std::count_if(mSeats.begin(), mSeats.end(), [](GMBaCayUser* s) { return s->getGMUserData().userId > 0; }));
}

int GMBaCayScene::getNumberUserReady() const
{
    return int(std::count_if(mSeats.begin(), mSeats.end(), [](GMBaCayUser* s) { return s->getGMUserData().ready; }));
}

int GMBaCayScene::getNumberUserPlaying() const
{
    return int(std::count_if(mPlayList.begin(), mPlayList.end(), [](GMBaCayUser* s) { return s->getGMUserData().inDeal; }));
}

GMFrameBet* GMBaCayScene::getBetChip(int index) const
{
    return index >= 0 && index < int(mBetChips.size()) ? mBetChips[index] : nullptr;
}

GMBaCayUser* GMBaCayScene::firstEmptySeat() const
{
    for (int i = 0; i < kSeats; ++i)
        if (GMBaCayUser* seat = findUserbyIndexArr(i); seat && seat->getGMUserData().userId <= 0) return seat;
    return nullptr;
}

bool GMBaCayScene::meInHand() const { return mIsPlaying && mUserMe && mUserMe->getGMUserData().inDeal; }

void GMBaCayScene::removeFromPlayList(GMBaCayUser* seat) { std::erase(mPlayList, seat); }

// ---- the order of play ----

void GMBaCayScene::refreshDisplayUser()
{
    std::vector<GMBaCayUser*> order = mPlayList;
    if (auto me = std::find(order.begin(), order.end(), mUserMe); me != order.end())
        std::rotate(order.begin(), me, order.end());
    if (order.size() >= 3) {
        std::vector<GMBaCayUser*> out;
        std::erase_if(order, [&](GMBaCayUser* s) {
            if (s == mUserMe || s->getGMUserData().inDeal) return false;
            out.push_back(s);
            return true;
        });
        const bool meIn = mUserMe && mUserMe->getGMUserData().inDeal;
        size_t next = 0;
        if (!out.empty() && ((order.size() == 2 && meIn) || (order.size() < 3 && mUserMe))) {
            order.insert(order.begin() + std::min<size_t>(1, order.size()), out.front());
            next = 1;
        }
        order.insert(order.end(), out.begin() + long(next), out.end());
    }
    for (size_t i = 0; i < order.size() && i < size_t(kSeats); ++i) {
        GMBaCayUser* moving = order[i];
        GMBaCayUser* there = findUserbyIndexArr(int(i));
        if (!there || there == moving) continue;
        const int index = moving->getIndex();
        const eng::Vec2 position = moving->getPosition();
        const eng::Vec2 cards = moving->getDefaulPosCardHand();
        const bool visible = moving->isVisible();
        moving->setIndex(there->getIndex());
        moving->setPosition(there->getPosition());
        moving->setDefaulPosCardHand(there->getDefaulPosCardHand());
        moving->setVisible(there->isVisible());
        there->setIndex(index);
        there->setPosition(position);
        there->setDefaulPosCardHand(cards);
        there->setVisible(visible);
    }
    // Every seat stands at the place of its index.
    for (GMBaCayUser* seat : mSeats) {
        seat->setChangeIndex(false);
        seat->setPosition(seatPosition(seat->getIndex()));
        seat->setDefaulPosCardHand(getPosDealCard(seat->getIndex()));
    }
    if (mUserMe && !mIsPlaying) {
        mUserMe->stopAllActions();
        mUserMe->setPosition(seatPosition(0));
    }
}

// ---- seating messages ----

void GMBaCayScene::cbMySitDownSuccess()
{
    forceCloseAllDialog();
    refreshInviteMarks();
}

void GMBaCayScene::refreshInviteMarks()
{
    for (GMBaCayUser* seat : mSeats) {
        if (seat->getGMUserData().userId > 0) continue;
        if (mUserMe)
            seat->displayInvite();
        else
            seat->setDisplaySisdown();
    }
}

void GMBaCayScene::onGMEventEnterTableNew(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        showDialogServer(message.readDataReceiver(), [this] {
            GMSendData::getInstance()->leaveTable(mMatchId);
            goToLobby();
        });
        return;
    }
    eng::log("onGMEventEnterTableNew");
    mIsPlaying = false;
    GMJsonMessageData data(message.readDataReceiver());
    // Ba Cay always sends the money type.
    const GMTableSeating::NewTable table =
        GMTableSeating::readNewTable(*this, data, [](GMJsonMessageData& head) { return head.readBool(); });
    disPlayTable(mTableNumber, mBet, table.moneyType);
    for (GMBaCayUser* seat : mSeats) {
        seat->reset();
        seat->resetCardEndGame();
    }
    mPlayList.clear();
    mUserMe = findUserbyIndexArr(0);
    if (!mUserMe) return;
    const GMUserData me = GMTableSeating::selfRecord(table.money);
    BankerId = me.userId;
    GMTableSeating::seatSelf(mUserMe, mPlayList, me);
    cbMySitDownSuccess();
    forceCloseAllDialog();
    setEnableDebugSetCards(mMatchId);
}

void GMBaCayScene::onGMEventDataTableGuest(const GMJsonMessage& message)
{
    const std::vector<std::string> parts = GMTableSeating::parts(message);
    if (!message.getSuccess()) {
        showDialogServer(GMTableSeating::firstPart(parts), [this] {
            if (mPlayList.empty()) {
                GMSendData::getInstance()->leaveTable(mMatchId);
                goToLobby();
            }
        });
        return;
    }
    onReset();
    if (parts.size() < 3) return;
    GMJsonMessageData head(parts[0]);
    GMCommon* common = GMCommon::getInstance();
    GMTableSeating::readSnapshotHead(*this, head);
    const bool playing = mIsPlaying;
    const bool moneyType = head.readBool();
    applyTableHead(moneyType, playing);

    const std::vector<GMUserData> records =
        GMTableSeating::readRecords<GMUserData>(parts[1], [&](GMJsonMessageData& r, std::vector<GMUserData>& records) {
        GMUserData user;
        user.userId = r.readDouble();
        user.name = r.readUTF();
        user.avatar = std::to_string(r.readInt());
        user.money = GMTableSeating::readMoney(r);
        r.readBool();
        user.waiting = r.readBool();
        if (!(user.userId > 0)) return;
        if (records.empty()) {
            user.host = user.ready = true;
            BankerId = user.userId;
        }
        user.inDeal = playing && user.userId != common->mMe.mUserID && !user.waiting;
        records.push_back(user);
    });

    fillSeats(records);
    if (mIsPlaying && mDealer)
        for (GMBaCayUser* seat : mPlayList)
            if (seat->getGMUserData().inDeal) mDealer->onGuestConnect(seat);
    if (!mIsPlaying && getNumberUser() > 1 && mUserMe && !mUserMe->getGMUserData().waiting) showTextWait(true);
    forceCloseAllDialog();
}

void GMBaCayScene::applyTableHead(bool moneyType, bool playing)
{
    disPlayTable(mTableNumber, mBet, moneyType);
    GMCommon::getInstance()->mMe.mTableID = mMatchId;
    lmoneyTable = mBet;
    mIsPlaying = playing;
}

void GMBaCayScene::fillSeats(const std::vector<GMUserData>& records)
{
    for (GMBaCayUser* seat : mSeats) {
        seat->reset();
        seat->resetCardEndGame();
    }
    std::vector<GMBaCayUser*> byIndex;
    for (int i = 0; i < kSeats; ++i) byIndex.push_back(findUserbyIndexArr(i));
    GMTableReader::seatSnapshot(records, byIndex, mListObserver);
    mPlayList.clear();
    mUserMe = nullptr;
    const double me = GMCommon::getInstance()->mMe.mUserID;
    for (size_t i = 0; i < records.size() && i < byIndex.size(); ++i) {
        // The reset above cleared what the reader does not set.
        byIndex[i]->getGMUserData() = records[i];
        byIndex[i]->refreshStatus();
        mPlayList.push_back(byIndex[i]);
        if (records[i].userId == me) mUserMe = byIndex[i];
    }
    refreshInviteMarks();
    refreshDisplayUser();
}

void GMBaCayScene::onGMEventUserSitDown(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    GMUserData user = readSitDownRecord(data);
    if (kEnable2Money) data.readBool();
    if (!(user.userId > 0)) return;
    if (GMBaCayUser* seated = findUserbyID(user.userId)) {
        GMTableSeating::seatAgain(mPlayList, mLeaveList, seated);
        return;
    }
    Singleton<GMAudio>::getInstance()->userJoinTable();
    if (mIsPlaying) {
        user.inDeal = false;
        user.ready = false;
        user.waiting = true;
    } else {
        user.waiting = false;
    }
    GMBaCayUser* seat = firstEmptySeat();
    if (!seat) {
        GMTableSeating::queueWatcher(mListObserver, user);
        return;
    }
    seat->onUserSitdownSuccess(user);
    seat->refreshStatus();
    mPlayList.push_back(seat);
    const bool mine = user.userId == GMCommon::getInstance()->mMe.mUserID;
    if (mine) mUserMe = seat;
    if (!mIsPlaying || mine) {
        refreshDisplayUser();
    } else {
        std::string names;
        for (GMBaCayUser* s : mPlayList) names += (names.empty() ? "" : "| ") + s->getGMUserData().name;
        eng::log("user in Desk : %s", names.c_str());
    }
    if (mine) cbMySitDownSuccess();
    if (!mIsPlaying && getNumberUser() > 1 && mUserMe) showTextWait(true);
}

bool GMBaCayScene::playerGone(double userId)
{
    return GMTableSeating::playerGone(mSeats, mPlayList, mLeaveList, mListObserver, userId,
                                      [](GMBaCayUser* seat) { seat->onUserStandUpNotResetCards_3cay(); });
}

void GMBaCayScene::hideCountdownWhenAlone()
{
    if (!mIsPlaying && getNumberUser() <= 1) showTextWait(false);
}

void GMBaCayScene::onGMEventUserLeaveTable(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    const GMTableSeating::Leave leave = GMTableSeating::readLeave(data);
    const double userId = leave.userId;
    const double hostId = leave.newHost;
    const bool mine = userId == GMCommon::getInstance()->mMe.mUserID;
    if (leave.registration != 0) {
        if (!mine) return;
        RegisterOut = true;
        // Ba Cay keeps its own leave state (RegisterOut), not the base's.
        GMTableSeating::showLeaveRegistration(*this, leave.registration, false);
        return;
    }
    if (mine && findUserbyID(userId)) {
        leaveForReason(leave.reason);
        return;
    }
    if (playerGone(userId)) {
        if (!mIsPlaying) refreshDisplayUser();
        Singleton<GMAudio>::getInstance()->userLeaveTable();
    }
    switchOwnerTable(hostId);
    hideCountdownWhenAlone();
}

void GMBaCayScene::onGMEventForceOut(const GMJsonMessage& message)
{
    const std::optional<GMTableSeating::Kick> other = GMTableSeating::kickOfAnother(*this, message);
    if (!other) return;
    const GMTableSeating::Kick& kick = *other;
    playerGone(kick.userId);
    switchOwnerTable(kick.newHost);
    hideCountdownWhenAlone();
    if (mUserMe && GMCommon::getInstance()->mMe.mUserID == BankerId)
        showGMToast(kick.name + " " + text("MeKickUser"));
    else
        showGMToast(kick.note);
}

void GMBaCayScene::onGMEventChat(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    GMTableSeating::showChat(*this, data, [this](double id) { return findUserbyID(id); });
}

void GMBaCayScene::cbUserStandup(GMBaseUser* seat)
{
    auto* standing = dynamic_cast<GMBaCayUser*>(seat);
    if (!standing) return;
    if (GMTableSeating::seatStoodUp(*this, mUserMe, standing)) return;
    if (mUserMe && getNumberUser() == 1) {
        hideAllButtons();
        mUserMe->getGMUserData().host = true;
        BankerId = mUserMe->getGMUserData().userId;
    }
}

void GMBaCayScene::switchOwnerTable(double id)
{
    if (!(id > 0)) return;
    const double old = BankerId;
    BankerId = id;
    if (!mIsPlaying || mResetPending) {
        if (GMBaCayUser* before = findUserbyID(old)) {
            before->getGMUserData().host = false;
            before->refreshStatus();
        }
        if (GMBaCayUser* now = findUserbyID(id)) {
            now->getGMUserData().host = true;
            now->refreshStatus();
        }
    }
    if (id == GMCommon::getInstance()->mMe.mUserID) hideAllButtons();
}

void GMBaCayScene::hideAllButtons()
{
    for (GMButtonFrame* button : mButtons) button->setVisible(false);
}

// ---- background ----

void GMBaCayScene::applicationDidEnterBackground()
{
    if (RegisterOut || IsOut) return;
    if (!meInHand()) goToLobby();
    if (mMatchId > 0) GMSendData::getInstance()->leaveTable(mMatchId);
    IsOut = true;
}

void GMBaCayScene::applicationWillEnterForeground()
{
    IsOut = false;
    if (mResetPending) onReset();
    if (!RegisterOut && meInHand()) GMSendData::getInstance()->leaveTable(mMatchId);
}

// ---- between hands ----

void GMBaCayScene::showTextWait(bool on)
{
    if (!mUserMe || !mCountdownLabel) return;
    if (!on) {
        for (eng::Node* part : std::initializer_list<eng::Node*>{mCountdownPicture, mCountdownTimer, mCountdownLabel}) {
            if (!part) continue;
            part->stopAllActions();
            part->setVisible(false);
        }
        return;
    }
    if (mCountdownLabel->isVisible()) return;
    mCountdownPicture->setVisible(true);
    if (mCountdownTimer) {
        mCountdownTimer->setVisible(true);
        mCountdownTimer->setPercentage(100);
        mCountdownTimer->runAction(eng::ProgressFromTo::create(7.0f, 100, 0));
    }
    mCountdownLabel->setVisible(true);
    mCountdownLabel->setString("8");
    mCountdownLabel->runAction(eng::Sequence::create(GMActionText::create(8.0f, 0, true), eng::CallFunc::create([this] {
        for (eng::Node* part : std::initializer_list<eng::Node*>{mCountdownPicture, mCountdownTimer, mCountdownLabel})
            if (part) part->setVisible(false);
    })));
}

void GMBaCayScene::blockTouchByTime(float seconds)
{
    stopActionByTag(kTagTouchLock);
    IsTouch = false;
    eng::Action* unlock = eng::Sequence::create(eng::DelayTime::create(seconds), eng::CallFunc::create([this] { IsTouch = true; }));
    unlock->setTag(kTagTouchLock);
    runAction(unlock);
}

void GMBaCayScene::resetTable(bool keepRegisterOut)
{
    stopAllActions();
    removeChildByTag(kTagTouchLock);
    if (mLbPot) {
        mLbPot->stopAllActions();
        mLbPot->setString("0");
    }
    if (mBtnLatBai) {
        mBtnLatBai->setVisible(false);
        mBtnLatBai->setOpacity(255);
    }
    if (mPotPanel) mPotPanel->setVisible(false);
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
    for (eng::Node* chip : mTableChips) chip->removeFromParent();
    mTableChips.clear();
    for (eng::Node* mark : mKeCuaMarks) mark->removeFromParent();
    mKeCuaMarks.clear();
}

void GMBaCayScene::resetSeats(bool keepBets)
{
    for (GMFrameBet* chip : mBetChips) {
        chip->setValueBet(0);
        chip->stopAllActions();
        chip->setVisible(false);
    }
    if (mDealer) mDealer->resetCardEndGame();
    for (GMBaCayUser* seat : mSeats) {
        seat->onResetGame_Lieng();
        GMUserData& user = seat->getGMUserData();
        if (user.userId > 0) user.host = user.userId == BankerId;
        seat->refreshStatus();
        seat->onResetGame3Cay();
        if (!keepBets) user.betInDeal = 0;
    }
}

void GMBaCayScene::onResetReconnect()
{
    resetTable(true);
    if (mSideBetLayer) mSideBetLayer->setVisible(false);
    mLeaveList.clear();
    refreshDisplayUser();
    resetSeats(true);
}

void GMBaCayScene::onReset()
{
    resetTable(false);
    if (GMTableSeating::standUpLeavers(mLeaveList, mPlayList, mUserMe,
                                       [](GMBaCayUser* seat) { seat->onUserStandUpNotResetCards_3cay(); })) {
        goToLobbyWithToast("leave_table_time_out");
        return;
    }
    if (mSideBetLayer && mSideBetLayer->isVisible()) mSideBetLayer->setVisible(false);
    GMTableSeating::seatWatchers(mListObserver, mSeats, mPlayList, "GMBaCayScene", [this] { return firstEmptySeat(); },
                                 [](GMBaCayUser* seat, const GMUserData& watcher) {
                                     seat->onUserSitdownSuccess(watcher);
                                     seat->refreshStatus();
                                 });
    refreshDisplayUser();
    resetSeats(false);
    if (getNumberUser() > 1 && !mIsPlaying) showTextWait(true);
}
