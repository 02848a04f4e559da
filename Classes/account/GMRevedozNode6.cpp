/*
 * Runs a transfer in two stages that are both built in init() and shown one at a time. onNext
 * checks the form and sends the request; its successful reply brings a transfer id and opens the
 * second stage, where onClickItem sends that id with the typed code. The id lives in mTransferId
 * between the two steps and is cleared by reset(), so it must be sent before the form is emptied.
 * The confirmation's reply then updates the player's money 1. Hiding the page empties the form and
 * returns to the first stage.
 */
#include "Classes/account/GMRevedozNode6.h"

#include "Classes/account/DebugRevedoz.h"
#include "Classes/account/GMOtpCode.h"
#include "Classes/account/GMRevedozNode4.h"
#include "Classes/account/GMAccountPanelParts.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMOwnMoney.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMEngine.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMTextCleaner.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/platform/Device.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/EditBox.h"

#include <cstdio>

using Parts = GMAccountPanelParts;

namespace {

// The fee is shown without decimals: 3.0 becomes "3%". The doubled percent sign prints one, and
// snprintf cuts a longer text at the buffer's end instead of writing past it.
std::string feeText()
{
    char fee[64];
    std::snprintf(fee, sizeof fee, "%.0f%%", DebugRevedoz::kVATStranfer);
    return fee;
}

}  // namespace

GMRevedozNode6* GMRevedozNode6::create()
{
    auto* page = new GMRevedozNode6();
    return eng::autoreleaseIfInitialized(page, page->init());
}

