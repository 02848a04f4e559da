// How the profile panels write a player's name, phone and balances.
#pragma once

#include <string>

class GMProfileText
{
public:
    // At most the first 15 bytes of the name, never cutting a UTF-8 character in two.
    static std::string shortName(const std::string& name);
    // The phone without its last three characters, then "***"; "******" for none; a phone of
    // three characters or fewer as it is.
    static std::string maskPhone(const std::string& phone);
    // Whole amounts with dot thousands separators below 999999999999, the suffix form above.
    static std::string convertMoney(double amount);
};
