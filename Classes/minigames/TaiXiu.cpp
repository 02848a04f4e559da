#include "Classes/minigames/TaiXiu.h"

#include "Classes/core/GMActionTextMoney.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMClippingText.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSendDataMiniGame.h"
#include "Classes/core/GMSupport.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/core/SFSConnectionMiniGame.h"
#include "Classes/screens/GMMenuMiniLayer.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/text/LabelBMFont.h"

#include <cmath>
#include <cstdio>

namespace {

// Every command the window registers, in the order it registers them.
const char* const kCodes[] = {
    CMD_TAIXIU_CHAT_HISTORY, CMD_TAIXIU_CHAT, CMD_TAIXIU_INFO, CMD_TAIXIU_UPDATE, CMD_TAIXIU_BET,
    CMD_TAIXIU_RESULT, EVENT_MONEY_TAI_XIU_NOTIFICATION, CMD_TAIXIU_RANKING, CMD_TAIXIU_HISTORY,
    CMD_TAIXIU_ROUND_DETAIL,
};

constexpr uint8_t kDisabledOpacity = 150;
constexpr double kShortFormFrom = 999999999;
constexpr float kPanelWidth = 760;
constexpr float kPanelHeight = 480;

eng::Sprite* frame(const char* name) { return GMDialogParts::sprite(TaiXiu::kSheet, name); }

eng::Label* label(const std::string& text, float size, eng::Node* parent, const eng::Vec2& at, int z = 0)
{
    eng::Label* made = eng::Label::createWithTTF(text, kFontSystem3Bold, size);
    if (!made) return nullptr;
    made->setPosition(at);
    parent->addChild(made, z);
    return made;
}

std::string seconds2(int seconds)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", seconds);
    return text;
}

eng::Vec2 centreOf(eng::Node* node)
{
    const eng::Size size = node->getContentSize();
    return eng::Vec2(size.width * 0.5f, size.height * 0.5f);
}

}  // namespace

TaiXiu* TaiXiu::make()
{
    auto* window = new TaiXiu();
    window->autorelease();
    return window;
}

void TaiXiu::registerInRegistry()
{
    GMRegistry::getInstance()->setMiniGameFactory(kNameMiniTaiXiu, [] { return static_cast<eng::Node*>(TaiXiu::make()); });
}

std::string TaiXiu::sessionText(double session)
{
    char text[40];
    std::snprintf(text, sizeof text, "#%.0f", std::isfinite(session) ? std::trunc(session) : 0.0);
    return text;
}

std::string TaiXiu::balanceText(double balance)
{
    return balance < kShortFormFrom ? GMCommon::addDot(balance) : GMCommon::convertMoney(balance);
}

void TaiXiu::initLoadingPlist()
{
    mListPlist.push_back(kSheet);
    mListPlist.push_back(kSheetAnimations);
}

// ---- building ----

