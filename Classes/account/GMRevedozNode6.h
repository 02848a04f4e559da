// The transfer page of the exchange panel: money 1 to another account in two stages, a form the
// client checks (receiver twice, amount, message), then a confirmation with the fee and the
// one-time code (by SMS from the account server, or from the authenticator application).
#pragma once

#include "Classes/account/GMKkaklotBaseNode.h"
#include "engine/ui/EditBoxDelegate.h"

#include <functional>
#include <string>

class GMButtonFrameWithLabel;
class GMJsonMessage;
namespace eng {
class Label;
class Sprite;
namespace ui {
class EditBox;
}
}  // namespace eng

class GMRevedozNode6 : public GMKkaklotBaseNode, public eng::ui::EditBoxDelegate
{
public:
    static GMRevedozNode6* create();
    bool init() override;
    void onEnter() override;
    void setVisible(bool visible) override;

    virtual std::function<void()> getCallBackListBoss() const { return mCallBackListBoss; }
    virtual void setCallBackListBoss(std::function<void()> callback) { mCallBackListBoss = std::move(callback); }

    // Shows the agents button (and places the buttons) when the agents page is offered.
    void setDailyEnable(bool enable);
    // Both receiver boxes get `user`; their marks follow.
    void setUser(const std::string& user);
    void validateUSer1();
    void validateUSer2();
    // Empties the five boxes and forgets the waiting transfer.
    void reset();
    void onNext();
    void onClickItem();
    void onBack();
    void onListBoss();
    void khoatGetOTP();
    void onOpenOtpApp();

    void changeDisplayMoney(double money1, double money2) override;
    void editBoxReturn(eng::ui::EditBox* editBox) override;

    void onGMEventTransferMoneyRequest(const GMJsonMessage& message);
    void onGMEventTransferMoneyConfirm(const GMJsonMessage& message);
    void onGMEventTransferMoney(const GMJsonMessage& message);

    eng::Node* getStage1() const { return mStage1; }
    eng::Node* getStage2() const { return mStage2; }
    eng::Sprite* getMark1() const { return mMark1; }
    eng::Sprite* getMark2() const { return mMark2; }
    eng::ui::EditBox* getEditUser() const { return mEditUser; }
    eng::ui::EditBox* getEditUserAgain() const { return mEditUserAgain; }
    eng::ui::EditBox* getEditAmount() const { return mEditAmount; }
    eng::ui::EditBox* getEditMessage() const { return mEditMessage; }
    eng::ui::EditBox* getEditCode() const { return mEditCode; }
    GMButtonFrameWithLabel* getBtnListBoss() const { return mBtnListBoss; }
    GMButtonFrameWithLabel* getBtnNext() const { return mBtnNext; }
    GMButtonFrameWithLabel* getBtnCode() const { return mBtnCode; }
    GMButtonFrameWithLabel* getBtnOpenApp() const { return mBtnOpenApp; }
    GMButtonFrameWithLabel* getBtnBack() const { return mBtnBack; }
    GMButtonFrameWithLabel* getBtnConfirm() const { return mBtnConfirm; }
    eng::Label* getLbBalance1() const { return mLbBalance1; }
    eng::Label* getLbBalance2() const { return mLbBalance2; }
    eng::Label* getLbAmount() const { return mLbAmount; }
    eng::Label* getLbFee() const { return mLbFee; }
    const std::string& getTransferId() const { return mTransferId; }

    static constexpr char kCountdownKey[] = "update1s";

private:
    GMRevedozNode6() = default;
    void showStage(bool first);
    void toast(const std::string& text) const;
    // The new money 1 of a "142" or "140" reply, kept with money 2, and the server's text.
    void applyTransferReply(const GMJsonMessage& message);

    // Children of the page.
    eng::Node* mStage1 = nullptr;
    eng::Node* mStage2 = nullptr;
    eng::Sprite* mMark1 = nullptr;
    eng::Sprite* mMark2 = nullptr;
    GMButtonFrameWithLabel* mBtnListBoss = nullptr;
    GMButtonFrameWithLabel* mBtnNext = nullptr;
    eng::Label* mLbBalance1 = nullptr;
    eng::Label* mLbBalance2 = nullptr;
    eng::Label* mLbAmount = nullptr;
    eng::Label* mLbFee = nullptr;
    eng::ui::EditBox* mEditUser = nullptr;
    eng::ui::EditBox* mEditUserAgain = nullptr;
    eng::ui::EditBox* mEditAmount = nullptr;
    eng::ui::EditBox* mEditMessage = nullptr;
    eng::ui::EditBox* mEditCode = nullptr;
    GMButtonFrameWithLabel* mBtnCode = nullptr;
    GMButtonFrameWithLabel* mBtnOpenApp = nullptr;
    GMButtonFrameWithLabel* mBtnBack = nullptr;
    GMButtonFrameWithLabel* mBtnConfirm = nullptr;

    std::string mTransferId;  // of the last "141" reply; empty while no transfer waits
    std::function<void()> mCallBackListBoss;
};
