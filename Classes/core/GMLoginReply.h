// Reads the main server's token-login reply ("1000") into the player's record and the transfer
// values of the exchange panel. Missing trailing fields read as empty or 0, but the two balances
// follow the own-balance rule (missing or not finite keeps the held value, below 0 reads 0).
#pragma once

#include <string>

struct GM_ME_Data;

class GMLoginReply
{
public:
    // The reply's field text (success flag set).
    static void read(const std::string& fields, GM_ME_Data& me);
};
