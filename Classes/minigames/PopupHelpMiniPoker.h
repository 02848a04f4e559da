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
    static constexpr float kRowHeight = 80;
    // Binds the nine hands to both lists.
    void fixDatas();
    GMImageViewFrame* getHeader(bool money1) const { return money1 ? mHeaderMoney1 : mHeaderMoney2; }

protected:
    PopupHelpMiniPoker() = default;
    void onTabShown(bool money1) override;

private:
    static constexpr const char* kHandName = "mpk_rule_hand";
    static constexpr const char* kCardNames[5] = {"mpk_rule_card1", "mpk_rule_card2", "mpk_rule_card3", "mpk_rule_card4",
                                                  "mpk_rule_card5"};
    static constexpr const char* kPrizeNames[3] = {"mpk_rule_room1", "mpk_rule_room2", "mpk_rule_room3"};
    // A row with the hand's name, five cards and three prizes, shown by fillItem.
    eng::ui::Widget* createItem();
    static void fillItem(eng::ui::Widget* item, const HandRow& hand, bool money1);

    GMImageViewFrame* mHeaderMoney1 = nullptr;
    GMImageViewFrame* mHeaderMoney2 = nullptr;
};
