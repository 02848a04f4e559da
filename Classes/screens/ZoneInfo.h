// One row of the zone table: a game the client knows, with its table size, buy-in and lock factors
// (multiples of a table's bet), its tile picture and the factories of its screen and table scene.
// The table itself, kListZone, is fixed at start-up and never changes.
#pragma once

#include <functional>
#include <string>

class GMBaseScene;
class GMBaseGameScene;

struct ZoneInfo
{
    int id;
    int kSize;    // players per table
    int kMin;     // least money brought to a table, times the bet
    int kMax;     // most money brought to a table, times the bet; 999999: no limit
    std::string image;
    // Never empty: a zone without such a screen has a function that returns null.
    std::function<GMBaseScene*()> openScene;
    std::function<GMBaseGameScene*()> gameScene;
    int kLock;    // money locked while seated, times the bet
    // Whether gameScene can ever build a table (the eight table games); lets a caller ask whether
    // a table scene is available without building one.
    bool hasTableScene;
};

extern const int kSizeZone;
extern const ZoneInfo kListZone[];
