// The local server's token logins over real TCP with the client's own connections, and its update
// stage walked by the engine's asset updater over HTTP.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSupport.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/core/SFSConnectionMiniGame.h"
#include "Classes/screens/GMLobbyScene.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/network/AssetsManager.h"
#include "engine/scene/Director.h"
#include "engine/network/FileDigest.h"
#include "support/LocalServerHarness.h"
#include "support/MainThreadPump.h"
#include "support/TempFolder.h"
#include "tools/localserver/TokenLogin.h"
#include "tools/localserver/UpdateFiles.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <optional>

namespace {

using eng::network::AssetsManager;
using eng::network::EventAssetsManager;
using testsupport::LocalServerHarness;
namespace fs = std::filesystem;

rapidjson::Document parse(const std::string& text) { return LocalServerHarness::parse(text); }

// Drives the main and the mini game connection, both singletons that share one reply queue.
// TearDown disconnects both and empties the queue, so that neither a connection nor a reply
// reaches the next test.
class TokenLoginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.started());
        GMExtensionResponse::getInstance()->clear();
        // The tests send their own token logins: no policy sending one at connect.
        SFSConnection::getInstance()->setReconnectHandlers(nullptr, nullptr);
    }
    void TearDown() override
    {
        SFSConnection::getInstance()->disconnectToServer();
        SFSConnectionMiniGame::getInstance()->disconnectToServer();
        GMExtensionResponse::getInstance()->clear();
    }

    std::string tokenOf(const std::string& user, const std::string& pass) { return h.tokenOf(user, pass); }

    // Connects the connection to "localhost", sends one message and waits for the reply of its code.
    std::optional<GMJsonMessage> ask(SFSConnectionBase& connection, uint16_t port, const GMJsonMessage& request)
    {
        // Connecting finishes later than this call: updateEvent has to run on each round of the
        // pump before isConnected can be seen to turn true. Calling this again with another port
        // moves the same connection to another server.
        connection.connectToServer("localhost", port);
        bool connected = testsupport::pumpUntil([&] {
            connection.updateEvent();
            return connection.isConnected();
        });
        // No connection and no reply both come back as an empty optional, so a caller's single
        // check of the reply covers both.
        if (!connected) return std::nullopt;
        // The sent form of a message depends on the connection's label, so it is built here for
        // the connection that was passed in.
        connection.sendGMMessage(request.getDataSender(connection.getLabel()));
        std::optional<GMJsonMessage> reply;
        testsupport::pumpUntil([&] {
            connection.updateEvent();
            GMJsonMessage message;
            // The queue is emptied on each round. Messages with another code are dropped, so
            // pushes that arrive beside the answer cannot be mistaken for it. If two with the
            // right code arrive in one round, the later one is returned.
            while (GMExtensionResponse::getInstance()->size() > 0) {
                if (GMExtensionResponse::getInstance()->takeNext(message) && message.getCMD() == request.getCMD())
                    reply = message;
            }
            return reply.has_value();
        });
        return reply;
    }

    static GMJsonMessage mainLogin(const std::string& account, const std::string& token)
    {
        return LocalServerHarness::mainTokenLogin(account, token);
    }
    // The mini game server has its own login code and takes four texts: account, token, "1" and a
    // device name.
    static GMJsonMessage miniLogin(const std::string& account, const std::string& token)
    {
        GMJsonMessage m(CMD_MINI_LOGIN_TOKEN);
        m.writeUTF(account);
        m.writeUTF(token);
        m.writeUTF("1");
        m.writeUTF("test-device-1");
        return m;
    }

    LocalServerHarness h;
};

