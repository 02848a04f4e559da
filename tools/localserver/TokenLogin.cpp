#include "tools/localserver/TokenLogin.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMJsonMessageData.h"
#include "tools/localserver/AccountSessions.h"
#include "tools/localserver/AccountStore.h"
#include "tools/localserver/GameFrame.h"
#include "tools/localserver/GameServer.h"
#include "tools/localserver/TableReplies.h"
#include "tools/localserver/TransferReplies.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace localserver {
namespace {

// The field forms every local server writes.
constexpr auto& whole = GameFrame::whole;

// The account behind the request's token: the first two fields are the account name and the
// token. The name is not compared: a device login leaves the client's stored name as it was.
std::optional<AccountStore::Account> accountOf(const ReceivedPacket& request, AccountStore& store,
                                               AccountSessions& sessions)
{
    GMJsonMessageData fields(request.fields);
    fields.readUTF();
    auto userId = sessions.userForToken(fields.readUTF());
    if (!userId) return std::nullopt;
    return store.findById(*userId);
}

// Installs the handler of one token-login code: the reply's fields come from `fieldsOf` for a
// known token; any other token gets the refusal.
void install(GameServer& server, const char* command, AccountStore& store, AccountSessions& sessions,
             std::function<std::vector<std::string>(const AccountStore::Account&)> fieldsOf,
             TokenLogin::AfterLogin afterLogin = {})
{
    server.setHandler(command, [command, &store, &sessions, fieldsOf, afterLogin](GameSession& session,
                                                                                 const ReceivedPacket& request) {
        auto account = accountOf(request, store, sessions);
        if (account) session.setUserId(account->userId);
        session.sendMessages({account ? GameFrame::reply(command, 1, fieldsOf(*account))
                                      : GameFrame::reply(command, 0, {TokenLogin::kRefused})});
        if (account && afterLogin) afterLogin(session, *account);
    });
}

}  // namespace

void TokenLogin::installMain(GameServer& server, AccountStore& store, AccountSessions& sessions,
                             AfterLogin afterLogin, const TransferReplies* transfers, const TableReplies* tables)
{
    install(server, CMD_LOGIN_TOKEN, store, sessions, [transfers, tables](const AccountStore::Account& account) {
        const std::vector<std::string> rules =
            transfers ? transfers->loginFields() : std::vector<std::string>{"0", "1", "10000"};
        const auto held = tables ? tables->heldSeat(double(account.userId)) : std::nullopt;
        return std::vector<std::string>{
            std::to_string(account.userId),
            whole(account.money1),
            whole(account.money2),
            "1",  // money type: the first currency in play
            account.displayName,
            account.avatar,
            account.activated ? "1" : "0",
            "0", "0", "0",  // record fields 12, 11 and 13
            held ? std::to_string(held->zone) : "0",  // current zone
            held ? whole(held->tableId) : "0",        // the table still held, or not seated
            "0",            // record field 27
            account.phone,
            rules[0],  // transfer fee
            rules[1],  // exchange scale
            rules[2],  // least transfer
            "0",      // mini reconnect index
        };
    }, std::move(afterLogin));
}

void TokenLogin::installMini(GameServer& server, AccountStore& store, AccountSessions& sessions)
{
    install(server, CMD_MINI_LOGIN_TOKEN, store, sessions, [](const AccountStore::Account& account) {
        return std::vector<std::string>{whole(account.money1), whole(account.money2)};
    });
}

}  // namespace localserver
