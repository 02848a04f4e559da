// The Mau Binh arrangement: the deal, the start and arrangement countdowns, dragging one card onto
// another to swap them, the live description of the three chis and the fouled warning, sort done,
// re-sort, the special-hand announcement, and the arrangement brought back after a rejoin.
#include "Classes/phom_maubinh/GMMauBinhScene.h"

#include "Classes/core/GMActionText.h"
#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSendData.h"
#include "Classes/phom_maubinh/GMLogicMauBinh.h"
#include "Classes/phom_maubinh/GMMauBinhUser.h"
#include "Classes/tables/GMCard.h"
#include "Classes/ui/GMButtonFrame.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Layout.h"

#include <climits>
#include <cmath>

namespace {

// Runs the local player's arrangement from the deal until the hand is sent. The start handler
// stores the hand text, splits the seats into dealt and waiting, and schedules afterDealSettles,
// which opens dragging. A drop on another card swaps the two and calls computeStrongCardList,
// which refreshes the descriptions and mFouled, from which the warning is set. Sort done, pressed
// or triggered by the countdown, sends the cards; the server's reply replaces mOwnCards and
// unlocks the buttons. mIsTouch gates the three touch handlers, and restoreArrangement rebuilds
// this state after a rejoin.
constexpr int kTagCountdown = 4501;

GMLogicMauBinh* rules() { return GMLogicMauBinh::getInstance(); }

// Compares each card with the first. An empty list counts as not of one suit, and front() is not
// reached for it because the loop body does not run.
bool oneSuit(const eng::Vector<GMCard*>& cards)
{
    for (GMCard* card : cards)
        if (card->getKindCard() != cards.front()->getKindCard()) return false;
    return !cards.empty();
}

}  // namespace

int GMMauBinhScene::countdownSeconds(double millis)
{
    if (!(millis >= 0)) return 0;  // negative or NaN
    // Five seconds are held back from the server's time: 65000 ms gives 60. A short time goes
    // below zero, 3000 ms giving -2, and showTextTimeEnd takes anything under 1 as no countdown.
    const double seconds = millis / 1000.0 - 5.0;
    if (seconds >= double(INT_MAX)) return INT_MAX;
    if (seconds <= double(INT_MIN)) return INT_MIN;
    return int(seconds);
}

// Gives the card indices in their present order, such as "5#17#30", so the text carries the
// arrangement and not just the set of cards. Without a local player it is empty.
std::string GMMauBinhScene::ownCardsText() const
{
    std::string out;
    if (!mUserMe) return out;
    for (GMCard* card : mUserMe->getAllCards()) {
        if (!out.empty()) out += "#";
        out += std::to_string(card->getIndex());
    }
    return out;
}

// ---- "1108" ----

