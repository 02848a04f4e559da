/*
 * Registers the handlers of a main or mini game server by calling each feature's installer in
 * turn. On a main server the lobby comes first, because the players it returns are passed on to
 * both kinds of tables. The card games then add themselves to the tables object, which finally
 * goes to the caller.
 */
#include "tools/localserver/GameReplies.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "tools/localserver/AccountPanelReplies.h"
#include "tools/localserver/BaCayTables.h"
#include "tools/localserver/GameFrame.h"
#include "tools/localserver/GameServer.h"
#include "tools/localserver/LobbyReplies.h"
#include "tools/localserver/MauBinhTables.h"
#include "tools/localserver/MiniGameReplies.h"
#include "tools/localserver/LiengTables.h"
#include "tools/localserver/PokerTables.h"
#include "tools/localserver/PhomTables.h"
#include "tools/localserver/RewardReplies.h"
#include "tools/localserver/SlotReplies.h"
#include "tools/localserver/TableReplies.h"
#include "tools/localserver/SamTables.h"
#include "tools/localserver/TienLenTables.h"
#include "tools/localserver/XocDiaTables.h"

namespace localserver {
namespace {

// The keep-alive ping "1" is echoed with its two ints.
void echoPing(GameSession& session, const ReceivedPacket& request)
{
    // Both values are read as text and sent back as text, with no number conversion between.
    GMJsonMessageData fields(request.fields);
    std::string first = fields.readUTF();
    std::string second = fields.readUTF();
    session.sendMessages({GameFrame::reply(CMD_PING, 1, {first, second})});
}

}  // namespace

std::unique_ptr<TableReplies> GameReplies::installMain(GameServer& server, AccountStore& store,
                                                       const std::string& tableCueFile)
{
    server.setHandler(CMD_PING, echoPing);
    auto players = LobbyReplies::install(server, store);
    SlotReplies::installMain(server, store);
    AccountPanelReplies::install(server, store);
    // Needs `players` from the lobby install above, and both use the lobby's default scenario
    // file.
    auto tables = TableReplies::install(server, store, players, LobbyReplies::defaultScenarioFile(), tableCueFile);
    // The result may be null; the card games are then skipped, but the installs below still run.
    if (tables) {
        PhomTables::install(*tables);
        TienLenTables::install(*tables);
        SamTables::install(*tables);
        MauBinhTables::install(*tables);
        LiengTables::install(*tables);
        PokerTables::install(*tables);
        BaCayTables::install(*tables);
    }
    // Gets a plain pointer, null when there are no tables; ownership passes to the caller through
    // the return value.
    RewardReplies::install(server, store, tables.get());
    // The Xoc Dia tables live with the server's handlers.
    XocDiaTables::install(server, store, players, LobbyReplies::defaultScenarioFile());
    return tables;
}

// `mini` belongs to the caller, who passes it in ready made.
void GameReplies::installMini(GameServer& server, MiniGameReplies& mini, AccountStore& store)
{
    SlotReplies::installMini(server, store);
    mini.install(server);
}

}  // namespace localserver
