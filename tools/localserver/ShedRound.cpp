/*
 * Keeps the turns and hands of a card-shedding game and writes its play and end messages. A
 * derived game either lays cards with takeFromHand(), sets mLast and calls advance(), or calls
 * passTurn(). mTurn, mLast and mPassed hold seat indexes into mPlayers and decide together who is
 * next and when a round ends.
 */
#include "tools/localserver/ShedRound.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMSeparators.h"
#include "tools/localserver/GameFrame.h"

#include <algorithm>

namespace localserver {

std::string ShedRound::cardText(const std::vector<int>& cards)
{
    std::vector<std::string> texts;
    for (int c : cards) texts.push_back(std::to_string(c));
    return GameFrame::joined(texts, "#");
}

size_t ShedRound::nextInRound(size_t from) const
{
    // Walks the seats in a circle past those that passed, but mLast always stops it. With four
    // seats, mLast 1 and seats 2 and 3 passed, the walk from 3 gives seat 0.
    for (size_t step = 1; step <= mPlayers.size(); ++step) {
        const size_t i = (from + step) % mPlayers.size();
        if (!mPassed.count(i) || i == mLast) return i;
    }
    return from;
}

bool ShedRound::advance()
{
    mTurn = nextInRound(mTurn);
    // Back at the seat that laid last, everybody else has passed. Table and passes are then
    // cleared so that all may play again.
    if (mTurn != mLast) return false;
    clearTable();
    mPassed.clear();
    return true;
}

RoundGame::Move ShedRound::turnMessage(double actor, const std::vector<int>& cards, bool passed, bool newRound,
                                       const std::vector<std::string>& cut) const
{
    // advance() has already run, so mTurn is the next player here and the actor has to come as a
    // parameter.
    std::vector<std::string> fields = {GameFrame::whole(actor), GameFrame::whole(mPlayers[mTurn].userId),
                                       cardText(cards), "0", passed ? "1" : "0", newRound ? "1" : "0"};
    fields.insert(fields.end(), cut.begin(), cut.end());
    return {true, "", {GameFrame::reply(CMD_PLAY_CARDS, 1, fields)}};
}

RoundGame::Move ShedRound::passTurn()
{
    const double actor = mPlayers[mTurn].userId;
    // The mark stays until advance() opens a new round, so this seat gets no further turn in the
    // running one.
    mPassed.insert(mTurn);
    const bool newRound = advance();
    return turnMessage(actor, {}, true, newRound);
}

void ShedRound::takeFromHand(const std::vector<int>& cards)
{
    std::vector<int>& hand = mPlayers[mTurn].hand;
    // The remaining cards keep their order, so a sorted hand stays sorted; a card not in the hand
    // changes nothing.
    for (int c : cards) hand.erase(std::remove(hand.begin(), hand.end(), c), hand.end());
}

std::string ShedRound::endText(const std::vector<EndRow>& rows, double hostId) const
{
    // Without players there is no seat to read, and the winner is written as 0.
    const double winner = mPlayers.empty() ? 0 : mPlayers[mWinner].userId;
    const std::string head = GameFrame::joined(
        {GameFrame::whole(winner), "0", "0", cardText(mLastPlay), GameFrame::whole(hostId)}, SEPERATOR_ELEMENT);
    std::vector<std::string> records;
    for (const EndRow& r : rows)
        records.push_back(GameFrame::joined({GameFrame::whole(r.userId), GameFrame::whole(r.change),
                                             GameFrame::whole(r.money), "", cardText(handOf(r.userId)),
                                             std::to_string(r.out), r.notEnoughMoney ? "1" : "0"},
                                            SEPERATOR_ELEMENT));
    return GameFrame::reply(CMD_END_GAME, 1,
                            {head + SEPERATOR_DIFF_ARRAY + GameFrame::joined(records, SEPERATOR_ARRAY) +
                             SEPERATOR_DIFF_ARRAY + "1"});
}

int ShedRound::cardsLeft(double userId) const { return static_cast<int>(handOf(userId).size()); }

std::vector<int> ShedRound::handOf(double userId) const
{
    // A user outside the deal gets an empty hand, so cardsLeft() gives 0 for them.
    for (const Player& p : mPlayers)
        if (p.userId == userId) return p.hand;
    return {};
}

}  // namespace localserver
