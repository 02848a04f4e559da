/*
 * Decides which pick game a bonus text opens, reads the texts of the two boards, and keeps the
 * turn rules of the countdown and the double-up, all without touching a screen. choose comes first
 * and removes the prefix of themes 64 and 65, leaving a text in the form parse61 or parse63 reads.
 * A text of the wrong shape is not an error here: it gives no game, or a result whose playable()
 * is false.
 */
#include "Classes/slots/SlotBonusRules.h"

#include "Classes/core/GMCommon.h"

#include <cstdio>

namespace SlotBonusRules {
namespace {

std::vector<std::string> split(const std::string& text, const char* at) { return GMCommon::splitString(text, at); }

}  // namespace

Bonus61 parse61(const std::string& text)
{
    Bonus61 bonus;
    const std::vector<std::string> parts = split(text, "|");
    if (parts.size() != 2) return bonus;
    bonus.twoParts = true;
    bonus.multiplier = GMCommon::strToInt(parts[1]);
    for (const std::string& record : split(parts[0], ";")) {
        const std::vector<std::string> values = split(record, ",");
        // A record without exactly four values is skipped and the rest are still read. The first
        // value is not used: "7,220,1,5000" becomes type 220, count 1, money 5000.
        if (values.size() != 4) continue;
        SlotMiniGameData outcome;
        outcome.type = GMCommon::strToInt(values[1]);
        outcome.count = GMCommon::strToInt(values[2]);
        outcome.money = GMCommon::strTodouble(values[3]);
        if (outcome.money > 0) ++bonus.plays;
        bonus.outcomes.push_back(outcome);
    }
    return bonus;
}

int pictureOfType(int type)
{
    switch (type) {
    case kRaise: return 0;
    case kMoney: return 1;
    case 201: return 2;
    case 202: return 3;
    default: return 4;
    }
}

Bonus63 parse63(const std::string& text)
{
    Bonus63 bonus;
    const std::vector<std::string> parts = split(text, "|");
    if (parts.size() != 2) return bonus;
    bonus.twoParts = true;
    for (const std::string& record : split(parts[0], ";")) {
        const std::vector<std::string> values = split(record, ",");
        if (values.size() == 3) bonus.values.push_back(GMCommon::strTodouble(values[2]));
    }
    // The stop value is added even when no record was read, which is why playable() asks for more
    // than one value.
    bonus.values.push_back(kStopValue);
    const std::vector<std::string> multipliers = split(parts[1], ":");
    if (multipliers.size() != 2) return bonus;
    bonus.chosen = GMCommon::strToInt(multipliers[1]);
    for (const std::string& m : split(multipliers[0], ","))
        if (!m.empty()) bonus.multipliers.push_back(GMCommon::strToFloat(m));
    // The index can be checked only once the list is read: "1,1.5,2:5" has three multipliers, so 5
    // falls back to 0.
    if (bonus.chosen < 0 || bonus.chosen >= static_cast<int>(bonus.multipliers.size())) bonus.chosen = 0;
    return bonus;
}

// Integer division puts the middle at (n - 1) / 2: four boxes get -1, 0, 1, 2 and five get -2 to
// 2.
int multiplierOffset(int k, int n) { return k - (n - 1) / 2; }

std::string multiplierText(float multiplier)
{
    char text[32];
    std::snprintf(text, sizeof text, "x%.1f", static_cast<double>(multiplier));
    return text;
}

// Compares positions, not values, so an equal multiplier in another box is kept: 2, 2, 3 with the
// first chosen leaves 2, 3.
std::vector<float> otherMultipliers(const Bonus63& bonus)
{
    std::vector<float> others;
    for (size_t i = 0; i < bonus.multipliers.size(); ++i)
        if (static_cast<int>(i) != bonus.chosen) others.push_back(bonus.multipliers[i]);
    return others;
}

Choice choose(int theme, const std::string& bonus)
{
    Choice choice;
    if (bonus.empty()) return choice;
    if (theme == 61 || theme == 62) return {Game::Board24, bonus};
    if (theme == 63) return {Game::Board12, bonus};
    if (theme != 64 && theme != 65) return choice;
    const std::vector<std::string> parts = split(bonus, "$");
    if (parts.size() != 2) return choice;
    const std::string& number = parts[0];
    // The prefix must be a single character, so "2$abc" opens the ladder with "abc" while "12$abc"
    // opens nothing.
    if (number.size() != 1) return choice;
    switch (number[0]) {
    case '1': return {Game::Board12, parts[1]};
    case '2': return {Game::Ladder, parts[1]};
    case '3': return {Game::Board24, parts[1]};
    default: return choice;
    }
}

void Countdown::start()
{
    mRunning = true;
    mSeconds = 15;
    mIdle = 0;
}

void Countdown::tap()
{
    mRunning = false;
    mIdle = 0;
}

// Serves as two clocks in one: while stopped it counts idle seconds, while running it counts down.
bool Countdown::tick(bool remaining)
{
    if (!mRunning) {
        // The fifth idle tick only restarts the clock at 15; the tick after it is the first to
        // count, giving 14.
        if (++mIdle >= 5) start();
        return false;
    }
    // With nothing left to reveal the seconds stand still and the game is not ended from here.
    if (!remaining) return false;
    --mSeconds;
    if (mSeconds < 1) {
        // Stopped before true is returned, so the end is reported once per run, on the fifteenth
        // counted tick.
        mRunning = false;
        return true;
    }
    return false;
}

// A lost amount ends the turn whatever is left. Otherwise 5000 with 2 left lights the buttons, and
// 5000 with 0 left ends without being a loss.
X2Opened openX2(double amount, int left)
{
    X2Opened opened;
    if (amount <= 0) {
        opened.lost = true;
        opened.ends = true;
        return opened;
    }
    opened.ends = left <= 0;
    opened.enableButtons = !opened.ends;
    return opened;
}

}  // namespace SlotBonusRules
