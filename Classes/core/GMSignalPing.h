// The connection-signal indicator: pings the main connection, counts the seconds until the reply
// and shows the signal level for them; the level is shared by every indicator of the process.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace eng {
class Sprite;
}

class GMSignalPing : public eng::Node
{
public:
    static constexpr float kNextPingSeconds = 5.0f;  // after a reply
    static constexpr float kCheckSeconds = 5.0f;     // extra pings while the level is 3
    static constexpr int kMaxLevel = 3;
    static constexpr char kCheckKey[] = "updateState3_5s";

    // The signal level 0 (best) to 3, kept across screens.
    static int mState;

    static GMSignalPing* create();
    // Shows the shared level, pings at once and starts the count and the 5-s check.
    bool init() override;
    void update(float dt) override;

    // The ping that starts a count; it also restamps the reconnection clock.
    void sendPing();
    // The ping reply: the count stops (the level stays) and the next ping follows 5 s later.
    void resetSignal();
    // Levels above 3 and the level already shown are ignored.
    void setSignalState(int level);
    // While the level is 3: one more ping, without restarting the count or restamping the clock.
    void updateState3_5s(float dt);

    bool isCounting() const { return mCounting; }
    float getElapsed() const { return mElapsed; }
    eng::Sprite* getPicture() const { return mPicture.get(); }

protected:
    GMSignalPing() = default;

private:
    void showLevel(int level);

    eng::RefPtr<eng::Sprite> mPicture;
    float mElapsed = 0.0f;
    bool mCounting = false;
};
