// The exchange and transfer panel. Its class-wide transfer values are written by the token-login
// reply and read by the transfer tab; its item lists stay cached across screens until a new login.
#pragma once

#include "Classes/account/RevedozValue2.h"

#include <vector>

class DebugRevedoz
{
public:
    static double kVATStranfer;           // share the server keeps of a transfer
    static int kScaleStranferBOM_TO_MIN;  // rate between the two currencies in a transfer
    static double kMinStranfer;           // smallest amount that may be transferred

    // The last item lists of kinds 1 to 4, kept so that reopening a tab needs no new request.
    static std::vector<RevedozValue2> mData1;
    static std::vector<RevedozValue2> mData2;
    static std::vector<RevedozValue2> mData3_1;
    static std::vector<RevedozValue2> mData3_2;

    // The cash reserve until the first item list of a login sets it.
    static constexpr int kStartReserve = 50000;

    // Empties the four cached lists and puts the cash reserve back to its start, so that a new
    // login never sees another account's lists or is held to its reserve.
    static void clearAllData();
};
