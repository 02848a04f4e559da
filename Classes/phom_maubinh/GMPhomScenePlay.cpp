// The Phom deal and turns: the deal, whose turn it is, and the card moves of every seat when a
// player draws, takes, discards, lays down or sends.
#include "Classes/phom_maubinh/GMPhomScene.h"

#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMEngine.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/phom_maubinh/GMButtonPhom.h"
#include "Classes/phom_maubinh/GMLogicPhom.h"
#include "Classes/phom_maubinh/GMPhomUser.h"
#include "Classes/tables/GMCard.h"
#include "Classes/tables/GMTableReader.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"

#include <algorithm>

namespace {

const eng::Vec2 kDeckPlace(kPhomPositionCardsCenter.x, kPhomPositionCardsCenter.y);

GMLogicPhom* layout() { return GMLogicPhom::getInstance(); }

// The card indexes of each meld of a meld text, each meld sorted ascending.
std::vector<std::vector<int>> meldIndexes(const std::string& text)
{
    std::vector<std::vector<int>> melds = GMTableReader::cardLists(GMCommon::splitString(text, ";"));
    for (std::vector<int>& meld : melds) std::sort(meld.begin(), meld.end());
    // Empty lists are dropped, so a stray ";" in the text does not become a meld without cards.
    melds.erase(std::remove_if(melds.begin(), melds.end(), [](const std::vector<int>& m) { return m.empty(); }),
                melds.end());
    return melds;
}

}  // namespace

void GMPhomScene::registerPlayEvents()
{
    addGMEvent(CMD_DEAL_CARDS, [this](const GMJsonMessage& m) { onGMEventReceiverListCards(m); });
    // A discard message also names the next player, so one handler both moves the card and passes
    // the turn.
    addGMEvent(CMD_PLAY_CARDS, [this](const GMJsonMessage& m) { onGMEventNextTURN(m); });
    addGMEvent(CMD_PHOM_DRAW_CARD, [this](const GMJsonMessage& m) { onGMEventBOCBAI(m); });
    addGMEvent(CMD_PHOM_TAKE_CARD, [this](const GMJsonMessage& m) { onGMEventANBAI(m); });
    addGMEvent(CMD_PHOM_LAY_DOWN, [this](const GMJsonMessage& m) { onGMEventHAPHOM(m); });
    addGMEvent(CMD_END_GAME, [this](const GMJsonMessage& m) { onGMEventENDGAME(m); });
    addGMEvent(CMD_PHOM_LAY_OFF, [this](const GMJsonMessage& m) { onGMEventGUIPHOM(m); });
}

int GMPhomScene::discardsInDeal() const
{
    // Moving a card between piles leaves this sum alone, while a take lowers it by one. onTurn
    // uses it to see that the deal is over, restoreTurn to limit its passes.
    int total = 0;
    for (GMPhomUser* seat : mDealList)
        if (seat->getGMUserData().inDeal) total += seat->sizeOfCardsFire();
    return total;
}

GMPhomUser* GMPhomScene::seatOfTurn() const { return findUserbyID(mDealList, mCurrentTurnId); }

void GMPhomScene::layoutDiscards(GMPhomUser* seat)
{
    if (!seat) return;
    // The own pile has its own layout routine; both start from the place stored for the seat's
    // index.
    if (seat == mUserMe) seat->me_sortCardsFire(mFirePlaces[seat->getIndex()]);
    else seat->sortCardsFire(mFirePlaces[seat->getIndex()]);
}

void GMPhomScene::deselectAll(const GMCards& cards)
{
    for (GMCard* card : cards)
        if (card->getReadyFire()) card->setGMReadyCard(false);
}

// ---- the deal ----