void GMMauBinhScene::onGMEventSTART_GAME(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    // The last hand may still be on show, waiting for its delayed clearing, so it is cleared now.
    // If that sends the player to the lobby, the new deal is not set up.
    if (mCompare || mIsPlaying) {
        onReset();
        if (mLeaving) return;
    }
    refreshDisplayUser();
    mIsPlaying = true;
    GMAudio::getInstance()->binh_start();
    GMJsonMessageData data(message.readDataReceiver());
    mOwnCards = data.readUTF();
    const double time = data.readDouble();
    // Skips a field to reach the list of players.
    data.readDouble();
    const std::string ids = data.readUTF();

    showTextWillStart(false);
    // The number appears after the same 1.5 s that the dealt cards get to settle.
    showTextTimeEnd(true, countdownSeconds(time), kDealSettle);

    const std::vector<std::string> idList = GMCommon::splitString(ids, "#");
    if (idList.size() < 2) return;
    std::vector<GMMauBinhUser*> deal;
    for (const std::string& id : idList) {
        GMMauBinhUser* seat = findUserbyID(GMCommon::strTodouble(id));
        // Ids without a seat and repeated ids are passed over, so a seat is dealt to once.
        if (!seat || std::find(deal.begin(), deal.end(), seat) != deal.end()) continue;
        GMUserData& user = seat->getGMUserData();
        user.waiting = false;
        user.inDeal = true;
        user.ready = false;
        seat->refreshStatus();
        deal.push_back(seat);
    }
    // Seated players the server did not name sit this hand out as waiting, which also takes them
    // out of the running for Get_FirstUserCompareChi.
    for (GMMauBinhUser* seat : mSeated) {
        if (std::find(deal.begin(), deal.end(), seat) != deal.end()) continue;
        GMUserData& user = seat->getGMUserData();
        user.waiting = true;
        user.inDeal = false;
        user.ready = false;
        seat->refreshStatus();
    }
    std::vector<GMMauBinhUser*> others;
    for (GMMauBinhUser* seat : mSeated)
        if (std::find(deal.begin(), deal.end(), seat) == deal.end()) others.push_back(seat);
    // Dealt seats come first in the server's order, then the waiting ones: A, B, C, D with ids for
    // C and A becomes C, A, B, D.
    mSeated = deal;
    mSeated.insert(mSeated.end(), others.begin(), others.end());
    // Refreshed again because the seat order has just changed; the places read below depend on the
    // seat index.
    refreshDisplayUser();

    for (GMMauBinhUser* seat : deal) {
        if (seat == mUserMe) continue;
        const eng::Vec2& place = mCardPlaces[seat->getIndex()];
        seat->runEffectdistributeCardsForGuest(place);
        seat->showTextSorting(place, true, false, 2.5f);
    }
    if (meInDeal()) {
        showLayoutSortcards(true);
        mUserMe->runEffectdistributeCardsForMe(cardValues(mOwnCards), mCentre);
        // Buttons and dragging wait until the deal animation has had its time, so a card cannot be
        // picked up while it is still being dealt.
        runAction(eng::Sequence::create(eng::DelayTime::create(kDealSettle),
                                        eng::CallFunc::create([this] { afterDealSettles(); })));
    }
    doEventTimeStartGame();
}

void GMMauBinhScene::afterDealSettles()
{
    // Runs 1.5 s after the deal, when the local player may have gone.
    if (!mUserMe) return;
    // Called without relay, so the cards stay where they were dealt. It has to come before the
    // next line, which shows the mFouled it sets.
    computeStrongCardList(true, false);
    mFouledWarning->setVisible(mFouled);
    mUserMe->setTouchEnabled(false);
    mDescBox->setVisible(true);
    mBtnBaoBinh->setVisible(!mSpecialDeclared);
    mBtnSortDone->setVisible(true);
    setIsTouch(true);
}

// ---- the countdowns ----

void GMMauBinhScene::showTextWillStart(bool show)
{
    // Hiding works without a local player; showing needs one.
    if (!show) mStart->hideCount();
    else if (mUserMe) mStart->showCount();
}

void GMMauBinhScene::showTextTimeEnd(bool show, int seconds, float delay)
{
    // Stopping the label also cancels the automatic send at the end of its sequence. On the holder
    // just the tagged action is stopped, which drops a countdown still waiting for its delay.
    if (!show || seconds < 1) {
        mTimeRing->stopAllActions();
        mTimeLabel->stopAllActions();
        mTimeHolder->stopAllActionsByTag(kTagCountdown);
        mTimeHolder->setVisible(false);
        return;
    }
    // A countdown already on show is not restarted. One still in its delay is not visible yet, so
    // a second call replaces it through the tag below.
    if (mTimeHolder->isVisible() || mCompare) return;
    // The ring is full at 60 s: 30 s gives 50 and 50 s gives 83, as the division drops the
    // fraction. The product is taken in 64 bits because seconds can be as high as INT_MAX.
    const float percent = float(int64_t(seconds) * 100 / 60);
    mTimeRing->stopAllActions();
    mTimeRing->setPercentage(percent);
    // The ring starts to empty at once, while the number waits for the delay.
    mTimeRing->runAction(eng::ProgressTo::create(float(seconds), 0));
    mTimeLabel->stopAllActions();
    mTimeLabel->setString(std::to_string(seconds));
    mTimeHolder->stopAllActionsByTag(kTagCountdown);
    eng::Action* start = mTimeHolder->runAction(eng::Sequence::create(
        eng::DelayTime::create(delay), eng::CallFunc::create([this, seconds] {
            mTimeHolder->setVisible(true);
            mTimeLabel->runAction(eng::Sequence::create(GMActionText::create(float(seconds), 0, true),
                                                        eng::CallFunc::create([this] {
                                                            // Time is up: the arrangement as it stands goes.
                                                            dropDrag(true);
                                                            // Hidden before the send, and after dropDrag, so
                                                            // that no card is still held when the arrangement is
                                                            // read.
                                                            mTimeHolder->setVisible(false);
                                                            cbBtnSortDone();
                                                            // cbBtnSortDone has just shown the re-sort button;
                                                            // with the time used up it is taken away again.
                                                            mBtnReSort->setVisible(false);
                                                        })));
        })));
    start->setTag(kTagCountdown);
}

