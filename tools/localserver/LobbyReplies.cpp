/*
 * Answers lobby requests for zones, pot hours, balances and the money type in play. At install the
 * scenario JSON is parsed and checked into zones, rooms and tables, which stay unchanged while the
 * handlers read them. A request passes through a wrapper that takes the state's lock, then a
 * handler reads its fields in order and sends one reply: a refusal text with status 0, or a
 * payload with status 1. What a connection last chose goes into a separate player map with its own
 * lock, because the map is also handed to the caller of install.
 */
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

// A double, so that day arithmetic runs in floating point: 30 days are 2592000000 ms, more than a
// 32-bit int holds.
constexpr double kDayMs = 86400000.0;

// ---- the scenario file ----

bool intMember(const rapidjson::Value& v, const char* name, int& out, bool required, int least)
{
    // An absent optional member succeeds and leaves `out` at the default the caller gave it, but a
    // present member of the wrong type or below `least` fails even when optional. IsInt also turns
    // down numbers written with a fraction, such as 4.0. `v` must already be known to be an
    // object.
    auto it = v.FindMember(name);
    if (it == v.MemberEnd()) return !required;
    if (!it->value.IsInt() || it->value.GetInt() < least) return false;
    out = it->value.GetInt();
    return true;
}

// Unlike intMember it has no optional form: absence is a failure, so callers with an optional
// number test HasMember first. Integers and fractions are both accepted, and `out` is untouched on
// failure.
bool numberMember(const rapidjson::Value& v, const char* name, double& out, double least)
{
    auto it = v.FindMember(name);
    if (it == v.MemberEnd() || !it->value.IsNumber() || it->value.GetDouble() < least) return false;
    out = it->value.GetDouble();
    return true;
}

// Null stands for both a missing member and one that is not an array. The pointer refers into the
// parsed document and is valid only while that document lives.
const rapidjson::Value* arrayMember(const rapidjson::Value& v, const char* name)
{
    auto it = v.FindMember(name);
    return it != v.MemberEnd() && it->value.IsArray() ? &it->value : nullptr;
}

