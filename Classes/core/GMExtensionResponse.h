// The one first-in first-out queue of every message the client reacts to: frames from both
// connections and locally raised events. The running screen takes one message per frame.
#pragma once

#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/Singleton.h"

#include <deque>
#include <string>
#include <string_view>

class GMBaseScene;

class GMExtensionResponse : public Singleton<GMExtensionResponse>
{
public:
    enum class Origin { Network, Local };

    // Queues a locally raised event.
    void onExtensionResponse(const GMJsonMessage& message);
    // At most this many messages wait; received ones past it are dropped (local events always get
    // in: the loss of a connection must be heard).
    static constexpr size_t kMaxQueued = 20000;

    // Parses one received envelope and queues one message per entry, in order. False when the
    // queue was full: the rest was dropped (logged "GMExtensionResponse: queue full") and the
    // caller should drop the connection it came from.
    bool onExtensionResponse(std::string_view text, const std::string& label);
    // Hands at most one message to the screen's handler for its command.
    void onProcess(GMBaseScene* scene);

    // Takes the front message into out. Returns false when the queue is empty or the front message
    // was dropped because its command does not fit its origin: a local event word that came from a
    // server, or a numeric code raised locally.
    bool takeNext(GMJsonMessage& out);

    size_t size() const { return mQueue.size(); }
    void clear() { mQueue.clear(); }

    // Commands that are digits only are server codes; anything else is a local event word.
    static bool isServerCode(const std::string& command);

private:
    struct Entry
    {
        GMJsonMessage message;
        Origin origin;
    };
    std::deque<Entry> mQueue;
};
