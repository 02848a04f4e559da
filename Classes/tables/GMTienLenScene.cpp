// The Tien Len table: its hand and snapshot, the deal, the turns with plays, passes and cuts, the
// end of the game, the reset and the rejoin.
#include "Classes/tables/GMTienLenScene.h"

#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/tables/GMSamCard.h"
#include "Classes/tables/GMTLUser.h"
#include "Classes/tables/GMTableReader.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMDialogSettingTLMN.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

#include <algorithm>

namespace {

std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

std::vector<std::string> texts(const std::vector<int>& indexes)
{
    std::vector<std::string> out;
    out.reserve(indexes.size());
    for (int index : indexes) out.push_back(std::to_string(index));
    return out;
}

std::string joinIndexes(const GMCardInGameTLMN::CardList& cards)
{
    std::string out;
    for (GMSamCard* card : cards) {
        if (!out.empty()) out += "#";
        out += std::to_string(card->getIndex());
    }
    return out;
}

eng::Vec2 seatWorld(GMTLUser* seat) { return seat->getParent()->convertToWorldSpace(seat->getPosition()); }

// Runs `then` after `seconds` on the scene's clock.
void later(eng::Node* node, float seconds, const std::function<void()>& then)
{
    node->runAction(eng::Sequence::create(eng::DelayTime::create(seconds), eng::CallFunc::create(then)));
}

}  // namespace

GMTienLenScene* GMTienLenScene::create()
{
    auto* scene = new GMTienLenScene();
    return eng::autoreleaseIfInitialized(scene, scene->init());
}

void GMTienLenScene::registerInRegistry()
{
    GMRegistry::getInstance()->setZoneSceneFactory(kZone, [] { return GMTienLenScene::create(); });
}

GMTienLenScene::~GMTienLenScene() = default;

void GMTienLenScene::registerGMEvent()
{
    GMShedTableScene::registerGMEvent();
    addGMEvent(CMD_TABLE_INFO, [this](const GMJsonMessage& m) { onGMEventDataTableGuest(m); });
    addGMEvent(CMD_DEAL_CARDS, [this](const GMJsonMessage& m) { onGMEventReceiverListCards(m); });
    addGMEvent(CMD_PLAY_CARDS, [this](const GMJsonMessage& m) { onGMEventNextTURN(m); });
    addGMEvent(CMD_RECONNECT_TABLE, [this](const GMJsonMessage& m) { onGMEventReconnect(m); });
    addGMEvent(CMD_END_GAME, [this](const GMJsonMessage& m) { onGMEventENDGAME(m); });
}

void GMTienLenScene::initCardHand()
{
    mCardHand = GMCardInGameTLMN::create();
    addChild(mCardHand);
    mCardHand->initListCard(53);
}

void GMTienLenScene::handLearnsOwnId(double userId) { mCardHand->initGame(userId); }

bool GMTienLenScene::hasLegalSelection() const { return !mCardHand->checkCardFire().empty(); }

void GMTienLenScene::putDownSelection() { mCardHand->noClickAllCard(); }

GMCardInGameTLMN::CardList GMTienLenScene::handCards(const std::vector<int>& indexes) const
{
    GMCardInGameTLMN::CardList cards;
    for (int index : indexes)
        if (GMSamCard* card = mCardHand->getCardByID(index)) cards.pushBack(card);
    return cards;
}

void GMTienLenScene::onGameSetting()
{
    const bool host = mUserMe && isMe(mOwnerId);
    GMDialogSettingTLMN* dialog = GMDialogSettingTLMN::create(this, host, mSettings[0], mSettings[1], mSettings[2]);
    if (!dialog) return;
    addChild(dialog, kZoderShadowExtend + 1);
    dialog->setCallBackOnConfirmSetting([this](bool changed, bool twoPlayers, bool hideCounts, bool autoReady) {
        onSettingConfirmed(changed, twoPlayers, hideCounts, autoReady);
    });
    dialog->show();
}

// ---- the local player's play ----

