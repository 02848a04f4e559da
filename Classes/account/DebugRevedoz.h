// The exchange and transfer panel. Its class-wide transfer values are written by the token-login
// reply and read by the transfer tab.
#pragma once

class DebugRevedoz
{
public:
    static double kVATStranfer;           // share the server keeps of a transfer
    static int kScaleStranferBOM_TO_MIN;  // rate between the two currencies in a transfer
    static double kMinStranfer;           // smallest amount that may be transferred
};
