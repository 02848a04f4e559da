// A slot game's jackpot (the full-screen slot's and the floating slots' pots): asked for at once
// and then every 2 s of frames, and shown by one rule: a value already shown writes nothing, a
// new one counts up from the value shown, or is written straight when none was (the first value,
// a room change).
#pragma once

#include <functional>

namespace eng {
class Node;
}

class SlotPot
{
public:
    static constexpr float kPollSeconds = 2.0f;

    // `ask` sends the game's jackpot request.
    void setAsk(std::function<void()> ask) { mAsk = std::move(ask); }
    // Asks now; the next request follows 2 s later.
    void askNow();
    // The frame's time: asks once 2 s have gathered.
    void tick(float seconds);

    // Shows `value` on a TTF or bitmap-font label showing `shown`; false when there was nothing to do.
    static bool show(eng::Node* label, double shown, double value, bool animate);

private:
    std::function<void()> mAsk;
    float mClock = 0;
};
