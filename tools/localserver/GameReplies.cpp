#include "tools/localserver/GameReplies.h"

#include "Classes/core/GMJsonMessageData.h"
#include "tools/localserver/GameFrame.h"
#include "tools/localserver/GameServer.h"

namespace localserver {
namespace {

// The keep-alive ping "1" is echoed with its two ints.
void echoPing(GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    std::string first = fields.readUTF();
    std::string second = fields.readUTF();
    session.sendMessages({GameFrame::reply("1", 1, {first, second})});
}

}  // namespace

void GameReplies::installMain(GameServer& server) { server.setHandler("1", echoPing); }

void GameReplies::installMini(GameServer& server) { (void)server; }

}  // namespace localserver
