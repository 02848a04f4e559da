// The profile record handed to the profile panels: who the player is and what they hold.
#pragma once

#include <string>

struct GMUserInfoData
{
    double userId = 0;
    std::string name;
    double money1 = 0;  // first balance ("boom")
    double money2 = 0;  // second balance ("xu")
    int value1 = 0;
    int value2 = 0;
    int value3 = 0;
    int value4 = 0;
    std::string phone;
    std::string avatar;
};
