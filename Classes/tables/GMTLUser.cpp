/*
 * Lends cards from a pool on the target layer to the hand and to the cards played. A card counts
 * as free while it is invisible, so visibility is the state that dealing, playing and revealing
 * share. mHandCards and mFireCards borrow pointers from mPool, and hiding a card gives it back.
 * createPoolCardWithTarget has to run first, because without a target neither cards nor the badge
 * are made.
 */
#include "Classes/tables/GMTLUser.h"

#include "Classes/core/GMConstants.h"
#include "Classes/tables/GMSamCard.h"
#include "Classes/tables/GMTableReader.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include <algorithm>

namespace {
const eng::Vec2 kDeckPoint(640, 400);
}

GMTLUser* GMTLUser::create()
{
    auto* seat = new GMTLUser();
    return eng::autoreleaseIfInitialized(seat, seat->init());
}

bool GMTLUser::init()
{
    if (!GMBaseUser::init()) return false;
    setChangeIndex(false);
    return true;
}

// May be called again: the target is replaced and count more cards join those already pooled. With
// a null target each pass adds nothing.
void GMTLUser::createPoolCardWithTarget(eng::Node* target, int count)
{
    mTarget = target;
    for (int i = 0; i < count; ++i) addGMCardToPool();
}

// The layer holds the card as its child while the pool keeps a plain pointer, so a card must not
// be taken off the layer while mPool lists it. It starts hidden, which makes it free at once.
GMSamCard* GMTLUser::addGMCardToPool()
{
    if (!mTarget) return nullptr;
    GMSamCard* card = GMSamCard::create();
    if (!card) return nullptr;
    mTarget->addChild(card);
    card->setPosition(kDeckPoint);
    card->setVisible(false);
    card->setScale(kScaleCardsPhom);
    mPool.push_back(card);
    return card;
}

// The card comes back still hidden. Whoever takes it must get it shown before asking again, or the
// same card is returned twice.
GMSamCard* GMTLUser::getCardFreedom()
{
    for (GMSamCard* card : mPool) {
        if (card->isVisible()) continue;
        card->enableShadown(false);
        return card;
    }
    GMSamCard* card = addGMCardToPool();
    if (card) card->setVisible(false);
    return card;
}

void GMTLUser::initNumOfCard(const eng::Vec2& point)
{
    // A second call does nothing, so badge and label are made once and together; later checks of
    // one of them cover both.
    if (!mTarget || mCountBadge) return;
    mCountBadge = GMDialogParts::sprite(kKeyRes, "bg_card_number.png");
    mTarget->addChild(mCountBadge, 666);
    mCountBadge->setScale(0.6f);
    mCountBadge->setPosition(point);
    mCountBadge->setVisible(false);
    mCountLabel = GMDialogParts::label("13", kFontSystem3Bold, 65);
    mCountLabel->setTextColor(eng::Color4B(255, 223, 8, 255));
    mCountLabel->enableOutline(eng::Color4B(0, 0, 0, 255), 2);
    // The label sits in the badge's own coordinates, so half the content size centres it whatever
    // the badge's scale.
    const eng::Size size = mCountBadge->getContentSize();
    mCountLabel->setPosition(size.width / 2, size.height / 2);
    mCountBadge->addChild(mCountLabel);
}

void GMTLUser::showNumOfCardHand(bool show, const eng::Vec2& point)
{
    if (!mCountBadge) return;
    mCountLabel->setString(std::to_string(mHandCards.size()));
    mCountBadge->setVisible(show);
    mCountBadge->setPosition(point);
}

void GMTLUser::showAllCardHand(bool show)
{
    for (GMSamCard* card : mHandCards) card->setVisible(show);
}

void GMTLUser::distribute(int count, const eng::Vec2& point, float duration)
{
    mHandCards.clear();
    // An override of maxHandCards must not be negative, since std::clamp needs its lower bound to
    // be no greater than the upper. With 13 as the maximum, 15 becomes 13 and -2 becomes 0.
    count = std::clamp(count, 0, maxHandCards());
    for (int i = 0; i < count; ++i) {
        GMSamCard* card = getCardFreedom();
        if (!card) break;
        card->setLocalZOrder(i);
        card->setGMDefautlPos(point);
        // The wait grows with the index: at a step of 0.04 the first back waits 0 and the
        // thirteenth 0.48.
        card->runEffectdistributeCard(kDeckPoint, point, dealStep() * static_cast<float>(i), duration, false);
        mHandCards.push_back(card);
    }
}

void GMTLUser::runEffectdistributeCards(int count, const eng::Vec2& point) { distribute(count, point, 0.4f); }

void GMTLUser::runEffectdistributeCards_Guest(int count, const eng::Vec2& point) { distribute(count, point, 0.0f); }

