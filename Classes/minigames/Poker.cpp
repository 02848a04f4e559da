/*
 * Runs the mini poker window: it sends spins to the server, shows the cards of each reply as
 * falling reels, and updates balance, pot and popups. A spin goes from the lever or the automatic
 * mode through sendSpin to ResponseMiniPoker, insertResultColum, CallRotate, dropColumn and
 * bounce, and ends in ResetNewGame, which may lead to the next one. mIsSpinning is true while the
 * reels turn, and replies arriving meanwhile wait in mPendingResults. mRoomIndex, mBet and
 * mIsMoney1 must change together: rooms 0 to 2 belong to the first currency, 3 to 5 to the second.
 */
#include "Classes/minigames/Poker.h"

#include "Classes/core/GMActionTextMoney.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMOwnMoney.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendDataMiniGame.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/GMSupport.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/minigames/MiniGameHandlers.h"
#include "Classes/minigames/MiniWindowParts.h"
#include "Classes/minigames/MiniPokerPopupRank.h"
#include "Classes/minigames/PopupHelpMiniPoker.h"
#include "Classes/minigames/PopupHistoryMiniPoker.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMCheckBoxFrame.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMToast.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/text/Label.h"
#include "engine/text/LabelBMFont.h"
#include "engine/ui/Layout.h"

#include <cmath>
#include <limits>
#include <random>

namespace {

const eng::Vec2 kAnnounceAt(360.23f, 225.78f);
const eng::Color4B kPale(255, 248, 169, 255);
constexpr char kCardBack[] = "poker0a.png";




// One generator shared by all windows and seeded on first use. It picks the faces of the filler
// cards that rush past; the cards of a result come from the server's reply.
std::mt19937& cardDraws()
{
    static std::mt19937 draws(std::random_device{}());
    return draws;
}

// The same table serves registering and removing, so a command added here is also taken off the
// scene again.
const MiniGameHandler<Poker> kHandlers[] = {
    {CMD_MINIPOKER_SPIN, &Poker::ResponseMiniPoker},
    {CMD_MINIPOKER_POT_UPDATE, &Poker::ResponseUpdateMiniPokerPot},
    {CMD_MINIPOKER_POT, &Poker::ResponseGetPotMiniPoker},
    {CMD_MINIPOKER_RANKING, &Poker::ResponseRank},
    {CMD_MINIPOKER_HISTORY, &Poker::ResponseHistory},
};

}  // namespace

// The window is autoreleased: whoever takes it must add it to a parent or retain it, or it is gone
// once the pool drains.
Poker* Poker::make()
{
    auto* window = new Poker();
    window->autorelease();
    return window;
}

void Poker::registerInRegistry()
{
    GMRegistry::getInstance()->setMiniGameFactory(kNameMiniPoker, [] { return static_cast<eng::Node*>(Poker::make()); });
}

std::string Poker::cardPicture(int id)
{
    // Rank by rank from the two, ace high; within a rank spades, clubs, diamonds, hearts.
    if (id < 1 || id > 52) return "";
    // Id 1 gives rank 2 and suit 0, so poker2.png. Id 48 gives rank 13 and suit 3, so 39 + 13
    // makes poker52.png. Id 52 is an ace, which counts as 1 within its suit, so 39 + 1 makes
    // poker40.png.
    const int rank = (id - 1) / 4 + 2;
    const int suit = (id - 1) % 4;
    return "poker" + std::to_string(13 * suit + (rank == 14 ? 1 : rank)) + ".png";
}

void Poker::initLoadingPlist() { mListPlist.push_back(kSheet); }

void Poker::registerGMEvent(GMBaseScene* scene) { addMiniGameHandlers(scene, this, kHandlers); }

void Poker::removeAllGMEvent(GMBaseScene* scene) { removeMiniGameHandlers(scene, kHandlers); }

void Poker::Close()
{
    // The unsubscribe names the current room, so it goes out before the base class closes the
    // window.
    GMSendDataMiniGame::getInstance()->unSubcribe(kGameName, mRoomIndex);
    BaseMiniGame::Close();
}

// Subscribes again for the current room. If the reels are still turning no spin is sent here, as
// ResetNewGame carries the automatic mode on when they stop.
void Poker::subscribeRequest()
{
    GMSendDataMiniGame::getInstance()->subcribe(kGameName, mRoomIndex);
    // Back from a reconnect in automatic mode the window spins on; the server checks the money.
    if (mIsAuto && !mIsSpinning) sendSpin();
}

// The amounts passed in are ignored; the label is refreshed from mMe, which holds both balances.
void Poker::updateMoneyFromGs(double, double) { updateDisplayMyMoney(); }

void Poker::updateDisplayMyMoney()
{
    const GM_ME_Data& me = GMCommon::getInstance()->mMe;
    countBalance(mMoneyLabel, mShownMoney, mIsMoney1 ? me.mMoney1 : me.mMoney2);
}

GMButtonFrame* Poker::createButton(const std::string& sheet, const std::string& frameName, void (Poker::*handler)())
{
    GMButtonFrame* button = GMButtonFrame::create(sheet, frameName);
    button->setCascadeOpacityEnabled(true);
    // The opacity test makes a strongly faded button dead even while its touch is enabled. A
    // currency button dimmed to 150 passes the test and can still be pressed.
    button->addTouchEventListener([this, button, handler](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::ENDED && button->getOpacity() > 99) (this->*handler)();
    });
    return button;
}

