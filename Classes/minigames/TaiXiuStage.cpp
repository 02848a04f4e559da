// The Tai Xiu window's dice stage: the result's toss, the bowl (opened at once or peeked by
// dragging it aside), the winning side's blink and total, the prize after the bowl is off, and the
// result history that the stage's dice show between rounds.
#include "Classes/minigames/TaiXiu.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMOwnMoney.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/minigames/MiniGameEffects.h"
#include "Classes/screens/GMMenuMiniLayer.h"
#include "Classes/ui/GMButtonFrame.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/text/LabelBMFont.h"

namespace {

// Where an uncovered bowl goes (bowl area space).
const eng::Vec2 kBowlAside(124.92f, 365.55f);

}  // namespace

void TaiXiu::updateLichSu() { mHistory.showDots(); }

// Empty text leaves the stored history as it is and only redraws the dots. While betting is
// closed, the stage's dice also take the faces of the last entry; the emptiness test must come
// before back(), which needs at least one entry.
void TaiXiu::readHistory(const std::string& text)
{
    if (!text.empty()) {
        mHistory.read(text);
        if (!mBettingOpen && !mHistory.empty()) {
            const int dice[3] = {mHistory.dice(0).back(), mHistory.dice(1).back(), mHistory.dice(2).back()};
            showDiceFrames(dice, true);
        }
    }
    mHistory.showDots();
}

// A value of 4 loads tx_xx4.png. If that frame can't be found the old face stays on, but the
// visibility is still set.
void TaiXiu::showDiceFrames(const int dice[3], bool visible)
{
    for (int i = 0; i < 3; ++i) {
        if (!mDice[i]) continue;
        if (eng::SpriteFrame* face =
                GMImageManager::getInstance()->spriteFrame(kSheet, "tx_xx" + std::to_string(dice[i]) + ".png"))
            mDice[i]->setSpriteFrame(face);
        mDice[i]->setVisible(visible);
    }
}

// While the countdown still reads 1 or more, the whole message is kept in mStoredResult and
// nothing of it is shown. Otherwise the fields are read in the order sent: session, winning side,
// then the dice as text, so that "3,5,6" gives a total of 14.
void TaiXiu::ResponseResultTaiXiu(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    if (mClock.mCountdown >= 1) {
        mStoredResult = message;
        mResultWaiting = true;
        return;
    }
    mResultWaiting = false;
    if (mTimerLabel) mTimerLabel->setVisible(false);
    GMJsonMessageData fields(message.readDataReceiver());
    const double session = fields.readDouble();
    mResultTai = fields.readInt();
    const std::vector<std::string> values = GMCommon::splitString(fields.readUTF(), ",");
    // Only three dice of 1 to 6 make a result; anything else shows nothing and is not kept.
    int dice[3] = {0, 0, 0};
    bool valid = values.size() == 3;
    for (size_t i = 0; valid && i < 3; ++i) {
        const std::string& v = values[i];
        valid = v.size() == 1 && v[0] >= '1' && v[0] <= '6';
        if (valid) dice[i] = v[0] - '0';
    }
    if (!valid) {
        eng::log("TaiXiu::ResponseResultTaiXiu dice not shown");
        return;
    }
    mHistory.append(session, dice);
    updateLichSu();
    // The faces are set while the dice are hidden, so tungXucXacXong only has to make them visible
    // when the toss ends.
    showDiceFrames(dice, false);
    mResultTotal = dice[0] + dice[1] + dice[2];
    if (!mTossSprite) return;
    // Stops a toss still playing, whose callback would otherwise open the bowl a second time.
    mTossSprite->stopAllActions();
    mTossSprite->setVisible(true);
    eng::Animate* toss =
        GMImageManager::getInstance()->animationFrame2(kSheetAnimations, "tx_animation_00", 1, kTossFrames, kTossSeconds, false);
    // Without the animation a delay of the same length takes its place, so the bowl still opens on
    // time.
    eng::FiniteTimeAction* play = toss ? static_cast<eng::FiniteTimeAction*>(toss) : eng::DelayTime::create(kTossSeconds);
    mTossSprite->runAction(eng::Sequence::create(play, eng::CallFunc::create([this] { tungXucXacXong(); })));
}

void TaiXiu::tungXucXacXong()
{
    if (mTossSprite) mTossSprite->setVisible(false);
    for (eng::Sprite* die : mDice)
        if (die) die->setVisible(true);
    doOpenDia(mPeekMode);
}

// Opens the bowl at once, or in peek mode puts it back at its rest position with tag 1, which
// means closed and draggable. It then opens by a drag or when kPeekOpenSeconds run out, whichever
// comes first. Only these two ways call afterOpening, because a prize is held back only under tag
// 1.
void TaiXiu::doOpenDia(bool peek)
{
    if (!mBowl) return;
    if (!peek) {
        openPeekedBowl(0.2f);
        return;
    }
    mBowl->stopAllActions();
    if (mBowlRest) mBowl->setPosition(mBowlRest->getPosition());
    mBowl->setVisible(true);
    mBowl->setTag(1);
    mBowl->runAction(eng::Sequence::create(eng::DelayTime::create(kPeekOpenSeconds), eng::CallFunc::create([this] {
        doOpenDia(false);
        afterOpening();
    })));
}

