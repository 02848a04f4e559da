// The rules of the table games: one tab per game along a strip at the top, each page showing that
// game's rules from the help texts. The header bar's help button opens it.
#pragma once

#include "Classes/account/GMLargePanel.h"
#include "Classes/screens/GMHeaderBarPanel.h"
#include "engine/base/Vector.h"

class GMTabUser3Vostral;
namespace eng::ui {
class ListView;
}

class GMHelpUI : public GMLargePanel, public GMHeaderBarPanel
{
public:
    static constexpr char kPanelName[] = "GMHelpUI";
    static constexpr int kTabs = 8;
    // Tab order: the title (general text) and the rules (help text) of each game.
    struct Game
    {
        const char* titleKey;
        const char* rulesKey;
    };
    static constexpr Game kGames[kTabs] = {
        {"name_zone_9", "luatchoi_lieng"}, {"name_zone_14", "luatchoi_binh"},     {"name_zone_4", "luatchoi_phom"},
        {"name_zone_15", "luatchoi_poker"}, {"name_zone_37", "luatchoi_sam"},     {"name_zone_5", "luatchoi_tienlenmn"},
        {"name_zone_10", "luatchoi_xodia"}, {"name_zone_11", "luatchoi_bacay"},
    };

    static GMHelpUI* create(GMBaseScene* scene);
    bool init(GMBaseScene* scene) override;
    static void registerInRegistry();

    void show() override { GMLargePanel::show(); }
    void onClickTab(GMTabUser3Vostral* tab);
    void Open(GMTabUser3Vostral* tab);

    const eng::Vector<GMTabUser3Vostral*>& getTabs() const { return mTabs; }
    const eng::Vector<eng::Node*>& getPages() const { return mPages; }
    eng::ui::ListView* getTabStrip() const { return mTabStrip; }

private:
    GMHelpUI() = default;

    eng::ui::ListView* mTabStrip = nullptr;  // child
    eng::Vector<GMTabUser3Vostral*> mTabs;
    eng::Vector<eng::Node*> mPages;
};
