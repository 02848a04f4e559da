// The bonus of 24 boxes: each pick opens the next pre-decided outcome; a money outcome counts the
// title up, a raise lifts the multiplier, and a special find opens a board of three boxes where
// any pick shows its money. When the plays run out, or the countdown does, the rest is revealed
// and the banner shows the bonus total.
#pragma once

#include "Classes/slots/SlotBonusWindow.h"

#include <functional>
#include <string>
#include <vector>

class SlotMiniGame61 : public SlotPickGame
{
public:
    static SlotMiniGame61* create();
    bool init() override;

    // A new bonus: "outcomes|multiplier" and the bonus total. A text with nothing to reveal
    // closes the window at once and runs the finish call-back.
    void showMiniGameWitDatas(const std::string& text, double total);

    void callbackTouchBtn(GMButtonFrame* box);
    void callbackTouchBtn2(GMButtonFrame* box);
    void showNode2(int picture, double money, GMButtonFrame* box);
    void showEndGame() override;
    void setNumberPlay(int plays);
    void setMulti(int multiplier);
    static int getItemLocalByIndex(int type) { return SlotBonusRules::pictureOfType(type); }

    const std::vector<GMButtonFrame*>& getBoardOneBoxes() const { return mBoxes; }
    const std::vector<GMButtonFrame*>& getBoardTwoBoxes() const { return mBoxes2; }
    eng::Label* getMultiplierLabel() const { return mMultiLabel; }
    eng::Label* getPlaysLabel() const { return mPlaysLabel; }
    int getPlays() const { return mPlays; }
    int getMultiplier() const { return mMulti; }

protected:
    SlotMiniGame61() = default;
    bool remaining() const override { return !mOutcomes.empty(); }

private:
    static std::string pictureName(int index);

    std::vector<GMButtonFrame*> mBoxes;
    std::vector<GMButtonFrame*> mBoxes2;
    eng::Label* mMultiLabel = nullptr;
    eng::Label* mPlaysLabel = nullptr;
    int mPlays = 0;
    int mMulti = 0;
    double mTotal = 0;
    std::vector<SlotMiniGameData> mOutcomes;
};
