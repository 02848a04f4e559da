/*
 * Shows a two-tab panel that moves money between the player's main balance and a separate safe
 * balance. A typed amount is checked against the balance it leaves, then sent; a withdrawal first
 * passes through a second sub-page that asks for a code. Balances are not changed when a request
 * goes out: the replies update the shared player record, and the labels are drawn again from that
 * record. The amount of a withdrawal is kept in the panel between its two steps, because the input
 * box is emptied by the check.
 */
#include "Classes/account/GMDialogKetSat.h"

#include "Classes/account/GMAccountPanelParts.h"
#include "Classes/account/GMOtpCode.h"
#include "Classes/account/GMTabUser3Vostral.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMOwnMoney.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMEngine.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMButtonUtils.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/platform/Device.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/EditBox.h"

namespace {

std::string cash(const char* key) { return GMCommon::getInstance()->getRevedozForKey(key); }
std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

// The word the code texts carry in place of "#", spelt apart like every other mention of it.
std::string otpWord() { return std::string("OT") + "P"; }

}  // namespace

GMDialogKetSat::~GMDialogKetSat() = default;

GMDialogKetSat* GMDialogKetSat::create(GMBaseScene* scene)
{
    auto* panel = new GMDialogKetSat();
    return eng::autoreleaseIfInitialized(panel, panel->init(scene));
}

void GMDialogKetSat::registerInRegistry()
{
    GMRegistry::getInstance()->setScenePanelFactory(
        "GMDialogKetSat", [](GMBaseScene* scene, const GMRegistry::BadgeLabels&) -> eng::Node* {
            return GMDialogKetSat::create(scene);
        });
}

