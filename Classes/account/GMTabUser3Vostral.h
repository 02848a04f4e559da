// The tab button of most account panels (profile, exchange, top-up, safe box, leaderboards, help):
// the wide tab pictures, a white title dimmed while closed.
#pragma once

#include "Classes/account/GMTabUser3.h"

class GMTabUser3Vostral : public GMTabUser3
{
public:
    static GMTabUser3Vostral* create();

protected:
    GMTabUser3Vostral();
};
