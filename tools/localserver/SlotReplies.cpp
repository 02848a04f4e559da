/*
 * Plays the slots from scripted rounds: a JSON scenario is parsed and checked once, and each
 * connection then goes through a game's rounds in order. installMain serves the 15-cell games and
 * installMini the 9-cell ones, each with its own State of scenario, players and pots. A spin
 * checks the request and the balance, takes the next round, updates pots and history under the
 * State's mutex, then settles the account and replies after unlocking. The scenario is not changed
 * after loading, so games are looked up without the lock; players and pots need it.
 */
#include "tools/localserver/SlotReplies.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMJsonMessageData.h"
#include "engine/base/Log.h"
#include "tools/localserver/AccountStore.h"
#include "tools/localserver/DataFile.h"
#include "tools/localserver/GameFrame.h"
#include "tools/localserver/GameServer.h"
#include "tools/localserver/SlotChatRoom.h"
#include "Classes/core/GMSeparators.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <iterator>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

namespace localserver {
namespace {

constexpr auto& whole = GameFrame::whole;
constexpr auto& joined = GameFrame::joined;

// Appends the member's numbers to `out`, and fails when it is missing, is no array, or holds a
// negative or non-numeric value. `out` may be partly filled by then; readGame drops the whole game
// in that case.
bool readNumbers(const rapidjson::Value& v, const char* name, std::vector<double>& out)
{
    auto it = v.FindMember(name);
    if (it == v.MemberEnd() || !it->value.IsArray()) return false;
    for (const rapidjson::Value& n : it->value.GetArray()) {
        if (!n.IsNumber() || n.GetDouble() < 0) return false;
        out.push_back(n.GetDouble());
    }
    return true;
}

// Only "symbols" is required, with exactly `cells` ids. An absent optional member leaves its field
// as Round initialises it, but one that is present with a wrong type or range refuses the round,
// and with it the whole scenario.
std::optional<SlotReplies::Round> readRound(const rapidjson::Value& v, size_t cells)
{
    SlotReplies::Round round;
    if (!v.IsObject() || !v.HasMember("symbols") || !v["symbols"].IsArray()) return std::nullopt;
    for (const rapidjson::Value& s : v["symbols"].GetArray()) {
        if (!s.IsInt() || s.GetInt() < 0) return std::nullopt;
        round.symbols.push_back(s.GetInt());
    }
    if (round.symbols.size() != cells) return std::nullopt;
    if (auto it = v.FindMember("lines"); it != v.MemberEnd()) {
        if (!it->value.IsArray()) return std::nullopt;
        for (const rapidjson::Value& l : it->value.GetArray()) {
            if (!l.IsArray() || l.Size() != 2 || !l[0].IsInt() || l[0].GetInt() < 0 || !l[1].IsNumber())
                return std::nullopt;
            round.lines.push_back({l[0].GetInt(), l[1].GetDouble()});
        }
    }
    if (auto it = v.FindMember("win_class"); it != v.MemberEnd()) {
        // In the spin handlers, class 3 is the one that puts the room's pot back to its scenario
        // value.
        if (!it->value.IsInt() || it->value.GetInt() < 0 || it->value.GetInt() > 3) return std::nullopt;
        round.winClass = it->value.GetInt();
    }
    // Both are optional counts from 0 with the same check, so one loop pairs each name with the
    // field it fills.
    for (auto [name, out] : {std::pair{"free_spins", &round.freeSpins}, std::pair{"double_up", &round.doubleUp}}) {
        if (auto it = v.FindMember(name); it != v.MemberEnd()) {
            if (!it->value.IsInt() || it->value.GetInt() < 0) return std::nullopt;
            *out = it->value.GetInt();
        }
    }
    if (auto it = v.FindMember("bonus"); it != v.MemberEnd()) {
        if (!it->value.IsString()) return std::nullopt;
        round.bonus = it->value.GetString();
    }
    if (auto it = v.FindMember("bonus_win"); it != v.MemberEnd()) {
        if (!it->value.IsNumber() || it->value.GetDouble() < 0) return std::nullopt;
        round.bonusWin = it->value.GetDouble();
    }
    return round;
}

// Checks the shape, the rooms, the grants and the rounds in that order and stops at the first
// failure. Each failing path must set `error`, because parseScenario tells a failure by that text.
std::optional<SlotReplies::Game> readGame(const rapidjson::Value& v, std::string& error)
{
    SlotReplies::Game game;
    if (!v.IsObject() || !v.HasMember("game") || !v["game"].IsInt() || !v.HasMember("cells") || !v["cells"].IsInt() ||
        !v.HasMember("rounds") || !v["rounds"].IsArray()) {
        error = "a game needs \"game\", \"cells\", \"bets\", \"jackpots\" and \"rounds\"";
        return std::nullopt;
    }
    game.id = v["game"].GetInt();
    game.cells = v["cells"].GetInt();
    const std::string where = "game " + std::to_string(game.id) + ": ";
    // Entry i of both lists belongs to room i. Equal lengths mean that a room number checked
    // against one list can index the other too.
    if (game.cells <= 0 || !readNumbers(v, "bets", game.bets) || !readNumbers(v, "jackpots", game.jackpots) ||
        game.bets.empty() || game.jackpots.size() != game.bets.size()) {
        error = where + "\"cells\" above 0 and one jackpot per bet";
        return std::nullopt;
    }
    if (auto it = v.FindMember("grants"); it != v.MemberEnd()) {
        if (!it->value.IsArray()) {
            error = where + "\"grants\" is a list of [free spins, \"lines\"]";
            return std::nullopt;
        }
        for (const rapidjson::Value& g : it->value.GetArray()) {
            if (!g.IsArray() || g.Size() != 2 || !g[0].IsInt() || g[0].GetInt() < 0 || !g[1].IsString()) {
                error = where + "\"grants\" is a list of [free spins, \"lines\"]";
                return std::nullopt;
            }
            game.grants.push_back({g[0].GetInt(), g[1].GetString()});
        }
    }
    for (const rapidjson::Value& r : v["rounds"].GetArray()) {
        auto round = readRound(r, static_cast<size_t>(game.cells));
        if (!round) {
            error = where + "a round needs \"symbols\" (one id per cell) and [line, pays] \"lines\"";
            return std::nullopt;
        }
        game.rounds.push_back(std::move(*round));
    }
    // nextRound takes a remainder by the number of rounds, so an empty list would divide by zero.
    if (game.rounds.empty()) {
        error = where + "no rounds";
        return std::nullopt;
    }
    return game;
}

std::string joinedInts(const std::vector<int>& values)
{
    std::vector<std::string> parts;
    for (int v : values) parts.push_back(std::to_string(v));
    return joined(parts, ",");
}

// What the chosen lines of one spin earn: the records for the reply and their sum. A round's bonus
// win is not part of it.
struct Paid
{
    std::string lines;  // "id,0,money;..."
    double won = 0;
};

Paid pay(const SlotReplies::Round& round, double bet, const std::vector<int>& chosen)
{
    Paid paid;
    std::vector<std::string> records;
    for (const SlotReplies::Line& line : round.lines) {
        if (std::find(chosen.begin(), chosen.end(), line.id) == chosen.end()) continue;
        const double money = line.pays * bet;
        records.push_back(std::to_string(line.id) + ",0," + whole(money));
        paid.won += money;
    }
    paid.lines = joined(records, ";");
    return paid;
}

// The lines of a request: ids joined by ","; none, or any part that is not a number, refuses it.
std::optional<std::vector<int>> chosenLines(const std::string& text)
{
    if (text.empty()) return std::nullopt;
    std::vector<int> ids;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        // Three digits at most keep the value within 999, so std::stoi cannot overflow. Signs and
        // spaces fail the digit test, and "1,,4" is refused for its empty part.
        if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos || part.size() > 3)
            return std::nullopt;
        ids.push_back(std::stoi(part));
    }
    // getline gives no empty part after a final comma, so "1,4," would otherwise pass as {1, 4}.
    if (!text.empty() && text.back() == ',') return std::nullopt;
    return ids;
}