void GMMauBinhScene::showLayoutSortcards(bool show)
{
    mOverlay->setVisible(show);
    // While the player arranges, the clock moves aside from its usual place near the middle of the
    // table.
    mTimeHolder->setPosition(show ? GMCommon::k9xConverterPos(eng::Vec2(1100, 360)) : eng::Vec2(667, 392));
    if (!show) return;
    // The seats are put on one level first, then the seat at place 0 is raised above them. Hiding
    // the overlay leaves these levels as they are.
    for (GMMauBinhUser* seat : mSeats) seat->setLocalZOrder(4);
    if (GMMauBinhUser* mine = findUserbyIndexArr(0)) mine->setLocalZOrder(10);
}

// ---- dragging ----

void GMMauBinhScene::dropDrag(bool stop)
{
    // Restores the level saved at pick-up but not the position: the card stays where the finger
    // left it until the caller lays the cards out again.
    if (mPicked) {
        if (stop) mPicked->stopAllActions();
        mPicked->setLocalZOrder(mPickedZOrder);
    }
    if (mTarget) mTarget->setEated(false);
    mPicked = nullptr;
    mTarget = nullptr;
}

bool GMMauBinhScene::onTouchBeganX2(eng::Touch* touch, eng::Event*)
{
    if (!getIsTouch()) return false;
    // While a card is held, another touch cannot pick up a second one, which would lose the first
    // card's saved level.
    if (mUserMe && !mPicked) {
        // Card boxes are in world space.
        for (GMCard* card : mUserMe->getAllCards()) {
            if (!card->getBoundingBox().containsPoint(touch->getLocation())) continue;
            mPicked = card;
            mPickedZOrder = card->getLocalZOrder();
            // Lifts the card above the others for the drag; the old level is kept because both a
            // drop and dropDrag put it back.
            card->setLocalZOrder(200);
            break;
        }
    }
    // The touch is claimed even when it hits no card.
    return true;
}

void GMMauBinhScene::onTouchMovedX2(eng::Touch* touch, eng::Event*)
{
    if (!getIsTouch() || !mPicked || !mUserMe) return;
    const eng::Node* parent = mPicked->getParent();
    // Both points are converted to the parent's space before subtracting, so the card keeps up
    // with the finger even if the parent is scaled or moved.
    const eng::Vec2 from = parent->convertToNodeSpace(touch->getPreviousLocation());
    const eng::Vec2 to = parent->convertToNodeSpace(touch->getLocation());
    mPicked->setPosition(mPicked->getPosition() + (to - from));
    if (mTarget) {
        // The marked card stays the target while the dragged card's position lies inside its box;
        // a new one is sought after that, so two cards are not marked together.
        if (mTarget->getBoundingBox().containsPoint(mPicked->getGMWorldPos())) return;
        mTarget->setEated(false);
        mTarget = nullptr;
    }
    if (GMCard* found = rules()->Me_GetGMCardContainsCard(mUserMe->getAllCards(), mPicked.get())) {
        mTarget = found;
        found->setEated(true);
    }
}

