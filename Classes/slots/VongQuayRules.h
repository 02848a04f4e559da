// What the lucky wheel reads and computes, without any widget: the information reply (spins, pot,
// the twelve prizes, the packages for sale), where each prize sits on the disc, the angle a spin
// stops at, where the package buttons go, and the spin count shown while a won extra spin turns.
#pragma once

#include "engine/base/Vec2.h"

#include <optional>
#include <string>
#include <vector>

struct VongQuayItemData
{
    int type = 0;  // 0 or 1: money; 2: one extra spin
    std::string title;
    std::string picture;  // address of the prize's picture
    int prizeId = 0;
    double value = 0;
};

struct VongQuayGetSpinData
{
    int spins = 0;  // also the key a purchase sends
    double price = 0;
};

namespace VongQuayRules {

constexpr int kPrizes = 12;
constexpr int kMaxPackages = 6;
constexpr float kSpinSeconds = 5.0f;
constexpr float kItemRadius = 130;

struct Info
{
    int spins = 0;
    double pot = 0;
    std::vector<VongQuayItemData> prizes;
    std::vector<VongQuayGetSpinData> packages;
};
// "2600": spins, -, pot | prizes | packages. Nothing for fewer than three parts.
std::optional<Info> parseInfo(const std::string& text);

// Prize n's place on a disc of that size and its turn (degrees, clockwise): prize 0 at the bottom,
// the others clockwise 30 degrees apart.
struct Placement
{
    eng::Vec2 at;
    float rotation = 0;
};
Placement placeItem(int n, float discWidth, float discHeight);
// The disc's final angle for wheel position i (0 to 11): several whole turns, then prize i under
// the needle; the rotate-to target is this less 4320.
float stopAngle(int i);
// The package buttons' centres (x from the background's centre, y), for up to six packages.
std::vector<eng::Vec2> packageLayout(int count, float centreX);

// The spin count on the button: the server's count, one lower while a won extra spin turns.
struct SpinCount
{
    int server = 0;       // as last told by the server
    bool extraTurning = false;
    int shown() const { return extraTurning ? server - 1 : server; }
};

}  // namespace VongQuayRules
