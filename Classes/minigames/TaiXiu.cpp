/*
 * Runs a betting window for a dice round with two sides and two currency rooms. make attaches the
 * clock hooks, then loadFinish builds the nodes, registers the handlers and subscribes. The
 * information message resets the window to the state of the server's round, and update messages
 * then refresh pots, phase and time while the clock counts between them. A bet travels from a
 * side's button or field through the keypad to cbBtnOK, and labels and balance change when the
 * reply arrives. mRoom, mMoney1Room and the clock are shared by nearly all of these paths.
 */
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
#include "Classes/core/GMOwnMoney.h"
#include "Classes/core/GMSeparators.h"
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
#include "Classes/minigames/GMButtonNumberTaiXiu.h"
#include "Classes/minigames/MiniGameButtons.h"
#include "Classes/minigames/MiniGameHandlers.h"
#include "Classes/minigames/TaiXiuPopupGuide.h"
#include "Classes/minigames/TaiXiuPopupHistory.h"
#include "Classes/minigames/TaiXiuPopupRank.h"
#include "Classes/minigames/TaiXiuPopupRound.h"
#include "Classes/minigames/TaiXiuPopupSoiCau.h"
#include "Classes/minigames/TaiXiuHistory.h"
#include "Classes/minigames/TaiXiuKeypad.h"
#include "Classes/minigames/MiniRoundClock.h"
#include "Classes/minigames/MiniWindowParts.h"
#include "Classes/core/GMMoneyText.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Repeat.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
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

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <cstdio>

namespace {

// Must stay below 255: ResponseTaiXuINfo takes any other opacity of the currency button as the
// sign that the room's currency has to be set up.
constexpr uint8_t kDisabledOpacity = 150;

// Pads to two digits: 7 gives "07", while 120 stays "120".
std::string seconds2(int seconds)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", seconds);
    return text;
}

}  // namespace

TaiXiu* TaiXiu::make()
{
    auto* window = new TaiXiu();
    window->autorelease();
    // The hooks are in place before loadFinish has built any node, which is why they test the
    // timer label for null.
    window->attachClock();
    return window;
}

void TaiXiu::registerInRegistry()
{
    GMRegistry::getInstance()->setMiniGameFactory(kNameMiniTaiXiu, [] { return static_cast<eng::Node*>(TaiXiu::make()); });
}

std::string TaiXiu::sessionText(double session)
{
    char text[40];
    // Truncation comes first because "%.0f" rounds: 12345.9 gives "#12345", not "#12346". A value
    // that is not finite gives "#0", and snprintf cuts a text too long for the buffer.
    std::snprintf(text, sizeof text, "#%.0f", std::isfinite(session) ? std::trunc(session) : 0.0);
    return text;
}

std::string TaiXiu::balanceText(double balance) { return moneyText(balance, kBalanceShortFrom); }

void TaiXiu::initLoadingPlist()
{
    mListPlist.push_back(kSheet);
    mListPlist.push_back(kSheetAnimations);
}

// ---- building ----

