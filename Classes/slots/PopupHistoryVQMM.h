// The lucky wheel's history: a dimmed dialog with a five-column list (code, description, win,
// money, time) of the player's spins, filled by the "2603" reply its window receives. Each row is
// as high as its tallest wrapped text, known from the texts; widgets exist only for rows in view.
#pragma once

#include "Classes/minigames/BaseMiniGame.h"
#include "engine/base/RefPtr.h"

#include <string>
#include <vector>

class GMButtonFrame;
namespace eng {
class Label;
namespace ui {
class RecyclingListView;
class Widget;
}  // namespace ui
}  // namespace eng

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
    eng::ui::RecyclingListView* getList() const { return mList; }
    GMButtonFrame* getCloseButton() const { return mClose; }

protected:
    PopupHistoryVQMM() = default;

private:
    struct Row
    {
        std::string texts[5];
        float height = 0;
    };
    eng::ui::Widget* createItem();
    void fillItem(eng::ui::Widget* item, size_t index);

    std::vector<Row> mRows;
    // A label per column, laid out as the column's cells are, to measure a row's texts.
    std::vector<eng::RefPtr<eng::Label>> mMeasures;
    eng::ui::RecyclingListView* mList = nullptr;
    GMButtonFrame* mClose = nullptr;
};
