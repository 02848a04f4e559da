// The shedding hand: the deal, the sort, the lay-out, the taps with the rules completing the
// selection, the plays into the middle, dimming and the reset; the game gives its rules and sizes.
#include "Classes/tables/GMShedHand.h"

#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/tables/GMSamCard.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"

#include <algorithm>

namespace {

// Start point of the dealt cards, in the hand node's own space, since refreshCardOnHand(float)
// gives it to setPosition.
const eng::Vec2 kDealFrom(640, 400);
// Scale of a card waiting unseen and of one played into the middle; the deal animation brings a
// hand card to 1.0.
constexpr float kIdleScale = 0.65f;

bool contains(const GMShedHand::CardList& cards, const GMSamCard* card)
{
    for (GMSamCard* c : cards)
        if (c == card) return true;
    return false;
}

}  // namespace

GMShedHand::GMShedHand(const Layout& layout) : mLayout(layout), mCardSpacing(layout.spacing) {}

bool GMShedHand::init()
{
    if (!eng::Node::init()) return false;
    mVisibleSize = eng::Director::getInstance()->getVisibleSize();
    setAnchorPoint(eng::Vec2(0, 0));
    setPosition(0, 0);
    // Start points of the plays by display index, each shifted 110 sideways. They are not in the
    // hand's space, so actionHitCardSam_me converts them before use.
    mHitStartPoints[0] = GMCommon::k9xConverterPos(218.25f, 303.74f) + eng::Vec2(110, 0);
    mHitStartPoints[1] = GMCommon::k9xConverterPos(1060.54f, 303.74f) - eng::Vec2(110, 0);
    mHitStartPoints[2] = GMCommon::k9xConverterPos(1024.59f, 632.63f) - eng::Vec2(110, 0);
    mHitStartPoints[3] = GMCommon::k9xConverterPos(258.89f, 626.35f) + eng::Vec2(110, 0);
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [](eng::Touch*, eng::Event*) {};
    listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    MTouchEnabled = true;
    IsBaoSam = false;
    mTurnUserId = 0;
    mNewRound = true;
    GMCommon::autoScaleNode(this);
    return true;
}

eng::Vec2 GMShedHand::getPosCardInCenter() const
{
    return eng::Vec2((mVisibleSize.width - mCardSize.width) / 2, (mVisibleSize.height - mCardSize.height) / 2);
}

void GMShedHand::initListCard(int n)
{
    const eng::Vec2 idle = getPosCardInCenter() + eng::Vec2(31, 44);
    // n is exclusive: on an empty list, n = 53 makes cards 1 to 52. Starting after the current
    // size lets a later call with a larger n add just the cards still to come.
    for (int i = static_cast<int>(mCards.size()) + 1; i < n && i <= 52; ++i) {
        GMSamCard* card = GMSamCard::create();
        if (!card) continue;
        addChild(card);
        // faceDown has to give the card the index i, because getCardByID expects index i at
        // position i - 1 of mCards.
        faceDown(card, i);
        card->setPosition(idle);
        card->setVisible(false);
        card->setScale(kIdleScale);
        mCards.pushBack(card);
    }
}

void GMShedHand::updateDataTurn(double turnUserId, bool newRound, const std::vector<CardList>& groups)
{
    mTurnUserId = turnUserId;
    mNewRound = newRound;
    mRoundGroups = groups;
}

GMSamCard* GMShedHand::getCardByID(int index) const
{
    if (index < 1 || index > static_cast<int>(mCards.size())) return nullptr;
    GMSamCard* card = mCards.at(index - 1);
    return card->getIndex() == index ? card : nullptr;
}

void GMShedHand::removeCardOnHandByID(int index)
{
    for (size_t i = 0; i < mHandCards.size(); ++i) {
        if (mHandCards.at(i)->getIndex() == index) {
            mHandCards.erase(i);
            return;
        }
    }
}

