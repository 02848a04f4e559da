// The local player's part at the Phom table: which actions are offered after every change, the
// choice of cards by touch, the checks made before sending, and the requests.
#include "Classes/phom_maubinh/GMPhomScene.h"

#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMSendData.h"
#include "Classes/phom_maubinh/GMButtonPhom.h"
#include "Classes/phom_maubinh/GMLogicPhom.h"
#include "Classes/phom_maubinh/GMPhomUser.h"
#include "Classes/tables/GMCard.h"
#include "engine/actions/Actions.h"
#include "engine/events/Touch.h"

#include <algorithm>
#include <map>

namespace {

// Turns the seat's cards, melds and turn id into a set of visible buttons, and turns a button
// press or touch into a request to the server. refreshButtonUI is the entry point: it counts the
// local cards, picks the draw, lay-down, U or send stage, and raises the suggested cards. Touches
// then edit mDownSelection, mGuiSelection or mSelectedCard, and the button callbacks check those
// before sending through GMSendData. Button visibility is itself state: onTouchEnded and
// callbackBtnFire read it to know the stage, so changing when a button shows also changes what a
// touch does.
std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

// Melds as the lay-down request carries them: card lists joined by ";", indexes by "#".
std::string meldsText(const GMCardGroups& groups)
{
    // Groups {3, 7, 11} and {20, 21, 22} give "3#7#11;20#21#22"; no groups give an empty string,
    // which is also what a lay-down without melds sends.
    std::string out;
    for (const GMCards& group : groups) {
        if (!out.empty()) out += ";";
        std::string meld;
        for (const GMCard* card : group) meld += (meld.empty() ? "" : "#") + std::to_string(card->getIndex());
        out += meld;
    }
    return out;
}

}  // namespace

// Returns the raised card only when exactly one is raised. Two or more give null, just as none
// does, so an ambiguous choice never becomes the discard.
GMCard* GMPhomScene::GetCurrentCard() const
{
    if (!mUserMe) return nullptr;
    GMCard* found = nullptr;
    for (GMCard* card : mUserMe->getCardsHand()) {
        if (!card->getReadyFire()) continue;
        if (found) return nullptr;
        found = card;
    }
    return found;
}

// The lay-down round starts once the table has made three discards per playing seat: with 4
// players, at the 12th. The test for players above zero matters because 0 >= 3 * 0 would otherwise
// report the round at an empty table.
bool GMPhomScene::checkHaBai() const
{
    const int players = getNumberUserPlaying();
    return players > 0 && discardsInDeal() >= 3 * players;
}

// True when the lay-down round has begun and each other seat in the deal has strictly more
// discards than the local one. With 3 local discards, others at 4, 4 and 4 give true, while a
// single other at 3 gives false.
bool GMPhomScene::IsBackTurn() const
{
    if (!mUserMe || !checkHaBai()) return false;
    for (GMPhomUser* seat : mDealList)
        if (seat != mUserMe && seat->getGMUserData().inDeal && seat->sizeOfCardsFire() <= mUserMe->sizeOfCardsFire())
            return false;
    return true;
}

