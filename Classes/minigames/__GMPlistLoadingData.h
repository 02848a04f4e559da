// One sheet load still to be made by a mini-game window: the property-list file and the key the
// image manager keeps it under.
#pragma once

#include <string>

struct __GMPlistLoadingData
{
    __GMPlistLoadingData(std::string file, std::string key) : mFile(std::move(file)), mKey(std::move(key)) {}

    std::string mFile;
    std::string mKey;
};