float GMShedHand::slotX(size_t i) const
{
    // With a spacing of 50, slotsLeft of 4 and a scale of 1, slot 0 lies at 667 - 200 = 467 and
    // slot 3 at 617.
    return 667.0f - mCardSpacing * mLayout.slotsLeft * getScaleX() + static_cast<float>(i) * mCardSpacing;
}

eng::Vec2 GMShedHand::restingPoint(size_t slot, GMSamCard* card) const
{
    // The clicked flag is read now, so a caller that puts a card down must call setClicked(false)
    // before it asks for the point.
    const float raise = card->getClicked() ? card->getBoundingBox().size.height / 4 : 0.0f;
    return eng::Vec2(slotX(slot), mHandY + raise);
}

// ---- deal, sort and lay-out ----

void GMShedHand::actionDealCard(const std::vector<std::string>& indexes)
{
    mHandCards.clear();
    int place = 0;
    for (const std::string& text : indexes) {
        GMSamCard* card = getCardByID(GMCommon::strToInt(text));
        // A card named twice is dealt once.
        if (!card || contains(mHandCards, card)) continue;
        card->setScale(kScaleCardsPhom);
        card->setVisible(true);
        card->setLocalZOrder(place++);
        mHandCards.pushBack(card);
    }
    // Sorting comes before the animation, because each flight ends at the slot the card holds when
    // the flight is made. Moves started by the sort are stopped by refreshCardOnHand(float) right
    // after.
    actionSortCardInSamGame();
    blockTouchByTime(mLayout.dealBlock);
    // The f suffix picks the float overload and thus the deal animation, while false in the sort
    // picks the bool one. With 13 cards the last starts after 12 x 0.04 = 0.48 s and lands 0.4 s
    // later.
    refreshCardOnHand(0.04f);
}

void GMShedHand::actionSortCardInSamGame()
{
    mSortSolutions = sortSolutions(mHandCards);
    if (mSortSolutions.empty()) return;
    for (GMSamCard* card : mHandCards) card->setVisible(false);
    // The first solution becomes the order of the hand. Picked cards stay picked, as
    // refreshCardOnHand(false) keeps them raised.
    mHandCards = mSortSolutions.front();
    for (GMSamCard* card : mHandCards) card->setVisible(true);
    refreshCardOnHand(false);
}

void GMShedHand::refreshCardOnHand(bool putDown)
{
    for (size_t i = 0; i < mHandCards.size(); ++i) {
        GMSamCard* card = mHandCards.at(i);
        card->setVisible(true);
        if (putDown) card->setClicked(false);
        card->setLocalZOrder(static_cast<int>(i));
        card->stopAllActions();
        card->runAction(eng::MoveTo::create(0.1f, restingPoint(i, card)));
    }
}

void GMShedHand::refreshCardOnHand(float delay)
{
    for (size_t i = 0; i < mHandCards.size(); ++i) {
        GMSamCard* card = mHandCards.at(i);
        GMAudio::getInstance()->phom_GiveCard();
        card->setPosition(kDealFrom);
        card->stopAllActions();
        card->setVisible(true);
        card->setClicked(false);
        // The target is fixed here, not when the delay ends. Card i waits i delays, calls show(),
        // then moves for 0.4 s while its scale reaches 1.0 within the first 0.15 s.
        card->runAction(eng::Sequence::create(
            eng::DelayTime::create(delay * static_cast<float>(i)), eng::CallFunc::create([card] { card->show(); }),
            eng::Spawn::create(eng::MoveTo::create(0.4f, restingPoint(i, card)), eng::ScaleTo::create(0.15f, 1.0f))));
    }
}

void GMShedHand::refreshCardOnHand()
{
    for (size_t i = 0; i < mHandCards.size(); ++i) {
        GMSamCard* card = mHandCards.at(i);
        card->setLocalZOrder(static_cast<int>(i));
        card->stopAllActions();
        card->setClicked(false);
        eng::FiniteTimeAction* move = eng::MoveTo::create(0.1f, restingPoint(i, card));
        // The last card alone carries the follow-up, so the sort runs once, after the cards have
        // closed up. An empty hand starts no move and so no sort.
        if (i + 1 == mHandCards.size())
            card->runAction(eng::Sequence::create(move, eng::CallFunc::create([this] { actionSortCardInSamGame(); })));
        else
            card->runAction(move);
    }
}

