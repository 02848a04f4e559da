// The Phom form of the local tables (zone 4): the snapshot a newcomer gets, with the Phom table
// switches and, for every player in a deal, the texts of the discards, taken cards and laid melds.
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
    // Gives zone 4 its snapshot form.
    static void install(TableReplies& replies);
};

}  // namespace localserver
