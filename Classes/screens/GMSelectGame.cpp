#include "Classes/screens/GMSelectGame.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/tables/GMBaseGameScene.h"

std::vector<GMSerVerLoginHttp> GMSelectGame::VecIDZone;
bool GMSelectGame::dialogKHoatShow = false;

const ZoneInfo* GMSelectGame::findZone(int zone)
{
    int index = getIndexOfZone(zone);
    return index < 0 ? nullptr : &kListZone[index];
}

int GMSelectGame::getIndexOfZone(int zone)
{
    for (int i = 0; i < kSizeZone; ++i)
        if (kListZone[i].id == zone) return i;
    return -1;
}

GMBaseScene* GMSelectGame::GetGameByID(int zone)
{
    const ZoneInfo* row = findZone(zone);
    return row ? row->gameScene() : nullptr;
}

bool GMSelectGame::HasGameByID(int zone)
{
    const ZoneInfo* row = findZone(zone);
    return row && row->hasTableScene && GMRegistry::getInstance()->hasZoneScene(zone);
}

int GMSelectGame::GetkMinZoneByID(int zone)
{
    const ZoneInfo* row = findZone(zone);
    return row ? row->kMin : 0;
}

int GMSelectGame::GetkMaxZoneByID(int zone)
{
    const ZoneInfo* row = findZone(zone);
    return row ? row->kMax : 0;
}

int GMSelectGame::GetkSizeZoneByID(int zone)
{
    const ZoneInfo* row = findZone(zone);
    return row ? row->kSize : 0;
}

int GMSelectGame::GetkLockCurrentZone()
{
    const ZoneInfo* row = findZone(GMCommon::getInstance()->mMe.mZoneID);
    return row ? row->kLock : 99999;
}

GMSerVerLoginHttp GMSelectGame::getSerVerLoginHttpByZone(int zone)
{
    for (const GMSerVerLoginHttp& server : VecIDZone)
        if (server.idGame == zone) return server;
    return GMSerVerLoginHttp();
}