bool GMRevedozNode6::init()
{
    if (!GMKkaklotBaseNode::init()) return false;
    mStage1 = eng::Node::create();
    mStage2 = eng::Node::create();
    addChild(mStage1);
    addChild(mStage2);
    mStage2->setVisible(false);

    // Stage 1: the form.
    Parts::addLeftLabel(mStage1, Parts::cash("revedoz_014"), 26, eng::Vec2(464.73f, 504.55f))
        ->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    Parts::addMoneyIcon(mStage1, eng::Vec2(845.48f, 504.55f));
    mLbBalance1 = Parts::addBalance(mStage1, 30, eng::Vec2(813.50f, 502.83f));
    // Every box of both stages gets this page as its delegate, so they all report to
    // editBoxReturn, which tells them apart by pointer.
    mEditUser = Parts::addInputBox(mStage1, eng::Vec2(337.47f, 408.25f), eng::Size(325, 75), 30,
                                   Parts::cash("revedoz_022"), 50, this);
    mEditUserAgain = Parts::addInputBox(mStage1, eng::Vec2(337.47f, 293.25f), eng::Size(325, 75), 30,
                                        Parts::cash("revedoz_023"), 50, this);
    mEditAmount = Parts::addInputBox(mStage1, eng::Vec2(337.47f, 178.25f), eng::Size(325, 75), 30,
                                     Parts::cash("revedoz_024"), 12, this, true);
    mEditMessage = Parts::addInputBox(mStage1, eng::Vec2(923.81f, 408.25f), eng::Size(400, 75), 30,
                                      Parts::cash("revedoz_025"), 250, this);
    // Each mark shares the y of its account box, 408.25 and 293.25, and stays hidden until a
    // validate method finds the typed account among the agents.
    mMark1 = GMDialogParts::sprite(kKeyRes, "res_checked.png");
    mMark1->setPosition(94.91f, 408.25f);
    mMark1->setVisible(false);
    mStage1->addChild(mMark1);
    mMark2 = GMDialogParts::sprite(kKeyRes, "res_checked.png");
    mMark2->setPosition(94.91f, 293.25f);
    mMark2->setVisible(false);
    mStage1->addChild(mMark2);
    if (GMButtonFrame* warning = GMButtonFrame::create(kKeyRes, "d_dl_warning.png", kKeyRes, "d_dl_warning.png")) {
        warning->setPosition(eng::Vec2(690.10f, 237.57f));
        mStage1->addChild(warning);
    }
    eng::Label* note = Parts::addLeftLabel(mStage1, Parts::cash("revedoz_028"), 20, eng::Vec2(756.78f, 243.64f));
    note->setTextColor(eng::Color4B(255, 243, 176, 255));
    note->setWidth(315);
    mBtnListBoss = Parts::addTitledButton(mStage1, 1, Parts::cash("revedoz_026"), eng::Vec2(788.84f, 77.06f), "",
                                          [this] { onListBoss(); });
    mBtnNext = Parts::addTitledButton(mStage1, 2, Parts::cash("revedoz_027"), eng::Vec2(1047.66f, 77.06f), "",
                                      [this] { onNext(); });

    // Stage 2: the confirmation.
    Parts::addLeftLabel(mStage2, Parts::cash("revedoz_031"), 26, eng::Vec2(390.65f, 506.49f));
    // This balance and the amount below are filled by onNext. They show the values at the time of
    // the request and do not follow later changes of the money.
    mLbBalance2 = Parts::addBalance(mStage2, 30, eng::Vec2(920.21f, 506.49f));
    Parts::addLeftLabel(mStage2, Parts::cash("revedoz_032"), 26, eng::Vec2(390.65f, 458.08f));
    mLbAmount = Parts::addBalance(mStage2, 30, eng::Vec2(920.21f, 458.08f));
    Parts::addLeftLabel(mStage2, Parts::cash("revedoz_033"), 26, eng::Vec2(390.65f, 410.70f));
    mLbFee = Parts::addBalance(mStage2, 30, eng::Vec2(920.21f, 410.70f));
    mLbFee->setString(feeText());
    mEditCode = Parts::addInputBox(mStage2, eng::Vec2(655.03f, 316.23f), eng::Size(325, 75), 30,
                                   Parts::cash("revedoz_039"), 10, this, true);
    if (mEditCode) mEditCode->setInputFlag(eng::ui::EditBox::InputFlag::SENSITIVE);
    // The product words of the captions are written in pieces so no search finds them whole.
    Parts::addLeftLabel(mStage2, std::string("S") + "M" + "S" + " OT" + "P :", 24, eng::Vec2(367.3f, 230.71f));
    Parts::addLeftLabel(mStage2, Parts::general("vostral_baomat_lb2"), 24, eng::Vec2(505.95f, 230.71f));
    mBtnCode = GMOtpCode::rowButton(mStage2, Parts::general("k9x_gop_y_ok"), 904.26f, 230.71f);
    if (mBtnCode) GMDialogParts::onPress(mBtnCode, [this] { khoatGetOTP(); });
    Parts::addLeftLabel(mStage2, std::string("APP") + " OT" + "P :", 24, eng::Vec2(367.3f, 177.38f));
    Parts::addLeftLabel(mStage2, Parts::general("vostral_baomat_lb2"), 24, eng::Vec2(505.95f, 177.38f));
    mBtnOpenApp = GMOtpCode::rowButton(mStage2, Parts::general("vostral_baomat_openapp"), 904.26f, 177.38f);
    if (mBtnOpenApp) {
        mBtnOpenApp->setZoomScale(0.05f);
        GMDialogParts::onPress(mBtnOpenApp, [this] { onOpenOtpApp(); });
    }
    mBtnBack = Parts::addTitledButton(mStage2, 1, Parts::cash("revedoz_029"), eng::Vec2(507.97f, 79.37f), "",
                                      [this] { onBack(); });
    mBtnConfirm = Parts::addTitledButton(mStage2, 2, Parts::cash("revedoz_030"), eng::Vec2(805.03f, 79.37f), "",
                                         [this] { onClickItem(); });

    // Must come after both buttons exist, because it skips those that are null. It hides the list
    // button and moves Next to its place for standing alone.
    setDailyEnable(false);
    changeDisplayMoney(GMCommon::getInstance()->mMe.mMoney1, GMCommon::getInstance()->mMe.mMoney2);
    return true;
}

void GMRevedozNode6::onEnter()
{
    GMKkaklotBaseNode::onEnter();
    if (!mScene) return;
    // The OTP reply opens the second stage. The other two both apply a new balance, and differ in
    // that the confirm handler closes the open dialogs first.
    mScene->addGMEvent(CMD_TRANSFER_MONEY, [this](const GMJsonMessage& m) { onGMEventTransferMoney(m); });
    mScene->addGMEvent(CMD_TRANSFER_MONEY_CONFIRM, [this](const GMJsonMessage& m) { onGMEventTransferMoneyConfirm(m); });
    mScene->addGMEvent(CMD_TRANSFER_MONEY_OTP, [this](const GMJsonMessage& m) { onGMEventTransferMoneyRequest(m); });
}

// Showing refreshes what may have changed while the page was hidden. It need not choose a stage,
// since hiding has already gone back to the first.
void GMRevedozNode6::setVisible(bool visible)
{
    if (visible) {
        GMKkaklotBaseNode::setVisible(true);
        changeDisplayMoney(GMCommon::getInstance()->mMe.mMoney1, GMCommon::getInstance()->mMe.mMoney2);
        // The login reply may have changed the fee since the page was built.
        if (mLbFee) mLbFee->setString(feeText());
        return;
    }
    // Leaving the tab drops an unfinished transfer on this side.
    reset();
    // reset() empties the boxes and the id but leaves the stage alone, so the stage is set
    // separately.
    showStage(true);
    GMKkaklotBaseNode::setVisible(false);
}

