// The lucky wheel's history: a dimmed dialog with a five-column list (code, description, win,
// money, time) of the player's spins, filled by the "2603" reply its window receives.
#pragma once

#include "Classes/minigames/BaseMiniGame.h"

#include <string>
#include <vector>

class GMButtonFrame;
namespace eng::ui {
class ListView;
}

class PopupHistoryVQMM : public BaseMiniGame
{
public:
    struct HistoryVQMMData
    {
        std::string code;
        std::string description;
        double win = 0;
        std::string unused;
        double unused2 = 0;
        double unused3 = 0;
        double money = 0;
        std::string time;
    };
    static constexpr float kColumnWidths[5] = {122.3f, 428.05f, 183.45f, 183.45f, 305.75f};

    static PopupHistoryVQMM* make();
    // The reply's records, eight fields each.
    static std::vector<HistoryVQMMData> parse(const std::string& text);
    // Amounts below 99999999999 with "." separators, larger ones in short form.
    static std::string amountText(double amount);

    void registerGMEvent(GMBaseScene*) override {}
    void removeAllGMEvent(GMBaseScene*) override {}
    void subscribeRequest() override {}
    void loadFinish() override;

    void setDatas(const std::vector<HistoryVQMMData>& rows);
    eng::ui::ListView* getList() const { return mList; }
    GMButtonFrame* getCloseButton() const { return mClose; }

protected:
    PopupHistoryVQMM() = default;

private:
    eng::Node* createItem(const HistoryVQMMData& row);
    eng::ui::ListView* mList = nullptr;
    GMButtonFrame* mClose = nullptr;
};