void GMMauBinhScene::onTouchEndedX2(eng::Touch*, eng::Event*)
{
    if (!getIsTouch()) return;
    if (mPicked && mTarget && mTarget->getEated() && mUserMe) {
        mPicked->setLocalZOrder(mPickedZOrder);
        mTarget->setEated(false);
        // Local references keep both cards alive through the swap, since the members are cleared
        // first so that the drag is already over when the swap runs.
        eng::RefPtr<GMCard> picked = mPicked, target = mTarget;
        mPicked = nullptr;
        mTarget = nullptr;
        mUserMe->Me_Swap2GMCard(target.get(), picked.get());
        // The swap can change the type of two chis, so the descriptions and mFouled are worked out
        // anew before the warning is set.
        computeStrongCardList(true, false);
        mFouledWarning->setVisible(mFouled);
        GMAudio::getInstance()->buttonClick();
    } else if (mPicked) {
        // Dropped on nothing: a running action is stopped so that it cannot work against the slide
        // back to the card's own place.
        mPicked->stopAllActions();
        mPicked->runAction(eng::MoveTo::create(0.1f, mPicked->getGMDefautlPos()));
        mPicked->setLocalZOrder(mPickedZOrder);
        mPicked = nullptr;
        GMAudio::getInstance()->buttonClick();
    }
    if (mTarget) {
        mTarget->setEated(false);
        mTarget = nullptr;
    }
}

// ---- strength and the fouled check ----

void GMMauBinhScene::computeStrongCardList(bool, bool relay)
{
    // The first parameter is not used. With no cards in the back chi the labels and mFouled keep
    // their last values.
    if (!mUserMe || mUserMe->GetChi1Cards().empty()) return;
    GMChiData chi1 = rules()->getChiType(mUserMe->GetChi1Cards());
    GMChiData chi2 = rules()->getChiType(mUserMe->GetChi2Cards());
    GMChiData chi3 = rules()->getChiType(mUserMe->GetChi3Cards());
    // Must run before the fouled check, because it writes mLastFront and mLastFrontType, from
    // which the front is rebuilt below.
    showDescriptionChi(chi1, chi2, chi3);
    // Relay passes on the cards as getChiType ordered them, without the ace move that
    // showDescriptionChi makes in its own copy.
    if (relay) mUserMe->updateChiCard(mCentre, chi1.cards, chi2.cards, chi3.cards);
    // The front as the description read it: a flush or a straight beside two of them.
    GMChiData front;
    front.cards = mLastFront;
    front.type = mLastFrontType;
    mFouled = rules()->isArrangementFouled(chi1, chi2, front);
}

void GMMauBinhScene::showDescriptionChi(GMChiData chi1, GMChiData chi2, GMChiData chi3)
{
    if (!mUserMe) return;
    // The front is raised when the two chis behind it share a type, as three flushes or three
    // straights do. The parameters are copies, so the raised front reaches the caller through
    // mLastFront and mLastFrontType.
    if (chi1.type == chi2.type && chi3.cards.size() == 3) {
        const auto& c = chi3.cards;
        const int v0 = c.at(0)->getNumCard(), v1 = c.at(1)->getNumCard(), v2 = c.at(2)->getNumCard();
        // Only a straight or a straight flush behind can raise the front to a run; anywhere else
        // the ace of A-2-3 stays high, or a front holding it would compare as the weakest.
        const bool runRaise = chi1.type == kChiStraight || chi1.type == kChiRoyalFlush;
        bool run = false;
        if (!runRaise) {
        } else if (v2 != 1) {
            // With no ace last, the values must rise by one: 5, 6, 7 is a run, 5, 6, 8 is not.
            run = v0 + 1 == v1 && v1 + 1 == v2;
        } else if ((v0 == 12 && v1 == 13) || (v0 == 2 && v1 == 3)) {
            // An ace has the value 1 but stands last here, so its two runs are named outright: 12,
            // 13, 1 is Q-K-A and 2, 3, 1 is A-2-3.
            run = true;
            if (v0 == 2) {
                // A-2-3: the ace goes first.
                eng::Vector<GMCard*> moved;
                moved.pushBack(c.at(2));
                moved.pushBack(c.at(0));
                moved.pushBack(c.at(1));
                chi3.cards = moved;
            }
        }
        if (chi1.type == kChiFlush && oneSuit(chi3.cards)) {
            chi3.type = kChiFlush;
        } else if (chi1.type == kChiStraight && run) {
            // Here the suits play no part; a front of one suit is raised to a flush in the branch
            // above, when the back is a flush.
            chi3.type = kChiStraight;
        } else if (chi1.type == kChiRoyalFlush && oneSuit(chi3.cards) && run && !chi1.cards.empty() &&
                   !chi2.cards.empty() && chi1.cards.front()->getNumCard() == chi2.cards.back()->getNumCard() + 1 &&
                   chi2.cards.front()->getNumCard() == chi3.cards.back()->getNumCard() + 1) {
            // The three chis must also join end to end. A back of 9 to K, a middle of 4 to 8 and a
            // front of A-2-3 pass, as 9 is 8 + 1 and 4 is 3 + 1. Moving the ace first is what
            // makes 3 the front's last card.
            chi3.type = kChiRoyalFlush;
            rules()->logVecCard("chi3 ROYAL_FLUSH ", chi3.cards);
        }
    }
    // Kept for computeStrongCardList, which judges the arrangement by this front and not by the
    // one it passed in.
    mLastFrontType = chi3.type;
    mLastFront = chi3.cards;
    mDescLabels[0]->setString("1. " + chi1.getDesc());
    mDescLabels[1]->setString("2. " + rules()->getDescSpecialCaseChi(chi2, 2));
    mDescLabels[2]->setString("3. " + chi3.getDesc());
}

