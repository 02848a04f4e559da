// The Sam table: its hand, seats and buttons, the deal, the announcement, the end of the game,
// the reset and the rejoin.
#include "Classes/tables/GMSamScene.h"

#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/tables/GMSamCard.h"
#include "Classes/tables/GMSamUser.h"
#include "Classes/tables/GMTableReader.h"
#include "Classes/tables/GMTableSeating.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMDialogSettingSam.h"
#include "engine/actions/Actions.h"
#include "engine/actions/ProgressFromTo.h"
#include "engine/base/Log.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <climits>

namespace {
std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }
}  // namespace

GMSamScene* GMSamScene::create()
{
    auto* scene = new GMSamScene();
    return eng::autoreleaseIfInitialized(scene, scene->init());
}

void GMSamScene::registerInRegistry()
{
    GMRegistry::getInstance()->setZoneSceneFactory(kZone, [] { return GMSamScene::create(); });
}

GMSamScene::~GMSamScene() = default;

bool GMSamScene::init()
{
    if (!GMShedTableScene::init()) return false;
    mSamUserId = 0;
    return true;
}

// The negated test also sends NaN to 0, since NaN fails every comparison. The clamp is applied to
// the milliseconds before the cast, so the result never exceeds 2147483; 20500 gives 20.
int GMSamScene::wholeSeconds(double millis)
{
    if (!(millis > 0)) return 0;
    return static_cast<int>(std::min(millis, static_cast<double>(INT_MAX)) / 1000);
}

GMTLUser* GMSamScene::createSeat() { return GMSamUser::create(); }

GMSamUser* GMSamScene::samSeat(double userId) const
{
    // A missing seat stays null through the cast, so callers have to test the result.
    return dynamic_cast<GMSamUser*>(findUserbyID(mSeats, userId));
}

void GMSamScene::onEnter()
{
    // Taken before the base call so that entering the scene again does not create the Sam buttons
    // a second time.
    const bool built = mCardLayer != nullptr;
    GMShedTableScene::onEnter();
    if (built) return;
    initButtonSam();
    initBaoSamButton();
}

void GMSamScene::initCardHand()
{
    mCardHand = GMCardInGame::create();
    // Both pointers name the same node: the inherited code reaches the hand through mHand, the Sam
    // code through mCardHand.
    mHand = mCardHand;
    addChild(mCardHand);
    mCardHand->initListCard(53);
}

void GMSamScene::initButtonSam()
{
    mBtnBaoSam = createButton(2, text("btnBaoSam"), [this] { callbackBtnBaoSam(); });
    mBtnBaoSam->setName(kNameBtnBaoSam);
    mBtnHuySam = createButton(1, text("btnHuySam"), [this] { callbackBtnHuySam(); });
    mBtnHuySam->setName(kNameBtnHuySam);
    for (auto [button, place] : {std::pair{mBtnBaoSam, eng::Vec2(1175.0f, 35.0f)},
                                 std::pair{mBtnHuySam, eng::Vec2(960.0f, 35.0f)}}) {
        button->setLocalZOrder(199);
        button->setPosition(place);
    }
}

void GMSamScene::initBaoSamButton()
{
    mBaoSamButton = GMButtonFrame::create(kKeySam, "sam_baosam.png", kKeySam, "sam_baosam.png");
    mBaoSamButton->setName(kNameBaoSamButton);
    addChild(mBaoSamButton);
    mBaoSamButton->setPosition(GMCommon::k9xConverterPos(667.0f, 436.0f));
    mBaoSamButton->setVisible(false);
    GMCommon::autoScaleNode(mBaoSamButton);
    GMButtonFrame* button = mBaoSamButton;
    // Only BEGAN enlarges the button; every other touch event puts it back to 1.0. autoScaleNode
    // follows each setScale because setScale replaces the scale the node had. Only ENDED
    // announces, so a cancelled touch sends nothing.
    mBaoSamButton->addTouchEventListener([this, button](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        button->setScale(type == eng::ui::Widget::TouchEventType::BEGAN ? 1.05f : 1.0f);
        GMCommon::autoScaleNode(button);
        if (type == eng::ui::Widget::TouchEventType::ENDED) callbackBtnBaoSam();
    });
    mBaoSamTimer = eng::ProgressTimer::create(GMDialogParts::sprite(kKeySam, "sam_time_baosam.png"));
    mBaoSamTimer->setType(eng::ProgressTimer::Type::RADIAL);
    mBaoSamTimer->setReverseDirection(true);
    mBaoSamTimer->setPercentage(100);
    mBaoSamTimer->setPosition(145.0f, 103.5f);
    mBaoSamButton->addChild(mBaoSamTimer);
}

