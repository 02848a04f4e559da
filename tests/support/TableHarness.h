// The bench of the table tests: a table scene entered headless with the main connection on the
// loopback main server; payloads built from fields, records and parts and handed to the scene's
// handlers; the requests the client sent, read from the server behind a marker request; and
// queries of seats, cards, buttons, labels and the toast. The seeded random source is srand48,
// which GMCommon::random draws from.
#pragma once

#include "Classes/core/GMBaseScene.h"
#include "Classes/tables/GMBaseUser.h"
#include "support/DialogTestSupport.h"
#include "support/MainThreadPump.h"
#include "engine/base/RefPtr.h"
#include "engine/testing/TestHarness.h"

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

class GMBaseGameScene;
class GMDialogSystem;
namespace eng::ui {
class Widget;
}

namespace testsupport {

// One request as the server received it: the code and its fields.
struct SentRequest
{
    std::string code;
    std::vector<std::string> fields;
    bool operator==(const SentRequest&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const SentRequest& r);
};

// The requests a loopback server received from the client since the last call, in order, behind a
// marker request the call sends (one ordered connection: an empty answer means nothing was sent).
// Pings ("1") and the token login ("1000") come on their own schedule and are left out.
class RequestLog
{
public:
    static constexpr char kMarkerCommand[] = "999999";
    RequestLog(eng::TestHarness& harness, localserver::GameServer& server) : mHarness(harness), mServer(server) {}
    std::vector<SentRequest> take();
    // The same as "code fields" lines (fields joined by SEPERATOR_ELEMENT as received).
    std::vector<std::string> lines();

private:
    std::vector<localserver::ReceivedPacket> takePackets();

    eng::TestHarness& mHarness;
    localserver::GameServer& mServer;
    size_t mSeen = 0;
    int mMarker = 0;
};


// Payload builders.
std::string fields(std::initializer_list<std::string> values);
std::string records(std::initializer_list<std::string> values);
std::string records(const std::vector<std::string>& values);
std::string parts(std::initializer_list<std::string> values);

// What a test sees of a card.
struct CardView
{
    int index = 0;
    bool faceUp = false;
    bool selected = false;
    bool dimmed = false;
    eng::Vec2 position;  // in the world
};

class TableHarness
{
public:
    // The table of the tests: table 77 of zone 5, the local player id 22.
    static constexpr double kTable = 77;
    static constexpr int kZone = 5;
    static constexpr double kMe = 22;

    TableHarness();
    ~TableHarness();
    // Starts the loopback servers, connects, loads the table sheets, sets the player's record and
    // puts a plain screen in the lobby slot. False when something could not start.
    bool start();
    // Enters the scene (its table id set to kTable) and runs a frame; the scene is kept.
    void enter(GMBaseGameScene* scene);
    GMBaseGameScene* scene() const { return mScene.get(); }

    // Hands a message to the running scene's handler, as the queue would.
    void give(const std::string& code, const std::string& payload, bool success = true);
    std::vector<SentRequest> sent() { return mLog.take(); }

    // Queries.
    static std::vector<GMBaseUser*> seats(eng::Node* root);
    GMBaseUser* seat(int displayIndex) const;
    static std::string seatName(GMBaseUser* seat);
    static std::vector<CardView> cards(eng::Node* root);
    eng::ui::Widget* button(const std::string& name) const;
    std::string label(const std::string& name) const;
    std::string toast() const;
    // The server's message box (showDialogServer), its text, and a tap on its confirm button
    // followed by the frames of its closing; false without a box.
    GMDialogSystem* serverBox() const;
    std::string serverBoxText() const;
    bool confirmServerBox();
    // Whether the running scene is still the table (false once it went to the lobby).
    bool atTable() const;
    void tapNode(eng::Node* node) { testsupport::tapNode(harness, node); }
    static void seedRandom(long seed);

    eng::TestHarness harness;
    LoopbackGameServers servers;

private:
    RequestLog mLog{harness, servers.main};
    eng::RefPtr<GMBaseGameScene> mScene;
    bool mStarted = false;
};

}  // namespace testsupport