// ---- the buttons ----

void GMMauBinhScene::cbBtnSortDone()
{
    showLayoutSortcards(false);
    mDescBox->setVisible(false);
    mBtnSortDone->setVisible(false);
    mBtnReSort->setVisible(true);
    // Both buttons stay locked until the server's "1245" answer unlocks them, so a quick second
    // press cannot send again.
    mBtnReSort->setTouchEnabled(false);
    mBtnSortDone->setTouchEnabled(false);
    mBtnBaoBinh->setVisible(false);
    // The countdown calls this too, for a player who is only watching; the controls are put away
    // but nothing is sent.
    if (!meInDeal()) return;
    // Relays the chis to the seat before ownCardsText reads the card order for the message.
    computeStrongCardList(true, true);
    setIsTouch(false);
    GMSendData::getInstance()->binhSortDone(mMatchId, true, ownCardsText());
}

void GMMauBinhScene::cbBtnReSort()
{
    showLayoutSortcards(true);
    mDescBox->setVisible(true);
    mBtnSortDone->setVisible(true);
    mBtnReSort->setVisible(false);
    mBtnBaoBinh->setVisible(!mSpecialDeclared);
    mBtnReSort->setTouchEnabled(false);
    mBtnSortDone->setTouchEnabled(false);
    if (!mUserMe) return;
    // Unlocks the buttons after half a second, and brings the warning back from the last mFouled,
    // as nothing is recomputed here.
    mUserMe->runAction(eng::Sequence::create(eng::DelayTime::create(0.5f), eng::CallFunc::create([this] {
                                                 if (mFouled) mFouledWarning->setVisible(true);
                                                 mBtnReSort->setTouchEnabled(true);
                                                 mBtnSortDone->setTouchEnabled(true);
                                             })));
    mUserMe->sortAllCards(mCentre, true);
    mUserMe->setTouchEnabled(false);
    setIsTouch(true);
    // False with an empty text takes the arrangement back; true with the cards, in cbBtnSortDone,
    // hands it in.
    GMSendData::getInstance()->binhSortDone(mMatchId, false, "");
    GMAudio::getInstance()->binh_sortdone();
}

void GMMauBinhScene::cbBtnBaoBinh()
{
    if (!mUserMe) return;
    // Hidden at once so that one press sends one announcement. cbBtnReSort can bring it back while
    // mSpecialDeclared is false.
    mBtnBaoBinh->setVisible(false);
    GMSendData::getInstance()->binhBaoBinh(mMatchId, ownCardsText());
    GMAudio::getInstance()->buttonClick();
}

// ---- "1245" ----

