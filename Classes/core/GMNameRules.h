// The rules a chosen name must keep, shared by the registration and the display-name edit: no
// character outside the plain set, and no word of the banned list.
#pragma once

#include <string>

class GMNameRules
{
public:
    static constexpr char kRegisterConfigPath[] = "res_config/register_config.plist";

    // True when the name, in lower case, holds a word of the shipped list "listUserBanned" (or
    // "rc_"). A word found only as a piece of "long" does not ban: "long" is read as "log" and
    // the name is looked at again.
    static bool isBanned(const std::string& name);
    // True when the name, in lower case, holds a character other than the ASCII letters, the
    // digits, "_" and ".".
    static bool hasSpecialCharacter(const std::string& name);
};
