/*
 * Keeps the cards of one seat at the Phom table, from the deal to the end of the game. Cards are
 * drawn from a pool, and the hand, the discards, the taken cards and the melds are lists that
 * refer to them. A hidden card counts as free, so showing, hiding and listing a card have to go
 * together. Another player's seat is rebuilt with showCardsObserver and then changeToPosition, the
 * own seat with me_BuildCardsHandReconnect and then me_BuildCardsEat_Fire_Phom_Reconnect. The
 * places on screen come from GMLogicPhom and GMLogicPhom2.
 */
#include "Classes/phom_maubinh/GMPhomUser.h"

#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/phom_maubinh/GMLogicPhom.h"
#include "Classes/tables/GMCard.h"
#include "Classes/tables/GMTableReader.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace {

const eng::Vec2 kDeckPlace(kPhomPositionCardsCenter.x, kPhomPositionCardsCenter.y);

GMLogicPhom* layout() { return GMLogicPhom::getInstance(); }

}  // namespace

GMPhomUser* GMPhomUser::create()
{
    auto* seat = new GMPhomUser();
    return eng::autoreleaseIfInitialized(seat, seat->init());
}

bool GMPhomUser::init()
{
    if (!GMBaseUser::init()) return false;
    MOM = false;
    mMomMark = GMDialogParts::sprite(kKeyPhom, "phom_mom.png");
    const eng::Size size = getContentSize();
    mMomMark->setPosition(size.width / 2, size.height + 30);
    mMomMark->setVisible(false);
    addChild(mMomMark, 99);
    setChangeIndex(false);
    return true;
}

void GMPhomUser::setMOM(bool mom)
{
    MOM = mom;
    // Stops a running fade first, so that an old animation cannot go on changing the opacity or
    // scale. Calling with true while the mark is shown starts the animation and the sound again.
    mMomMark->stopAllActions();
    mMomMark->setVisible(mom);
    if (!mom) return;
    mMomMark->setOpacity(0);
    mMomMark->setScale(0.0f);
    mMomMark->runAction(eng::Spawn::create(eng::FadeIn::create(0.25f), eng::ScaleTo::create(0.25f, 1.0f)));
    GMAudio::getInstance()->phom_mom();
}

eng::Vec2 GMPhomUser::getPositioneEffectTypeWin() const
{
    // A seat without a parent gives its own position unconverted. With a seat height of 100 the
    // result lies 100 / 2 + 30 = 80 above that point.
    eng::Vec2 world = getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
    return world + eng::Vec2(0.0f, getContentSize().height / 2 + 30.0f);
}

// ---- the pool ----

void GMPhomUser::createPoolCardWithTarget(eng::Node* parent, int count)
{
    // Kept because getCardFreedom adds cards to the same parent when the pool runs out. Cards
    // drawn before this call would belong to no node.
    mPoolParent = parent;
    for (int i = 0; i < count; ++i) addGMCardToPool();
}

GMCard* GMPhomUser::addGMCardToPool()
{
    GMCard* card = GMCard::create();
    if (mPoolParent) mPoolParent->addChild(card);
    card->setPosition(kDeckPlace);
    card->setVisible(false);
    card->setScale(kScaleCardsPhom);
    mPool.pushBack(card);
    return card;
}

// Visibility is the mark of use, so the card is shown before it is returned, even though the
// caller has not placed it yet. Otherwise two calls in a row would hand out the same card.
GMCard* GMPhomUser::getCardFreedom()
{
    for (GMCard* card : mPool) {
        if (card->isVisible()) continue;
        card->setVisible(true);
        card->enableShadown(false);
        card->setEated(false);
        return card;
    }
    GMCard* card = addGMCardToPool();
    card->setVisible(true);
    return card;
}

// Lists and cards are reset together: a list that still held a hidden card would share it with the
// next user of that card.
void GMPhomUser::resetPool()
{
    mCardsFire.clear();
    mCardsEat.clear();
    mPhomHa.clear();
    mCardsHand.clear();
    mPhomGroups.clear();
    for (GMCard* card : mPool) {
        card->reset();
        card->setScale(kScaleCardsPhom);
        card->setVisible(false);
        card->setReadyFire(false);
    }
}

