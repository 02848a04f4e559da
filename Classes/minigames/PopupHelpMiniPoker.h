// The mini poker rules popup: per currency, the nine winning hands with an example of five cards
// and the prize each pays in the three rooms of that currency (the jackpot row names the jackpot).
#pragma once

#include "Classes/minigames/MiniListPopup.h"

#include <string>
#include <vector>

class GMImageViewFrame;

namespace eng::ui {
class Widget;
}

class PopupHelpMiniPoker : public MiniListPopup
{
public:
    static constexpr char kName[] = "kPopupMiniPokerHelp";
    struct HandRow
    {
        const char* nameKey;
        double prize1;  // in the money-1 room of bet 100; the other rooms pay 10 and 100 times more
        double prize2;  // in the money-2 room of bet 1000
        int cards[5];   // picture numbers of the card sheet
    };
    static const HandRow kHands[9];

    static PopupHelpMiniPoker* make();
    void loadFinish() override;
    void fixDatas();
    eng::ui::Widget* createItem(const std::string& nameKey, double prize, const int cards[5]);
    GMImageViewFrame* getHeader(bool money1) const { return money1 ? mHeaderMoney1 : mHeaderMoney2; }

protected:
    PopupHelpMiniPoker() = default;
    void onTabShown(bool money1) override;

private:
    GMImageViewFrame* mHeaderMoney1 = nullptr;
    GMImageViewFrame* mHeaderMoney2 = nullptr;
};