// What one connection has played: the round each game plays next, the free spins of each game's
// rooms and the win a double-up may stake.
struct Player
{
    // Keeps counting past the last round; nextRound wraps it. Trial and real spins move the same
    // counter.
    std::map<int, size_t> next;
    std::map<std::pair<int, int>, int> freeSpins;  // (game, room)
    // One stake per connection, not per game: stakeGame says where it was won, and the next real
    // spin of whichever game overwrites it.
    int stakeGame = 0;
    double stake = 0;
    int doubleUpsLeft = 0;
    // Double-ups played so far, over all games, which picks the entry of kDoubleUpWins. A spin
    // does not reset it.
    size_t doubleUps = 0;
    std::map<int, std::vector<std::string>> spins;  // game -> "2004" records, newest first
};

// A double-up wins twice, then loses, in turn.
constexpr bool kDoubleUpWins[] = {true, true, false};

struct State
{
    // Filled before the handlers are installed, so pointers to its games stay valid for as long as
    // the State lives.
    SlotReplies::Scenario scenario;
    std::mutex mutex;
    // Keyed by the session object itself: a new connection starts every game from its first round.
    std::map<std::weak_ptr<GameSession>, Player, std::owner_less<>> players;
    std::map<std::pair<int, int>, double> jackpots;  // (game, room): grown from the scenario's value
    // Incremented before use, so the first recorded spin is number 100001.
    long spinNumber = 100000;