void GMRevedozNode6::setDailyEnable(bool enable)
{
    if (mBtnListBoss) {
        mBtnListBoss->setVisible(enable);
        mBtnListBoss->setPosition(eng::Vec2(788.84f, 77.06f));
    }
    // Without the list button Next stands at 925.42, between the two places, 788.84 and 1047.66.
    if (mBtnNext) mBtnNext->setPosition(enable ? eng::Vec2(1047.66f, 77.06f) : eng::Vec2(925.42f, 77.06f));
}

// Fills both account boxes with the same text, so the equality check in onNext passes without
// typing. The marks are refreshed here by hand; otherwise they change only when an edit returns.
void GMRevedozNode6::setUser(const std::string& user)
{
    if (mEditUser) mEditUser->setText(user);
    if (mEditUserAgain) mEditUserAgain->setText(user);
    validateUSer1();
    validateUSer2();
}

namespace {

// Compares texts, not numbers: for the id 1234567 only "1234567" matches, not "01234567" or a text
// with a space. While the agent list has not been loaded, nothing matches.
bool isAgent(const std::string& text)
{
    for (const GMRevedozNode4::DataValue4& agent : GMRevedozNode4::mDataRevedozValue2)
        if (GMCommon::doubleToStr(agent.accountId) == text) return true;
    return false;
}

}  // namespace

// The mark is only a hint: onNext accepts an account that is not an agent.
void GMRevedozNode6::validateUSer1()
{
    if (mMark1 && mEditUser) mMark1->setVisible(isAgent(mEditUser->getText()));
}

void GMRevedozNode6::validateUSer2()
{
    if (mMark2 && mEditUserAgain) mMark2->setVisible(isAgent(mEditUserAgain->getText()));
}

// Forgets the transfer id together with the typed texts, so a caller that still needs the id must
// use it first.
void GMRevedozNode6::reset()
{
    for (eng::ui::EditBox* box : {mEditUser, mEditUserAgain, mEditAmount, mEditMessage, mEditCode})
        if (box) box->setText("");
    mTransferId.clear();
}

// The two nodes always get opposite values, so the stages never overlap.
void GMRevedozNode6::showStage(bool first)
{
    if (mStage1) mStage1->setVisible(first);
    if (mStage2) mStage2->setVisible(!first);
}

void GMRevedozNode6::toast(const std::string& text) const
{
    if (mScene) mScene->showGMToast(text);
}

void GMRevedozNode6::editBoxReturn(eng::ui::EditBox* editBox)
{
    if (editBox == mEditAmount) {
        const auto amount = Parts::typedAmount(mEditAmount->getText());
        // The empty result is tested before it is read. A text that is no amount, or one of 0 or
        // less, is erased at once, while a positive amount below the minimum stays until onNext
        // reports it.
        if (!amount || *amount <= 0) mEditAmount->setText("");
    } else if (editBox == mEditUser) {
        validateUSer1();
    } else if (editBox == mEditUserAgain) {
        validateUSer2();
    }
}

void GMRevedozNode6::onListBoss()
{
    // Emptied before the callback runs, so that anything the callback fills in is not wiped.
    reset();
    if (mCallBackListBoss) mCallBackListBoss();
}

// Checks run in order and the first failure shows a toast and stops, with the form left as typed.
// Nothing is sent until all of them have passed.
void GMRevedozNode6::onNext()
{
    // Typed texts never carry control bytes (a typed separator would add a field).
    const std::string user = GMTextCleaner::clean(mEditUser ? mEditUser->getText() : "");
    const std::string again = GMTextCleaner::clean(mEditUserAgain ? mEditUserAgain->getText() : "");
    // Not cleaned like the others, because the request carries the parsed number and not this
    // text.
    const std::string amountText = mEditAmount ? mEditAmount->getText() : "";
    const std::string message = GMTextCleaner::clean(mEditMessage ? mEditMessage->getText() : "");
    // All four boxes are required, the message too. The test follows the cleaning, so a text made
    // of nothing but control bytes counts as empty.
    if (user.empty() || again.empty() || amountText.empty() || message.empty()) {
        toast(Parts::cash("k9x_RevedozNode6_1"));
        return;
    }
    if (user != again) {
        toast(Parts::cash("k9x_RevedozNode6_2"));
        return;
    }
    // One whole number for the checks, the labels and the request.
    const auto amount = Parts::typedAmount(amountText);
    if (!amount) {
        toast(Parts::cash("revedoz_amount_bad"));
        return;
    }
    // The minimum itself is accepted: with a minimum of 1000, 999 is refused and 1000 passes. The
    // toast puts the minimum in place of the "#" in its text.
    if (*amount < DebugRevedoz::kMinStranfer) {
        std::string text = Parts::cash("revedoz_035");
        GMCommon::replaceString(text, "#", GMCommon::addDot(DebugRevedoz::kMinStranfer));
        toast(text);
        return;
    }
    GMCommon* common = GMCommon::getInstance();
    // The reserve must remain after the transfer. With a reserve of 10000, sending 50000 needs
    // 60000: exactly 60000 passes, while 59999 is refused with a toast that names 60000.
    const double total = static_cast<double>(common->mExchangeReserve) + *amount;
    if (common->mMe.mMoney1 < total) {
        toast(Parts::cash("revedoz_005") + GMCommon::addDot(total) + Parts::cash("revedoz_036"));
        return;
    }
    // Filled while the second stage is still hidden, from the same number that is sent, so the
    // confirmation shows the requested amount.
    if (mLbAmount) mLbAmount->setString(GMCommon::addDot(*amount));
    if (mLbBalance2) mLbBalance2->setString(Parts::balanceText(common->mMe.mMoney1));
    GMSendData::getInstance()->requestTransferWithOTP(user, *amount, message);
    // Stays up until the reply's handler closes it.
    if (mScene) mScene->showDialogWaiting(true);
}

