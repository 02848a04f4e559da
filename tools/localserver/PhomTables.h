// The Phom form of the local tables (zone 4): the snapshot a newcomer gets and the rejoin's
// answer, with the Phom table switches and, for every player in a deal, the texts of the discards,
// taken cards and laid melds; the settings with solo and tai-gui; and the deals, played by
// PhomRound, with the draw, take, lay-down and send requests routed to it.
#pragma once

#include "tools/localserver/TableReplies.h"

#include <string>

namespace localserver {

class PhomTables
{
public:
    static constexpr int kZone = 4;

    // "1105" field text: the table (id, bet, deal running, players, text, number, money type, an
    // unused flag, tai-gui; in a deal also an int, whose turn it is, the deck count and an int), the
    // players (id, name, avatar, money, ready, waiting, an int; in a deal the three card texts), and
    // a closing 0.
    static std::string snapshot(const TableReplies::Table& table);
    // "3" field text for the seated player: the table (money type, bet, number, deal running, an
    // unused flag, tai-gui, whose turn it is, the deck count, the player's own cards, an int, id,
    // players), then the players as in the snapshot.
    static std::string rejoin(const TableReplies::Table& table, double viewerId);
    // "1242": the request's fields after the count and the bet (two flags, then tai-gui) and the
    // reply's (bet, players, a flag, tai-gui, a flag).
    static TableReplies::SettingsForm settings();
    // Gives zone 4 its forms and its deals.
    static void install(TableReplies& replies);
};

}  // namespace localserver
