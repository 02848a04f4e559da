// The missions of the card games: play-count missions with their progress in stars and their
// reward. Touching an unfinished mission takes the player straight to a table of its game. The
// list loads the first time the panel shows.
#pragma once

#include "Classes/account/GMLargePanel.h"
#include "Classes/screens/GMHeaderBarPanel.h"

#include <string>
#include <vector>

class GMJsonMessage;
namespace eng::ui {
class ImageView;
class ListView;
}  // namespace eng::ui

struct GM_Event3_DATA
{
    int index = 0;
    std::string text;
    double money1 = 0;
    double money2 = 0;
    int progress = 0;
    int goal = 100;  // a received goal below 1 is stored as 100
    int zoneId = 0;
    int value = 0;
    int level = 0;  // 0 to 4, from progress and goal
};

class GMNhiemVu : public GMLargePanel, public GMHeaderBarPanel
{
public:
    static constexpr char kPanelName[] = "GMNhiemVu";
    static constexpr char kDoneButtonName[] = "mission_done";
    static constexpr int kSampleZones[8] = {9, 14, 4, 15, 37, 5, 10, 11};

    static GMNhiemVu* create(GMBaseScene* scene);
    bool init(GMBaseScene* scene) override;
    static void registerInRegistry();

    void onEnter() override;
    void setVisible(bool visible) override;
    void show() override { GMLargePanel::show(); }

    // Progress in stars: 4 from 100 %, 3 from 75 %, 2 from 50 %, 1 from 25 %.
    static int levelOf(int progress, int goal);
    void onGMEventLIST_EVENT(const GMJsonMessage& message);
    void initGifUI3List(const std::vector<GM_Event3_DATA>& missions);
    eng::ui::ImageView* createItem(const GM_Event3_DATA& mission);
    void testDAta();

    bool getLoaded() const { return mLoaded; }
    const std::vector<GM_Event3_DATA>& getMissions() const { return mMissions; }
    const std::vector<eng::ui::ImageView*>& getRows() const { return mRows; }

private:
    GMNhiemVu() = default;

    bool mLoaded = false;
    bool mRegistered = false;
    std::vector<GM_Event3_DATA> mMissions;
    eng::ui::ListView* mListView = nullptr;
    std::vector<eng::ui::ImageView*> mRows;
};
