/*
 * Turns the configured comma-separated text into four on/off flags and answers zone questions by
 * mapping the zone to its position in that text.
 */
#include "Classes/screens/GMMiniDataSwitches.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMSupport.h"

std::array<bool, 4> GMMiniDataSwitches::read(const std::string& mnData)
{
    std::array<bool, 4> on{true, true, true, true};
    std::vector<std::string> parts = GMCommon::splitString(mnData, ",");
    if (parts.size() != on.size()) return on;
    for (size_t i = 0; i < on.size(); ++i) on[i] = GMCommon::strToInt(parts[i]) >= 1;
    return on;
}

int GMMiniDataSwitches::indexOfZone(int zone)
{
    switch (zone) {
    case 101: return kTaiXiu;
    case 102: return kBauCua;
    case 103: return kMiniPoker;
    default: return -1;
    }
}

bool GMMiniDataSwitches::isZoneOn(int zone)
{
    int index = indexOfZone(zone);
    // The index test comes first, so -1 for an unmapped zone never subscripts the array.
    return index >= 0 && read(GMSupport::getInstance()->getMiniDataValue())[index];
}