void TaiXiu::buildWindow()
{
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    mPanel = frame("tx_bg.png");
    mPanel->setName(kNamePanel);
    mPanel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    mPanel->setPosition(visible.width * 0.5f + 140, visible.height * 0.5f + 40);
    addChild(mPanel);
    const eng::Size size = mPanel->getContentSize().width > 0 ? mPanel->getContentSize() : eng::Size(kPanelWidth, kPanelHeight);
    const float w = size.width, h = size.height;

    mBanner = GMClippingText::create();
    if (mBanner) {
        mBanner->initWithSpriteBG(GMDialogParts::sprite(TaiXiu::kSheet, "sg_thongbao.png"));
        mBanner->setPosition(w * 0.5f, h + 20);
        mBanner->setVisible(false);
        mPanel->addChild(mBanner);
    }

    eng::Sprite* logo = frame("tx_logo.png");
    logo->setPosition(w * 0.5f, h - 20);
    mPanel->addChild(logo, 1);
    GMButtonFrame* close = GMButtonFrame::create(kSheet, "tx_close.png");
    close->setPosition(eng::Vec2(w - 30, h - 30));
    close->addTouchEventListener([this](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::ENDED) Close();
    });
    close->setName("tx_close");
    mPanel->addChild(close, 2);
    for (int i = 1; i <= 4; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "tx_btn%d.png", i);
        GMButtonFrame* button = GMButtonFrame::create(kSheet, name);
        button->setPosition(eng::Vec2(40, h - 60 - 70 * (i - 1)));
        if (i == 4) button->setZoomScale(0.05f);
        std::snprintf(name, sizeof name, "tx_btn%d", i);
        button->setName(name);
        mPanel->addChild(button, 2);
    }

    // The bowl area with the bowl, its rest marker and the timer.
    mBowlArea = frame("tx_bat_bg3.png");
    mBowlArea->setPosition(w * 0.5f, h * 0.5f + 10);
    mPanel->addChild(mBowlArea, 5);
    const eng::Vec2 bowlCentre = centreOf(mBowlArea);
    mBowl = frame("tx_bat3.png");
    mBowl->setPosition(bowlCentre);
    mBowl->setVisible(false);
    mBowlArea->addChild(mBowl, 10);
    mBowlRest = frame("tx_bat.png");
    mBowlRest->setPosition(bowlCentre);
    mBowlRest->setVisible(false);
    mBowlArea->addChild(mBowlRest, 9);
    mTimerLabel = eng::LabelBMFont::create("0", kBitmapFont);
    if (mTimerLabel) {
        mTimerLabel->setName(kNameTimer);
        mTimerLabel->setScale(0.8f);
        mTimerLabel->setPosition(bowlCentre);
        mTimerLabel->setVisible(false);
        mBowlArea->addChild(mTimerLabel, 30);
    }

    // Pots, balance and bettor counts.
    mPotTai = label("0", 30, mPanel, eng::Vec2(130, h - 110), 3);
    mPotXiu = label("0", 30, mPanel, eng::Vec2(w - 130, h - 110), 3);
    mCoinFrame = frame("tx_bg_money.png");
    mCoinFrame->setPosition(w * 0.5f, 36);
    mCoinFrame->setVisible(false);
    mPanel->addChild(mCoinFrame, 3);
    mCoinIcon = GMDialogParts::sprite(kKeyGameData, "mini_coin_a_b.png");
    mCoinIcon->setPosition(28, mCoinFrame->getContentSize().height * 0.5f);
    mCoinFrame->addChild(mCoinIcon);
    mShownBalance = GMCommon::getInstance()->mMe.mMoney1;
    mBalanceLabel = label(balanceText(mShownBalance), 24, mPanel, eng::Vec2(w * 0.5f + 16, 36), 4);
    if (mBalanceLabel) mBalanceLabel->setColor(eng::Color3B(255, 248, 169));
    mCountTai = label("(0)", 20, mPanel, eng::Vec2(140, h - 145), 3);
    mCountXiu = label("(0)", 20, mPanel, eng::Vec2(w - 120, h - 145), 3);
    for (eng::Label* count : {mCountTai, mCountXiu}) {
        if (!count) continue;
        eng::Sprite* icon = frame("tx_friend_small.png");
        icon->setPosition(count->getPosition() - eng::Vec2(40, 0));
        mPanel->addChild(icon, 3);
    }

    // Peek toggle, amount fields, own bets, session.
    mPeekToggle = GMButtonFrame::create(kSheet, "tx_btn_nan2.png");
    mPeekToggle->setPosition(eng::Vec2(w * 0.5f - 190, 110));
    mPeekToggle->setName("tx_peek");
    mPanel->addChild(mPeekToggle, 3);
    for (bool tai : {true, false}) {
        GMButtonFrameWithLabel* field = GMButtonFrameWithLabel::create(kSheet, "bg_input.png");
        field->setTitleText("0");
        field->setTitleFontSize(30);
        field->setPosition(eng::Vec2(tai ? 130 : w - 130, 130));
        field->setName(tai ? "tx_amount_tai" : "tx_amount_xiu");
        mPanel->addChild(field, 3);
        (tai ? mAmountTai : mAmountXiu) = field;
        (tai ? mOwnBetTai : mOwnBetXiu) = label("0", 22, mPanel, eng::Vec2(tai ? 130 : w - 130, 84), 3);
    }
    mSessionLabel = label("#0", 22, mPanel, eng::Vec2(w * 0.5f, h - 60), 3);
    if (mSessionLabel) mSessionLabel->setName(kNameSession);

    // Waiting time and total, both hidden, in the bowl area.
    mWaitBackground = frame("tx_bgr_time.png");
    mWaitBackground->setPosition(bowlCentre + eng::Vec2(0, 110));
    mWaitBackground->setVisible(false);
    mBowlArea->addChild(mWaitBackground, 20);
    mWaitLabel = label("00:00", 24, mBowlArea, mWaitBackground->getPosition(), 21);
    if (mWaitLabel) {
        mWaitLabel->setName(kNameWaitTime);
        mWaitLabel->setVisible(false);
    }
    mTotalBackground = frame("tx_bg_timer.png");
    mTotalBackground->setPosition(bowlCentre + eng::Vec2(0, -110));
    mTotalBackground->setVisible(false);
    mBowlArea->addChild(mTotalBackground, 20);
    mTotalLabel = label("0", 26, mBowlArea, mTotalBackground->getPosition(), 21);
    if (mTotalLabel) mTotalLabel->setVisible(false);

    // The dice stage.
    eng::Sprite* root = frame("tx_animation_root.png");
    root->setContentSize(eng::Size(282, 282));
    root->setPosition(bowlCentre);
    mBowlArea->addChild(root, 6);
    mDiceStage = root;
    mTossSprite = GMDialogParts::sprite(kSheetAnimations, "tx_animation_root2.png");
    mTossSprite->setPosition(centreOf(root));
    mTossSprite->setVisible(false);
    root->addChild(mTossSprite, 99);
    const float turns[3] = {-46.63f, 43.93f, -2.78f};
    const eng::Vec2 places[3] = {{-40, 30}, {40, 30}, {0, -40}};
    for (int i = 0; i < 3; ++i) {
        eng::Sprite* die = frame("tx_xx1.png");
        eng::Sprite* shadow = frame("tx_xx0.png");
        shadow->setPosition(centreOf(die));
        die->addChild(shadow, -1);
        die->setPosition(centreOf(root) + places[i]);
        die->setScale(0.55f);
        die->setRotation(turns[i]);
        die->setVisible(false);
        root->addChild(die, 10);
        mDice[i] = die;
    }

    // The currency switch, in the bowl area.
    mCurrencyButton = GMButtonFrame::create(kKeyGameData, "mini_coin_a_a.png");
    mCurrencyButton->setPosition(bowlCentre + eng::Vec2(150, -120));
    mCurrencyButton->setName("tx_currency");
    mBowlArea->addChild(mCurrencyButton, 2);
    mCurrencyMark = frame("tx_money_on.png");
    mCurrencyMark->setPosition(mCurrencyButton->getPosition());
    mBowlArea->addChild(mCurrencyMark, 1);

    hideBgKey();

    mWinEffect = frame("tx_win_effect.png");
    mWinEffect->setPosition(bowlCentre);
    mWinEffect->setVisible(false);
    mBowlArea->addChild(mWinEffect, 4);
    mWinEffect->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::RotateTo::create(3.0f, 180.0f), eng::RotateTo::create(3.0f, 360.0f))));

    mButtonTai = GMButtonFrame::create(kSheet, "tx_tai1.png");
    mButtonTai->setPosition(eng::Vec2(130, h * 0.5f + 10));
    mButtonTai->setName("tx_tai");
    mPanel->addChild(mButtonTai, 3);
    mButtonXiu = GMButtonFrame::create(kSheet, "tx_xiu1.png");
    mButtonXiu->setPosition(eng::Vec2(w - 130, h * 0.5f + 10));
    mButtonXiu->setName("tx_xiu");
    mPanel->addChild(mButtonXiu, 3);
}

