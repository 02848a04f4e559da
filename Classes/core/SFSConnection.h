// The main game connection (lobby, tables, account requests), log label "base".
#pragma once

#include "Classes/core/SFSConnectionBase.h"
#include "Classes/core/Singleton.h"

#include <functional>

class SFSConnection : public Singleton<SFSConnection>, public SFSConnectionBase
{
public:
    SFSConnection();

    void killConnection();

    // The reconnection policy reacts to connection results. It installs itself here when it is built
    // (the first connection result builds it when nothing has): onConnected runs after a successful
    // connect, and onAttemptFailed after a failed attempt, once the connection has dropped the
    // client and flipped its force-IPv6 flag. Tests install their own.
    void setReconnectHandlers(std::function<void()> onConnected, std::function<void()> onAttemptFailed);
    // Back to a fresh program's state: nothing installed, so the next connection result installs
    // the policy again (tests that share one process start from it).
    void clearReconnectHandlers();

protected:
    void onConnection(bool success) override;
    void onConnectionLost() override;

private:
    bool mHandlersSet = false;
    std::function<void()> mOnConnected;
    std::function<void()> mOnAttemptFailed;
};