void GMPhomScene::onGMEventReceiverListCards(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        showGMToast(message.readDataReceiver());
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    const double starter = data.readDouble();
    const std::vector<int> ownCards = GMTableReader::cards(data.readUTF());
    // Read just to step over the field, so that the next read returns the player ids.
    data.readInt();
    const std::vector<std::string> ids = GMCommon::splitString(data.readUTF(), "#");

    // A deal can arrive while the last result is still on screen. The reset must run before the
    // lines below, because it clears mIsPlaying and may change who sits in mDealList.
    if (mEndDisplay || mIsPlaying) onReset();
    GMAudio::getInstance()->phom_StartGame();
    showBtnReady(false, false);
    mIsPlaying = true;
    if (ids.size() >= 2) {
        // Collects the new order of mDealList: dealt players first, in the order of the message.
        // Unknown ids and repeated ones are skipped.
        std::vector<GMPhomUser*> taken;
        for (const std::string& id : ids) {
            GMPhomUser* seat = findUserbyID(mDealList, GMJsonMessageData::parseDouble(id));
            if (!seat || std::find(taken.begin(), taken.end(), seat) != taken.end()) continue;
            GMUserData& user = seat->getGMUserData();
            user.waiting = false;
            user.inDeal = true;
            user.ready = false;
            seat->refreshStatus();
            taken.push_back(seat);
        }
        // The remaining seats are added behind the dealt ones as waiting, so they stay in
        // mDealList. Turn order code filters on inDeal for this reason.
        for (GMPhomUser* seat : mDealList) {
            if (std::find(taken.begin(), taken.end(), seat) != taken.end()) continue;
            GMUserData& user = seat->getGMUserData();
            user.waiting = true;
            user.inDeal = false;
            user.ready = false;
            seat->refreshStatus();
            taken.push_back(seat);
        }
        mDealList = taken;
    } else {
        return;
    }
    refreshDisplayUser();
    // The starter holds 10 cards and the others 9, so 52 - (9n + 1) remain: 15 with four players,
    // 33 with two.
    setDeckCount(51 - 9 * getNumberUserPlaying());
    const float t = runEffectdistributeCard(ownCards, starter);
    // A negative time means the deal could not be shown, so no first turn is scheduled.
    if (t < 0) return;
    runAction(eng::Sequence::create(eng::DelayTime::create(t), eng::CallFunc::create([this, starter, t] {
        // The first turn waits for the dealing to end and its clock is shortened by that time. If
        // a message has set a turn meanwhile, the check leaves that turn in place.
        if (!(mCurrentTurnId > 0)) onTurn(starter, kTimeThinkingPhom - t);
    })));
    blockTouchByTime(t);
    doEventTimeStartGame();
}

float GMPhomScene::runEffectdistributeCard(const std::vector<int>& ownCards, double starterId)
{
    mDeckCard->setVisible(true);
    const bool meInDeal = mUserMe && mUserMe->getGMUserData().inDeal;
    if (meInDeal) {
        // The own seat is in the deal but no cards came: the deck is hidden again and the negative
        // result tells the caller to stop.
        if (ownCards.empty()) {
            mDeckCard->setVisible(false);
            return -99.0f;
        }
        mUserMe->runEffectdistributeCardsForMe(ownCards);
        // The scene keeps its own list beside the seat's hand. Code that adds or removes an own
        // card has to change both, as fireCardMe and receiverCardMe do.
        mHandList = mUserMe->getCardsHand();
        GMButtonPhom* sort = getButton(Btn::Sort);
        // The sort button appears at 0.6 s, before the 1 s that the caller waits for the deal.
        sort->runAction(eng::Sequence::create(eng::DelayTime::create(0.6f), eng::CallFunc::create([this, sort] {
            sort->setVisible(true);
            sort->setTouchAble(true);
            autoSortBtnUI();
        })));
    }
    for (GMPhomUser* seat : mDealList) {
        if (!seat->getGMUserData().inDeal) continue;
        if (seat == mUserMe && meInDeal) continue;
        const int place = seat->getIndex();
        // For other players just the number of cards matters here: 10 for the starter, 9 for the
        // rest.
        seat->runEffectdistributeCards(seat->getGMUserData().userId == starterId ? 10 : 9, mCardSourcePlaces[place]);
    }
    return 1.0f;
}

// ---- turns ----

