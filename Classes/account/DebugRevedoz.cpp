#include "Classes/account/DebugRevedoz.h"

#include "Classes/core/GMCommon.h"

double DebugRevedoz::kVATStranfer = 0;
int DebugRevedoz::kScaleStranferBOM_TO_MIN = 0;
double DebugRevedoz::kMinStranfer = 0;

std::vector<RevedozValue2> DebugRevedoz::mData1;
std::vector<RevedozValue2> DebugRevedoz::mData2;
std::vector<RevedozValue2> DebugRevedoz::mData3_1;
std::vector<RevedozValue2> DebugRevedoz::mData3_2;

void DebugRevedoz::clearAllData()
{
    mData1.clear();
    mData2.clear();
    mData3_1.clear();
    mData3_2.clear();
    // The reserve an item list set belongs to the account that received it.
    GMCommon::getInstance()->mExchangeReserve = kStartReserve;
}
