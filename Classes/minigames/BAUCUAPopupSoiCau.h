// The Bau Cua trend popup ("SOI CẦU"): how often each symbol came up in the window's recent
// results, and a strip of the last 20 rolls with the newest at the right, highlighted.
#pragma once

#include "Classes/minigames/BaseMiniGame.h"

#include <string>
#include <vector>

namespace eng::ui {
class ListView;
class Widget;
}  // namespace eng::ui

class BAUCUAPopupSoiCau : public BaseMiniGame
{
public:
    static constexpr size_t kRollsShown = 20;
    static constexpr size_t kTextsNeeded = kRollsShown * 3;
    static constexpr float kCounterSpacing = 162.83f;

    static BAUCUAPopupSoiCau* make();
    void registerGMEvent(GMBaseScene*) override {}
    void removeAllGMEvent(GMBaseScene*) override {}
    void subscribeRequest() override {}
    void loadFinish() override;

    // The window's results, newest roll first, three symbol ids per roll. Fewer than 60 texts
    // leave the popup empty.
    void setData(const std::vector<std::string>& dice);
    // "1".."6" to the symbol's picture, anything else to "".
    static std::string getItemById(const std::string& id);
    void createItem1(int index, int count);
    eng::ui::Widget* createItem2(const std::string& a, const std::string& b, const std::string& c, bool newest);

    eng::ui::ListView* getRollList() const { return mListRolls; }
    eng::Node* getCountRow() const { return mCountRow; }
    // The count shown for a symbol index 0..5 (-1 when there is none).
    int shownCount(int index) const;

protected:
    BAUCUAPopupSoiCau() = default;

private:
    eng::ui::ListView* mListRolls = nullptr;
    eng::Node* mCountRow = nullptr;
};
