// The catalogue order page of the exchange panel: one item, paid in money 1, from one of the two
// server catalogues (3 and 4), chosen by group and item in two drop-down lists and confirmed in a
// dialog. An order from catalogue 4 carries an account and a number the page can remember.
#pragma once

#include "Classes/account/GMKkaklotBaseNode.h"
#include "Classes/account/RevedozValue2.h"
#include "Classes/ui/GMMenuSelect.h"
#include "engine/ui/EditBoxDelegate.h"

#include <map>
#include <string>
#include <vector>

class GMButtonFrame;
class GMButtonFrameWithLabel;
class GMCheckBoxFrame;
namespace eng {
class Label;
namespace ui {
class EditBox;
}
}  // namespace eng

class GMRevedozNode3 : public GMKkaklotBaseNode, public eng::ui::EditBoxDelegate
{
public:
    static constexpr char kKeyRemember[] = "kKeyNode3Remember";
    static constexpr char kKeyBakUser[] = "kKeyNode3BakUser";
    static constexpr char kKeyBakNumber[] = "kKeyNode3BakNumber";
    // The selector frames' x for catalogue 3 and for catalogue 4.
    static constexpr float kSelectorX3 = 452;
    static constexpr float kSelectorX4 = 234;

    static GMRevedozNode3* create();
    bool init() override;

    void setGMData3(const std::vector<RevedozValue2>& items) { load(mCatalogues[0], items); }
    void setGMData4(const std::vector<RevedozValue2>& items) { load(mCatalogues[1], items); }
    bool hasData3() const { return !mCatalogues[0].groups.empty(); }
    bool hasData4() const { return !mCatalogues[1].groups.empty(); }

    void reset();
    void onClickItem();
    // The catalogue switch: true for catalogue 3, false for catalogue 4.
    void setCatalogue3(bool catalogue3);
    bool isCatalogue3() const { return mCatalogue3; }

    void changeDisplayMoney(double money1, double money2) override;
    void editBoxReturn(eng::ui::EditBox*) override {}

    // Index 0: catalogue 3, 1: catalogue 4.
    GMMenuSelect* getGroupList(int catalogue) const { return mCatalogues[catalogue].groupList; }
    GMMenuSelect* getItemList(int catalogue) const { return mCatalogues[catalogue].itemList; }
    eng::Label* getGroupCaption(int catalogue) const { return mCatalogues[catalogue].groupCaption; }
    eng::Label* getItemCaption(int catalogue) const { return mCatalogues[catalogue].itemCaption; }
    GMButtonFrame* getGroupSelector() const { return mGroupSelector; }
    GMButtonFrame* getItemSelector() const { return mItemSelector; }
    eng::ui::EditBox* getEditAccount() const { return mEditAccount; }
    eng::ui::EditBox* getEditNumber() const { return mEditNumber; }
    GMCheckBoxFrame* getSwitch3() const { return mSwitch3; }
    GMCheckBoxFrame* getSwitch4() const { return mSwitch4; }
    GMCheckBoxFrame* getRemember() const { return mRemember; }
    GMButtonFrameWithLabel* getBtnCancel() const { return mBtnCancel; }
    GMButtonFrameWithLabel* getBtnConfirm() const { return mBtnConfirm; }
    eng::Label* getLbBalance() const { return mLbBalance; }

private:
    GMRevedozNode3() = default;

    struct Catalogue
    {
        std::vector<RevedozValue2> firstItems;  // the first item of every group, in order of first appearance
        std::vector<RevedozValue2> chosenItems;  // the items of the group chosen last
        std::map<int, std::vector<RevedozValue2>> groups;
        GMMenuSelect* groupList = nullptr;  // children of the page
        GMMenuSelect* itemList = nullptr;
        eng::Label* groupCaption = nullptr;  // children of the selector frames
        eng::Label* itemCaption = nullptr;
    };
    void load(Catalogue& catalogue, const std::vector<RevedozValue2>& items);
    void buildLists(Catalogue& catalogue, float x);
    void onGroupChosen(Catalogue& catalogue, const GMMenuSelect::GMMenuSelectData& entry);
    void onItemChosen(Catalogue& catalogue, const GMMenuSelect::GMMenuSelectData& entry);
    void order(int item3, int item4, const std::string& account, const std::string& number);
    Catalogue& current() { return mCatalogues[mCatalogue3 ? 0 : 1]; }

    Catalogue mCatalogues[2];
    eng::ui::EditBox* mEditNumber = nullptr;  // children
    eng::ui::EditBox* mEditAccount = nullptr;
    GMButtonFrame* mGroupSelector = nullptr;
    GMButtonFrame* mItemSelector = nullptr;
    GMCheckBoxFrame* mSwitch3 = nullptr;
    GMCheckBoxFrame* mSwitch4 = nullptr;
    GMCheckBoxFrame* mRemember = nullptr;
    GMButtonFrameWithLabel* mBtnCancel = nullptr;
    GMButtonFrameWithLabel* mBtnConfirm = nullptr;
    eng::Label* mLbBalance = nullptr;
    bool mCatalogue3 = false;
};
