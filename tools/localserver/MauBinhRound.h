// One Mau Binh deal at a local table: 13 cards each, an arrangement time, every player's three chis
// (1 the back of five, 2 the middle of five, 3 the front of three) sent with "1245", then the chis
// compared pair by pair with a plain comparison of its own, one "121006" per chi a chi's showing
// apart, "121009" for a player who wins all three chis against another, and the end. Scripted
// opponents arrange with a simple rule a little after the deal. A special 13-card hand is
// accepted only when the cards hold one ("121005").
#pragma once

#include "tools/localserver/RoundDriver.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace localserver {

class MauBinhRound : public RoundGame
{
public:
    static constexpr int64_t kArrangeMillis = 65000;
    // A chi's showing at the table with n players (the client's own pacing), in milliseconds.
    static int64_t compareMillis(size_t players);
    // Hand status: fouled, or the special hand's code.
    static constexpr int kFouled = -1;
    static constexpr int kSixPairs = 17;
    static constexpr int kDragon = 21;
    static constexpr int kDragonOneSuit = 22;
    // Chi units a special hand takes from each other player.
    static constexpr int kSpecialUnits = 6;
    // Extra chi units of a scoop (all three chis won against one player).
    static constexpr int kScoopUnits = 3;

    // The strength of a chi of 3 or 5 cards: its kind (the client's codes: 1 high card, 2 pair,
    // 3 two pairs, 4 three of a kind, 5 straight, 7 flush, 8 full house, 9 four of a kind, 11
    // straight flush) and the values that decide between two of one kind, ace high.
    struct Strength
    {
        int kind = 0;
        std::vector<int> ranks;
        auto operator<=>(const Strength&) const = default;
    };
    static Strength strength(const std::vector<int>& cards);
    // Fouled: the back weaker than the middle, or the middle weaker than the front.
    static bool fouled(const std::vector<int>& thirteen);
    // The special hand the cards hold (0: none).
    static int specialOf(const std::vector<int>& thirteen);
    // The scripted players' arrangement: the cards of the biggest groups of one value to the back.
    static std::vector<int> simpleArrangement(std::vector<int> hand);

    int handSize() const override { return 13; }
    int64_t turnMillis() const override;
    void begin(std::vector<Player> players, double bet) override;
    std::string dealText(double viewerId) const override;
    double turn() const override;
    Move play(double userId, GMJsonMessageData& fields) override;
    Move playFor(double userId) override;
    // "1245" (the arrangement, or none: arranging again) and "121005" (a special hand).
    Move request(const std::string& command, double userId, GMJsonMessageData& fields) override;
    std::map<double, double> results() const override;
    std::string endText(const std::vector<EndRow>& rows, double hostId) const override;
    int cardsLeft(double userId) const override;
    bool sorted(double userId) const override;
    std::vector<int> handOf(double userId) const override;
    int64_t millisLeft() const override;

private:
    struct Hand
    {
        double userId = 0;
        std::vector<int> cards;  // in chi order once arranged: 5 back, 5 middle, 3 front
        bool scripted = false;
        bool sorted = false;
        int status = 0;          // kFouled, 0 or a special code
    };
    // When the last player sorts (or the time is up): the status of every hand and the results.
    void settle();
    std::string compareText(int chi) const;
    std::string scoopText() const;
    // The next compared chi, or the scoops, as a move; the deal is over after them.
    Move nextShowing();
    Hand* findHand(double userId);
    const Hand* findHand(double userId) const;
    static std::vector<int> chiCards(const Hand& hand, int chi);
    // The driver restarts the turn's clock on every move it makes for a player and on a request
    // that passes the turn; the game keeps the same moment for its own clock.
    void touched();
    int unitsOf(size_t player) const;

    std::vector<Hand> mHands;
    double mBet = 0;
    int64_t mDealtAt = 0;
    int64_t mLastMoveAt = 0;
    // 0 arranging; 1..3 the chi shown last; 4 the scoops sent (the deal is over).
    int mShown = 0;
    // Per pair of players i, j: what i took from j in chi, per chi; the scoop's or the special
    // hand's units; whether i won all three chis against j.
    std::vector<std::vector<std::array<int, 3>>> mChi;
    std::vector<std::vector<int>> mExtra;
    std::vector<std::vector<bool>> mScooped;
};

}  // namespace localserver