void TaiXiu::loadFinish()
{
    buildWindow();
    MiniGameManager* manager = MiniGameManager::getInstance();
    manager->addEventTouchMiniGame(this);
    addTouchMoveListerner(mPanel);
    manager->changeZOrderMiniGame(this);
    registerGMEvent(getGMSceneTarget());
    GMSendDataMiniGame::getInstance()->subcribe(kGameName, mRoom);
    manager->setNeedSubscribeTaiXiu(false);
}

// ---- handlers, subscription and close ----

void TaiXiu::registerGMEvent(GMBaseScene* scene)
{
    if (!scene) return;
    scene->addGMEvent(CMD_TAIXIU_INFO, [this](GMJsonMessage m) { ResponseTaiXuINfo(m); });
    scene->addGMEvent(CMD_TAIXIU_UPDATE, [this](GMJsonMessage m) { ResponseUpdateTaXuu(m); });
}

void TaiXiu::removeAllGMEvent(GMBaseScene* scene)
{
    if (!scene) return;
    for (const char* code : kCodes) scene->removeGMEvent(code);
}

void TaiXiu::Close()
{
    if (GMCommon::getInstance()->mTaiXiuOnTop) {
        if (mPanel) mPanel->setVisible(false);
        return;
    }
    forceClose();
}

