// The detail of one Tai Xiu session ("CHI TIẾT"), opened from a history dot: the session and its
// date, the total in a disc beside the winning side, the bets on Tai and on Xiu with their sums,
// and back and next to the older and newer sessions of the window's list. The popup asks for each
// session itself; the window hands it the reply.
#pragma once

#include "Classes/minigames/BaseMiniGame.h"

#include <string>
#include <vector>

class GMButtonFrame;
class GMButtonFrameWithLabel;

namespace eng {
class Label;
class Sprite;
namespace ui {
class ListView;
class Widget;
}  // namespace ui
}  // namespace eng

class TaiXiuPopupRound : public BaseMiniGame
{
public:
    static constexpr char kName[] = "taixiu_popup_detailround";
    static constexpr double kDotsBelow = 9999999999.0;
    static constexpr float kDiscTai = 379.61f;
    static constexpr float kDiscXiu = 931.29f;
    // A request unanswered this long is given up: the lists stay empty and paging works again.
    static constexpr float kReplySeconds = 10.0f;
    static constexpr int kTagReplyTimeout = 7201;

    static TaiXiuPopupRound* make();
    void registerGMEvent(GMBaseScene*) override {}
    void removeAllGMEvent(GMBaseScene*) override {}
    void subscribeRequest() override {}
    void loadFinish() override;

    void setVecRefID(const std::vector<double>& sessions) { mVecRefID = sessions; }
    // Asks for the session at that index (0 included) of the list; outside the list nothing happens.
    void showHistoryRound(int index);
    void setDatas(double session, const std::string& date, int total, double amount1, double amount2, double amount3,
                  double amount4, const std::vector<std::string>& tai, const std::vector<std::string>& xiu);
    // A refused or malformed reply, or none in time: the wait ends with empty lists.
    void stopWaiting();
    void createTableTitle(eng::Node* node, const eng::Vec2& at);
    eng::ui::Widget* createItem(const std::string& time, const std::string& account, double bet, double refund);
    static std::string convertMoney(double amount);
    void back();
    void next();

    bool isWaiting() const;
    int getCurrentIndex() const { return mCurrentIndex; }
    eng::ui::ListView* getList(bool tai) const { return tai ? mListTai : mListXiu; }
    eng::Label* getDateLabel() const { return mLabelDate; }
    eng::Label* getSessionLabel() const { return mLabelSession; }
    GMButtonFrameWithLabel* getTotalDisc() const { return mTotalDisc; }
    eng::Label* getAmount(bool tai, int which) const;
    GMButtonFrame* getNextButton() const { return mButtonNext; }
    GMButtonFrame* getBackButton() const { return mButtonBack; }

protected:
    TaiXiuPopupRound() = default;

private:
    void fill(eng::ui::ListView* list, const std::vector<std::string>& bets);

    std::vector<double> mVecRefID;
    int mCurrentIndex = 0;
    eng::ui::ListView* mListTai = nullptr;
    eng::ui::ListView* mListXiu = nullptr;
    eng::Label* mLabelDate = nullptr;
    eng::Label* mLabelSession = nullptr;
    GMButtonFrameWithLabel* mTotalDisc = nullptr;
    eng::Label* mTaiAmount1 = nullptr;
    eng::Label* mTaiAmount2 = nullptr;
    eng::Label* mXiuAmount1 = nullptr;
    eng::Label* mXiuAmount2 = nullptr;
    GMButtonFrame* mButtonNext = nullptr;
    GMButtonFrame* mButtonBack = nullptr;
    eng::Sprite* mIconTai = nullptr;
    eng::Sprite* mIconXiu = nullptr;
    eng::Sprite* mWaiting = nullptr;
};
