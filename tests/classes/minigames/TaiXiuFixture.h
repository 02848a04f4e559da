// The Tai Xiu window opened through the launcher on the window harness, and the messages the
// server sends it, written the server's way.
#pragma once

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/minigames/TaiXiu.h"
#include "Classes/screens/GMMenuMiniLayer.h"
#include "engine/text/Label.h"
#include "engine/text/LabelBMFont.h"
#include "support/MiniWindowHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace taixiutest {

using Strings = std::vector<std::string>;

class TaiXiuWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bench.start());
        GMCommon::getInstance()->mTaiXiuOnTop = false;
        TaiXiu::registerInRegistry();
        MiniGameManager::getInstance()->setNeedSubscribeTaiXiu(true);
    }
    void TearDown() override
    {
        GMCommon::getInstance()->mTaiXiuOnTop = true;
        GMRegistry::getInstance()->clear();
    }

    // Opens the window through the launcher and waits until its sheets are in and it is built.
    TaiXiu* open()
    {
        bench.screen()->getGMMenuMiniLayer()->cbTaiXiu();
        TaiXiu* window = nullptr;
        EXPECT_TRUE(bench.harness().runUntil([&] {
            window = dynamic_cast<TaiXiu*>(bench.screen()->getChildByName(kNameMiniTaiXiu));
            return window && window->getPanel();
        }));
        return window;
    }
    // "2100": room, the two sessions, seconds, betting open, own bets, history.
    void info(int seconds, bool open = true, const std::string& session1 = "1001", int room = 0,
              const std::string& ownBets = "0,0,0,0", const std::string& history = "")
    {
        bench.deliver(CMD_TAIXIU_INFO, {std::to_string(room), session1, "2001", std::to_string(seconds),
                                        open ? "true" : "false", ownBets, history});
    }
    // "2110": session, result Tai, the dice.
    void result(const std::string& dice, const std::string& session = "1001")
    {
        const std::vector<std::string> d = GMCommon::splitString(dice, ",");
        int total = 0;
        for (const std::string& v : d) total += GMCommon::strToInt(v);
        bench.deliver(CMD_TAIXIU_RESULT, {session, total >= 11 ? "1" : "0", dice});
    }
    // Betting seconds pass with the server's update each second, so the watchdog stays quiet.
    void runBetting(TaiXiu* w, int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            update(w->getCountdown());
            bench.harness().advance(1.0);
        }
    }
    // A tap on a node of the window, at its centre.
    void tap(eng::Node* node) { testsupport::tapNode(bench.harness(), node); }
    // "2140": seconds, betting open, pot and bettors on each side, phase.
    void update(int seconds, int phase = 1, double potTai = 0, double potXiu = 0, bool open = true)
    {
        bench.deliver(CMD_TAIXIU_UPDATE, {std::to_string(seconds), open ? "true" : "false", GMCommon::doubleToStr(potTai),
                                          "3", GMCommon::doubleToStr(potXiu), "4", std::to_string(phase)});
    }
    std::string timer(TaiXiu* w) const { return w->getTimerLabel()->getString(); }
    bool launcherShows(const std::string& text)
    {
        return eng::TestHarness::findByText(text, bench.screen()->getGMMenuMiniLayer()) != nullptr;
    }

    testsupport::MiniWindowHarness bench;
};

}  // namespace taixiutest
