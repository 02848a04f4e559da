/*
 * Runs an HTTP server, two main game servers and a mini-game server in one process, on one account
 * store and one set of sessions. start() prepares the data folder, database, keys and update
 * files, installs the replies, and then opens the ports; the addresses handed to the API come
 * last, since a port given as 0 is known only once its server listens. HTTP requests pass through
 * route(), which tries the file, picture and page handlers before the account API. stop() also
 * serves the destructor and a failed port opening.
 */
#include "tools/localserver/LocalServer.h"

#include "tools/localserver/DataFile.h"

#include "engine/base/Log.h"
#include "engine/platform/Plist.h"
#include "tools/localserver/GameReplies.h"
#include "tools/localserver/PasswordHash.h"
#include "tools/localserver/ExchangeReplies.h"
#include "tools/localserver/SelectGameReplies.h"
#include "tools/localserver/ProfileReplies.h"
#include "tools/localserver/TopUpReplies.h"
#include "tools/localserver/TokenLogin.h"
#include "tools/localserver/WebPages.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace localserver {
namespace fs = std::filesystem;
namespace {

// `count` characters drawn from `alphabet` with OpenSSL's random source.
std::string randomFrom(const std::string& alphabet, size_t count)
{
    std::string out;
    while (out.size() < count) {
        std::string hex = PasswordHash::randomHex(1);
        // Without a random byte the whole result is empty, which makes loadKeysFromDataDir() fail
        // rather than store a short key.
        if (hex.empty()) return "";
        unsigned value = static_cast<unsigned>(std::stoul(hex, nullptr, 16));
        // With 26 letters, 256 % 26 is 22, so bytes 234 to 255 are drawn again; otherwise the
        // first 22 letters would turn up slightly more often than the rest.
        if (value >= 256 - 256 % alphabet.size()) continue;  // keeps every character equally likely
        out += alphabet[value % alphabet.size()];
    }
    return out;
}

}  // namespace

// mStore and mSessions are declared before mApi in the class, so they exist when it is built on
// them. The HTTP callback holds this object's address, which stays valid because the class cannot
// be copied or moved.
LocalServer::LocalServer(Options options)
    : mOptions(std::move(options)),
      mApi(mStore, mSessions),
      mHttp([this](const HttpServer::Request& request) { return route(request); }),
      mMain("main"),
      mSecond("main2"),
      mMini("mini")
{
    PasswordHash::setIterations(mOptions.hashIterations);
    if (mOptions.seedFile.empty()) mOptions.seedFile = GC_LOCALSERVER_SEED;
    if (mOptions.packDir.empty()) mOptions.packDir = GC_UPDATE_PACK_DIR;
    if (mOptions.deploySettingsFile.empty()) mOptions.deploySettingsFile = GC_DEPLOY_SETTINGS;
}

LocalServer::~LocalServer() { stop(); }

bool LocalServer::loadKeys()
{
    // Three keys given in the options win over both sources. If even one is empty, the chosen
    // source supplies all three and overwrites those that were given. Loaded keys stay in
    // mOptions, so a start() after stop() returns here without reading a file.
    if (!mOptions.keySuffix.empty() && !mOptions.otpKey.empty() && !mOptions.receiptKey.empty()) return true;
    return mOptions.keysFromDataDir ? loadKeysFromDataDir() : loadKeysFromSettings();
}

