// What the reel tests share: a recording slot game (the delegate), a plain screen holding a reel
// set built the way the games build theirs, and readers of what the visible cells show.
#pragma once

#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/slots/GMRolller.h"
#include "Classes/slots/GMSlotDelegate.h"
#include "Classes/slots/SlotLineTables.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/testing/TestHarness.h"
#include "support/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace reeltest {

// The delegate's calls, each with the frame it came in.
class RecordingSlot : public GMSlotDelegate
{
public:
    struct ButtonState
    {
        bool enable;
        bool autoSpin;
        uint64_t frame;
    };

    explicit RecordingSlot(eng::TestHarness& harness) : mHarness(harness) {}

    float showResult() override
    {
        resultFrames.push_back(mHarness.framesRun());
        return hold;
    }
    void updateButtonStateSpin(bool enable, bool autoSpin) override
    {
        buttons.push_back({enable, autoSpin, mHarness.framesRun()});
    }
    bool hasMiniGame() override { return bonus; }

    float hold = 1.0f;
    bool bonus = false;
    std::vector<uint64_t> resultFrames;
    std::vector<ButtonState> buttons;

private:
    eng::TestHarness& mHarness;
};

// Picture names of a theme: the games' own lists.
inline std::vector<std::string> pictures(const char* format, int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, format, i);
        names.push_back(name);
    }
    return names;
}

inline std::vector<std::string> picturesOf(int game)
{
    switch (game) {
    case 61: return pictures("tamgioi_symbol#_1_%d.png", 7);
    case 62: return pictures("tamgioi_symbol#_2_%d.png", 7);
    case 63: return pictures("tamgioi_symbol#_3_%d.png", 11);
    case 64: return pictures("aladin_item#_%d.png", 11);
    case 65: return pictures("chuadao_item#_%d.png", 11);
    case 20: return pictures("nongtrai_item#%d.png", 6);
    default: return pictures("tps_item#%d.png", 6);
    }
}

class ReelFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        screen = testsupport::PlainScreen::create();
        harness.enterScene(screen);
    }

    // A reel set of the game standing in the screen at (140, 120): 5 x 3 for the full-screen
    // themes, 3 x 3 for the floating slots; `pictureNames` replaces the game's own list.
    GMRolller* makeReels(int game, int room, std::vector<std::string> pictureNames = {})
    {
        slot.setGameIndex(game);
        slot.setRoomIndex(room);
        GMRolller* reels = GMRolller::create();
        reels->setGMSlot(&slot);
        reels->setPosition(eng::Vec2(140, 120));
        screen->addChild(reels, 5);
        const bool floating = game == 20 || game == 21;
        if (pictureNames.empty()) pictureNames = picturesOf(game);
        if (floating)
            reels->initWithData(436, 340, 3, 3, 180, 180, static_cast<int>(pictureNames.size()));
        else
            reels->initWithData(1059, 509, 3, 5, 180, 180, static_cast<int>(pictureNames.size()));
        reels->addAllItems(floating ? (game == 20 ? "nongtraivuive.plist" : "trungphucsinh.plist") : kKeyLanQuePhuong,
                           pictureNames);
        reels->addLines(SlotLineTables::linesOf(game));
        return reels;
    }

    // The id a visible cell shows: row 0 the bottom.
    static int shown(GMRolller* reels, int row, int column)
    {
        return reels->getStrip(column)->getItem(row)->getIndexOfItems();
    }
    static bool anyStripMoving(GMRolller* reels)
    {
        for (GMRolllerGroup* strip : reels->getStrips())
            if (strip->getNumberOfRunningActions() > 0) return true;
        return false;
    }
    static bool lineShowing(GMRolller* reels, int id)
    {
        SlotLineSprite* line = reels->getLineGroup()->findLineByID(id);
        return line && line->getDrawing()->isVisible();
    }
    static bool pulsing(GMRolller* reels, int row, int column)
    {
        return reels->getStrip(column)->getItem(row)->getPicture()->getNumberOfRunningActions() > 0;
    }
    static double seconds(uint64_t frames) { return static_cast<double>(frames) / 60.0; }

    eng::TestHarness harness;
    testsupport::PlainScreen* screen = nullptr;
    RecordingSlot slot{harness};
};

}  // namespace reeltest