// Builds the whole window for the first room of the first currency. Later steps lean on earlier
// ones: the reel reset needs the card sprites, the currency marks need their buttons, and the
// subscription comes last so that its replies find the labels and handlers in place.
void Poker::loadFinish()
{
    mBet = kBets[0];
    mIsMoney1 = true;
    mRoomIndex = 0;
    mBody = GMDialogParts::sprite(kSheet, "bgPoker.png");
    mBody->setPosition(eng::Vec2(667, 390));
    addChild(mBody);
    const eng::Size size = mBody->getContentSize();

    GMButtonFrame* close = GMButtonFrame::create(kSheet, "mpk_close.png");
    close->setName("mpk_close");
    close->setPosition(eng::Vec2(size.width - 40, size.height - 40));
    eng::Sprite* ring = GMDialogParts::sprite(kKeyRes, "res_button_bg.png");
    ring->setPosition(MiniWindowParts::centreOf(close));
    close->addChild(ring, -1);
    close->addTouchEventListener([this](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::ENDED) Close();
    });
    mBody->addChild(close, 5);

    eng::Sprite* cards = GMDialogParts::sprite(kSheet, "mpk_bgcards.png");
    cards->setPosition(eng::Vec2(size.width / 2, 215));
    mBody->addChild(cards, 4);

    // The room panel along the bottom: currencies at its ends, the three rooms between them.
    eng::Sprite* rooms = GMDialogParts::sprite(kSheet, "mpk_money.png");
    rooms->setPosition(eng::Vec2(size.width / 2, 45));
    mBody->addChild(rooms, 4);
    const eng::Size roomsSize = rooms->getContentSize();
    mMoney1Button = createButton(kKeyGameData, "mini_coin_a_a.png", &Poker::FunChoiXengXu);
    mMoney1Button->setPosition(eng::Vec2(40, roomsSize.height / 2));
    mMoney1Button->setName("mpk_money1");
    rooms->addChild(mMoney1Button, 5);
    mMoney2Button = createButton(kKeyGameData, "mini_coin_b_a.png", &Poker::FunChoiXengXu);
    mMoney2Button->setPosition(eng::Vec2(roomsSize.width - 40, roomsSize.height / 2));
    mMoney2Button->setName("mpk_money2");
    rooms->addChild(mMoney2Button, 5);
    // The index i is a place in the row, not a room number; FunSelectRoom adds 3 for the second
    // currency. The centres lie at -130, 0 and +130 from the middle of the panel.
    for (int i = 0; i < 3; ++i) {
        const char* look = i == 0 ? "mpk_m_a2.png" : "mpk_m_a1.png";
        GMButtonFrameWithLabel* room = GMButtonFrameWithLabel::create(kSheet, look, kSheet, look);
        room->setTitleFontPath(kFontSystem3Bold);
        room->setTitleFontSize(24);
        room->setTitleText(GMCommon::convertMoney(kBets[i]));
        room->setTitleTextColor(eng::Color4B(255, 214, 23, 255));
        room->setTitleOutline(eng::Color4B(29, 50, 42, 255), 1);
        room->setName("mpk_room" + std::to_string(i + 1));
        room->setPosition(eng::Vec2(roomsSize.width / 2 + (i - 1) * 130.0f, roomsSize.height / 2));
        room->addTouchEventListener([this, i](eng::Ref*, eng::ui::Widget::TouchEventType type) {
            if (type == eng::ui::Widget::TouchEventType::ENDED) FunSelectRoom(i);
        });
        rooms->addChild(room, 4);
        mRoomButtons[i] = room;
    }
    mCurrencyOnMark = GMDialogParts::sprite(kSheet, "mpk_money_on.png");
    mCurrencyOffMark = GMDialogParts::sprite(kSheet, "mpk_money_off.png");
    mMoney1Button->addChild(mCurrencyOnMark, 1);
    mMoney2Button->addChild(mCurrencyOffMark, 1);
    mCurrencyOnMark->setPosition(MiniWindowParts::centreOf(mMoney1Button));
    mCurrencyOffMark->setPosition(MiniWindowParts::centreOf(mMoney2Button));

    struct Popup
    {
        const char* picture;
        void (Poker::*open)();
        const char* name;
    } popups[] = {{"mpk_btn2.png", &Poker::FunLSGD, "mpk_btn2"}, {"mpk_btn1.png", &Poker::FunGuild, "mpk_btn1"},
                  {"mpk_btn3.png", &Poker::FunVinhDanh, "mpk_btn3"}};
    for (int i = 0; i < 3; ++i) {
        GMButtonFrame* button = createButton(kSheet, popups[i].picture, popups[i].open);
        button->setName(popups[i].name);
        button->setPosition(eng::Vec2(60 + 70.0f * i, size.height - 40));
        mBody->addChild(button, 2);
    }

    eng::Sprite* pot = GMDialogParts::sprite(kSheet, "mpk_bg_money2.png");
    pot->setPosition(eng::Vec2(size.width / 2, 330));
    mBody->addChild(pot, 3);
    mPotCoinIcon = GMDialogParts::sprite(kKeyGameData, "mini_coin_a_b.png");
    mPotCoinIcon->setPosition(eng::Vec2(pot->getContentSize().width - 20, pot->getContentSize().height / 2));
    pot->addChild(mPotCoinIcon, 1);
    mPotLabel = MiniWindowParts::label(pot, "0", kFontSystem3Bold, 22, eng::Vec2(pot->getContentSize().width / 2 + 30, pot->getContentSize().height / 2), 1);
    if (mPotLabel) mPotLabel->setTextColor(kPale);
    if (eng::Label* jackpot = MiniWindowParts::label(pot, std::string("Jac") + "kP" + "ot", kFontSystem3Bold, 20, eng::Vec2(80, pot->getContentSize().height / 2), 1))
        jackpot->setTextColor(kPale);
    eng::Sprite* gold = GMDialogParts::sprite(kSheet, "mpk_huvang.png");
    gold->setPosition(eng::Vec2(10, pot->getContentSize().height / 2));
    pot->addChild(gold, 2);

    eng::Sprite* money = GMDialogParts::sprite(kSheet, "mpk_bg_money.png");
    money->setPosition(eng::Vec2(size.width / 2, 110));
    mBody->addChild(money, 3);
    mMoneyCoinIcon = GMDialogParts::sprite(kKeyGameData, "mini_coin_a_b.png");
    mMoneyCoinIcon->setPosition(eng::Vec2(25, money->getContentSize().height / 2));
    money->addChild(mMoneyCoinIcon, 1);
    mMoneyLabel = MiniWindowParts::label(money, "0", kFontSystem3Bold, 22, MiniWindowParts::centreOf(money), 1);
    if (mMoneyLabel) mMoneyLabel->setTextColor(kPale);

    mAutoButton = createButton(kSheet, "mpk_remember1.png", &Poker::FunAutoRotate);
    mAutoButton->setName("mpk_auto");
    // Below the lever, which takes the right end of the card frame.
    mAutoButton->setPosition(eng::Vec2(size.width - 60, 150));
    mBody->addChild(mAutoButton, 2);
    mFastCheckBox = GMCheckBoxFrame::create(kKeyPoker, "poker_check1.png", kKeyPoker, "poker_check2.png");
    mFastCheckBox->setName("mpk_fast");
    mFastCheckBox->setScale(0.7f);
    mFastCheckBox->setPosition(eng::Vec2(size.width - 140, 100));
    mFastCheckBox->setVisible(false);
    // A change needs no action of its own: speedFactor reads the box whenever a duration is worked
    // out.
    mFastCheckBox->addEventListener([](eng::Ref*, eng::ui::CheckBox::EventType) {});
    mBody->addChild(mFastCheckBox, 2);
    if (eng::Label* fast = eng::Label::createWithTTF("Siêu Nhanh", kFontSystem3Bold, 28)) {
        fast->enableOutline(eng::Color4B(54, 90, 48, 100), 2);
        fast->setAnchorPoint(eng::Vec2(0, 0.5f));
        fast->setPosition(eng::Vec2(mFastCheckBox->getContentSize().width + 10, mFastCheckBox->getContentSize().height / 2));
        mFastCheckBox->addChild(fast);
    }

    // The reel window: one row of cards shows through the clipped layout.
    mReelWindow = eng::ui::Layout::create();
    mReelWindow->setContentSize(eng::Size(580, 123));
    mReelWindow->setClippingEnabled(true);
    mReelWindow->setPosition(eng::Vec2(109.37f, 153.78f));
    mBody->addChild(mReelWindow, 5);
    // Each column is a stack of kSlots cards, kSlotStep apart. Slots 0 and 5 take turns holding
    // the result row, and slots 1 to 4 are the filler that passes between two results.
    for (int c = 0; c < kColumns; ++c)
        for (int k = 0; k < kSlots; ++k) {
            eng::Sprite* card = GMDialogParts::sprite(kKeyCards, "poker" + std::to_string(48 + c) + ".png");
            card->setPosition(eng::Vec2(kColumnX[c], kFirstSlotY + kSlotStep * k));
            card->runAction(eng::ScaleTo::create(0, 0.65f));
            mReelWindow->addChild(card);
            mCardSprites[c][k] = card;
        }
    resetItemInColumMini();

    mAnnounceLabel = MiniWindowParts::label(mBody, "", kFontSystem3Medium, 32, kAnnounceAt, 99);
    if (mAnnounceLabel) mAnnounceLabel->setTextColor(eng::Color4B::BLUE);

    // Both currency buttons call the same toggle, so the chosen one is kept untouchable and a
    // press can only come from the other.
    mMoney1Button->setTouchEnabled(false);
    mMoney2Button->setTouchEnabled(true);
    mMoney2Button->setOpacity(150);

    mSpinLever = GMButtonFrame::create(kSheet, "Cangat00.png", kSheet, "Cangat00.png");
    mSpinLever->ignoreContentAdaptWithSize(false);
    mSpinLever->setContentSize(eng::Size(120, 156));
    mSpinLever->setCascadeOpacityEnabled(true);
    mSpinLever->setName("mpk_lever");
    mSpinLever->setPosition(eng::Vec2(cards->getContentSize().width - 20, cards->getContentSize().height / 2 + 40));
    mSpinLever->addTouchEventListener([this](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::ENDED) FunStartRotate();
    });
    cards->addChild(mSpinLever, 2);
    mLeverSprite = GMDialogParts::sprite(kSheet, "Cangat01.png");
    mLeverSprite->setPosition(eng::Vec2(60, 78));
    mSpinLever->addChild(mLeverSprite);

    // Label and mShownMoney start at the real balance before updateDisplayMyMoney hands them to
    // countBalance.
    mShownMoney = GMCommon::getInstance()->mMe.mMoney1;
    if (mMoneyLabel) mMoneyLabel->setString(GMCommon::addDot(mShownMoney));
    updateDisplayMyMoney();

    MiniGameManager* manager = MiniGameManager::getInstance();
    manager->addEventTouchMiniGame(this);
    addTouchMoveListerner(mBody);
    manager->changeZOrderMiniGame(this);
    registerGMEvent(getGMSceneTarget());
    GMSendDataMiniGame::getInstance()->subcribe(kGameName, mRoomIndex);
}