void TaiXiu::buildWindow()
{
    // The node tree is made once, hidden parts included, and the message handlers then show, hide,
    // relabel or move its nodes. The panel stands 140 right of the centre and 40 above it: on a
    // 1280 x 720 screen that is (780, 400).
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    mPanel = GMDialogParts::sprite(kSheet, "tx_bg.png");
    mPanel->setName(kNamePanel);
    mPanel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    mPanel->setPosition(visible.width * 0.5f + 140, visible.height * 0.5f + 40);
    addChild(mPanel);
    // Nearly all positions below derive from w and h, so a panel picture without a width falls
    // back to the constants and does not pile the controls up in a corner.
    const eng::Size size = mPanel->getContentSize().width > 0 ? mPanel->getContentSize() : eng::Size(kPanelWidth, kPanelHeight);
    const float w = size.width, h = size.height;

    mBanner = GMClippingText::create();
    if (mBanner) {
        mBanner->initWithSpriteBG(GMDialogParts::sprite(kKeySelectGame, "sg_thongbao.png"));
        mBanner->setPosition(509.7f, 455.07f);
        mBanner->setVisible(false);
        mPanel->addChild(mBanner);
        // mVecData is shared by all banners. While it is empty, the four stock texts are used for
        // this banner alone and the shared list stays untouched.
        if (GMClippingText::mVecData.empty()) {
            GMCommon* common = GMCommon::getInstance();
            GMClippingTextData news;
            news.mText1 = common->getStringforKey("sys_messnew1");
            news.mText2 = common->getStringforKey("sys_messnew2");
            news.mText3 = common->getStringforKey("sys_messnew3");
            news.mText4 = common->getStringforKey("sys_messnew4");
            mBanner->runWithData({news});
        } else {
            mBanner->runWithData(GMClippingText::mVecData);
        }
    }

    eng::Sprite* logo = GMDialogParts::sprite(kSheet, "tx_logo.png");
    logo->setPosition(w * 0.5f, h - 20);
    mPanel->addChild(logo, 1);
    GMButtonFrame* close = GMButtonFrame::create(kSheet, "tx_close.png");
    close->setPosition(eng::Vec2(w - 30, h - 30));
    close->addTouchEventListener([this](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::ENDED) Close();
    });
    close->setName("tx_close");
    mPanel->addChild(close, 2);
    // The number i ties together the picture, the node name and the case in openPopupOfButton, so
    // renumbering a button touches all three. The centres fall at w - 310, w - 240, w - 170 and w
    // - 100.
    for (int i = 1; i <= 4; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "tx_btn%d.png", i);
        GMButtonFrame* button = GMButtonFrame::create(kSheet, name);
        // Along the top, right of the logo: the open chat panel covers the panel's left edge.
        button->setPosition(eng::Vec2(w - 310 + 70.0f * (i - 1), h - 40));
        if (i == 4) button->setZoomScale(0.05f);
        std::snprintf(name, sizeof name, "tx_btn%d", i);
        button->setName(name);
        button->addTouchEventListener([this, i](eng::Ref*, eng::ui::Widget::TouchEventType type) {
            if (type == eng::ui::Widget::TouchEventType::ENDED) openPopupOfButton(i);
        });
        mPanel->addChild(button, 2);
    }

    // The bowl area with the bowl, its rest marker and the timer.
    mBowlArea = GMDialogParts::sprite(kSheet, "tx_bat_bg3.png");
    mBowlArea->setPosition(w * 0.5f, h * 0.5f + 10);
    mPanel->addChild(mBowlArea, 5);
    // Nodes added to the bowl area are placed in its own coordinates, not the panel's. Their
    // z-orders make the scene work: the dice stage at 6 lies under the bowl at 10, and the timer
    // at 30 is drawn above both.
    const eng::Vec2 bowlCentre = MiniWindowParts::centreOf(mBowlArea);
    mBowl = GMDialogParts::sprite(kSheet, "tx_bat3.png");
    mBowl->setPosition(bowlCentre);
    mBowl->setVisible(false);
    mBowlArea->addChild(mBowl, 10);
    // Its position is the bowl's home: doCloseDia and ResponseTaiXuINfo read it to bring the bowl
    // back. Both sprites must therefore share one parent, or the coordinates would not match.
    mBowlRest = GMDialogParts::sprite(kSheet, "tx_bat.png");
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
    mPotTai = MiniWindowParts::label(mPanel, "0", kFontSystem3Bold, 30, eng::Vec2(130, h - 110), 3);
    mPotXiu = MiniWindowParts::label(mPanel, "0", kFontSystem3Bold, 30, eng::Vec2(w - 130, h - 110), 3);
    mCoinFrame = GMDialogParts::sprite(kSheet, "tx_bg_money.png");
    mCoinFrame->setPosition(w * 0.5f, 36);
    mCoinFrame->setVisible(false);
    mPanel->addChild(mCoinFrame, 3);
    mCoinIcon = GMDialogParts::sprite(kKeyGameData, "mini_coin_a_b.png");
    mCoinIcon->setPosition(28, mCoinFrame->getContentSize().height * 0.5f);
    mCoinFrame->addChild(mCoinIcon);
    // The window starts with the money-1 balance. ResponseTaiXuINfo replaces it once the server
    // has named the room.
    mShownBalance = GMCommon::getInstance()->mMe.mMoney1;
    mBalanceLabel = MiniWindowParts::label(mPanel, balanceText(mShownBalance), kFontSystem3Bold, 24, eng::Vec2(w * 0.5f + 16, 36), 4);
    if (mBalanceLabel) mBalanceLabel->setColor(eng::Color3B(255, 248, 169));
    mCountTai = MiniWindowParts::label(mPanel, "(0)", kFontSystem3Bold, 20, eng::Vec2(140, h - 145), 3);
    mCountXiu = MiniWindowParts::label(mPanel, "(0)", kFontSystem3Bold, 20, eng::Vec2(w - 120, h - 145), 3);
    for (eng::Label* count : {mCountTai, mCountXiu}) {
        if (!count) continue;
        eng::Sprite* icon = GMDialogParts::sprite(kSheet, "tx_friend_small.png");
        icon->setPosition(count->getPosition() - eng::Vec2(40, 0));
        mPanel->addChild(icon, 3);
    }

    // Peek toggle, amount fields, own bets, session.
    mPeekToggle = GMButtonFrame::create(kSheet, "tx_btn_nan2.png");
    // Below the row of history dots, left of the balance.
    mPeekToggle->setPosition(eng::Vec2(w * 0.5f - 190, 50));
    mPeekToggle->setName("tx_peek");
    mPeekToggle->addTouchEventListener([this](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::ENDED) togglePeek();
    });
    mPanel->addChild(mPeekToggle, 3);
    // One pass per side, mirrored at 130 from the left and right edges. The pass also stores the
    // pointers by which later code tells the sides apart.
    for (bool tai : {true, false}) {
        GMButtonFrameWithLabel* field = GMButtonFrameWithLabel::create(kSheet, "bg_input.png");
        field->setTitleFontPath(kFontSystem3Bold);
        field->setTitleFontSize(30);
        field->setTitleText("0");
        field->setPosition(eng::Vec2(tai ? 130 : w - 130, 250));
        field->setName(tai ? "tx_amount_tai" : "tx_amount_xiu");
        // The pointer is captured by value because field is a local of this pass. showBgKey
        // compares it with mAmountTai and mAmountXiu to find the side.
        field->addTouchEventListener([this, field](eng::Ref*, eng::ui::Widget::TouchEventType type) {
            if (type == eng::ui::Widget::TouchEventType::ENDED) showBgKey(field);
        });
        mPanel->addChild(field, 3);
        (tai ? mAmountTai : mAmountXiu) = field;
        (tai ? mOwnBetTai : mOwnBetXiu) = MiniWindowParts::label(mPanel, "0", kFontSystem3Bold, 22, eng::Vec2(tai ? 130 : w - 130, 205), 3);
    }
    mSessionLabel = MiniWindowParts::label(mPanel, "#0", kFontSystem3Bold, 22, eng::Vec2(w * 0.5f, h - 60), 3);
    if (mSessionLabel) mSessionLabel->setName(kNameSession);

    // Waiting time and total, both hidden, in the bowl area.
    mWaitBackground = GMDialogParts::sprite(kSheet, "tx_bgr_time.png");
    mWaitBackground->setPosition(bowlCentre + eng::Vec2(0, 110));
    mWaitBackground->setVisible(false);
    mBowlArea->addChild(mWaitBackground, 20);
    mWaitLabel = MiniWindowParts::label(mBowlArea, "00:00", kFontSystem3Bold, 24, mWaitBackground->getPosition(), 21);
    if (mWaitLabel) {
        mWaitLabel->setName(kNameWaitTime);
        mWaitLabel->setVisible(false);
    }
    mTotalBackground = GMDialogParts::sprite(kSheet, "tx_bg_timer.png");
    mTotalBackground->setPosition(bowlCentre + eng::Vec2(0, -110));
    mTotalBackground->setVisible(false);
    mBowlArea->addChild(mTotalBackground, 20);
    mTotalLabel = MiniWindowParts::label(mBowlArea, "0", kFontSystem3Bold, 26, mTotalBackground->getPosition(), 21);
    if (mTotalLabel) mTotalLabel->setVisible(false);

    // The dice stage.
    eng::Sprite* root = GMDialogParts::sprite(kSheet, "tx_animation_root.png");
    // The size is fixed before centreOf(root) is used, so the toss sprite and the dice do not
    // depend on the size of the picture.
    root->setContentSize(eng::Size(282, 282));
    root->setPosition(bowlCentre);
    mBowlArea->addChild(root, 6);
    mDiceStage = root;
    mTossSprite = GMDialogParts::sprite(kSheetAnimations, "tx_animation_root2.png");
    mTossSprite->setPosition(MiniWindowParts::centreOf(root));
    mTossSprite->setVisible(false);
    root->addChild(mTossSprite, 99);
    const float turns[3] = {-46.63f, 43.93f, -2.78f};
    // Offsets from the stage's centre: two dice above and one below, each with its own tilt from
    // turns.
    const eng::Vec2 places[3] = {{-40, 30}, {40, 30}, {0, -40}};
    for (int i = 0; i < 3; ++i) {
        eng::Sprite* die = GMDialogParts::sprite(kSheet, "tx_xx1.png");
        eng::Sprite* shadow = GMDialogParts::sprite(kSheet, "tx_xx0.png");
        shadow->setPosition(MiniWindowParts::centreOf(die));
        // As a child with z-order -1 the shadow is drawn behind its die, and it follows the die's
        // scale, turn and visibility without code of its own.
        die->addChild(shadow, -1);
        die->setPosition(MiniWindowParts::centreOf(root) + places[i]);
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
    mCurrencyButton->addTouchEventListener([this](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::ENDED) switchRoom();
    });
    mBowlArea->addChild(mCurrencyButton, 2);
    mCurrencyMark = GMDialogParts::sprite(kSheet, "tx_money_on.png");
    mCurrencyMark->setPosition(mCurrencyButton->getPosition());
    mBowlArea->addChild(mCurrencyMark, 1);

    mHistory.buildDots(mPanel, [this](eng::Node* dot) { cbLichSuPhien(dot); });
    // The keypad receives both amount fields, so it has to be created after the loop that makes
    // them. Its confirm key leads to cbBtnOK, and z-order 50 puts it above the panel's other
    // controls.
    TaiXiuKeypad::Hooks keys;
    keys.confirm = [this] { cbBtnOK(); };
    keys.toast = [this](const std::string& text) { showGMToast(text); };
    mKeypad = TaiXiuKeypad::create(w, mAmountTai, mAmountXiu, std::move(keys));
    if (mKeypad) mPanel->addChild(mKeypad, 50);
    hideBgKey();
    addTouchBowl();

    mWinEffect = GMDialogParts::sprite(kSheet, "tx_win_effect.png");
    mWinEffect->setPosition(bowlCentre);
    mWinEffect->setVisible(false);
    mBowlArea->addChild(mWinEffect, 4);
    // Two half turns of three seconds make one full turn in six. The action is started once here,
    // so making the sprite visible is enough to show it turning.
    mWinEffect->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::RotateTo::create(3.0f, 180.0f), eng::RotateTo::create(3.0f, 360.0f))));

    mButtonTai = GMButtonFrame::create(kSheet, "tx_tai1.png");
    mButtonTai->setPosition(eng::Vec2(130, h * 0.5f + 50));
    mButtonTai->setName("tx_tai");
    mButtonTai->addTouchEventListener([this](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::ENDED) showBgKey(mButtonTai);
    });
    mPanel->addChild(mButtonTai, 3);
    mButtonXiu = GMButtonFrame::create(kSheet, "tx_xiu1.png");
    mButtonXiu->setPosition(eng::Vec2(w - 130, h * 0.5f + 50));
    mButtonXiu->setName("tx_xiu");
    mButtonXiu->addTouchEventListener([this](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::ENDED) showBgKey(mButtonXiu);
    });
    mPanel->addChild(mButtonXiu, 3);

    initChatUI();
}

