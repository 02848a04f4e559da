// What the shedding rounds of the local tables (Tien Len, Sam) share: the players in turn order,
// whose turn it is, the last player to play in the round and who passed in it, a new round when
// the turn comes back to the last player to play, the turn message, and the end message with the
// cards each player still holds.
#pragma once

#include "tools/localserver/RoundDriver.h"

#include <set>
#include <string>
#include <vector>

namespace localserver {

class ShedRound : public RoundGame
{
public:
    std::string endText(const std::vector<EndRow>& rows, double hostId) const override;
    int cardsLeft(double userId) const override;
    std::vector<int> handOf(double userId) const override;

    // Card indexes joined by "#".
    static std::string cardText(const std::vector<int>& cards);

protected:
    // The next player after `from` still in the round (who has not passed in it).
    size_t nextInRound(size_t from) const;
    // The turn moves on; when it comes back to the last player to play, a new round starts (the
    // game clears its table) and this returns true.
    bool advance();
    virtual void clearTable() = 0;
    // "1104" for everybody: the actor, the next player, the cards, passed, new round, then `cut`.
    Move turnMessage(double actor, const std::vector<int>& cards, bool passed, bool newRound,
                     const std::vector<std::string>& cut = {}) const;
    // The player whose turn it is passes.
    Move passTurn();
    // Takes the cards out of the hand of the player whose turn it is.
    void takeFromHand(const std::vector<int>& cards);

    std::vector<Player> mPlayers;
    double mBet = 0;
    size_t mTurn = 0;
    size_t mLast = 0;  // the last player to play in the round
    size_t mWinner = 0;
    bool mOver = false;
    std::vector<int> mLastPlay;
    std::set<size_t> mPassed;
};

}  // namespace localserver
