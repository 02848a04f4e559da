// A panel for the registry's panel slots that records how it was made and what its screen asked
// of it: the header bar's account-panel calls and the table's player-card call.
#pragma once

#include "Classes/core/GMBaseScene.h"
#include "Classes/screens/GMHeaderBarPanel.h"
#include "Classes/tables/GMTablePlayerCard.h"
#include "engine/scene/Node.h"

#include <functional>
#include <utility>
#include <vector>

namespace testsupport {

class TestPanel : public eng::Node, public GMHeaderBarPanel, public GMTablePlayerCard
{
public:
    static TestPanel* create()
    {
        auto* p = new TestPanel();
        return eng::autoreleaseIfInitialized(p, p->init());
    }
    void show() override { ++shows; }
    void ShowWithTabDly() override { ++tabShows; }
    void changeDisplayMoney(double a, double b) override { money = {a, b}; }
    void setUserInfo(const GMUserInfoData& p) override { profile = p; }
    void setEventMissionTabData(const std::vector<GMMissionLobbyData>& r) override { rows = r; }
    void setCbDidizi(std::function<void()> cb) override { topUp = std::move(cb); }
    void setCbRevedoz(std::function<void()> cb) override { cashOut = std::move(cb); }
    void setPlayer(const GMUserInfoData& p, bool kick, double table) override
    {
        profile = p;
        mayKick = kick;
        tableId = table;
    }

    int shows = 0, tabShows = 0;
    std::pair<double, double> money{-1, -1};
    GMUserInfoData profile;
    std::vector<GMMissionLobbyData> rows;
    std::function<void()> topUp, cashOut;
    bool mayKick = false;   // the player card's kick button
    double tableId = 0;     // the table the player card is about
    GMBaseScene* scene = nullptr;  // what it was made for
    size_t badges = 0;             // how many badge labels it was given
};

}  // namespace testsupport
