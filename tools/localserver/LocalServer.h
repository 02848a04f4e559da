// Everything scripts/run.sh starts on loopback, usable in-process by tests: the HTTP account API
// with the update stage's files, the main game server, a second game server (some zones of the
// login reply's "listgame" live there, so a test can move the main connection) and the mini-game
// server, sharing one account database and the tokens the API issues.
#pragma once

#include "tools/localserver/AccountApi.h"
#include "tools/localserver/AccountSessions.h"
#include "tools/localserver/AccountStore.h"
#include "tools/localserver/GameServer.h"
#include "tools/localserver/HttpServer.h"
#include "tools/localserver/MiniGameReplies.h"
#include "tools/localserver/TableReplies.h"
#include "tools/localserver/TransferReplies.h"
#include "tools/localserver/UpdateFiles.h"
#include "tools/localserver/XocDiaTables.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace localserver {

class LocalServer
{
public:
    struct Options
    {
        std::string host = "127.0.0.1";  // the game servers listen here and on [::1]
        uint16_t mainPort = 0;            // 0: any free port
        uint16_t secondPort = 0;
        uint16_t miniPort = 0;
        uint16_t httpPort = 0;
        // Created on first start: the accounts database, the SMS outbox, the zipped update pack
        // and, unless the keys below are given, the deployment keys file. Empty: a private
        // temporary folder that stop() removes.
        std::string dataDir;
        std::string seedFile;  // test accounts added on start (default: the fixture beside the sources)
        std::string packDir;   // the resource builder's update-pack folder (default: the build's)
        // Deployment settings shared with the client. Left empty, they are read from the
        // deployment settings file below (by default the very file the client reads,
        // res_config/deploy_settings.plist of the runtime resources), so both sides agree.
        std::string keySuffix;
        std::string otpKey;
        std::string receiptKey;
        std::string deploySettingsFile;  // empty: the client's file
        // Instead of the settings file: dataDir/deployment_keys.json, created with fresh random
        // values when missing (a client must then be given the same keys).
        bool keysFromDataDir = false;
        // PBKDF2 iterations of new password hashes; 0: PasswordHash::kDefaultIterations.
        int hashIterations = 0;
        // The scripted opponents' cues at the tables (TableReplies::parseCues); empty: none, so
        // that only a test's own calls move them.
        std::string tableCueFile;
    };

    static constexpr char kKeysFile[] = "deployment_keys.json";
    static constexpr char kDatabaseFile[] = "accounts.db";
    static constexpr char kOutboxFile[] = "sms_outbox.txt";

    explicit LocalServer(Options options);
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    bool start();
    void stop();
    // Runs every timer that is due on the engine clock: the tables' deals and turns, the Xoc Dia
    // rounds, the mini games' sessions and pushes. The servers' own tickers do the same every few
    // milliseconds of real time; a test that moves the clock calls it at once, so that what falls
    // due does so at that step of its clock, however late a loaded machine wakes the tickers.
    void tick();

    // "localserver http=P game=P game2=P mini=P": the one line the program prints for scripts.
    std::string statusLine() const;

    GameServer& mainServer() { return mMain; }
    GameServer& secondServer() { return mSecond; }
    GameServer& miniServer() { return mMini; }
    MiniGameReplies& miniGames() { return mMiniGames; }
    HttpServer& httpServer() { return mHttp; }
    uint16_t httpPort() const { return mHttp.getPort(); }
    AccountStore& accounts() { return mStore; }
    // The main game server's live tables (null before start).
    TableReplies* tables() { return mMainTables.get(); }
    AccountSessions& sessions() { return mSessions; }
    AccountApi& api() { return mApi; }
    // The money moves' rules (fee, rate, least transfer) and replies of both main servers.
    TransferReplies& transfers() { return mTransfers; }
    UpdateFiles& updateFiles() { return mUpdate; }
    const Options& options() const { return mOptions; }

private:
    bool loadKeys();
    bool loadKeysFromSettings();
    bool loadKeysFromDataDir();
    HttpServer::Reply route(const HttpServer::Request& request);

    Options mOptions;
    std::string mOwnedDataDir;
    AccountStore mStore;
    AccountSessions mSessions;
    AccountApi mApi;
    UpdateFiles mUpdate;
    HttpServer mHttp;
    GameServer mMain;
    GameServer mSecond;
    GameServer mMini;
    std::unique_ptr<TableReplies> mMainTables;
    std::unique_ptr<TableReplies> mSecondTables;
    std::vector<std::shared_ptr<XocDiaTables>> mXocDiaTables;
    MiniGameReplies mMiniGames{mStore};
    TransferReplies mTransfers{mStore, mSessions};
};

}  // namespace localserver
