// The bench every floating-window test stands on: the headless harness with its test clock, both
// game connections up against loopback servers with the mini-game login marked done, and a screen
// carrying the launcher. Server messages are handed to the holding screen's handlers, local events
// go through the message queue, and the requests a window sent are read back behind a marker.
#pragma once

#include "Classes/core/GMJsonMessage.h"
#include "engine/testing/TestHarness.h"
#include "support/DialogTestSupport.h"
#include "support/LauncherTestScreen.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class BaseMiniGame;

namespace testsupport {

// A launcher screen that opens one floating window each time it enters (as the launcher would:
// init with the screen, named, added at 988) and drops every window when it exits, so no window
// outlives the screen it points at. The handler fuzz puts windows under test with it.
class MiniWindowScreen : public LauncherTestScreen
{
public:
    using Opener = std::function<BaseMiniGame*()>;
    static MiniWindowScreen* create(Opener opener, std::string name);
    void onEnter() override;
    void onExit() override;

private:
    Opener mOpener;
    std::string mName;
};

class MiniWindowHarness
{
public:
    static constexpr char kMarkerCommand[] = "999999";
    static constexpr double kMyUserId = 100001;

    MiniWindowHarness() = default;
    ~MiniWindowHarness() { stop(); }
    MiniWindowHarness(const MiniWindowHarness&) = delete;
    MiniWindowHarness& operator=(const MiniWindowHarness&) = delete;

    // Starts both servers, connects both connections, marks the mini-game login done, fills the
    // player's record and enters a launcher screen. False when a connection does not come up.
    bool start();
    void stop();

    eng::TestHarness& harness() { return mHarness; }
    LauncherTestScreen* screen() const { return mScreen; }
    localserver::GameServer& miniServer() { return mServers.mini; }
    localserver::GameServer& mainServer() { return mServers.main; }

    // A received message: code, success flag and the fields joined by the element separator.
    static GMJsonMessage message(const std::string& code, bool success, std::initializer_list<std::string> fields);
    static GMJsonMessage messageText(const std::string& code, bool success, const std::string& fieldText);
    // Handed at once to the holding screen's handler of the code (as its frame would).
    void deliver(const std::string& code, std::initializer_list<std::string> fields, bool success = true);
    void deliver(const GMJsonMessage& message);
    // Put into the message queue and handled in a later frame, as a local event is.
    void post(const GMJsonMessage& message);

    // The requests sent on each connection since the last call, as "code field|field|…" with the
    // separator written as "|"; the token logins and the pings are left out.
    std::vector<std::string> sentMini();
    std::vector<std::string> sentMain();

    // The text a toast on the holding screen shows ("" without one).
    std::string toastText() const { return mScreen ? mScreen->toastText() : ""; }

private:
    std::vector<std::string> sentOn(localserver::GameServer& server, bool mini, size_t& seen);

    eng::TestHarness mHarness;
    LoopbackGameServers mServers;
    LauncherTestScreen* mScreen = nullptr;
    bool mStarted = false;
    size_t mSeenMini = 0;
    size_t mSeenMain = 0;
    int mMarker = 0;
};

}  // namespace testsupport