// ---- plays into the middle ----

void GMShedHand::actionHitCardSam_me(int displayIndex, const std::vector<std::string>& indexes)
{
    if (indexes.empty()) return;
    // An unknown seat becomes -1, the play from the middle, which also keeps the index within the
    // four entries of mHitStartPoints.
    if (displayIndex < -1 || displayIndex > 3) displayIndex = -1;
    float x = mVisibleSize.width / 2 - static_cast<float>(indexes.size()) * 15;
    float y = static_cast<float>(static_cast<int>(mVisibleSize.height / 2 + mLayout.rowDy));
    // An answer is laid off centre along a diagonal: an offset of 10 moves it 10 left and 10 up.
    // The flag is the one last given to updateDataTurn, so the order of that call and this one
    // matters.
    if (!mNewRound) {
        // One of -30, -25, ..., 30, each as likely.
        const int offset = GMCommon::random(0, 12) * 5 - 30;
        x -= static_cast<float>(offset);
        y += static_cast<float>(offset);
    }
    GMAudio::getInstance()->phom_FireCard();
    blockTouchByTime(0.5f);
    const eng::Vec2 start = displayIndex < 0 ? getPosCardInCenter() : convertToNodeSpace(mHitStartPoints[displayIndex]);
    bool ownCardsTaken = false;
    for (size_t i = 0; i < indexes.size(); ++i) {
        GMSamCard* card = getCardByID(GMCommon::strToInt(indexes[i]));
        if (!card) continue;
        if (displayIndex == 0) {
            removeCardOnHandByID(card->getIndex());
            ownCardsTaken = true;
        }
        // A card already in sight, such as one of the local player's hand, flies from where it
        // lies; a hidden one starts at the seat.
        if (!card->isVisible()) {
            card->setPosition(start);
            card->setVisible(true);
        }
        card->show();
        card->setLocalZOrder(++mTableZ);
        card->stopAllActions();
        const eng::Vec2 to = convertToNodeSpace(eng::Vec2(x + static_cast<float>(i) * mCardSpacing * 0.6f, y));
        card->runAction(eng::Spawn::create(eng::MoveTo::create(0.1f, to), eng::ScaleTo::create(0.1f, kIdleScale)));
        if (!contains(mTableCards, card)) mTableCards.pushBack(card);
        if (ownCardsTaken) {
            ownCardOnTable();
            // The played card has already left mHandCards, so closing up the rest does not stop
            // its flight to the middle.
            refreshCardOnHand();
        }
    }
}

// ---- the selection ----

GMShedHand::CardList GMShedHand::checkCardFire() const
{
    CardList picked;
    for (GMSamCard* card : mHandCards)
        if (card->getClicked()) picked.pushBack(card);
    if (picked.empty()) return {};
    const std::vector<CardList> sorted = sortSolutions(picked);
    if (!sorted.empty()) picked = sorted.front();
    // Whose turn it is plays no part here: the answer rests on the selection and on the round data
    // from updateDataTurn.
    if (mNewRound) return validLead(picked) ? picked : CardList();
    if (mRoundGroups.empty()) return {};
    return validFight(picked, mRoundGroups.back()) ? picked : CardList();
}

void GMShedHand::setCardClick(GMSamCard* card)
{
    if (!card) return;
    card->stopAllActions();
    // The height is set outright from the old state, not added to the current one, so repeated
    // taps cause no drift: with a box 156 high a card goes to 120 + 39 = 159 and back to 120.
    const float y = card->getClicked() ? mHandY : mHandY + card->getBoundingBox().size.height / 4;
    card->setPosition(card->getPositionX(), y);
    card->setClicked(!card->getClicked());
}

