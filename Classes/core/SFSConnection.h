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

    // The reconnection policy reacts to connection results. It installs itself here when it is built,
    // so the connection needs no knowledge of it: onConnected runs after a successful connect, and
    // onAttemptFailed after a failed attempt, once the connection has dropped the client and flipped
    // its force-IPv6 flag.
    void setReconnectHandlers(std::function<void()> onConnected, std::function<void()> onAttemptFailed);

protected:
    void onConnection(bool success) override;
    void onConnectionLost() override;

private:
    std::function<void()> mOnConnected;
    std::function<void()> mOnAttemptFailed;
};
