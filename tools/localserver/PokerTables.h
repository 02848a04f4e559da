// The Poker form of the local tables (zone 15): the snapshot a newcomer gets (watching first,
// sitting down with the amount brought), hands dealt by the tables themselves with the blinds,
// four betting rounds on the turn, the streets with the pots, a showdown judged by a simple judge
// of its own, the rejoin snapshot "3" and the five-seat setting.
#pragma once

#include "tools/localserver/TableReplies.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace localserver {

class PokerTables
{
public:
    static constexpr int kZone = 15;
    // Action types of "2000".
    static constexpr int kFold = -1, kCall = 0, kRaise = 1, kCheck = 2, kAllIn = 3;

    // What a test shortens.
    struct Settings
    {
        int64_t turnMillis = 15000;  // the longest a player thinks
        int64_t dealMillis = 3000;   // the deal's animation the client shows before the first turn
        int64_t startMillis = 9000;  // two players seated, or a hand ended: the next hand starts
    };

    // The best five of the cards (five to seven card indexes 1..52, the framework's numbering):
    // the hand type the table's pictures show (1 high card, 2 pair, 3 two pairs, 4 three of a
    // kind, 5 straight, 7 flush, 8 full house, 9 four of a kind, 11 straight flush, 12 royal
    // flush), a score that orders hands (higher wins, equal splits) and the five cards.
    struct Judged
    {
        int type = 0;
        int64_t score = -1;
        std::vector<int> best;
    };
    static Judged judge(const std::vector<int>& cards);

    // "1105" field text: the table (with the running hand's dealer, blinds, turn, pot, board and
    // pots), the players (id, name, avatar, money, ready, observer, an int and, when seated in the
    // hand, the last action and the bet), and an unused int.
    static std::string snapshot(const TableReplies::Table& table);
    // "3" field text for the viewer seated in the running hand.
    static std::string rejoin(const TableReplies::Table& table, double viewerId);

    // Gives zone 15 its game, its snapshot, rejoin and settings forms, self-starting hands
    // watched first, and its bets ("2000" on the turn).
    static void install(TableReplies& replies, const Settings& settings);
    static void install(TableReplies& replies);
};

// One hand of hold'em: the blinds, two cards each, a betting round before the flop and after the
// flop, the turn and the river; a street comes when everybody still in has matched the highest
// bet since the last raise; the hand ends with one player left or after the river.
class PokerGame : public RoundGame
{
public:
    explicit PokerGame(const PokerTables::Settings& settings) : mSettings(settings) {}

    struct Seat
    {
        double userId = 0;
        std::vector<int> hand;
        double money = 0;     // left at the table
        double street = 0;    // put in this betting round
        double total = 0;     // put in this hand
        int lastType = -2;    // -2: no action yet
        bool folded = false;
        bool acted = false;   // since the last raise
        bool scripted = false;
        bool allIn() const { return money <= 0 && total > 0; }
    };

    int handSize() const override { return 2; }
    int64_t turnMillis() const override { return mSettings.turnMillis; }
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
    // The last action type and the bet in the hand.
    std::vector<std::string> tableCards(double userId) const override;
    // The hand as a newcomer sees it: dealer, small blind, big blind, total pot, board and pots,
    // joined by the element separator.
    std::string lastCards() const override;

    const std::vector<Seat>& seats() const { return mSeats; }
    const std::vector<int>& board() const { return mBoard; }
    int shownBoard() const { return mShown; }
    double pot() const;
    // The pots from the amounts put in: the main pot first, then each side pot, with who may win it.
    struct Pot
    {
        double amount = 0;
        std::vector<double> eligible;
    };
    std::vector<Pot> pots() const;
    const Seat* seatOf(double userId) const;

private:
    Seat* find(double userId);
    Move act(Seat& seat, double amount);
    double highest() const;
    double callFor(const Seat& seat) const { return highest() - seat.street; }
    // The next player after `from` (an index) who can still act; 0 when none.
    double nextActor(size_t from) const;
    bool roundOver() const;
    int active() const;
    // A new street (or the end): the cards shown, the bets of the round closed.
    void nextStreet(Move& move);
    std::string potsText() const;
    std::string streetText(int from, double viewerId) const;

    PokerTables::Settings mSettings;
    std::vector<Seat> mSeats;  // in seat order
    std::vector<int> mBoard;   // the five board cards, drawn at the start
    int mShown = 0;            // board cards shown
    double mBet = 0;
    double mTurn = 0;
    double mDealer = 0, mSmallBlind = 0, mBigBlind = 0, mFirst = 0;
};

}  // namespace localserver
