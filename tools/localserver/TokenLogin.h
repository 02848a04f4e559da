// The token logins of the local game servers: "1000" on a main game server and "2016008" on the
// mini-game server accept a token the account API issued (a login-security challenge's
// provisional token is not one) and answer with the player's record; any other token is refused.
#pragma once

#include "tools/localserver/AccountStore.h"

#include <functional>

namespace localserver {

class AccountSessions;
class GameServer;
class GameSession;
class TableReplies;
class TransferReplies;

class TokenLogin
{
public:
    // Text of a refused token login (its only field).
    static constexpr char kRefused[] = "Phiên đăng nhập đã hết hạn, vui lòng đăng nhập lại";

    // Runs on the server's thread right after an accepted login's reply went out, for what a
    // server pushes to a player who has just logged in.
    using AfterLogin = std::function<void(GameSession& session, const AccountStore::Account& account)>;

    // The transfer fields (fee, rate, least transfer) come from `transfers`' rules at each login;
    // without it they are 0, 1 and 10000. The zone and table fields name the table of `tables`
    // where the account still holds a seat (a connection lost mid-deal), so that the client goes
    // back to it; 0 and 0 otherwise.
    static void installMain(GameServer& server, AccountStore& store, AccountSessions& sessions,
                            AfterLogin afterLogin = {}, const TransferReplies* transfers = nullptr,
                            const TableReplies* tables = nullptr);
    static void installMini(GameServer& server, AccountStore& store, AccountSessions& sessions);
};

}  // namespace localserver