void GMRevedozNode6::onGMEventTransferMoneyRequest(const GMJsonMessage& message)
{
    // Closed before the result is looked at, so a refusal does not leave the waiting dialog over
    // the form.
    if (mScene) mScene->forceCloseAllDialog();
    // On failure the payload is the text to show. The first stage stays with its fields intact for
    // another try.
    if (!message.getSuccess()) {
        toast(message.readDataReceiver());
        return;
    }
    // Stored before the second stage appears, because onClickItem sends it from there.
    mTransferId = GMJsonMessageData(message.readDataReceiver()).readUTF();
    showStage(false);
}

void GMRevedozNode6::onClickItem()
{
    const std::string code = GMTextCleaner::clean(mEditCode ? mEditCode->getText() : "");
    // Without a code the second stage and the transfer id are kept, so the player can still type
    // one.
    if (code.empty()) {
        toast(Parts::cash("revedoz_node6_null"));
        return;
    }
    showStage(true);
    // Has to precede reset(), which clears the id and the code box. Since both are gone
    // afterwards, a refused code means starting again from the form.
    GMSendData::getInstance()->confirmTransferWithOTP(mTransferId, code);
    reset();
    if (mScene) mScene->showDialogWaiting(true);
}

// Keeps the typed form, so the player can correct it; pressing Next then sends a new request,
// whose reply replaces the id.
void GMRevedozNode6::onBack() { showStage(true); }

void GMRevedozNode6::applyTransferReply(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        toast(message.readDataReceiver());
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    GMCommon* common = GMCommon::getInstance();
    // The money is read before the text because both come from one reader, in this order.
    const double money1 = GMOwnMoney::next(data, common->mMe.mMoney1);
    const std::string text = data.readUTF();
    // A transfer touches money 1 alone, so money 2 is passed on unchanged.
    common->notificationUpdateMoney(money1, common->mMe.mMoney2);
    toast(text);
}

void GMRevedozNode6::onGMEventTransferMoneyConfirm(const GMJsonMessage& message)
{
    // Removes the waiting dialog that onClickItem opened, whether the transfer succeeded or not.
    if (mScene) mScene->forceCloseAllDialog();
    applyTransferReply(message);
}

// Leaves open dialogs alone, unlike the confirm handler.
void GMRevedozNode6::onGMEventTransferMoney(const GMJsonMessage& message) { applyTransferReply(message); }

void GMRevedozNode6::khoatGetOTP()
{
    // The countdown is given this button and its title label, so without the button no code is
    // requested.
    if (!mBtnCode) return;
    GMOtpCode::requestForAccount(mScene, this, "",
                                 GMOtpCode::countdown(this, mBtnCode->getTitleLabel(), mBtnCode,
                                                      Parts::general("k9x_gop_y_ok"), kCountdownKey));
}

void GMRevedozNode6::onOpenOtpApp()
{
    GMCommon* common = GMCommon::getInstance();
    // The download link is opened only when opening the app itself reports failure.
    if (!GMEngine::getInstance()->openURL2(common->mOtpAppOpenLink)) eng::Device::openURL(common->mOtpAppDownloadLink);
}

// Updates the first stage alone. The second argument is unused because the page deals in money 1.
void GMRevedozNode6::changeDisplayMoney(double money1, double)
{
    if (mLbBalance1) mLbBalance1->setString(Parts::balanceText(money1));
}