void GMShedHand::select(GMSamCard* card, bool selected)
{
    // setCardClick is a toggle, so it may run only when the wanted state differs from the present
    // one.
    if (card && card->getClicked() != selected) setCardClick(card);
}

GMShedHand::CardList GMShedHand::selection()
{
    CardList picked;
    for (GMSamCard* card : mHandCards) {
        if (!card->getClicked()) continue;
        if (card->getIsDim()) {
            setCardClick(card);  // a dimmed card cannot stay picked
            continue;
        }
        picked.pushBack(card);
    }
    return picked;
}

GMShedHand::CardList GMShedHand::undimmedHand() const
{
    CardList out;
    for (GMSamCard* card : mHandCards)
        if (!card->getIsDim()) out.pushBack(card);
    return out;
}

GMShedHand::CardList GMShedHand::sameRank(const CardList& cards, const GMSamCard* card)
{
    CardList out;
    for (GMSamCard* c : cards)
        if (c != card && c->getRank() == card->getRank()) out.pushBack(c);
    return out;
}

void GMShedHand::cardPressed(GMSamCard* tapped)
{
    if (!tapped) return;
    // Read before the toggle, which turns the flag round. The selection taken afterwards holds a
    // card just picked and lacks one just put down.
    const bool wasSelected = tapped->getClicked();
    setCardClick(tapped);
    const CardList picked = selection();
    // The free rules also apply while another player is in turn, so a group can be prepared.
    // handleTurnMeInRound can therefore rely on mRoundGroups having a last group.
    if (mTurnUserId != mMyUserId || mNewRound || mRoundGroups.empty())
        handleTurnMeNewRound(picked, tapped, wasSelected);
    else
        handleTurnMeInRound(picked, tapped, wasSelected);
}

void GMShedHand::handleTurnMeNewRound(const CardList& picked, GMSamCard* tapped, bool wasSelected)
{
    if (wasSelected) {
        const CardList kept = verifySelected(picked);
        for (GMSamCard* card : picked) select(card, contains(kept, card));
        return;
    }
    if (picked.size() == 2) {
        // Two picked cards are completed from the cards that are not dimmed. If they lead to no
        // group, the tapped card starts a new selection by itself.
        const CardList completed = autoCards(picked, undimmedHand());
        if (completed.empty()) {
            for (GMSamCard* card : picked)
                if (card != tapped) select(card, false);
        } else {
            for (GMSamCard* card : completed) select(card, true);
        }
        return;
    }
    if (picked.size() >= 3) {
        // With 5, 6 and 7 picked, a tap on another 6 puts the first 6 down; a tap on a 9 that
        // forms no group leaves the 9 alone raised. Two or more others of the same rank, as when
        // three of a kind grow to four, change nothing.
        const CardList same = sameRank(picked, tapped);
        if (same.empty()) {
            if (!validFight(picked, {}))
                for (GMSamCard* card : picked)
                    if (card != tapped) select(card, false);
        } else if (same.size() == 1) {
            select(same.front(), false);
        }
    }
}

void GMShedHand::handleTurnMeInRound(const CardList& picked, GMSamCard* tapped, bool wasSelected)
{
    const CardList& group = mRoundGroups.back();
    if (picked.size() == 1 && wasSelected) {
        if (!validFight(picked, group)) select(picked.front(), false);
        return;
    }
    if (picked.size() == 1 && picked.front() == tapped) {
        for (GMSamCard* card : fightCards(tapped, undimmedHand(), group, picked)) select(card, true);
        return;
    }
    CardList rest;
    for (GMSamCard* card : picked)
        if (card != tapped) rest.pushBack(card);
    if (rest.empty() && !wasSelected) return;
    if (wasSelected) {
        if (!validFight(rest, group))
            for (GMSamCard* card : rest) select(card, false);
        return;
    }
    const CardList same = sameRank(rest, tapped);
    if (same.empty()) {
        // The tapped card shares no rank with the others, so a group around it is sought. If none
        // beats the table, the tap is undone and the earlier selection stays.
        const CardList found = fightCards(tapped, undimmedHand(), group, picked);
        if (found.empty()) {
            select(tapped, false);
        } else {
            // The old cards go down first, because the found group may contain some of them and
            // has to end up raised.
            for (GMSamCard* card : rest) select(card, false);
            for (GMSamCard* card : found) select(card, true);
        }
    } else if (same.size() == 1) {
        select(same.front(), false);
    }
}