float Poker::speedFactor() const
{
    // A hidden box counts as unticked, so the fast factor needs the box both shown and ticked.
    // Callers divide durations by the result while building an action; ticking the box later
    // leaves actions already running as they are.
    return mFastCheckBox && mFastCheckBox->isVisible() && mFastCheckBox->isSelected() ? kFastFactor : 1;
}

void Poker::showGMToast(const std::string& text)
{
    if (!mBody) return;
    showPanelToast(mBody, kNameToast, eng::Vec2(469.6f, 0.15f * mBody->getContentSize().height), text, 3, true);
}

// ---- spins ----

bool Poker::spinFits() const
{
    // The id is held as a double, and both ends of the int range are exact in one: 2147483647
    // passes and 2147483648 does not. A NaN id fails the comparisons and is refused too, which
    // matters because casting such values to int is undefined.
    const double id = GMCommon::getInstance()->mMe.mUserID;
    return id >= double(std::numeric_limits<int>::min()) && id <= double(std::numeric_limits<int>::max());
}

// Puts the controls back to idle. No request went out, so no reply will come to release the lever
// or end the automatic mode.
void Poker::refuseSpin()
{
    const double id = GMCommon::getInstance()->mMe.mUserID;
    eng::log("Poker: user id %.0f does not fit the spin request", std::isfinite(id) ? id : 0.0);
    stopAuto();
    if (mFastCheckBox) mFastCheckBox->setVisible(false);
    if (mSpinLever) mSpinLever->setTouchEnabled(true);
    showGMToast(GMCommon::getInstance()->getStringforKey("tlmn_has_error"));
}