void TaiXiu::loadFinish()
{
    // The order matters: the handlers touch nodes, so the nodes come first, and the handlers are
    // registered before the subscription so that its reply finds them.
    buildWindow();
    MiniGameManager* manager = MiniGameManager::getInstance();
    manager->addEventTouchMiniGame(this);
    addTouchMoveListerner(mPanel);
    manager->changeZOrderMiniGame(this);
    registerGMEvent(getGMSceneTarget());
    GMSendDataMiniGame::getInstance()->subcribe(kGameName, mRoom);
    // The request has just been sent. Clearing the flag keeps a later subscribeRequest from
    // sending another one while the window is held on top.
    manager->setNeedSubscribeTaiXiu(false);
}

// ---- handlers, subscription and close ----

// Every command the window answers on the screen that holds it.
const MiniGameHandler<TaiXiu> kHandlers[] = {
    {CMD_TAIXIU_CHAT_HISTORY, &TaiXiu::ResponseTaiXiuChatHistory},
    {CMD_TAIXIU_CHAT, &TaiXiu::ResponseTaiXiuChat},
    {CMD_TAIXIU_INFO, &TaiXiu::ResponseTaiXuINfo},
    {CMD_TAIXIU_UPDATE, &TaiXiu::ResponseUpdateTaXuu},
    {CMD_TAIXIU_BET, &TaiXiu::ResponseBetTaiXuu},
    {CMD_TAIXIU_RESULT, &TaiXiu::ResponseResultTaiXiu},
    {EVENT_MONEY_TAI_XIU_NOTIFICATION, &TaiXiu::ResponseprixeTaiXiu},
    {CMD_TAIXIU_RANKING, &TaiXiu::ResponseRank},
    {CMD_TAIXIU_HISTORY, &TaiXiu::ResponseHistory},
    {CMD_TAIXIU_ROUND_DETAIL, &TaiXiu::ResponseDetailRound},
};

