// The Lieng form of the local tables (zone 9): the snapshot a newcomer gets, the deals played by
// the tables themselves (no ready, no start) with a bet per turn, cards turned up by anybody in
// the deal, the end with the last action and the rows, and the rejoin snapshot "3".
#pragma once

#include "tools/localserver/TableReplies.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace localserver {

class LiengTables
{
public:
    static constexpr int kZone = 9;
    // Action types of "2000".
    static constexpr int kFold = -1, kCall = 0, kRaise = 1, kAllIn = 3;

    // What a test shortens.
    struct Settings
    {
        int64_t turnMillis = 20000;   // the longest a player thinks
        int64_t startMillis = 8000;   // two players seated, or a deal ended: the next deal starts
    };

    // A hand's value as the tables show it: points 0 to 9; three face cards 10 + their points;
    // a run 100 + its top card; three of a kind 10000 + the card. Cards in the three-card
    // numbering, any order; a hand of other than three cards is worth -1.
    static int handValue(const std::vector<int>& cards);

    // "1105" field text: the table (id, bet, deal running, players, text, number, money type),
    // the players (id, name, avatar, money, ready, waiting, an int, last action, bet in the deal),
    // an unused int, and the host.
    static std::string snapshot(const TableReplies::Table& table);
    // "3" field text for the viewer in a running deal (each seat's tableCards: the last action
    // type, the bet in the deal and the cards turned up by hand position).
    static std::string rejoin(const TableReplies::Table& table, double viewerId, int64_t turnMillis);

    // Gives zone 9 its game, its snapshot and rejoin forms, self-starting deals watched first,
    // and its requests ("2000" bets on the turn, "1245" cards turned up at any time).
    static void install(TableReplies& replies, const Settings& settings);
    static void install(TableReplies& replies);
};

// One Lieng deal: every player puts the bet in, gets three cards, and the players act in turn;
// the betting ends when everybody still in has matched the last raise since it, or one is left.
class LiengGame : public RoundGame
{
public:
    explicit LiengGame(int64_t turnMillis) : mTurnMillis(turnMillis) {}

    struct Seat
    {
        double userId = 0;
        std::vector<int> hand;
        double money = 0;      // left at the table
        double bet = 0;        // put in this deal
        int lastType = -2;     // -2: no action yet
        bool folded = false;
        bool acted = false;    // since the last raise
        std::vector<int> shown;  // hand positions turned up
    };

    int handSize() const override { return 3; }
    int64_t turnMillis() const override { return mTurnMillis; }
    void begin(std::vector<Player> players, double bet) override;
    std::string dealText(double viewerId) const override;
    double turn() const override { return mTurn; }
    Move play(double userId, GMJsonMessageData& fields) override;
    Move playFor(double userId) override;
    std::map<double, double> results() const override;
    std::string endText(const std::vector<EndRow>& rows, double hostId) const override;
    int cardsLeft(double userId) const override;
    Move request(const std::string& command, double userId, GMJsonMessageData& fields) override;
    bool keepsShortPlayers() const override { return true; }
    std::vector<int> handOf(double userId) const override;
    // The last action type, the bet in the deal and the cards turned up ("0" where face down).
    std::vector<std::string> tableCards(double userId) const override;

    const std::vector<Seat>& seats() const { return mSeats; }
    double pot() const { return mPot; }
    const Seat* seatOf(double userId) const;

private:
    Seat* find(double userId);
    // One action of the player whose turn it is: `amount` -1 folds, 0 calls (or checks), above
    // 0 raises by it on top of the call.
    Move act(Seat& seat, double amount);
    double highestBet() const;
    double callFor(const Seat& seat) const { return highestBet() - seat.bet; }
    void nextTurn(size_t from);
    bool bettingOver() const;

    int64_t mTurnMillis;
    std::vector<Seat> mSeats;  // in deal order
    double mBet = 0;
    double mPot = 0;
    double mTurn = 0;
    double mFirst = 0;
    // The action that ended the betting.
    double mLastActor = 0, mLastAmount = 0;
    int mLastType = 0;
};

}  // namespace localserver