bool Poker::sendSpin()
{
    // The spin carries the user id as an int: with an id outside that range nothing can be sent,
    // so the lever comes back and the automatic mode stops rather than wait for a reply.
    if (!spinFits()) {
        refuseSpin();
        return false;
    }
    GMSendDataMiniGame::getInstance()->betMiniPoker(mBet, mRoomIndex, int(GMCommon::getInstance()->mMe.mUserID), mIsMoney1);
    // The stake is kept apart from mBet, which a room change can alter before the reply arrives.
    // ResponseMiniPoker takes this amount off the balance when it announces a win.
    mStakedBet = mBet;
    return true;
}

// Changes the flag and the button's picture. A next step already scheduled is left to run, and
// AutoNewGame then finds the flag off and sends nothing.
void Poker::stopAuto()
{
    mIsAuto = false;
    if (mAutoButton) {
        mAutoButton->loadFrameTextureNormal(kSheet, "mpk_remember1.png");
        mAutoButton->loadFrameTexturePressed(kSheet, "mpk_remember1.png");
    }
}

bool Poker::FunStartRotate()
{
    // In automatic mode the spins come from AutoNewGame, so the lever does nothing. mIsSpinning
    // turns true when a reply starts the reels, not here; until then the disabled lever is what
    // holds off a second pull.
    if (mIsSpinning || mIsAuto || !mSpinLever) return false;
    const GM_ME_Data& me = GMCommon::getInstance()->mMe;
    // A bet equal to the balance passes: 1000 against 1000 spins, 1000 against 999 shows the
    // toast.
    if (mBet > (mIsMoney1 ? me.mMoney1 : me.mMoney2)) {
        showGMToast(GMCommon::getInstance()->getRevedozForKey("minipoker_hettien"));
        stopAuto();
        return false;
    }
    // Checked before the lever is pulled, so a refused spin leaves it as it was.
    if (!spinFits()) {
        refuseSpin();
        return false;
    }
    // A pull still playing is stopped first, or two animations would set the frames of the same
    // sprite.
    mLeverSprite->stopAllActions();
    if (eng::Animate* pull = GMImageManager::getInstance()->animationFrame2(kSheet, "Cangat", 1, 10, kLeverSeconds / speedFactor(), true))
        mLeverSprite->runAction(pull);
    mSpinLever->setTouchEnabled(false);
    return sendSpin();
}