    // Callers hold the mutex.
    Player& player(GameSession& session)
    {
        // Forgets closed connections first. A weak key keeps its control block, so a new session
        // cannot be mistaken for an old one even if it lands at the same address.
        for (auto it = players.begin(); it != players.end();) it = it->first.expired() ? players.erase(it) : std::next(it);
        return players[session.weak_from_this()];
    }
    // Call it after the checks that may refuse a spin, since it moves the connection's position.
    // With four rounds, spins 1 to 4 play rounds 0 to 3 and the fifth starts again at round 0.
    const SlotReplies::Round& nextRound(Player& player, const SlotReplies::Game& game)
    {
        size_t& at = player.next[game.id];
        const SlotReplies::Round& round = game.rounds[at % game.rounds.size()];
        ++at;
        return round;
    }
    double& jackpot(const SlotReplies::Game& game, int room)
    {
        // Takes the scenario's value on first use and leaves an existing pot alone. Pots are
        // shared between connections, and callers change them through the returned reference. The
        // room must be in range already, as it indexes the list unchecked.
        auto [it, added] = jackpots.try_emplace({game.id, room}, game.jackpots[static_cast<size_t>(room)]);
        return it->second;
    }
};

// "HH:MM:SS dd/MM" of now, local time.
std::string clockText()
{
    const std::time_t now = std::time(nullptr);
    // localtime_r fills this local struct, whereas localtime returns a static one that threads
    // would share.
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%H:%M:%S %d/%m", &parts);
    return text;
}

// One page of records (newest first) as a list reply: the page count, then the page's records.
std::string pageOf(const std::vector<std::string>& records, int page, int rows)
{
    // Needs a page and a row count of at least 1, which the callers check: rows is a divisor, and
    // page - 1 would wrap around for page 0.
    const size_t perPage = static_cast<size_t>(rows);
    // Rounds up: 45 records at 20 rows give 64 / 20 = 3 pages, and page 3 holds records 40 to 44.
    // An empty list still counts as one page, and a page past the end returns the count with no
    // records.
    const size_t pages = std::max<size_t>(1, (records.size() + perPage - 1) / perPage);
    std::string text = std::to_string(pages) + SEPERATOR_DIFF_ARRAY;
    const size_t from = static_cast<size_t>(page - 1) * perPage;
    for (size_t i = from; i < records.size() && i < from + perPage; ++i)
        text += (i == from ? "" : SEPERATOR_ARRAY) + records[i];
    return text;
}

// The game's winners for "1007": enough for three pages of 20.
const std::vector<std::string>& winnersOf(int game)
{
    // Each game's list is made once and kept for the life of the process. The returned reference
    // may be used after the lock is gone, because a filled list is not changed again and map
    // elements do not move.
    static std::map<int, std::vector<std::string>> made;
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    auto [it, added] = made.try_emplace(game);
    if (added) {
        const char* names[] = {"PhatLoc88", "NguoiChoiSieuCapVip1", "Rong_Vang", "TieuLongNu", "HoangDe", "ThanBai99"};
        // The money falls as i grows, so the list is already ranked: game 61 starts at 50000061,
        // then 25000061. From the seventh record on, the index is added to the name, as the six
        // names start over.
        for (int i = 0; i < 55; ++i)
            it->second.push_back(joined({"0", std::to_string(i % 3), std::string(names[i % std::size(names)]) + (i >= 6 ? std::to_string(i) : ""),
                                         whole(50000000.0 / (i + 1) + game)},
                                        SEPERATOR_ELEMENT));
    }
    return it->second;
}

// The floating slots' honours for "223": seven fields, the player's name third.
std::vector<std::string> floatingHonoursOf(int game)
{
    const char* names[] = {"NongDanVui", "TrumGaVang", "ThanhTrung88", "PhuNongSo1", "Ga_Que_99"};
    // Built afresh from the game and the index alone, so successive pages agree without shared
    // state. The second field cycles through 100, 1000 and 10000, and the 45 records fill three
    // pages of 20.
    std::vector<std::string> records;
    for (int i = 0; i < 45; ++i)
        records.push_back(joined({"", std::to_string(100 * static_cast<int>(std::pow(10, i % 3))),
                                  std::string(names[i % std::size(names)]) + std::to_string(game) + std::to_string(i), "", "",
                                  whole(5000000.0 / (i + 1)), "12:0" + std::to_string(i % 10) + " 28/12"},
                                 SEPERATOR_ELEMENT));
    return records;
}

// A guest (id 0 or below) and an id without an account both read as 0. The spin handlers therefore
// test the id as well before refusing for lack of money; a guest plays without being charged or
// paid.
double balanceOf(AccountStore& store, const GameSession& session)
{
    if (session.getUserId() <= 0) return 0;
    auto account = store.findById(session.getUserId());
    return account ? account->money1 : 0;
}