GMCard* GMPhomUser::freeCardWithIndex(int index)
{
    // Checked before a card is drawn, so a bad index does not leave a visible, unused card on the
    // table. The caller gets null instead.
    if (!GMCard::isCardIndex(index)) return nullptr;
    GMCard* card = getCardFreedom();
    card->setIndex(index);
    return card;
}

// ---- the lists ----

void GMPhomUser::pushbackCardHand(GMCard* card) { mCardsHand.pushBack(card); }
void GMPhomUser::pushbackCardFire(GMCard* card) { mCardsFire.pushBack(card); }
void GMPhomUser::pushbackCardEat(GMCard* card) { mCardsEat.pushBack(card); }
// Null is accepted, so the result of a failed lookup can be passed in. The card leaves the list
// but stays visible and in the pool, ready for another list.
void GMPhomUser::eraseCardHand(GMCard* card) { if (card) mCardsHand.eraseObject(card); }
void GMPhomUser::eraseCardFire(GMCard* card) { if (card) mCardsFire.eraseObject(card); }
void GMPhomUser::eraseCardEat(GMCard* card) { if (card) mCardsEat.eraseObject(card); }

void GMPhomUser::hiddenCardsEat()
{
    for (GMCard* card : mCardsEat) card->setVisible(false);
}

GMCard* GMPhomUser::me_FindCardHand(int index) const { return layout()->findCardByIndex(mCardsHand, index); }

GMCard* GMPhomUser::findCardEated(const std::string& index) const
{
    return layout()->findCardByIndex(mCardsEat, GMCommon::strToInt(index));
}

bool GMPhomUser::checkInVecPhomHa(const std::string& index) const
{
    const int value = GMCommon::strToInt(index);
    for (const GMCards& meld : mPhomHa)
        if (layout()->findCardByIndex(meld, value)) return true;
    return false;
}

int GMPhomUser::getZOrderCardFire() const
{
    switch (getIndex()) {
        case 0: return 210;
        case 2: return 10;
        default: return 110;
    }
}

int GMPhomUser::getZOrderCardPhom() const { return getIndex() <= 1 ? 210 : 10; }

// ---- layout ----

void GMPhomUser::sortCardsFire(const eng::Vec2& pos) { layout()->sortCardsFire(pos, mCardsFire, getZOrderCardFire()); }
void GMPhomUser::me_sortCardsFire(const eng::Vec2& pos) { layout()->me_sortCardsFire(pos, mCardsFire, getZOrderCardFire()); }
void GMPhomUser::sortCardsEat(const eng::Vec2& pos) { layout()->sortCardsEat(pos, mCardsEat); }
void GMPhomUser::GuestSetCardsEat(const eng::Vec2& pos) { layout()->GuestSetCardsEat(pos, mCardsEat); }
void GMPhomUser::GuestSetCardsFire(const eng::Vec2& pos) { layout()->GuestSetCardsFire(pos, mCardsFire, getZOrderCardFire()); }
void GMPhomUser::GuestSetCardsPhomHa(const eng::Vec2& pos) { layout()->GuestSetCardsPhomHa(pos, mPhomHa, getZOrderCardPhom()); }

void GMPhomUser::sortPhomHa(const eng::Vec2& pos, float delay, bool mine)
{
    const int rows = static_cast<int>(mPhomHa.size());
    for (int i = 0; i < rows; ++i) {
        const eng::Vec2 row = pos + layout()->getPositionCardsPhom(i, rows);
        // Each meld row starts 14 levels above the one before: for seat 0 the third row starts at
        // 210 + 14 * 2 = 238.
        const int z0 = getZOrderCardPhom() + 14 * i;
        if (mine) layout()->me_SortCardsPhomDown(row, mPhomHa[static_cast<size_t>(i)], z0, delay);
        else layout()->sortCardsPhomDown(row, mPhomHa[static_cast<size_t>(i)], z0, delay);
    }
}

void GMPhomUser::sortCardsPhomHa(const eng::Vec2& pos, float delay) { sortPhomHa(pos, delay, false); }
void GMPhomUser::me_sortCardsPhomHa(const eng::Vec2& pos, float delay) { sortPhomHa(pos, delay, true); }

// ---- the deal ----

