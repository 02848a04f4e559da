// The game-selection screen. Its static lookups over the zone table and the login reply's game
// servers are what every screen uses to turn a zone id into a screen, a limit or a server.
#pragma once

#include "Classes/core/GMBaseScene.h"
#include "Classes/screens/GMSerVerLoginHttp.h"
#include "Classes/screens/ZoneInfo.h"

#include <map>
#include <string>
#include <vector>

class GMClippingText;
class GMHukVang;
namespace eng {
class Node;
namespace ui {
class ListView;
}
}  // namespace eng

class GMSelectGame : public GMBaseScene
{
public:
    static GMSelectGame* create();
    // Fills the registry's game-selection and lobby slots.
    static void registerInRegistry();

    bool init() override;
    void onEnter() override;
    void registerGMEvent() override;
    void onBackButtonKey() override;
    void onChangeMoneySuccess() override;
    void runServerMess_Slide() override;
    void disPlaySystemMessage(const std::string& text);

    // The tile call-back: a row of the zone table.
    void callbackGoGame(int row);
    void add2Game(int first, int second);
    void add2Slot(int first, int second);

    // The advertising banners from "160", kept for the whole process.
    static std::string urlBanner1, urlBanner2, urlBanner3;
    static std::string likBanner1, likBanner2, likBanner3;
    // Whether the money-type choice of the first entry is still to be made (tests reset it).
    static bool sFirstEntry;

    eng::ui::ListView* getGamesList() const { return mGamesList; }
    eng::ui::ListView* getSlotList() const { return mSlotList; }
    const std::map<int, GMHukVang*>& getBadges() const { return mBadges; }

    // The game servers per zone from the last HTTP login that listed them, in reply order.
    static std::vector<GMSerVerLoginHttp> VecIDZone;
    // Whether the account-activation prompt has been shown since the last login.
    static bool dialogKHoatShow;

    // A new autoreleased table scene for the zone, or null (mini-game and slot zones, a zone not in
    // the table, a game not built yet or a scene that failed to build).
    static GMBaseScene* GetGameByID(int zone);
    // Whether GetGameByID could build a table for the zone, answered without building one.
    static bool HasGameByID(int zone);
    // The zone's factors; 0 for a zone not in the table.
    static int GetkMinZoneByID(int zone);
    static int GetkMaxZoneByID(int zone);
    static int GetkSizeZoneByID(int zone);
    // Row of the zone in the table, or -1.
    static int getIndexOfZone(int zone);
    static int GetNumberZone() { return kSizeZone; }
    // Lock factor of the player's current zone; 99999 (the whole balance) for a zone not in the table.
    static int GetkLockCurrentZone();
    // A copy of the first server listed for the zone, or an empty record (address "", port 0, id 0).
    static GMSerVerLoginHttp getSerVerLoginHttpByZone(int zone);

protected:
    GMSelectGame() = default;

private:
    void onGMEventAllJackPost(const GMJsonMessage& message);
    void onGMEventDAILY_ADD_MONEY(const GMJsonMessage& message);
    void onGMEventListBanner(const GMJsonMessage& message);
    void onGMEventAdvertiment(const GMJsonMessage& message);
    void buildButtons();
    void chooseMoneyTypeOnFirstEntry();

    eng::ui::ListView* mGamesList = nullptr;  // children of the content node
    eng::ui::ListView* mSlotList = nullptr;
    GMClippingText* mNews = nullptr;
    std::map<int, GMHukVang*> mBadges;  // children of their tiles' buttons
    static const ZoneInfo* findZone(int zone);
};