// A file that cannot be used does not stop the server: the scenario stays empty, and the handlers
// are still installed but find no game in it.
std::shared_ptr<State> loadState(const std::string& scenarioFile)
{
    auto state = std::make_shared<State>();
    std::string error;
    if (auto scenario = SlotReplies::readScenario(scenarioFile, &error))
        state->scenario = std::move(*scenario);
    else
        eng::log("SlotReplies: %s; every spin is refused", error.c_str());
    return state;
}

// `game` points into the State's scenario and is null for a refused request. gameId is filled
// either way, because the mini spin names the game in its refusal too.
struct Request
{
    const SlotReplies::Game* game = nullptr;
    int gameId = 0;
    int room = 0;
    std::vector<int> chosen;
};

// game, room (from 0), lines; nullopt game when any of them is out of what the scenario plays.
Request readRequest(const State& state, const ReceivedPacket& packet)
{
    // The fields are read by position, so these reads must keep the order game, room, lines.
    GMJsonMessageData fields(packet.fields);
    Request request;
    request.gameId = fields.readInt();
    request.room = fields.readInt();
    auto chosen = chosenLines(fields.readUTF());
    auto it = state.scenario.find(request.gameId);
    // The room is compared with the bets here, which lets the spin handlers index bets and
    // jackpots without checking again.
    if (it == state.scenario.end() || !chosen || request.room < 0 ||
        request.room >= static_cast<int>(it->second.bets.size()))
        return request;
    request.game = &it->second;
    request.chosen = std::move(*chosen);
    return request;
}

}  // namespace

std::string SlotReplies::defaultScenarioFile() { return GC_LOCALSERVER_DATA "/slot_rounds.json"; }

// The scenario file is JSON:
//   {"games": [{"game": 61, "cells": 15, "bets": [100, 1000, 10000], "jackpots": [5e5, 5e6, 5e7],
//               "rounds": [{"symbols": [1, 2, ...], "lines": [[3, 2.5]], "win_class": 0}]}]}
// "cells" is the number of symbols of a round (15 for the five-reel themes, 9 for the floating
// slots); "bets" and "jackpots" give one value per room, from room 0. A round's "lines" lists
// [line id, pays]: a chosen line pays pays x the room's bet. "win_class" (0 to 3) is optional.
// "grants" (optional) gives per room, from room 0, [free spins, "line numbers"] for "1001"/"1002".
std::optional<SlotReplies::Scenario> SlotReplies::parseScenario(const std::string& json, std::string* error)
{
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    // Doubles as the failure flag: readGame sets it whenever it returns nothing, so leaving the
    // loop is enough. One bad game refuses the scenario, including the games read before it.
    std::string why;
    Scenario scenario;
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("games") || !doc["games"].IsArray()) {
        why = "not a JSON object with a \"games\" array";
    } else {
        for (const rapidjson::Value& g : doc["games"].GetArray()) {
            auto game = readGame(g, why);
            if (!game) break;
            // When an id is listed twice, the later game replaces the earlier one. An empty
            // "games" array gives an empty scenario, not an error.
            scenario[game->id] = std::move(*game);
        }
    }
    if (!why.empty()) {
        // Callers may pass a null `error` when they do not need the reason.
        if (error) *error = why;
        return std::nullopt;
    }
    return scenario;
}

std::optional<SlotReplies::Scenario> SlotReplies::readScenario(const std::string& path, std::string* error)
{
    // The parser is handed over as a function, so a scenario from a file passes the same checks as
    // one given as text.
    return readScenarioFile(path, error, [](const std::string& json, std::string* why) { return parseScenario(json, why); });
}

// Each id in `chosen` costs the room's bet, whether it wins or not: three lines in a room of 1000
// cost 3000. The room must be in range.
double SlotReplies::charged(const Game& game, int room, const std::vector<int>& chosen, bool freeSpin)
{
    return freeSpin ? 0 : game.bets[static_cast<size_t>(room)] * static_cast<double>(chosen.size());
}

// The bonus win is money already and is not multiplied by the bet: 2500 from the lines and a bonus
// of 500 give 3000. A pot is not included; the mini spin adds it itself.
double SlotReplies::paid(const Game& game, const Round& round, int room, const std::vector<int>& chosen)
{
    return pay(round, game.bets[static_cast<size_t>(room)], chosen).won + round.bonusWin;
}

// Clients read these fields by position. The line win and the bonus win travel separately, and a
// double-up is offered only when the lines won, which matches the stake the spin handler keeps. A
// trial shows its wins but a cost of 0.
std::vector<std::string> SlotReplies::mainSpinFields(const Game& game, const Round& round, int room,
                                                     const std::vector<int>& chosen, const Spin& spin)
{
    const double bet = game.bets[static_cast<size_t>(room)];
    const Paid paid = pay(round, bet, chosen);
    return {"0",
            joinedInts(round.symbols),
            paid.lines,
            std::to_string(round.winClass),
            whole(spin.jackpot),
            std::to_string(spin.freeLeft),
            whole(spin.trial ? 0 : charged(game, room, chosen, spin.freeSpin)),
            whole(paid.won),
            std::to_string(paid.won > 0 ? round.doubleUp : 0),
            "0",
            "0",
            round.bonus,
            whole(round.bonusWin)};
}

