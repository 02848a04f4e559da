// The local servers' scripted answers, one handler per command code. Each feature adds its codes
// here (or a test sets its own on the server) so the client can walk its screens without a real
// server.
#pragma once

namespace localserver {

class AccountStore;
class GameServer;
class MiniGameReplies;

class GameReplies
{
public:
    static void installMain(GameServer& server, AccountStore& store);
    static void installMini(GameServer& server, MiniGameReplies& mini);
};

}  // namespace localserver
