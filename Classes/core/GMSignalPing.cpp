/*
 * Shows connection quality as a picture chosen by the time since the last counted ping. sendPing
 * starts the count, update raises the level as seconds pass, and resetSignal ends the count and
 * queues the next ping after a pause. A separate timer sends extra pings while the level is at its
 * worst.
 */
#include "Classes/core/GMSignalPing.h"

#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMReconnectBase.h"
#include "Classes/core/GMSendData.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

// Shared by all indicators, so a newly created one opens with the last level shown.
int GMSignalPing::mState = 0;

GMSignalPing* GMSignalPing::create()
{
    auto* indicator = new GMSignalPing();
    return eng::autoreleaseIfInitialized(indicator, indicator->init());
}

bool GMSignalPing::init()
{
    if (!eng::Node::init()) return false;
    mPicture = eng::Sprite::create();
    addChild(mPicture.get());
    // Called directly because setSignalState would return early on an unchanged level and leave
    // the picture without a frame.
    showLevel(mState);
    sendPing();
    scheduleUpdate();
    schedule([this](float dt) { updateState3_5s(dt); }, kCheckSeconds, kCheckKey);
    return true;
}

void GMSignalPing::showLevel(int level)
{
    // A missing frame is logged by the image manager and leaves the picture empty.
    mPicture->setSpriteFrame(
        GMImageManager::getInstance()->spriteFrame(kKeyRes, eng::stringFormat("res_wifi_%d.png", level)));
}

void GMSignalPing::sendPing()
{
    GMSendData::getInstance()->ping();
    // The reconnection policy measures its expiry on the monotonic clock, so the stamp is taken
    // there too.
    GMReconnectBase::getInstance()->setTimeEnterBackground(eng::Clock::monotonicMillis());
    mCounting = true;
    mElapsed = 0.0f;
}

void GMSignalPing::resetSignal()
{
    mElapsed = 0.0f;
    mCounting = false;
    // Drops a ping still waiting from an earlier reset, so repeated calls leave one pending.
    stopAllActions();
    runAction(eng::Sequence::create(eng::DelayTime::create(kNextPingSeconds),
                                    eng::CallFunc::create([this] { sendPing(); })));
}

void GMSignalPing::update(float dt)
{
    if (!mCounting) return;
    mElapsed += dt;
    // Covers 3 seconds and more; 2.5 seconds gives level 2.
    int level = kMaxLevel;
    if (mElapsed < 1.0f) level = 0;
    else if (mElapsed < 2.0f) level = 1;
    else if (mElapsed < 3.0f) level = 2;
    setSignalState(level);
}

void GMSignalPing::setSignalState(int level)
{
    if (level == mState || level > kMaxLevel) return;
    mState = level;
    showLevel(level);
}

void GMSignalPing::updateState3_5s(float)
{
    // Bypasses sendPing so that the running count and its time stamp are not restarted.
    if (mState == kMaxLevel) GMSendData::getInstance()->ping();
}