void GMPhomScene::onTurn(double nextId, float seconds)
{
    const int players = getNumberUserPlaying();
    // Four discards per player complete the deal, 16 with four players, and then no further turn
    // is opened.
    if (players > 0 && discardsInDeal() >= 4 * players) return;
    // The running turn is closed before the ids change, because seatOfTurn looks the seat up by
    // mCurrentTurnId.
    if (GMPhomUser* current = seatOfTurn()) current->nextTURN();
    // The previous id identifies who made the last discard; the take handlers use it to find the
    // giver.
    mPreviousTurnId = mCurrentTurnId;
    mCurrentTurnId = nextId;
    if (isMe(nextId) && mUserMe) {
        refreshButtonUI();
        mUserMe->turnMe(seconds);
        if (eng::UserDefault::getInstance()->getBoolForKey(kVibrate, true)) GMEngine::getInstance()->vibrate(0.5f);
        return;
    }
    if (GMPhomUser* next = findUserbyID(mDealList, nextId)) next->turnMe(seconds);
    refreshButtonUI();
}

void GMPhomScene::onGMEventNextTURN(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        showGMToast(message.readDataReceiver());
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    const int index = data.readInt();
    const double nextId = data.readDouble();
    // The own card moves when the server's message arrives. If it is not in the hand, nothing
    // moves but the turn still passes on.
    if (mUserMe && isMe(mCurrentTurnId)) {
        if (GMCard* card = mUserMe->me_FindCardHand(index)) fireCardMe(card);
    } else {
        // With no known turn, the discarder is worked out from the next player: in the order A, B,
        // C a next player A means that C discarded.
        if (!(mCurrentTurnId > 0))
            if (GMPhomUser* before = getUserPre(findUserbyID(mDealList, nextId)))
                mCurrentTurnId = before->getGMUserData().userId;
        if (GMPhomUser* seat = seatOfTurn()) {
            // Once checkHaBai() holds, another player who discards without a laid meld is marked
            // MOM, which cbDataEndGame reads at the end.
            if (seat->getPhomHa().empty() && checkHaBai() && !seat->getMOM()) {
                seat->setMOM(true);
                eng::log("tovrin :: force set MOM for user : %s", seat->getGMUserData().name.c_str());
            }
            fireCard(seat, index);
        } else {
            eng::log("can not find user :: %.0f", mCurrentTurnId);
        }
    }
    // The turn passes last: the discard above needs the old turn id, and onTurn counts the piles
    // including this card.
    onTurn(nextId, kTimeThinkingPhom);
}

void GMPhomScene::fireCard(GMPhomUser* seat, int index)
{
    if (!seat || !GMCard::isCardIndex(index)) return;
    // Another player's hand cards have no known face, so a free card object takes the discarded
    // index and starts from the seat's card place.
    GMCard* card = seat->getCardFreedom();
    card->setPosition(mCardSourcePlaces[seat->getIndex()]);
    card->setIndex(index);
    seat->eraseCardHand(card);
    seat->pushbackCardFire(card);
    seat->sortCardsFire(mFirePlaces[seat->getIndex()]);
    // This is the card the next player may take; eattingCard and eattingCardMe pick it up from
    // here.
    mLastDiscard = card;
    GMAudio::getInstance()->phom_FireCard();
}

void GMPhomScene::fireCardMe(GMCard* card)
{
    if (!mUserMe || !card) return;
    // The card is removed from the hand lists before the discard pile holds it, so this reference
    // keeps it alive in between.
    eng::RefPtr<GMCard> keep(card);
    mUserMe->eraseCardHand(card);
    mHandList.eraseObject(card);
    // The card may also sit in a meld group of the hand; left there, it would still count as part
    // of that meld.
    for (GMCards& group : mUserMe->getPhomGroups()) group.eraseObject(card);
    mUserMe->pushbackCardFire(card);
    mUserMe->me_sortCardsFire(mFirePlaces[0]);
    mLastDiscard = card;
    // Sorted after the removals so that the hand closes the gap.
    me_SortCardsHand();
    getButton(Btn::Sort)->setTouchAble(true);
    getButton(Btn::Fire)->setVisible(false);
    for (const GMCards& group : mUserMe->getPhomGroups()) deselectAll(group);
    autoSortBtnUI();
    GMAudio::getInstance()->phom_FireCard();
}

