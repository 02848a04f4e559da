#include "Classes/account/DebugRevedoz.h"

double DebugRevedoz::kVATStranfer = 0;
int DebugRevedoz::kScaleStranferBOM_TO_MIN = 0;
double DebugRevedoz::kMinStranfer = 0;
