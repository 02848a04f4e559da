#include "Classes/screens/GMMiniDataMapping.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMSupport.h"

#include <cstdlib>

std::array<bool, GMMiniDataMapping::kSwitchCount> GMMiniDataMapping::switches(const std::string& miniData)
{
    std::array<bool, kSwitchCount> on{true, true, true, true};
    std::vector<std::string> parts = GMCommon::splitString(miniData, ",");
    if (parts.size() != kSwitchCount) return on;
    // strtol reads a leading integer and gives 0 for text, so "abc" switches its game off.
    for (size_t i = 0; i < kSwitchCount; ++i) on[i] = std::strtol(parts[i].c_str(), nullptr, 10) > 0;
    return on;
}

std::array<bool, GMMiniDataMapping::kSwitchCount> GMMiniDataMapping::switches()
{
    return switches(GMSupport::getInstance()->getMiniDataValue());
}