// ---- draws ----

void GMPhomScene::onGMEventBOCBAI(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    const int index = data.readInt();
    // The count drops for any player's draw and stops at 0.
    setDeckCount(std::max(mDeckCount - 1, 0));
    // An index above 0 is the player's own draw. Otherwise the card belongs to the seat whose turn
    // it is and its face is not shown.
    if (mUserMe && index > 0) {
        if (GMCard::isCardIndex(index)) receiverCardMe(index);
        else eng::log("GMPhomScene: drawn card %d is no card; nothing added", index);
    } else if (GMPhomUser* seat = seatOfTurn()) {
        receiverCard(seat);
    }
    GMAudio::getInstance()->phom_GiveCard();
}

void GMPhomScene::receiverCardMe(int index)
{
    GMCard* card = mUserMe->getCardFreedom();
    card->setPosition(kDeckPlace);
    card->setIndex(index);
    // The size is read before the card is added, so it is the index of the first free place: with
    // 9 cards in hand the new one goes to index 9.
    const eng::Vec2 rest =
        GMLogicPhom2::getInstance()->me_getDefaultPosCardByIndex(static_cast<int>(mUserMe->getCardsHand().size()));
    card->setGMDefautlPos(rest);
    card->setLocalZOrder(GMLogicPhom::kPhomZoderMovingCard);
    // The flight time grows with the distance, shortened here to 70 percent.
    const float t = GMCommon::smoothlyMoveTime(card->getPosition(), rest, kPhomTimePer10px) * 0.7f;
    card->runEffectReceiverCardForMe(kDeckPlace, rest, t);
    mUserMe->pushbackCardHand(card);
    mHandList.pushBack(card);
    // Touch is blocked for the flight, and the buttons are refreshed once the card has landed.
    blockTouchByTime(t);
    runAction(eng::Sequence::create(eng::DelayTime::create(t), eng::CallFunc::create([this] { refreshButtonUI(); })));
    getButton(Btn::Draw)->setVisible(false);
    getButton(Btn::Eat)->setVisible(false);
    getButton(Btn::Sort)->setTouchAble(true);
    showArrowBocBai(eng::Vec2::ZERO, false);
    showArrowAnBai(eng::Vec2::ZERO, false);
    // Drawing gives up the chance to take the last discard, so its mark is cleared and the pointer
    // dropped.
    if (mLastDiscard) mLastDiscard->setEated(false);
    mLastDiscard = nullptr;
}

void GMPhomScene::receiverCard(GMPhomUser* seat)
{
    GMCard* card = seat->getCardFreedom();
    card->setLocalZOrder(static_cast<int>(kPhomZoderGUESTCardEAT) - 1);
    card->setPosition(kDeckPlace);
    card->setScale(kScaleCardsPhom);
    // The card just flies to the seat's place and is not added to the hand list here; a later
    // discard gets its own free card in fireCard.
    const eng::Vec2 rest = mCardSourcePlaces[seat->getIndex()];
    card->runEffectReceiverCard(kDeckPlace, rest, GMCommon::smoothlyMoveTime(card->getPosition(), rest, kPhomTimePer10px));
}

// ---- takes ----

