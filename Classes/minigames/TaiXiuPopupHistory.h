// The Tai Xiu bet-history popup ("LỊCH SỬ"): the player's own bets per currency, with the
// session's result and what was paid back, in the wide two-tab frame.
#pragma once

#include "Classes/minigames/MiniListPopup.h"

#include <string>
#include <vector>

namespace eng::ui {
class Widget;
}

struct TaiXiuPopupHistoryData
{
    int session = 0;
    std::string time;
    int side = 0;       // 1 or more Tai, else Xiu
    double bet = 0;
    int total = -1;     // negative while the session has no result
    double received = 0;
    double refund = 0;
};

class TaiXiuPopupHistory : public MiniListPopup
{
public:
    static constexpr char kName[] = "taixiu_popup_histpry";
    static constexpr double kDotsBelow = 99999999999.0;

    static TaiXiuPopupHistory* make();
    void loadFinish() override;
    // Held per currency (up to the row cap); rows get widgets only while in view.
    void setDatas(bool money1, const std::vector<TaiXiuPopupHistoryData>& rows);
    const std::vector<TaiXiuPopupHistoryData>& rowsOf(bool money1) const { return money1 ? mMoney1 : mMoney2; }
    // An empty row, and a row showing a record (a session without a result shows no result,
    // refund or amount received).
    eng::ui::Widget* createItem();
    void fillItem(eng::ui::Widget* item, const TaiXiuPopupHistoryData& row) const;
    static std::string convertMoney(double amount);
    // A history reply: the currency (first part) and the rows of the last part; rows without a
    // time are left out.
    static void readReply(const std::string& payload, bool& money1, std::vector<TaiXiuPopupHistoryData>& rows);

protected:
    TaiXiuPopupHistory() = default;

private:
    std::vector<TaiXiuPopupHistoryData> mMoney2, mMoney1;
};
