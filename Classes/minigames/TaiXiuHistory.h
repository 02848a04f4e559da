// The Tai Xiu results the window keeps, oldest first (the session, the total and the three dice of
// each, in four lists that run in parallel), and the row of dots on the window's panel that shows
// the newest of them: yellow for Xiu, red for Tai.
#pragma once

#include <functional>
#include <string>
#include <vector>

class GMButtonFrame;

namespace eng {
class Node;
}

class TaiXiuHistory
{
public:
    static constexpr int kDots = 19;
    static constexpr size_t kLimit = 119;  // above this many entries a result first drops 20
    static constexpr size_t kDropped = 20;

    // The dots on the panel, hidden until there are results; a tap on one calls `onDot` with it
    // (its tag is the index of its entry).
    void buildDots(eng::Node* panel, std::function<void(eng::Node*)> onDot);
    // The history text of the round information: groups of five fields (an unread one, the three
    // dice, the session), the last group the oldest. A text that is not whole groups empties the
    // lists; a group with a die outside 1..6 is dropped.
    void read(const std::string& text);
    // One shown result, at the newest end.
    void append(double session, const int dice[3]);
    // The dots show the newest results, the newest at the right.
    void showDots();

    bool empty() const { return mTotals.empty(); }
    const std::vector<double>& sessions() const { return mSessions; }
    const std::vector<int>& totals() const { return mTotals; }
    const std::vector<int>& dice(int die) const { return mDice[die < 0 || die > 2 ? 0 : die]; }
    const std::vector<GMButtonFrame*>& dots() const { return mDots; }

private:
    std::vector<double> mSessions;
    std::vector<int> mTotals;
    std::vector<int> mDice[3];
    std::vector<GMButtonFrame*> mDots;  // plain references: the panel owns them
};
