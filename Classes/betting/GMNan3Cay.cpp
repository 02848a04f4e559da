/*
 * Treats the hand as a run of indexes from mLower to mTop and narrows it from either end as cards
 * are dragged out. initListCardHand has to fill the run first, since no drag starts while its two
 * ends are equal. A touch picks the top card, a move may exchange it for the bottom one, and the
 * release either springs it back or sends it to its fan place. When the ends meet, the last card
 * is placed too and a delayed closeLayerNanBai ends the layer.
 */
#include "Classes/betting/GMNan3Cay.h"

#include "Classes/betting/GMBaCayCard.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"

#include <cmath>

GMNan3Cay* GMNan3Cay::create()
{
    auto* layer = new GMNan3Cay();
    return eng::autoreleaseIfInitialized(layer, layer->init());
}

bool GMNan3Cay::init()
{
    if (!eng::Layer::init()) return false;
    setPosition(eng::Vec2::ZERO);
    setAnchorPoint(eng::Vec2::ZERO);
    mVisibleSize = eng::Director::getInstance()->getVisibleSize();
    setContentSize(mVisibleSize);
    mCentre = eng::Vec2(mVisibleSize.width / 2, mVisibleSize.height / 2);
    mTop = mLower = mDragIndex = -1;
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

bool GMNan3Cay::initListCardHand(const std::vector<std::string>& cards)
{
    // The fan has a place for three cards and no more.
    if (cards.size() != size_t(kCards) || !mCards.empty()) return false;
    // The z-order rises with the index, so the last card covers the others and mTop starts at 2.
    for (size_t i = 0; i < cards.size(); ++i) {
        GMBaCayCard* card = GMBaCayCard::create();
        if (!card) return false;
        card->setIndex(cards[i]);
        card->setPosition(mCentre);
        addChild(card, int(i) + 1);
        mCards.pushBack(card);
    }
    mTop = int(mCards.size()) - 1;
    mLower = 0;
    return true;
}

GMBaCayCard* GMNan3Cay::cardAt(int i) const { return i >= 0 && i < int(mCards.size()) ? mCards.at(size_t(i)) : nullptr; }

bool GMNan3Cay::inCardArea(const eng::Vec2& point) const
{
    return std::fabs(point.x - mCentre.x) <= kAreaWidth / 2 && std::fabs(point.y - mCentre.y) <= kAreaHeight / 2;
}

bool GMNan3Cay::onTouchBegan(eng::Touch* touch, eng::Event*)
{
    mStart = mLast = convertToNodeSpace(touch->getLocation());
    eng::log("distouch: %f,%f", mStart.x, mStart.y);
    mDirection = 0;
    // Before a hand is set both ends are -1, so mTop > mLower also keeps an empty layer from
    // starting a drag.
    mDragging = !mClosing && mTop > mLower && inCardArea(mStart);
    mDragIndex = mDragging ? mTop : -1;
    if (GMBaCayCard* card = cardAt(mDragIndex)) {
        card->stopAllActions();
        // The grip offset keeps the card from jumping to the finger, even when it is caught
        // halfway through its spring back.
        mOffset = card->getPosition() - mStart;
    }
    // The layer is modal: every touch is its own.
    return true;
}

void GMNan3Cay::onTouchMoved(eng::Touch* touch, eng::Event*)
{
    if (!mDragging) return;
    const eng::Vec2 point = convertToNodeSpace(touch->getLocation());
    mLast = point;
    const float side = point.x - mStart.x;
    // The first sideways movement fixes the direction for the whole drag. Starting at x 600, a
    // move to 610 gives +1; a later 590 makes side -10, the product turns negative and the bottom
    // card is wanted.
    if (mDirection == 0 && side != 0) mDirection = side > 0 ? 1.0f : -1.0f;
    // Back past the start: the top card goes home and the bottom card comes out the other way.
    const int want = mDirection != 0 && side * mDirection < 0 ? mLower : mTop;
    if (want != mDragIndex) {
        if (GMBaCayCard* left = cardAt(mDragIndex)) left->setPosition(mCentre);
        mDragIndex = want;
        if (GMBaCayCard* card = cardAt(mDragIndex)) {
            card->stopAllActions();
            // The other card lies at the centre, so its offset is taken from there and not from
            // the card just put back.
            mOffset = mCentre - mStart;
        }
    }
    if (GMBaCayCard* card = cardAt(mDragIndex)) card->setPosition(point + mOffset);
}

void GMNan3Cay::onTouchEnded(eng::Touch*, eng::Event*)
{
    if (!mDragging) return;
    mDragging = false;
    GMBaCayCard* card = cardAt(mDragIndex);
    const int dragged = mDragIndex;
    mDragIndex = -1;
    if (!card) return;
    const eng::Vec2 at = card->getPosition();
    // Sideways distance counts both ways, but vertically only an upward pull takes the card out.
    const bool out = std::fabs(at.x - mCentre.x) >= kOutX || at.y >= mCentre.y + kOutY;
    if (!out) {
        card->runAction(eng::MoveTo::create(kSpringSeconds, mCentre));
        return;
    }
    movePockerFinish(dragged);
    if (dragged == mTop)
        --mTop;
    else
        ++mLower;
    // From 0 and 2, two cards out in any order leave the ends equal.
    if (mTop != mLower) return;
    // One card left: it takes its place too, and the spread hand closes a moment later.
    movePockerFinish(mTop);
    mClosing = true;
    runAction(eng::Sequence::create(eng::DelayTime::create(kCloseDelay), eng::CallFunc::create([this] { closeLayerNanBai(); })));
}

void GMNan3Cay::movePockerFinish(int i)
{
    GMBaCayCard* card = cardAt(i);
    if (!card) return;
    card->stopAllActions();
    card->runAction(eng::MoveTo::create(kMoveOutSeconds, fanPlace(i)));
}

void GMNan3Cay::closeLayerNanBai()
{
    // The call-back may drop the last reference to the layer, and it may replace mClose while
    // running; the reference and the local copy outlive both.
    eng::RefPtr<GMNan3Cay> keep(this);
    if (CloseCallback close = mClose) close(this);
    removeFromParent();
}