void GMPhomScene::refreshButtonUI()
{
    // During the end display or while mUFlag is set, the buttons stay exactly as they are.
    if (!mUserMe || mEndDisplay || mUFlag) return;
    // Off turn, only Sort is left alone, since arranging the hand needs no turn. The arrows go
    // too, because they point at a draw or an eat that is not available.
    if (!isMe(mCurrentTurnId)) {
        for (GMButtonPhom* button : mButtonList)
            if (button != getButton(Btn::Sort)) button->setVisible(false);
        showArrowBocBai(eng::Vec2::ZERO, false);
        showArrowAnBai(eng::Vec2::ZERO, false);
        autoSortBtnUI();
        return;
    }
    getButton(Btn::Sort)->setTouchAble(true);
    // Counts the cards that belong to the local player wherever they now are: in hand, sent, or in
    // laid melds, leaving out laid cards flagged by getCardDuocGui. Laying a meld of three
    // therefore keeps the total: 10 in hand becomes 7 + 3 = 10. Below 10 the player still has to
    // take a card; from 10 on, a discard is due.
    int counted = static_cast<int>(mUserMe->getCardsHand().size()) + mSentCount;
    for (const GMCards& meld : mUserMe->getPhomHa())
        for (const GMCard* card : meld) counted += card->getCardDuocGui() ? 0 : 1;

    mSelectedCard = GetCurrentCard();
    GMButtonPhom* fire = getButton(Btn::Fire);
    fire->setVisible(counted > 9);
    fire->setTouchAble(mSelectedCard != nullptr);
    getButton(Btn::Draw)->setVisible(counted < 10);
    showArrowBocBai(mDeckCard->getPosition(), counted < 10);

    if (counted == 10) {
        // The meld groups must be rebuilt before checkUu and the lay-down branch, as both read
        // them through the reference taken next.
        me_updatePhomCard();
        GMCardGroups& groups = mUserMe->getPhomGroups();
        const GMUuData2 u = GMLogicPhom2::getInstance()->checkUu(mUserMe->getCardsHand(), groups, mUserMe->getPhomHa());
        if (u.getUType() > 0) {
            // A U is sent without asking when checkUu names no card, when the lay-down round has
            // begun, or when three cards have been eaten. Otherwise the player chooses between
            // declaring and waiting. Both paths arrange the buttons themselves, hence the return
            // before the remaining steps.
            if (!u.getCard() || checkHaBai() || mUserMe->getCardsEat().size() >= 3) callbackBtnUu();
            else doShowBtnU();
            return;
        }
        if (checkHaBai()) {
            getButton(Btn::DownPhom)->setVisible(!groups.empty());
            fire->setVisible(true);
            // The suggestion starts from nothing at each refresh, so cards picked in an earlier
            // state cannot leak into the next lay-down.
            mDownSelection.clear();
            if (!groups.empty()) {
                // Lower everything first, then raise only the meld cards, so that the raised cards
                // and mDownSelection agree. Fire stays locked until touches reduce the selection
                // to one card.
                deselectAll(mUserMe->getCardsHand());
                mSelectedCard = nullptr;
                fire->setTouchAble(false);
                for (const GMCards& group : groups)
                    for (GMCard* card : group) {
                        mDownSelection.pushBack(card);
                        card->setGMReadyCard(true);
                    }
            } else {
                fire->setTouchAble(mSelectedCard != nullptr);
                if (mUserMe->getPhomHa().empty()) {
                    // With no meld in hand and none laid, an empty lay-down is sent unless getMOM
                    // is already set. The flag is read once, before the request.
                    const bool declare = !mUserMe->getMOM();
                    if (declare) GMSendData::getInstance()->downPHOM(mMatchId, 0, "", 0);
                    if (IsBackTurn()) autoFireCardBackTurn();
                    if (!declare) doShowBtnGuiBai();
                } else {
                    doShowBtnGuiBai();
                }
            }
        }
    }
    if (mLastDiscard) {
        // Eating depends on the present hand, so it is worked out again at each refresh, and the
        // button, the card's mark and the arrow all follow the one result.
        const bool eat = GMLogicPhom2::getInstance()->checkEatCard(mLastDiscard, mUserMe->getCardsHand());
        getButton(Btn::Eat)->setVisible(eat);
        mLastDiscard->setEated(eat);
        showArrowAnBai(mLastDiscard->getGMDefautlPos(), eat);
    }
    autoSortBtnUI();
}

// Discards the hand's last card after half a second through callbackBtnFire, so the usual discard
// checks still apply. Hiding the buttons first also keeps DownPhom from counting as visible there,
// unless something shows it again during the delay. The captured RefPtr keeps the card alive until
// the callback runs.
void GMPhomScene::autoFireCardBackTurn()
{
    if (!mUserMe || mUserMe->getCardsHand().empty()) return;
    for (GMButtonPhom* button : mButtonList) button->setVisible(false);
    eng::RefPtr<GMCard> last = mUserMe->getCardsHand().back();
    runAction(eng::Sequence::create(eng::DelayTime::create(0.5f), eng::CallFunc::create([this, last] {
        mSelectedCard = last;
        callbackBtnFire();
    })));
}

