/*
 * Deals cards to the seats one at a time from a fixed pool and keeps them by seat index in mHands.
 * setDealCard prepares the players and the player's own card ids, then dealCard and giveNext call
 * each other through a delay until every hand is full, and doAfterDealCard turns the player's own
 * cards. onGuestConnect and onMeReconnect lay the cards down without the deal. A visible card
 * counts as in use, and resetCardEndGame frees them all.
 */
#include "Classes/betting/GMCardInGameBaCay.h"

#include "Classes/betting/GMBaCayCard.h"
#include "Classes/betting/GMBaCayUser.h"
#include "Classes/core/GMCommon.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"

GMCardInGameBaCay* GMCardInGameBaCay::create()
{
    auto* dealer = new GMCardInGameBaCay();
    return eng::autoreleaseIfInitialized(dealer, dealer->init());
}

bool GMCardInGameBaCay::init()
{
    if (!eng::Node::init()) return false;
    mVisibleSize = eng::Director::getInstance()->getVisibleSize();
    mDealCount = 0;
    mMyCardIds.clear();
    IsGuest = false;
    return true;
}

// The pool is rebuilt each time the node enters the scene, so the old cards are removed first and
// the hands emptied of them. IsGameBacay goes back to false here, so it has to be set after the
// node has entered.
void GMCardInGameBaCay::onEnter()
{
    eng::Node::onEnter();
    for (auto& hand : mHands) hand.clear();
    for (GMBaCayCard* card : mPool) card->removeFromParent();
    mPool.clear();
    initListCard();
    IsGameBacay = false;
}

void GMCardInGameBaCay::initListCard()
{
    const eng::Vec2 centre(mVisibleSize.width / 2, mVisibleSize.height / 2);
    for (int i = 0; i < kPoolSize; ++i) {
        GMBaCayCard* card = GMBaCayCard::create();
        if (!card) continue;
        card->setPosition(centre);
        card->setVisible(false);
        addChild(card);
        mPool.pushBack(card);
    }
}

// Returns null once all cards are in use; unlike a seat's own pool, this one does not grow.
GMBaCayCard* GMCardInGameBaCay::getCardFree() const
{
    for (GMBaCayCard* card : mPool)
        if (!card->isVisible()) return card;
    return nullptr;
}

bool GMCardInGameBaCay::isMe(const GMBaCayUser* seat)
{
    // The `me > 0` test keeps an unset id of 0 from matching a seat whose id is 0 as well.
    const double me = GMCommon::getInstance()->mMe.mUserID;
    return seat && me > 0 && seat->getGMUserData().userId == me;
}

void GMCardInGameBaCay::setDealCard(const std::vector<GMBaCayUser*>& seats, const std::string& myCards)
{
    mDealList.clear();
    // Must come before the ids are stored, because it clears mMyCardIds.
    resetCardEndGame();
    for (GMBaCayUser* seat : seats)
        if (seat && seat->getGMUserData().inDeal) mDealList.pushBack(seat);
    if (!myCards.empty()) mMyCardIds = GMCommon::splitString(myCards, "#");
    mDealCount = 0;
}

// Deals round the table: with two players the counts 0, 1, 2, 3 go to players 0, 1, 0, 1. The
// player's own cards go to hand 0, the others to their seat's index.
void GMCardInGameBaCay::dealCard()
{
    if (mDealList.empty()) return;
    const int players = int(mDealList.size());
    const int total = kCardsPerHand * players;
    GMBaCayUser* seat = mDealList.at(size_t(mDealCount % players));
    const eng::Vec2 place = seat->getDefaulPosCardHand();
    if (isMe(seat))
        giveNext(true, 0, eng::Vec2(place.x, place.y + 5), total);
    else
        giveNext(false, seat->getIndex(), place, total);
}

void GMCardInGameBaCay::giveNext(bool isMe, int hand, const eng::Vec2& position, int total)
{
    // Counted before the card is taken, so after the last card it equals `total` and the chain
    // ends.
    ++mDealCount;
    GMBaCayCard* card = getCardFree();
    if (!card || !validHand(hand)) return;  // the pool is used up: the deal stops here
    card->setLocalZOrder(1);
    // Cards fly out from this node's own origin.
    card->setPosition(eng::Vec2::ZERO);
    card->setScale(0.4f);
    card->setVisible(true);
    card->stopAllActions();
    mHands[hand].pushBack(card);
    // The number of cards already in the hand before this one: the third card gets 2, so it lands
    // 80 to the right for the player and 60 for others.
    const float m = float(mHands[hand].size() - 1);
    const eng::Vec2 to(position.x + (isMe ? 40.0f : 30.0f) * m, position.y);
    card->runAction(eng::Spawn::create(eng::MoveTo::create(kDealMove, to), eng::ScaleTo::create(kDealMove, isMe ? 0.5f : 0.4f)));
    // Every card of a hand rests at the hand's unshifted place.
    card->setGMDefautlPos(position);
    // The wait runs on this node, so stopAllActions in the two connect methods also ends a deal
    // under way.
    if (mDealCount < total)
        runAction(eng::Sequence::create(eng::DelayTime::create(kDealGap), eng::CallFunc::create([this] { dealCard(); })));
    else
        doAfterDealCard();
}

