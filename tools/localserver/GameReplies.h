// The local servers' scripted answers, one handler per command code. Each feature adds its codes
// here (or a test sets its own on the server) so the client can walk its screens without a real
// server.
#pragma once

#include <memory>
#include <string>

namespace localserver {

class AccountStore;
class GameServer;
class MiniGameReplies;
class TableReplies;

class GameReplies
{
public:
    // Returns the server's live tables, for the calls a test or a cue makes on them; the tables'
    // cues come from `tableCueFile` (empty: none).
    static std::unique_ptr<TableReplies> installMain(GameServer& server, AccountStore& store,
                                                     const std::string& tableCueFile = "");
    static void installMini(GameServer& server, MiniGameReplies& mini, AccountStore& store);
};

}  // namespace localserver
