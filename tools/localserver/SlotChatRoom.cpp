/*
 * Runs the slots' chat for games 61 to 65 from one Room that the installed handlers share.
 * Subscribing records a connection's game; a chat message is checked, held to the minimum gap,
 * numbered, put in the history and then relayed to that game's connections. Its number decides the
 * colour, the packing and whether the scripted player answers. Once the handlers run, the Room is
 * used under its mutex, and relaying waits until the lock is released. install has to come after
 * the "1001" handler is set, because it wraps the handler it finds.
 */
#include "tools/localserver/SlotChatRoom.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "engine/base/Clock.h"
#include "tools/localserver/AccountStore.h"
#include "tools/localserver/GameFrame.h"
#include "tools/localserver/GameServer.h"

namespace localserver {
namespace {

constexpr const char* kScriptedLines[] = {
    "Chào cả nhà :) chúc may mắn",
    "Vừa nổ hũ xong b-) ",
    "Quay mãi không trúng :(( buồn quá",
    "Ai chơi phòng 10K không ;)",
};
constexpr const char* kNameColours[] = {"255#255#0", "0#200#255", "255#128#0"};

struct Room
{
    std::mutex mutex;
    // The weak key does not keep a closed connection alive, and owner_less still orders it after
    // it expires. One entry per connection: subscribing to another game moves it there.
    std::map<std::weak_ptr<GameSession>, int, std::owner_less<>> games;  // connection -> game id
    std::map<std::weak_ptr<GameSession>, int64_t, std::owner_less<>> lastSent;  // monotonic ms
    std::map<int, std::deque<SlotChatRoom::Fields>> history;
    size_t accepted = 0;
    size_t scripted = 0;

    // Callers hold the mutex.
    std::vector<std::shared_ptr<GameSession>> playersOf(int game)
    {
        // Drops the closed connections of every game on the way. The returned pointers own their
        // sessions, so these stay alive while the caller sends without the lock.
        std::vector<std::shared_ptr<GameSession>> out;
        for (auto it = games.begin(); it != games.end();) {
            auto session = it->first.lock();
            if (!session) {
                it = games.erase(it);
                continue;
            }
            if (it->second == game) out.push_back(std::move(session));
            ++it;
        }
        return out;
    }
    void keep(int game, SlotChatRoom::Fields fields)
    {
        auto& kept = history[game];
        kept.push_back(std::move(fields));
        while (kept.size() > SlotChatRoom::kKept) kept.pop_front();
    }
};

std::string recordOf(const SlotChatRoom::Fields& fields)
{
    std::string record;
    for (size_t i = 0; i < fields.size(); ++i) record += (i ? SEPERATOR_ELEMENT : "") + fields[i];
    return record;
}

}  // namespace

// Packing changes the second field alone: colours "0#255#0" and "255#255#0" with text "hi" give
// "0#255#0!@!255#255#0!@!hi", and the name stays in the first field.
SlotChatRoom::Fields SlotChatRoom::fieldsOf(const std::string& name, const std::string& text,
                                            const std::string& nameColour, const std::string& textColour, bool packed)
{
    if (packed) return {name, nameColour + "!@!" + textColour + "!@!" + text, "", ""};
    return {name, text, nameColour, textColour};
}

void SlotChatRoom::install(GameServer& server, AccountStore& store)
{
    // The handlers' copies of this pointer keep the room alive after install returns. The account
    // store is held as a plain pointer and has to outlive them.
    auto room = std::make_shared<Room>();
    AccountStore* accounts = &store;
    // The scripted player's first words are there before anyone comes.
    for (int game = 61; game <= 65; ++game) {
        room->keep(game, fieldsOf(kScriptedName, kScriptedLines[0], "", "", false));
        room->keep(game, fieldsOf(kScriptedName, kScriptedLines[1], "0#255#0", "255#255#0", true));
    }

    // Taken before the next line replaces it, so the wrapper can pass the request on; the original
    // sends the reply.
    GameServer::Handler subscribe = server.handler(CMD_SLOT_SUBSCRIBE);
    server.setHandler(CMD_SLOT_SUBSCRIBE, [room, subscribe](GameSession& session, const ReceivedPacket& packet) {
        GMJsonMessageData fields(packet.fields);
        const int game = fields.readInt();
        {
            std::lock_guard<std::mutex> lock(room->mutex);
            room->games[session.weak_from_this()] = game;
        }
        if (subscribe) subscribe(session, packet);
    });

    server.setHandler(CMD_SLOT_CHAT_HISTORY, [room](GameSession& session, const ReceivedPacket& packet) {
        GMJsonMessageData fields(packet.fields);
        const int game = fields.readInt();
        std::string records;
        {
            std::lock_guard<std::mutex> lock(room->mutex);
            for (const Fields& kept : room->history[game]) records += (records.empty() ? "" : SEPERATOR_ARRAY) + recordOf(kept);
        }
        session.sendMessages({GameFrame::reply(CMD_SLOT_CHAT_HISTORY, 1, {records})});
    });

    server.setHandler(CMD_SLOT_CHAT, [room, accounts](GameSession& session, const ReceivedPacket& packet) {
        GMJsonMessageData fields(packet.fields);
        const int game = fields.readInt();
        const std::string text = fields.readUTF();
        if (game < 61 || game > 65 || text.empty() || fields.size() != 2) {
            session.sendMessages({GameFrame::reply(CMD_SLOT_CHAT, 0, {kBadRequest})});
            return;
        }
        // A guest, or a user id with no account, chats under this name.
        std::string name = "Khach";
        if (session.getUserId() > 0)
            if (auto account = accounts->findById(session.getUserId()))
                name = account->displayName.empty() ? account->username : account->displayName;

        // Monotonic time, so a change of the wall clock can neither block a player nor open the
        // gap early.
        const int64_t now = eng::Clock::monotonicMillis();
        std::vector<std::shared_ptr<GameSession>> players;
        std::vector<std::string> relayed;
        {
            std::lock_guard<std::mutex> lock(room->mutex);
            // A first message inserts its own time and passes. A refused one leaves the time
            // alone: accepted at 5000, refused at 5400, the next is accepted from 6000 on.
            auto [last, first] = room->lastSent.try_emplace(session.weak_from_this(), now);
            if (!first && now - last->second < kMinGap.count()) {
                session.sendMessages({GameFrame::reply(CMD_SLOT_CHAT, 0, {kTooFast})});
                return;
            }
            last->second = now;
            // Counted from 0 over the games together. For n = 5 the colour index is 2, the colours
            // are packed, and the scripted player answers because 5 % 3 is 2.
            const size_t n = room->accepted++;
            const Fields message = fieldsOf(name, text, kNameColours[n % std::size(kNameColours)], "255#255#255", n % 2 == 1);
            room->keep(game, message);
            relayed.push_back(GameFrame::reply(CMD_SLOT_CHAT, 1, message));
            if (n % 3 == 2) {
                const size_t s = room->scripted++;
                const Fields answer = fieldsOf(kScriptedName, kScriptedLines[s % std::size(kScriptedLines)], "", "", false);
                room->keep(game, answer);
                relayed.push_back(GameFrame::reply(CMD_SLOT_CHAT, 1, answer));
            }
            players = room->playersOf(game);
        }
        // The sender sees its own message even when it never subscribed.
        bool senderIn = false;
        for (const auto& player : players) senderIn = senderIn || player.get() == &session;
        // Sent directly only when the loop below would miss the sender, so it gets its message
        // once.
        if (!senderIn) session.sendMessages(relayed);
        for (const auto& player : players) player->sendMessages(relayed);
    });
}

}  // namespace localserver
