// The one reading of the configuration value "mn_data" shared by game selection and the mini-game
// launcher: four comma-separated numbers, one per mini game, a game on while its number is 1 or more.
#pragma once

#include <array>
#include <string>

class GMMiniDataSwitches
{
public:
    // Position of each game in "mn_data": Tai Xiu 0, Bau Cua 1, mini poker 2 (3 is reserved).
    static constexpr int kTaiXiu = 0;
    static constexpr int kBauCua = 1;
    static constexpr int kMiniPoker = 2;

    // All on unless the text has exactly four parts; then part i switches game i.
    static std::array<bool, 4> read(const std::string& mnData);
    // The position of a mini-game zone (101, 102, 103) in "mn_data", or -1 for any other zone.
    static int indexOfZone(int zone);
    // Whether the configured "mn_data" lets the mini-game zone open; false for any other zone.
    static bool isZoneOn(int zone);
};