void GMSamScene::registerGMEvent()
{
    // The handlers for CMD_TABLE_INFO and CMD_PLAY_CARDS are inherited; the other four are Sam's
    // own.
    GMShedTableScene::registerGMEvent();
    addGMEvent(CMD_TABLE_INFO, [this](const GMJsonMessage& m) { onGMEventDataTableGuest(m); });
    addGMEvent(CMD_DEAL_CARDS, [this](const GMJsonMessage& m) { onGMEventReceiverListCards(m); });
    addGMEvent(CMD_PLAY_CARDS, [this](const GMJsonMessage& m) { onGMEventNextTURN(m); });
    addGMEvent(CMD_RECONNECT_TABLE, [this](const GMJsonMessage& m) { onGMEventReconnect(m); });
    addGMEvent(CMD_SAM_ANNOUNCE, [this](const GMJsonMessage& m) { onGMEventBaoSam(m); });
    addGMEvent(CMD_END_GAME, [this](const GMJsonMessage& m) { onGMEventENDGAME(m); });
}

void GMSamScene::onGameSetting()
{
    // Without a local seat the dialog opens as it does for a player who is not the host.
    const bool host = mUserMe && isMe(mOwnerId);
    GMDialogSettingSam* dialog = GMDialogSettingSam::create(this, host, mSettings[0], mSettings[2]);
    if (!dialog) return;
    addChild(dialog, kZoderShadowExtend + 1);
    dialog->setCallBackOnConfirmSetting([this](bool changed, bool twoPlayers, bool autoReady) {
        onSettingConfirmed(changed, twoPlayers, autoReady, false);
    });
    dialog->show();
}

// ---- what Sam reads and shows its own way ----

GMUserData GMSamScene::readRecord(GMJsonMessageData& data, bool rejoin) const
{
    if (!rejoin) {
        GMUserData user = GMShedTableScene::readRecord(data, rejoin);
        // Every Sam record carries its card count, a waiting player's too.
        if (user.waiting) user.cardCount = data.readInt();
        return user;
    }
    // A rejoin record has its own layout, with the ready flag, waiting flag and card count present
    // for everyone. The reads consume the data in order, so none can be moved or dropped without
    // shifting the fields after it.
    GMUserData user;
    user.userId = data.readDouble();
    user.name = data.readUTF();
    user.money = GMTableSeating::readMoney(data);
    user.ready = data.readBool();
    user.waiting = data.readBool();
    user.cardCount = data.readInt();
    return user;
}

void GMSamScene::settleRecord(GMUserData& user, bool first, bool rejoin) const
{
    // The first record is the host's and counts as ready, but the code below can take this back.
    // With a game running, ready is cleared for everyone, and a rejoin clears the host mark too.
    // Outside a rejoin the local player is never in a running deal, while a rejoin puts everyone
    // who is not waiting into it, the local player included.
    if (first) user.host = user.ready = true;
    if (!mIsPlaying) {
        user.inDeal = false;
        return;
    }
    user.ready = false;
    if (rejoin) {
        user.inDeal = !user.waiting;
        user.host = false;
    } else {
        user.inDeal = !user.waiting && !isMe(user.userId);
    }
}