TEST_F(TokenLoginTest, MainServerAcceptsAnIssuedTokenAndFillsTheRecord)
{
    const std::string token = tokenOf("demo01", "demo123");
    ASSERT_FALSE(token.empty());
    auto reply = ask(*SFSConnection::getInstance(), h.server().mainServer().getPort(), mainLogin("demo01", token));
    ASSERT_TRUE(reply);
    ASSERT_TRUE(reply->getSuccess());
    // The fields have no names on the wire, so the reads must follow the record's order and
    // unchecked fields must still be read. Seven fields run up to the second flag, three numbers
    // are skipped, then come zone (11th), table (12th), a skipped number, the phone number (14th),
    // two more skipped and the final two.
    GMJsonMessageData fields(reply->readDataReceiver());
    EXPECT_EQ(fields.readDouble(), double(h.server().accounts().findByName("demo01")->userId));
    EXPECT_EQ(fields.readDouble(), 5000000.0);
    EXPECT_EQ(fields.readDouble(), 200000.0);
    EXPECT_TRUE(fields.readBool());
    EXPECT_EQ(fields.readUTF(), "Demo");
    EXPECT_EQ(fields.readUTF(), "3");
    EXPECT_TRUE(fields.readBool());
    for (int i = 0; i < 3; ++i) fields.readInt();
    EXPECT_EQ(fields.readInt(), 0);       // zone
    EXPECT_EQ(fields.readDouble(), 0.0);  // table: not seated
    fields.readInt();
    EXPECT_EQ(fields.readUTF(), "0912000001");
    fields.readDouble();
    fields.readInt();
    EXPECT_EQ(fields.readDouble(), 10000.0);
    EXPECT_EQ(fields.readUTF(), "0");  // the 18th and last field

    // The same token logs in on the second game server, which the game list names for two zones.
    auto second = ask(*SFSConnection::getInstance(), h.server().secondServer().getPort(), mainLogin("", token));
    // This login left the account name empty, so the token alone told the second server who was
    // logging in.
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->getSuccess());
}

// The lobby's own reader takes the served rooms: tables with players under each room's bet, and
// the zone named by the last item.
TEST_F(TokenLoginTest, EnteringAZoneListsRoomsAndTablesTheLobbyReads)
{
    // The last field is a bet, and 0 asks for the rooms of every bet. No token login goes out on
    // this connection first, so the room list is served before a login too.
    GMJsonMessage request(CMD_ENTER_ZONE);
    request.writeInt(15);
    request.writeInt(1);
    request.writeDouble(0);
    auto reply = ask(*SFSConnection::getInstance(), h.server().mainServer().getPort(), request);
    ASSERT_TRUE(reply);
    ASSERT_TRUE(reply->getSuccess());
    GMLobbyScene::EnterZoneReply zone = GMLobbyScene::parseEnterZone(reply->readDataReceiver());
    // The zone id is optional in the parsed reply because it is read from the last item of the
    // payload. It is checked before it is dereferenced.
    ASSERT_TRUE(zone.zone.has_value());
    EXPECT_EQ(*zone.zone, 15);
    ASSERT_EQ(zone.rooms.size(), 3u);
    for (const GMItemRoomData& room : zone.rooms) {
        ASSERT_EQ(room.tables.size(), 4u);
        for (const GMItemTableData& table : room.tables) {
            EXPECT_EQ(table.bet, room.bet);
            EXPECT_EQ(table.maxPlayers, 9);
            EXPECT_GE(table.playerCount, 1);
            EXPECT_LE(table.playerCount, table.maxPlayers);
        }
    }
}

TEST_F(TokenLoginTest, UnknownAndProvisionalTokensAreRefused)
{
    // The account exists but no login issued this token, so the refusal must rest on the token.
    // The reply then carries the refusal text as its first field.
    auto bad = ask(*SFSConnection::getInstance(), h.server().mainServer().getPort(),
                   mainLogin("demo01", "0123456789abcdef0123456789abcdef"));
    ASSERT_TRUE(bad);
    EXPECT_FALSE(bad->getSuccess());
    EXPECT_EQ(GMJsonMessageData(bad->readDataReceiver()).readUTF(), localserver::TokenLogin::kRefused);

    // The -101 reply's token only serves the code request: the game server refuses it.
    auto challenge = parse(h.post("login", h.freshKey(), LocalServerHarness::loginBody("secure01", "secure123")).decoded);
    // The HTTP login of this account answers -101 together with a token. Both are checked here, as
    // the case below is about a token that was really handed out and is still not good for a game
    // login.
    ASSERT_TRUE(challenge.IsObject() && challenge["result"].GetInt() == -101);
    auto provisional = ask(*SFSConnection::getInstance(), h.server().mainServer().getPort(),
                           mainLogin("secure01", challenge["token"].GetString()));
    ASSERT_TRUE(provisional);
    EXPECT_FALSE(provisional->getSuccess());
}

