// The leaderboards: two or three boards behind tab buttons, each asked for with "120" the first
// time its tab opens (and again while it holds no rows). The lobby's rank button opens it.
#pragma once

#include "Classes/account/GMLargePanel.h"
#include "engine/base/Vector.h"

class GMJsonMessage;
class GMRankLayer3;
class GMTabUser3Vostral;

class GMRank3UI : public GMLargePanel
{
public:
    static constexpr int kBoards = 5;

    static GMRank3UI* create(GMBaseScene* scene);
    ~GMRank3UI() override;
    bool init(GMBaseScene* scene) override;
    // Fills the registry's "GMRank3UI" panel slot.
    static void registerInRegistry();

    void onEnter() override;

    void onClickTab(GMTabUser3Vostral* tab);
    void Open(GMTabUser3Vostral* tab);
    void onGMEventTopEXPests(const GMJsonMessage& message);

    const eng::Vector<GMTabUser3Vostral*>& getTabs() const { return mTabs; }
    GMRankLayer3* getBoard(int index) const { return index >= 0 && index < kBoards ? mBoards.at(index) : nullptr; }

private:
    GMRank3UI() = default;

    eng::Vector<GMTabUser3Vostral*> mTabs;
    eng::Vector<GMRankLayer3*> mBoards;
};
