// The conversion page of the exchange panel: an amount of money 1 into money 2 at the rate the
// login reply gives; the server converts and returns both balances.
#pragma once

#include "Classes/account/GMKkaklotBaseNode.h"
#include "engine/ui/EditBoxDelegate.h"

class GMButtonFrameWithLabel;
class GMJsonMessage;
namespace eng {
class Label;
namespace ui {
class EditBox;
}
}  // namespace eng

class GMRevedozNode7 : public GMKkaklotBaseNode, public eng::ui::EditBoxDelegate
{
public:
    static GMRevedozNode7* create();
    bool init() override;
    void onEnter() override;
    void setVisible(bool visible) override;

    // Money 2 for one unit of money 1, read from the login reply's value when the page is shown
    // and again at confirm.
    virtual int getScale2Money() const { return mScale2Money; }
    virtual void setScale2Money(int rate) { mScale2Money = rate; }
    // The amount of money 1 last read from the box.
    virtual double getMoneyCurrDisplay() const { return mMoneyCurrDisplay; }
    virtual void setMoneyCurrDisplay(double amount) { mMoneyCurrDisplay = amount; }

    double getXuByCa(double amount) const { return amount * mScale2Money; }
    void setMoneyCa(double money1);
    // The money 2 an amount gives, or the rate line for 0.
    void setMoneyXu(double money2);
    // Confirm: the amount in the box now, at the rate of now.
    void cbButtonQuick();

    void changeDisplayMoney(double money1, double money2) override;
    void editBoxEditingDidBegin(eng::ui::EditBox* editBox) override;
    void editBoxReturn(eng::ui::EditBox* editBox) override;
    void onGMEventChangeRocaToXu(const GMJsonMessage& message);

    eng::Label* getLbMoney1() const { return mLbMoney1; }
    eng::Label* getLbResult() const { return mLbResult; }
    eng::ui::EditBox* getEditAmount() const { return mEditAmount; }
    GMButtonFrameWithLabel* getBtnConfirm() const { return mBtnConfirm; }

private:
    GMRevedozNode7() = default;
    // The box read as an amount (0 for anything but a digit string that fits); a refused text
    // empties the box.
    double readAmount();
    void clearAmount();

    eng::Label* mLbMoney1 = nullptr;  // children
    eng::Label* mLbResult = nullptr;
    eng::ui::EditBox* mEditAmount = nullptr;
    GMButtonFrameWithLabel* mBtnConfirm = nullptr;
    int mScale2Money = 0;
    double mMoneyCurrDisplay = 0;
};
