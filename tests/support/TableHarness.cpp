/*
 * Drives a table scene against loopback servers: start() connects the client, loads the sheets and
 * fills in the local player, enter() puts a scene on stage, give() feeds it messages, and the
 * queries read back what it shows. start() has to succeed first, since the request log sends its
 * marker over the connection made there. Requests travel the other way, from the client to the
 * server's received list, where the log picks them up. The seat, label and box queries search
 * again on each call and cache nothing.
 */
#include "support/TableHarness.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/tables/GMBaseGameScene.h"
#include "Classes/tables/GMCard.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMDialogSystem.h"
#include "Classes/ui/GMToast.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/Widget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace testsupport {

std::ostream& operator<<(std::ostream& out, const SentRequest& r)
{
    out << r.code << " [";
    for (size_t i = 0; i < r.fields.size(); ++i) out << (i ? ", " : "") << '"' << r.fields[i] << '"';
    return out << "]";
}

// Returns the packets between mSeen and a fresh marker, then moves mSeen past the marker so none
// is handed out twice. With mSeen at 4 and the marker at index 7, packets 4 to 6 are looked at and
// mSeen becomes 8. On a timeout the test fails and mSeen stays, so a later call can still return
// them.
std::vector<localserver::ReceivedPacket> RequestLog::takePackets()
{
    // The number rises with each call, so a marker arriving late from a timed-out call can't pass
    // for this one.
    const std::string marker = std::to_string(++mMarker);
    GMSendData::getInstance()->send(GMSendData::oneText(kMarkerCommand, marker));
    std::vector<localserver::ReceivedPacket> all;
    size_t end = 0;
    const bool found = mHarness.runUntil(
        [&] {
            all = mServer.received();
            // The scan leaves end on the marker's index, which the copying loop below uses as its
            // limit.
            for (end = mSeen; end < all.size(); ++end)
                if (all[end].command == kMarkerCommand && all[end].fields == marker) return true;
            return false;
        },
        3.0);
    std::vector<localserver::ReceivedPacket> out;
    if (!found) {
        ADD_FAILURE() << "the marker request never reached the server";
        return out;
    }
    for (size_t i = mSeen; i < end; ++i) {
        const std::string& c = all[i].command;
        if (c == "1" || c == "1000" || c == kMarkerCommand) continue;
        out.push_back(all[i]);
    }
    mSeen = end + 1;
    return out;
}

