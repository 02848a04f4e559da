/*
 * Runs a countdown as a chain of one-shot actions: restart() schedules tick(), and tick()
 * schedules its successor through restart() unless the count has run out or the drift guard has
 * fired. mServerSeconds is read here but not written, so it must be kept current from outside.
 */
#include "Classes/minigames/MiniRoundClock.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/core/SFSConnectionMiniGame.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Node.h"

#include <cstdlib>
#include <utility>

void MiniRoundClock::attach(eng::Node* owner, Hooks hooks)
{
    mOwner = owner;
    mHooks = std::move(hooks);
}

void MiniRoundClock::restart()
{
    if (!mOwner) return;
    mOwner->stopAllActions();
    mOwner->runAction(eng::Sequence::create(eng::DelayTime::create(kTickSeconds), eng::CallFunc::create([this] { tick(); })));
}

void MiniRoundClock::resync(int serverSeconds)
{
    // With the count at 20, server seconds of 19 change nothing, while 18 are taken over.
    if (std::abs(mCountdown - serverSeconds) > 1) mCountdown = serverSeconds;
    if (mStopped) {
        mCountdown = serverSeconds;
        restart();
    }
}

void MiniRoundClock::tick()
{
    if (mHooks.ticked) mHooks.ticked();
    // A count of 1 still drops to 0 and is reported; the tick after that lands here and ends the
    // chain.
    if (mCountdown < 1) {
        if (mHooks.atZero) mHooks.atZero();
        return;
    }
    --mCountdown;
    SFSConnectionMiniGame* connection = SFSConnectionMiniGame::getInstance();
    if (mHooks.guarded && mHooks.guarded() && std::abs(mServerSeconds - mCountdown) > kWatchdogSeconds &&
        connection->isConnected()) {
        // No updates are arriving: the connection is given up and the window subscribes anew.
        mStopped = true;
        connection->setIsLogin(false);
        MiniGameManager::getInstance()->setNeedSubscribeTaiXiu(true);
        GMExtensionResponse::getInstance()->onExtensionResponse(GMJsonMessage(EVENT_CONNECT_LOST));
        return;
    }
    if (mHooks.counted) mHooks.counted(mCountdown);
    restart();
}
