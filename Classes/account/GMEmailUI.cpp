#include "Classes/account/GMEmailUI.h"

std::vector<GM_EMAIL_DATA> GMEmailUI::mVecData;