void Poker::FunAutoRotate()
{
    if (mIsAuto) {
        stopAuto();
        mFastCheckBox->setVisible(false);
        return;
    }
    // The mode begins with a spin of its own, and the flag is still off at this point because
    // FunStartRotate refuses while it is on. The result is not used: false can also mean that the
    // reels are turning, and then the mode still switches on and continues from ResetNewGame. That
    // is why the two grounds for refusal are tested again below.
    FunStartRotate();
    const GM_ME_Data& me = GMCommon::getInstance()->mMe;
    // A spin refused for the money or the user id leaves the mode off.
    if (mBet > (mIsMoney1 ? me.mMoney1 : me.mMoney2) || !spinFits()) return;
    mIsAuto = true;
    mAutoButton->loadFrameTextureNormal(kSheet, "mpk_remember2.png");
    mAutoButton->loadFrameTexturePressed(kSheet, "mpk_remember2.png");
    mFastCheckBox->setVisible(true);
}

void Poker::ResponseMiniPoker(const GMJsonMessage& message)
{
    // Replies are kept in order of arrival. Once the reels have stopped, scheduleNextStep and
    // AutoNewGame bring them back here one at a time.
    if (mIsSpinning) {
        mPendingResults.push_back(message);
        return;
    }
    GMJsonMessageData fields(message.readDataReceiver());
    if (!message.getSuccess()) {
        showGMToast(fields.readUTF());
        stopAuto();
        if (mSpinLever) mSpinLever->setTouchEnabled(true);
        return;
    }
    const std::string cards = fields.readUTF();
    const double prize = fields.readDouble();
    // The fields are read in sequence, so this one is read and dropped to reach the hand code
    // behind it.
    fields.readBool();
    const int code = fields.readInt();
    const bool money1 = fields.readBool();
    const double balance = GMOwnMoney::nextOf(fields, money1);

    GMCommon* common = GMCommon::getInstance();
    const double m1 = common->mMe.mMoney1, m2 = common->mMe.mMoney2, staked = mStakedBet;
    // A win is held back at first: the notification gets the balance less the stake, put through
    // settle, and runEffectWin announces the full amount along with the banner. With 5000 held,
    // 100 staked and a prize of 300, settle receives 4900 and 5000. Without a prize the final
    // balance is announced at once. Either way mMe takes the final balance afterwards, which is
    // where runEffectWin reads it.
    if (money1) common->notificationUpdateMoney(prize > 0 ? GMOwnMoney::settle(m1 - staked, m1) : balance, m2);
    else common->notificationUpdateMoney(m1, prize > 0 ? GMOwnMoney::settle(m2 - staked, m2) : balance);
    mStakedBet = mBet;
    (money1 ? common->mMe.mMoney1 : common->mMe.mMoney2) = balance;

    const std::vector<std::string> parts = GMCommon::splitString(cards, ",");
    if (parts.size() == kColumns) {
        int ids[kColumns];
        for (int c = 0; c < kColumns; ++c) ids[c] = GMCommon::strToInt(parts[size_t(c)]);
        insertResultColum(ids);
    } else {
        // No reels to wait for: the lever comes back and the automatic mode stops.
        stopAuto();
        if (mSpinLever) mSpinLever->setTouchEnabled(true);
    }
    // The announcement runs on the label beside the reels, timed by its own delay rather than by
    // the moment they stop.
    if (prize > 0 && mAnnounceLabel) mAnnounceLabel->runAction(thongBao("", prize, money1, code));
}

void Poker::ResetNewGame()
{
    // The filler goes back above the row while the reels are still marked as spinning. The mark is
    // cleared before the next step is scheduled, since AutoNewGame does nothing while it is set.
    resetItemInColumMini();
    mIsSpinning = false;
    if (mSpinLever) mSpinLever->setTouchEnabled(true);
    scheduleNextStep();
}

void Poker::scheduleNextStep()
{
    // A reply that came while the reels turned is shown next, whatever the mode; without one the
    // automatic mode spins again.
    if (mPendingResults.empty() && !mIsAuto) return;
    // A step already waiting is replaced, so two calls in a row do not lead to two spins.
    stopActionByTag(kTagNextStep);
    eng::Action* step = eng::Sequence::create(eng::DelayTime::create(kNextStepSeconds / speedFactor()),
                                              eng::CallFunc::create([this] { AutoNewGame(); }));
    step->setTag(kTagNextStep);
    runAction(step);
}

void Poker::AutoNewGame()
{
    if (mIsSpinning) return;
    if (!mPendingResults.empty()) {
        // The reply is copied and popped before it is handled, so the reference passed on does not
        // point into the queue and the same reply is not shown twice.
        const GMJsonMessage next = mPendingResults.front();
        mPendingResults.pop_front();
        ResponseMiniPoker(next);
        return;
    }
    // A step that fell due after the player switched the mode off charges nothing.
    if (mIsAuto) sendSpin();
}

// ---- rooms and currencies ----

