/*
 * Gives the dialog tests two loopback game servers, sprite sheets loaded on demand and taps in
 * world coordinates. LoopbackGameServers writes the servers' addresses into the shared GMCommon
 * record, so start has to come before connectBoth, and stop ends the use of both. The waits for
 * connections and sheets work by running harness frames until a condition holds, because their
 * results arrive through callbacks and events.
 */
#include "DialogTestSupport.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/core/SFSConnectionMiniGame.h"
#include "engine/scene/Node.h"
#include "engine/testing/TestHarness.h"

namespace testsupport {

PlainScreen* PlainScreen::create()
{
    auto* screen = new PlainScreen();
    return eng::autoreleaseIfInitialized(screen, screen->init());
}

bool LoopbackGameServers::start()
{
    if (!main.start("127.0.0.1", 0, false) || !mini.start("127.0.0.1", 0, false)) return false;
    GMCommon* common = GMCommon::getInstance();
    // Kept after both servers are up and before a test can change the player; stop writes this
    // copy back.
    savedMe = common->mMe;
    common->mServerGameHost = "127.0.0.1";
    // Port 0 was asked for above, so the port actually in use has to be read back from each
    // running server.
    common->mServerGamePort = main.getPort();
    common->mServerMiniHost = "127.0.0.1";
    common->mServerMiniPort = mini.getPort();
    return true;
}

void LoopbackGameServers::stop()
{
    // The clients hang up first, while the servers they talk to still run.
    SFSConnection::getInstance()->disconnectToServer();
    SFSConnectionMiniGame::getInstance()->disconnectToServer();
    main.stop();
    mini.stop();
    GMCommon::getInstance()->mMe = savedMe;
}

bool LoopbackGameServers::connectBoth(eng::TestHarness& harness)
{
    SFSConnection::getInstance()->connectToServer("127.0.0.1", main.getPort());
    SFSConnectionMiniGame::getInstance()->connectToServer("127.0.0.1", mini.getPort());
    // The connection events are delivered here, so whatever the connections do on connecting (the
    // token login of the reconnection policy) is done before the test goes on.
    return harness.runUntil([] {
        // Read before the two updates, so the pass that ends the wait has also delivered the
        // events of connections already up.
        const bool up = SFSConnection::getInstance()->isConnected() && SFSConnectionMiniGame::getInstance()->isConnected();
        SFSConnection::getInstance()->updateEvent();
        SFSConnectionMiniGame::getInstance()->updateEvent();
        return up;
    });
}

bool loadSheet(eng::TestHarness& harness, const std::string& path, const std::string& key)
{
    if (GMImageManager::getInstance()->plistLoaded(path)) return true;
    // Two flags, because a failed load must end the wait too: done stops the frames, loaded
    // carries the verdict.
    bool done = false, loaded = false;
    GMImageManager::getInstance()->load_plist(path, key, [&](const std::string&, const std::string&, bool ok) {
        done = true;
        loaded = ok;
    });
    return harness.runUntil([&] { return done; }) && loaded;
}

bool loadDialogSheets(eng::TestHarness& harness)
{
    const std::pair<const char*, const char*> sheets[] = {
        {kPathSysDialog, kKeySysDialog}, {kPathRes, kKeyRes}, {kPathPhom, kKeyPhom}};
    for (const auto& [path, key] : sheets)
        if (!loadSheet(harness, path, key)) return false;
    return true;
}

eng::Vec2 worldCentre(eng::Node* node)
{
    const eng::Size size = node->getContentSize();
    const eng::Vec2 anchor = node->getAnchorPoint();
    // A 200 by 100 node with anchor (0.5, 0.5) gives the local point (100, 50), which is then
    // converted.
    return node->convertToWorldSpace(eng::Vec2(size.width * anchor.x, size.height * anchor.y));
}

void tapNode(eng::TestHarness& harness, eng::Node* node) { harness.tap(worldCentre(node)); }

}  // namespace testsupport