void GMPhomScene::onGMEventANBAI(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    // The first field is skipped; taker and giver come from the turn ids the scene keeps.
    data.readDouble();
    const bool chot = data.readBool();
    const double gain = data.readDouble();
    const double loss = data.readDouble();
    const eng::Vec2 chotPoint(640.0f, 385.0f);
    // The player whose turn it is takes the card and receives the gain; the previous player pays
    // the loss further down.
    if (mUserMe && isMe(mCurrentTurnId)) {
        eattingCardMe();
        runEffectMoney(mUserMe, gain);
        if (chot) {
            runEffectTypeWin(mUserMe, 5, chotPoint);
            GMAudio::getInstance()->phom_ancaychot();
        } else {
            GMAudio::getInstance()->addMoney();
        }
    } else if (GMPhomUser* seat = seatOfTurn()) {
        eattingCard(seat);
        runEffectMoney(seat, gain);
        if (chot) runEffectTypeWin(seat, 5, chotPoint);
    }
    if (GMPhomUser* giver = findUserbyID(mDealList, mPreviousTurnId)) {
        // Negated so that the flying amount shows as a loss: 200 is passed as -200.
        runEffectMoney(giver, -loss);
        if (giver == mUserMe) {
            if (chot) GMAudio::getInstance()->phom_biancaychot();
            else GMAudio::getInstance()->subMoney();
        } else if (chot) {
            GMAudio::getInstance()->phom_ancaychot();
        } else {
            GMAudio::getInstance()->addMoney();
        }
    }
    // A take leaves the giver's pile one card short, so the piles may have to be evened out. This
    // has to follow the take, which changes their sizes.
    if (checkAutoMoveCardFire()) moveCardWhenAnPhom();
}

void GMPhomScene::eattingCardMe()
{
    if (!mLastDiscard || !mUserMe) return;
    // Holds the card while it leaves the giver's pile and before the own lists take it over.
    eng::RefPtr<GMCard> card = mLastDiscard;
    if (GMPhomUser* giver = findUserbyID(mDealList, mPreviousTurnId)) {
        giver->eraseCardFire(card);
        layoutDiscards(giver);
    }
    // A taken card is in both the hand and the taken list, so laying it down must remove it from
    // both, as downPhomMe does.
    mUserMe->pushbackCardHand(card);
    mUserMe->pushbackCardEat(card);
    mHandList.pushBack(card);
    card->setEated(true);
    // Here the card is already in the hand, hence size minus 1, whereas receiverCardMe computes
    // the place before adding.
    const eng::Vec2 rest =
        GMLogicPhom2::getInstance()->me_getDefaultPosCardByIndex(static_cast<int>(mUserMe->getCardsHand().size()) - 1);
    float t = GMCommon::smoothlyMoveTime(card->getPosition(), rest, kPhomTimePer10px);
    mLastDiscard = nullptr;
    showArrowBocBai(eng::Vec2::ZERO, false);
    showArrowAnBai(eng::Vec2::ZERO, false);
    // The groups are updated before sorting because the sort places the hand by them.
    me_updatePhomCard();
    GMLogicPhom2::getInstance()->me_sortCardsHand(mHandList, mUserMe->getCardsHand(), mUserMe->getPhomGroups());
    // Half a second more than the flight, so the buttons return after the re-sorted hand has had
    // time to settle.
    t += 0.5f;
    blockTouchByTime(t);
    GMAudio::getInstance()->phom_EatCard();
    runAction(eng::Sequence::create(eng::DelayTime::create(t), eng::CallFunc::create([this] { refreshButtonUI(); })));
}

void GMPhomScene::eattingCard(GMPhomUser* seat)
{
    GMPhomUser* giver = findUserbyID(mDealList, mPreviousTurnId);
    // Without a known giver or a last discard there is nothing to move, and the piles stay as they
    // are.
    if (!giver || !mLastDiscard) return;
    eng::RefPtr<GMCard> card = mLastDiscard;
    // The card changes pools: the taker's list holds it from now on.
    seat->pushbackCardEat(card);
    giver->eraseCardFire(card);
    card->setEated(true);
    mLastDiscard = nullptr;
    seat->sortCardsEat(mTakenPlaces[seat->getIndex()]);
    // The giver's pile is laid out again after the removal to close the gap.
    layoutDiscards(giver);
    GMAudio::getInstance()->phom_EatCard();
}

// ---- turn order and the discard piles ----

