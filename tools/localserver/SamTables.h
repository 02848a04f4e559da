// The Sam rounds of the local tables (zone 37): ten cards each, then the announcement: a player
// may announce Sam (to play the whole hand out unbeaten) within 5 s; the announcer, or else the
// host, leads. Plays are checked by a simple beating rule by rank alone (singles, pairs, threes,
// four of a kind, runs with the ace high or low, a four of a kind on a single two); a new round
// starts when everybody else passed. An announcer who is beaten loses at once; otherwise the game
// ends when a hand is empty. Scripted players announce only a hand of at most two plays, lead as
// the announcer their shortest play first and otherwise their lowest single, and answer a single
// or a pair with the lowest higher one; a late player declines, passes, or leads the lowest card.
#pragma once

#include "tools/localserver/RoundDriver.h"
#include "tools/localserver/TableReplies.h"

#include <cstdint>
#include <string>
#include <vector>

namespace localserver {

class SamTables
{
public:
    static constexpr int kZone = 37;
    static constexpr int kHandSize = 10;
    static constexpr int64_t kAnnounceMillis = 5000;
    // What an announcement won or failed moves between the announcer and each other player, and
    // what a player who never played pays the winner, in bets.
    static constexpr double kSamBets = 20;
    static constexpr double kFrozenBets = 15;

    enum class Kind { None, Single, Pair, Triple, Four, Run };
    struct Play
    {
        Kind kind = Kind::None;
        int length = 0;
        int top = -1;  // the rank of the highest card (a low run A-2-3...: its top in ace-low ranks)
    };
    // A card's Sam rank: three to king 3 to 13, the ace 14, the two 15; -1 for what is not a card.
    static int rank(int index);
    static Play classify(std::vector<int> cards);
    // Whether `mine` may be played on `table` (the table's play of the round, or nothing).
    static bool beats(const Play& mine, const Play& table);
    // The plays a hand is laid out in: the longest runs first, then the cards of each rank, low first.
    static std::vector<std::vector<int>> splitPlays(std::vector<int> hand);
    // What an announcer leads: the shortest of the hand's plays (the first of them when several).
    static std::vector<int> leadOf(const std::vector<int>& hand);

    // Scripted hands in seat order (seat 0 is the host, who leads when nobody announces).
    // The announcer holds a run of eight and a pair of kings: it announces, leads the kings, and
    // the player after it answers them with a pair of aces.
    static std::vector<std::vector<int>> announcerFailsDeck(size_t players, size_t announcer);
    // The announcer holds a run of ten and announces.
    static std::vector<std::vector<int>> announcerWinsDeck(size_t players, size_t announcer);
    // Two players: the host holds five pairs from the sixes up, the other nothing above a five.
    static std::vector<std::vector<int>> frozenDeck();

    // "1105" field text: the table (extra flag off) and every player record with its card count.
    static std::string snapshot(const TableReplies::Table& table);
    // "3" field text for a player seated at the table.
    static std::string rejoin(const TableReplies::Table& table, double viewerId);
    // Gives zone 37 its game, its snapshot and rejoin forms and the announcement request.
    static void install(TableReplies& replies);
};

}  // namespace localserver
