// Reads the configuration value "mn_data" into the four mini-game switches, one mapping for every
// reader (game selection's mini-game tiles, the launcher's menu and its automatic Tai Xiu).
#pragma once

#include <array>
#include <string>

class GMMiniDataMapping
{
public:
    // Which part of "mn_data" switches which game.
    enum Switch { kTaiXiu = 0, kBauCua = 1, kMiniPoker = 2, kNongTrai = 3, kSwitchCount = 4 };

    // Exactly four parts split at ","; part i switches its game on when it reads as an integer
    // above 0. Any other number of parts leaves all four on.
    static std::array<bool, kSwitchCount> switches(const std::string& miniData);
    // The same for the value kept with the configuration (GMSupport::getMiniDataValue).
    static std::array<bool, kSwitchCount> switches();
    static bool isOn(Switch which) { return switches()[which]; }
};
