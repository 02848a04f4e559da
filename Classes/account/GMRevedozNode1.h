// The exchange panel's card page: the player picks a card group and a face value in two
// drop-down lists, sees the group's prices and buys one card with money 1 after a confirmation,
// provided his balance covers the price and the cash reserve.
#pragma once

#include "Classes/account/GMKkaklotBaseNode.h"
#include "Classes/account/RevedozValue2.h"
#include "Classes/ui/GMMenuSelect.h"

#include <map>
#include <vector>

class GMButtonFrame;
class GMButtonFrameWithLabel;
namespace eng {
class Label;
}
namespace eng::ui {
class ListView;
}

class GMRevedozNode1 : public GMKkaklotBaseNode
{
public:
    static constexpr char kConfirmName[] = "revedoz_card_confirm";

    static GMRevedozNode1* create();
    bool init() override;

    // Groups the records (in the given order) and shows the first group's prices; an empty list
    // changes nothing on screen.
    void setGMData(std::vector<RevedozValue2> records);
    bool hasData() const { return !mGroups.empty(); }
    void changeDisplayMoney(double money1, double money2) override;
    void onClickItem();
    eng::ui::Widget* createItem1Prike(double faceValue, double price);

    void onCardGroupChosen(const GMMenuSelect::GMMenuSelectData& entry);
    void onCardItemChosen(const GMMenuSelect::GMMenuSelectData& entry);
    void onBuyCardConfirmed(const GMMenuSelect::GMMenuSelectData& entry);

    // Money 1 from 100,000,000,000 on in the short form, below it with dots.
    static std::string balanceText(double money1);

    GMMenuSelect* getGroupList() const { return mGroupList; }
    GMMenuSelect* getItemList() const { return mItemList; }
    eng::ui::ListView* getPriceList() const { return mPriceList; }
    eng::Label* getGroupLabel() const { return mGroupLabel; }
    eng::Label* getItemLabel() const { return mItemLabel; }
    eng::Label* getPriceLabel() const { return mPriceLabel; }
    eng::Label* getBalanceLabel() const { return mBalanceLabel; }
    GMButtonFrame* getGroupBox() const { return mGroupBox; }
    GMButtonFrame* getItemBox() const { return mItemBox; }
    GMButtonFrameWithLabel* getBuyButton() const { return mBuy; }
    double getSelectedPrice() const { return mSelectedPrice; }

protected:
    GMRevedozNode1() = default;

private:
    void fillPrices(int group);
    GMButtonFrame* makeBox(const eng::Vec2& position, const std::string& caption, eng::Label*& label);

    std::map<int, std::vector<RevedozValue2>> mGroups;
    eng::ui::ListView* mPriceList = nullptr;  // children, all of them
    GMMenuSelect* mGroupList = nullptr;
    GMMenuSelect* mItemList = nullptr;
    GMButtonFrame* mGroupBox = nullptr;
    GMButtonFrame* mItemBox = nullptr;
    eng::Label* mGroupLabel = nullptr;
    eng::Label* mItemLabel = nullptr;
    eng::Label* mPriceLabel = nullptr;
    eng::Label* mBalanceLabel = nullptr;
    GMButtonFrameWithLabel* mBuy = nullptr;
    double mSelectedPrice = 0;
};