void Poker::FunSelectRoom(int button)
{
    if (button < 0 || button > 2) return;
    stopAuto();
    // Button 2 in the second currency is room 3 + 2 = 5. changeRoom takes the old room and the new
    // one, so mRoomIndex is updated after that call.
    const int room = (mIsMoney1 ? 0 : 3) + button;
    GMSendDataMiniGame::getInstance()->changeRoom(kGameName, mRoomIndex, room);
    mRoomIndex = room;
    mBet = kBets[room];
    // The chosen room's button is locked, so pressing it again sends no change from a room to
    // itself.
    for (int i = 0; i < 3; ++i)
        if (mRoomButtons[i]) mRoomButtons[i]->setTouchEnabled(i != button);
    doEnActiButton(room);
    GMSendDataMiniGame::getInstance()->getPotMiniPoker(room);
}

void Poker::doEnActiButton(int room)
{
    if (room < 0) return;
    const bool money1 = room < 3;
    for (int i = 0; i < 3; ++i) {
        if (!mRoomButtons[i]) continue;
        // The remainder gives the button's place in either currency: rooms 1 and 4 both light the
        // middle one, with the "a" or "b" picture telling the currencies apart.
        const std::string look = std::string(money1 ? "mpk_m_a" : "mpk_m_b") + (i == room % 3 ? "2.png" : "1.png");
        mRoomButtons[i]->loadFrameTextureNormal(kSheet, look);
        mRoomButtons[i]->loadFrameTexturePressed(kSheet, look);
    }
}

void Poker::setCurrencyLook()
{
    GMButtonFrame* chosen = mIsMoney1 ? mMoney1Button : mMoney2Button;
    GMButtonFrame* other = mIsMoney1 ? mMoney2Button : mMoney1Button;
    chosen->setTouchEnabled(false);
    chosen->setOpacity(255);
    other->setTouchEnabled(true);
    other->setOpacity(150);
    for (eng::Sprite* mark : {mCurrencyOnMark, mCurrencyOffMark}) {
        // Leaving its parent costs the mark that parent's reference, so keep holds the sprite
        // alive until the other button takes it as a child.
        eng::RefPtr<eng::Sprite> keep(mark);
        mark->removeFromParent();
        GMButtonFrame* to = mark == mCurrencyOnMark ? chosen : other;
        to->addChild(mark, 1);
        mark->setPosition(MiniWindowParts::centreOf(to));
    }
    const char* coin = mIsMoney1 ? "mini_coin_a_b.png" : "mini_coin_b_b.png";
    for (eng::Sprite* icon : {mMoneyCoinIcon, mPotCoinIcon})
        if (eng::SpriteFrame* f = GMImageManager::getInstance()->spriteFrame(kKeyGameData, coin)) icon->setSpriteFrame(f);
}

void Poker::FunChoiXengXu()
{
    if (!mMoney1Button) return;
    // Without this the automatic mode would go on spinning with the other currency's money.
    stopAuto();
    mIsMoney1 = !mIsMoney1;
    setCurrencyLook();
    const GM_ME_Data& me = GMCommon::getInstance()->mMe;
    setBalance(mMoneyLabel, mShownMoney, mIsMoney1 ? me.mMoney1 : me.mMoney2);
    for (int i = 0; i < 3; ++i)
        if (mRoomButtons[i]) mRoomButtons[i]->setTitleText(GMCommon::convertMoney(kBets[(mIsMoney1 ? 0 : 3) + i]));
    // mIsMoney1 is already flipped here and names the new currency. From room 1 the player goes to
    // 4, and from 4 back to 1, so the place in the row stays the same and the locked room button
    // is still the right one.
    const int room = mIsMoney1 ? mRoomIndex - 3 : mRoomIndex + 3;
    GMSendDataMiniGame::getInstance()->changeRoom(kGameName, mRoomIndex, room);
    mRoomIndex = room;
    mBet = kBets[room];
    doEnActiButton(room);
}

// ---- pots ----

void Poker::ResponseGetPotMiniPoker(const GMJsonMessage& message)
{
    if (!message.getSuccess() || !mPotLabel) return;
    GMJsonMessageData fields(message.readDataReceiver());
    // This reply carries a single pot, while ResponseUpdateMiniPokerPot gets a list with an entry
    // per room.
    mPotLabel->setString(GMCommon::addDot(fields.readDouble()));
}

void Poker::ResponseUpdateMiniPokerPot(const GMJsonMessage& message)
{
    // This comes before the success check, so a failed update also brings a hidden window up.
    if (!isVisible()) showOnFirstMessage();
    if (!message.getSuccess()) return;
    eng::log("Poker::ResponseUpdateMiniPokerPot : %s ", message.readDataReceiver().c_str());
    GMJsonMessageData fields(message.readDataReceiver());
    // The list is indexed by room number across both currencies, so room 4 needs at least five
    // entries.
    mPotList = GMCommon::splitString(fields.readUTF(), ",");
    // A list too short for the room keeps the last value shown.
    if (size_t(mRoomIndex) >= mPotList.size()) return;
    mPotValue = GMCommon::strTodouble(mPotList[size_t(mRoomIndex)]);
    if (mPotLabel) mPotLabel->setString(GMCommon::addDot(mPotValue));
}

// ---- the reels ----

eng::Sprite* Poker::getCard(int column, int slot) const
{
    if (column < 0 || column >= kColumns || slot < 0 || slot >= kSlots) return nullptr;
    return mCardSprites[column][slot];
}