// Registering and removing walk the same table, so a command added to kHandlers is covered by
// both. The handlers are bound to this window and must not outlast it on the scene.
void TaiXiu::registerGMEvent(GMBaseScene* scene) { addMiniGameHandlers(scene, this, kHandlers); }

void TaiXiu::removeAllGMEvent(GMBaseScene* scene) { removeMiniGameHandlers(scene, kHandlers); }

void TaiXiu::Close()
{
    // While the window is held on top, closing hides the panel and keeps the subscription, so
    // handlers and clock go on. subscribeRequest brings the panel back.
    if (GMCommon::getInstance()->mTaiXiuOnTop) {
        if (mPanel) mPanel->setVisible(false);
        return;
    }
    forceClose();
}

void TaiXiu::forceClose()
{
    // Really ends the window, whatever mTaiXiuOnTop says. The base version of Close is named
    // explicitly, because a plain Close() would come back to the override above and might just
    // hide the panel.
    GMSendDataMiniGame::getInstance()->unSubcribe(kGameName, mRoom);
    BaseMiniGame::Close();
}

void TaiXiu::subscribeRequest()
{
    MiniGameManager* manager = MiniGameManager::getInstance();
    // A window that was only hidden still has its subscription, so showing the panel is enough. If
    // the manager's flag asks for a new subscription, the request is sent even in this mode.
    if (GMCommon::getInstance()->mTaiXiuOnTop && !manager->getNeedSubscribeTaiXiu()) {
        if (mPanel) mPanel->setVisible(true);
        return;
    }
    GMSendDataMiniGame::getInstance()->subcribe(kGameName, mRoom);
    manager->setNeedSubscribeTaiXiu(false);
}