// ---- the buttons ----

void GMPhomScene::callbackBtnXepBai()
{
    if (!mUserMe) return;
    // The sort takes the meld groups as input, so they are refreshed first to match the present
    // hand.
    me_updatePhomCard();
    GMLogicPhom2::getInstance()->me_sortCardsHand(mHandList, mUserMe->getCardsHand(), mUserMe->getPhomGroups());
    GMAudio::getInstance()->phom_SortCard();
}

void GMPhomScene::me_SortCardsHand()
{
    GMLogicPhom2::getInstance()->me_sortCardsHandWhenChangeCard(mHandList);
    // Sorting after a card change drops the chosen discard; it has to be picked again or found by
    // the next refresh.
    mSelectedCard = nullptr;
}

bool GMPhomScene::checkCardFire(GMCard* card)
{
    return mUserMe && GMLogicPhom2::getInstance()->checkFireCard(card, mUserMe->getCardsHand());
}

void GMPhomScene::callbackBtnFire()
{
    if (!mUserMe || !mSelectedCard) return;
    // A visible DownPhom button means melds can be laid now. A player who has eaten a card must
    // lay them before discarding; one who has eaten none may discard and skip the lay-down.
    if (getButton(Btn::DownPhom)->isVisible() && !mUserMe->getCardsEat().empty()) {
        showGMToast(text("haphom_first_firecard"));
        return;
    }
    if (!checkCardFire(mSelectedCard)) {
        showGMToast(text("fire_card_fail"));
        return;
    }
    mUserMe->nextTURN();
    // Skipping the lay-down is declared with an empty meld list, and this request goes out before
    // the discard.
    if (getButton(Btn::DownPhom)->isVisible() && !mUserMe->getMOM())
        GMSendData::getInstance()->downPHOM(mMatchId, 0, "", 0);
    getButton(Btn::Fire)->setVisible(false);
    getButton(Btn::Sort)->setTouchAble(false);
    GMSendData::getInstance()->fireCard(kZone, mMatchId, mSelectedCard->getIndex());
}

void GMPhomScene::callbackBtnReceiverCard()
{
    getButton(Btn::Draw)->setVisible(false);
    getButton(Btn::Eat)->setVisible(false);
    getButton(Btn::Sort)->setTouchAble(false);
    showArrowBocBai(eng::Vec2::ZERO, false);
    showArrowAnBai(eng::Vec2::ZERO, false);
    // Drawing gives up the last discard. Its eat mark is cleared while the pointer is still held,
    // and the null afterwards stops onTouchEnded from treating it as a card to eat.
    if (mLastDiscard) mLastDiscard->setEated(false);
    mLastDiscard = nullptr;
    GMSendData::getInstance()->receiverCard(mMatchId);
}

// Draw and Eat are alternatives, so taking one hides both. Unlike a draw, this keeps mLastDiscard
// set.
void GMPhomScene::callbackBtnEat()
{
    getButton(Btn::Eat)->setVisible(false);
    showArrowBocBai(eng::Vec2::ZERO, false);
    showArrowAnBai(eng::Vec2::ZERO, false);
    getButton(Btn::Draw)->setVisible(false);
    getButton(Btn::Sort)->setTouchAble(false);
    autoSortBtnUI();
    GMSendData::getInstance()->eattingCard(mMatchId);
}

