// The safe box: the player moves the first balance into a balance the server keeps apart
// (deposit, "172") and takes it back out (withdraw, "173") with a one-time code asked for by SMS
// or read from the authenticator application. Game selection's safe-box button keeps one per
// screen and refreshes it ("121003") on every opening.
#pragma once

#include "Classes/account/GMLargePanel.h"
#include "Classes/screens/GMSelectGamePanel.h"
#include "engine/base/Vector.h"
#include "engine/ui/EditBoxDelegate.h"

#include <string>

class GMJsonMessageData;

class GMButtonFrameWithLabel;
class GMJsonMessage;
class GMTabUser3Vostral;
namespace eng {
class Label;
namespace ui {
class EditBox;
}
}  // namespace eng

class GMDialogKetSat : public GMLargePanel, public GMSelectGamePanel, public eng::ui::EditBoxDelegate
{
public:
    // The code button's one-second tick.
    static constexpr char kTickKey[] = "update1s";
    // Node names of the parts a player (and the tour) taps.
    static constexpr char kDepositButton[] = "ketsat_deposit";
    static constexpr char kNextButton[] = "ketsat_next";
    static constexpr char kWithdrawButton[] = "ketsat_withdraw";
    static constexpr char kBackButton[] = "ketsat_back";
    static constexpr char kCodeButton[] = "ketsat_get_code";
    static constexpr char kOpenAppButton[] = "ketsat_open_app";

    static GMDialogKetSat* create(GMBaseScene* scene);
    // Fills the registry's "GMDialogKetSat" panel slot.
    static void registerInRegistry();
    ~GMDialogKetSat() override;
    bool init(GMBaseScene* scene) override;
    void onEnter() override;

    void show() override { GMLargePanel::show(); }
    // The balances drawn again and asked for again.
    void refreshView() override;
    // The amount page of the withdraw tab and the four balance labels from the player's record.
    void refreshView2();

    void onClickTab(GMTabUser3Vostral* tab);
    void Open(GMTabUser3Vostral* tab);

    void onSafeBoxDepositSubmit();
    void onSafeBoxWithdrawNext();
    void onSafeBoxWithdrawSubmit();
    void onSafeBoxWithdrawBack();
    void onOpenOtpAppButton();
    void khoatGetOTP();

    void onGMEventKetSatMoney(const GMJsonMessage& message);
    void onGMEventKetSatGui(const GMJsonMessage& message);
    void onGMEventKetSatRut(const GMJsonMessage& message);

    void editBoxReturn(eng::ui::EditBox*) override {}

    // A typed amount: whole digits only (at most 15); anything else, a sign, a point or an
    // exponent included, reads 0, which the panel refuses.
    static double readAmount(const std::string& text);

    const eng::Vector<GMTabUser3Vostral*>& getTabs() const { return mTabs; }
    eng::Node* getDepositPage() const { return mPages.at(0); }
    eng::Node* getWithdrawPage() const { return mPages.at(1); }
    eng::Node* getAmountPage() const { return mAmountPage; }
    eng::Node* getCodePage() const { return mCodePage; }
    eng::ui::EditBox* getDepositBox() const { return mDepositBox; }
    eng::ui::EditBox* getWithdrawBox() const { return mWithdrawBox; }
    eng::ui::EditBox* getCodeBox() const { return mCodeBox; }
    GMButtonFrameWithLabel* getCodeButton() const { return mCodeButton; }
    // Money 1 and the safe balance, on the deposit page (0) and the withdraw page (1).
    eng::Label* getMoneyLabel(int page) const { return mMoneyLabels[page == 0 ? 0 : 1]; }
    eng::Label* getSafeLabel(int page) const { return mSafeLabels[page == 0 ? 0 : 1]; }
    double getWithdrawAmount() const { return mWithdrawAmount; }

private:
    GMDialogKetSat() = default;

    void initTabGui(eng::Node* page);
    void initTabRut(eng::Node* page);
    void initTabRut2(eng::Node* page);
    // The warning plate, the amount box and the two balance rows both tabs share.
    eng::ui::EditBox* addAmountBox(eng::Node* page, const std::string& placeholder);
    void addBalanceRows(eng::Node* page, int index);
    // The amount in `box` when it passes the checks against `available`; 0 after a refusal toast.
    double checkedAmount(eng::ui::EditBox* box, double available);
    // Both "172" and "173" answer the balances the same way; a refused withdrawal also goes back
    // to the amount page.
    void onMoveReply(const GMJsonMessage& message, const char* successKey, bool backOnRefusal);
    void publishBalances(GMJsonMessageData& data);
    void toast(const std::string& text);

    eng::Vector<GMTabUser3Vostral*> mTabs;
    eng::Vector<eng::Node*> mPages;
    eng::Node* mAmountPage = nullptr;  // children of the withdraw page
    eng::Node* mCodePage = nullptr;
    eng::Label* mMoneyLabels[2] = {nullptr, nullptr};
    eng::Label* mSafeLabels[2] = {nullptr, nullptr};
    eng::ui::EditBox* mDepositBox = nullptr;
    eng::ui::EditBox* mWithdrawBox = nullptr;
    eng::ui::EditBox* mCodeBox = nullptr;
    GMButtonFrameWithLabel* mCodeButton = nullptr;
    double mWithdrawAmount = 0;
};
