/*
 * Adds a draggable cover and a deal animation to the table card. A touch is taken only while the
 * cover shows; moves pull it down, and the end of the touch either springs it back or hides it and
 * reports the peel. The cover starts hidden, so showMask must bring it up before a peel is
 * possible.
 */
#include "Classes/betting/GMBaCayCard.h"

#include "Classes/core/GMCommon.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/actions/Actions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"

GMBaCayCard* GMBaCayCard::create()
{
    auto* card = new GMBaCayCard();
    return eng::autoreleaseIfInitialized(card, card->init());
}

bool GMBaCayCard::init()
{
    if (!GMCard::init()) return false;
    const bool moneyOne = GMCommon::getInstance()->mMe.mMoneyType != 0;
    mCover = GMDialogParts::sprite(kKeyCards, moneyOne ? "poker0a.png" : "poker0b.png");
    mCover->setPosition(mCoverRest);
    mCover->setVisible(false);
    addChild(mCover, 10);
    IsShow = false;
    IsDim = false;

    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    IsNanBai = false;
    return true;
}

bool GMBaCayCard::onTouchBegan(eng::Touch* touch, eng::Event*)
{
    // Refusing the touch here leaves it to other listeners, although this one swallows the touches
    // it takes.
    return mCover->isVisible() && getBoundingBox().containsPoint(touch->getLocation());
}

void GMBaCayCard::onTouchMoved(eng::Touch* touch, eng::Event*)
{
    // Only the downward part of a move pulls the cover; it never rises above its rest.
    const float dy = touch->getDelta().y;
    if (dy < 0) mCover->setPositionY(mCover->getPositionY() + dy);
}

void GMBaCayCard::onTouchEnded(eng::Touch* touch, eng::Event*)
{
    const float dy = touch->getLocation().y - touch->getStartLocation().y;
    const float h = getBoundingBox().size.height;
    // A cover pulled past the whole card is off it, however the finger came back: a peel too.
    const bool offTheCard = mCover->getPositionY() < -h;
    // With a card 100 high, a drag ending 60 below its start springs back and one ending 70 below
    // peels.
    if (!offTheCard && dy > -kPeelShare * h) {
        mCover->stopAllActions();
        mCover->runAction(eng::MoveTo::create(kSpringSeconds, mCoverRest));
        return;
    }
    mCover->setVisible(false);
    if (IsNanBai) return;  // reported once per card
    IsNanBai = true;
    // Called through a local copy, so the function object lives on even if the call-back replaces
    // NanBai or lets go of the card.
    if (std::function<void()> peeled = NanBai) peeled();
}

void GMBaCayCard::runDistribute(const eng::Vec2& from, const eng::Vec2& to, float delay, float scale)
{
    setVisible(true);
    // A card dealt again in mid-flight must not follow two moves at once.
    stopAllActions();
    setPosition(from);
    // After the delay the move and the scaling run side by side for 0.4 seconds; the scaling
    // starts from whatever scale the card has.
    runAction(eng::Sequence::create(eng::DelayTime::create(delay),
                                    eng::Spawn::create(eng::MoveTo::create(0.4f, to), eng::ScaleTo::create(0.4f, scale))));
}

void GMBaCayCard::runEffectdistributeFor_Me(const eng::Vec2& from, const eng::Vec2& to, float delay)
{
    show();
    runDistribute(from, to, delay, 0.7f);
}

void GMBaCayCard::runEffectdistributeFor_Guest(const eng::Vec2& from, const eng::Vec2& to, float delay)
{
    hiden();
    runDistribute(from, to, delay, 0.5f);
}

// Changes the look and the flag together, whereas setIsDim touches the flag alone.
void GMBaCayCard::dimCard(bool on)
{
    enableShadown(on);
    IsDim = on;
}

void GMBaCayCard::showMask(bool on)
{
    if (mCover) mCover->setVisible(on);
}

// Puts the cover back but leaves IsNanBai as it is; a card used again reports no peel until
// setIsNanBai(false) is called.
void GMBaCayCard::resetMask()
{
    mCover->stopAllActions();
    mCover->setPosition(mCoverRest);
    mCover->setVisible(false);
}
