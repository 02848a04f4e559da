// What the dialog and wait tests share: a plain screen, the dialog sheets loaded once, and taps
// aimed at a node's centre.
#pragma once

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GM_ME_Data.h"
#include "engine/base/Vec2.h"
#include "tools/localserver/GameServer.h"

#include <string>
#include <vector>

namespace eng {
class Node;
class TestHarness;
}  // namespace eng

namespace testsupport {

// A screen with nothing of its own.
class PlainScreen : public GMBaseScene
{
public:
    static PlainScreen* create();
};

// A main and a mini-game server on loopback with the client's hosts and ports pointed at them;
// the player's record is kept and given back by stop.
struct LoopbackGameServers
{
    bool start();
    // Drops both connections, stops both servers and restores the player's record.
    void stop();
    // Connects both connections and runs frames until both are up.
    bool connectBoth(eng::TestHarness& harness);

    localserver::GameServer main{"main"};
    localserver::GameServer mini{"mini"};
    GM_ME_Data savedMe;
};

// Loads one sprite sheet through the image manager, running frames until it has completed; true
// when it is (or already was) loaded.
bool loadSheet(eng::TestHarness& harness, const std::string& path, const std::string& key);
// Loads the sheets the dialogs draw from (system dialog, common, Phom buttons) through the image
// manager, running frames until each has completed. True when all three loaded.
bool loadDialogSheets(eng::TestHarness& harness);
// The node's anchor point in world space.
eng::Vec2 worldCentre(eng::Node* node);
void tapNode(eng::TestHarness& harness, eng::Node* node);

}  // namespace testsupport
