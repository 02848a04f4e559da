// What every card table reads alike from the server's messages: card lists, the seat of a user
// id, and a snapshot's players put on the seats. Nothing from the server is trusted: a card list
// keeps only card indexes 1..52, each once; an id of 0 or less names no seat (an empty seat holds
// id 0); a snapshot fills at most as many seats as the table has.
#pragma once

#include "Classes/tables/GMUserData.h"

#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

class GMBaseUser;

class GMTableReader
{
public:
    // The card indexes of a list joined by "#" (or ","), in order; anything that is not a card
    // index, and any repeat of a card already read, is left out.
    static std::vector<int> cards(const std::string& text);
    // The same over several lists (a hand and the cards on the table, say): a card read in an
    // earlier list is left out of the later ones.
    static std::vector<std::vector<int>> cardLists(const std::vector<std::string>& texts);

    // The first seat showing the player; null for an id of 0 or less (or NaN) and for a player
    // with no seat. Works on any list of seat pointers (each game keeps its own seat type).
    template <class Seats>
    static auto seatById(const Seats& seats, double userId) -> std::remove_cvref_t<decltype(*std::begin(seats))>
    {
        if (!(userId > 0)) return nullptr;
        for (auto* seat : seats)
            if (seat && seat->getGMUserData().userId == userId) return seat;
        return nullptr;
    }

    // Record n on seat n for as many seats as there are: a record with a player is shown
    // (onUserSitdownSuccess, refreshStatus), a seat with no record or an empty one is emptied.
    // Records beyond the seats join the watchers (logged). Returns the number of players seated.
    template <class Seats>
    static int seatSnapshot(const std::vector<GMUserData>& records, const Seats& seats,
                            std::vector<GMUserData>& watchers)
    {
        std::vector<GMBaseUser*> plain;
        for (auto* seat : seats) plain.push_back(seat);
        return seatRecords(records, plain, watchers);
    }

private:
    static int seatRecords(const std::vector<GMUserData>& records, const std::vector<GMBaseUser*>& seats,
                           std::vector<GMUserData>& watchers);
};