void GMTienLenScene::callbackBtnHitCard()
{
    const GMCardInGameTLMN::CardList selection = mCardHand->checkCardFire();
    if (selection.empty()) {
        const auto& hand = mCardHand->getHandCards();
        const bool picked = std::any_of(hand.begin(), hand.end(), [](GMSamCard* c) { return c->getClicked(); });
        showGMToast(text(picked ? "thongBao_bai_khong_hop_le" : "thongBao_chua_chon_bai"));
        return;
    }
    GMSendData::getInstance()->danhBai(kZone, mMatchId, joinIndexes(selection), false);
    mBtnFire->setOpacity(kOpacityDim);
    mBtnBoLuot->setOpacity(kOpacityDim);
    showArrowDanhBai(false);
}

// ---- "1105" ----

void GMTienLenScene::dealBacks(GMTLUser* seat, int count, bool atOnce)
{
    if (!seat || !seat->getGMUserData().inDeal) return;
    const eng::Vec2 point = cardCountPoint(seat->getIndex());
    if (atOnce) seat->runEffectdistributeCards_Guest(count, point);
    else seat->runEffectdistributeCards(count, point);
}

void GMTienLenScene::onGMEventDataTableGuest(const GMJsonMessage& message)
{
    const std::vector<std::string> parts = GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY);
    if (!message.getSuccess()) {
        showDialogServer(parts.empty() ? "" : parts[0], [this] {
            if (mSeatedUsers.empty()) leaveToLobby();
        });
        return;
    }
    if (parts.size() < 3) {
        forceCloseAllDialog();
        return;
    }
    GMJsonMessageData(parts[2]).readInt();
    GMJsonMessageData table(parts[0]);
    mMatchId = table.readDouble();
    mBet = table.readDouble();
    mIsPlaying = table.readBool();
    mMaxPlayers = table.readInt();
    mTableText = table.readUTF();
    mTableNumber = table.readInt();
    const bool moneyType = kEnable2Money ? table.readBool() : true;
    mSettingFlag3 = table.readBool();
    std::vector<int> lastCards;
    if (mIsPlaying) {
        table.readInt();
        mCurrentTurnId = table.readDouble();
        lastCards = GMTableReader::cards(table.readUTF());
    }
    mSettings[1] = !mSettingFlag3;
    disPlayTable(mTableNumber, mBet, moneyType);
    changeMAxUSer(mMaxPlayers);

    const std::vector<GMUserData> records = readPlayers(parts[1], false);
    addUser(records);
    if (mUserMe) {
        storeLockedMoney();
        if (records.size() >= 2 && !mIsPlaying) readyOrAutoReady();
    }
    if (mIsPlaying) {
        for (GMTLUser* seat : mSeats) {
            if (!seat->getGMUserData().inDeal) continue;
            dealBacks(seat, seat->getGMUserData().cardCount, true);
            seat->showAllCardHand(false);
            seat->showNumOfCardHand(false, cardCountPoint(seat->getIndex()));
            later(this, 1.0f, [this, seat] {
                seat->showAllCardHand(true);
                seat->showNumOfCardHand(mSettingFlag3, cardCountPoint(seat->getIndex()));
            });
        }
        mCardHand->actionHitCardSam_me(-1, texts(lastCards));
        if (mCurrentTurnId != 0) onTurn(mCurrentTurnId, kTurnSeconds);
    }
    if (!mUserMe)
        for (GMTLUser* seat : mSeats)
            if (!(seat->getGMUserData().userId > 0)) seat->setDisplaySisdown();
    forceCloseAllDialog();
}

// ---- "1112" ----

float GMTienLenScene::runEffectdistributeCard(const std::vector<std::string>& ownCards, double, int count)
{
    if (meInGame()) {
        mBtnFire->setVisible(true);
        mBtnFire->setOpacity(kOpacityDim);
        mCardHand->actionDealCard(ownCards);
    } else {
        dealBacks(findUserbyIndexArr(0), count, false);
    }
    for (int i = 1; i < kSeats; ++i) dealBacks(findUserbyIndexArr(i), count, false);
    return kDealSeconds;
}

