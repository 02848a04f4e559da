// What the launcher hands to a floating mini slot (games 20 and 21): the replies "220", "221" and
// "224" that arrive on the launcher's screen while the slot window is open.
#pragma once

#include <string>

class GMMiniSlotWindow
{
public:
    virtual ~GMMiniSlotWindow() = default;

    // "220": the three jackpot amounts joined by "," and the player's money.
    virtual void onGMEventSubscribe(const std::string& jackpots, double money) = 0;
    // "221": the spin reply's success flag and its whole field text.
    virtual void onGMEventQuay(bool success, const std::string& fields) = 0;
    // "224": the three jackpot amounts joined by ",".
    virtual void onGMEventUpdateHu(const std::string& jackpots) = 0;
};