void TaiXiu::forceClose()
{
    GMSendDataMiniGame::getInstance()->unSubcribe(kGameName, mRoom);
    BaseMiniGame::Close();
}

void TaiXiu::subscribeRequest()
{
    MiniGameManager* manager = MiniGameManager::getInstance();
    if (GMCommon::getInstance()->mTaiXiuOnTop && !manager->getNeedSubscribeTaiXiu()) {
        if (mPanel) mPanel->setVisible(true);
        return;
    }
    GMSendDataMiniGame::getInstance()->subcribe(kGameName, mRoom);
    manager->setNeedSubscribeTaiXiu(false);
}

void TaiXiu::updateMoneyFromGs(double, double) { updateDisplayMyMoney(); }

void TaiXiu::updateDisplayMyMoney()
{
    if (!mBalanceLabel) return;
    const GM_ME_Data& me = GMCommon::getInstance()->mMe;
    const double balance = mMoney1Room ? me.mMoney1 : me.mMoney2;
    mBalanceLabel->stopAllActions();
    if (GMActionTextMoney* count = GMActionTextMoney::create(0.3f, mShownBalance, balance, balance >= kShortFormFrom))
        mBalanceLabel->runAction(count);
    mShownBalance = balance;
}

void TaiXiu::showGMToast(const std::string& text)
{
    if (GMBaseScene* scene = getGMSceneTarget()) scene->showGMToast(text);
}

double TaiXiu::getCurrentMoney() const { return BaseMiniGame::getMaxBetMiniGame(mMoney1Room); }

// ---- the news banner ----

void TaiXiu::runServerMess_Slide()
{
    if (!mBanner || !GMSupport::getInstance()->IsEnalbeDThuong()) return;
    mBanner->setVisible(true);
    mBanner->runWithText(GMCommon::getInstance()->getServerMessageSlide());
}

void TaiXiu::onGMEventClippingText()
{
    if (!mBanner || !GMSupport::getInstance()->IsEnalbeDThuong() || GMClippingText::mVecData.empty()) return;
    mBanner->setVisible(true);
    mBanner->runWithData(GMClippingText::mVecData);
}

// ---- controls ----

void TaiXiu::setSideEnabled(bool tai, bool enabled)
{
    GMButtonFrameWithLabel* field = tai ? mAmountTai : mAmountXiu;
    GMButtonFrame* button = tai ? mButtonTai : mButtonXiu;
    if (field) {
        field->setEnabled(enabled);
        field->setOpacity(enabled ? 255 : kDisabledOpacity);
    }
    if (button) button->setEnabled(enabled);
}

void TaiXiu::setBetControls(bool enabled)
{
    setSideEnabled(true, enabled);
    setSideEnabled(false, enabled);
}

void TaiXiu::hideBgKey()
{
    if (mKeypad) mKeypad->setVisible(false);
    if (mAmountTai) mAmountTai->setTitleText("0");
    if (mAmountXiu) mAmountXiu->setTitleText("0");
    mStake = 0;
}

void TaiXiu::doCloseDia()
{
    if (!mBowl || !mBowlRest) return;
    mBowl->setTag(-1);
    mBowl->stopAllActions();
    eng::Action* back = eng::MoveTo::create(0.2f, mBowlRest->getPosition());
    back->setTag(kTagBowlClose);
    mBowl->runAction(back);
    if (mTotalLabel) mTotalLabel->setVisible(false);
    if (mTotalBackground) mTotalBackground->setVisible(false);
}

void TaiXiu::setLauncherTime(int seconds)
{
    if (GMMenuMiniLayer* launcher = MiniGameManager::getInstance()->getGMMenuMiniLayer()) launcher->setTaiXiuTime(seconds);
}

void TaiXiu::pulse(eng::Node* node)
{
    if (!node) return;
    node->stopAllActions();
    node->setScale(1.0f);
    node->runAction(eng::Sequence::create(eng::ScaleTo::create(0.05f, 1.2f), eng::ScaleTo::create(0.05f, 1.0f)));
}