void GMTienLenScene::onGMEventReceiverListCards(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    if (mGameEnded) onReset();
    GMAudio::getInstance()->phom_StartGame();
    GMJsonMessageData data(message.readDataReceiver());
    const double firstTurn = data.readDouble();
    const std::vector<int> own = GMTableReader::cards(data.readUTF());
    data.readInt();
    const std::string dealt = data.readUTF();

    showBtnReady(false, false);
    mIsPlaying = true;
    mNewRound = true;
    std::vector<GMTLUser*> inGame;
    for (const std::string& id : GMCommon::splitString(dealt, "#")) {
        GMTLUser* seat = findUserbyID(mSeatedUsers, GMCommon::strTodouble(id));
        if (!seat) continue;
        markSeat(seat, true, false, false);
        eraseSeated(seat);
        inGame.push_back(seat);
    }
    for (GMTLUser* seat : mSeatedUsers) markSeat(seat, false, true, false);
    inGame.insert(inGame.end(), mSeatedUsers.begin(), mSeatedUsers.end());
    mSeatedUsers = inGame;
    refreshDisplayUser();

    mRoundGroups.clear();
    const float dealTime = runEffectdistributeCard(texts(own), firstTurn, GMTLUser::kMaxHandCards);
    mCardHand->updateDataTurn(firstTurn, true, mRoundGroups);
    later(this, dealTime, [this, firstTurn, dealTime] {
        for (GMTLUser* seat : mSeats)
            if (seat != mUserMe && seat->getGMUserData().inDeal)
                seat->showNumOfCardHand(mSettingFlag3, cardCountPoint(seat->getIndex()));
        onTurn(firstTurn, kTimeThinkingPhom - dealTime);
    });
}

// ---- "1104" ----

bool GMTienLenScene::dimWhatCannotFight()
{
    if (mRoundGroups.empty()) return true;
    const GMCardInGameTLMN::CardList fighters =
        GMLogicTienLen::getInstance()->canFight(mRoundGroups.back(), mCardHand->getHandCards());
    mCardHand->dimSelfCardExcept(fighters);
    return !fighters.empty();
}

void GMTienLenScene::playFromSeat(GMTLUser* seat, const std::vector<int>& indexes)
{
    mCardHand->dimCardFight();
    mCardHand->actionHitCardSam_me(seat->getIndex(), texts(indexes));
    if (seat == mUserMe) return;
    for (int index : indexes) {
        GMSamCard* card = seat->getCardFreedom();
        if (!card) break;
        card->setIndexHidenTL(index);
        seat->eraseCardHand(card);
        seat->pushbackCardFire(card);
    }
    eng::log("countCardHand- %d", static_cast<int>(seat->getHandCards().size()));
}