// Counted from 0, field 6 is the scenario's starting pot and field 8 the line win alone. The "221"
// handler overwrites both by index with the live pot and the full win, so a change of order here
// must be made there too.
std::vector<std::string> SlotReplies::miniSpinFields(const Game& game, const Round& round, int room,
                                                     const std::vector<int>& chosen)
{
    const double bet = game.bets[static_cast<size_t>(room)];
    const Paid paid = pay(round, bet, chosen);
    return {std::to_string(game.id),
            "0",
            "0",
            joinedInts(round.symbols),
            paid.lines,
            std::to_string(round.winClass),
            whole(game.jackpots[static_cast<size_t>(room)]),
            whole(bet * static_cast<double>(chosen.size())),
            whole(paid.won),
            "0",
            "0"};
}

std::vector<std::string> SlotReplies::subscribeFields(const Game& game, int room, double balance)
{
    // A room outside the "grants" list gets a default RoomGrant. This is what the scenario grants;
    // the "1001" handler sends the same four fields with the free spins the connection still has.
    const RoomGrant grant = room >= 0 && room < static_cast<int>(game.grants.size())
                                ? game.grants[static_cast<size_t>(room)]
                                : RoomGrant{};
    return {"0", whole(balance), std::to_string(grant.freeSpins), grant.lines};
}