// For a guest neither the turning nor the call-back happens. The call-back is run through a copy,
// so it may replace CallbackAfterDealCard while it runs.
void GMCardInGameBaCay::doAfterDealCard()
{
    if (IsGuest) return;
    const eng::Vector<GMBaCayCard*>& mine = mHands[0];
    for (size_t i = 0; i < mine.size() && i < mMyCardIds.size(); ++i) {
        GMBaCayCard* card = mine.at(i);
        const int index = GMCommon::strToInt(mMyCardIds[i]);
        // Copied now, so a change of IsGameBacay during the delay does not affect cards already
        // waiting.
        const bool bacay = IsGameBacay;
        card->runAction(eng::Sequence::create(eng::DelayTime::create(kTurnDelay), eng::CallFunc::create([card, index, bacay] {
                                                  if (bacay) {
                                                      card->setIndex_Swicth_RO_CO(index);
                                                      // The card gets its index but stays under the mask
                                                      // until latBai lifts it.
                                                      card->showMask(true);
                                                  } else {
                                                      card->setIndexHidden_Swicth_RO_CO(index);
                                                      card->runEffectFlipCard();
                                                  }
                                              })));
    }
    // The call-back runs now, not after the cards turn.
    if (std::function<void()> after = CallbackAfterDealCard) after();
}

void GMCardInGameBaCay::resetCardEndGame()
{
    mDealCount = 0;
    mMyCardIds.clear();
    for (auto& hand : mHands) hand.clear();
    const eng::Vec2 centre(mVisibleSize.width / 2, mVisibleSize.height / 2);
    for (GMBaCayCard* card : mPool) {
        card->reset();
        card->setPosition(centre);
        card->setScale(0.4f);
        card->setVisible(false);
        card->resetMask();
    }
}

void GMCardInGameBaCay::latBai()
{
    for (GMBaCayCard* card : mHands[0]) card->showMask(false);
}

// Gathers a spread hand onto the one resting place its cards share. The moves take 0.15, 0.30 and
// 0.45 s, so the cards arrive one after another.
void GMCardInGameBaCay::upBai(GMBaCayUser* seat)
{
    if (!seat || !validHand(seat->getIndex())) return;
    int k = 0;
    for (GMBaCayCard* card : mHands[seat->getIndex()]) {
        ++k;
        card->hiden();
        card->runAction(eng::MoveTo::create(0.15f * float(k), card->getGMDefautlPos()));
    }
}

void GMCardInGameBaCay::showAllCardHandByUser(GMBaCayUser* seat, const std::string& cards)
{
    if (!seat || !validHand(seat->getIndex())) return;
    const std::vector<std::string> ids = GMCommon::splitString(cards, "#");
    const eng::Vector<GMBaCayCard*>& hand = mHands[seat->getIndex()];
    for (size_t i = 0; i < hand.size() && i < ids.size(); ++i) {
        hand.at(i)->setIndexHidden_Swicth_RO_CO(GMCommon::strToInt(ids[i]));
        hand.at(i)->runEffectFlipCard();
    }
}

// Puts a card straight into place without a flight. With `rest.x` 100 and `step` 50 the cards
// stand at 100, 150 and 200. Null means a bad hand number, a full hand or an empty pool, and
// nothing has been changed.
GMBaCayCard* GMCardInGameBaCay::placeCard(int hand, const eng::Vec2& rest, float step, float scale)
{
    if (!validHand(hand) || int(mHands[hand].size()) >= kCardsPerHand) return nullptr;
    GMBaCayCard* card = getCardFree();
    if (!card) return nullptr;
    card->setLocalZOrder(1);
    card->setVisible(true);
    card->stopAllActions();
    mHands[hand].pushBack(card);
    card->setGMDefautlPos(rest);
    card->setScale(scale);
    const float m = float(mHands[hand].size() - 1);
    card->setPosition(eng::Vec2(rest.x + step * m, rest.y));
    return card;
}

void GMCardInGameBaCay::onGuestConnect(GMBaCayUser* seat)
{
    if (!seat) return;
    stopAllActions();
    const int hand = seat->getIndex();
    const float step = hand == 0 ? 50.0f : 30.0f;
    // No index is given to these cards, as a guest's call brings no ids. A hand that is already
    // full stays as it is.
    for (int i = 0; i < kCardsPerHand; ++i) placeCard(hand, seat->getDefaulPosCardHand(), step, 0.4f);
}

void GMCardInGameBaCay::onMeReconnect(const std::vector<GMBaCayUser*>& seats, const std::string& myCards)
{
    stopAllActions();
    GMBaCayUser* mine = nullptr;
    for (GMBaCayUser* seat : seats)
        if (isMe(seat)) mine = seat;
    if (mine) {
        // At most three cards to a hand, and none once the pool is empty.
        for (const std::string& id : GMCommon::splitString(myCards, "#")) {
            // An empty piece, as from an empty `myCards`, takes no card from the pool.
            if (id.empty()) continue;
            GMBaCayCard* card = placeCard(mine->getIndex(), mine->getDefaulPosCardHand(), 50.0f, 0.5f);
            if (!card) break;
            card->setIndex_Swicth_RO_CO(GMCommon::strToInt(id));
        }
    }
    for (GMBaCayUser* seat : seats) {
        // The player's own seat was filled above, with ids. When no seat is the player's, the
        // others are still laid out.
        if (!seat || seat == mine || !seat->getGMUserData().inDeal) continue;
        for (int i = 0; i < kCardsPerHand; ++i) placeCard(seat->getIndex(), seat->getDefaulPosCardHand(), 30.0f, 0.4f);
    }
}

// Hands out a copy of the list, so changing it does not alter the hand; a bad index gives an empty
// one.
std::vector<GMBaCayCard*> GMCardInGameBaCay::listCardHandByID(int i) const
{
    std::vector<GMBaCayCard*> out;
    if (!validHand(i)) return out;
    for (GMBaCayCard* card : mHands[i]) out.push_back(card);
    return out;
}