void GMTienLenScene::onGMEventNextTURN(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        const std::vector<std::string> parts = GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY);
        const std::string first = parts.empty() ? "" : parts[0];
        showGMToast(first == "null" ? text("tlmn_has_error") : first);
        if (mUserMe && isMe(mCurrentTurnId)) {
            mBtnFire->setOpacity(kOpacityOn);
            mBtnBoLuot->setOpacity(kOpacityOn);
        }
        return;
    }
    eng::log("onGMEventNextTURN");
    GMJsonMessageData data(message.readDataReceiver());
    mCurrentTurnId = data.readDouble();
    mNextTurnId = data.readDouble();
    const std::vector<int> played = GMTableReader::cards(data.readUTF());
    data.readBool();
    const bool passed = data.readBool();
    mNewRound = data.readBool();
    GMTLUser* actor = findUserbyID(mSeats, mCurrentTurnId);

    if (passed) actionBoLuot(actor);
    if (mNewRound) {
        mCardHand->clearCardNewRound();
        for (GMTLUser* seat : mSeatedUsers)
            if (seat->getGMUserData().inDeal) seat->resetCardEndTurn();
        mRoundGroups.clear();
    }
    mCardHand->updateDataTurn(mNextTurnId, mNewRound, mRoundGroups);
    mCardHand->normalAllCard();
    if (!played.empty()) {
        GMCardInGameTLMN::CardList group = handCards(played);
        if (!group.empty()) mRoundGroups.push_back(group);
        mCardHand->updateDataTurn(mNextTurnId, mNewRound, mRoundGroups);
        if (actor) playFromSeat(actor, played);
        if (data.size() > 6) {
            const double cutId = data.readDouble();
            const double cutterId = data.readDouble();
            const double won = data.readDouble();
            const double lost = data.readDouble();
            const int type = mRoundGroups.empty() ? 0 : GMLogicTienLen::getInstance()->getGroupType(mRoundGroups.back());
            showSpecialEffect(type);
            GMTLUser* cutter = findUserbyID(mSeats, cutterId);
            GMTLUser* cut = findUserbyID(mSeats, cutId);
            if (cutter && cut) {
                runEffectMoney(cutter, won);
                runEffectMoney(cut, -lost);
            }
            if (mUserMe && isMe(cutterId)) GMAudio::getInstance()->phom_ancaychot();
            if (mUserMe && isMe(cutId)) GMAudio::getInstance()->phom_biancaychot();
        }
    }
    if (mUserMe && isMe(mNextTurnId)) {
        // A new round has nothing to beat: whatever the player holds may lead.
        bool canFight = true;
        if (!mNewRound && !mRoundGroups.empty()) canFight = dimWhatCannotFight();
        if (!canFight) {
            showArrowBoLuot(true);
            if (!passed) {
                mBtnFire->setOpacity(kOpacityDim);
                putDownSelection();
            }
        } else if (!mNewRound) {
            showArrowDanhBai(true);
        }
        setCannotFight(!canFight);
    } else {
        mCardHand->normalAllCard();
    }
    onTurn(mNextTurnId, kTurnSeconds);
}

// ---- "1114" ----

void GMTienLenScene::onGMEventENDGAME(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        GMSendData::getInstance()->leaveTable(mMatchId);
        goToLobbyShowing(message.readDataReceiver());
        return;
    }
    hideActionButtons();
    for (GMTLUser* seat : mSeats) {
        if (seat->getGMUserData().userId > 0 && seat->getGMUserData().userId == mCurrentTurnId) seat->nextTURN();
        seat->showNumOfCardHand(false, cardCountPoint(seat->getIndex()));
    }
    removeChildByTag(kTagEndChild);
    showArrowDanhBai(false);
    showArrowBoLuot(false);
    mGameEnded = true;
    later(this, kResetDelay, [this] { onReset(); });

    const std::vector<std::string> parts = GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY);
    if (parts.size() < 2) return;
    if (parts.size() >= 3 && kEnable2Money) GMJsonMessageData(parts[2]).readBool();
    GMJsonMessageData head(parts[0]);
    const double winnerId = head.readDouble();
    const int endType = head.readInt();
    head.readDouble();
    GMTLUser* winner = findUserbyID(mSeats, winnerId);
    if (endType == 0) {
        const std::vector<int> last = GMTableReader::cards(head.readUTF());
        if (winner && !last.empty()) playFromSeat(winner, last);
    }
    const double newHost = head.readDouble();
    if (newHost > 0) mOwnerId = newHost;

    applyEndRows(parts[1], [&](GMTLUser* seat, const GMUserEndGame& row) {
        const eng::Vec2 at = seatWorld(seat);
        if (endType <= 0) {
            if (seat == winner) {
                runEffectTypeWin(kWin, at);
                runEffectLightWin(seat);
            } else {
                runEffectTypeWin(GMTableReader::cards(row.sCards).size() == 13 ? kFrozen : kLose, at);
            }
            if (seat != mUserMe) seat->showCardEndGame(row.sCards, at);
            if (endType < 0) eng::log("BỊ CHẶTTTTTTTTTTTTTTTTT");
        } else {
            if (seat == winner) showSpecialTypeWin(endType, at);
            else runEffectTypeWin(kLose, at);
            seat->showCardEndGame(row.sCards, at);
        }
        runEffectMoney(seat, row.dMoneyChange);
    });
}

// ---- the reset ----

