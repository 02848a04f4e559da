#include "tools/localserver/GameReplies.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "tools/localserver/GameFrame.h"
#include "tools/localserver/GameServer.h"
#include "tools/localserver/SelectGameReplies.h"

namespace localserver {
namespace {

// The keep-alive ping "1" is echoed with its two ints.
void echoPing(GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    std::string first = fields.readUTF();
    std::string second = fields.readUTF();
    session.sendMessages({GameFrame::reply(CMD_PING, 1, {first, second})});
}

// The rooms and tables of a zone for the lobby: three rooms by bet, each with a few running
// tables of different fill, then the zone id as a last one-field item.
std::string zoneRooms(int zone)
{
    const int seats = (zone == 9 || zone == 10 || zone == 15) ? 9 : 4;
    const double bets[] = {1000, 5000, 20000};
    const char* names[] = {"an_choi", "binh_minh", "cao_thu", "dai_gia", "em_be", "phuong_nam"};
    std::string rooms;
    int tableNumber = 1;
    for (size_t r = 0; r < 3; ++r) {
        std::string room = "1" + std::string(SEPERATOR_ELEMENT) + std::to_string(int(bets[r]));
        for (int t = 0; t < 4; ++t, ++tableNumber) {
            const int players = 1 + (tableNumber * 3) % seats;
            std::string list;
            for (int p = 0; p < players; ++p) {
                if (p) list += "|";
                list += std::string(names[(tableNumber + p) % 6]) + "," + std::to_string(50000 * (p + 1));
            }
            const std::string fields[] = {std::to_string(tableNumber), std::to_string(players),
                                          std::to_string(int(bets[r])), std::to_string(1000 + tableNumber),
                                          std::to_string(seats), "", (t % 2) ? "1" : "0", list};
            std::string item;
            for (const std::string& f : fields) item += (item.empty() ? "" : SEPERATOR_ELEMENT) + f;
            room += SEPERATOR_ARRAY + item;
        }
        if (r == 2) room += SEPERATOR_ARRAY + std::to_string(zone);
        rooms += (rooms.empty() ? "" : SEPERATOR_DIFF_ARRAY) + room;
    }
    return rooms;
}

void answerEnterZone(GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    session.sendMessages({GameFrame::reply(CMD_ENTER_ZONE, 1, {zoneRooms(fields.readInt())})});
}

}  // namespace

void GameReplies::installMain(GameServer& server)
{
    server.setHandler(CMD_PING, echoPing);
    server.setHandler(CMD_ENTER_ZONE, answerEnterZone);
    SelectGameReplies::installMain(server);
}

void GameReplies::installMini(GameServer& server) { (void)server; }

}  // namespace localserver