TEST_F(TokenLoginTest, MiniServerAnswersItsOwnTokenLogin)
{
    const std::string token = tokenOf("demo01", "demo123");
    auto* mini = SFSConnectionMiniGame::getInstance();
    auto ok = ask(*mini, h.server().miniServer().getPort(), miniLogin("demo01", token));
    ASSERT_TRUE(ok);
    ASSERT_TRUE(ok->getSuccess());
    // This record begins with the two balances. The main server's record has the user id in front
    // of them.
    GMJsonMessageData fields(ok->readDataReceiver());
    EXPECT_EQ(fields.readDouble(), 5000000.0);
    EXPECT_EQ(fields.readDouble(), 200000.0);

    // The second login has the same code as the first. Dropping the connection and emptying the
    // queue makes sure that the reply found next belongs to the bad token.
    mini->disconnectToServer();
    GMExtensionResponse::getInstance()->clear();
    auto bad = ask(*mini, h.server().miniServer().getPort(), miniLogin("demo01", "nope"));
    ASSERT_TRUE(bad);
    EXPECT_FALSE(bad->getSuccess());
}

// The storage folder lies in the harness's data folder and lasts for the whole test, so a second
// runUpdate starts from what the first one installed. The tests use this to play two starts of the
// client in a row.
class UpdateStageTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(h.started()); }

    // Fetches the starting manifest the configuration names (as the loading screen does), then runs
    // the asset updater against it until a final event; returns the codes seen.
    std::vector<int> runUpdate()
    {
        auto start = h.get(std::string("/res/") + localserver::UpdateFiles::kStartManifest);
        EXPECT_TRUE(start.succeed);
        // The starting manifest is written afresh on each run, so the project manifest stays at
        // the starting version. When a second run is up to date, that can only come from what the
        // first run left in the storage folder.
        testsupport::writeFile(h.dataDir() / "client/project.manifest", start.body);
        // The RefPtr holds the manager until the function returns, so it stays alive through the
        // pump and until after its listener is removed.
        eng::RefPtr<AssetsManager> manager(AssetsManager::create(h.dataDir() / "client/project.manifest", storage()));
        std::vector<int> codes;
        bool done = false;
        auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
        // The listener captures the local list and flag by reference. It has to be removed before
        // the function returns, or a later event would write to variables that no longer exist. It
        // is added before update() so that events sent during that call are seen too.
        auto* listener = dispatcher->addCustomEventListener(manager->getEventName(), [&](eng::EventCustom* custom) {
            auto* e = static_cast<EventAssetsManager*>(custom->getUserData());
            codes.push_back(e->getEventCode());
            // These codes end the run. ERROR_UPDATING is not among them: it is recorded, and the
            // pump goes on until the closing UPDATE_FAILED arrives, so a test can check for both.
            switch (e->getEventCode()) {
                case EventAssetsManager::ALREADY_UP_TO_DATE:
                case EventAssetsManager::UPDATE_FINISHED:
                case EventAssetsManager::UPDATE_FAILED:
                case EventAssetsManager::ERROR_DOWNLOAD_MANIFEST:
                case EventAssetsManager::ERROR_PARSE_MANIFEST:
                case EventAssetsManager::ERROR_DECOMPRESS: done = true; break;
                default: break;
            }
        });
        manager->update();
        // A timeout marks the test as failed but still returns the codes seen so far, and the
        // caller's checks then show how far the update got.
        EXPECT_TRUE(testsupport::pumpUntil([&] { return done; }, 20000));
        dispatcher->removeEventListener(listener);
        return codes;
    }
    std::string storage() const { return h.dataDir() / "client/ResourceEx"; }
    static bool has(const std::vector<int>& codes, int code)
    {
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    }

    LocalServerHarness h;
};

// Follows the chain a client depends on: the version manifest, the pack manifest, then the archive
// that the pack manifest names. A mismatch between two of them would break an update even though
// each file is served without error.
TEST_F(UpdateStageTest, ServedFilesAgreeWithEachOther)
{
    auto& files = h.server().updateFiles();
    ASSERT_TRUE(files.hasPack());
    auto version = parse(h.get("/res/version.manifest").body);
    auto pack = parse(h.get("/res/pack.manifest").body);
    ASSERT_TRUE(version.IsObject() && pack.IsObject());
    EXPECT_STREQ(version["version"].GetString(), localserver::UpdateFiles::kDefaultPackVersion);
    EXPECT_STREQ(pack["version"].GetString(), localserver::UpdateFiles::kDefaultPackVersion);
    const auto& asset = pack["assets"][localserver::UpdateFiles::kPackAssetId];
    EXPECT_TRUE(asset["compressed"].GetBool());
    const std::string packageUrl = pack["packageUrl"].GetString();
    // The package address has to hold the address of this very server, since the asset's path is
    // relative to it.
    EXPECT_EQ(packageUrl, h.baseUrl() + "/res/");

    // The MD5 in the manifest is the one of the bytes served.
    auto zip = h.get("/res/" + std::string(asset["path"].GetString()));
    ASSERT_TRUE(zip.succeed);
    // The digest function reads a file, so the received bytes are written to disk first. Three
    // values must agree: the digest of the bytes, the one in the manifest and the one UpdateFiles
    // reports.
    testsupport::writeFile(h.dataDir() / "pack.zip", zip.body);
    EXPECT_EQ(eng::network::FileDigest::md5Hex(h.dataDir() / "pack.zip"), asset["md5"].GetString());
    EXPECT_EQ(files.packMd5(), asset["md5"].GetString());

    EXPECT_EQ(h.get("/res/nothing.here").status, 404);
}