void GMPhomUser::runEffectdistributeCardsForMe(const std::vector<int>& cards)
{
    float delay = 0.0f;
    for (size_t i = 0; i < cards.size(); ++i) {
        if (!GMCard::isCardIndex(cards[i])) continue;
        GMCard* card = getCardFreedom();
        card->setIndexHidden(cards[i]);
        // Read before pushBack, so it is the number of the next open place. A bad index skipped
        // above leaves no gap: after three cards the next one gets slot 3 and z-order 53.
        const int slot = static_cast<int>(mCardsHand.size());
        const eng::Vec2 rest = GMLogicPhom2::getInstance()->me_getDefaultPosCardByIndex(slot);
        card->setGMDefautlPos(rest);
        card->setLocalZOrder(slot + 50);
        const float t = GMCommon::smoothlyMoveTime(kDeckPlace, rest, kPhomTimePer10px) * 1.75f;
        card->runEffectdistributeForMe(kDeckPlace, rest, delay, t);
        // The next card starts after an eighth of this flight, so several are in the air at once;
        // a flight of 0.4 seconds adds 0.05 seconds.
        delay += t * 0.125f;
        mCardsHand.pushBack(card);
    }
}

void GMPhomUser::runEffectdistributeCards(int count, const eng::Vec2& pos)
{
    float delay = 0.0f;
    for (int i = 0; i < count; ++i) {
        GMCard* card = getCardFreedom();
        card->setLocalZOrder(i);
        card->setGMDefautlPos(pos);
        const float t = GMCommon::smoothlyMoveTime(kDeckPlace, pos, kPhomTimePer10px) * 1.75f;
        card->runEffectdistributeCard(kDeckPlace, pos, delay, t, i != count - 1);
        delay += t * 0.125f;
        mCardsHand.pushBack(card);
    }
}

// ---- snapshots ----

void GMPhomUser::buildPhomHaFromText(const std::string& text)
{
    // A text of four characters or fewer is taken as holding no meld.
    if (text.size() <= 4) return;
    std::vector<std::string> meldTexts = GMCommon::splitString(text, ";");
    for (const std::vector<int>& indexes : GMTableReader::cardLists(meldTexts)) {
        GMCards meld;
        for (int index : indexes) {
            if (layout()->findCardByIndex(mCardsFire, index)) {
                eng::log("GMPhomUser: card %d is both discarded and laid; left out of the meld", index);
                continue;
            }
            // A taken card moves from mCardsEat into the meld, and one not found there is drawn
            // from the pool. Without the erase below, a taken card would be laid out twice.
            GMCard* card = layout()->findCardByIndex(mCardsEat, index);
            if (!card) card = freeCardWithIndex(index);
            eraseCardHand(card);
            eraseCardEat(card);
            meld.pushBack(card);
        }
        // sortPhomHa counts the entries of mPhomHa as rows, so an empty meld would take up a row.
        if (!meld.empty()) mPhomHa.push_back(meld);
    }
}

void GMPhomUser::showCardsObserver()
{
    resetPool();
    const GMUserData& user = getGMUserData();
    // A card is read once across the taken cards and the discards.
    std::vector<std::vector<int>> lists = GMTableReader::cardLists({user.gameText2, user.gameText1});
    for (int index : lists[0]) {
        GMCard* card = freeCardWithIndex(index);
        card->setEated(true);
        mCardsEat.pushBack(card);
    }
    for (int index : lists[1]) mCardsFire.pushBack(freeCardWithIndex(index));
    buildPhomHaFromText(user.gameText3);
    getGMUserData().ready = false;
    refreshStatus();
}

void GMPhomUser::me_BuildCardsHandReconnect(const std::vector<int>& cards)
{
    for (int index : cards) {
        GMCard* card = freeCardWithIndex(index);
        if (!card) continue;
        const int slot = static_cast<int>(mCardsHand.size());
        const eng::Vec2 rest = GMLogicPhom2::getInstance()->me_getDefaultPosCardByIndex(slot);
        card->setScale(1.0f);
        card->setGMDefautlPos(rest);
        card->setLocalZOrder(slot + 50);
        card->setPosition(rest);
        mCardsHand.pushBack(card);
    }
}

