/*
 * Collects messages from the network and from local code in one queue, each tagged with its
 * origin, and passes them on in arrival order. Both onExtensionResponse overloads append at the
 * back; onProcess takes from the front through takeNext, which checks the command against the
 * origin before the scene sees it.
 */
#include "Classes/core/GMExtensionResponse.h"

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMJsonEnvelope.h"
#include "engine/base/Log.h"

void GMExtensionResponse::onExtensionResponse(const GMJsonMessage& message)
{
    mQueue.push_back({message, Origin::Local});
}

bool GMExtensionResponse::onExtensionResponse(std::string_view text, const std::string& label)
{
    bool full = false;
    GMJsonEnvelope::parse(text, [this, &label, &full](std::string_view value) {
        // The parser goes on calling for the remaining entries, so this flag turns those calls
        // into no-ops and keeps the log to one line per envelope.
        if (full) return;
        if (mQueue.size() >= kMaxQueued) {
            full = true;
            eng::log("GMExtensionResponse: queue full");
            return;
        }
        Entry entry{GMJsonMessage(), Origin::Network};
        entry.message.initWithData(value, label);
        mQueue.push_back(std::move(entry));
    });
    return !full;
}

bool GMExtensionResponse::isServerCode(const std::string& command)
{
    // Without this test an empty command would pass the loop unchecked and count as a server code.
    if (command.empty()) return false;
    for (char c : command) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

bool GMExtensionResponse::takeNext(GMJsonMessage& out)
{
    if (mQueue.empty()) return false;
    Entry entry = std::move(mQueue.front());
    mQueue.pop_front();
    const std::string& command = entry.message.getCMD();
    // An empty command matches no handler either way; let it go on to be dropped there.
    if (!command.empty() && isServerCode(command) != (entry.origin == Origin::Network)) {
        // A command "12" raised locally ends here (true != false); the same command from the
        // network passes (true != true is false).
        eng::log("GMExtensionResponse::onProcess::dropped %s command \"%s\"",
                 entry.origin == Origin::Network ? "server" : "local",
                 command.c_str());
        return false;
    }
    out = std::move(entry.message);
    return true;
}

void GMExtensionResponse::onProcess(GMBaseScene* scene)
{
    GMJsonMessage message;
    // The scene is tested first, so without one the message stays queued. A dropped message uses
    // up the call, and the next one waits for the next call.
    if (!scene || !takeNext(message)) return;
    scene->callGMEvent(message.getCMD(), message);
}
