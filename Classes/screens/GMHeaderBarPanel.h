// What the header bar asks of the account panels it opens (profile, top-up, chip store, cash-out,
// help, missions, and the promotions panel of its bottom popups). The panels implement it; a panel
// node without it is only made visible.
#pragma once

#include <functional>
#include <vector>

#include "Classes/account/GMMissionLobbyData.h"
#include "Classes/account/GMUserInfoData.h"

class GMHeaderBarPanel
{
public:
    virtual ~GMHeaderBarPanel() = default;

    virtual void show() = 0;
    // The cash-out panel opened straight on its fourth tab.
    virtual void ShowWithTabDly() { show(); }
    virtual void changeDisplayMoney(double money1, double money2) {}
    // The profile panel: the record it is built from, then its mission tab's rows.
    virtual void setUserInfo(const GMUserInfoData& profile) {}
    virtual void setEventMissionTabData(const std::vector<GMMissionLobbyData>& rows) {}
    // The promotions panel's way to the top-up and the cash-out panels.
    virtual void setCbDidizi(std::function<void()> callback) {}
    virtual void setCbRevedoz(std::function<void()> callback) {}
};