// The resource builder keeps its stamp and its list of written files in the pack folder; neither
// is a resource, so neither may reach a client's storage.
TEST(UpdateFilesPack, LeavesTheBuildersDotFilesOut)
{
    testsupport::TempFolder pack, work;
    testsupport::writeFile(pack / "zentor_mini.plist", "<plist/>");
    testsupport::writeFile(pack / "sub/zentor_mini.png", "png");
    testsupport::writeFile(pack / ".resbuilder-manifest", "zentor_mini.plist\nsub/zentor_mini.png\n");
    testsupport::writeFile(pack / ".resbuilder.stamp", "ok\n");
    localserver::UpdateFiles files;
    ASSERT_TRUE(files.prepare(pack.path(), work.path()));
    // The comparison covers order as well as content. Entries are paths relative to the pack
    // folder, and "sub/zentor_mini.png" comes before "zentor_mini.plist", though the files were
    // written the other way round. Neither dot file is listed.
    EXPECT_EQ(files.packEntries(), (std::vector<std::string>{"sub/zentor_mini.png", "zentor_mini.plist"}));
}

TEST_F(UpdateStageTest, NewVersionInstallsThePackSheetsThenIsUpToDate)
{
    auto codes = runUpdate();
    ASSERT_TRUE(has(codes, EventAssetsManager::NEW_VERSION_FOUND));
    ASSERT_TRUE(has(codes, EventAssetsManager::UPDATE_FINISHED));
    // The pack is served as one archive, so finding these files directly in the storage folder
    // shows that it was unpacked there and not just downloaded.
    for (const char* file : {"zentor_data.plist", "zentor_data.png", "zentor_mini.plist", "vostral_tx.plist",
                             "vostral_tx_animations.plist", "vostral_tx_animations.png"}) {
        EXPECT_TRUE(fs::exists(fs::path(storage()) / file)) << file;
    }
    // The next start holds the installed manifest: nothing more to fetch.
    EXPECT_TRUE(has(runUpdate(), EventAssetsManager::ALREADY_UP_TO_DATE));
}

TEST_F(UpdateStageTest, StartingVersionIsUpToDateAndADamagedPackFails)
{
    // With the served version equal to the starting one there is nothing to install. This half has
    // to come first: it leaves the storage folder without a pack, which the check after the
    // damaged download relies on.
    h.server().updateFiles().setPackVersion(localserver::UpdateFiles::kStartVersion);
    auto upToDate = runUpdate();
    EXPECT_TRUE(has(upToDate, EventAssetsManager::ALREADY_UP_TO_DATE));
    EXPECT_FALSE(fs::exists(fs::path(storage()) / "zentor_data.plist"));

    // A non-JSON answer in place of the pack fails its MD5 check and installs nothing.
    h.server().updateFiles().setPackVersion(localserver::UpdateFiles::kDefaultPackVersion);
    // The failure is limited to the path of the pack. Both manifests still arrive intact, so the
    // updater finds a new version and gets as far as the download before anything goes wrong.
    h.server().httpServer().setFailure(localserver::HttpServer::Failure::NotJson,
                                       std::string("/res/") + localserver::UpdateFiles::kPackFile);
    auto damaged = runUpdate();
    // Two events are expected: one for the asset that failed, then one that closes the whole run.
    EXPECT_TRUE(has(damaged, EventAssetsManager::ERROR_UPDATING));
    EXPECT_TRUE(has(damaged, EventAssetsManager::UPDATE_FAILED));
    EXPECT_FALSE(fs::exists(fs::path(storage()) / "zentor_data.plist"));
}

}  // namespace