// Sends the selection only if it splits completely into melds. The checks run before any button or
// group changes, so a refusal leaves the selection ready to be corrected.
void GMPhomScene::callbackBtnDownPhom()
{
    if (!mUserMe) return;
    GMLogicPhom2* rules = GMLogicPhom2::getInstance();
    auto refuse = [this] { showGMToast(text("do_not_haphom")); };
    if (mDownSelection.empty()) return refuse();
    // An eaten card that is still in hand has to be part of the lay-down; one that has already
    // left the hand no longer counts.
    for (GMCard* taken : mUserMe->getCardsEat())
        if (!mDownSelection.contains(taken) && mUserMe->getCardsHand().contains(taken)) return refuse();
    PhomMelds2 melds = rules->findPhom(mDownSelection);
    if (melds.empty()) return refuse();
    GMCardGroups groups;
    size_t covered = 0;
    for (const GMPhomObject2* meld : melds) {
        GMCards group;
        // The rules work on their own card objects, so each one is mapped back to the selected
        // node by its server value.
        for (const PhomCard2* card : meld->getCards())
            if (GMCard* node = rules->findGMCardByIndex(mDownSelection, card->getServerValue())) group.pushBack(node);
        covered += group.size();
        groups.push_back(group);
    }
    // A stray card shows up as a shortfall: four selected cards with one meld of three cover 3,
    // not 4, and the lay-down is refused.
    if (covered != mDownSelection.size()) return refuse();
    getButton(Btn::DownPhom)->setVisible(false);
    getButton(Btn::Sort)->setTouchAble(false);
    mUserMe->getPhomGroups() = groups;
    GMSendData::getInstance()->downPHOM(mMatchId, 0, meldsText(groups), 0);
}

// Both answers to the U offer close it and bring back sorting and discarding.
void GMPhomScene::closeUOffer()
{
    for (Btn b : {Btn::Uu, Btn::WaitUuTron}) getButton(b)->setVisible(false);
    GMButtonPhom* sort = getButton(Btn::Sort);
    sort->setVisible(true);
    sort->setTouchAble(true);
    GMButtonPhom* fire = getButton(Btn::Fire);
    fire->setVisible(true);
    // Fire returns to view but reacts only if a discard is already chosen.
    fire->setTouchAble(mSelectedCard != nullptr);
    autoSortBtnUI();
}

void GMPhomScene::callbackBtnUu()
{
    closeUOffer();
    if (!mUserMe) return;
    // The offer stores no result, so the U type and card are worked out again from the present
    // hand when the request is built.
    const GMUuData2 u =
        GMLogicPhom2::getInstance()->checkUu(mUserMe->getCardsHand(), mUserMe->getPhomGroups(), mUserMe->getPhomHa());
    GMSendData::getInstance()->downPHOM(mMatchId, u.getUType(), meldsText(mUserMe->getPhomGroups()),
                                        u.getCardServerValue());
}

// Sends nothing: declining only lowers the meld cards that doShowBtnU raised and lets the turn go
// on.
void GMPhomScene::callbackBtnWaitUuTron()
{
    closeUOffer();
    if (mUserMe)
        for (const GMCards& group : mUserMe->getPhomGroups()) deselectAll(group);
}

// Needs a non-null mUserMe and meld groups that are up to date; refreshButtonUI ensures both
// before calling.
void GMPhomScene::doShowBtnU()
{
    for (Btn b : {Btn::Uu, Btn::WaitUuTron}) getButton(b)->setVisible(true);
    for (Btn b : {Btn::Sort, Btn::Fire}) getButton(b)->setVisible(false);
    autoSortBtnUI();
    for (const GMCards& group : mUserMe->getPhomGroups())
        for (GMCard* card : group)
            if (!card->getReadyFire()) card->setGMReadyCard(true);
}

// ---- sending ----

void GMPhomScene::checkGuiPhom()
{
    mSendPlan.clear();
    if (!mUserMe) return;
    GMCards free;
    for (GMCard* card : mUserMe->getCardsHand()) {
        bool inMeld = false;
        for (const GMCards& group : mUserMe->getPhomGroups()) inMeld = inMeld || group.contains(card);
        if (!inMeld) free.pushBack(card);
    }
    GMCards planned;
    for (GMPhomUser* seat : mSeats)
        for (const GMCards& meld : seat->getPhomHa())
            for (GMCard* card : GMLogicPhom::getInstance()->guiPhom(meld, free)) {
                if (planned.contains(card)) continue;
                planned.pushBack(card);
                mSendPlan.push_back({seat->getGMUserData().userId, card->getIndex(), 0});
            }
}

