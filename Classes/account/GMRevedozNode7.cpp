/*
 * Previews how much money 2 an amount of money 1 gives and leaves the conversion itself to the
 * server. The typed text passes through readAmount into mMoneyCurrDisplay, and getXuByCa
 * multiplies that by mScale2Money for the result label. cbButtonQuick repeats the reading, checks
 * the amount against the balance held in GMCommon and sends the request. The reply arrives through
 * the listener set in onEnter, which passes the new balances to GMCommon and then empties the
 * form.
 */
#include "Classes/account/GMRevedozNode7.h"

#include "Classes/core/GMMoneyText.h"
#include "Classes/account/DebugRevedoz.h"
#include "Classes/account/GMAccountPanelParts.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMOwnMoney.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSendData.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMButtonUtils.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMInputRow.h"
#include "engine/text/Label.h"
#include "engine/ui/EditBox.h"

using Parts = GMAccountPanelParts;

namespace {

constexpr float kCentreX = 656.5f;
constexpr float kBoxY = 340;

}  // namespace

GMRevedozNode7* GMRevedozNode7::create()
{
    auto* page = new GMRevedozNode7();
    return eng::autoreleaseIfInitialized(page, page->init());
}

bool GMRevedozNode7::init()
{
    if (!GMKkaklotBaseNode::init()) return false;
    // Must be set before the setMoneyXu(0) at the end of init, which prints this rate in the
    // result label.
    mScale2Money = DebugRevedoz::kScaleStranferBOM_TO_MIN;
    mEditAmount = GMInputRow::add(this, kKeyRes, "res_bg_input_new2.png", kCentreX, kBoxY, 20, 28, 12,
                                  Parts::cash("change_money_holder"), this);
    // Half the width of the input row, used to line the labels up with its edges. 225 stands in
    // when there is no box, which puts the edges at 431.5 and 881.5.
    float half = 225;
    if (mEditAmount) {
        mEditAmount->setInputMode(eng::ui::EditBox::InputMode::NUMERIC);
        mEditAmount->setFontColor(eng::Color4B(255, 242, 99, 255));
        mEditAmount->setPlaceholderFontColor(eng::Color4B(167, 160, 104, 255));
        if (mEditAmount->getParent()) half = mEditAmount->getParent()->getContentSize().width / 2;
    }
    Parts::addLeftLabel(this, Parts::cash("revedoz_012"), 28, eng::Vec2(kCentreX - half, kBoxY + 100));
    mLbMoney1 = Parts::addBalance(this, 28, eng::Vec2(kCentreX + half, kBoxY + 100));
    Parts::addLeftLabel(this, Parts::cash("revedoz_013"), 28, eng::Vec2(kCentreX - half, kBoxY - 100));
    mLbResult = GMDialogParts::label("", kFontSystem3Medium, 28);
    // Anchored at its right end, so the text grows to the left and stays within the row's edge
    // however long the number gets.
    mLbResult->setAnchorPoint(eng::Vec2(1, 0.5f));
    mLbResult->setPosition(kCentreX + half, kBoxY - 100);
    addChild(mLbResult);

    mBtnConfirm = GMButtonUtils::getInstance()->createConfirm2();
    if (mBtnConfirm) {
        mBtnConfirm->setPosition(eng::Vec2(kCentreX, 100));
        addChild(mBtnConfirm);
        GMDialogParts::onPress(mBtnConfirm, [this] { cbButtonQuick(); });
    }
    setMoneyCa(GMCommon::getInstance()->mMe.mMoney1);
    setMoneyXu(0);
    return true;
}

void GMRevedozNode7::onEnter()
{
    GMKkaklotBaseNode::onEnter();
    if (mScene)
        mScene->addGMEvent(CMD_EXCHANGE_CURRENCY, [this](const GMJsonMessage& m) { onGMEventChangeRocaToXu(m); });
}

void GMRevedozNode7::setVisible(bool visible)
{
    GMKkaklotBaseNode::setVisible(visible);
    if (!visible) return;
    // The login reply may have set another rate since the page was built.
    mScale2Money = DebugRevedoz::kScaleStranferBOM_TO_MIN;
    setMoneyCa(GMCommon::getInstance()->mMe.mMoney1);
    // The last amount read survives hiding, so it is priced again here: 200 kept from before shows
    // 600 once the rate is 3. With 0 kept, the rate line appears.
    setMoneyXu(getXuByCa(mMoneyCurrDisplay));
}

void GMRevedozNode7::setMoneyCa(double money1)
{
    if (mLbMoney1) mLbMoney1->setString(GMCommon::addDot(money1) + " " + Parts::general("mney_boom"));
}

