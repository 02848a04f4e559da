// The game-selection screen. Its static lookups over the zone table and the login reply's game
// servers are what every screen uses to turn a zone id into a screen, a limit or a server.
#pragma once

#include "Classes/core/GMBaseScene.h"
#include "Classes/screens/GMSerVerLoginHttp.h"
#include "Classes/screens/ZoneInfo.h"

#include <vector>

class GMSelectGame : public GMBaseScene
{
public:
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
    static const ZoneInfo* findZone(int zone);
};