// Both amounts are ignored: the display reads mMe, which must hold the new balances before this
// call.
void TaiXiu::updateMoneyFromGs(double, double) { updateDisplayMyMoney(); }

void TaiXiu::updateDisplayMyMoney()
{
    const GM_ME_Data& me = GMCommon::getInstance()->mMe;
    countBalance(mBalanceLabel, mShownBalance, mMoney1Room ? me.mMoney1 : me.mMoney2);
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
    // An empty list leaves the banner as it is, so a text already running is not replaced by
    // nothing.
    if (!mBanner || !GMSupport::getInstance()->IsEnalbeDThuong() || GMClippingText::mVecData.empty()) return;
    mBanner->setVisible(true);
    mBanner->runWithData(GMClippingText::mVecData);
}

// ---- controls ----

void TaiXiu::setSideEnabled(bool tai, bool enabled)
{
    // The field's enabled state is more than a look: showBgKey reads it to decide whether a tap on
    // the side's button may open the keypad. Field and button must therefore change together.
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
    // Treats both sides alike and knows nothing of stakes. A caller that opens betting for a
    // player who already has a stake must lock the opposite side afterwards, as ResponseTaiXuINfo
    // does.
    setSideEnabled(true, enabled);
    setSideEnabled(false, enabled);
}

void TaiXiu::hideBgKey()
{
    if (mKeypad) mKeypad->close();
}

void TaiXiu::doCloseDia()
{
    if (!mBowl || !mBowlRest) return;
    mBowl->setTag(-1);
    // A move still running would pull the bowl elsewhere, so it is stopped first. A repeated call
    // is harmless to the path: the bowl starts again from where it is and reaches its rest within
    // 0.2 seconds.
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
    // Stopping the old beat keeps two scale sequences from working against each other, and the
    // reset makes the new one start from normal size. This ends every action on the node and
    // assumes its normal scale is 1, so pass no node that breaks either.
    node->stopAllActions();
    node->setScale(1.0f);
    node->runAction(eng::Sequence::create(eng::ScaleTo::create(0.05f, 1.2f), eng::ScaleTo::create(0.05f, 1.0f)));
}

// ---- the information message ----

