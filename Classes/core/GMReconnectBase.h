// Keeps the main connection alive: on a loss or a wait time-out it connects again, or tells the
// player that the connection is gone or the login has expired; a failed attempt is retried over
// the other IP family; every successful connection sends the token login at once. Only a
// successful token login clears the attempts and the 8-minute clock.
#pragma once

#include "Classes/core/Singleton.h"

#include <cstdint>

class GMReconnectBase : public Singleton<GMReconnectBase>
{
public:
    static constexpr int64_t kExpireMillis = 480000;  // 8 minutes without ping, attempt or connection
    static constexpr int kMaxAttempts = 3;            // between successful connections
    static constexpr int kMaxFamilyRetries = 2;       // before the disconnected dialog

    GMReconnectBase();
    // Installs the policy on the main connection's results.
    void onCreate() override;

    virtual bool getReconnecting() const { return mReconnecting; }
    virtual void setReconnecting(bool reconnecting) { mReconnecting = reconnecting; }
    // The last stamp, monotonic milliseconds (eng::Clock). The signal indicator stamps it with
    // every ping.
    virtual int64_t getTimeEnterBackground() const { return mLastStamp; }
    virtual void setTimeEnterBackground(int64_t millis) { mLastStamp = millis; }

    void reconnectToServer();
    void reconnectToServerIpv4Ipv6();
    // The connection came up: sends the token login and clears the IP-family retries.
    void connectSuccess();
    // The token login succeeded: clears the attempts and restamps the clock.
    void loginSucceeded();
    void reset();

    int getAttempts() const { return mAttempts; }
    int getFamilyRetries() const { return mFamilyRetries; }

private:
    void connectToGameServer();

    int mFamilyRetries = 0;
    int mAttempts = 0;
    bool mReconnecting = false;
    int64_t mLastStamp = 0;
};