void TaiXiu::openPeekedBowl(float seconds)
{
    // Tag -1 ends the dragging and lets later prizes through. Stopping the actions cancels the
    // timed opening, which would otherwise open a dragged bowl again. The result shows as the
    // slide starts, not when it ends.
    mBowl->setTag(-1);
    mBowl->stopAllActions();
    mBowl->runAction(eng::Sequence::create(eng::MoveTo::create(seconds, kBowlAside), eng::Hide::create()));
    showResultNewAPI();
}

// Plays the prize held back under the closed bowl and clears both amounts. ResponseprixeTaiXiu
// returns before storing the balance in that case, so the current money is requested here.
void TaiXiu::afterOpening()
{
    if (mPendingPrize1 > 0)
        runEffectMoney(mPendingPrize1, true);
    else if (mPendingPrize2 > 0)
        runEffectMoney(mPendingPrize2, false);
    mPendingPrize1 = mPendingPrize2 = 0;
    GMSendData::getInstance()->requestCurrentMoney();
}

void TaiXiu::addTouchBowl()
{
    if (!mBowl) return;
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
        eng::Node* parent = mBowl->getParent();
        // The bowl's box is in its parent's space, so the touch is converted to that space first.
        // Under any tag but 1 the touch is not claimed and goes on to what lies beneath.
        return parent && mBowl->getTag() == 1 &&
               mBowl->getBoundingBox().containsPoint(parent->convertToNodeSpace(touch->getLocation()));
    };
    listener->onTouchMoved = [this](eng::Touch* touch, eng::Event*) {
        // The same drag can go on sending moves after it has opened the bowl; the tag is -1 by
        // then, so they do nothing.
        if (mBowl->getTag() <= 0) return;
        mBowl->setPosition(mBowl->getPosition() + touch->getDelta());
        if (mBowlRest && GMCommon::getDistance(mBowl->getPosition(), mBowlRest->getPosition()) > kPeekDistance &&
            mBowl->getTag() > 0) {
            openPeekedBowl(0.1f);
            afterOpening();
        }
    };
    mBowl->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, mBowl);
}

void TaiXiu::togglePeek()
{
    // The mode is read when a toss ends, so a later change counts from the next toss.
    mPeekMode = !mPeekMode;
    if (mPeekToggle) mPeekToggle->loadFrameTextureNormal(kSheet, mPeekMode ? "tx_btn_nan.png" : "tx_btn_nan2.png");
}

void TaiXiu::showResultNewAPI()
{
    nhayTxtTaiXiu(mResultTai != 0);
    if (GMMenuMiniLayer* launcher = MiniGameManager::getInstance()->getGMMenuMiniLayer())
        launcher->showTaiXiuResult(mResultTai != 0, float(mClock.mServerSeconds));
    if (mTotalBackground) mTotalBackground->setVisible(true);
    if (mTotalLabel) {
        mTotalLabel->setString(std::to_string(mResultTotal));
        mTotalLabel->setVisible(true);
    }
}

void TaiXiu::nhayTxtTaiXiu(bool tai)
{
    GMButtonFrame* button = tai ? mButtonTai : mButtonXiu;
    if (!button) return;
    if (mWinEffect) {
        mWinEffect->setPosition(mWinEffect->getParent()->convertToNodeSpace(button->getParent()->convertToWorldSpace(button->getPosition())));
        mWinEffect->setVisible(true);
    }
    // One blink takes 0.2 seconds, so 3 seconds give 15. The small addition keeps a quotient that
    // falls just below a whole number from losing a blink.
    const unsigned times = mClock.mServerSeconds > 0 ? unsigned(mClock.mServerSeconds / 0.2f + 1e-4f) : 0;
    button->stopAllActions();
    if (times == 0) return;
    const char* lit = tai ? "tx_tai2.png" : "tx_xiu2.png";
    const char* rest = tai ? "tx_tai1.png" : "tx_xiu1.png";
    button->runAction(eng::Repeat::create(
        eng::Sequence::create(eng::DelayTime::create(0.1f), eng::CallFunc::create([button, lit] { button->loadFrameTextureNormal(kSheet, lit); }),
                              eng::DelayTime::create(0.1f), eng::CallFunc::create([button, rest] { button->loadFrameTextureNormal(kSheet, rest); })),
        times));
}

void TaiXiu::ResponseprixeTaiXiu(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData fields(message.readDataReceiver());
    const double session = fields.readDouble();
    const bool money1 = fields.readBool();
    const double prize = fields.readDouble();
    const double balance = GMOwnMoney::nextOf(fields, money1);
    mCurrentSession = session;
    // Under a closed bowl only the amount is kept, since the effect or a new balance would tell
    // the outcome before the dice are seen.
    if (mBowl && mBowl->getTag() == 1) {
        (money1 ? mPendingPrize1 : mPendingPrize2) = prize;
        return;
    }
    mPendingPrize1 = mPendingPrize2 = 0;
    if (prize <= 0) return;
    GMCommon* common = GMCommon::getInstance();
    (money1 ? common->mMe.mMoney1 : common->mMe.mMoney2) = balance;
    runEffectMoney(prize, money1);
    common->notificationUpdateMoney(common->mMe.mMoney1, common->mMe.mMoney2);
}

void TaiXiu::runEffectMoney(double amount, bool money1)
{
    MiniGameEffects::runEffectMoney(mPanel, eng::Vec2(513.04f, money1 ? 215.01f : 150.45f), amount);
}