void Poker::insertResultColum(const int ids[kColumns])
{
    if (mIsSpinning || !mReelWindow) return;
    // The result goes into whichever end slot is not on the visible row: while the flag is true,
    // slot 5 is showing and slot 0 takes the new card. CallRotate flips the flag, so the slots
    // have to be filled before it is called.
    const int slot = mResultInSlotZero ? 0 : 5;
    for (int c = 0; c < kColumns; ++c) {
        eng::Sprite* card = mCardSprites[c][slot];
        // An id outside 1..52 shows the card's back rather than whatever was drawn before.
        const std::string picture = cardPicture(ids[c]);
        if (eng::SpriteFrame* face = GMImageManager::getInstance()->spriteFrame(kKeyCards, picture.empty() ? kCardBack : picture))
            card->setSpriteFrame(face);
        // A fall of kDropDistance from here ends 10 below the row, and the bounce makes that up
        // with 12 - 4 + 2 = 10.
        card->setPosition(eng::Vec2(kColumnX[c], mRowY + kDropDistance - 10));
    }
    CallRotate();
}

void Poker::CallRotate()
{
    if (mIsSpinning) return;
    stopActionByTag(kTagColumns);
    stopActionByTag(kTagNextStep);
    const float delay = kColumnDelay / speedFactor();
    eng::Vector<eng::FiniteTimeAction*> steps;
    // Column c starts c delays after the first. All columns fall and bounce for the same time, so
    // the last to start is also the last to rest, and its bounce can end the round for all of
    // them.
    for (int c = 0; c < kColumns; ++c) {
        if (c > 0) steps.pushBack(eng::DelayTime::create(delay));
        steps.pushBack(eng::CallFunc::create([this, c] { dropColumn(c); }));
    }
    eng::Action* columns = eng::Sequence::create(steps);
    columns->setTag(kTagColumns);
    runAction(columns);
    // Set before the first column moves, so a reply arriving in between is queued instead of
    // overwriting the cards.
    mIsSpinning = true;
    // From here on true means that the result is in slot 5, which is how dropColumn and
    // resetItemInColumMini read the flag. Without the flip the next result would be written over
    // the row on show.
    mResultInSlotZero = !mResultInSlotZero;
}

void Poker::dropColumn(int column)
{
    const int landing = mResultInSlotZero ? 5 : 0;
    // The cards of a column fall the same distance in the same time, so one callback, on the
    // landing card, is enough to start the bounce. The fast factor shortens the gaps between
    // columns but not this fall.
    for (int k = 0; k < kSlots; ++k) {
        eng::Sprite* card = mCardSprites[column][k];
        const eng::Vec2 to(card->getPositionX(), card->getPositionY() - kDropDistance);
        if (k == landing)
            card->runAction(eng::Sequence::create(eng::MoveTo::create(kDropSeconds, to),
                                                  eng::CallFunc::create([this, card, column] { bounce(card, 0, column); })));
        else
            card->runAction(eng::MoveTo::create(kDropSeconds, to));
    }
}

void Poker::bounce(eng::Sprite* card, int step, int column)
{
    // Up 12, down 4, up 2: the card lands 10 low and rests on the visible row.
    static constexpr float kOffsets[3] = {12, -4, 2};
    // Each move calls this method again with the next step. Measured from the row, the card goes
    // from -10 to +2, to -2 and to 0. After the third move the other columns simply stay where
    // they are.
    if (step >= 3) {
        if (column == kColumns - 1) ResetNewGame();
        return;
    }
    const eng::Vec2 to = card->getPosition() + eng::Vec2(0, kOffsets[step]);
    card->runAction(eng::Sequence::create(eng::MoveTo::create(kBounceSeconds, to),
                                          eng::CallFunc::create([this, card, step, column] { bounce(card, step + 1, column); })));
}

void Poker::resetItemInColumMini()
{
    // The landed card keeps the result on show, so the row's height is read from it and slots 1 to
    // 4 are stacked above it with new faces. The opposite end slot is left alone:
    // insertResultColum gives it a face and a place before the next fall.
    const int landed = mResultInSlotZero ? 5 : 0;
    if (!mCardSprites[0][landed]) return;
    mRowY = mCardSprites[0][landed]->getPositionY();
    // Each filler card is drawn independently, so the same card can turn up more than once.
    std::uniform_int_distribution<int> draw(1, 52);
    for (int c = 0; c < kColumns; ++c)
        for (int k = 1; k <= 4; ++k) {
            eng::Sprite* card = mCardSprites[c][k];
            if (eng::SpriteFrame* face = GMImageManager::getInstance()->spriteFrame(kKeyCards, cardPicture(draw(cardDraws()))))
                card->setSpriteFrame(face);
            card->setPosition(eng::Vec2(kColumnX[c], mRowY + kSlotStep * k));
        }
}

