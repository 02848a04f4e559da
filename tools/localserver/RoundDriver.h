// The deals at the local tables: seeded or scripted decks, whose turn it is, a turn time after
// which the driver plays for a late player, a short thought before a scripted opponent moves, the
// wait for every player's ready and the host's start. Each game supplies a RoundGame with its own
// moves and messages; the driver settles the money the game reports.
#pragma once

#include "Classes/core/GMJsonMessageData.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace localserver {

// One deal of one game at one table, from the deal to the money. The driver calls it on the
// server's thread only.
class RoundGame
{
public:
    virtual ~RoundGame() = default;

    struct Player
    {
        double userId = 0;
        std::vector<int> hand;  // card indexes 1 to 52
        double money = 0;       // money at the table when the deal starts
        bool scripted = false;  // a scripted opponent (its moves come from playFor)
        bool host = false;      // the table's host (the banker of the banker games)
    };
    // What a move produced: the message texts for everybody at the table, or a refusal.
    struct Move
    {
        Move() = default;
        Move(bool ok, std::string refusal, std::vector<std::string> toAll = {})
            : ok(ok), refusal(std::move(refusal)), toAll(std::move(toAll))
        {
        }
        bool ok = false;
        std::string refusal;             // the text of the refused request's reply
        std::vector<std::string> toAll;  // whole message texts
        // A message whose text depends on who reads it (a drawn card): `mine` for the player,
        // `others` for everybody else at the table; sent after toAll.
        struct Personal
        {
            double userId = 0;
            std::string mine;
            std::string others;
        };
        std::vector<Personal> personal;
        // Messages written for each reader (a seated player's id, 0 for a watcher), sent to
        // everybody at the table after the personal ones.
        std::vector<std::function<std::string(double viewerId)>> perViewer;
    };
    // One player's row once the deal is over, settled by the driver.
    struct EndRow
    {
        double userId = 0;
        double change = 0;   // won (above 0) or lost
        double money = 0;    // money at the table after the change
        int out = 0;         // above 0: leaves the table at the reset (1: registered, 2: timed out)
        bool notEnoughMoney = false;
        double balance = 0;  // (accounts) the balance of the money type in play after the change
    };

    // Cards dealt to each player.
    virtual int handSize() const { return 13; }
    // The longest a player may think from the start of the turn; then the driver plays for them.
    virtual int64_t turnMillis() const { return 18000; }
    // The deal, in turn order; the first player's turn comes first.
    virtual void begin(std::vector<Player> players, double bet) = 0;
    // The deal message ("1112") one player sees (a watcher: nobody's cards).
    virtual std::string dealText(double viewerId) const = 0;
    // Whose turn it is; 0 once the deal is over.
    virtual double turn() const = 0;
    // A move request's fields ("1104" after the zone and the table id) from the player whose turn it is.
    virtual Move play(double userId, GMJsonMessageData& fields) = 0;
    // A game's own request on the player's turn ("1125" and the like; the codes the table replies
    // route here), its fields after the table id.
    virtual Move request(const std::string& command, double userId, GMJsonMessageData& fields);
    // Requests the game takes from anybody in the deal, whatever the turn, even where the route
    // of another game's command asks for the turn.
    virtual bool anyTime(const std::string& /*command*/) const { return false; }
    // The move the driver makes for a late or scripted player; never refused. A turn may take
    // several: the driver asks again while the turn stays the player's.
    virtual Move playFor(double userId) = 0;
    // Once the turn is 0: what each player won or lost.
    virtual std::map<double, double> results() const = 0;
    // The end message ("1114") with the settled rows (the game adds the cards it reveals) and the
    // host of the next deal.
    virtual std::string endText(const std::vector<EndRow>& rows, double hostId) const = 0;
    // For a newcomer's snapshot: cards left in a hand and the cards last played.
    virtual int cardsLeft(double userId) const = 0;
    virtual std::string lastCards() const { return ""; }
    // For a newcomer's snapshot, in games where everybody arranges at once: whether the player
    // has sent the arrangement, and the milliseconds left to arrange.
    virtual bool sorted(double userId) const { return false; }
    virtual int64_t millisLeft() const { return 0; }
    // Whether a player whose money fell below the bet stays seated (to bring more money) rather
    // than being taken off the table at the end.
    virtual bool keepsShortPlayers() const { return false; }
    // For snapshots and rejoins of games that show more: a player's cards, the texts of what the
    // player has on the table, and the cards left in the deck.
    virtual std::vector<int> handOf(double /*userId*/) const { return {}; }
    virtual std::vector<std::string> tableCards(double /*userId*/) const { return {}; }
    virtual int deckCount() const { return 0; }
    // For rejoins of games that carry more of the running deal: the game's own fields.
    virtual std::vector<std::string> roundFields() const { return {}; }
};

// The decks and the clocks. Its timers read the engine's monotonic clock; the table replies
// check them on every request and from their ticker, so a test moves them with its clock.
class RoundDriver
{
public:
    using GameFactory = std::function<std::unique_ptr<RoundGame>()>;
    // How long a scripted opponent thinks before a move, a ready or a start.
    static constexpr int64_t kScriptedThinkMillis = 1200;

    // The game each zone plays; a zone with none never deals.
    void setGame(int zone, GameFactory factory);
    bool hasGame(int zone) const { return mGames.count(zone) > 0; }
    std::unique_ptr<RoundGame> newGame(int zone) const;

    // The same seed deals the same cards: each table draws its deals, in order, from a generator
    // of its own made from the seed and the table id, whatever the other tables deal.
    void setSeed(uint64_t seed);
    // The hands of the table's next deal, in seat order; they replace one shuffled deal.
    void setNextHands(double tableId, std::vector<std::vector<int>> hands);
    // `players` hands of `size` cards for the table's next deal.
    std::vector<std::vector<int>> deal(double tableId, size_t players, size_t size);

private:
    std::map<int, GameFactory> mGames;
    std::map<double, std::vector<std::vector<int>>> mNextHands;
    uint64_t mSeed = 20170505;
    std::map<double, std::mt19937_64> mRandom;
};

}  // namespace localserver
