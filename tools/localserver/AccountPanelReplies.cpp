/*
 * Answers the lobby's mail, leaderboard and money-history panels over the game connection. install
 * reads the mail file once and registers a handler for each command; a handler checks its request,
 * has one of the static builders turn mails or AccountStore data into separator-joined text, and
 * sends it with result 1, or a refusal text with result 0. Mail texts are fixed after installation
 * and shared by the two mail handlers, while read marks, rankings and money moves come from the
 * store on every request.
 */
#include "tools/localserver/AccountPanelReplies.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "engine/base/Log.h"
#include "tools/localserver/AccountStore.h"
#include "tools/localserver/DataFile.h"
#include "tools/localserver/GameFrame.h"
#include "tools/localserver/GameServer.h"
#include "tools/localserver/GameSession.h"
#include "tools/localserver/LobbyReplies.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <set>

namespace localserver {
namespace {

// A missing member and one that is not a string both read as "". The value must be a JSON object,
// since FindMember may not be used on anything else; parseMails checks that first.
std::string textOf(const rapidjson::Value& v, const char* name)
{
    auto it = v.FindMember(name);
    return it != v.MemberEnd() && it->value.IsString() ? std::string(it->value.GetString(), it->value.GetStringLength())
                                                       : std::string();
}

}  // namespace

// The macro has to expand to a string literal, because it is joined to the file name by literal
// concatenation.
std::string AccountPanelReplies::defaultMailFile() { return GC_LOCALSERVER_DATA "/mails.json"; }

// Returns nothing only when the file as a whole is unusable. An empty "mails" array is valid and
// gives an empty list.
std::optional<std::vector<AccountPanelReplies::Mail>> AccountPanelReplies::parseMails(const std::string& json,
                                                                                      std::string* error)
{
    rapidjson::Document doc;
    doc.Parse(json.data(), json.size());
    // The order counts: HasMember may be asked only of an object, and the member's type only once
    // it is known to exist.
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("mails") || !doc["mails"].IsArray()) {
        if (error) *error = "not a mail fixture";
        return std::nullopt;
    }
    std::vector<Mail> mails;
    for (const rapidjson::Value& entry : doc["mails"].GetArray()) {
        if (!entry.IsObject()) continue;
        Mail mail{textOf(entry, "id"), textOf(entry, "title"), textOf(entry, "time"), textOf(entry, "content")};
        // A mail without an id is dropped, because the id is what the client sends to open it and
        // what the store marks as read. Other missing texts stay empty.
        if (!mail.id.empty()) mails.push_back(std::move(mail));
    }
    return mails;
}

// Each record is id, title, read flag and time. The content is left out; the client gets it from
// CMD_MAIL_READ when a mail is opened.
std::string AccountPanelReplies::mailList(const std::vector<Mail>& mails, const std::vector<std::string>& read)
{
    std::vector<std::string> records;
    for (const Mail& mail : mails) {
        const bool opened = std::find(read.begin(), read.end(), mail.id) != read.end();
        records.push_back(GameFrame::joined({mail.id, mail.title, opened ? "1" : "0", mail.time}, SEPERATOR_ELEMENT));
    }
    return GameFrame::joined(records, SEPERATOR_ARRAY);
}

// Board 0 ranks by money1, 1 by plays and 2 by money2. Any other number gives no value, and the
// store is not asked.
std::optional<std::string> AccountPanelReplies::leaderboard(AccountStore& store, int board)
{
    using Ranking = AccountStore::Ranking;
    if (board < 0 || board > 2) return std::nullopt;
    const Ranking by = board == 0 ? Ranking::Money1 : board == 1 ? Ranking::Plays : Ranking::Money2;
    std::vector<std::string> rows;
    for (const AccountStore::Account& a : store.top(by, kBoardRows)) {
        // Must pick the same column as the ranking above, or the rows would show figures they are
        // not sorted by.
        const double value = board == 0 ? a.money1 : board == 1 ? a.playsNumber : a.money2;
        rows.push_back(GameFrame::joined({LobbyReplies::shownName(a), GameFrame::whole(value)}, SEPERATOR_ELEMENT));
    }
    return std::to_string(board) + SEPERATOR_DIFF_ARRAY + GameFrame::joined(rows, SEPERATOR_ARRAY);
}

