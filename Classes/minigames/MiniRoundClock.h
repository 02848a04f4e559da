// The one-second round clock of the Tai Xiu and Bau Cua windows: counts the betting seconds down on
// the window's node, follows the server's seconds when they drift, and while betting takes a count
// more than five seconds away from the server's as a lost mini-game connection: it reports the loss
// once and stops until the next betting update starts it again.
#pragma once

#include <functional>

namespace eng {
class Node;
}

class MiniRoundClock
{
public:
    static constexpr int kWatchdogSeconds = 5;
    static constexpr float kTickSeconds = 1.0f;

    struct Hooks
    {
        // First thing on every tick.
        std::function<void()> ticked;
        // Whether the drift guard applies (betting is open).
        std::function<bool()> guarded;
        // The tick that finds the count at 0 or below: the window replays a result it held back.
        std::function<void()> atZero;
        // After each counted second, before the next tick is scheduled.
        std::function<void(int)> counted;
    };

    // The window whose node runs the ticks; the clock lives inside that window.
    void attach(eng::Node* owner, Hooks hooks);
    // Stops every action of the window and schedules one tick a second from now.
    void restart();
    // A betting update's seconds: a count more than a second off takes them, and a clock the drift
    // guard stopped starts again from them.
    void resync(int serverSeconds);

    int mCountdown = 0;
    int mServerSeconds = 0;
    // Set when the drift guard stopped the clock; the round's information clears it.
    bool mStopped = false;

private:
    void tick();

    eng::Node* mOwner = nullptr;  // not owned: the window holds the clock
    Hooks mHooks;
};
