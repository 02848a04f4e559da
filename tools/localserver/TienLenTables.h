// The Tien Len rounds of the local tables (zone 5): the deal of 13 cards each, the holder of the
// lowest card leading, plays checked by a simple beating rule, passes, new rounds when everybody
// else passed, cuts of a two by four of a kind or three pairs in sequence, and the end when a
// hand is empty, each loser paying the bet per card left. Scripted players lead their lowest
// single and answer a single or a pair with the lowest higher one of the same kind; a late player
// passes, or leads the lowest card in a new round.
#pragma once

#include "tools/localserver/RoundDriver.h"
#include "tools/localserver/TableReplies.h"

#include <string>
#include <vector>

namespace localserver {

class TienLenTables
{
public:
    static constexpr int kZone = 5;
    // A cut takes this many bets from the player cut.
    static constexpr double kCutBets = 5;

    // Kinds of plays the server checks.
    enum class Kind { None, Single, Pair, Triple, Four, Run, PairRun };
    struct Play
    {
        Kind kind = Kind::None;
        int length = 0;  // cards
        int top = -1;    // strength of the highest card: rank × 4 + suit, rank 0 three .. 12 two
    };
    // A card's strength (3 of spades 0 .. 2 of hearts 51); -1 for what is not a card.
    static int strength(int index);
    static Play classify(std::vector<int> cards);
    // Whether `mine` may be played on `table` (the table's play of the round, or nothing).
    static bool beats(const Play& mine, const Play& table);
    // A cut: a two (single or pair) beaten by four of a kind or pairs in sequence.
    static bool isCut(const Play& mine, const Play& table);

    // Short hands, in seat order, for a deal in which the player after `leader` cuts the leader's
    // single two with four of a kind and wins with the next lead: the leader holds the three of
    // spades (so leads), the two of hearts and the nine of spades; the others two cards each.
    static std::vector<std::vector<int>> cutDeck(size_t players, size_t leader);

    // "3" field text for a player seated at the table: the table (money type, bet, number, deal
    // running, card counts shown, an int, whose turn, the cards last played, the player's own
    // cards, the table id, a double, the players), then the player records as the snapshot has them.
    static std::string rejoin(const TableReplies::Table& table, double viewerId);
    // Gives zone 5 its game and its rejoin form.
    static void install(TableReplies& replies);
};

}  // namespace localserver