void GMPhomUser::me_BuildCardsEat_Fire_Phom_Reconnect(const eng::Vec2& takenPos, const eng::Vec2& firePos,
                                                       const eng::Vec2& phomPos)
{
    GMUserData& user = getGMUserData();
    for (int index : GMTableReader::cards(user.gameText1)) {
        if (me_FindCardHand(index)) continue;  // a card is in one place only
        mCardsFire.pushBack(freeCardWithIndex(index));
    }
    buildPhomHaFromText(user.gameText3);
    // Comes last because the melds must exist to be searched, and because drawing a card from the
    // pool clears this mark.
    for (int index : GMTableReader::cards(user.gameText2)) {
        if (GMCard* card = me_FindCardHand(index)) card->setEated(true);
        for (const GMCards& meld : mPhomHa)
            for (GMCard* card : meld)
                if (card->getIndex() == index) card->setEated(true);
    }
    sortCardsFire(firePos);
    sortCardsPhomHa(phomPos, 0.0f);
    user.ready = false;
    user.host = false;
    refreshStatus();
}

void GMPhomUser::changeToPosition(const eng::Vec2& handPos, const eng::Vec2& takenPos, const eng::Vec2& firePos,
                                  const eng::Vec2& phomPos)
{
    if (!getGMUserData().inDeal) return;
    if (mRootNodeEffects) mRootNodeEffects->setPosition(getPosition());
    // One card, given no index here, stands for the other player's hand. It must be added after
    // showCardsObserver, whose resetPool would clear it again.
    GMCard* card = getCardFreedom();
    mCardsHand.pushBack(card);
    card->stopAllActions();
    card->setPosition(handPos);
    card->setLocalZOrder(static_cast<int>(kPhomZoderGUESTCardPHOM));
    GuestSetCardsEat(takenPos);
    GuestSetCardsFire(firePos);
    GuestSetCardsPhomHa(phomPos);
}

// ---- the end of the game ----

void GMPhomUser::showCardEndGame(const std::string& cards, const eng::Vec2& pos)
{
    if (cards.empty()) return;
    hiddenCardsEat();
    // Hiding the old hand returns its cards to the pool, so the loop below can draw them again
    // with the indexes now revealed.
    for (GMCard* card : mCardsHand) card->setVisible(false);
    mCardsHand.clear();
    GMCards laid;
    for (const GMCards& meld : mPhomHa)
        for (GMCard* card : meld) laid.pushBack(card);
    for (int index : GMTableReader::cards(cards)) {
        // Laid melds stay on the table, so their cards are skipped here and not shown a second
        // time in the hand.
        if (GMLogicPhom2::getInstance()->findGMCardByIndex(laid, index)) continue;
        GMCard* card = freeCardWithIndex(index);
        card->setPosition(pos);
        mCardsHand.pushBack(card);
    }
    layout()->sortCardsHandEndGameNoAction(getIndex(), pos, mCardsHand);
}

int GMPhomUser::getScoreCardsHand(const std::string& cards)
{
    int score = 0;
    // Index 14 gives 13 % 13 + 1 = 1 and index 26 gives 25 % 13 + 1 = 13, so a card adds 1 to 13
    // points.
    for (int index : GMTableReader::cards(cards)) score += (index - 1) % 13 + 1;
    return score;
}

// Returns the first listed card that lies in none of the laid melds, so the order of the text
// decides. The result is 0 when there is no such card.
int GMPhomUser::getCardsWhenUuEndGame(const std::string& cards) const
{
    for (int index : GMTableReader::cards(cards))
        if (!checkInVecPhomHa(std::to_string(index))) return index;
    return 0;
}

void GMPhomUser::resetCardEndGame()
{
    GMBaseUser::resetCardEndGame();
    resetPool();
    setMOM(false);
    if (mRootNodeEffects) {
        mRootNodeEffects->stopAllActions();
        mRootNodeEffects->removeAllChildren();
    }
}

void GMPhomUser::onUserStandUp()
{
    // Holds a reference across the base call, so that the seat is still alive for resetCardEndGame
    // even if standing up drops the others.
    eng::RefPtr<GMPhomUser> keep(this);
    GMBaseUser::onUserStandUp();
    resetCardEndGame();
}

// Leaves the pool, the lists and the mark untouched, so the cards remain on show until
// resetCardEndGame is called.
void GMPhomUser::onUserStandUpNotResetCards() { GMBaseUser::onUserStandUp(); }