std::vector<SentRequest> RequestLog::take()
{
    std::vector<SentRequest> out;
    for (const localserver::ReceivedPacket& p : takePackets()) {
        SentRequest r{p.command, {}};
        // A request without payload keeps an empty field list instead of depending on how an empty
        // string is split.
        if (!p.fields.empty()) r.fields = GMCommon::splitString(p.fields, SEPERATOR_ELEMENT);
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<std::string> RequestLog::lines()
{
    std::vector<std::string> out;
    for (const localserver::ReceivedPacket& p : takePackets())
        out.push_back(p.command + (p.fields.empty() ? "" : " " + p.fields));
    return out;
}

namespace {
// The flag, not a test for empty output, decides on the separator, so empty values keep their
// place: "" and "a" give the separator followed by "a".
std::string join(const auto& values, const char* separator)
{
    std::string out;
    bool first = true;
    for (const std::string& v : values) {
        if (!first) out += separator;
        out += v;
        first = false;
    }
    return out;
}
}  // namespace

std::string fields(std::initializer_list<std::string> values) { return join(values, SEPERATOR_ELEMENT); }
std::string records(std::initializer_list<std::string> values) { return join(values, SEPERATOR_ARRAY); }
std::string records(const std::vector<std::string>& values) { return join(values, SEPERATOR_ARRAY); }
std::string parts(std::initializer_list<std::string> values) { return join(values, SEPERATOR_DIFF_ARRAY); }

TableHarness::TableHarness() = default;

TableHarness::~TableHarness()
{
    mScene = nullptr;
    if (mStarted) servers.stop();
    // The registry is a singleton, so the lobby factory set in start() would otherwise outlast
    // this harness.
    GMRegistry::getInstance()->clear();
}

bool TableHarness::start()
{
    if (!servers.start()) return false;
    // Set before the steps that can still fail, so the destructor stops the servers after a
    // half-finished start as well.
    mStarted = true;
    SFSConnection::getInstance()->connectToServer("127.0.0.1", servers.main.getPort());
    if (!harness.runUntil([] { return SFSConnection::getInstance()->isConnected(); })) return false;
    const std::pair<const char*, const char*> sheets[] = {{kPathCards, kKeyCards}, {kPathPhom, kKeyPhom},
                                                          {kPathRes, kKeyRes},     {kPathChat, kKeyChat},
                                                          {kPathSysDialog, kKeySysDialog}};
    for (const auto& [path, key] : sheets)
        if (!loadSheet(harness, path, key)) return false;
    GM_ME_Data& me = GMCommon::getInstance()->mMe;
    me.mUserID = kMe;
    me.mDisplayName = "player22";
    me.mZoneID = kZone;
    me.mMoneyType = 1;
    GMRegistry::getInstance()->setScreenFactory(GMRegistry::Screen::Lobby, [] { return PlainScreen::create(); });
    mLog.take();  // whatever connecting sent
    return true;
}

void TableHarness::enter(GMBaseGameScene* scene)
{
    mScene = scene;
    if (!scene) return;
    // The table id is set before the scene is entered, so code run on entering already finds it.
    scene->mMatchId = kTable;
    harness.enterScene(scene);
    harness.runFrames(1);
}

// The message goes to whichever scene is running, not to mScene: after a switch to the lobby, the
// lobby receives it. Without a running GMBaseScene it is dropped silently.
void TableHarness::give(const std::string& code, const std::string& payload, bool success)
{
    auto* running = dynamic_cast<GMBaseScene*>(harness.runningScene());
    if (!running) return;
    GMJsonMessage message(code);
    message.setSuccess(success);
    message.setDataReceiver(payload);
    running->callGMEvent(code, message);
}

std::vector<GMBaseUser*> TableHarness::seats(eng::Node* root)
{
    std::vector<GMBaseUser*> out;
    for (eng::Node* n : eng::TestHarness::findAll([](eng::Node* n) { return dynamic_cast<GMBaseUser*>(n); }, root))
        out.push_back(static_cast<GMBaseUser*>(n));
    return out;
}

// Tests only the seat's own visible flag, while cards() also checks the ancestors.
GMBaseUser* TableHarness::seat(int displayIndex) const
{
    for (GMBaseUser* s : seats(harness.runningScene()))
        if (s->getIndex() == displayIndex && s->isVisible()) return s;
    return nullptr;
}

// An empty answer can mean no seat, no label or a hidden label, so it doesn't prove that the seat
// is free.
std::string TableHarness::seatName(GMBaseUser* seat)
{
    if (!seat || !seat->getLbName() || !seat->getLbName()->isVisible()) return "";
    return seat->getLbName()->getString();
}

std::vector<CardView> TableHarness::cards(eng::Node* root)
{
    std::vector<CardView> out;
    // A node's own flag stays true under a hidden parent, so the walk goes up to the root.
    auto visible = [](eng::Node* n) {
        for (; n; n = n->getParent())
            if (!n->isVisible()) return false;
        return true;
    };
    for (eng::Node* n : eng::TestHarness::findAll([](eng::Node* n) { return dynamic_cast<GMCard*>(n); }, root)) {
        auto* card = static_cast<GMCard*>(n);
        if (!visible(card)) continue;
        // The values follow the member order of CardView; dimmed holds only for the exact face
        // colour 77, 77, 77.
        out.push_back({card->getIndex(), card->isFaceShown(), card->getReadyFire(),
                       card->getFace()->getColor() == eng::Color3B(77, 77, 77), card->getGMWorldPos()});
    }
    return out;
}

// Null means either that no node has the name or that the node found is not a widget.
eng::ui::Widget* TableHarness::button(const std::string& name) const
{
    return dynamic_cast<eng::ui::Widget*>(harness.findByName(name));
}

std::string TableHarness::label(const std::string& name) const
{
    auto* l = dynamic_cast<eng::Label*>(harness.findByName(name));
    return l ? l->getString() : "";
}

std::string TableHarness::toast() const
{
    auto* t = dynamic_cast<GMToast*>(harness.findByName(GMBaseScene::kToastName));
    return t && t->getLabel() ? t->getLabel()->getString() : "";
}

GMDialogSystem* TableHarness::serverBox() const { return harness.findByType<GMDialogSystem>(); }

std::string TableHarness::serverBoxText() const
{
    GMDialogSystem* box = serverBox();
    return box && box->getLbContent() ? box->getLbContent()->getString() : "";
}

bool TableHarness::confirmServerBox()
{
    GMDialogSystem* box = serverBox();
    if (!box || !box->getBtnConfirm()) return false;
    tapNode(box->getBtnConfirm());
    harness.advance(0.5);
    return true;
}

// The kept reference holds the table in memory after it leaves the stage, so a new scene can't
// match by reusing its address.
bool TableHarness::atTable() const { return mScene && harness.runningScene() == mScene.get(); }

void TableHarness::seedRandom(long seed) { srand48(seed); }

}  // namespace testsupport