void GMSamScene::storeSettingFlag(bool flag)
{
    // storeSnapshotFlag sets only mSettingFlag4; this one also updates slot 1 of the settings.
    mSettingFlag4 = flag;
    mSettings[1] = flag;
}

void GMSamScene::hideFace(GMSamCard* card, int index) const { card->setIndexHidden(index); }

void GMSamScene::orderForSending(eng::Vector<GMSamCard*>& cards) const { GMCardInGame::sortByRankAndSuit(cards); }

eng::Vector<GMSamCard*> GMSamScene::fightersOf(const eng::Vector<GMSamCard*>& group) const
{
    // Group and hand are prepared the same way before they are compared. Cards can carry ranks of
    // another system: setIndexSam, for one, leaves an ace at 0, where Sam ranks put it at 14.
    GMCardInGame::resetCardsSamLogic(mCardHand->getHandCards());
    GMCardInGame::resetCardsSamLogic(group);
    return GMLogicSam::getInstance()->canFight(group, mCardHand->getHandCards());
}

void GMSamScene::afterSeatPlayed(GMTLUser* seat)
{
    // Counts are otherwise off in Sam (countsShown is false), so a number appears only when
    // another player is down to exactly one card.
    if (seat != mUserMe && seat->getHandCards().size() == 1)
        seat->showNumOfCardHand(true, cardCountPoint(seat->getIndex()));
}

// ---- "1112" and the announcement ----

void GMSamScene::runEffectdistributeCard(const std::vector<std::string>& ownCards)
{
    // Place 0 shows the real cards only if the local player is in the deal; otherwise it gets ten
    // backs like the other places.
    if (meInGame()) mCardHand->actionDealCard(ownCards);
    else dealBacks(findUserbyIndexArr(0), kHandCards, false);
    for (int i = 1; i < kSeats; ++i) dealBacks(findUserbyIndexArr(i), kHandCards, false);
}

void GMSamScene::onGMEventReceiverListCards(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    // A deal may arrive while the end of the last game is still on display, so that is cleared
    // before anything of the new deal is stored.
    if (mGameEnded) onReset();
    GMAudio::getInstance()->phom_StartGame();
    GMJsonMessageData data(message.readDataReceiver());
    // Read only to step over it; the own cards come next.
    data.readDouble();
    const std::vector<int> own = GMTableReader::cards(data.readUTF());
    const int seconds = wholeSeconds(data.readDouble());
    const std::string dealt = data.readUTF();

    showBtnReady(false, false);
    mIsPlaying = true;
    // The seats take the deal before the dealing effect, which asks meInGame whether to show real
    // cards or backs.
    seatTheDeal(dealt);
    runEffectdistributeCard(indexTexts(own));
    // The buttons wait until the dealing has had its 1.18 seconds. The seconds are captured by
    // value because this handler has returned by then.
    later(kSamDealSeconds, [this, seconds] { showBaoSam(static_cast<float>(seconds)); });
    doEventTimeStartGame();
}

void GMSamScene::showBaoSam(float seconds)
{
    if (!meInGame()) return;
    mCardHand->setIsBaoSam(true);
    for (GMButtonFrame* button : {mBtnBaoSam, mBtnHuySam}) {
        button->setVisible(true);
        button->setOpacity(kOpacityOn);
    }
    mBaoSamButton->setVisible(true);
    // An earlier run may still be active, as hideBaoSam does not stop it; two actions would both
    // drive the percentage.
    mBaoSamTimer->stopAllActions();
    mBaoSamTimer->setPercentage(100);
    mBaoSamTimer->runAction(eng::ProgressFromTo::create(seconds, 100, 0));
}

void GMSamScene::hideBaoSam()
{
    mBtnBaoSam->setVisible(false);
    mBtnHuySam->setVisible(false);
    mBaoSamButton->setVisible(false);
    mCardHand->setIsBaoSam(false);
}