// Hiding is what frees the card; the other calls undo what its last use left on it.
void GMTLUser::idle(GMSamCard* card)
{
    card->reset();
    card->setScale(kScaleCardsPhom);
    card->setVisible(false);
    card->setRotation(0);
    card->setDimCard(false);
    card->setClicked(false);
}

// The argument only gates the call. The last back of the hand goes, whichever card is passed, and
// the card played is recorded separately through pushbackCardFire.
void GMTLUser::eraseCardHand(GMSamCard* card)
{
    if (!card) return;
    if (!mHandCards.empty()) {
        idle(mHandCards.back());
        mHandCards.pop_back();
    }
    if (mCountLabel) mCountLabel->setString(std::to_string(mHandCards.size()));
}

void GMTLUser::pushbackCardFire(GMSamCard* card)
{
    if (card) mFireCards.push_back(card);
}

// Hiding frees these cards for the pool, but the list keeps its pointers until resetPool clears
// it.
void GMTLUser::resetCardEndTurn()
{
    for (GMSamCard* card : mFireCards) card->setVisible(false);
}

void GMTLUser::changeToPosition(const eng::Vec2& point)
{
    if (!getGMUserData().inDeal) return;
    bool anyShown = false;
    for (GMSamCard* card : mHandCards) {
        anyShown |= card->isVisible();
        card->setPosition(point);
    }
    if (!anyShown) {
        if (GMSamCard* card = getCardFreedom()) {
            mHandCards.push_back(card);
            card->stopAllActions();
            card->setPosition(point);
        }
    }
    for (GMSamCard* card : mFireCards) card->setPosition(point);
}

void GMTLUser::showCardEndGame(const std::string& cards, const eng::Vec2& point)
{
    if (!mTarget) return;
    const eng::Vec2 local = mTarget->convertToNodeSpace(point);
    // The old hand is hidden before the text is read, so its cards can be reused for the faces,
    // and a text without a valid card leaves the hand empty.
    for (GMSamCard* card : mHandCards) card->setVisible(false);
    mHandCards.clear();
    const std::vector<int> indexes = GMTableReader::cards(cards);
    if (indexes.empty()) return;
    for (int index : indexes) {
        GMSamCard* card = getCardFreedom();
        if (!card) break;
        // Shown at once, otherwise the next getCardFreedom would hand out this same card.
        card->setVisible(true);
        showFace(card, index);
        card->setPosition(local);
        mHandCards.push_back(card);
    }
    sortCardsHandEndGame_noAction(getIndex(), local, mHandCards);
}

void GMTLUser::showFace(GMSamCard* card, int index) { card->setIndexTL(index); }

// Lays the cards in two rows, even indexes low and odd ones high, growing away from the point.
// From (100, 200) at place 0, cards 0, 1 and 2 land at (180, 175), (180, 225) and (220, 175) with
// z 40, 31 and 42. At places 1 and 2 the columns run left, so card 2 is at x -20 with z 38. An odd
// card lies beneath its even neighbours either way.
void GMTLUser::sortCardsHandEndGame_noAction(int displayIndex, const eng::Vec2& point,
                                             const std::vector<GMSamCard*>& cards)
{
    const bool leftwards = displayIndex == 1 || displayIndex == 2;
    for (size_t i = 0; i < cards.size(); ++i) {
        const int b = static_cast<int>(i);
        const bool odd = b % 2 == 1;
        const float column = 40.0f * static_cast<float>(b / 2);
        const float x = leftwards ? point.x - 80 - column : point.x + 80 + column;
        const float y = odd ? point.y + 25 : point.y - 25;
        const int z = leftwards ? (odd ? 30 - b : 40 - b) : (odd ? 30 + b : 40 + b);
        GMSamCard* card = cards[i];
        card->setGMDefautlPos(eng::Vec2(x, y));
        card->setLocalZOrder(z);
        // Stopped before placing, so a deal still in flight cannot move the card afterwards.
        card->stopAllActions();
        card->setScale(kScaleCardsPhom);
        card->setPosition(x, y);
    }
}

void GMTLUser::resetPool()
{
    mFireCards.clear();
    mHandCards.clear();
    // Goes over the whole pool, not the two lists, so cards that neither list holds are freed too.
    for (GMSamCard* card : mPool) idle(card);
}

void GMTLUser::showCardsObserver()
{
    resetPool();
    getGMUserData().ready = false;
    getGMUserData().host = false;
    refreshStatus();
}

void GMTLUser::resetCardEndGame()
{
    GMBaseUser::resetCardEndGame();
    resetPool();
}

// The qualified call runs the base version even where a subclass overrides onUserStandUp.
void GMTLUser::onUserStandUpNotResetCards() { GMBaseUser::onUserStandUp(); }
