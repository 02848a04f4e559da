// The bench of the Xoc Dia view tests: the sheets the table draws from, a plain screen, and a view
// on it whose dispatcher records what the view asks of the scene. Local player 22, another player
// 11, the chips of a 1000 table, the house banking.
#pragma once

#include "Classes/betting/xocdia/GameDispatcher.h"
#include "Classes/betting/xocdia/GameView.h"
#include "Classes/betting/xocdia/Params.h"
#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/tables/GMChatToast.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"
#include "support/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// Turns what a view asks of its scene into short strings, and builds the stage on which that view
// can run without a real scene or server. A press or touch in the view reaches the dispatcher,
// which appends an entry such as "bet 0 1000" to one list, so order and repeats can be compared as
// plain text. The fixture puts a recording sound backend under the audio engine, loads the sheets,
// enters an empty screen and hangs the view on it. The host and own ids are static and outlive the
// view, so they are set again for each new one.
class RecordingDispatcher : public xocdia::GameDispatcher
{
public:
    void handleBet(int door, double chip) override { calls.push_back("bet " + std::to_string(door) + " " + GMCommon::doubleToStr(chip)); }
    void handleRegisterHost() override { calls.push_back("register"); }
    void handleResignHost() override { calls.push_back("resign"); }
    void handleRefuseBet(int side) override { calls.push_back("refuse " + std::to_string(side)); }
    void handleBanBet(int door) override { calls.push_back("ban " + std::to_string(door)); }
    void handleMuaBet(double amount) override { calls.push_back("mua " + GMCommon::doubleToStr(amount)); }
    void handleOpenChatPopup() override { calls.push_back("chat"); }
    void handleInvite() override { calls.push_back("invite"); }
    void handleUserInfo(double id) override { calls.push_back("info " + GMCommon::doubleToStr(id)); }
    void handleCancelBet() override { calls.push_back("cancel"); }
    void handleDoubleBet() override { calls.push_back("double"); }
    void handleBetAgain() override { calls.push_back("again"); }
    void handleBetAgainX2() override { calls.push_back("again x2"); }
    void handleRequestListPlayer() override { calls.push_back("list"); }

    std::vector<std::string> calls;
};

class XocDiaViewFixture : public ::testing::Test
{
protected:
    static constexpr double kMe = 22;
    static constexpr double kOther = 11;

    // The order matters: the sound backend and the sheets have to be in place before a view is
    // created, and the screen has to be entered before makeView can attach a view to it.
    void SetUp() override
    {
        eng::audio::AudioEngine::setBackend(sound);
        GMAudio::getInstance()->setEnableAudio(true);
        for (auto [path, key] : {std::pair{kPathXocDia, kKeyXocDia}, {kPathChat, kKeyChat}, {kPathPhom, kKeyPhom},
                                 {kPathRes, kKeyRes}, {kPathPoker, kKeyPoker}, {kPathSysDialog, kKeySysDialog}})
            ASSERT_TRUE(loadSheet(harness, path, key));
        GMCommon::getInstance()->mMe.mMoneyType = 0;
        screen = PlainScreen::create();
        harness.enterScene(screen);
        harness.runFrames(1);
        view = makeView();
    }
    // The engine and the host id are shared by the whole process, so a later test would otherwise
    // inherit this backend and whatever host was set last.
    void TearDown() override
    {
        eng::audio::AudioEngine::setBackend(nullptr);
        xocdia::Params::lHostId = -1;
    }

    // A fresh view with the two players, betting open.
    xocdia::GameView* makeView()
    {
        // The member is not reassigned here: a test that asks for a second view must store the
        // returned pointer in view itself, because the old node has just left the screen.
        if (view) view->removeFromParent();
        dispatcher.calls.clear();
        xocdia::Params::myUserId = kMe;
        xocdia::Params::lHostId = -1;
        xocdia::GameView* v = xocdia::GameView::create();
        v->setGameDispatcher(&dispatcher);
        screen->addChild(v);
        v->setChipValues({1000, 2000, 5000, 10000, 20000});
        v->addUser(kMe, "", "player22", 50000);
        v->addUser(kOther, "", "alice", 30000);
        // Id -1 stands for the house. The round is started before betting is opened, so the view
        // is returned ready to take stakes.
        v->setHost(-1, "", "", 0);
        v->startNewRound();
        v->startBet();
        harness.runFrames(1);
        return v;
    }
    // The text of the small notice now showing, or "".
    std::string smallNotice() const
    {
        auto* bubble = dynamic_cast<GMChatToast*>(harness.findByName(GMChatToast::kName));
        return bubble && bubble->getLabel() ? bubble->getLabel()->getString() : "";
    }
    void clearNotice()
    {
        if (eng::Node* bubble = harness.findByName(GMChatToast::kName)) bubble->removeFromParent();
    }
    // Matches by part of the path and counts only the "play" calls. The count runs from the start
    // of the test, so a test interested in one action has to compare before and after.
    int soundsOf(const std::string& file) const
    {
        int n = 0;
        for (const auto& call : sound->calls())
            if (call.op == "play" && call.path.find(file) != std::string::npos) ++n;
        return n;
    }
    static std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

    std::shared_ptr<eng::audio::NullAudioBackend> sound = std::make_shared<eng::audio::NullAudioBackend>();
    eng::TestHarness harness;
    PlainScreen* screen = nullptr;
    RecordingDispatcher dispatcher;
    xocdia::GameView* view = nullptr;
};

}  // namespace testsupport