// The buttons stay up after an announcement until the answering message reaches onGMEventBaoSam.
// Declining hides them at once.
void GMSamScene::callbackBtnBaoSam() { GMSendData::getInstance()->baoSam(mMatchId, true); }

void GMSamScene::callbackBtnHuySam()
{
    hideBaoSam();
    GMSendData::getInstance()->baoSam(mMatchId, false);
}

void GMSamScene::onGMEventBaoSam(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    mSamAnnounced = data.readBool();
    const double userId = data.readDouble();
    // The message names who plays next whether or not anybody announced, so the turn is set
    // outside the test of the flag. The announcement phase ends here for everyone.
    mCurrentTurnId = userId;
    mCardHand->updateDataTurn(userId, true, mRoundGroups);
    if (mSamAnnounced)
        if (GMSamUser* seat = samSeat(userId)) {
            seat->showSam(true);
            // Kept apart from the mark on the seat, because showEndRow needs it after the marks
            // have been cleared.
            mSamUserId = userId;
        }
    onTurn(userId, kTurnSeconds);
    hideBaoSam();
}

// ---- "1114" ----

void GMSamScene::showEndRow(GMTLUser* seat, const GMUserEndGame& row, GMTLUser* winner, int endType)
{
    const eng::Vec2 at = seatWorld(seat);
    const double userId = seat->getGMUserData().userId;
    // An id of 0 means that nobody announced, so it must not match a seat.
    const bool announcer = mSamUserId > 0 && mSamUserId == userId;
    // Type 0 is the ordinary ending and the order of its tests matters: an announcer who lost gets
    // the failed picture even with ten cards left. Any other type shows the special win for the
    // winner.
    if (endType == 0) {
        if (seat == winner) {
            runEffectTypeWin(announcer ? kSamDone : kWin, at);
            runEffectLightWin(seat);
        } else if (announcer) {
            // A player with all ten cards left and a money change of -20 gets the frozen picture
            // if nobody announced, and the plain losing one if somebody did. With nine cards it is
            // the losing picture either way. A change of 0 shows neither.
            runEffectTypeWin(kSamFailed, at);
        } else if (GMTableReader::cards(row.sCards).size() == kHandCards && !mSamAnnounced && row.dMoneyChange != 0) {
            runEffectTypeWin(kFrozen, at);
        } else if (row.dMoneyChange < 0) {
            runEffectTypeWin(kLose, at);
        }
        // The local player's seat gets no reveal in an ordinary ending, but does in a special one
        // below.
        if (seat != mUserMe) seat->showCardEndGame(row.sCards, at);
    } else {
        if (seat == winner) showSpecialTypeWin(endType, at);
        else if (row.dMoneyChange < 0) runEffectTypeWin(kLose, at);
        seat->showCardEndGame(row.sCards, at);
    }
    runEffectMoney(seat, row.dMoneyChange);
}

void GMSamScene::onGMEventENDGAME(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        // A failed message ends the stay at the table: the player leaves and its text is shown in
        // the lobby.
        GMSendData::getInstance()->leaveTable(mMatchId);
        goToLobbyShowing(message.readDataReceiver());
        return;
    }
    doEventTimeGameOver();
    // Has to come before the end display, or it would also stop scene actions started further
    // down.
    stopAllActions();
    mCardHand->normalAllCard();
    mCardHand->dimCardFight();
    for (GMTLUser* seat : mSeats) {
        // The static cast holds because createSeat makes only GMSamUser seats for this scene.
        // Clearing the mark leaves mSamUserId alone, so showEndRow can still tell the announcer.
        auto* sam = static_cast<GMSamUser*>(seat);
        sam->showBao(false);
        sam->showSam(false);
    }
    mBaoSamButton->setVisible(false);
    beginEndDisplay();

    const std::vector<std::string> parts = GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY);
    if (parts.size() < 2) return;
    if (parts.size() >= 3 && kEnable2Money) GMJsonMessageData(parts[2]).readBool();
    GMJsonMessageData head(parts[0]);
    const double winnerId = head.readDouble();
    const int endType = head.readInt();
    std::vector<int> last;
    // Only the ordinary ending carries these two texts. Reading them for another type would take
    // the new host's id from the wrong place. The first text is skipped and the second holds the
    // last cards played.
    if (endType == 0) {
        head.readUTF();
        last = GMTableReader::cards(head.readUTF());
    }
    const double newHost = head.readDouble();
    // An id of 0 or less keeps the present host.
    if (newHost > 0) mOwnerId = newHost;
    // The final play is laid from the seat whose turn it was, before the rows bring up pictures
    // and reveals.
    if (!last.empty())
        if (GMTLUser* actor = findUserbyID(mSeats, mCurrentTurnId)) playFromSeat(actor, last);

    GMTLUser* winner = findUserbyID(mSeats, winnerId);
    applyEndRows(parts[1], [&](GMTLUser* seat, const GMUserEndGame& row) { showEndRow(seat, row, winner, endType); });
}

