#include "tools/localserver/LobbyReplies.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "tools/localserver/AccountStore.h"
#include "tools/localserver/DataFile.h"
#include "tools/localserver/GameFrame.h"
#include "tools/localserver/GameServer.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

namespace localserver {
namespace {

// The field forms every local server writes.
constexpr auto& whole = GameFrame::whole;
constexpr auto& joined = GameFrame::joined;

constexpr double kDayMs = 86400000.0;

// ---- the scenario file ----

bool intMember(const rapidjson::Value& v, const char* name, int& out, bool required, int least)
{
    auto it = v.FindMember(name);
    if (it == v.MemberEnd()) return !required;
    if (!it->value.IsInt() || it->value.GetInt() < least) return false;
    out = it->value.GetInt();
    return true;
}

bool numberMember(const rapidjson::Value& v, const char* name, double& out, double least)
{
    auto it = v.FindMember(name);
    if (it == v.MemberEnd() || !it->value.IsNumber() || it->value.GetDouble() < least) return false;
    out = it->value.GetDouble();
    return true;
}

const rapidjson::Value* arrayMember(const rapidjson::Value& v, const char* name)
{
    auto it = v.FindMember(name);
    return it != v.MemberEnd() && it->value.IsArray() ? &it->value : nullptr;
}

std::optional<LobbyReplies::Table> readTable(const rapidjson::Value& v)
{
    LobbyReplies::Table table;
    const rapidjson::Value* players = v.IsObject() ? arrayMember(v, "players") : nullptr;
    if (!players || !numberMember(v, "id", table.id, 1) || !intMember(v, "number", table.number, true, 1) ||
        !intMember(v, "seats", table.seats, false, 0))
        return std::nullopt;
    if (v.HasMember("bet")) {
        double bet = 0;
        if (!numberMember(v, "bet", bet, 0)) return std::nullopt;
        table.bet = bet;
    }
    if (v.HasMember("playing")) {
        if (!v["playing"].IsBool()) return std::nullopt;
        table.playing = v["playing"].GetBool();
    }
    for (const rapidjson::Value& p : players->GetArray()) {
        if (!p.IsString()) return std::nullopt;
        table.players.emplace_back(p.GetString(), p.GetStringLength());
    }
    return table;
}

std::optional<LobbyReplies::Zone> readZone(const rapidjson::Value& v, std::string& error)
{
    LobbyReplies::Zone zone;
    const rapidjson::Value* rooms = v.IsObject() ? arrayMember(v, "rooms") : nullptr;
    if (!rooms || !intMember(v, "zone", zone.id, true, 1) || !intMember(v, "seats", zone.seats, true, 1)) {
        error = "a zone needs \"zone\", \"seats\" and \"rooms\"";
        return std::nullopt;
    }
    const std::string where = "zone " + std::to_string(zone.id) + ": ";
    for (const rapidjson::Value& r : rooms->GetArray()) {
        LobbyReplies::Room room;
        const rapidjson::Value* tables = r.IsObject() ? arrayMember(r, "tables") : nullptr;
        if (!tables || !intMember(r, "type", room.type, true, 0) || !numberMember(r, "bet", room.bet, 1)) {
            error = where + "a room needs \"type\", a \"bet\" of at least 1 and \"tables\"";
            return std::nullopt;
        }
        for (const rapidjson::Value& t : tables->GetArray()) {
            auto table = readTable(t);
            if (!table) {
                error = where + "a table needs \"id\" and \"number\" above 0 and \"players\"";
                return std::nullopt;
            }
            room.tables.push_back(std::move(*table));
        }
        zone.rooms.push_back(std::move(room));
    }
    if (zone.rooms.empty()) {
        error = where + "no rooms";
        return std::nullopt;
    }
    if (auto it = v.FindMember("pot_hours"); it != v.MemberEnd()) {
        LobbyReplies::PotHours hours;
        const rapidjson::Value& h = it->value;
        if (!h.IsObject() || !intMember(h, "first_hour", hours.firstHour, true, 0) ||
            !intMember(h, "last_hour", hours.lastHour, true, 0) ||
            !intMember(h, "start_day", hours.startDay, true, -36500) || !intMember(h, "days", hours.days, true, 1)) {
            error = where + "\"pot_hours\" needs \"first_hour\", \"last_hour\", \"start_day\" and \"days\"";
            return std::nullopt;
        }
        zone.potHours = hours;
    }
    return zone;
}

// ---- what the server knows of each connection ----

struct Player
{
    int zone = 0;       // the zone last entered ("110701" or "1246")
    bool real = true;   // the money type in play; the token login answers the first currency
};

struct State
{
    LobbyReplies::Scenario scenario;
    AccountStore* store = nullptr;
    std::mutex mutex;
    // Keyed by the session object itself: a new connection never inherits a closed one's entry.
    std::map<std::weak_ptr<GameSession>, Player, std::owner_less<>> players;
    double nextTableId = 900001;
    int nextTableNumber = 901;

