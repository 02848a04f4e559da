// The mini poker history popup ("LỊCH SỬ"): the player's own spins per currency, with the bet, the
// five cards (suit words in the game's own texts) and what the spin paid.
#pragma once

#include "Classes/minigames/MiniListPopup.h"

#include <string>
#include <vector>

struct MiniPokerHistoryData
{
    std::string time;
    double bet = 0;
    double received = 0;
    std::string cards;
};

class PopupHistoryMiniPoker : public MiniListPopup
{
public:
    static constexpr char kName[] = "kPopupMiniPokerHistory";
    static constexpr double kDotsBelow = 99999999999.0;

    static PopupHistoryMiniPoker* make();
    void loadFinish() override;
    void setDatas(bool money1, const std::vector<MiniPokerHistoryData>& rows);
    // A spin's cells: time, bet, cards, received.
    static FittedRow fittedRow(const MiniPokerHistoryData& row);
    static std::string convertMoney(double amount);
    // The cards as shown: the suit words replaced by the game's texts, "-" by two spaces.
    static std::string cardsText(std::string cards);
    // A history reply: the currency (first part) and the rows of the last part (time, bet, cards,
    // received); rows without a time are left out.
    static void readReply(const std::string& payload, bool& money1, std::vector<MiniPokerHistoryData>& rows);

protected:
    PopupHistoryMiniPoker() = default;
};
