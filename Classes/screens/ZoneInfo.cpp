#include "Classes/screens/ZoneInfo.h"

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/tables/GMBaseGameScene.h"
#include "engine/base/Log.h"

namespace {

// The screens and tables belong to later parts of the game; they reach this table through the
// registry, so a game not built yet simply yields null.
GMBaseScene* lobby() { return GMRegistry::getInstance()->createScreen(GMRegistry::Screen::Lobby); }
GMBaseScene* none() { return nullptr; }
GMBaseGameScene* noTable() { return nullptr; }

std::function<GMBaseGameScene*()> tableOf(int zone)
{
    return [zone]() -> GMBaseGameScene* {
        GMBaseScene* scene = GMRegistry::getInstance()->createZoneScene(zone);
        auto* table = dynamic_cast<GMBaseGameScene*>(scene);
        // A scene of another kind registered for a table zone is a wiring fault; it is autoreleased,
        // so dropping it here frees it.
        if (scene && !table) eng::log("ZoneInfo: the scene registered for zone %d is no table scene", zone);
        return table;
    };
}

std::function<GMBaseScene*()> slotOf(int zone)
{
    return [zone] { return GMRegistry::getInstance()->createZoneScene(zone); };
}

}  // namespace

const int kSizeZone = 16;

const ZoneInfo kListZone[] = {
    {9, 9, 10, 100, "sg_lieng.png", lobby, tableOf(9), 0, true},
    {14, 4, 12, 999999, "sg_maubinh.png", lobby, tableOf(14), 50, true},
    {4, 4, 10, 999999, "sg_phom.png", lobby, tableOf(4), 20, true},
    {15, 9, 10, 200, "sg_poker.png", lobby, tableOf(15), 0, true},
    {37, 4, 20, 999999, "sg_sam.png", lobby, tableOf(37), 45, true},
    {5, 4, 20, 999999, "sg_tienlenmn.png", lobby, tableOf(5), 26, true},
    {11, 9, 1, 999999, "sg_bacay.png", lobby, tableOf(11), 99999, true},
    {10, 30, 1, 999999, "sg_xocdia.png", lobby, tableOf(10), 140, true},
    {101, 30, 1, 999999, "sg_taixiu.png", none, noTable, 140, false},
    {102, 30, 1, 999999, "sg_baucua.png", none, noTable, 140, false},
    {103, 30, 1, 999999, "sg_minipoker.png", none, noTable, 140, false},
    {61, 30, 1, 999999, "sg_lanquephuong.png", slotOf(61), noTable, 140, false},
    {62, 30, 1, 999999, "sg_spartaslot.png", slotOf(62), noTable, 140, false},
    {63, 30, 1, 999999, "sg_tiengioislot.png", slotOf(63), noTable, 140, false},
    {64, 30, 1, 999999, "sg_aladinslot.png", slotOf(64), noTable, 140, false},
    {65, 30, 1, 999999, "sg_chuadaoslot.png", slotOf(65), noTable, 140, false},
};

static_assert(sizeof(kListZone) / sizeof(kListZone[0]) == 16, "the zone table has sixteen rows");