void SlotReplies::installMain(GameServer& server, AccountStore& store, const std::string& scenarioFile)
{
    // The handlers' copies keep the State alive after this returns, while the account store is
    // captured as a plain pointer and has to outlive them.
    std::shared_ptr<State> state = loadState(scenarioFile);
    AccountStore* accounts = &store;
    // A room's scripted free spins are granted once per connection, on its first subscription.
    // "1001" [game, room] and "1002" [game, old room, new room]: the room the player is in now.
    for (const char* command : {CMD_SLOT_SUBSCRIBE, CMD_SLOT_CHANGE_ROOM}) {
        server.setHandler(command, [state, accounts, command](GameSession& session, const ReceivedPacket& packet) {
            GMJsonMessageData fields(packet.fields);
            const int gameId = fields.readInt();
            int room = fields.readInt();
            if (std::string(command) == CMD_SLOT_CHANGE_ROOM) room = fields.readInt();
            auto it = state->scenario.find(gameId);
            if (it == state->scenario.end() || it->second.cells != 15 || room < 0 ||
                room >= static_cast<int>(it->second.bets.size())) {
                session.sendMessages({GameFrame::reply(command, 0, {kBadRequest})});
                return;
            }
            const Game& game = it->second;
            std::unique_lock<std::mutex> lock(state->mutex);
            auto& free = state->player(session).freeSpins;
            // The insertion tells whether the room is new to this connection. Coming back to it
            // finds the entry, so the remaining free spins are reported and not granted again.
            auto [spins, first] = free.try_emplace({game.id, room}, 0);
            if (first && room < static_cast<int>(game.grants.size())) spins->second = game.grants[static_cast<size_t>(room)].freeSpins;
            RoomGrant grant = room < static_cast<int>(game.grants.size()) ? game.grants[static_cast<size_t>(room)] : RoomGrant{};
            grant.freeSpins = spins->second;
            lock.unlock();
            const double balance = balanceOf(*accounts, session);
            session.sendMessages({GameFrame::reply(command, 1, {"0", whole(balance), std::to_string(grant.freeSpins), grant.lines})});
        });
    }
    // No reply is sent, and the connection's free spins and place in the rounds are kept.
    server.setHandler(CMD_SLOT_UNSUBSCRIBE, [](GameSession&, const ReceivedPacket&) {});
    server.setHandler(CMD_SLOT_JACKPOTS, [state](GameSession& session, const ReceivedPacket& packet) {
        GMJsonMessageData fields(packet.fields);
        const int gameId = fields.readInt();
        const int room = fields.readInt();
        auto it = state->scenario.find(gameId);
        if (it == state->scenario.end() || room < 0 || room >= static_cast<int>(it->second.jackpots.size())) {
            session.sendMessages({GameFrame::reply(CMD_SLOT_JACKPOTS, 0, {kBadRequest})});
            return;
        }
        std::unique_lock<std::mutex> lock(state->mutex);
        double& jackpot = state->jackpot(it->second, room);
        // Read before the pot grows, so the growth shows at the next request. With a bet of 100
        // and a pot of 500000, three requests in a row with no spin between read 500000, 500010
        // and 500020.
        const std::string value = whole(jackpot);
        jackpot += it->second.bets[static_cast<size_t>(room)] / 10;  // others play too
        lock.unlock();
        session.sendMessages({GameFrame::reply(CMD_SLOT_JACKPOTS, 1, {value})});
    });
    for (const char* command : {CMD_SLOT_SPIN, CMD_SLOT_TRIAL_SPIN}) {
        // Compared as a std::string, because == on two char pointers would compare addresses.
        const bool trial = std::string(command) == CMD_SLOT_TRIAL_SPIN;
        server.setHandler(command, [state, accounts, command, trial](GameSession& session, const ReceivedPacket& packet) {
            const Request request = readRequest(*state, packet);
            if (!request.game || request.game->cells != 15) {
                session.sendMessages({GameFrame::reply(command, 0, {kBadRequest})});
                return;
            }
            const Game& game = *request.game;
            std::unique_lock<std::mutex> lock(state->mutex);
            Player& player = state->player(session);
            int& freeSpins = player.freeSpins[{game.id, request.room}];
            Spin spin;
            spin.trial = trial;
            // A free spin is used whenever one is left; the request has no say in it. A trial
            // neither uses one nor costs anything.
            spin.freeSpin = !trial && freeSpins > 0;
            const double cost = trial ? 0 : charged(game, request.room, request.chosen, spin.freeSpin);
            // Refused before nextRound, so the connection does not lose a scripted round.
            if (!trial && session.getUserId() > 0 && cost > balanceOf(*accounts, session)) {
                lock.unlock();
                session.sendMessages({GameFrame::reply(command, 0, {kNotEnoughMoney})});
                return;
            }
            const Round& round = state->nextRound(player, game);
            // Spends first, then adds what the round gives: with 2 left and a round worth 5, the
            // count goes 2, 1, 6, and the reply says 6.
            if (spin.freeSpin) --freeSpins;
            if (!trial) freeSpins += round.freeSpins;
            spin.freeLeft = freeSpins;
            double& jackpot = state->jackpot(game, request.room);
            const double won = trial ? 0 : paid(game, round, request.room, request.chosen);
            if (!trial) {
                // A hundredth of the cost goes into the pot: 20 lines at 100 cost 2000 and add 20.
                // A free spin adds nothing, as its cost is 0.
                jackpot += cost / 100;
                const double line = pay(round, game.bets[static_cast<size_t>(request.room)], request.chosen).won;
                // The line win alone can be staked, not the bonus. A real spin without a line win,
                // or whose round allows no double-up, clears the stake of the spin before; a trial
                // leaves it as it was.
                player.stake = line > 0 && round.doubleUp > 0 ? line : 0;
                player.stakeGame = game.id;
                player.doubleUpsLeft = player.stake > 0 ? round.doubleUp : 0;
            }
            // Copied before the reset below, so a class 3 round reports the pot as it stood, and
            // the next spin starts from the scenario's value.
            spin.jackpot = jackpot;
            if (!trial && round.winClass == 3) jackpot = game.jackpots[static_cast<size_t>(request.room)];
            if (!trial) {
                const double line = won - round.bonusWin;
                // Goes in at the front because pageOf takes the records as newest first. The empty
                // strings keep the later fields in their positions.
                player.spins[game.id].insert(player.spins[game.id].begin(),
                                             joined({std::to_string(++state->spinNumber), "", "", std::to_string(request.room), "",
                                                     "", whole(cost), whole(line), whole(round.bonusWin), clockText(), "0"},
                                                    SEPERATOR_ELEMENT));
            }
            lock.unlock();
            // One booking of the difference: a cost of 2000 and a win of 2500 add 500, and a
            // losing spin adds a negative amount.
            if (!trial && session.getUserId() > 0) accounts->addMoney(session.getUserId(), won - cost, 0);
            session.sendMessages({GameFrame::reply(command, 1, mainSpinFields(game, round, request.room, request.chosen, spin))});
        });
    }
    // "2004" [game, page from 1, rows]: the connection's own spins of the game, newest first.
    server.setHandler(CMD_SLOT_HISTORY, [state](GameSession& session, const ReceivedPacket& packet) {
        GMJsonMessageData fields(packet.fields);
        const int gameId = fields.readInt();
        const int page = fields.readInt();
        const int rows = fields.readInt();
        // Sets the limits pageOf depends on, and refuses a request with a field too few or too
        // many.
        if (fields.size() != 3 || !state->scenario.count(gameId) || page < 1 || rows < 1 || rows > 50) {
            session.sendMessages({GameFrame::reply(CMD_SLOT_HISTORY, 0, {kBadRequest})});
            return;
        }
        std::unique_lock<std::mutex> lock(state->mutex);
        const std::string text = pageOf(state->player(session).spins[gameId], page, rows);
        lock.unlock();
        session.sendMessages({GameFrame::reply(CMD_SLOT_HISTORY, 1, {text})});
    });
    // "1007" [game, "0", page from 1, rows]: the game's winners.
    server.setHandler(CMD_SLOT_HALL_OF_FAME, [state](GameSession& session, const ReceivedPacket& packet) {
        GMJsonMessageData fields(packet.fields);
        const int gameId = fields.readInt();
        // Steps over the second field so that the next reads reach the page and the rows.
        fields.readUTF();
        const int page = fields.readInt();
        const int rows = fields.readInt();
        if (fields.size() != 4 || !state->scenario.count(gameId) || page < 1 || rows < 1 || rows > 50) {
            session.sendMessages({GameFrame::reply(CMD_SLOT_HALL_OF_FAME, 0, {kBadRequest})});
            return;
        }
        session.sendMessages({GameFrame::reply(CMD_SLOT_HALL_OF_FAME, 1, {pageOf(winnersOf(gameId), page, rows)})});
    });
    // "2002" [game, room]: stakes the last win its round allowed a double-up for.
    server.setHandler(CMD_SLOT_DOUBLE_UP, [state, accounts](GameSession& session, const ReceivedPacket& packet) {
        GMJsonMessageData fields(packet.fields);
        const int gameId = fields.readInt();
        std::unique_lock<std::mutex> lock(state->mutex);
        Player& player = state->player(session);
        if (player.stake <= 0 || player.doubleUpsLeft <= 0 || player.stakeGame != gameId) {
            lock.unlock();
            session.sendMessages({GameFrame::reply(CMD_SLOT_DOUBLE_UP, 0, {kNoDoubleUp})});
            return;
        }
        const double stake = player.stake;
        const bool wins = kDoubleUpWins[player.doubleUps++ % std::size(kDoubleUpWins)];
        // A win doubles the stake and uses up one try; a loss ends the series. From 2500 with
        // three tries, a connection's first double-ups leave 5000, 10000 and then 0.
        player.stake = wins ? stake * 2 : 0;
        player.doubleUpsLeft = wins ? player.doubleUpsLeft - 1 : 0;
        const double amount = player.stake;
        const int left = player.doubleUpsLeft;
        lock.unlock();
        // The stake was paid into the account with the spin, so a win adds it once more and a loss
        // takes it back. The series from 2500 books +2500, +5000 and -10000.
        if (session.getUserId() > 0) accounts->addMoney(session.getUserId(), wins ? stake : -stake, 0);
        session.sendMessages({GameFrame::reply(CMD_SLOT_DOUBLE_UP, 1, {"0", whole(amount), std::to_string(left)})});
    });
    // Has to follow the loop that sets "1001", since the chat wraps the handler installed there.
    SlotChatRoom::install(server, store);
}

