// The Ba Cay form of the local tables (zone 11): the snapshot a newcomer gets, the banker (the
// table's host) first among the players.
#pragma once

#include "tools/localserver/TableReplies.h"

#include <string>

namespace localserver {

class BaCayTables
{
public:
    static constexpr int kZone = 11;

    // "1105" field text: the table (id, bet, deal running, seats, text, number, money type, an int
    // and a text), the players (id, name, avatar, money, ready, waiting, an int), the banker first,
    // and a closing 0.
    static std::string snapshot(const TableReplies::Table& table);
    // Gives zone 11 its snapshot form.
    static void install(TableReplies& replies);
};

}  // namespace localserver