void GMRevedozNode7::setMoneyXu(double money2)
{
    if (!mLbResult) return;
    // Zero means that no amount is entered, so the label falls back to the rate instead of showing
    // a result of 0.
    if (money2 <= 0) {
        mLbResult->setString(Parts::general("mney_boom") + " * " + std::to_string(mScale2Money));
        return;
    }
    const std::string amount = moneyText(money2, 99999999 + 1.0);
    mLbResult->setString(amount + " " + Parts::general("mney_xu"));
}

// The second balance is ignored because this page shows only what is left of money 1.
void GMRevedozNode7::changeDisplayMoney(double money1, double) { setMoneyCa(money1); }

void GMRevedozNode7::editBoxEditingDidBegin(eng::ui::EditBox* editBox)
{
    if (editBox == mEditAmount) mEditAmount->setPlaceHolder("");
}

double GMRevedozNode7::readAmount()
{
    const auto amount = Parts::typedAmount(mEditAmount ? mEditAmount->getText() : "");
    // A typed 0 is treated like unreadable text: the box is emptied and 0 is returned, which
    // callers take as "no amount".
    if (!amount || *amount <= 0) {
        if (mEditAmount) mEditAmount->setText("");
        return 0;
    }
    return *amount;
}

void GMRevedozNode7::clearAmount()
{
    mMoneyCurrDisplay = 0;
    if (mEditAmount) mEditAmount->setText("");
    setMoneyXu(0);
}

void GMRevedozNode7::editBoxReturn(eng::ui::EditBox* editBox)
{
    if (editBox != mEditAmount) return;
    // Only the preview changes here; nothing is sent until the button is pressed, and the box is
    // read again then.
    mMoneyCurrDisplay = readAmount();
    setMoneyXu(getXuByCa(mMoneyCurrDisplay));
}

void GMRevedozNode7::cbButtonQuick()
{
    if (!mScene) return;
    // What the player sees is what is converted: the box as it stands, at the rate of now.
    mScale2Money = DebugRevedoz::kScaleStranferBOM_TO_MIN;
    mMoneyCurrDisplay = readAmount();
    setMoneyXu(getXuByCa(mMoneyCurrDisplay));
    const double amount = mMoneyCurrDisplay;
    const double money1 = GMCommon::getInstance()->mMe.mMoney1;
    const std::string name1 = Parts::general("mney_boom");
    // The order of the checks picks the message: no amount first, then an empty balance, then an
    // amount that is too large. In this first case readAmount has already emptied the box.
    if (amount <= 0) {
        mScene->showGMToast(Parts::cash("change_money_err1"));
        return;
    }
    if (money1 <= 0) {
        std::string text = Parts::cash("change_money_err0");
        GMCommon::replaceString(text, "#", name1);
        mScene->showGMToast(text);
        return;
    }
    // Equality passes: with a balance of 1000, an amount of 1000 is sent, while 1500 is refused
    // with the balance in the toast and the form cleared.
    if (amount > money1) {
        mScene->showGMToast(Parts::cash("change_money_err2") + " " + GMCommon::addDot(money1) + " " + name1);
        clearAmount();
        return;
    }
    // No reserve stays back here: the whole of money 1 may be converted.
    GMSendData::getInstance()->requestChangeRocaToXu(amount);
    mScene->showDialogWaiting(true);
}

void GMRevedozNode7::onGMEventChangeRocaToXu(const GMJsonMessage& message)
{
    if (!mScene) return;
    // Runs before the result is looked at, so the waiting dialog opened by cbButtonQuick goes away
    // on failure too.
    mScene->forceCloseAllDialog();
    if (!message.getSuccess()) {
        mScene->showGMToast(message.readDataReceiver());
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    // The fields are read in sequence, so the user id has to be taken before the pair of balances.
    const double userId = data.readDouble();
    GMCommon* common = GMCommon::getInstance();
    const GMOwnMoney::Balances balances = GMOwnMoney::nextPair(data);
    const double money1 = balances.money1, money2 = balances.money2;
    if (userId != common->mMe.mUserID) return;
    // Both differences need the old balances, so they are taken before notificationUpdateMoney.
    // Going from 1000 and 50 to 700 and 650 reports 300 spent and 600 received.
    const double spent = common->mMe.mMoney1 - money1;
    const double received = money2 - common->mMe.mMoney2;
    common->notificationUpdateMoney(money1, money2);
    std::string text = Parts::cash("change_money_success");
    GMCommon::replaceString(text, "#1", GMCommon::addDot(spent));
    GMCommon::replaceString(text, "#2", Parts::general("mney_boom"));
    GMCommon::replaceString(text, "#3", GMCommon::addDot(received));
    GMCommon::replaceString(text, "#4", Parts::general("mney_xu"));
    mScene->showGMToast(text);
    setMoneyCa(money1);
    clearAmount();
}