// ---- taps ----

GMSamCard* GMShedHand::cardAt(const eng::Vec2& point) const
{
    const float half = mCardSize.width / 2, halfHeight = mCardSize.height / 2;
    for (size_t i = 0; i < mHandCards.size(); ++i) {
        GMSamCard* card = mHandCards.at(i);
        const eng::Vec2 at = card->getPosition();
        const float left = at.x - half;
        // Neighbours overlap, so a card counts up to where the next begins, and the last one over
        // its full width. With a spacing of 50, a card at x 300 is hit between 240 and 290, or
        // between 240 and 360 when it is the last.
        const float right = i + 1 == mHandCards.size() ? at.x + half : left + mCardSpacing;
        if (point.x > left && point.x < right && point.y > at.y - halfHeight && point.y < at.y + halfHeight)
            return card;
    }
    return nullptr;
}

bool GMShedHand::onTouchBegan(eng::Touch*, eng::Event*) { return MTouchEnabled; }

void GMShedHand::onTouchEnded(eng::Touch* touch, eng::Event*)
{
    // Asked again on release, because a block may have begun since the press.
    if (!MTouchEnabled) return;
    GMSamCard* card = cardAt(convertToNodeSpace(touch->getLocation()));
    if (!card || card->getIsDim()) return;
    for (size_t i = 0; i < mHandCards.size(); ++i)
        if (mHandCards.at(i) == card) card->setLocalZOrder(static_cast<int>(i));
    if (!IsBaoSam) cardPressed(card);
}

// ---- dimming, clearing, reset ----

void GMShedHand::normalAllCard()
{
    for (GMSamCard* card : mHandCards) card->setDimCard(false);
}

void GMShedHand::dimSelfCardExcept(const CardList& keep)
{
    for (GMSamCard* card : mHandCards) card->setDimCard(!contains(keep, card));
}

void GMShedHand::dimCardFight()
{
    for (GMSamCard* card : mTableCards) card->setDimCard(true);
}

void GMShedHand::clearCardNewRound()
{
    for (GMSamCard* card : mTableCards) {
        card->hiden();
        card->setLocalZOrder(1);
        card->setVisible(false);
    }
}

void GMShedHand::noClickAllCard()
{
    for (GMSamCard* card : mHandCards)
        if (card->getClicked()) setCardClick(card);
}

void GMShedHand::onResetGame()
{
    // mCards keeps its objects; they go back to the place, scale and hidden state that
    // initListCard gave them and serve the next deal.
    mHandCards.clear();
    mTableCards.clear();
    mTableZ = 0;
    const eng::Vec2 idle = getPosCardInCenter() + eng::Vec2(31, 44);
    for (GMSamCard* card : mCards) {
        card->stopAllActions();
        card->hiden();
        card->setPosition(idle);
        card->setVisible(false);
        card->setScale(kIdleScale);
        card->setRotation(0);
        card->setDimCard(false);
        card->setClicked(false);
    }
}

void GMShedHand::blockTouchByTime(float seconds)
{
    // The pending unblock is dropped, or it would end the new block too early. The latest call
    // alone decides when taps return, so a short block also replaces a longer one.
    stopActionByTag(kTagUnblock);
    MTouchEnabled = false;
    eng::Action* unblock =
        eng::Sequence::create(eng::DelayTime::create(seconds), eng::CallFunc::create([this] { MTouchEnabled = true; }));
    unblock->setTag(kTagUnblock);
    runAction(unblock);
}
