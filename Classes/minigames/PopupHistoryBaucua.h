// The Bau Cua bet-history popup ("LỊCH SỬ"): per currency, each round's stakes by symbol, the dice
// with the double or triple hit, and the payout, in the wide two-tab frame.
#pragma once

#include "Classes/minigames/MiniListPopup.h"

#include <string>
#include <utility>
#include <vector>

struct BauCuaHistoryData
{
    double session = 0;
    std::string time;
    double payout = 0;
    std::vector<std::pair<int, double>> bets;  // symbol id, amount
    std::vector<int> dice;
    int doubleHit = 0;  // 0: none
    int tripleHit = 0;
};

class PopupHistoryBaucua : public MiniListPopup
{
public:
    static constexpr char kName[] = "baucua_popup_history";
    static constexpr double kDotsBelow = 9999999999.0;

    static PopupHistoryBaucua* make();
    void loadFinish() override;
    void setDatas(bool money1, const std::vector<BauCuaHistoryData>& rows);
    // A round's cells: session, time, the stakes, the dice with the hit, the payout.
    static FittedRow fittedRow(const BauCuaHistoryData& row);
    static std::string convertMoney(double amount);
    // A history reply: the currency (first part) and the rows of the last part; rows without a
    // time are left out.
    static void readReply(const std::string& payload, bool& money1, std::vector<BauCuaHistoryData>& rows);
    // "Hươu" ... "Tôm" for ids 1..6, "" otherwise.
    static std::string symbolName(int id);

protected:
    PopupHistoryBaucua() = default;
};
