/*
 * Keeps the game factory of each zone and deals the cards for each table, either from hands set
 * beforehand or from a shuffled deck.
 */
#include "tools/localserver/RoundDriver.h"

#include <algorithm>
#include <numeric>

namespace localserver {

RoundGame::Move RoundGame::request(const std::string&, double, GMJsonMessageData&)
{
    return {false, "Bàn này không nhận yêu cầu này"};
}

void RoundDriver::setGame(int zone, GameFactory factory)
{
    // An empty factory removes the zone's game, so newGame never calls an empty function.
    if (factory) mGames[zone] = std::move(factory);
    else mGames.erase(zone);
}

std::unique_ptr<RoundGame> RoundDriver::newGame(int zone) const
{
    auto it = mGames.find(zone);
    return it == mGames.end() ? nullptr : it->second();
}

void RoundDriver::setSeed(uint64_t seed)
{
    mSeed = seed;
    // Dropping the generators makes each table start again from the new seed at its next shuffled
    // deal.
    mRandom.clear();
}

void RoundDriver::setNextHands(double tableId, std::vector<std::vector<int>> hands)
{
    mNextHands[tableId] = std::move(hands);
}

std::vector<std::vector<int>> RoundDriver::deal(double tableId, size_t players, size_t size)
{
    if (auto it = mNextHands.find(tableId); it != mNextHands.end()) {
        std::vector<std::vector<int>> hands = std::move(it->second);
        mNextHands.erase(it);
        // Scripted hands are fitted to the table: missing ones become empty, surplus ones are
        // dropped. The table's generator is not advanced.
        hands.resize(players);
        for (auto& hand : hands)
            if (hand.size() > size) hand.resize(size);
        return hands;
    }
    // Fisher-Yates with the driver's own generator, so a seed means the same deck everywhere.
    auto random = mRandom.try_emplace(tableId, mSeed * 1000003u + uint64_t(std::max(0.0, tableId))).first;
    std::vector<int> deck(52);
    std::iota(deck.begin(), deck.end(), 1);
    for (size_t i = deck.size() - 1; i > 0; --i) std::swap(deck[i], deck[size_t(random->second() % (i + 1))]);
    std::vector<std::vector<int>> hands(players);
    // One index runs through the deck for all hands, so no card is dealt twice.
    size_t next = 0;
    for (auto& hand : hands)
        for (size_t c = 0; c < size && next < deck.size(); ++c) hand.push_back(deck[next++]);
    return hands;
}

}  // namespace localserver
