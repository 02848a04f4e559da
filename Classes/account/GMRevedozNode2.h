// The exchange panel's goods page: a sideways gallery of goods tiles, two to a column, in the
// server's order. Tapping a tile asks for confirmation; confirming checks the balance against the
// price plus the cash reserve and orders the goods.
#pragma once

#include "Classes/account/GMKkaklotBaseNode.h"
#include "Classes/account/RevedozValue2.h"

#include <vector>

class Revedoz2Item2;
namespace eng::ui {
class ListView;
class Widget;
}  // namespace eng::ui

class GMRevedozNode2 : public GMKkaklotBaseNode
{
public:
    static constexpr char kConfirmName[] = "revedoz_goods_confirm";

    static GMRevedozNode2* create();
    bool init() override;

    void setGMData(std::vector<RevedozValue2> records);
    bool hasData() const { return !mItems.empty(); }
    eng::ui::Widget* createItem2(const RevedozValue2& top, const RevedozValue2& bottom);
    // No tile for a record with a negative id (the placeholder under an odd last record).
    Revedoz2Item2* createItem2Small(const RevedozValue2& record);

    void onGoodsTileTouched(const RevedozValue2& record);
    void onBuyGoodsConfirmed(const RevedozValue2& record);

    eng::ui::ListView* getGoodsList() const { return mGoodsList; }
    const std::vector<RevedozValue2>& getItems() const { return mItems; }

protected:
    GMRevedozNode2() = default;

private:
    eng::ui::ListView* mGoodsList = nullptr;  // child
    std::vector<RevedozValue2> mItems;
};