std::vector<GMPhomUser*> GMPhomScene::getCircleUsers() const
{
    std::vector<GMPhomUser*> order;
    for (GMPhomUser* seat : mDealList)
        if (seat->getGMUserData().inDeal) order.push_back(seat);
    GMPhomUser* previous = findUserbyID(order, mPreviousTurnId);
    // Both turn ids must belong to seats in the deal; otherwise the result is empty and callers
    // move nothing.
    if (!previous || !findUserbyID(order, mCurrentTurnId)) return {};
    auto it = std::find(order.begin(), order.end(), previous);
    // Rotates the order so that the previous player comes last: A, B, C, D with previous B becomes
    // C, D, A, B.
    std::rotate(order.begin(), it + 1, order.end());
    return order;
}

GMPhomUser* GMPhomScene::getUserPre(GMPhomUser* seat) const
{
    std::vector<GMPhomUser*> order;
    for (GMPhomUser* s : mDealList)
        if (s->getGMUserData().inDeal) order.push_back(s);
    if (order.size() < 2 || !seat) return nullptr;
    auto it = std::find(order.begin(), order.end(), seat);
    if (it == order.end()) return nullptr;
    // The first player's predecessor is the last one, so the order wraps round the table.
    return it == order.begin() ? order.back() : *(it - 1);
}

bool GMPhomScene::checkAutoMoveCardFire() const
{
    const std::vector<GMPhomUser*> order = getCircleUsers();
    if (order.size() < 2) return false;
    int largest = 0;
    // The loop leaves out the last seat, the previous player. The result is true if that pile is
    // shorter than the longest of the others: sizes 1, 1, 2, 1 give true, 1, 1, 1, 2 false.
    for (size_t i = 0; i + 1 < order.size(); ++i) largest = std::max(largest, order[i]->sizeOfCardsFire());
    return order.back()->sizeOfCardsFire() < largest;
}

void GMPhomScene::moveCardWhenAnPhom()
{
    const std::vector<GMPhomUser*> order = getCircleUsers();
    // Runs from the last seat to the second, pulling one card from the seat before wherever that
    // pile is longer. Sizes 2, 2, 2, 1 become 1, 2, 2, 2, as each move leaves a gap that the next
    // step fills. An empty order ends the loop at once.
    for (size_t a = order.size(); a-- > 1;) {
        GMPhomUser* to = order[a];
        GMPhomUser* from = order[a - 1];
        if (to->sizeOfCardsFire() >= from->sizeOfCardsFire()) continue;
        // The reference keeps the card alive between leaving one pile and joining the other.
        eng::RefPtr<GMCard> card = from->getCardFireEnd();
        from->eraseCardFire(card);
        to->pushbackCardFire(card);
    }
    // Piles are laid out after the last move, since one seat can both give and receive a card in
    // the same pass.
    for (GMPhomUser* seat : order) layoutDiscards(seat);
}

void GMPhomScene::restoreTurn(double currentTurnId)
{
    GMPhomUser* current = findUserbyID(mDealList, currentTurnId);
    GMPhomUser* previous = getUserPre(current);
    if (current && previous) {
        // The last discard is taken to be the end of the pile of the player before the current
        // one.
        mLastDiscard = previous->getCardFireEnd();
        // Both ids point at the previous player for now: getCircleUsers needs two known ids, and
        // onTurn below copies the current id into the previous one before setting the new turn.
        mCurrentTurnId = mPreviousTurnId = previous->getGMUserData().userId;
        // Server data decide how long the rule runs: every pass moves a card, so more passes than
        // cards times players means the piles cycle.
        const int cap = std::max(1, discardsInDeal() * getNumberUserPlaying());
        // With 6 discards and 4 players the limit is 24 passes.
        int passes = 0;
        while (checkAutoMoveCardFire()) {
            if (passes++ >= cap) {
                eng::log("GMPhomScene: discard piles still uneven after %d passes; left as they are", cap);
                break;
            }
            moveCardWhenAnPhom();
        }
    }
    onTurn(currentTurnId, kTimeThinkingPhom);
}

// ---- lay-downs ----