// Turns one JSON table into a Table, or gives nullopt at the first bad member; the caller supplies
// the error text.
std::optional<LobbyReplies::Table> readTable(const rapidjson::Value& v)
{
    LobbyReplies::Table table;
    // The object test comes first because rapidjson's member lookup requires an object. The null
    // it leaves then stops the condition below before another lookup is made.
    const rapidjson::Value* players = v.IsObject() ? arrayMember(v, "players") : nullptr;
    if (!players || !numberMember(v, "id", table.id, 1) || !intMember(v, "number", table.number, true, 1) ||
        !intMember(v, "seats", table.seats, false, 0))
        return std::nullopt;
    // The bet stays an empty optional when absent, which keeps "not given" apart from a written 0;
    // enterZonePayload treats the two differently.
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

// Reads a zone with its rooms and tables. Each nullopt return must set `error`, since
// parseScenario recognises a failure by that text being non-empty.
std::optional<LobbyReplies::Zone> readZone(const rapidjson::Value& v, std::string& error)
{
    LobbyReplies::Zone zone;
    const rapidjson::Value* rooms = v.IsObject() ? arrayMember(v, "rooms") : nullptr;
    if (!rooms || !intMember(v, "zone", zone.id, true, 1) || !intMember(v, "seats", zone.seats, true, 1)) {
        error = "a zone needs \"zone\", \"seats\" and \"rooms\"";
        return std::nullopt;
    }
    // Built only after the id has been read, so later errors can name the zone, as in "zone 5: no
    // rooms".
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
    // Absent pot hours leave the optional empty, and that is what makes onPotHours refuse and
    // allPotHoursPayload skip the zone. Present but malformed hours reject the zone. Only
    // "start_day" may be negative, down to -36500.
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

// ---- the lobby's state ----

struct State
{
    LobbyReplies::Scenario scenario;
    // Not owned: the store must outlive the server's handlers, which reach it through this
    // pointer.
    AccountStore* store = nullptr;
    std::shared_ptr<LobbyReplies::Players> players;
    // Held by the wrapper in install for the whole of a handler. The players' own lock is taken
    // inside it, so code holding that one must not then wait for this one.
    std::mutex mutex;

    // Null for an unknown id. The pointer stays good after the call because the scenario is filled
    // before the handlers are registered and not changed by them.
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

// Looks the account up in the store on each call instead of keeping a copy. A user id of 0 or less
// counts as not logged in and never reaches the store.
std::optional<AccountStore::Account> accountOf(GameSession& session, State& state)
{
    return session.getUserId() > 0 ? state.store->findById(session.getUserId()) : std::nullopt;
}

// ---- the handlers ----

void onEnterZone(State& state, GameSession& session, const ReceivedPacket& request)
{
    // The reader moves forward field by field, so the unused second value must still be read to
    // reach the bet in the third.
    GMJsonMessageData fields(request.fields);
    const int zoneId = fields.readInt();
    fields.readInt();
    const double bet = fields.readDouble();
    const LobbyReplies::Zone* zone = state.zone(zoneId);
    // A closed zone leaves the connection's previous zone in place. An open one is recorded before
    // the bet is looked at, so it is kept even when the reply is kNoRoom.
    if (zone) state.players->setZone(session, zoneId);
    session.sendMessages({LobbyReplies::enterZoneReply(zone, bet)});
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
    // This takes the first field, leaving the reader at the second for the caller. When nullopt
    // comes back the refusal has already been sent, so the caller must return without another
    // reply.
    const double named = fields.readDouble();
    auto account = accountOf(session, state);
    if (!account) {
        refuse(session, command, LobbyReplies::kNotLoggedIn);
        return std::nullopt;
    }
    // The id arrives as a double, so the comparison is made in doubles; whole numbers up to 2^53
    // compare exactly.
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
    // Both balances are sent whatever money type is in play.
    session.sendMessages({GameFrame::reply(CMD_CURRENT_MONEY, 1, {std::to_string(account->userId),
                                                                  whole(account->money1), whole(account->money2)})});
}

void onChangeMoneyType(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    // Checked before anything is read, so a request without the flag is refused and cannot change
    // the money type.
    if (fields.size() < 2) return refuse(session, CMD_CHANGE_MONEY_TYPE, LobbyReplies::kBadRequest);
    auto account = namedAccount(state, session, fields, CMD_CHANGE_MONEY_TYPE);
    if (!account) return;
    const bool real = fields.readBool();
    // The choice lives with the connection in the player map and is not written to the account.
    state.players->setReal(session, real);
    session.sendMessages(
        {GameFrame::reply(CMD_CHANGE_MONEY_TYPE, 1, {std::to_string(account->userId), real ? "1" : "0"})});
}

}  // namespace

std::string LobbyReplies::enterZoneReply(const Zone* zone, double bet)
{
    if (!zone) return GameFrame::reply(CMD_ENTER_ZONE, 0, {kZoneClosed});
    // A bet above 0 picks the rooms of that bet, as the lobby's tabs ask.
    Zone shown = *zone;
    // Filtering works on the copy, leaving the shared scenario whole for the next request. With
    // rooms of 100 and 500, a bet of 500 keeps the second, 0 keeps both and 200 leaves none, which
    // is refused. The match is on the room's bet, not on a bet of a table in it.
    if (bet > 0) {
        std::erase_if(shown.rooms, [bet](const Room& room) { return room.bet != bet; });
        if (shown.rooms.empty()) return GameFrame::reply(CMD_ENTER_ZONE, 0, {kNoRoom});
    }
    return GameFrame::reply(CMD_ENTER_ZONE, 1, {enterZonePayload(shown)});
}

std::string LobbyReplies::shownName(const AccountStore::Account& account)
{
    // size() counts bytes, not letters: "Hong" has 4 and gives way to the account name, while
    // "Hồng" in UTF-8 has 6 and is shown.
    return account.displayName.size() < 6 ? account.username : account.displayName;
}

// Absent and 0 mean the same here: in a room of 100 both give 100, while a table bet of 50 gives
// 50. enterZonePayload differs in writing a given 0 as it is.
double LobbyReplies::tableBet(const Table& table, const Room& room)
{
    return table.bet && *table.bet > 0 ? *table.bet : room.bet;
}

int LobbyReplies::tableSeats(const Table& table, const Zone& zone) { return table.seats > 0 ? table.seats : zone.seats; }

// Call with mMutex held, and use the reference only while it stays held, since a later call may
// erase entries. A connection seen for the first time gets a default Player.
LobbyReplies::Players::Player& LobbyReplies::Players::entry(GameSession& session)
{
    // Entries of closed connections are swept on each access, which keeps the map from growing
    // without a disconnect hook. Taking the iterator erase returns is needed because the erased
    // one is invalid.
    for (auto it = mPlayers.begin(); it != mPlayers.end();)
        it = it->first.expired() ? mPlayers.erase(it) : std::next(it);
    return mPlayers[session.weak_from_this()];
}

// Returns a copy, so the caller can read it after the lock is released; later changes do not show
// in it.
LobbyReplies::Players::Player LobbyReplies::Players::get(GameSession& session)
{
    std::lock_guard<std::mutex> lock(mMutex);
    return entry(session);
}

void LobbyReplies::Players::setZone(GameSession& session, int zone)
{
    std::lock_guard<std::mutex> lock(mMutex);
    entry(session).zone = zone;
}

void LobbyReplies::Players::setReal(GameSession& session, bool real)
{
    std::lock_guard<std::mutex> lock(mMutex);
    entry(session).real = real;
}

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
    // The iterative parser keeps its state off the call stack, so deeply nested JSON cannot
    // exhaust it.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
    const rapidjson::Value* zones = !doc.HasParseError() && doc.IsObject() ? arrayMember(doc, "zones") : nullptr;
    Scenario scenario;
    if (!zones) {
        why = "not a JSON object with a \"zones\" array";
    } else {
        for (const rapidjson::Value& z : zones->GetArray()) {
            auto zone = readZone(z, why);
            if (!zone) break;
            // A zone id that appears twice keeps the later zone. An empty "zones" array passes and
            // gives an empty scenario.
            scenario[zone->id] = std::move(*zone);
        }
    }
    // One bad zone discards the whole scenario, including zones already read; no partial result is
    // returned.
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
        // The room's header comes first, then one item per table. The sample table 5001 above
        // gives number 1, 1 player, bet 0, id 5001, 2 seats, an empty field, playing 0 and
        // "an_choi,2000".
        std::vector<std::string> items = {std::to_string(room.type) + SEPERATOR_ELEMENT + whole(room.bet)};
        for (const Table& table : room.tables) {
            items.push_back(joined({std::to_string(table.number), std::to_string(table.players.size()),
                                    whole(table.bet ? *table.bet : room.bet), whole(table.id),
                                    std::to_string(tableSeats(table, zone)), "", table.playing ? "1" : "0",
                                    joined(table.players, "|")},
                                   SEPERATOR_ELEMENT));
        }
        // Only the last room carries the zone id, so a zone without rooms would lose it; readZone
        // and enterZoneReply both turn that case away.
        if (r + 1 == zone.rooms.size()) items.push_back(std::to_string(zone.id));
        rooms.push_back(joined(items, SEPERATOR_ARRAY));
    }
    return joined(rooms, SEPERATOR_DIFF_ARRAY);
}