// The kind is passed to the store and echoed at the front of the reply unchecked, so the caller
// limits it to 0 to 2.
std::string AccountPanelReplies::moneyHistory(AccountStore& store, int64_t userId, int kind)
{
    std::vector<std::string> rows;
    for (const AccountStore::MoneyMove& move : store.moneyMoves(userId, kind, kHistoryRows)) {
        // Whole seconds, the rest cut off: 61999 ms becomes 61 s, shown as minute 00:01.
        const std::time_t seconds = static_cast<std::time_t>(move.atMillis / 1000);
        std::tm utc{};
        // The reentrant form fills the local struct, where gmtime would share one static result
        // between threads. Times are in UTC whatever the machine's time zone.
        gmtime_r(&seconds, &utc);
        char when[32];
        std::strftime(when, sizeof when, "%d/%m/%Y %H:%M", &utc);
        // Six elements in a fixed order: number, time, reason, reason with the change in brackets,
        // change and balance after it. Move 7 is numbered "GD7".
        rows.push_back(GameFrame::joined({"GD" + std::to_string(move.id), when, move.reason,
                                          move.reason + " (" + GameFrame::whole(move.change) + ")",
                                          GameFrame::whole(move.change), GameFrame::whole(move.balance)},
                                         SEPERATOR_ELEMENT));
    }
    return std::to_string(kind) + SEPERATOR_DIFF_ARRAY + GameFrame::joined(rows, SEPERATOR_ARRAY);
}

// The handlers keep a reference to the store, so it must outlive their use by the server. The mail
// list is held by shared pointer and lives as long as they do.
void AccountPanelReplies::install(GameServer& server, AccountStore& store, const std::string& mailFile)
{
    std::string error;
    auto parsed = readScenarioFile(mailFile, &error, [](const std::string& text, std::string* e) { return parseMails(text, e); });
    if (!parsed) eng::log("localserver: no mails: %s", error.c_str());
    // A missing or bad file is only logged: the list is then empty, and the handlers are still
    // installed and answer with no mails. The list is const, so the handlers read it without a
    // lock.
    auto mails = std::make_shared<const std::vector<Mail>>(parsed.value_or(std::vector<Mail>{}));

    server.setHandler(CMD_MAIL_LIST, [mails, &store](GameSession& session, const ReceivedPacket&) {
        const int64_t user = session.getUserId();
        if (user <= 0) {
            session.sendMessages({GameFrame::reply(CMD_MAIL_LIST, 0, {kNotLoggedIn})});
            return;
        }
        const std::set<std::string> read = store.readMails(user);
        session.sendMessages(
            {GameFrame::reply(CMD_MAIL_LIST, 1, {mailList(*mails, std::vector<std::string>(read.begin(), read.end()))})});
    });
    server.setHandler(CMD_MAIL_READ, [mails, &store](GameSession& session, const ReceivedPacket& request) {
        const int64_t user = session.getUserId();
        if (user <= 0) {
            session.sendMessages({GameFrame::reply(CMD_MAIL_READ, 0, {kNotLoggedIn})});
            return;
        }
        // The id is the text before the first separator. Without a separator, find gives npos and
        // substr takes the whole text.
        const std::string id = request.fields.substr(0, request.fields.find(SEPERATOR_ELEMENT[0]));
        auto mail = std::find_if(mails->begin(), mails->end(), [&](const Mail& m) { return m.id == id; });
        if (mail == mails->end()) {
            session.sendMessages({GameFrame::reply(CMD_MAIL_READ, 0, {kNoSuchMail})});
            return;
        }
        // Marked only after the mail was found, so ids unknown to the list never reach the store.
        // The next mail list then shows the flag as "1".
        store.markMailRead(user, id);
        session.sendMessages({GameFrame::reply(CMD_MAIL_READ, 1, {mail->id, mail->content})});
    });
    server.setHandler(CMD_MONEY_HISTORY, [&store](GameSession& session, const ReceivedPacket& request) {
        const int64_t user = session.getUserId();
        GMJsonMessageData fields(request.fields);
        // Fields are read in sequence, so the two unused ones must still be consumed or the kind
        // would be read from the wrong place.
        fields.readBool();
        fields.readDouble();  // the client's own id: the session's account is the one listed
        const int kind = fields.readInt();
        if (user <= 0 || kind < 0 || kind > 2) {
            // When both checks fail, the missing login is reported rather than the bad kind.
            session.sendMessages({GameFrame::reply(CMD_MONEY_HISTORY, 0, {user <= 0 ? kNotLoggedIn : kBadKind})});
            return;
        }
        session.sendMessages({GameFrame::reply(CMD_MONEY_HISTORY, 1, {moneyHistory(store, user, kind)})});
    });
    server.setHandler(CMD_LEADERBOARD, [&store](GameSession& session, const ReceivedPacket& request) {
        // The range check is left to leaderboard: a board number such as 3 comes back without a
        // value and is answered with result 0.
        std::optional<std::string> board = leaderboard(store, GMJsonMessageData(request.fields).readInt());
        session.sendMessages({board ? GameFrame::reply(CMD_LEADERBOARD, 1, {*board})
                                    : GameFrame::reply(CMD_LEADERBOARD, 0, {kNoSuchBoard})});
    });
}

}  // namespace localserver
