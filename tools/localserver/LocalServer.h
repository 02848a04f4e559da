// Everything scripts/run.sh starts on loopback: the main game server and the mini-game server (and,
// when it is added, the HTTP account API beside them, configured through the same options).
#pragma once

#include "tools/localserver/GameServer.h"

#include <cstdint>
#include <string>

namespace localserver {

class LocalServer
{
public:
    struct Options
    {
        std::string host = "127.0.0.1";
        uint16_t mainPort = 0;  // 0: any free port
        uint16_t miniPort = 0;
        std::string dataDir;    // scenario data and the accounts database live here
    };

    explicit LocalServer(Options options);
    bool start();
    void stop();

    GameServer& mainServer() { return mMain; }
    GameServer& miniServer() { return mMini; }
    const Options& options() const { return mOptions; }

private:
    Options mOptions;
    GameServer mMain;
    GameServer mMini;
};

}  // namespace localserver