void GMMauBinhScene::onGMEventSORTDONE(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    const double userId = data.readDouble();
    // The message has two forms. Two fields tell whether a player has finished sorting; more
    // fields carry the local player's confirmed cards.
    if (data.size() == 2) {
        const bool sorted = data.readBool();
        if (GMMauBinhUser* seat = findUserbyID(userId))
            seat->showTextSorting(mCardPlaces[seat->getIndex()], true, sorted, 0.1f);
        return;
    }
    if (data.size() < 2) return;
    data.readInt();
    const std::string cards = data.readUTF();
    if (cards.empty() || !mUserMe) return;
    // The server's text replaces the local one; the comparison and the end of game lay the own
    // cards out from it.
    mOwnCards = cards;
    mFouledWarning->setVisible(false);
    mUserMe->sortAllCards(mCardPlaces[0], false);
    mUserMe->setTouchEnabled(true);
    // Releases the lock set by cbBtnSortDone, once the cards have had half a second to move.
    mUserMe->runAction(eng::Sequence::create(eng::DelayTime::create(0.5f), eng::CallFunc::create([this] {
                                                 mBtnSortDone->setTouchEnabled(true);
                                                 mBtnReSort->setTouchEnabled(true);
                                             })));
    GMAudio::getInstance()->binh_sortdone();
}

// ---- "121005" ----

void GMMauBinhScene::onGMEventBAOBINH(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        showGMToast(message.readDataReceiver());
        // After a refusal the flag keeps the announcement button from returning on a re-sort, and
        // sort done moves to the middle of the 1334 wide table.
        mSpecialDeclared = true;
        mBtnBaoBinh->setVisible(false);
        mBtnSortDone->setPositionX(667);
        return;
    }
    eng::log("GMMauBinhScene::onGMEventBAOBINH");
    GMJsonMessageData data(message.readDataReceiver());
    const double userId = data.readDouble();
    const int code = data.readInt();
    GMMauBinhUser* seat = findUserbyID(userId);
    if (!seat) return;
    seat->showSpecialCase(mCardPlaces[seat->getIndex()], code);
    // Another player's announcement shows just its effect; what follows closes the local
    // arrangement.
    if (seat != mUserMe) return;
    dropDrag(false);
    if (meInDeal()) {
        mUserMe->stopAllGMAction();
        // Still arranging, so the chis are relayed and the cards moved to the seat. The test must
        // come before the button is hidden below.
        if (mBtnSortDone->isVisible()) {
            computeStrongCardList(true, true);
            mUserMe->sortAllCards(mCardPlaces[0], false);
        }
        // Stored after the relay, so the comparison lays out the hand as it was announced.
        mOwnCards = ownCardsText();
    }
    showTextWillStart(false);
    mFouledWarning->setVisible(false);
    mBtnReSort->setVisible(false);
    mBtnSortDone->setVisible(false);
    mBtnBaoBinh->setVisible(false);
    mUserMe->setTouchEnabled(true);
    setIsTouch(false);
    showLayoutSortcards(false);
    GMAudio::getInstance()->binh_binh();
}

// ---- the arrangement after a rejoin ----

void GMMauBinhScene::restoreArrangement(bool sorted, double remainingMillis)
{
    const std::vector<std::string> values = cardValues(mOwnCards);
    bool arranged = false;
    // An unfinished arrangement is rebuilt large in the centre for dragging, a finished one at the
    // seat as other players' hands are. Both need mUserMe to be set.
    if (!sorted) {
        mUserMe->MeReconnect(values, mCentre);
        if (!mOwnCards.empty()) mBtnBaoBinh->setVisible(!mSpecialDeclared);
    } else {
        mUserMe->GuestReconnect(values, mCardPlaces[0]);
        arranged = true;
    }
    showTextTimeEnd(true, countdownSeconds(remainingMillis), 0.1f);
    computeStrongCardList(true, true);
    // Without a hand the player is not arranging, so the buttons, the dragging and the overlay are
    // left untouched.
    if (mOwnCards.empty()) return;
    mUserMe->Me_QuickUpdatePosCards(arranged ? mCardPlaces[0] : mCentre, arranged);
    mFouledWarning->setVisible(!arranged && mFouled);
    mUserMe->setTouchEnabled(arranged);
    mDescBox->setVisible(true);
    // One of the two buttons shows: sort done while arranging, re-sort once handed in. Dragging
    // and the overlay follow the first.
    mBtnSortDone->setVisible(!arranged);
    mBtnReSort->setVisible(arranged);
    setIsTouch(!arranged);
    showLayoutSortcards(!arranged);
}