double GMDialogKetSat::readAmount(const std::string& text)
{
    // Fifteen digits stay below 2^53, so a double holds the amount exactly. "1500" reads 1500,
    // while "1.5", "-3" and "1e5" contain a character outside the digits and read 0, as does
    // "000".
    if (text.empty() || text.size() > 15 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
    return GMCommon::strTodouble(text);
}

bool GMDialogKetSat::init(GMBaseScene* scene)
{
    // As wide as the other large panels, so the header bar's buttons do not show beside it; the
    // pages keep their layout for a 1134-wide panel, moved to its middle.
    Frame frame;
    frame.size = eng::Size(1313, 703);
    frame.title = cash("vostral_ketsat_title");
    frame.innerPosition = eng::Vec2(33.81f, 28.27f);
    frame.innerSize = eng::Size(1243, 527);
    frame.closePosition = eng::Vec2(1284.4f, 682.09f);
    if (!initFrame(scene, frame)) return false;

    const char* titles[] = {"vostral_ketsat_t1", "vostral_ketsat_t2"};
    for (int i = 0; i < 2; ++i) {
        GMTabUser3Vostral* tab = GMAccountPanelParts::addTab(this, i, cash(titles[i]),
                                                          eng::Vec2(frame.size.width / 2 + (i - 0.5f) * 250, 579.85f),
                                                          [this](GMTabUser3Vostral* t) { onClickTab(t); });
        if (!tab) return false;
        mTabs.pushBack(tab);
    }
    for (int i = 0; i < 2; ++i) {
        eng::Node* page = eng::Node::create();
        // (1313 - 1134) / 2 = 89.5, so the fixed coordinates used on the pages count from there.
        page->setPosition((frame.size.width - 1134.0f) / 2, 0);
        addChild(page);
        mPages.pushBack(page);
    }
    // Both pages must be in mPages before Open, which sets the visibility of both, and the balance
    // labels must exist before refreshView2, which skips null labels and would leave them
    // unfilled.
    initTabGui(mPages.at(0));
    initTabRut(mPages.at(1));
    Open(mTabs.at(0));
    refreshView2();
    return true;
}

void GMDialogKetSat::onEnter()
{
    GMLargePanel::onEnter();
    // The replies are registered with the scene, so without one there is nothing to set up.
    if (!mScene) return;
    mScene->addGMEvent(CMD_SAFE_BOX_BALANCE, [this](const GMJsonMessage& m) { onGMEventKetSatMoney(m); });
    mScene->addGMEvent(CMD_SAFE_BOX_DEPOSIT, [this](const GMJsonMessage& m) { onGMEventKetSatGui(m); });
    mScene->addGMEvent(CMD_SAFE_BOX_WITHDRAW, [this](const GMJsonMessage& m) { onGMEventKetSatRut(m); });
}

eng::ui::EditBox* GMDialogKetSat::addAmountBox(eng::Node* page, const std::string& placeholder)
{
    GMAccountPanelParts::addWarningPlate(page, cash("vostral_ketsat_lb_warning"), eng::Vec2(215.92f, 218.22f), 265.96f);
    return GMAccountPanelParts::addSecretBox(page, eng::Vec2(573.03f, 297.23f), eng::Size(345, 68), 30, placeholder, 12,
                                             this, true);
}

// The index is the page's place in mPages, 0 for deposit and 1 for withdraw, and also the slot in
// the two label arrays, which have room for just those two. refreshView2 later fills both slots,
// so the tabs show the same figures.
void GMDialogKetSat::addBalanceRows(eng::Node* page, int index)
{
    const bool coin = GMCommon::getInstance()->getEnableChangeRevedoz();
    mMoneyLabels[index] =
        GMAccountPanelParts::addBalanceRow(page, cash("vostral_ketsat_lbm1"), eng::Vec2(355.3f, 475.8f), 663.67f, coin);
    mSafeLabels[index] =
        GMAccountPanelParts::addBalanceRow(page, cash("vostral_ketsat_lbm2"), eng::Vec2(355.3f, 416.8f), 663.67f, coin);
}

void GMDialogKetSat::initTabGui(eng::Node* page)
{
    mDepositBox = addAmountBox(page, cash("vostral_ketsat_tfgui"));
    addBalanceRows(page, 0);
    GMAccountPanelParts::addTitledButton(page, 2, cash("vostral_ketsat_t1"), eng::Vec2(573.03f, 80.66f), kDepositButton,
                                         [this] { onSafeBoxDepositSubmit(); });
}

// The withdraw tab holds two sub-pages that swap places: the amount first, then the code. Moving
// between them changes visibility alone, so nothing is rebuilt.
void GMDialogKetSat::initTabRut(eng::Node* page)
{
    mAmountPage = eng::Node::create();
    page->addChild(mAmountPage);
    mWithdrawBox = addAmountBox(mAmountPage, cash("vostral_ketsat_tfrut"));
    GMAccountPanelParts::addTitledButton(mAmountPage, 2, cash("revedoz_027"), eng::Vec2(573.03f, 80.66f), kNextButton,
                                         [this] { onSafeBoxWithdrawNext(); });
    // The balances stand on the tab itself, so both sub-pages show them.
    addBalanceRows(page, 1);
    mCodePage = eng::Node::create();
    page->addChild(mCodePage);
    initTabRut2(mCodePage);
    mCodePage->setVisible(false);
}

void GMDialogKetSat::initTabRut2(eng::Node* page)
{
    std::string placeholder = text("vostral_baomat_tf");
    GMCommon::replaceString(placeholder, "#", otpWord());
    mCodeBox = GMAccountPanelParts::addSecretBox(page, eng::Vec2(573.03f, 321.23f), eng::Size(245, 68), 30, placeholder,
                                                 12, this, true);

    GMAccountPanelParts::addLeftLabel(page, std::string("S") + "MS " + otpWord() + " :", 24,
                                      eng::Vec2(285.3f, 230.71f));
    GMAccountPanelParts::addLeftLabel(page, text("vostral_baomat_lb2"), 24, eng::Vec2(423.95f, 230.71f));
    mCodeButton = GMOtpCode::rowButton(page, text("k9x_gop_y_ok"), 822.26f, 230.71f);
    // The button may be missing; khoatGetOTP makes the same test before it uses it.
    if (mCodeButton) {
        mCodeButton->setName(kCodeButton);
        GMDialogParts::onPress(mCodeButton, [this] { khoatGetOTP(); });
    }

    GMAccountPanelParts::addLeftLabel(page, std::string("APP ") + otpWord() + " :", 24, eng::Vec2(285.3f, 177.38f));
    GMAccountPanelParts::addLeftLabel(page, text("vostral_baomat_lb2"), 24, eng::Vec2(423.95f, 177.38f));
    if (GMButtonFrameWithLabel* app = GMOtpCode::rowButton(page, text("vostral_baomat_openapp"), 822.26f, 177.38f)) {
        app->setName(kOpenAppButton);
        app->setZoomScale(0.05f);
        GMDialogParts::onPress(app, [this] { onOpenOtpAppButton(); });
    }

    GMAccountPanelParts::addTitledButton(page, 2, cash("vostral_ketsat_t2"), eng::Vec2(702.21f, 80.66f),
                                         kWithdrawButton, [this] { onSafeBoxWithdrawSubmit(); });
    GMAccountPanelParts::addTitledButton(page, 1, cash("revedoz_029"), eng::Vec2(455.43f, 80.66f), kBackButton,
                                         [this] { onSafeBoxWithdrawBack(); });
}

// The held balances are drawn at once so the panel is not out of step while it waits; the reply
// comes to onGMEventKetSatMoney, which draws them again.
void GMDialogKetSat::refreshView()
{
    refreshView2();
    GMSendData::getInstance()->requestKetSatMoney();
}

void GMDialogKetSat::refreshView2()
{
    // A refresh also returns the withdraw tab to its amount page. Balance replies and successful
    // moves come through here, so they close the code page too.
    onSafeBoxWithdrawBack();
    const GM_ME_Data& me = GMCommon::getInstance()->mMe;
    for (int i = 0; i < 2; ++i) {
        if (mMoneyLabels[i]) mMoneyLabels[i]->setString(GMCommon::addDot(me.mMoney1));
        if (mSafeLabels[i]) mSafeLabels[i]->setString(GMCommon::addDot(me.mSafeMoney));
    }
}

void GMDialogKetSat::onClickTab(GMTabUser3Vostral* tab)
{
    // A touch on the open tab changes nothing, which keeps the sub-page the player is on.
    if (tab->IsOpen()) return;
    for (GMTabUser3Vostral* other : mTabs)
        if (other != tab) other->Close();
    Open(tab);
}

void GMDialogKetSat::Open(GMTabUser3Vostral* tab)
{
    tab->Open();
    // The tab's index must match its page's place in mPages, since it alone selects the page
    // shown.
    for (int k = 0; k < 2; ++k) mPages.at(k)->setVisible(k == tab->getIndex());
}

void GMDialogKetSat::toast(const std::string& text)
{
    if (mScene) mScene->showGMToast(text);
}

// The box is emptied once something was typed, even if the amount is then refused, so a caller has
// to keep the returned value. With 5000 available, "5000" passes, "5001" is refused as too much,
// and "12a" reads 0 and is refused as not an amount.
double GMDialogKetSat::checkedAmount(eng::ui::EditBox* box, double available)
{
    if (!box) return 0;
    const std::string typed = box->getText();
    if (typed.empty()) {
        toast(text("k9x_update_info_err1"));
        return 0;
    }
    box->setText("");
    const double amount = readAmount(typed);
    if (amount <= 0) {
        toast(cash("vostral_ketsat_error_gui1"));
        return 0;
    }
    if (amount > available) {
        toast(cash("vostral_ketsat_error_gui2"));
        return 0;
    }
    return amount;
}

// The waiting dialog stays until onMoveReply closes it, and the labels keep the old balances until
// then.
void GMDialogKetSat::onSafeBoxDepositSubmit()
{
    const double amount = checkedAmount(mDepositBox, GMCommon::getInstance()->mMe.mMoney1);
    if (amount <= 0) return;
    GMSendData::getInstance()->requestKetSatGui(amount);
    if (mScene) mScene->showDialogWaiting(true);
}

void GMDialogKetSat::onSafeBoxWithdrawNext()
{
    const double amount = checkedAmount(mWithdrawBox, GMCommon::getInstance()->mMe.mSafeMoney);
    if (amount <= 0) return;
    // The box is empty by now, so this is the one copy of the amount that onSafeBoxWithdrawSubmit
    // can send. It is set before the code page shows.
    mWithdrawAmount = amount;
    mAmountPage->setVisible(false);
    mCodePage->setVisible(true);
}

void GMDialogKetSat::onSafeBoxWithdrawSubmit()
{
    const std::string code = mCodeBox ? mCodeBox->getText() : std::string();
    if (code.empty()) {
        toast(text("k9x_update_info_err1"));
        return;
    }
    // Emptied before sending, so another try needs a code typed again.
    mCodeBox->setText("");
    GMSendData::getInstance()->requestKetSatRut(mWithdrawAmount, code);
    if (mScene) mScene->showDialogWaiting(true);
}

// Leaves mWithdrawAmount as it is; the next accepted amount replaces it before the code page can
// be reached again.
void GMDialogKetSat::onSafeBoxWithdrawBack()
{
    if (mAmountPage) mAmountPage->setVisible(true);
    if (mCodePage) mCodePage->setVisible(false);
}

void GMDialogKetSat::onOpenOtpAppButton()
{
    GMCommon* common = GMCommon::getInstance();
    // The download link is opened when openURL2 reports that the application's own link did not
    // open.
    if (!GMEngine::getInstance()->openURL2(common->mOtpAppOpenLink)) eng::Device::openURL(common->mOtpAppDownloadLink);
}

void GMDialogKetSat::khoatGetOTP()
{
    // The countdown runs on this button and its title, so without the button no code is asked for.
    if (!mCodeButton) return;
    GMOtpCode::requestForAccount(mScene, this, "",
                                 GMOtpCode::countdown(this, mCodeButton->getTitleLabel(), mCodeButton,
                                                      text("k9x_gop_y_ok"), kTickKey, true));
}

// The reply is read in order, so nextPair must take its two values before the safe balance is
// read. The safe balance is stored before the notification, so whoever it reaches finds the new
// figure in the record; the other two values are handed on through the notification.
void GMDialogKetSat::publishBalances(GMJsonMessageData& data)
{
    // Money 1, money 2, then the safe box: each kept as held when the reply leaves it out.
    const GMOwnMoney::Balances balances = GMOwnMoney::nextPair(data);
    GM_ME_Data& me = GMCommon::getInstance()->mMe;
    me.mSafeMoney = GMOwnMoney::next(data, me.mSafeMoney);
    GMCommon::getInstance()->notificationUpdateMoney(balances.money1, balances.money2);
}

void GMDialogKetSat::onGMEventKetSatMoney(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    // The id stands before the balances and must be read first, or publishBalances would take it
    // for money 1. A reply naming another player is dropped without a word, as is a failed one.
    const double userId = data.readDouble();
    GMCommon* common = GMCommon::getInstance();
    if (userId != common->mMe.mUserID) return;
    publishBalances(data);
    refreshView2();
}

// Here the balances start the reply, with no id before them. A refusal carries the text to show
// instead of data, so it is shown as it came and the balances stay untouched.
void GMDialogKetSat::onMoveReply(const GMJsonMessage& message, const char* successKey, bool backOnRefusal)
{
    // Ends the waiting dialog on success and refusal alike, before a toast is shown.
    if (mScene) mScene->forceCloseAllDialog();
    if (!message.getSuccess()) {
        toast(message.readDataReceiver());
        if (backOnRefusal) onSafeBoxWithdrawBack();
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    publishBalances(data);
    refreshView2();
    toast(cash(successKey));
}

void GMDialogKetSat::onGMEventKetSatGui(const GMJsonMessage& message)
{
    onMoveReply(message, "vostral_ketsat_success_gui", false);
}

void GMDialogKetSat::onGMEventKetSatRut(const GMJsonMessage& message)
{
    // A refused withdrawal starts again from an empty amount box, since checkedAmount cleared it.
    // After a success refreshView2 makes the same return to the amount page.
    onMoveReply(message, "vostral_ketsat_success_rut", true);
}