void GMPhomScene::onGMEventHAPHOM(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    const double userId = data.readDouble();
    const std::string melds = data.readUTF();
    // A value above 0 marks a U, and leftover then names the card outside the melds.
    const int uType = data.readInt();
    const int leftover = data.readInt();
    // The melds go to the player the message names; after a rejoin the current turn may be unknown.
    GMPhomUser* seat = findUserbyID(mDealList, userId);
    if (userId != mCurrentTurnId)
        eng::log("GMPhomScene: lay-down of %.0f while the turn is %.0f", userId, mCurrentTurnId);
    if (seat && seat == mUserMe) {
        // No melds means the player had nothing to lay down. The early return also skips the U
        // display below.
        if (melds.empty()) {
            mUserMe->setMOM(true);
            return;
        }
        mUserMe->setMOM(false);
        downPhomMe(uType, melds);
        GMAudio::getInstance()->phom_DownPhom();
    } else if (seat) {
        if (melds.empty()) {
            seat->setMOM(true);
            return;
        }
        seat->setMOM(false);
        downPhom(seat->getIndex(), melds, uType, leftover);
        GMAudio::getInstance()->phom_DownPhom();
    }
    if (uType > 0 && seat) {
        // Marks the hand as already shown, so cbDataEndGame does not open it again.
        seat->getGMUserData().gameFlag2 = true;
        eng::RefPtr<GMPhomUser> keep(seat);
        // The delay equals the 0.25 s given to the meld layout for a U. The reference keeps the
        // seat alive until then.
        runAction(eng::Sequence::create(eng::DelayTime::create(0.25f), eng::CallFunc::create([this, keep, uType, leftover] {
            showULayDownEffect(keep.get(), uType, leftover);
        })));
    }
}

void GMPhomScene::showULayDownEffect(GMPhomUser* seat, int uType, int leftover)
{
    // Stays -1 for U types without a picture, and nothing is shown then.
    int code = -1;
    if (uType == 1) {
        // Leftover 0 means that no card remained and gives picture 6; a remaining card gives 0.
        // Types 11 and 12 use 7 in either case.
        code = leftover != 0 ? 0 : 6;
        if (leftover != 0) GMAudio::getInstance()->phom_U();
        else GMAudio::getInstance()->phom_UTron();
    } else if (uType == 11 || uType == 12) {
        code = 7;
        GMAudio::getInstance()->phom_UDen();
    }
    if (code < 0) return;
    runEffectTypeWin(seat, code, seat->getPositioneEffectTypeWin());
    runEffectLightWin(seat);
}

void GMPhomScene::downPhomMe(int uType, const std::string& melds)
{
    GMCardGroups& groups = mUserMe->getPhomGroups();
    // The melds in the message replace whatever grouping the hand had on screen.
    groups.clear();
    for (const std::vector<int>& meld : meldIndexes(melds)) {
        GMCards group;
        // An index that is not in the hand is skipped, and a meld left without cards is not added.
        for (int index : meld)
            if (GMCard* card = layout()->findCardByIndex(mUserMe->getCardsHand(), index)) group.pushBack(card);
        if (!group.empty()) groups.push_back(group);
    }
    for (const GMCards& group : groups) {
        // The group is stored as laid before its cards leave the hand lists, so they remain held
        // throughout.
        mUserMe->getPhomHa().push_back(group);
        for (GMCard* card : group) {
            mUserMe->eraseCardHand(card);
            mHandList.eraseObject(card);
            mUserMe->eraseCardEat(card);
            card->setReadyFire(false);
        }
    }
    groups.clear();
    if (uType > 0) {
        // A single remaining card after a U is the final discard, so it goes to the pile without a
        // touch.
        if (mUserMe->getCardsHand().size() == 1) fireCardMe(mUserMe->getCardsHand()[0]);
        // Tells onGMEventENDGAME that the U was handled here, so it does not play its own U
        // display.
        mUFlag = true;
    }
    mUserMe->me_sortCardsPhomHa(mPhomPlaces[0], mUFlag ? 0.25f : 0.0f);
    me_SortCardsHand();
    GMButtonPhom* fire = getButton(Btn::Fire);
    fire->setVisible(true);
    // The discard button is shown but cannot be touched yet.
    fire->setTouchAble(false);
    getButton(Btn::Sort)->setTouchAble(true);
    getButton(Btn::DownPhom)->setVisible(false);
    doShowBtnGuiBai();
    autoSortBtnUI();
}