void GMPhomScene::doShowBtnGuiBai()
{
    if (!mUserMe || mUserMe->getMOM()) return;
    checkGuiPhom();
    if (mSendPlan.empty()) return;
    getButton(Btn::GuiPhom)->setVisible(true);
    getButton(Btn::Sort)->setTouchAble(true);
    mGuiSelection.clear();
    for (GMCard* card : mUserMe->getCardsHand()) {
        const bool planned = std::any_of(mSendPlan.begin(), mSendPlan.end(),
                                         [card](const GMDataPhomGui& d) { return d.card == card->getIndex(); });
        if (!planned) continue;
        mGuiSelection.pushBack(card);
        if (!card->getReadyFire()) card->setGMReadyCard(true);
    }
    // A single candidate can also be discarded instead of sent, so it becomes the selected card
    // and Fire is unlocked.
    if (mGuiSelection.size() == 1) {
        GMButtonPhom* fire = getButton(Btn::Fire);
        fire->setVisible(true);
        fire->setTouchAble(true);
        mSelectedCard = mGuiSelection[0];
    }
    autoSortBtnUI();
}

// Assigns each card to at most one laid meld, preferring the seat that can take the most cards. If
// seat one fits card A and seat two fits A and B, seat two comes first and gets both, and seat
// one's claim on A is dropped. Cards that fit nowhere are missing from the result, which the
// caller detects by size.
std::vector<GMDataPhomGui> GMPhomScene::processGuiPhom(const GMCards& cards) const
{
    struct SeatPlan
    {
        double id;
        std::vector<GMDataPhomGui> sends;
    };
    std::vector<SeatPlan> seats;
    for (GMPhomUser* seat : mSeats) {
        const GMCardGroups& laid = seat->getPhomHa();
        if (laid.empty()) continue;
        std::vector<std::pair<int, GMCards>> fits;  // meld index, fitting cards
        // The meld index is stored beside its cards before sorting, because the request needs the
        // position in the seat's laid list, not the sorted one.
        for (size_t m = 0; m < laid.size(); ++m) fits.push_back({static_cast<int>(m), GMLogicPhom::getInstance()->guiPhom(laid[m], cards)});
        // Melds that fit more cards claim first; the stable sort keeps table order between equals.
        std::stable_sort(fits.begin(), fits.end(), [](const auto& a, const auto& b) { return a.second.size() > b.second.size(); });
        SeatPlan plan{seat->getGMUserData().userId, {}};
        GMCards planned;
        for (const auto& [meld, fitting] : fits)
            for (GMCard* card : fitting) {
                if (planned.contains(card)) continue;
                planned.pushBack(card);
                plan.sends.push_back({plan.id, card->getIndex(), meld});
            }
        seats.push_back(plan);
    }
    std::stable_sort(seats.begin(), seats.end(), [](const SeatPlan& a, const SeatPlan& b) { return a.sends.size() > b.sends.size(); });
    std::vector<GMDataPhomGui> out;
    for (const SeatPlan& seat : seats)
        for (const GMDataPhomGui& send : seat.sends) {
            const bool taken =
                std::any_of(out.begin(), out.end(), [&send](const GMDataPhomGui& d) { return d.card == send.card; });
            if (!taken) out.push_back(send);
        }
    return out;
}

void GMPhomScene::callbackBtnGuiPhom()
{
    if (mGuiSelection.empty()) {
        showGMToast(text("do_not_guiphom"));
        return;
    }
    mSendPlan = processGuiPhom(mGuiSelection);
    // The plan holds at most one entry per card, so a smaller size means some selected card has no
    // place. Nothing is sent then, not even the cards that fit.
    if (mSendPlan.size() < mGuiSelection.size()) {
        showGMToast(text("do_not_guiphom"));
        return;
    }
    getButton(Btn::GuiPhom)->setVisible(false);
    getButton(Btn::Sort)->setTouchAble(false);
    getButton(Btn::Fire)->setTouchAble(false);
    autoSortBtnUI();
    // Each card travels in its own request, with its own target player and meld.
    for (const GMDataPhomGui& send : mSendPlan)
        GMSendData::getInstance()->guiPHOM(mMatchId, send.targetId, send.card, send.meld);
}