// ---- the information message ----

void TaiXiu::ResponseTaiXuINfo(const GMJsonMessage& message)
{
    GMBaseScene* scene = getGMSceneTarget();
    if (scene && mFirstShowPending) {
        scene->hidenDialogWaitingMiniGame();
        setVisible(true);
        mFirstShowPending = false;
        if (mCurrencyButton) mCurrencyButton->setOpacity(200);
    }
    mPendingPrize1 = mPendingPrize2 = 0;
    if (mResultWaiting) GMSendData::getInstance()->requestCurrentMoney();
    if (!message.getSuccess()) return;

    GMJsonMessageData fields(message.readDataReceiver());
    const int room = fields.readInt();
    mSession1 = fields.readDouble();
    mSession2 = fields.readDouble();
    mInfoSeconds = fields.readInt();
    mBettingOpen = fields.readBool2();
    const std::string ownBets = fields.readUTF();
    const std::string history = fields.readUTF();
    (void)history;  // the history dots read it (result Part)
    eng::log("ResponseTaiXuINfo");
    mRoom = room;

    for (GMButtonFrame* button : {mButtonTai, mButtonXiu})
        if (button) button->stopAllActions();
    if (mButtonTai) mButtonTai->loadFrameTextureNormal(kSheet, "tx_tai1.png");
    if (mButtonXiu) mButtonXiu->loadFrameTextureNormal(kSheet, "tx_xiu1.png");
    if (mBowl) {
        mBowl->stopAllActions();
        mBowl->setVisible(false);
        if (mBowlRest) mBowl->setPosition(mBowlRest->getPosition());
    }
    if (mWinEffect) mWinEffect->setVisible(false);

    const std::vector<std::string> bets = GMCommon::splitString(ownBets, ",");
    for (int i = 0; i < 4; ++i) mOwnBets[i] = bets.size() >= 4 ? GMCommon::strTodouble(bets[i]) : 0;

    mServerSeconds = mInfoSeconds;
    if (mBettingOpen) {
        setBetControls(true);
        mCountdown = mInfoSeconds;
        mResultWaiting = false;
        if (mTimerLabel) mTimerLabel->setString(seconds2(mInfoSeconds));
        mClockRestartPending = false;
        updateRunTime();
    } else {
        setBetControls(false);
        setLauncherTime(0);
    }

    if (mCurrencyButton && mCurrencyButton->getOpacity() != 255) {
        mCurrencyButton->setOpacity(255);
        mCurrencyButton->setEnabled(true);
        mMoney1Room = mRoom == 0;
        mCurrencyButton->loadFrameTextureNormal(kKeyGameData, mMoney1Room ? "mini_coin_a_a.png" : "mini_coin_b_a.png");
        if (mCoinIcon) {
            if (eng::SpriteFrame* icon = GMImageManager::getInstance()->spriteFrame(
                    kKeyGameData, mMoney1Room ? "mini_coin_a_b.png" : "mini_coin_b_b.png"))
                mCoinIcon->setSpriteFrame(icon);
        }
        const GM_ME_Data& me = GMCommon::getInstance()->mMe;
        mShownBalance = mMoney1Room ? me.mMoney1 : me.mMoney2;
        if (mBalanceLabel) {
            mBalanceLabel->stopAllActions();
            mBalanceLabel->setString(balanceText(mShownBalance));
        }
    }

    const double ownTai = mRoom == 0 ? mOwnBets[0] : mOwnBets[2];
    const double ownXiu = mRoom == 0 ? mOwnBets[1] : mOwnBets[3];
    if (mOwnBetTai) mOwnBetTai->setString(mRoom == 0 ? GMCommon::addDot(ownTai) : GMCommon::doubleToStr(ownTai));
    if (mOwnBetXiu) mOwnBetXiu->setString(mRoom == 0 ? GMCommon::addDot(ownXiu) : GMCommon::doubleToStr(ownXiu));
    if (ownTai > 0) {
        setSideEnabled(true, true);
        setSideEnabled(false, false);
    }
    if (ownXiu > 0) {
        setSideEnabled(false, true);
        setSideEnabled(true, false);
    }

    for (eng::Label* pot : {mPotTai, mPotXiu, mCountTai, mCountXiu})
        if (pot) pot->setString("0");
    mLastPot[0] = mLastPot[1] = 0;
    mLastCount[0] = mLastCount[1] = 0;
    mUnchanged[0] = mUnchanged[1] = 0;

    mCurrentSession = mMoney1Room ? mSession1 : mSession2;
    if (mSessionLabel) mSessionLabel->setString(sessionText(mCurrentSession));
}

