// The bonus of 12 boxes and its ladder form: each pick opens the next pre-decided value until the
// stop picture; then a row of multiplier boxes, where any pick shows the chosen multiplier and the
// title counts to the bonus total. SlotMiniGame64 plays the same on a ladder of four rows of
// four, one pick per row from the bottom.
#pragma once

#include "Classes/slots/SlotBonusWindow.h"

#include <functional>
#include <string>
#include <vector>

class SlotMiniGame63 : public SlotPickGame
{
public:
    static SlotMiniGame63* create();
    bool init() override;

    // A new bonus: "values|multipliers:chosen" and the bonus total. A text with nothing to reveal
    // (no value record or no multiplier) closes the window at once and runs the finish call-back.
    void showMiniGameWitDatas(const std::string& text, double total);

    void callbackTouchBtn(GMButtonFrame* box);
    void callbackTouchBtn2(GMButtonFrame* box);
    void showNode2();
    void showEndGame() override;

    const std::vector<GMButtonFrame*>& getBoardOneBoxes() const { return mBoxes; }
    const std::vector<GMButtonFrame*>& getBoardTwoBoxes() const { return mBoxes2; }
    int getPicks() const { return mPicks; }

protected:
    SlotMiniGame63() = default;
    bool initBoards(int rows, float rowStep);
    bool remaining() const override { return !mValues.empty(); }
    // After a pick on board one (and each end reveal): the count of picks made.
    virtual void afterPick() { ++mPicks; }
    virtual int picksToEnd() const { return 12; }
    virtual void resetRows() {}
    // The value shown in a box as a tap shows it.
    void reveal(GMButtonFrame* box, double value);

    std::vector<GMButtonFrame*> mBoxes;  // row by row from the bottom, four to a row
    std::vector<GMButtonFrame*> mBoxes2;
    double mTotal = 0;
    SlotBonusRules::Bonus63 mBonus;
    std::vector<double> mValues;
    int mPicks = 0;
};

class SlotMiniGame64 : public SlotMiniGame63
{
public:
    static SlotMiniGame64* create();
    bool init() override;

protected:
    SlotMiniGame64() = default;
    void afterPick() override;
    int picksToEnd() const override { return 4; }
    void resetRows() override;

private:
    // A row open to a pick (full opacity, touchable) or closed to it (dimmed closed boxes).
    void setRowOpen(int row, bool open);
};
