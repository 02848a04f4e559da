/*
 * Moves a spark sprite across a picture that serves both as the stencil and as a child below the
 * spark. After create, initWith2Sprite sets up the sprites and the size, then starts the sweep
 * chosen by the kind. The sweeps take their end points from that stored size and repeat until
 * their action is stopped.
 */
#include "Classes/core/GMClippingNodeSword.h"

#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Place.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr float kStencilThreshold = 0.05f;

}  // namespace

GMClippingNodeSword* GMClippingNodeSword::create()
{
    auto* sweep = new GMClippingNodeSword();
    return eng::autoreleaseIfInitialized(sweep, sweep->init());
}

void GMClippingNodeSword::initWith2Sprite(eng::Sprite* sprite, float moveTime, float pauseTime, int kind)
{
    if (!sprite) return;
    setStencil(sprite);
    setAlphaThreshold(kStencilThreshold);
    addChild(sprite, 1);
    mSword = GMImageManager::getInstance()->sprite(kKeyRes, "res_spark.png");
    if (mSword) addChild(mSword.get(), 2);
    // Stored before the switch because the sweeps read the width from it; a size still at zero
    // would leave the spark nowhere to travel.
    mBannerSize = sprite->getContentSize();
    setContentSize(mBannerSize);
    switch (kind) {
    case TYPE_REVERSE: runActionREVERSE(moveTime, pauseTime); break;
    case TYPE_SEQUENCE_LEFT: runActionSEQUENCE_LEFT(moveTime, pauseTime); break;
    case TYPE_SEQUENCE_RIGHT: runActionSEQUENCE_RIGHT(moveTime, pauseTime); break;
    default: break;
    }
}

void GMClippingNodeSword::runActionREVERSE(float moveTime, float pauseTime)
{
    if (!mSword) return;  // the missing spark has been logged; nothing sweeps
    const float w = mBannerSize.width;
    mSword->setPosition(-w, 0.0f);
    // For a width of 200 the spark goes from -200 to 200, waits, then returns to -200. The next
    // round starts at once, so the pause falls only on the right side.
    mSword->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::MoveTo::create(moveTime, eng::Vec2(w, 0.0f)), eng::DelayTime::create(pauseTime),
        eng::MoveTo::create(moveTime, eng::Vec2(-w, 0.0f)))));
}

void GMClippingNodeSword::runActionSEQUENCE_LEFT(float moveTime, float pauseTime)
{
    runOneWay(moveTime, pauseTime, -mBannerSize.width, mBannerSize.width);
}

void GMClippingNodeSword::runActionSEQUENCE_RIGHT(float moveTime, float pauseTime)
{
    runOneWay(moveTime, pauseTime, mBannerSize.width, -mBannerSize.width);
}

void GMClippingNodeSword::runOneWay(float moveTime, float pauseTime, float from, float to)
{
    if (!mSword) return;
    mSword->setPosition(from, 0.0f);
    // Place jumps back without a visible return trip, and the delay comes after it, so the spark
    // waits at its starting side. The first pass begins without a pause.
    mSword->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::MoveTo::create(moveTime, eng::Vec2(to, 0.0f)), eng::Place::create(eng::Vec2(from, 0.0f)),
        eng::DelayTime::create(pauseTime))));
}