void TaiXiu::ResponseTaiXuINfo(const GMJsonMessage& message)
{
    // The opacity works as a flag here: a value other than 255 makes the currency block further
    // down run. On the first message nobody has tapped the switch, so the flag is set by hand.
    if (showOnFirstMessage() && mCurrencyButton) mCurrencyButton->setOpacity(200);
    // These steps stand before the success check, so they run for a refused reply too. If a result
    // was still waiting, the balance is asked for anew, since the pending prizes have just been
    // cleared.
    mPendingPrize1 = mPendingPrize2 = 0;
    if (mResultWaiting) GMSendData::getInstance()->requestCurrentMoney();
    if (!message.getSuccess()) return;

    GMJsonMessageData fields(message.readDataReceiver());
    // The reads follow the wire order. Both sessions are sent whatever the room is, and the
    // matching one is picked at the end, when mMoney1Room is up to date.
    const int room = fields.readInt();
    mSession1 = fields.readDouble();
    mSession2 = fields.readDouble();
    mInfoSeconds = fields.readInt();
    mBettingOpen = fields.readBool2();
    const std::string ownBets = fields.readUTF();
    const std::string history = fields.readUTF();
    eng::log("ResponseTaiXuINfo");
    mRoom = room;

    // Actions are stopped before the idle pictures are loaded, so that nothing left from the last
    // round changes them afterwards.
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
    // Entries 0 and 1 are the two sides in room 0, entries 2 and 3 those of the other room. With
    // fewer than four values all become 0, so old stakes are not mixed with new ones.
    for (int i = 0; i < 4; ++i) mOwnBets[i] = bets.size() >= 4 ? GMCommon::strTodouble(bets[i]) : 0;

    mClock.mServerSeconds = mInfoSeconds;
    if (mBettingOpen) {
        setBetControls(true);
        mClock.mCountdown = mInfoSeconds;
        // Betting is open, so a result stored earlier belongs to a finished round. Leaving the
        // flag set would play it when this countdown reaches zero.
        mResultWaiting = false;
        if (mTimerLabel) mTimerLabel->setString(seconds2(mInfoSeconds));
        // The stop flag is cleared and the countdown set before the clock restarts, so it starts
        // from the server's time.
        mClock.mStopped = false;
        updateRunTime();
    } else {
        setBetControls(false);
        setLauncherTime(0);
    }

    // Completes a room change. switchRoom only dims the button and sends the request; the currency
    // changes here, after the server has named the room, so picture, coin icon and balance switch
    // together. An information message without a pending change skips the block.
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
        setBalance(mBalanceLabel, mShownBalance, mMoney1Room ? me.mMoney1 : me.mMoney2);
    }

    // With "5000,0,0,200" room 0 shows 5000 and 0, and the other room shows 0 and 200.
    const double ownTai = mRoom == 0 ? mOwnBets[0] : mOwnBets[2];
    const double ownXiu = mRoom == 0 ? mOwnBets[1] : mOwnBets[3];
    if (mOwnBetTai) mOwnBetTai->setString(mRoom == 0 ? GMCommon::addDot(ownTai) : GMCommon::doubleToStr(ownTai));
    if (mOwnBetXiu) mOwnBetXiu->setString(mRoom == 0 ? GMCommon::addDot(ownXiu) : GMCommon::doubleToStr(ownXiu));
    // One stake ties the player to its side: the opposite one is locked, the same rule
    // ResponseBetTaiXuu applies after a new bet.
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
    // The remembered values go back to 0 along with the labels, so the first pot above 0 in the
    // next update counts as a change and beats.
    mLastPot[0] = mLastPot[1] = 0;
    mLastCount[0] = mLastCount[1] = 0;
    mUnchanged[0] = mUnchanged[1] = 0;

    readHistory(history);

    // Must come after the currency block, which may have changed mMoney1Room. This session is the
    // one cbBtnOK sends with a bet.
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
    // The comparison is with the last value shown for this side, so one side's pot can beat while
    // the other rests.
    if (pot != mLastPot[side]) {
        pulse(potLabel);
        mLastPot[side] = pot;
        mUnchanged[side] = 0;
    } else {
        // Counts updates in a row with the same pot. The third one brings a beat and sets the
        // count back to 0, so a steady pot beats on every third update, as long as 5 seconds or
        // more remain.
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
    // Kept apart from the local countdown: cbBtnOK sends this server time along with the bet.
    mClock.mServerSeconds = seconds;

    if (phase == 1) {
        // The element type is spelled out because the list mixes labels and sprites, from which
        // the compiler could not deduce a common type. The round is in its betting phase, so what
        // is left of the last result is hidden.
        for (eng::Node* node : std::initializer_list<eng::Node*>{mWaitLabel, mWaitBackground, mTotalLabel, mTotalBackground,
                                                                 mDice[0], mDice[1], mDice[2]})
            if (node) node->setVisible(false);
        if (mTimerLabel) mTimerLabel->setVisible(true);
        // Brings the local countdown back in line with the server's, since the clock runs on its
        // own between updates.
        mClock.resync(seconds);
    } else if (phase == 2) {
        // The keypad is closed along with the controls: one that was opened earlier would
        // otherwise still offer its confirm key.
        setBetControls(false);
        hideBgKey();
    } else if (phase >= 3) {
        if (mWaitLabel) {
            // The text has a fixed "00:" for minutes, so it expects less than a minute: 7 gives
            // "00:07" and 12 gives "00:12".
            mWaitLabel->setString((seconds < 10 ? "00:0" : "00:") + std::to_string(seconds));
            mWaitLabel->setVisible(true);
        }
        if (mWaitBackground) mWaitBackground->setVisible(true);
        // The wait is over, so the bowl goes home before the next betting phase begins.
        if (seconds < 1) doCloseDia();
        if (mTimerLabel) mTimerLabel->setVisible(false);
        setBetControls(false);
        hideBgKey();
    }
    // Runs in every phase. A phase below 1 matches no branch above and changes nothing but pots
    // and counts.
    showPot(true, potTai, countTai, seconds, bettingOpen);
    showPot(false, potXiu, countXiu, seconds, bettingOpen);
}

// ---- the one-second clock ----

void TaiXiu::updateRunTime() { mClock.restart(); }

void TaiXiu::attachClock()
{
    MiniRoundClock::Hooks hooks;
    hooks.guarded = [this] { return mBettingOpen; };
    // A result that came while the countdown was running is kept in mStoredResult and played at
    // zero. Without one waiting, zero does nothing here.
    hooks.atZero = [this] {
        if (!mResultWaiting) return;
        // Cleared before the call, so that the handler does not see the result as still waiting
        // and a second zero does not deliver it again.
        mResultWaiting = false;
        // The handler takes a reference. The copy keeps its message intact even if mStoredResult
        // is assigned during the call.
        const GMJsonMessage stored = mStoredResult;
        ResponseResultTaiXiu(stored);
    };
    hooks.counted = [this](int seconds) {
        if (mTimerLabel) mTimerLabel->setString(seconds2(seconds));
        // The local clock locks betting by itself, without waiting for the server's phase 2.
        // switchRoom uses the same limit.
        if (seconds <= kLastBetSecond) {
            setBetControls(false);
            hideBgKey();
        }
        setLauncherTime(seconds);
    };
    mClock.attach(this, std::move(hooks));
}

// ---- the keypad ----