void GMTienLenScene::onReset()
{
    stopAllActions();
    if (getMeNotEnoughMoney()) {
        cbMeNotEnoughMoney();
        return;
    }
    mCurrentTurnId = mPreviousTurnId = -1;
    mGameEnded = false;
    mIsPlaying = false;
    mLeaveState = -1;
    setCannotFight(false);
    for (GMTLUser* seat : mSeats) {
        seat->resetCardEndGame();
        seat->showNumOfCardHand(false, cardCountPoint(seat->getIndex()));
    }
    mCardHand->onResetGame();
    mRoundGroups.clear();
    mNewRound = true;
    resetSeats();
}

// ---- "3" ----

void GMTienLenScene::onGMEventReconnect(const GMJsonMessage& message)
{
    const std::vector<std::string> parts = GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY);
    if (!message.getSuccess()) {
        showDialogServer(parts.empty() ? "" : parts[0], {});
        return;
    }
    if (parts.size() < 2) {
        forceCloseAllDialog();
        return;
    }
    GMJsonMessageData table(parts[0]);
    const bool moneyType = kEnable2Money ? table.readBool() : true;
    mBet = table.readDouble();
    mTableNumber = table.readInt();
    mIsPlaying = table.readBool();
    mSettingFlag3 = table.readBool();
    mSettings[1] = !mSettingFlag3;
    table.readInt();
    mCurrentTurnId = table.readDouble();
    const std::string lastText = table.readUTF();
    const std::string ownText = table.readUTF();
    mMatchId = table.readDouble();
    table.readDouble();
    mMaxPlayers = table.readInt();
    // The own hand first: a card of it is never also one of the table's.
    const std::vector<std::vector<int>> lists = GMTableReader::cardLists({ownText, lastText});
    disPlayTable(mTableNumber, mBet, moneyType);
    changeMAxUSer(mMaxPlayers);
    addUser(readPlayers(parts[1], true));
    if (mUserMe) storeLockedMoney();

    if (mIsPlaying) {
        for (GMTLUser* seat : mSeatedUsers) {
            if (seat == mUserMe) continue;
            seat->showCardsObserver();
            seat->changeToPosition(cardCountPoint(seat->getIndex()));
        }
        mRoundGroups.clear();
        if (meInGame()) {
            handLearnsOwnId(mUserMe->getGMUserData().userId);
            mCardHand->actionDealCard(texts(lists[0]));
            GMCardInGameTLMN::CardList last = handCards(lists[1]);
            if (!last.empty()) mRoundGroups.push_back(last);
            if (mRoundGroups.empty()) {
                mNewRound = true;
                mBtnBoLuot->setVisible(false);
            } else if (isMe(mCurrentTurnId)) {
                mNewRound = false;
                mBtnBoLuot->setVisible(true);
            }
            mCardHand->updateDataTurn(mCurrentTurnId, mNewRound, mRoundGroups);
            if (!mRoundGroups.empty()) {
                const bool any =
                    !GMLogicTienLen::getInstance()->canFight(mRoundGroups.back(), mCardHand->getHandCards()).empty();
                if (any) showArrowDanhBai(true);
                else showArrowBoLuot(true);
                if (isMe(mCurrentTurnId)) later(this, 1.5f, [this] { dimWhatCannotFight(); });
            }
        } else {
            dealBacks(findUserbyIndexArr(0), findUserbyIndexArr(0) ? findUserbyIndexArr(0)->getGMUserData().cardCount : 0,
                      false);
        }
        for (int i = 1; i < kSeats; ++i) {
            GMTLUser* seat = findUserbyIndexArr(i);
            if (!seat || !seat->getGMUserData().inDeal) continue;
            dealBacks(seat, seat->getGMUserData().cardCount, false);
            later(this, 1.0f, [this, seat] { seat->showNumOfCardHand(mSettingFlag3, cardCountPoint(seat->getIndex())); });
        }
        const std::vector<std::string> last = texts(lists[1]);
        later(this, 0.5f, [this, last] { mCardHand->actionHitCardSam_me(-1, last); });
        onTurn(mCurrentTurnId, kTurnSeconds);
    }
    forceCloseAllDialog();
}
