// The screens the handler fuzz drives, each prepared as its handlers need it, and the stage they
// run on: both game connections up against loopback servers, account calls refused at once, and
// the screens a handler moves to replaced by plain ones. The bench over the worst messages replays
// them on the same screens.
#pragma once

#include "Classes/core/GMBaseScene.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/MemorySecureStore.h"
#include "engine/testing/TestHarness.h"
#include "support/DialogTestSupport.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// Sets up what the screen needs (sheets, class-wide values, registry slots) and makes it.
using FuzzSceneMaker = std::function<GMBaseScene*(eng::TestHarness&)>;

struct FuzzScene
{
    const char* name;
    FuzzSceneMaker make;
};

// Test names and failures show the scene's name.
void PrintTo(const FuzzScene& scene, std::ostream* out);

const std::vector<FuzzScene>& handlerFuzzScenes();
// The scene of that name, or null.
const FuzzScene* findFuzzScene(const std::string& name);

// The exchange features (they add the mini-game launcher's codes), with nothing required to use them.
void exchangeFeatures(bool on);

// What no server message may leave behind: the player's own balances negative or not a number,
// a player shown in two seats, an amount of a seat or of the header negative or not a number.
// Empty when all is well.
std::string stateProblem(const eng::TestHarness& harness, eng::Node* scene);

class HandlerFuzzStage
{
public:
    bool start();
    void stop();
    // Makes the screen and enters it; its handlers are registered on entry.
    eng::RefPtr<GMBaseScene> enter(const FuzzScene& entry);

    eng::TestHarness harness;
    LoopbackGameServers servers;
    std::shared_ptr<eng::MemorySecureStore> secrets = std::make_shared<eng::MemorySecureStore>();
};

}  // namespace testsupport