void SlotReplies::installMini(GameServer& server, AccountStore& store, const std::string& scenarioFile)
{
    // A State of its own: even with the same scenario file, pots, histories and places in the
    // rounds are separate from those of installMain.
    std::shared_ptr<State> state = loadState(scenarioFile);
    AccountStore* accounts = &store;
    // Null for an unknown game and for one without nine cells, so a 15-cell game in the same file
    // is refused here.
    auto floating = [state](int gameId) -> const Game* {
        auto it = state->scenario.find(gameId);
        return it == state->scenario.end() || it->second.cells != 9 ? nullptr : &it->second;
    };
    // Callers hold the mutex. The three rooms' pots, grown from the scenario's values.
    auto pots = [state](const Game& game) {
        std::string text;
        // One value per room, room 0 first. Reading a pot through jackpot() also creates it on
        // first use.
        for (size_t room = 0; room < game.bets.size(); ++room)
            text += (room ? "," : "") + whole(state->jackpot(game, static_cast<int>(room)));
        return text;
    };
    // "220" [game, user id]: the pots and the balance.
    server.setHandler(CMD_MINISLOT_SUBSCRIBE, [state, accounts, floating, pots](GameSession& session, const ReceivedPacket& packet) {
        GMJsonMessageData fields(packet.fields);
        const int gameId = fields.readInt();
        const Game* game = floating(gameId);
        if (!game) {
            session.sendMessages({GameFrame::reply(CMD_MINISLOT_SUBSCRIBE, 0, {std::to_string(gameId), kBadRequest})});
            return;
        }
        std::unique_lock<std::mutex> lock(state->mutex);
        const std::string text = pots(*game);
        lock.unlock();
        session.sendMessages(
            {GameFrame::reply(CMD_MINISLOT_SUBSCRIBE, 1, {std::to_string(gameId), text, whole(balanceOf(*accounts, session))})});
    });
    // "224" [game]: the pots, which grow as others play.
    server.setHandler(CMD_MINISLOT_JACKPOTS, [state, floating, pots](GameSession& session, const ReceivedPacket& packet) {
        GMJsonMessageData fields(packet.fields);
        const int gameId = fields.readInt();
        const Game* game = floating(gameId);
        if (!game) {
            session.sendMessages({GameFrame::reply(CMD_MINISLOT_JACKPOTS, 0, {std::to_string(gameId), kBadRequest})});
            return;
        }
        std::unique_lock<std::mutex> lock(state->mutex);
        const std::string text = pots(*game);
        // Done after the text is made, so the reply shows the pots before this growth. Bets of
        // 100, 1000 and 10000 add 10, 100 and 1000.
        for (size_t room = 0; room < game->bets.size(); ++room) state->jackpot(*game, static_cast<int>(room)) += game->bets[room] / 10;
        lock.unlock();
        session.sendMessages({GameFrame::reply(CMD_MINISLOT_JACKPOTS, 1, {std::to_string(gameId), text})});
    });
    // "221" [game, room, lines]: charged and paid on the account; a jackpot round pays the pot.
    server.setHandler(CMD_MINISLOT_SPIN, [state, accounts](GameSession& session, const ReceivedPacket& packet) {
        const Request request = readRequest(*state, packet);
        if (!request.game || request.game->cells != 9 || request.chosen.empty()) {
            session.sendMessages(
                {GameFrame::reply(CMD_MINISLOT_SPIN, 0, {std::to_string(request.gameId), kBadRequest})});
            return;
        }
        const Game& game = *request.game;
        // The floating slots spend no free spins, hence the fixed false.
        const double cost = charged(game, request.room, request.chosen, false);
        if (session.getUserId() > 0 && cost > balanceOf(*accounts, session)) {
            session.sendMessages({GameFrame::reply(CMD_MINISLOT_SPIN, 0, {std::to_string(game.id), kNotEnoughMoney})});
            return;
        }
        std::unique_lock<std::mutex> lock(state->mutex);
        Player& player = state->player(session);
        const Round& round = state->nextRound(player, game);
        double& pot = state->jackpot(game, request.room);
        // Added before the jackpot test, so a winner also gets the share of its own spin. Nine
        // lines at 1000 add 90: a pot of 5000000 pays 5000090 and goes back to the scenario's
        // value.
        pot += cost / 100;
        std::vector<std::string> fields = miniSpinFields(game, round, request.room, request.chosen);
        double won = paid(game, round, request.room, request.chosen);
        if (round.winClass == 3) {
            won += pot;
            pot = game.jackpots[static_cast<size_t>(request.room)];
        }
        // Written after the jackpot is settled, so a class 3 round reports the pot already reset,
        // while field 8 holds lines, bonus and pot together.
        fields[6] = whole(pot);
        fields[8] = whole(won);
        std::string lines;
        for (int id : request.chosen) lines += (lines.empty() ? "" : ",") + std::to_string(id + 1);
        player.spins[game.id].insert(player.spins[game.id].begin(),
                                     joined({"", whole(game.bets[static_cast<size_t>(request.room)]), lines, "", "",
                                             whole(won), clockText()},
                                            SEPERATOR_ELEMENT));
        lock.unlock();
        if (session.getUserId() > 0) accounts->addMoney(session.getUserId(), won - cost, 0);
        session.sendMessages({GameFrame::reply(CMD_MINISLOT_SPIN, 1, fields)});
    });
    // "222" [game, page from 1, rows] and "223" [game, "0", page, rows]: the head holds the game
    // and the page count; the honours name the player in the third field.
    for (const char* command : {CMD_MINISLOT_HISTORY, CMD_MINISLOT_HALL_OF_FAME}) {
        const bool honours = std::string(command) == CMD_MINISLOT_HALL_OF_FAME;
        server.setHandler(command, [state, floating, command, honours](GameSession& session, const ReceivedPacket& packet) {
            GMJsonMessageData fields(packet.fields);
            const int gameId = fields.readInt();
            if (honours) fields.readUTF();
            const int page = fields.readInt();
            const int rows = fields.readInt();
            // The honours request has one field more, the one skipped above, so the expected size
            // depends on the command.
            if (!floating(gameId) || fields.size() != (honours ? 4 : 3) || page < 1 || rows < 1 || rows > 50) {
                session.sendMessages({GameFrame::reply(command, 0, {kBadRequest})});
                return;
            }
            std::unique_lock<std::mutex> lock(state->mutex);
            // A copy, so the paging below can run after the lock is released while other spins add
            // records.
            const std::vector<std::string> records = honours ? floatingHonoursOf(gameId) : state->player(session).spins[gameId];
            lock.unlock();
            // pageOf's text begins with the page count, so the game id and one separator in front
            // complete the head.
            session.sendMessages(
                {GameFrame::reply(command, 1, {std::to_string(gameId) + SEPERATOR_ELEMENT + pageOf(records, page, rows)})});
        });
    }
}

}  // namespace localserver