bool LocalServer::loadKeysFromSettings()
{
    std::ifstream in(mOptions.deploySettingsFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string data = text.str();
    eng::ValueMap values;
    if (!in || !eng::Plist::parseValueMap(data.data(), data.size(), values)) {
        eng::log("localserver: cannot read the deployment settings %s", mOptions.deploySettingsFile.c_str());
        return false;
    }
    auto get = [&values](const char* key) {
        auto it = values.find(key);
        return it == values.end() ? std::string() : it->second.asString();
    };
    // The client's key names (Classes/core/GMDeploySettings.h); the values are never logged.
    mOptions.keySuffix = get("key_suffix");
    mOptions.otpKey = get("otp_key");
    mOptions.receiptKey = get("receipt_key");
    if (mOptions.keySuffix.empty() || mOptions.otpKey.empty() || mOptions.receiptKey.empty()) {
        eng::log("localserver: %s lacks key_suffix, otp_key or receipt_key", mOptions.deploySettingsFile.c_str());
        return false;
    }
    return true;
}

bool LocalServer::loadKeysFromDataDir()
{
    const fs::path path = fs::path(mOptions.dataDir) / kKeysFile;
    std::ifstream in(path, std::ios::binary);
    // Once the keys file exists it is taken as it is: a missing key fails the start instead of
    // drawing new values, which would no longer match those a client already holds.
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        rapidjson::Document doc;
        doc.Parse<rapidjson::kParseIterativeFlag>(text.str().c_str());
        auto get = [&](const char* name) {
            auto it = doc.IsObject() ? doc.FindMember(name) : doc.MemberEnd();
            return doc.IsObject() && it != doc.MemberEnd() && it->value.IsString() ? std::string(it->value.GetString())
                                                                                   : std::string();
        };
        mOptions.keySuffix = get("key_suffix");
        mOptions.otpKey = get("otp_key");
        mOptions.receiptKey = get("receipt_key");
        if (mOptions.keySuffix.empty() || mOptions.otpKey.empty() || mOptions.receiptKey.empty()) {
            eng::log("localserver: %s lacks key_suffix, otp_key or receipt_key", path.string().c_str());
            return false;
        }
        return true;
    }
    // First start of this data folder: fresh values of the agreed forms, kept for the client.
    mOptions.keySuffix = randomFrom("abcdefghijklmnopqrstuvwxyz", 16);
    mOptions.otpKey = randomFrom("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 13);
    mOptions.receiptKey = randomFrom("0123456789", 9);
    if (mOptions.keySuffix.empty() || mOptions.otpKey.empty() || mOptions.receiptKey.empty()) return false;
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("key_suffix");
    w.String(mOptions.keySuffix.c_str());
    w.Key("otp_key");
    w.String(mOptions.otpKey.c_str());
    w.Key("receipt_key");
    w.String(mOptions.receiptKey.c_str());
    w.EndObject();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << buffer.GetString() << "\n";
        if (!out) return false;
    }
    std::error_code ec;
    // Leaves the keys readable and writable by the owner alone. An error goes to ec and does not
    // fail the start.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
    return true;
}

// Prepares what the replies need before a port is opened. Early failures return false and leave
// what was made so far, such as the temporary folder, for stop() or the destructor.
bool LocalServer::start()
{
    std::error_code ec;
    if (mOptions.dataDir.empty()) {
        // In-process use without a folder of its own: a private one, removed again by stop().
        std::string pattern = (fs::temp_directory_path(ec) / "localserver-XXXXXX").string();
        // mkdtemp() writes the real name over the X's, so it needs the string's own writable
        // buffer. mOwnedDataDir then marks the folder as one that stop() may delete; it stays
        // empty for a folder given by the caller.
        if (!mkdtemp(pattern.data())) {
            eng::log("localserver: cannot make a data folder");
            return false;
        }
        mOptions.dataDir = mOwnedDataDir = pattern;
    }
    fs::create_directories(mOptions.dataDir, ec);
    if (!fs::is_directory(mOptions.dataDir, ec)) {
        eng::log("localserver: cannot create the data folder %s", mOptions.dataDir.c_str());
        return false;
    }
    std::string error;
    if (!mStore.open((fs::path(mOptions.dataDir) / kDatabaseFile).string(), &error)) {
        eng::log("localserver: cannot open the accounts database: %s", error.c_str());
        return false;
    }
    // A negative count is logged and the start goes on, with the accounts already in the database.
    int seeded = mStore.seedFromFile(mOptions.seedFile);
    if (seeded < 0) eng::log("localserver: cannot read the seed accounts %s", mOptions.seedFile.c_str());
    else if (seeded > 0) eng::log("localserver: %d seed accounts added", seeded);
    mSessions.setOutboxFile((fs::path(mOptions.dataDir) / kOutboxFile).string());
    // Comes after the folder is made, because the keys may be read from it or written into it.
    if (!loadKeys()) {
        eng::log("localserver: no usable deployment keys");
        return false;
    }
    if (!mUpdate.prepare(mOptions.packDir, (fs::path(mOptions.dataDir) / "update").string())) return false;

    // Replies are installed before any of the servers starts, so the first client finds them in
    // place.
    mMainTables = GameReplies::installMain(mMain, mStore, mOptions.tableCueFile);
    mSecondTables = GameReplies::installMain(mSecond, mStore, mOptions.tableCueFile);
    // Who may choose the next deal's cards: the seed accounts marked as testers.
    const std::string seeds = readDataFile(mOptions.seedFile).value_or("");
    const std::set<std::string> testers = TableReplies::testersOf(seeds);
    mApi.setCodeRefusals(seedAccountsMarked(seeds, "refuses_codes"));
    mMainTables->setTesters(testers);
    mSecondTables->setTesters(testers);
    // A null result is left out, so tick() can call the collected entries unchecked.
    for (GameServer* server : {&mMain, &mSecond})
        if (auto xocDia = XocDiaTables::of(*server)) mXocDiaTables.push_back(std::move(xocDia));
    GameReplies::installMini(mMini, mMiniGames, mStore);
    // The port is asked for when an address is built, not now: with httpPort 0 it has no real
    // value until mHttp has started.
    mMiniGames.wheel().setPictureBase([this] { return "http://localhost:" + std::to_string(mHttp.getPort()); });
    TokenLogin::AfterLogin afterLogin = SelectGameReplies::installAccountReplies(
        {&mMain, &mSecond}, mStore, [this] { return "http://localhost:" + std::to_string(mHttp.getPort()); });
    ExchangeReplies::install({&mMain, &mSecond}, mStore, [this] { return "http://localhost:" + std::to_string(mHttp.getPort()); });
    TokenLogin::installMain(mMain, mStore, mSessions, afterLogin, &mTransfers);
    TokenLogin::installMain(mSecond, mStore, mSessions, afterLogin, &mTransfers);
    mTransfers.install(mMain);
    mTransfers.install(mSecond);
    TokenLogin::installMini(mMini, mStore, mSessions);
    ProfileReplies::install(mMain, mStore, mSessions);
    ProfileReplies::install(mSecond, mStore, mSessions);
    TopUpReplies::install({&mMain, &mSecond}, mApi, mStore, mSessions);
    // The chain ends at the first server that fails to start; stop() then shuts down those already
    // running.
    if (!mMain.start(mOptions.host, mOptions.mainPort) || !mSecond.start(mOptions.host, mOptions.secondPort) ||
        !mMini.start(mOptions.host, mOptions.miniPort) || !mHttp.start(mOptions.httpPort)) {
        stop();
        return false;
    }

    // The client treats a game-server address holding "127.0.0.1" as closed, so every address it
    // is given names the host; the servers listen on what that name resolves to.
    const std::string host = "localhost";
    mUpdate.setBaseUrl("http://" + host + ":" + std::to_string(mHttp.getPort()) + UpdateFiles::kPathPrefix);
    // The current settings are copied, changed and set back as a whole, so fields not named here
    // keep their values.
    AccountApi::Settings settings = mApi.settings();
    settings.keySuffix = mOptions.keySuffix;
    settings.otpKey = mOptions.otpKey;
    settings.receiptKey = mOptions.receiptKey;
    settings.gameHost = host;
    settings.webBase = "http://" + host + ":" + std::to_string(mHttp.getPort()) + WebPages::kPath;
    settings.mainPort = mMain.getPort();
    settings.secondPort = mSecond.getPort();
    settings.miniPort = mMini.getPort();
    settings.assetUrl = mUpdate.startManifestUrl();
    mApi.setSettings(settings);
    return true;
}

