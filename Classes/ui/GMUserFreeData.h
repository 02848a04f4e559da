// One player who is online and not at a table, as the free-players reply lists them.
#pragma once

#include <string>

struct GMUserFreeData
{
    double userId = 0;
    std::string name;
    double money = 0;
};
