/*
 * Answers a player's requests about their own profile, from the mission list to security switches
 * and play histories. install registers each handler behind loggedIn, which turns away a
 * connection without a user id and otherwise hands over a reader on the request's fields. A
 * handler reads those fields in the order they were sent, checks them, and asks the store or the
 * sessions for the change. It then sends one reply under the same command, holding a success flag
 * and either the accepted values or a text to show. The handlers share one State that points at
 * the two objects given to install.
 */
#include "tools/localserver/ProfileReplies.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "tools/localserver/AccountSessions.h"
#include "tools/localserver/AccountStore.h"
#include "tools/localserver/GameFrame.h"
#include "tools/localserver/GameServer.h"

#include <memory>

namespace localserver {
namespace {

// Held through a shared_ptr by each registered handler, so it lives as long as one of them does.
// It owns neither pointee: the store and the sessions must outlive the handlers.
struct State
{
    AccountStore* store = nullptr;
    AccountSessions* sessions = nullptr;
};

void answer(GameSession& session, const char* command, bool ok, const std::vector<std::string>& fields)
{
    session.sendMessages({GameFrame::reply(command, ok ? 1 : 0, fields)});
}

// Lower case only: a digest written with A to F is refused, as is an empty text, which fails on
// the size.
bool isHexDigest(const std::string& text)
{
    return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::string join(const std::vector<std::string>& parts, const char* separator)
{
    std::string out;
    // The separator goes before each part except the first, so {"a", "b"} with "," gives "a,b" and
    // an empty list gives an empty text.
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? separator : "") + parts[i];
    return out;
}

using Handler = void (*)(State&, GameSession&, int64_t userId, GMJsonMessageData& fields);

// Every profile request needs a logged-in connection; its fields are read by the handler.
GameServer::Handler loggedIn(const std::shared_ptr<State>& state, const char* command, Handler handler)
{
    // The lambda keeps the command as a bare pointer, not a copy of its text, so the argument must
    // stay valid as long as the handler; the CMD_ constants passed by install do.
    return [state, command, handler](GameSession& session, const ReceivedPacket& request) {
        // A missing login is answered here, before the fields are parsed, so the handlers can rely
        // on a user id above 0.
        if (session.getUserId() <= 0) return answer(session, command, false, {ProfileReplies::kNotLoggedIn});
        GMJsonMessageData fields(request.fields);
        handler(*state, session, session.getUserId(), fields);
    };
}

void onMissions(State&, GameSession& session, int64_t, GMJsonMessageData&)
{
    answer(session, CMD_MISSION_TAB_STATE, true, {ProfileReplies::missionPayload()});
}

void onAvatar(State& state, GameSession& session, int64_t userId, GMJsonMessageData& fields)
{
    const std::string avatar = fields.readUTF();
    // A built-in number or the default; the client draws nothing else from it.
    const bool number = !avatar.empty() && avatar.size() <= 2 && avatar.find_first_not_of("0123456789") == std::string::npos;
    // The store is called only for a text that passed the check: "7" and "42" reach it, while "",
    // "123" and "a1" are refused without a write.
    const bool ok = number && state.store->setAvatar(userId, avatar);
    answer(session, CMD_CHANGE_AVATAR, ok, {ok ? avatar : ProfileReplies::kBadRequest});
}

void onChangePassword(State& state, GameSession& session, int64_t userId, GMJsonMessageData& fields)
{
    // Each readUTF moves the reader on, and the declarators run left to right, so the order here
    // is the order on the wire: old, new, repeated.
    const std::string oldDigest = fields.readUTF(), newDigest = fields.readUTF(), repeat = fields.readUTF();
    if (!isHexDigest(oldDigest) || !isHexDigest(newDigest) || newDigest != repeat)
        return answer(session, CMD_CHANGE_PASSWORD, false, {ProfileReplies::kBadRequest});
    // The stored digest is compared before anything is written, so a wrong old password leaves the
    // account as it was and gets its own text.
    if (!state.store->checkPasswordDigest(userId, oldDigest))
        return answer(session, CMD_CHANGE_PASSWORD, false, {ProfileReplies::kWrongPassword});
    const bool ok = state.store->setPasswordDigest(userId, newDigest);
    answer(session, CMD_CHANGE_PASSWORD, ok, {ok ? ProfileReplies::kPasswordChanged : ProfileReplies::kBadRequest});
}

void onDisplayName(State& state, GameSession& session, int64_t userId, GMJsonMessageData& fields)
{
    // The first field is not used, but it has to be read to bring the reader to the name.
    fields.readUTF();
    const std::string name = fields.readUTF();
    auto account = state.store->findById(userId);
    // With only these ASCII characters allowed, a byte is a character, so the size limits below
    // count letters. "player_01" (9) passes; "ab_12" (5) is too short.
    const bool plain = name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.") ==
                       std::string::npos;
    // The test for a missing account comes first because the last one dereferences it. A display
    // name equal to the login name is refused.
    if (!account || name.size() < 6 || name.size() > 20 || !plain || name == account->username)
        return answer(session, CMD_CHANGE_DISPLAY_NAME, false, {ProfileReplies::kBadName});
    const bool ok = state.store->setDisplayName(userId, name);
    answer(session, CMD_CHANGE_DISPLAY_NAME, ok, {ok ? name : ProfileReplies::kBadRequest});
}

void onPersonal(State& state, GameSession& session, int64_t userId, GMJsonMessageData& fields)
{
    const std::string fullName = fields.readUTF(), email = fields.readUTF(), birthday = fields.readUTF(),
                      idCard = fields.readUTF();
    // Sizes are in bytes, so an accented letter in UTF-8 takes two or more of the 50. The e-mail,
    // birthday and id card may be empty; only the full name is required.
    const bool sized = fullName.size() <= 50 && email.size() <= 50 && birthday.size() <= 50 && idCard.size() <= 50;
    const bool ok = sized && !fullName.empty() && state.store->setPersonal(userId, fullName, email, birthday, idCard);
    if (!ok) return answer(session, CMD_UPDATE_PERSONAL_DATA, false, {ProfileReplies::kBadRequest});
    // The accepted values go back in the order they were read.
    answer(session, CMD_UPDATE_PERSONAL_DATA, true, {fullName, email, birthday, idCard});
}

// Both switches share this path and differ in the command answered, the flag stored and the
// success text.
void switchSecurity(State& state, GameSession& session, int64_t userId, GMJsonMessageData& fields, bool on)
{
    const char* command = on ? CMD_LOGIN_SECURITY_ON : CMD_LOGIN_SECURITY_OFF;
    // The code has to pass before the flag is touched; a wrong one ends the request with the
    // setting unchanged.
    auto passed = state.sessions->passAccountCode(userId, AccountSessions::AccountCode::Security, fields.readUTF());
    if (!passed) return answer(session, command, false, {ProfileReplies::kWrongCode});
    const bool ok = state.store->setRequiresCode(userId, on);
    answer(session, command, ok,
           {ok ? (on ? ProfileReplies::kSecurityOn : ProfileReplies::kSecurityOff) : ProfileReplies::kBadRequest});
}

void onSecurityOn(State& state, GameSession& session, int64_t userId, GMJsonMessageData& fields)
{
    switchSecurity(state, session, userId, fields, true);
}

void onSecurityOff(State& state, GameSession& session, int64_t userId, GMJsonMessageData& fields)
{
    switchSecurity(state, session, userId, fields, false);
}

void onActivate(State& state, GameSession& session, int64_t userId, GMJsonMessageData& fields)
{
    auto phone = state.sessions->passAccountCode(userId, AccountSessions::AccountCode::Activation, fields.readUTF());
    // The phone number comes from the sessions, not from the request, which carries only the code.
    // A code that passes without a number is answered like a wrong one, so an account is not
    // activated with an empty phone.
    if (!phone || phone->empty()) return answer(session, CMD_VERIFY_PHONE_OTP, false, {ProfileReplies::kWrongCode});
    const bool ok = state.store->activate(userId, *phone);
    answer(session, CMD_VERIFY_PHONE_OTP, ok, {ok ? ProfileReplies::kActivated : ProfileReplies::kBadRequest});
}

void onHistories(State&, GameSession& session, int64_t, GMJsonMessageData& fields)
{
    // Read and dropped to reach the history kind and the zone behind it.
    fields.readDouble();
    // "1" selects the first currency; any other text, even an empty one, selects the second.
    const bool first = fields.readUTF() == "1";
    const int zone = fields.readInt();
    answer(session, CMD_PLAY_HISTORY, true, {ProfileReplies::historyPayload(first, zone)});
}

}  // namespace

const std::vector<ProfileReplies::Mission> ProfileReplies::kMissions = {
    {5, "Thắng 3 ván liên tiếp", 3, -1}, {5, "Chơi 10 ván", 1, 0},     {5, "Tới trắng", 10, 1},
    {4, "Ù 2 ván", 5, -1},               {4, "Chơi 10 ván", 1, -1},    {37, "Mậu binh 1 ván", 8, -1},
    {14, "Thắng 5 ván", 2, 0},           {10, "Sáp 1 ván", 4, -1},     {11, "Chơi 20 ván", 2, -1},
};

// Two levels of joining: the element separator inside a record, the array separator between
// records. A mission name must contain neither, or the reader would split it in the wrong place.
std::string ProfileReplies::missionPayload()
{
    std::vector<std::string> records;
    for (const Mission& m : kMissions)
        records.push_back(join({std::to_string(m.zone), m.name, std::to_string(m.multiplier), std::to_string(m.status)},
                               SEPERATOR_ELEMENT));
    return join(records, SEPERATOR_ARRAY);
}

// The rows run from newest to oldest and their balances must chain upwards: for the first currency
// 1010000 - 10000 = 1000000, then + 25000 = 1025000; for the other 50100 - 100 = 50000, then + 250
// = 50250. Change an amount and the balances of the newer rows have to follow.
std::string ProfileReplies::historyPayload(bool first, int zone)
{
    // A few moves of the zone's games: the row key, an unused int, the time, the move, the amount
    // and the balance after it.
    const std::vector<std::vector<std::string>> rows = {
        {"3", "0", "28/12 08:15", "Thắng ván bàn " + std::to_string(zone), first ? "25000" : "250", first ? "1025000" : "50250"},
        {"2", "0", "28/12 08:02", "Thua ván bàn " + std::to_string(zone), first ? "-10000" : "-100", first ? "1000000" : "50000"},
        {"1", "0", "27/12 21:40", "Thắng ván bàn " + std::to_string(zone), first ? "10000" : "100", first ? "1010000" : "50100"},
    };
    std::vector<std::string> records;
    for (const auto& row : rows) records.push_back(join(row, SEPERATOR_ELEMENT));
    // A third separator sets the kind and a constant "0" apart from the joined records, so the
    // inner two levels stay intact.
    return join({first ? "1" : "0", "0", join(records, SEPERATOR_ARRAY)}, SEPERATOR_DIFF_ARRAY);
}

void ProfileReplies::install(GameServer& server, AccountStore& store, AccountSessions& sessions)
{
    auto state = std::make_shared<State>();
    state->store = &store;
    state->sessions = &sessions;
    // The command is given twice, once as the key and once for the reply, and the two must match
    // for the client to receive its answer under the request's command.
    server.setHandler(CMD_MISSION_TAB_STATE, loggedIn(state, CMD_MISSION_TAB_STATE, onMissions));
    server.setHandler(CMD_CHANGE_AVATAR, loggedIn(state, CMD_CHANGE_AVATAR, onAvatar));
    server.setHandler(CMD_CHANGE_PASSWORD, loggedIn(state, CMD_CHANGE_PASSWORD, onChangePassword));
    server.setHandler(CMD_CHANGE_DISPLAY_NAME, loggedIn(state, CMD_CHANGE_DISPLAY_NAME, onDisplayName));
    server.setHandler(CMD_UPDATE_PERSONAL_DATA, loggedIn(state, CMD_UPDATE_PERSONAL_DATA, onPersonal));
    server.setHandler(CMD_LOGIN_SECURITY_ON, loggedIn(state, CMD_LOGIN_SECURITY_ON, onSecurityOn));
    server.setHandler(CMD_LOGIN_SECURITY_OFF, loggedIn(state, CMD_LOGIN_SECURITY_OFF, onSecurityOff));
    server.setHandler(CMD_VERIFY_PHONE_OTP, loggedIn(state, CMD_VERIFY_PHONE_OTP, onActivate));
    server.setHandler(CMD_PLAY_HISTORY, loggedIn(state, CMD_PLAY_HISTORY, onHistories));
}

}  // namespace localserver
