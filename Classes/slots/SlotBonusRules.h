// The bonus pick games and the double-up as rules without a screen: the bonus texts read into
// what each pick reveals, the game a themes-64-and-65 bonus opens, the countdown that reveals the
// rest when the player leaves the window idle, and the double-up turn.
#pragma once

#include <string>
#include <vector>

// One pre-decided outcome of the board of 24 boxes.
struct SlotMiniGameData
{
    double money = 0;
    int count = 0;  // not used
    int type = 0;   // 210 raises the multiplier, 220 is money, any other leads to the second board
};

namespace SlotBonusRules {

inline constexpr int kRaise = 210;
inline constexpr int kMoney = 220;
inline constexpr double kStopValue = -999;

// "outcomes|multiplier": records of four parts (id, type, count, money) joined by ";".
struct Bonus61
{
    bool twoParts = false;
    std::vector<SlotMiniGameData> outcomes;
    int multiplier = 0;
    int plays = 0;  // outcomes with money above 0
    // Something to reveal: the window plays; otherwise it closes at once.
    bool playable() const { return twoParts && !outcomes.empty(); }
};
Bonus61 parse61(const std::string& text);
// The picture index of an outcome's type ("tamgioi_daovang_item%d.png").
int pictureOfType(int type);

// "values|multipliers:chosen": value records of three parts (the third is the value) joined by
// ";", then the multipliers joined by ",".
struct Bonus63
{
    bool twoParts = false;
    std::vector<double> values;  // the records read, then the stop value
    std::vector<float> multipliers;
    int chosen = 0;              // an index outside the list reads as 0
    bool playable() const { return twoParts && values.size() > 1 && !multipliers.empty(); }
};
Bonus63 parse63(const std::string& text);
// The x offset, in box widths, of multiplier k of n: centred, the odd one out on the right.
int multiplierOffset(int k, int n);
// "x1.5"
std::string multiplierText(float multiplier);
// What the other boxes show after the pick: the multipliers in order without the chosen one.
std::vector<float> otherMultipliers(const Bonus63& bonus);

// Which pick game a spin's bonus text opens, and the text it receives.
enum class Game { None, Board24, Board12, Ladder };
struct Choice
{
    Game game = Game::None;
    std::string data;
};
// 61 and 62 play the board of 24, 63 the board of 12; 64 and 65 prefix the text with "n$": 1 the
// board of 12, 2 the ladder, 3 the board of 24. Another prefix, or not exactly one "$", is no bonus.
Choice choose(int theme, const std::string& bonus);

// The once-a-second clock of a pick game: 15 s to pick from the start; each pick stops it, and
// after 5 idle seconds it runs again from 15; at 0 the rest is revealed.
class Countdown
{
public:
    void start();
    void tap();
    void stop() { mRunning = false; }
    // One second passed; `remaining`: something is left to reveal. True when the game must end.
    bool tick(bool remaining);
    bool running() const { return mRunning; }
    int seconds() const { return mSeconds; }
    // The label is shown while it runs with seconds above 0.
    bool shown() const { return mRunning && mSeconds > 0; }

private:
    bool mRunning = false;
    int mSeconds = 0;
    int mIdle = 0;
};

// The double-up window after a box is opened.
struct X2Opened
{
    bool lost = false;            // amount 0 or less: the loss picture
    bool ends = false;            // the end sequence starts at once
    bool enableButtons = false;   // stop and double light up
};
// A negative count of double-ups left counts as none.
X2Opened openX2(double amount, int left);

}  // namespace SlotBonusRules