// ---- the update message ----

void TaiXiu::showPot(bool tai, double pot, int count, int seconds, bool bettingOpen)
{
    const int side = tai ? 0 : 1;
    eng::Label* potLabel = tai ? mPotTai : mPotXiu;
    eng::Label* countLabel = tai ? mCountTai : mCountXiu;
    if (countLabel) countLabel->setString("(" + GMCommon::addDot(double(count)) + ")");
    if (potLabel) potLabel->setString(GMCommon::addDot(pot));
    if (pot != mLastPot[side]) {
        pulse(potLabel);
        mLastPot[side] = pot;
        mUnchanged[side] = 0;
    } else {
        ++mUnchanged[side];
        // A pot that stands still still beats now and then while betting runs.
        if (mUnchanged[side] > 2 && seconds >= 5 && bettingOpen && pot > 0) {
            pulse(potLabel);
            mUnchanged[side] = 0;
        }
    }
    if (count != mLastCount[side]) {
        pulse(countLabel);
        mLastCount[side] = count;
    }
}

void TaiXiu::ResponseUpdateTaXuu(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData fields(message.readDataReceiver());
    const int seconds = fields.readInt();
    const bool bettingOpen = fields.readBool2();
    const double potTai = fields.readDouble();
    const int countTai = fields.readInt();
    const double potXiu = fields.readDouble();
    const int countXiu = fields.readInt();
    const int phase = fields.readInt();
    mServerSeconds = seconds;

    if (phase == 1) {
        for (eng::Node* node : std::initializer_list<eng::Node*>{mWaitLabel, mWaitBackground, mTotalLabel, mTotalBackground,
                                                                 mDice[0], mDice[1], mDice[2]})
            if (node) node->setVisible(false);
        if (mTimerLabel) mTimerLabel->setVisible(true);
        if (std::abs(mCountdown - mServerSeconds) > 1) mCountdown = mServerSeconds;
        if (mClockRestartPending) {
            mCountdown = mServerSeconds;
            updateRunTime();
        }
    } else if (phase == 2) {
        setBetControls(false);
        hideBgKey();
    } else if (phase >= 3) {
        if (mWaitLabel) {
            mWaitLabel->setString((seconds < 10 ? "00:0" : "00:") + std::to_string(seconds));
            mWaitLabel->setVisible(true);
        }
        if (mWaitBackground) mWaitBackground->setVisible(true);
        if (seconds < 1) doCloseDia();
        if (mTimerLabel) mTimerLabel->setVisible(false);
        setBetControls(false);
        hideBgKey();
    }
    showPot(true, potTai, countTai, seconds, bettingOpen);
    showPot(false, potXiu, countXiu, seconds, bettingOpen);
}

// ---- the one-second clock ----

void TaiXiu::updateRunTime()
{
    stopAllActions();
    runAction(eng::Sequence::create(eng::DelayTime::create(kTickSeconds), eng::CallFunc::create([this] { tick(); })));
}

void TaiXiu::tick()
{
    if (mCountdown < 1) {
        // The stored result is shown here once its Part is built; the clock ends either way.
        return;
    }
    --mCountdown;
    if (mBettingOpen && std::abs(mServerSeconds - mCountdown) > kWatchdogSeconds &&
        SFSConnectionMiniGame::getInstance()->isConnected()) {
        mClockRestartPending = true;
        SFSConnectionMiniGame::getInstance()->setIsLogin(false);
        MiniGameManager::getInstance()->setNeedSubscribeTaiXiu(true);
        GMExtensionResponse::getInstance()->onExtensionResponse(GMJsonMessage(EVENT_CONNECT_LOST));
        return;
    }
    if (mTimerLabel) mTimerLabel->setString(seconds2(mCountdown));
    if (mCountdown <= kLastBetSecond) {
        setBetControls(false);
        hideBgKey();
    }
    setLauncherTime(mCountdown);
    updateRunTime();
}
