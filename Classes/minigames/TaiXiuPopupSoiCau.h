// The Tai Xiu trend popup ("SOI CẦU"), drawn once from the window's results: page 1 the line
// charts of the totals and of each die over the last 17 sessions (fewer are plotted right-aligned),
// page 2 the two bead roads of Tai (red) and Xiu (yellow) with their counts.
#pragma once

#include "Classes/minigames/BaseMiniGame.h"
#include "engine/base/Color.h"

#include <vector>

class GMBaseScene;
class GMButtonFrame;
class GMCheckBoxFrame;

namespace eng {
class DrawNode;
class Label;
}  // namespace eng

class TaiXiuPopupSoiCau : public BaseMiniGame
{
public:
    static constexpr char kName[] = "taixiu_popup_thongke";
    static constexpr int kColumns = 18;
    static constexpr int kRows = 6;
    static constexpr int kColumnStep = 13;  // the charts' units: a column is 3, a point of total 1
    static constexpr int kRowStep = 11;
    static constexpr size_t kChartEntries = 17;

    static TaiXiuPopupSoiCau* create(GMBaseScene* scene);
    void registerGMEvent(GMBaseScene*) override {}
    void removeAllGMEvent(GMBaseScene*) override {}
    void subscribeRequest() override {}
    void loadFinish() override;

    void drawSoiCauXX1(const std::vector<int>& dice, int die);
    void drawSoiCauTong(double session, const std::vector<int>& totals, const std::vector<int>& die1,
                        const std::vector<int>& die2, const std::vector<int>& die3);
    void drawSoiCau2(const std::vector<int>& totals);
    // The x of entry i of n in the line charts: the newest at column 17.
    static float chartX(size_t i, size_t n);
    void showPage(bool beads);

    eng::Node* getPageLines() const { return mPageLines; }
    eng::Node* getPageBeads() const { return mPageBeads; }
    eng::DrawNode* getBeadDots() const { return mBeadDots; }
    eng::DrawNode* getDieLine(int die) const;
    eng::Node* getDieDots(int die) const;
    eng::DrawNode* getTotalLine() const { return mTotalLine; }
    GMCheckBoxFrame* getDieBox(int die) const { return die >= 1 && die <= 3 ? mDieBoxes[die - 1] : nullptr; }
    eng::Label* getCounter(bool tai, bool top) const;
    eng::Label* getSessionLabel() const { return mLabelSession; }
    eng::Label* getResultLabel() const { return mLabelResult; }
    GMButtonFrame* getNextButton() const { return mNext; }
    GMButtonFrame* getBackButton() const { return mBack; }

protected:
    TaiXiuPopupSoiCau() = default;

private:
    void addBead(float x, float y, bool tai);

    eng::Node* mBackground = nullptr;
    eng::Node* mPageLines = nullptr;
    eng::Node* mPageBeads = nullptr;
    eng::DrawNode* mBeadDots = nullptr;
    eng::DrawNode* mDieLine1 = nullptr;
    eng::DrawNode* mDieLine2 = nullptr;
    eng::DrawNode* mDieLine3 = nullptr;
    eng::Node* mDieDots1 = nullptr;
    eng::Node* mDieDots2 = nullptr;
    eng::Node* mDieDots3 = nullptr;
    eng::DrawNode* mTotalLine = nullptr;
    eng::Label* mCountTaiTop = nullptr;
    eng::Label* mCountXiuTop = nullptr;
    eng::Label* mCountTaiBottom = nullptr;
    eng::Label* mCountXiuBottom = nullptr;
    eng::Label* mLabelSession = nullptr;
    eng::Label* mLabelResult = nullptr;
    eng::Color4B mColorDie1;
    eng::Color4B mColorDie2;
    eng::Color4B mColorDie3;
    GMCheckBoxFrame* mDieBoxes[3] = {};
    GMButtonFrame* mNext = nullptr;
    GMButtonFrame* mBack = nullptr;
};
