// The full-screen slots' chat on the local main server: "1004" answers a game's recent messages
// and "1005" relays a message to every connection that subscribed to that game ("1001"), with the
// sender's name and colours (every other message with its colours packed into the text with
// "!@!"). A message within a second of the same connection's previous one is refused with a
// reason; a scripted player answers every third message, with emoticons.
#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace localserver {

class AccountStore;
class GameServer;
class GameSession;

class SlotChatRoom
{
public:
    static constexpr char kTooFast[] = "Bạn chat nhanh quá, hãy đợi một giây";
    static constexpr char kBadRequest[] = "Yêu cầu không hợp lệ";
    static constexpr char kScriptedName[] = "TieuLongNu";
    static constexpr size_t kKept = 30;  // messages a game's history keeps
    static constexpr std::chrono::milliseconds kMinGap{1000};

    // Installs "1004" and "1005" and wraps "1001" to learn who plays which game.
    static void install(GameServer& server, AccountStore& store);

    // A message's four fields: name, text, name colour, text colour.
    using Fields = std::vector<std::string>;
    // The fields of a message as sent: packed ones carry empty colours and "name!@!text!@!message".
    static Fields fieldsOf(const std::string& name, const std::string& text, const std::string& nameColour,
                           const std::string& textColour, bool packed);
};

}  // namespace localserver