void TaiXiu::showBgKey(eng::Node* tapped)
{
    // A tap on a side's button is passed on as a tap on its field, but only while that field is
    // enabled. Otherwise tapped stays the button, matches neither field below, and the keypad does
    // not open.
    if (tapped == mButtonTai && mAmountTai && mAmountTai->isEnabled()) tapped = mAmountTai;
    if (tapped == mButtonXiu && mAmountXiu && mAmountXiu->isEnabled()) tapped = mAmountXiu;
    if (tapped != mAmountTai && tapped != mAmountXiu) return;
    if (mKeypad) mKeypad->open(tapped == mAmountTai);
}

std::string TaiXiu::unitWord() const
{
    return GMCommon::getInstance()->getStringforKey(mMoney1Room ? "mney_boom" : "mney_xu");
}

void TaiXiu::cbBtnOK()
{
    if (!mKeypad) return;
    // The checks run from cheap to specific: minimum stake, available money, then the session's
    // range. A stake below the minimum leaves the keypad open for a correction, while one above
    // the available money closes it.
    const double stake = mKeypad->getStake();
    GMCommon* common = GMCommon::getInstance();
    if (stake < kMinStake) {
        showGMToast(common->getRevedozForKey("tx_string3") + unitWord());
        return;
    }
    const double available = getCurrentMoney();
    if (stake > available) {
        hideBgKey();
        const double held = BaseMiniGame::getCurrentMoneyBlock(mMoney1Room);
        // Three texts for three cases. Staking 5000 with 3000 available names the 3000; with
        // nothing available but 3000 held, the held sum is named; with neither, the player is told
        // so in a general text.
        if (available > 0)
            showGMToast(common->getRevedozForKey("tx_string5") + " " + GMCommon::addDot(available) + " " + unitWord());
        else if (held > 0)
            showGMToast(common->getRevedozForKey("tx_string4") + GMCommon::addDot(held) + " " + unitWord());
        else
            showGMToast(common->getRevedozForKey("minipoker_hettien"));
        return;
    }
    // The request carries the session as an int: an id past its range cannot be sent whole. The
    // keypad stays open with its stake, and the player is told.
    if (!(mCurrentSession >= double(INT32_MIN) && mCurrentSession <= double(INT32_MAX))) {
        // The test is written as a negated range so that a NaN session lands here as well: it
        // fails both comparisons, and casting it to int would be undefined.
        eng::log("TaiXiu::cbBtnOK session %.0f does not fit the bet request", mCurrentSession);
        showGMToast(common->getStringforKey("tlmn_has_error"));
        return;
    }
    // The side goes out as 1 for tai and 0 for xiu, the coding ResponseBetTaiXuu reads back.
    // Balance and own bet are left alone here, so a refused bet has nothing to undo.
    GMSendDataMiniGame::getInstance()->betTaiXuu(stake, mMoney1Room, mKeypad->isTaiChosen() ? 1 : 0, mClock.mServerSeconds,
                                                 common->mMe.mUserID, int(mCurrentSession));
    hideBgKey();
}

void TaiXiu::ResponseBetTaiXuu(const GMJsonMessage& message)
{
    // The reader is made before the success check because a refusal carries its text in the same
    // payload.
    GMJsonMessageData fields(message.readDataReceiver());
    if (!message.getSuccess()) {
        showGMToast(fields.readUTF());
        return;
    }
    // A reply can be delivered successfully and still turn the bet down: any result but 1 gives a
    // fixed text and changes no money.
    const int result = fields.readInt();
    const double amount = fields.readDouble();
    const int side = fields.readInt();
    // Takes its value from the same reader, so it has to stay after the three reads above.
    const double balance = GMOwnMoney::nextOf(fields, mMoney1Room);
    GMCommon* common = GMCommon::getInstance();
    if (result != 1) {
        showGMToast(common->getRevedozForKey("tx_string2"));
        return;
    }
    (mMoney1Room ? common->mMe.mMoney1 : common->mMe.mMoney2) = balance;
    // The notice follows the change of mMe, because updateDisplayMyMoney reads the balance from
    // there and not from the arguments.
    common->notificationUpdateMoney(common->mMe.mMoney1, common->mMe.mMoney2);
    const bool tai = side == 1;
    if (eng::Label* own = tai ? mOwnBetTai : mOwnBetXiu) {
        // The label itself holds the running total. With "5.000" shown and 2000 added, the dots
        // are removed, 5000 + 2000 is computed, and "7.000" is written back. Another thousands
        // mark in addDot would break this reading.
        std::string shown = own->getString();
        GMCommon::replaceString(shown, ".", "");
        own->setString(GMCommon::addDot(GMCommon::strTodouble(shown) + amount));
    }
    // The chosen side stays open, so the player can add to the stake but not bet against it.
    setSideEnabled(!tai, false);
}