eng::Action* Poker::thongBao(const std::string& text, double prize, bool money1, int code)
{
    // The factor is taken once for the delay and the move. The last step puts the label back at
    // kAnnounceAt; without it each win would leave the label 400 higher than before.
    const float f = speedFactor();
    return eng::Sequence::create(eng::DelayTime::create(kAnnounceDelay / f), eng::CallFunc::create([this, text, prize, money1, code] {
                                     if (mAnnounceLabel) mAnnounceLabel->setString(text);
                                     runEffectWin(code, prize, money1);
                                 }),
                                 eng::MoveBy::create(2.0f / f, eng::Vec2(0, 400)), eng::CallFunc::create([this] {
                                     if (!mAnnounceLabel) return;
                                     mAnnounceLabel->setString("");
                                     mAnnounceLabel->setPosition(kAnnounceAt);
                                 }));
}

void Poker::runEffectWin(int code, double prize, bool)
{
    // Written as a negated test so that a NaN prize is turned away along with zero and negative
    // ones.
    if (!(prize > 0) || !mBody) return;
    struct Hand
    {
        const char* sheet;
        const char* picture;
    };
    static const Hand kHands[9] = {
        {kSheet, "mpk_nohuk.png"},          {kKeyBinh, "binh_chix10a.png"}, {kKeyBinh, "binh_chix9a.png"},
        {kKeyBinh, "binh_chix8a.png"},      {kKeyBinh, "binh_chix7a.png"},  {kKeyBinh, "binh_chix6a.png"},
        {kKeyBinh, "binh_chix4a.png"},      {kKeyBinh, "binh_chix3a.png"},  {kKeyBinh, "binh_chix2a.png"},
    };
    // The code selects entry code - 1. A code outside 1 to 9 shows neither banner nor amount, yet
    // the balance below is still announced.
    if (code >= 1 && code <= 9) {
        eng::Sprite* banner = GMDialogParts::sprite(kKeyBinh, "chi_bg_chi.png");
        banner->setName(kNameBanner);
        banner->setPosition(eng::Vec2(469.6f, 321.54f));
        banner->setOpacity(0);
        banner->setScale(0);
        eng::Sprite* hand = GMDialogParts::sprite(kHands[code - 1].sheet, kHands[code - 1].picture);
        hand->setPosition(MiniWindowParts::centreOf(banner));
        banner->addChild(hand, 99);
        mBody->addChild(banner, 99);
        // With code 1 the banner lasts 0.25 + 2.5 = 2.75 seconds, with the others 1.75. It then
        // removes itself, so no member has to track it.
        banner->runAction(eng::Sequence::create(eng::Spawn::create(eng::FadeIn::create(0.25f), eng::ScaleTo::create(0.25f, 1)),
                                                eng::DelayTime::create(code == 1 ? 2.5f : 1.5f), eng::RemoveSelf::create()));

        eng::Node* amount = eng::Node::create();
        amount->setName(kNameAmount);
        amount->setPosition(eng::Vec2(469.6f, 151.55f));
        amount->setScale(0);
        eng::Sprite* back = GMDialogParts::sprite(kKeyPoker, "bg_money_center.png");
        back->setScale(0.8f, 0.9f);
        amount->addChild(back);
        if (eng::LabelBMFont* text = eng::LabelBMFont::create(GMCommon::convertSmartMoney(prize), "fonts/font_vang.fnt")) {
            text->setName("runEffectMoney");
            text->setPosition(eng::Vec2(0, 17));
            amount->addChild(text, 1);
        }
        mBody->addChild(amount, 100);
        // The amount stays 0.2 + 2.0 = 2.2 seconds whatever the code, and the fast factor does not
        // shorten it.
        amount->runAction(eng::Sequence::create(eng::ScaleTo::create(0.2f, 1), eng::DelayTime::create(2.0f), eng::RemoveSelf::create()));
    }
    GMCommon* common = GMCommon::getInstance();
    // The balance held back by ResponseMiniPoker is announced now; mMe has held the final amounts
    // since that reply.
    common->notificationUpdateMoney(common->mMe.mMoney1, common->mMe.mMoney2);
    GMSupport::getInstance()->logAddSoVanDanh();
}

// ---- popups ----

void Poker::FunGuild()
{
    openPopup(PopupHelpMiniPoker::kName, [] { return PopupHelpMiniPoker::make(); });
}

void Poker::FunVinhDanh()
{
    // Without an opened popup no request is sent. The two requests differ in their flag, and the
    // replies come in through ResponseRank.
    if (!openPopup(MiniPokerPopupRank::kName, [] { return MiniPokerPopupRank::make(); })) return;
    GMSendDataMiniGame::getInstance()->minipokerRank(true);
    GMSendDataMiniGame::getInstance()->minipokerRank(false);
}

void Poker::FunLSGD()
{
    // The history follows the same order as the ranking: open first, then two requests, with the
    // replies arriving in ResponseHistory.
    if (!openPopup(PopupHistoryMiniPoker::kName, [] { return PopupHistoryMiniPoker::make(); })) return;
    GMSendDataMiniGame::getInstance()->minipokerHistory(true);
    GMSendDataMiniGame::getInstance()->minipokerHistory(false);
}

// The shared ranking code is given mini poker's own popup name, which is what directs the reply to
// this window's popup.
void Poker::ResponseRank(const GMJsonMessage& message) { TaiXiuPopupRank::deliverReply(this, MiniPokerPopupRank::kName, message); }

void Poker::ResponseHistory(const GMJsonMessage& message) { deliverRows<PopupHistoryMiniPoker, MiniPokerHistoryData>(message); }
