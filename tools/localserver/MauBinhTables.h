// The Mau Binh tables of the local server (zone 14): the snapshot a newcomer gets, with the time
// left to arrange in a running deal and, for every player in it, whether the arrangement was
// sent, the hand's status and the cards shown; and the deals, which start on their own once two
// players sit (there is no ready), after the client's 7 s start countdown.
#pragma once

#include "tools/localserver/TableReplies.h"

#include <cstdint>
#include <string>

namespace localserver {

class MauBinhTables
{
public:
    static constexpr int kZone = 14;
    // The time left to arrange in a deal the scenario shows running (not dealt here).
    static constexpr int64_t kListedDealMillis = 45000;
    // The start countdown: a deal starts this long after two players sit, or after the last end.
    static constexpr int64_t kStartMillis = 7000;

    // "1105" field text: the table (id, bet, deal running, players, text, number, money type, an
    // int, the milliseconds left to arrange), the players (id, name, avatar, money, ready,
    // waiting, an int; in a deal also sorted, hand status and the cards shown), and a closing 0.
    // In a listed deal not dealt here every other player has sent the arrangement.
    static std::string snapshot(const TableReplies::Table& table);
    // "3" field text for a player of the table: the table (money type, bet, id, number, an int, the
    // milliseconds left to arrange, the player's own cards, players), and the players (id, name,
    // money, in the deal; in it also sorted, announced, hand status and the cards shown once the
    // comparison has begun).
    static std::string rejoin(const TableReplies::Table& table, double viewerId);
    // Gives zone 14 its snapshot and rejoin forms and its deals, and routes the arrangement requests to them.
    static void install(TableReplies& replies);
};

}  // namespace localserver