// ---- the reset ----

void GMSamScene::onReset()
{
    // Cleared even when resetTable returns false, so an old announcer cannot be taken for one in
    // the next game.
    mSamUserId = 0;
    if (resetTable()) setMeNotEnoughMoney(false);
}

// ---- "3" ----

void GMSamScene::onGMEventReconnect(const GMJsonMessage& message)
{
    std::vector<std::string> parts;
    if (!rejoinParts(message, parts)) return;
    GMJsonMessageData table(parts[0]);
    // The flag is in the message only when two kinds of money are enabled; reading it otherwise
    // would shift every field after it.
    const bool moneyType = kEnable2Money ? table.readBool() : true;
    mBet = table.readDouble();
    mMatchId = table.readDouble();
    mTableNumber = table.readInt();
    mMaxPlayers = table.readInt();
    mIsPlaying = table.readBool();
    const std::string lastText = table.readUTF();
    mCurrentTurnId = table.readDouble();
    const std::string ownText = table.readUTF();
    mSamAnnounced = table.readBool();
    const double announcerId = table.readDouble();
    const int seconds = wholeSeconds(table.readDouble());
    // The own hand first: a card of it is never also one of the table's.
    const std::vector<std::vector<int>> lists = GMTableReader::cardLists({ownText, lastText});
    // mIsPlaying is already set from the table part at this point; settleRecord relies on it to
    // decide who is in the deal.
    rejoinSeats(parts[1], moneyType);
    // Between games there is no hand, turn or announcement to restore, so the seats are enough.
    if (!mIsPlaying) {
        doEventTimeStartGame();
        forceCloseAllDialog();
        return;
    }
    restoreRunningGame(lists[0], lists[1]);
    for (GMTLUser* seat : mSeats) {
        // Place 0 and the local player are left out here, as are seats outside the deal. The
        // others get as many backs as their record counts, not a full ten.
        if (seat == mUserMe || !seat->getGMUserData().inDeal || seat->getIndex() == 0) continue;
        dealBacks(seat, seat->getGMUserData().cardCount, false);
        later(1.0f, [this, seat] { seat->showNumOfCardHand(false, cardCountPoint(seat->getIndex())); });
    }
    // Restores both the mark and the id, as onGMEventBaoSam does, so that the ending still
    // recognises the announcer after a rejoin.
    if (mSamAnnounced)
        if (GMSamUser* seat = dynamic_cast<GMSamUser*>(findUserbyID(mSeatedUsers, announcerId))) {
            seat->showSam(true);
            mSamUserId = announcerId;
        }
    const std::vector<std::string> last = indexTexts(lists[1]);
    // The list is captured by copy because it is used 1.5 seconds after this handler returns.
    later(1.5f, [this, last] { mCardHand->actionHitCardSam_me(-1, last); });
    // The turn runs for the time the snapshot gives instead of a full kTurnSeconds.
    onTurn(mCurrentTurnId, static_cast<float>(seconds));
    doEventTimeStartGame();
    forceCloseAllDialog();
}