std::vector<std::string> LobbyReplies::potHourFields(const PotHours& hours, double nowMs)
{
    // Rounds down to UTC midnight. For nowMs 90000000 today is 86400000; with startDay -1 and days
    // 30 the period runs from 0 to 2592000000. It is recomputed from the current day, so it moves
    // along with it.
    const double today = std::floor(nowMs / kDayMs) * kDayMs;
    const double start = today + hours.startDay * kDayMs;
    return {whole(start), whole(start + hours.days * kDayMs), std::to_string(hours.firstHour),
            std::to_string(hours.lastHour)};
}

// Records follow the map's order, ascending by zone id. With no pot hours in the scenario there
// are no records to join.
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

std::shared_ptr<LobbyReplies::Players> LobbyReplies::install(GameServer& server, AccountStore& store,
                                                             const std::string& scenarioFile)
{
    // Shared by the handlers, whose lambdas each hold a reference, so the state lives as long as
    // they do.
    auto state = std::make_shared<State>();
    state->store = &store;
    state->players = std::make_shared<Players>();
    std::string error;
    // A failure leaves the scenario empty but does not stop the install: zone lookups then find
    // nothing, while the money requests still work.
    if (auto scenario = readScenario(scenarioFile, &error)) state->scenario = std::move(*scenario);
    else eng::log("localserver: lobby scenario unusable, every zone is closed: %s", error.c_str());

    // Wraps a plain function so that the lock is taken in one place. Handlers must therefore not
    // lock the state's mutex themselves, as std::mutex is not recursive. A lambda passed here may
    // capture nothing, or it would not convert to the function pointer.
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
    return state->players;
}

}  // namespace localserver