void LocalServer::tick()
{
    for (TableReplies* tables : {mMainTables.get(), mSecondTables.get()})
        if (tables) tables->tick();
    for (const auto& xocDia : mXocDiaTables) xocDia->tick();
    mMiniGames.advance();
}

// Can be called more than once: resetting empty pointers does nothing, and the folder is removed
// only while mOwnedDataDir is set. The servers stop in the reverse of the order they were started.
void LocalServer::stop()
{
    mHttp.stop();
    mMiniGames.stop();
    mMini.stop();
    mSecond.stop();
    mMain.stop();
    // The tables' tickers settle deals into the accounts: they stop before the database closes.
    mMainTables.reset();
    mSecondTables.reset();
    mXocDiaTables.clear();
    // Only a private folder is deleted, and the database in it is closed first. Clearing dataDir
    // makes a later start() create a new folder instead of reusing the deleted path. With a
    // caller's folder the store is not closed here.
    if (!mOwnedDataDir.empty()) {
        mStore.close();
        std::error_code ec;
        fs::remove_all(mOwnedDataDir, ec);
        mOptions.dataDir.clear();
        mOwnedDataDir.clear();
    }
}

std::string LocalServer::statusLine() const
{
    return "localserver http=" + std::to_string(mHttp.getPort()) + " game=" + std::to_string(mMain.getPort()) +
           " game2=" + std::to_string(mSecond.getPort()) + " mini=" + std::to_string(mMini.getPort());
}

HttpServer::Reply LocalServer::route(const HttpServer::Request& request)
{
    // Paths under the update prefix end here either way: one that mUpdate does not serve gives 404
    // and does not reach the API.
    if (request.path.starts_with(UpdateFiles::kPathPrefix)) {
        if (auto reply = mUpdate.serve(request)) return *reply;
        HttpServer::Reply missing;
        missing.status = 404;
        missing.contentType = "text/plain";
        missing.body = "not found";
        return missing;
    }
    if (auto picture = WheelReplies::servePicture(request)) return *picture;
    if (auto picture = SelectGameReplies::servePicture(request)) return *picture;
    // The pages are asked for under "localhost" (the configured base); this name is another site.
    if (auto page = WebPages::serve(request, "http://127.0.0.1:" + std::to_string(mHttp.getPort()))) return *page;
    if (auto picture = ExchangeReplies::servePicture(request)) return *picture;
    return mApi.handle(request);
}

}  // namespace localserver