    Player& playerOf(GameSession& session)
    {
        for (auto it = players.begin(); it != players.end();)
            it = it->first.expired() ? players.erase(it) : std::next(it);
        return players[session.weak_from_this()];
    }
    const LobbyReplies::Zone* zone(int id) const
    {
        auto it = scenario.find(id);
        return it == scenario.end() ? nullptr : &it->second;
    }
};

void refuse(GameSession& session, const char* command, const std::string& text)
{
    session.sendMessages({GameFrame::reply(command, 0, {text})});
}

std::optional<AccountStore::Account> accountOf(GameSession& session, State& state)
{
    return session.getUserId() > 0 ? state.store->findById(session.getUserId()) : std::nullopt;
}

double balanceOf(const AccountStore::Account& account, const Player& player)
{
    return player.real ? account.money1 : account.money2;
}

std::string shownName(const AccountStore::Account& account)
{
    return account.displayName.size() < 6 ? account.username : account.displayName;
}

// The bet the table is played for: a table listed with bet 0 plays for its room's bet.
double tableBet(const LobbyReplies::Table& table, const LobbyReplies::Room& room)
{
    return table.bet && *table.bet > 0 ? *table.bet : room.bet;
}

int tableSeats(const LobbyReplies::Table& table, const LobbyReplies::Zone& zone)
{
    return table.seats > 0 ? table.seats : zone.seats;
}

struct Found
{
    const LobbyReplies::Zone* zone = nullptr;
    const LobbyReplies::Room* room = nullptr;
    const LobbyReplies::Table* table = nullptr;
};

Found findTable(const State& state, double tableId)
{
    for (const auto& [id, zone] : state.scenario)
        for (const LobbyReplies::Room& room : zone.rooms)
            for (const LobbyReplies::Table& table : room.tables)
                if (table.id == tableId) return {&zone, &room, &table};
    return {};
}

// The table snapshot a newcomer gets ("1105"): the table, its players (the newcomer last, when
// seated: waiting while a deal runs) and a closing part. The scripted players get ids and
// avatars of their own; their money is the figure after the name.
std::string snapshot(const Found& at, const Player& player, const AccountStore::Account& me, double money,
                     bool seated)
{
    const LobbyReplies::Table& table = *at.table;
    std::vector<std::string> head = {whole(table.id), whole(tableBet(table, *at.room)), table.playing ? "1" : "0",
                                     std::to_string(tableSeats(table, *at.zone)), "",
                                     std::to_string(table.number), player.real ? "1" : "0", "1"};
    std::vector<std::string> records;
    for (size_t i = 0; i < table.players.size(); ++i) {
        const std::string& entry = table.players[i];
        const size_t comma = entry.find(',');
        const std::string name = entry.substr(0, comma);
        const std::string cash = comma == std::string::npos ? "0" : entry.substr(comma + 1);
        std::vector<std::string> record = {whole(table.id * 10 + double(i)), name, std::to_string(1 + i % 20), cash,
                                           "1", "0", "0"};
        record.push_back(table.playing ? "13" : "0");  // waiting is 0: the card count follows
        records.push_back(joined(record, SEPERATOR_ELEMENT));
    }
    if (table.playing) {
        // A running deal: an unused int, whose turn it is (the first player's) and no cards down.
        head.push_back("0");
        head.push_back(table.players.empty() ? "0" : whole(table.id * 10));
        head.push_back("");
    }
    if (seated) {
        std::vector<std::string> record = {std::to_string(me.userId), shownName(me), me.avatar, whole(money), "0",
                                           table.playing ? "1" : "0", "0"};
        if (!table.playing) record.push_back("0");
        records.push_back(joined(record, SEPERATOR_ELEMENT));
    }
    return joined(head, SEPERATOR_ELEMENT) + SEPERATOR_DIFF_ARRAY + joined(records, SEPERATOR_ARRAY) +
           SEPERATOR_DIFF_ARRAY + "0";
}

// Seats the player at a listed table (as a watcher when it is full) and sends the snapshot.
void answerSnapshot(GameSession& session, State& state, const Found& at, const AccountStore::Account& me,
                    double money)
{
    Player& player = state.playerOf(session);
    player.zone = at.zone->id;
    const bool seated = int(at.table->players.size()) < tableSeats(*at.table, *at.zone);
    session.sendMessages({GameFrame::reply(CMD_SIT_DOWN, 1, {snapshot(at, player, me, money, seated)})});
}

// A new table in a room of the player's zone: "1100" with its id, bet, the money brought, its
// seats, its number and the money type.
void answerNewTable(GameSession& session, State& state, const LobbyReplies::Zone& zone, double bet, double money)
{
    const Player& player = state.playerOf(session);
    session.sendMessages({GameFrame::reply(CMD_ENTER_NEW_TABLE, 1,
                                           {whole(state.nextTableId++), whole(bet), whole(money),
                                            std::to_string(zone.seats), std::to_string(state.nextTableNumber++),
                                            player.real ? "1" : "0"})});
}

// ---- the handlers ----

void onEnterZone(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    const int zoneId = fields.readInt();
    fields.readInt();
    const double bet = fields.readDouble();
    const LobbyReplies::Zone* zone = state.zone(zoneId);
    if (!zone) return refuse(session, CMD_ENTER_ZONE, LobbyReplies::kZoneClosed);
    state.playerOf(session).zone = zoneId;
    // A bet above 0 picks the rooms of that bet, as the lobby's tabs ask.
    LobbyReplies::Zone shown = *zone;
    if (bet > 0) {
        std::erase_if(shown.rooms, [bet](const LobbyReplies::Room& room) { return room.bet != bet; });
        if (shown.rooms.empty()) return refuse(session, CMD_ENTER_ZONE, LobbyReplies::kNoRoom);
    }
    session.sendMessages({GameFrame::reply(CMD_ENTER_ZONE, 1, {LobbyReplies::enterZonePayload(shown)})});
}

// The engine's wall clock: an in-process server then keeps the time a test sets for the client.
double nowMs() { return double(eng::Clock::wallMillis()); }

void onPotHours(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    const LobbyReplies::Zone* zone = state.zone(fields.readInt());
    if (!zone || !zone->potHours) return refuse(session, CMD_JACKPOT_DETAIL, LobbyReplies::kNoPotHours);
    const double now = nowMs();
    std::vector<std::string> out = {std::to_string(zone->id)};
    for (std::string& f : LobbyReplies::potHourFields(*zone->potHours, now)) out.push_back(std::move(f));
    session.sendMessages({GameFrame::reply(CMD_JACKPOT_DETAIL, 1, out)});
}

// "121002" and "2016001" name the player's user id: only the account this connection logged in
// with is answered.
std::optional<AccountStore::Account> namedAccount(State& state, GameSession& session, GMJsonMessageData& fields,
                                                  const char* command)
{
    const double named = fields.readDouble();
    auto account = accountOf(session, state);
    if (!account) {
        refuse(session, command, LobbyReplies::kNotLoggedIn);
        return std::nullopt;
    }
    if (named != double(account->userId)) {
        refuse(session, command, LobbyReplies::kBadRequest);
        return std::nullopt;
    }
    return account;
}

void onCurrentMoney(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    auto account = namedAccount(state, session, fields, CMD_CURRENT_MONEY);
    if (!account) return;
    session.sendMessages({GameFrame::reply(CMD_CURRENT_MONEY, 1, {std::to_string(account->userId),
                                                                  whole(account->money1), whole(account->money2)})});
}

void onChangeMoneyType(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    if (fields.size() < 2) return refuse(session, CMD_CHANGE_MONEY_TYPE, LobbyReplies::kBadRequest);
    auto account = namedAccount(state, session, fields, CMD_CHANGE_MONEY_TYPE);
    if (!account) return;
    const bool real = fields.readBool();
    state.playerOf(session).real = real;
    session.sendMessages(
        {GameFrame::reply(CMD_CHANGE_MONEY_TYPE, 1, {std::to_string(account->userId), real ? "1" : "0"})});
}

// Quick play: the first table with a free seat in the cheapest room the player can pay for, or
// a new table in that room when every table there is full.
void onQuickPlay(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    const LobbyReplies::Zone* zone = state.zone(fields.readInt());
    if (!zone) return refuse(session, CMD_QUICK_PLAY, LobbyReplies::kZoneClosed);
    auto account = accountOf(session, state);
    if (!account) return refuse(session, CMD_QUICK_PLAY, LobbyReplies::kNotLoggedIn);
    Player& player = state.playerOf(session);
    player.zone = zone->id;
    const double balance = balanceOf(*account, player);
    std::vector<const LobbyReplies::Room*> rooms;
    for (const LobbyReplies::Room& room : zone->rooms)
        if (room.bet <= balance) rooms.push_back(&room);
    if (rooms.empty()) return refuse(session, CMD_QUICK_PLAY, LobbyReplies::kNotEnoughMoney);
    const LobbyReplies::Room* cheapest =
        *std::min_element(rooms.begin(), rooms.end(), [](auto* a, auto* b) { return a->bet < b->bet; });
    for (const LobbyReplies::Table& table : cheapest->tables)
        if (int(table.players.size()) < tableSeats(table, *zone))
            return answerSnapshot(session, state, {zone, cheapest, &table}, *account, balance);
    answerNewTable(session, state, *zone, cheapest->bet, balance);
}

void onNewTable(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    if (fields.size() < 4) return refuse(session, CMD_ENTER_NEW_TABLE, LobbyReplies::kBadRequest);
    fields.readInt();  // the table number the lobby shows (0 for a new table)
    fields.readInt();
    const double bet = fields.readDouble();
    const int roomType = fields.readInt();
    const double brought = fields.readDouble();  // absent: the whole balance
    auto account = accountOf(session, state);
    if (!account) return refuse(session, CMD_ENTER_NEW_TABLE, LobbyReplies::kNotLoggedIn);
    const Player& player = state.playerOf(session);
    const LobbyReplies::Zone* zone = state.zone(player.zone);
    if (!zone) return refuse(session, CMD_ENTER_NEW_TABLE, LobbyReplies::kZoneClosed);
    auto room = std::find_if(zone->rooms.begin(), zone->rooms.end(), [&](const LobbyReplies::Room& r) {
        return r.type == roomType && r.bet == bet;
    });
    if (room == zone->rooms.end()) return refuse(session, CMD_ENTER_NEW_TABLE, LobbyReplies::kNoRoom);
    const double balance = balanceOf(*account, player);
    if (balance < bet || brought > balance) return refuse(session, CMD_ENTER_NEW_TABLE, LobbyReplies::kNotEnoughMoney);
    answerNewTable(session, state, *zone, bet, brought > 0 ? brought : balance);
}

// "1105" (sit down, the Xoc Dia lobby) and "121007" (enter a running table) both bring the
// table's snapshot under "1105".
void onJoinTable(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    const double tableId = fields.readDouble();
    const double brought = fields.readDouble();
    auto account = accountOf(session, state);
    if (!account) return refuse(session, CMD_SIT_DOWN, LobbyReplies::kNotLoggedIn);
    const Found at = findTable(state, tableId);
    if (!at.table) return refuse(session, CMD_SIT_DOWN, LobbyReplies::kNoSuchTable);
    const double balance = balanceOf(*account, state.playerOf(session));
    if (balance < tableBet(*at.table, *at.room) || brought > balance)
        return refuse(session, CMD_SIT_DOWN, LobbyReplies::kNotEnoughMoney);
    answerSnapshot(session, state, at, *account, brought > 0 ? brought : balance);
}

}  // namespace

std::string LobbyReplies::defaultScenarioFile() { return GC_LOCALSERVER_DATA "/lobby_zones.json"; }

// The scenario file is JSON:
//   {"zones": [{"zone": 5, "seats": 4,
//               "pot_hours": {"first_hour": 19, "last_hour": 21, "start_day": -1, "days": 30},
//               "rooms": [{"type": 1, "bet": 100,
//                          "tables": [{"id": 5001, "number": 1, "players": ["an_choi,2000"],
//                                      "playing": false, "bet": 0, "seats": 2}]}]}]}
// "zone" and "seats" (players per table) are required and at least 1; a zone needs one room or
// more. A room's "type" is its room type, "bet" (at least 1) its bet. A table's "id" and "number"
// are above 0; "players" lists the seated players as "name,money"; "playing", "bet" (written as
// given, even 0: the lobby then shows the room's bet) and "seats" (0: the zone's) are optional.
// "pot_hours" (optional) is the zone's daily pot window, from "first_hour" to "last_hour", in a
// period that begins "start_day" days after today's UTC midnight (negative: before) and lasts
// "days" days; the zones with pot hours are also game selection's pot list ("110").
std::optional<LobbyReplies::Scenario> LobbyReplies::parseScenario(const std::string& json, std::string* error)
{
    std::string why;
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
    const rapidjson::Value* zones = !doc.HasParseError() && doc.IsObject() ? arrayMember(doc, "zones") : nullptr;
    Scenario scenario;
    if (!zones) {
        why = "not a JSON object with a \"zones\" array";
    } else {
        for (const rapidjson::Value& z : zones->GetArray()) {
            auto zone = readZone(z, why);
            if (!zone) break;
            scenario[zone->id] = std::move(*zone);
        }
    }
    if (!why.empty()) {
        if (error) *error = why;
        return std::nullopt;
    }
    return scenario;
}

std::optional<LobbyReplies::Scenario> LobbyReplies::readScenario(const std::string& path, std::string* error)
{
    return readScenarioFile(path, error, [](const std::string& json, std::string* why) { return parseScenario(json, why); });
}

std::string LobbyReplies::enterZonePayload(const Zone& zone)
{
    std::vector<std::string> rooms;
    for (size_t r = 0; r < zone.rooms.size(); ++r) {
        const Room& room = zone.rooms[r];
        std::vector<std::string> items = {std::to_string(room.type) + SEPERATOR_ELEMENT + whole(room.bet)};
        for (const Table& table : room.tables) {
            items.push_back(joined({std::to_string(table.number), std::to_string(table.players.size()),
                                    whole(table.bet ? *table.bet : room.bet), whole(table.id),
                                    std::to_string(tableSeats(table, zone)), "", table.playing ? "1" : "0",
                                    joined(table.players, "|")},
                                   SEPERATOR_ELEMENT));
        }
        if (r + 1 == zone.rooms.size()) items.push_back(std::to_string(zone.id));
        rooms.push_back(joined(items, SEPERATOR_ARRAY));
    }
    return joined(rooms, SEPERATOR_DIFF_ARRAY);
}

std::vector<std::string> LobbyReplies::potHourFields(const PotHours& hours, double nowMs)
{
    const double today = std::floor(nowMs / kDayMs) * kDayMs;
    const double start = today + hours.startDay * kDayMs;
    return {whole(start), whole(start + hours.days * kDayMs), std::to_string(hours.firstHour),
            std::to_string(hours.lastHour)};
}

std::string LobbyReplies::allPotHoursPayload(const Scenario& scenario, double nowMs)
{
    std::vector<std::string> records;
    for (const auto& [id, zone] : scenario) {
        if (!zone.potHours) continue;
        std::vector<std::string> fields = {std::to_string(id)};
        for (std::string& f : potHourFields(*zone.potHours, nowMs)) fields.push_back(std::move(f));
        fields.push_back(whole(kPotValue));
        records.push_back(joined(fields, SEPERATOR_ELEMENT));
    }
    return joined(records, SEPERATOR_ARRAY);
}

void LobbyReplies::install(GameServer& server, AccountStore& store, const std::string& scenarioFile)
{
    auto state = std::make_shared<State>();
    state->store = &store;
    std::string error;
    if (auto scenario = readScenario(scenarioFile, &error)) state->scenario = std::move(*scenario);
    else eng::log("localserver: lobby scenario unusable, every zone is closed: %s", error.c_str());

    auto bind = [state](void (*handler)(State&, GameSession&, const ReceivedPacket&)) {
        return [state, handler](GameSession& session, const ReceivedPacket& request) {
            std::lock_guard<std::mutex> lock(state->mutex);
            handler(*state, session, request);
        };
    };
    server.setHandler(CMD_ENTER_ZONE, bind(onEnterZone));
    server.setHandler(CMD_JACKPOT_DETAIL, bind(onPotHours));
    server.setHandler(CMD_ALL_JACKPOTS, bind([](State& state, GameSession& session, const ReceivedPacket&) {
        session.sendMessages({GameFrame::reply(CMD_ALL_JACKPOTS, 1, {allPotHoursPayload(state.scenario, nowMs())})});
    }));
    server.setHandler(CMD_CURRENT_MONEY, bind(onCurrentMoney));
    server.setHandler(CMD_CHANGE_MONEY_TYPE, bind(onChangeMoneyType));
    server.setHandler(CMD_QUICK_PLAY, bind(onQuickPlay));
    server.setHandler(CMD_ENTER_NEW_TABLE, bind(onNewTable));
    server.setHandler(CMD_SIT_DOWN, bind(onJoinTable));
    server.setHandler(CMD_ENTER_TABLE, bind(onJoinTable));
}

}  // namespace localserver