void TaiXiu::switchRoom()
{
    // In the last seconds, or with a result waiting, the round still belongs to the current room,
    // so the change is refused with a text.
    if (mClock.mCountdown <= kLastBetSecond || mResultWaiting) {
        showGMToast(GMCommon::getInstance()->getRevedozForKey("tx_string6"));
        return;
    }
    hideBgKey();
    // The arguments are the old room and the new one: 0, 1 or 1, 0. mRoom keeps its value until
    // the information message brings the new one.
    GMSendDataMiniGame::getInstance()->changeRoom(kGameName, mRoom == 0 ? 0 : 1, mRoom == 0 ? 1 : 0);
    if (mCurrencyButton) {
        // Besides showing the wait, the dimmed opacity tells ResponseTaiXuINfo that a change is
        // pending. The disabled button keeps a second tap from sending another request before
        // then.
        mCurrencyButton->setOpacity(kDisabledOpacity);
        mCurrencyButton->setEnabled(false);
    }
}

// ---- popups ----

void TaiXiu::openPopupOfButton(int button)
{
    GMSendDataMiniGame* send = GMSendDataMiniGame::getInstance();
    switch (button) {
        case 1: openPopup(TaiXiuPopupGuide::kName, [] { return TaiXiuPopupGuide::make(); }); break;
        case 2:
            // The requests are sent only if openPopup returns a popup, one per currency, since
            // their replies are meant for it.
            if (openPopup(TaiXiuPopupHistory::kName, [] { return TaiXiuPopupHistory::make(); })) {
                send->taixiuHistory(true);
                send->taixiuHistory(false);
            }
            break;
        case 3:
            if (openPopup(TaiXiuPopupRank::kName, [] { return TaiXiuPopupRank::make(); })) {
                send->taixiuRank(true);
                send->taixiuRank(false);
            }
            break;
        case 4:
            if (auto* popup = static_cast<TaiXiuPopupSoiCau*>(
                    openPopup(TaiXiuPopupSoiCau::kName, [this] { return TaiXiuPopupSoiCau::create(getGMSceneTarget()); },
                              PopupMade::Started))) {
                // This popup is filled from the history the window already holds, so no request is
                // sent. Dice index 0 is drawn as die 1, and so on.
                popup->drawSoiCauXX1(mHistory.dice(0), 1);
                popup->drawSoiCauXX1(mHistory.dice(1), 2);
                popup->drawSoiCauXX1(mHistory.dice(2), 3);
                popup->drawSoiCauTong(mCurrentSession, mHistory.totals(), mHistory.dice(0), mHistory.dice(1), mHistory.dice(2));
                popup->drawSoiCau2(mHistory.totals());
            }
            break;
        default: break;
    }
}

void TaiXiu::cbLichSuPhien(eng::Node* dot)
{
    if (!dot) return;
    // The dot's tag is the number of its entry in the history.
    const int entry = dot->getTag();
    if (auto* popup = static_cast<TaiXiuPopupRound*>(openPopup(TaiXiuPopupRound::kName, [] { return TaiXiuPopupRound::make(); }))) {
        // The session list goes in before the round is shown, because entry refers to a place in
        // that list.
        popup->setVecRefID(mHistory.sessions());
        popup->showHistoryRound(entry);
    }
}

void TaiXiu::ResponseDetailRound(const GMJsonMessage& message)
{
    // The popup may have been closed before the reply came. Then there is nothing to fill, and the
    // reply is dropped.
    auto* popup = dynamic_cast<TaiXiuPopupRound*>(findPopup(TaiXiuPopupRound::kName));
    if (!popup) return;
    const std::vector<std::string> parts = GMJsonMessageData::split(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY[0]);
    // A refusal or a malformed reply still ends the popup's wait, so it can page again.
    if (!message.getSuccess() || parts.size() != 3) return popup->stopWaiting();
    GMJsonMessageData head(parts[0]);
    const double session = head.readDouble();
    const std::string date = head.readUTF();
    // C++ does not fix the order in which the three operands are read, but the sum is the same in
    // any order. The amounts on the next line are separate declarations, which are read from left
    // to right.
    const int total = head.readInt() + head.readInt() + head.readInt();
    const double amount1 = head.readDouble(), amount2 = head.readDouble(), amount3 = head.readDouble(), amount4 = head.readDouble();
    std::vector<std::string> sides[2];
    // Side 0 comes from the second part and side 1 from the third. Each side's records are
    // flattened into one list of fields: two records of three fields give six strings in a row.
    for (int side = 0; side < 2; ++side)
        for (const std::string& record : GMJsonMessageData::split(parts[size_t(side + 1)], SEPERATOR_ARRAY[0])) {
            // Splitting an empty part can give one empty record. Skipping it leaves the side's
            // list empty and adds no blank field.
            if (record.empty()) continue;
            for (const std::string& field : GMJsonMessageData::split(record, SEPERATOR_ELEMENT[0])) sides[side].push_back(field);
        }
    popup->setDatas(session, date, total, amount1, amount2, amount3, amount4, sides[0], sides[1]);
}

void TaiXiu::ResponseRank(const GMJsonMessage& message) { TaiXiuPopupRank::deliverReply(this, TaiXiuPopupRank::kName, message); }

void TaiXiu::ResponseHistory(const GMJsonMessage& message) { deliverRows<TaiXiuPopupHistory, TaiXiuPopupHistoryData>(message); }
