// A deal of Phom at a local table, played by the server's own simple rules: each player gets 13
// cards from the driver, of which the starter holds 10 and the others 9 while the rest, in draw
// order, make the deck. Players draw or take the last discard, lay down their melds in the
// lay-down round (or are MOM), send cards onto laid melds and discard; after four discards each
// the players rank by the points left in hand. A hand of melds ends the deal at once (U), and so
// does a dealt hand in which no two cards could ever meet in a meld (U khan).
#pragma once

#include "tools/localserver/RoundDriver.h"

#include <optional>
#include <string>
#include <vector>

namespace localserver {

class PhomRound : public RoundGame
{
public:
    static constexpr int64_t kTurnMillis = 28000;
    // A U khan is declared this long after the deal, once the table has shown it.
    static constexpr int64_t kUKhanMillis = 2000;
    // End types of "1114".
    static constexpr int kEndNormal = 0;
    static constexpr int kEndU = 1;
    static constexpr int kEndUKhan = 2;
    // Bets the others pay a U, and what each place below the first pays.
    static constexpr int kUBets = 5;
    static constexpr int kMomBets = 4;

    using Cards = std::vector<int>;
    using Melds = std::vector<Cards>;

    // ---- the rules the server plays by ----
    static int value(int card) { return (card - 1) % 13 + 1; }
    static int suit(int card) { return (card - 1) / 13; }
    // Three or four of a value, or three or more running in a suit (the ace low).
    static bool isMeld(Cards cards);
    // Whether the card joins the meld (a fourth of the value, or the next of the run at either end).
    static bool fits(const Cards& meld, int card);
    // The melds that leave the fewest points in hand and take in every card of `mustUse` (at most
    // one of them a meld), or nothing when those cards cannot all go into melds.
    static std::optional<Melds> bestMelds(const Cards& hand, const Cards& mustUse = {});
    static int points(const Cards& cards);
    // No two of the cards could meet in a meld: no value twice, no two of a suit within two.
    static bool isUKhan(const Cards& cards);
    // "a#b#c;d#e#f" and back; nothing when a card is not a number or comes twice.
    static std::string meldsText(const Melds& melds);
    static std::optional<Melds> readMelds(const std::string& text);

    // ---- the round ----
    int handSize() const override { return 13; }
    int64_t turnMillis() const override { return mUKhan >= 0 ? kUKhanMillis : kTurnMillis; }
    void begin(std::vector<Player> players, double bet) override;
    std::string dealText(double viewerId) const override;
    double turn() const override;
    Move play(double userId, GMJsonMessageData& fields) override;
    Move request(const std::string& command, double userId, GMJsonMessageData& fields) override;
    Move playFor(double userId) override;
    std::map<double, double> results() const override { return mMoney; }
    std::string endText(const std::vector<EndRow>& rows, double hostId) const override;
    int cardsLeft(double userId) const override;
    std::vector<int> handOf(double userId) const override;
    // Discards, taken cards still in hand, laid melds.
    std::vector<std::string> tableCards(double userId) const override;
    // The deck as the table shows it in a snapshot (it adds 13 for every seat out of the deal).
    int deckCount() const override;

    // What a test looks at.
    bool layDownRound() const { return piles() >= 3 * int(mSeats.size()); }
    int lastDiscard() const { return mLastDiscard; }
    bool isMom(double userId) const;
    int endType() const { return mEndType; }
    double winner() const { return mWinner; }

private:
    struct Seat
    {
        double userId = 0;
        bool scripted = false;
        Cards hand;
        Cards discards;
        Cards taken;  // taken cards still in hand
        Melds melds;  // laid
        bool laid = false;
        bool mom = false;
    };

    Seat* seatOf(double userId);
    const Seat* seatOf(double userId) const;
    Seat& current() { return mSeats[mTurn]; }
    int piles() const;
    Move draw();
    Move take();
    Move discard(int card);
    Move layDown(const Melds& melds, int uType, int leftover);
    Move send(double targetId, int card, size_t meldIndex);
    Move uKhan();
    bool canTake(const Seat& seat, int card) const;
    void movePilesAfterTake();
    void end(int type, double winner);

    std::vector<Seat> mSeats;  // in turn order; the first starts
    Cards mDeck;
    double mBet = 0;
    size_t mTurn = 0;
    bool mDrew = false;     // this turn's draw or take is done (the starter's first turn needs none)
    int mLastDiscard = 0;   // the card the previous player discarded, while it may be taken
    bool mOver = false;
    int mEndType = kEndNormal;
    double mWinner = 0;
    int mUKhan = -1;        // the seat whose dealt hand is a U khan, declared after the deal
    std::map<double, double> mMoney;
    std::map<double, int> mRank;
};

}  // namespace localserver