// ---- touches ----

void GMPhomScene::doTouchCardFire(GMCard* card)
{
    mSelectedCard = card;
    GMButtonPhom* fire = getButton(Btn::Fire);
    if (card->getReadyFire()) {
        card->setGMReadyCard(false);
        fire->setTouchAble(false);
        return;
    }
    card->setGMReadyCard(true);
    fire->setTouchAble(true);
    // Only one card may stay raised in this mode, otherwise GetCurrentCard would return null at
    // the next refresh.
    for (GMCard* other : mUserMe->getCardsHand())
        if (other != card && other->getReadyFire()) other->setGMReadyCard(false);
}

namespace {
// Changes list membership and raised state together, so what the player sees raised matches what
// will be sent.
void toggleIn(GMCards& selection, GMCard* card)
{
    if (selection.contains(card)) {
        selection.eraseObject(card);
        card->setGMReadyCard(false);
    } else {
        selection.pushBack(card);
        card->setGMReadyCard(true);
    }
}
}  // namespace

void GMPhomScene::doTouchCardHaPhom(GMCard* card)
{
    toggleIn(mDownSelection, card);
    // While choosing melds, a selection of exactly one card doubles as a discard choice; with none
    // or several, Fire locks and mSelectedCard is null.
    getButton(Btn::Fire)->setTouchAble(mDownSelection.size() == 1);
    mSelectedCard = mDownSelection.size() == 1 ? mDownSelection[0] : nullptr;
}

void GMPhomScene::doTouchCardGuiPhom(GMCard* card)
{
    toggleIn(mGuiSelection, card);
    getButton(Btn::Fire)->setTouchAble(mGuiSelection.size() == 1);
    mSelectedCard = mGuiSelection.size() == 1 ? mGuiSelection[0] : nullptr;
}

void GMPhomScene::onTouchEnded(eng::Touch* touch, eng::Event*)
{
    if (!getIsTouch() || !touch) return;
    const eng::Vec2 point = touch->getLocation();
    // The deck and the last discard are tested before the hand, and only while their buttons show,
    // so a tap there can act only when the button could.
    if (getButton(Btn::Draw)->isVisible() && mDeckCard->isVisible() && mDeckCard->getBoundingBox().containsPoint(point)) {
        callbackBtnReceiverCard();
        return;
    }
    if (getButton(Btn::Eat)->isVisible() && mLastDiscard && mLastDiscard->getBoundingBox().containsPoint(point)) {
        callbackBtnEat();
        return;
    }
    if (!mUserMe) return;
    // Works on a copy, so sorting by depth does not reorder the hand itself.
    std::vector<GMCard*> cards(mUserMe->getCardsHand().begin(), mUserMe->getCardsHand().end());
    // Overlapping cards may all contain the point; going from the highest z-order down picks the
    // one on top, and the return after the first hit keeps the touch from reaching those beneath.
    std::stable_sort(cards.begin(), cards.end(),
                     [](GMCard* a, GMCard* b) { return a->getLocalZOrder() > b->getLocalZOrder(); });
    for (GMCard* card : cards) {
        if (!card->isVisible() || !card->getBoundingBox().containsPoint(point)) continue;
        // The visible button decides what the tap means. Sending is tested before laying down, and
        // a plain discard choice is what remains.
        if (getButton(Btn::GuiPhom)->isVisible()) doTouchCardGuiPhom(card);
        else if (getButton(Btn::DownPhom)->isVisible()) doTouchCardHaPhom(card);
        else doTouchCardFire(card);
        return;
    }
}
