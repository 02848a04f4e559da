/*
 * Builds the surroundings a floating window needs, feeds it server messages and reports what it
 * sent. Starting brings up the servers, the connections, the player's record and the screen, in
 * that order, and stopping drops the windows before the servers. Messages reach the window either
 * directly through the screen's handlers or through the queue and a frame. Reading the requests
 * back relies on a numbered marker sent down the same connection.
 */
#include "support/MiniWindowHarness.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/minigames/BaseMiniGame.h"
#include "engine/base/RefPtr.h"
#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSendDataMiniGame.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/core/SFSConnectionMiniGame.h"

namespace testsupport {

MiniWindowScreen* MiniWindowScreen::create(Opener opener, std::string name)
{
    auto* screen = new MiniWindowScreen();
    screen->mOpener = std::move(opener);
    screen->mName = std::move(name);
    if (!eng::autoreleaseIfInitialized(screen, screen->init())) return nullptr;
    screen->addMiniGame(eng::Vec2::ZERO);
    return screen;
}

void MiniWindowScreen::onEnter()
{
    LauncherTestScreen::onEnter();
    // Without an opener, or when it returns null, the screen simply enters without a window.
    BaseMiniGame* window = mOpener ? mOpener() : nullptr;
    if (!window) return;
    // Holds a reference until the function returns, so the window outlives its init and is still
    // valid when it is named and added.
    eng::RefPtr<BaseMiniGame> keep(window);
    if (!window->init(this)) return;
    window->setName(mName);
    addChild(window, kZoderShadowExtend - 2);
}

void MiniWindowScreen::onExit()
{
    // Done before the base class exits, while the screen the windows point at is still whole.
    MiniGameManager::getInstance()->ClearAllMini();
    LauncherTestScreen::onExit();
}

bool MiniWindowHarness::start()
{
    if (mStarted) return true;
    GMCommon* common = GMCommon::getInstance();
    common->loadTextTables();
    GMExtensionResponse::getInstance()->clear();
    if (!mServers.start()) return false;
    // Set before connecting, so that stop() still shuts the servers down when a connection fails.
    mStarted = true;
    if (!mServers.connectBoth(mHarness)) return false;
    common->setEnableChangeRevedoz(true);
    common->mTaiXiuAuto = false;
    GM_ME_Data& me = common->mMe;
    me.mUserID = kMyUserId;
    me.mUserName = "demo01";
    me.mDisplayName = "demo01";
    me.mMoney1 = 5000000;
    me.mMoney2 = 200000;
    me.mMoneyType = 1;
    me.mLockedMoney = 0;
    mScreen = LauncherTestScreen::create();
    if (!mScreen) return false;
    mHarness.enterScene(mScreen);
    // The connection reports go through the queue first (the launcher answers the mini one with
    // its token login); the login counts as done only after them.
    mHarness.runUntil([] { return GMExtensionResponse::getInstance()->size() == 0; });
    mHarness.runFrames(2);
    SFSConnectionMiniGame::getInstance()->setIsLogin(true);
    // Both results are thrown away: the reads move the seen positions past the start-up traffic,
    // so a test's first read holds only its own requests.
    sentMini();
    sentMain();
    return true;
}

// Does nothing when not started, so a test may call it itself before the destructor does.
void MiniWindowHarness::stop()
{
    if (!mStarted) return;
    mStarted = false;
    MiniGameManager::getInstance()->ClearAllMini();
    MiniGameManager::getInstance()->setNeedSubscribeTaiXiu(true);
    SFSConnectionMiniGame::getInstance()->setIsLogin(false);
    mServers.stop();
    GMCommon::getInstance()->setEnableChangeRevedoz(false);
    GMExtensionResponse::getInstance()->clear();
    mScreen = nullptr;
}

GMJsonMessage MiniWindowHarness::messageText(const std::string& code, bool success, const std::string& fieldText)
{
    GMJsonMessage m(code);
    m.setSuccess(success);
    m.setDataReceiver(fieldText);
    return m;
}

GMJsonMessage MiniWindowHarness::message(const std::string& code, bool success, std::initializer_list<std::string> fields)
{
    std::string text;
    bool first = true;
    for (const std::string& field : fields) {
        // A flag instead of a test for empty text, because an empty first field must still be
        // followed by its separator.
        if (!first) text += SEPERATOR_ELEMENT;
        text += field;
        first = false;
    }
    return messageText(code, success, text);
}

void MiniWindowHarness::deliver(const std::string& code, std::initializer_list<std::string> fields, bool success)
{
    deliver(message(code, success, fields));
}

void MiniWindowHarness::deliver(const GMJsonMessage& m)
{
    // Without a screen the message is dropped.
    if (mScreen) mScreen->callGMEvent(m.getCMD(), m);
}

void MiniWindowHarness::post(const GMJsonMessage& m)
{
    GMCommon::notificationGMEvent(m);
    mHarness.runFrames(1);
}

std::vector<std::string> MiniWindowHarness::sentMini() { return sentOn(mServers.mini, true, mSeenMini); }

std::vector<std::string> MiniWindowHarness::sentMain() { return sentOn(mServers.main, false, mSeenMain); }

// Sends a marker, runs frames until the server has received it, and returns what came in between
// the last marker and this one. The number is shared by both connections and grows with each call,
// so a late marker from an earlier call is not mistaken for the current one.
std::vector<std::string> MiniWindowHarness::sentOn(localserver::GameServer& server, bool mini, size_t& seen)
{
    // One ordered connection: what arrives before the marker was sent before it.
    const std::string marker = std::to_string(++mMarker);
    GMJsonMessage m(kMarkerCommand);
    m.writeUTF(marker);
    if (mini)
        GMSendDataMiniGame::getInstance()->send(m);
    else
        GMSendData::getInstance()->send(GMSendData::oneText(kMarkerCommand, marker));
    std::vector<localserver::ReceivedPacket> all;
    size_t end = seen;
    const bool found = mHarness.runUntil([&] {
        all = server.received();
        for (end = seen; end < all.size(); ++end)
            if (all[end].command == kMarkerCommand && all[end].fields == marker) return true;
        return false;
    }, 5.0);
    std::vector<std::string> out;
    // `seen` stays put here, so the requests are not lost: the next call that finds its marker
    // returns them. The text in the result shows the cause in a failed comparison.
    if (!found) {
        out.push_back("<marker " + marker + " not received>");
        return out;
    }
    for (size_t i = seen; i < end; ++i) {
        const std::string& code = all[i].command;
        // Markers are skipped as well, since one from a call that timed out may lie in this range.
        if (code == "1" || code == "1000" || code == "2016008" || code == kMarkerCommand) continue;
        std::string fields = all[i].fields;
        for (char& c : fields)
            if (c == SEPERATOR_ELEMENT[0]) c = '|';
        out.push_back(fields.empty() ? code : code + " " + fields);
    }
    // With `seen` at 4 and the marker at index 7, packets 4 to 6 are reported and the next call
    // starts at 8.
    seen = end + 1;
    return out;
}

}  // namespace testsupport