void GMPhomScene::downPhom(int place, const std::string& melds, int uType, int leftover)
{
    GMPhomUser* seat = findUserbyIndexArr(place);
    if (!seat || melds.empty()) return;
    for (const std::vector<int>& meld : meldIndexes(melds)) {
        GMCards group;
        for (int index : meld) {
            // A card that is already in a laid meld is skipped, so a repeated message does not lay
            // it twice.
            if (seat->checkInVecPhomHa(std::to_string(index))) continue;
            // A card this seat took earlier already has a visible object, which is reused. For
            // other cards a free object gets the face and starts from the seat's card place.
            GMCard* card = seat->findCardEated(std::to_string(index));
            if (!card) {
                card = seat->getCardFreedom();
                card->setIndex(index);
                card->setPosition(mCardSourcePlaces[place]);
            }
            // The card leaves both the hand and the taken list; the layouts of those lists would
            // otherwise still place it.
            seat->eraseCardHand(card);
            seat->eraseCardEat(card);
            group.pushBack(card);
        }
        if (!group.empty()) seat->getPhomHa().push_back(group);
    }
    bool u = false;
    if (uType > 0) {
        // On a U the leftover card is discarded as usual and the rest of the hand is hidden.
        if (leftover > 0) fireCard(seat, leftover);
        for (GMCard* card : seat->getCardsHand()) card->setVisible(false);
        seat->getGMUserData().gameFlag2 = true;
        u = true;
    }
    seat->hiddenCardsEat();
    seat->sortCardsPhomHa(mPhomPlaces[place], u ? 0.25f : 0.0f);
}

// ---- sends ----

void GMPhomScene::onGMEventGUIPHOM(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    const double targetId = data.readDouble();
    const int index = data.readInt();
    // Counts the melds of the target seat from 0, in the order they were laid.
    const int meldIndex = data.readInt();
    // The message names the receiver but not the sender; the sender is whoever has the turn.
    GMPhomUser* sender = seatOfTurn();
    GMPhomUser* target = findUserbyID(mDealList, targetId);
    if (!sender || !target) return;
    GMCard* card = nullptr;
    if (sender == mUserMe) {
        ++mSentCount;
        eng::log("mNumberPhomGui++");
        getButton(Btn::Sort)->setTouchAble(true);
        // An own card is found in the hand and leaves both hand lists, while another player's is a
        // free card object given the index.
        card = mUserMe->me_FindCardHand(index);
        if (!card) return;
        mUserMe->eraseCardHand(card);
        mHandList.eraseObject(card);
        card->setReadyFire(false);
    } else {
        if (!GMCard::isCardIndex(index)) return;
        card = sender->getCardFreedom();
        card->setPosition(mCardSourcePlaces[sender->getIndex()]);
        sender->eraseCardHand(card);
        card->setIndex(index);
    }
    // Set before the position check below and taken back at the end if the card finds no place.
    card->setCardDuocGui(true);
    // A reference, so the insert below changes the target seat's own melds.
    GMCardGroups& laid = target->getPhomHa();
    if (meldIndex >= 0 && meldIndex < static_cast<int>(laid.size())) {
        GMCards& meld = laid[static_cast<size_t>(meldIndex)];
        const int pos = layout()->checkGuiPhomResponse(meld, card);
        // A position equal to the size is valid and appends: a meld of three accepts 0 to 3.
        if (pos >= 0 && pos <= static_cast<int>(meld.size())) {
            meld.insert(static_cast<size_t>(pos), card);
            target->sortCardsPhomHa(mPhomPlaces[target->getIndex()], 0.0f);
            if (sender == mUserMe) me_SortCardsHand();
            GMAudio::getInstance()->phom_SendCard();
            return;
        }
    }
    // Reached when the meld index or the position does not fit. The card has already left the
    // sender's hand, so it is hidden instead of lying loose on the table.
    card->setCardDuocGui(false);
    card->setVisible(false);
}
