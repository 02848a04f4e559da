// The Bau Cua ranking popup: the Tai Xiu ranking popup under Bau Cua's node name.
#pragma once

#include "Classes/minigames/TaiXiuPopupRank.h"

class BAUCUAPopupRank : public TaiXiuPopupRank
{
public:
    static constexpr char kName[] = "baucua_popup_rank";

    static BAUCUAPopupRank* make()
    {
        auto* popup = new BAUCUAPopupRank();
        popup->autorelease();
        return popup;
    }

protected:
    BAUCUAPopupRank() = default;
};
