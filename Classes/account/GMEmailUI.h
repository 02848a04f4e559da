// The mail panel. Its inbox list is class-wide so that the badges of every screen count the same
// mails; a new login empties it.
#pragma once

#include "Classes/account/GM_EMAIL_DATA.h"

#include <vector>

class GMEmailUI
{
public:
    // The inbox in the server's order.
    static std::vector<GM_EMAIL_DATA> mVecData;
};
