// The Ba Cay form of the local tables (zone 11): the snapshot a newcomer gets, the banker (the
// table's host) first among the players; the hands the tables play by themselves (the bets
// against the banker, the deal, the scripted players' cards shown, the end), the side bets, the
// banker's sale and the rejoin snapshot "3".
#pragma once

#include "tools/localserver/TableReplies.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace localserver {

class BaCayTables
{
public:
    static constexpr int kZone = 11;

    // Phase lengths, what a test shortens.
    struct Settings
    {
        int64_t startMillis = 8000;   // two players seated, or a hand ended: the next one starts
        int64_t thinkMillis = 1200;   // the scripted players' bets and duel offer after the start
        int64_t betMillis = 10000;    // the whole bet phase
        int64_t showMillis = 2000;    // after the deal, the scripted players show their cards
        int64_t endMillis = 8000;     // then the end
    };

    // A hand's points as the tables judge it: a run of one kind 13, three of a number 12, else
    // the sum of the numbers reduced to 1..10 (a ten led by the ace of the last kind 11); -1
    // unless three cards 1..52.
    static int points(const std::vector<int>& cards);

    // "1105" field text: the table (id, bet, deal running, seats, text, number, money type, an int
    // and a text), the players (id, name, avatar, money, ready, waiting, an int), the banker first,
    // and a closing 0.
    static std::string snapshot(const TableReplies::Table& table);
    // "3" field text for the viewer in a running hand.
    static std::string rejoin(const TableReplies::Table& table, double viewerId);
    // Gives zone 11 its game, its snapshot and rejoin forms, self-starting hands, and its requests
    // (the bet, the side bets, a hand shown, the banker's sale).
    static void install(TableReplies& replies, const Settings& settings);
    static void install(TableReplies& replies);
};

// One Ba Cay hand: every player but the banker bets against the banker, then three cards each;
// each player is judged against the banker by the points, ties to the banker. Side bets: ke cua
// follows the hand bet on, a duel goes to the better of two hands, the chicken pot to the best hand
// that joined it. The phases are pseudo turns of the round driver (no seat has them).
class BaCayGame : public RoundGame
{
public:
    explicit BaCayGame(const BaCayTables::Settings& settings) : mSettings(settings) {}

    // The phases, as turns.
    static constexpr double kThink = -1, kBets = -2, kDealt = -3, kShown = -4;

    struct Seat
    {
        double userId = 0;
        std::vector<int> hand;
        double money = 0;
        bool scripted = false;
        double bet = 0;  // against the banker
        bool joinedPot = false;
    };
    struct SideBet
    {
        double from = 0, to = 0, amount = 0;
        bool accepted = true;
    };

    int handSize() const override { return 3; }
    int64_t turnMillis() const override;
    void begin(std::vector<Player> players, double bet) override;
    std::string dealText(double viewerId) const override;
    double turn() const override { return mPhase; }
    Move play(double userId, GMJsonMessageData& fields) override;
    Move request(const std::string& command, double userId, GMJsonMessageData& fields) override;
    bool anyTime(const std::string& command) const override;
    Move playFor(double userId) override;
    std::map<double, double> results() const override;
    std::string endText(const std::vector<EndRow>& rows, double hostId) const override;
    int cardsLeft(double userId) const override;
    std::vector<int> handOf(double userId) const override;
    // The bet of the hand, whether the cards are dealt, the bet phase's milliseconds left, the
    // chicken pot and whether the player joined it.
    std::vector<std::string> tableCards(double userId) const override;

    const Seat* seatOf(double userId) const;
    double bankerId() const { return mBanker; }
    double pot() const { return mPot; }
    const std::vector<SideBet>& keCua() const { return mKeCua; }
    const std::vector<SideBet>& duels() const { return mDuels; }

private:
    Seat* find(double userId) { return const_cast<Seat*>(seatOf(userId)); }
    bool betting() const { return mPhase == kThink || mPhase == kBets; }
    std::string betText(const Seat& seat) const;
    // Who wins a hand against another: 1 the first, -1 the second, 0 a tie.
    int compare(const Seat& a, const Seat& b) const;
    double chickenWinner() const;

    BaCayTables::Settings mSettings;
    std::vector<Seat> mSeats;  // the banker first
    double mBanker = 0;
    double mBet = 0;
    double mPot = 0;
    double mPhase = 0;
    int64_t mBetsEnd = 0;  // the monotonic time the bet phase ends
    std::vector<SideBet> mKeCua;
    std::vector<SideBet> mDuels;  // offers until accepted
};

}  // namespace localserver
