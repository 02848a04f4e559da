// The Bau Cua window's dice stage: the result's toss, the bowl (opened at once or peeked), the
// chaser running round the board to the winning symbols, their badges, and the prize.
#include "Classes/minigames/Baucua.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSendData.h"
#include "Classes/minigames/MiniGameEffects.h"
#include "Classes/ui/GMButtonFrame.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/text/Label.h"

namespace {

const eng::Vec2 kBadgeOffset(45, 40);
// The money 1 prize floats above the top row's pot labels, where the hidden timer sits.
const eng::Vec2 kPrizeMoney1At(508.86f, 468);
// The chaser's order round the board: deer, gourd, rooster, shrimp, crab, fish.
constexpr int kChaser[6] = {1, 2, 3, 6, 5, 4};

}  // namespace

void Baucua::ResponseResultBauCua(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    // A result that arrives while the countdown still runs is kept whole, and none of it is shown
    // yet.
    if (mClock.mCountdown > 0) {
        mHeldResult = message;
        mHasHeldResult = true;
        return;
    }
    mHasHeldResult = false;
    if (mTimerLabel) mTimerLabel->setVisible(false);
    if (mTimerBg) mTimerBg->setVisible(false);
    if (mBowlBase) mBowlBase->setVisible(true);
    GMJsonMessageData fields(message.readDataReceiver());
    // Both texts are kept as received because the later steps, which run from animation callbacks,
    // split them again when their turn comes.
    mLastDice = fields.readUTF();
    mLastPrize = fields.readUTF();
    const std::vector<std::string> dice = GMCommon::splitString(mLastDice, ",");
    eng::log("ResponseResultBauCua :: %s - %s - %s", dice.size() > 0 ? dice[0].c_str() : "", dice.size() > 1 ? dice[1].c_str() : "",
             dice.size() > 2 ? dice[2].c_str() : "");
    if (!mShakeSprite) return;
    // Ends a toss still in progress, whose callback would otherwise also fire and enter a result
    // twice.
    mShakeSprite->stopAllActions();
    mShakeSprite->setVisible(true);
    eng::Animate* shake = GMImageManager::getInstance()->animationFrame2(kSheetAnimations, "baucua_ani_00", 1, 16, 1.6f, false);
    // Without the frames a plain delay of the same 1.6 seconds takes their place, so the callback
    // that carries the result onward still runs on time.
    eng::FiniteTimeAction* play = shake ? static_cast<eng::FiniteTimeAction*>(shake) : eng::DelayTime::create(1.6f);
    mShakeSprite->runAction(eng::Sequence::create(play, eng::CallFunc::create([this] { tungXucXacXong(); })));
}

// Second stage, run when the shaking ends: sets the die faces, enters the result in the history,
// then lets the bowl settle for 0.2 seconds and hands over to doOpenDia().
void Baucua::tungXucXacXong()
{
    const std::vector<std::string> dice = GMCommon::splitString(mLastDice, ",");
    // Exactly three known symbols are needed. Otherwise the dice are hidden and the history is
    // left alone, yet the bowl still settles and opens so that the round goes on.
    const bool valid = dice.size() == 3 && symbolOf(dice[0]) && symbolOf(dice[1]) && symbolOf(dice[2]);
    for (int i = 0; i < 3; ++i) {
        if (!mDice[i]) continue;
        if (valid) {
            if (eng::SpriteFrame* face = GMImageManager::getInstance()->spriteFrame(kSheet, getNameItembyId(symbolOf(dice[i])) + ".png"))
                mDice[i]->setSpriteFrame(face);
        }
        mDice[i]->setVisible(valid);
    }
    if (valid) {
        // Newest first: third, second, first die of the newest result at the front; at most 50 results.
        if (mDiceHistory.size() > kDiceHistoryKept - 1) mDiceHistory.resize(mDiceHistory.size() - 3);
        // Each die goes to the very front, which reverses them: a result of 1, 4, 6 is stored as
        // 6, 4, 1 ahead of the older ones.
        for (const std::string& die : dice) mDiceHistory.insert(mDiceHistory.begin(), die);
        insertHistory(dice[0], dice[1], dice[2]);
    }
    if (mBowlStill) mBowlStill->setVisible(true);
    eng::Animate* settle = GMImageManager::getInstance()->animationFrame2(kSheetAnimations, "baucua_ani_00", 17, 18, 0.2f, false);
    eng::FiniteTimeAction* play = settle ? static_cast<eng::FiniteTimeAction*>(settle) : eng::DelayTime::create(0.2f);
    mShakeSprite->runAction(eng::Sequence::create(play, eng::CallFunc::create([this] {
        mShakeSprite->setVisible(false);
        // mPeekMode is read when the settling ends, so a togglePeek() during the toss still counts
        // for this result.
        doOpenDia(mPeekMode);
        if (mBowlTimerBg) mBowlTimerBg->setVisible(true);
    })));
}

// With peek the bowl stays closed under tag 1 for 5 seconds, then the method calls itself with
// false. Without peek the bowl slides aside in 0.2 seconds, and only then does showResultNewAPI()
// start.
void Baucua::doOpenDia(bool peek)
{
    if (!mBowl) return;
    if (peek) {
        mBowl->setTag(1);
        mBowl->stopAllActions();
        mBowl->runAction(eng::Sequence::create(eng::DelayTime::create(5.0f), eng::CallFunc::create([this] { doOpenDia(false); })));
        return;
    }
    mBowl->setTag(-1);
    // Also drops the 5 second wait if the bowl is opened earlier, so the result isn't shown a
    // second time.
    mBowl->stopAllActions();
    mBowl->runAction(eng::Sequence::create(eng::MoveTo::create(0.2f, eng::Vec2(12, 306.85f)),
                                           eng::CallFunc::create([this] { showResultNewAPI(); })));
}

void Baucua::doCloseDia()
{
    if (!mBowl || !mBowlRest) return;
    mBowl->setTag(-1);
    // Stops a waiting automatic opening as well as a slide in progress, together with the result
    // display that would have followed it.
    mBowl->stopAllActions();
    mBowl->runAction(eng::MoveTo::create(0.2f, mBowlRest->getPosition()));
}

// Builds one sequence of seven steps: six light a single button each, 0.2 seconds apart, and the
// seventh, after 1.2 seconds, shows the outcome. The dice and prizes are read inside that last
// step, so it uses their values at that moment.
void Baucua::showResultNewAPI()
{
    if (!mBoard) return;
    eng::Vector<eng::FiniteTimeAction*> steps;
    for (int step = 0; step < 7; ++step) {
        steps.pushBack(eng::CallFunc::create([this, step] {
            // Every step dims the whole board first, which is what turns off the button lit by the
            // step before.
            for (int i = 0; i < kSymbols; ++i)
                if (mSymbolButtons[i]) mSymbolButtons[i]->setOpacity(128);
            if (step < 6) {
                // kChaser holds symbol numbers from 1: step 3 takes symbol 6 and lights the button
                // at index 5.
                if (GMButtonFrame* lit = mSymbolButtons[kChaser[step] - 1]) lit->setOpacity(255);
                return;
            }
            const std::vector<std::string> dice = GMCommon::splitString(mLastDice, ",");
            if (dice.size() == 3)
                for (const std::string& die : dice) {
                    const int symbol = symbolOf(die);
                    if (!symbol) continue;
                    eng::log("showImageEffectRevedoz :: %s", die.c_str());
                    GMButtonFrame* button = mSymbolButtons[symbol - 1];
                    button->setOpacity(255);
                    button->runAction(eng::RepeatForever::create(eng::Sequence::create(
                        eng::ScaleTo::create(0.2f, 1.1f), eng::DelayTime::create(0.5f), eng::ScaleTo::create(0.2f, 1.0f))));
                }
            const std::vector<std::string> prize = GMCommon::splitString(mLastPrize, ",");
            if (prize.size() >= 2 && mX2Badge) {
                const int symbol = GMCommon::strToInt(prize[0]);
                // The prize text names a symbol and then its factor. Only "2" and "3" have a
                // badge, so other factors and symbols outside 1 to 6 leave the badge as it was.
                if (symbol >= 1 && symbol <= 6 && (prize[1] == "2" || prize[1] == "3")) {
                    GMButtonFrame* button = mSymbolButtons[symbol - 1];
                    if (eng::SpriteFrame* badge = GMImageManager::getInstance()->spriteFrame(kSheet, prize[1] == "2" ? "bc_x2.png" : "bc_x3.png"))
                        mX2Badge->setSpriteFrame(badge);
                    // At the button's upper right corner, clear of the symbol's name.
                    mX2Badge->setPosition(button->getPosition() + kBadgeOffset);
                    mX2Badge->setVisible(true);
                    mX2Badge->setScale(0.7f);
                    mX2Badge->stopAllActions();
                    // The badge swings around the button's own scale: for a button at 1.0 it goes
                    // between 1.1 and 0.9, after starting from 0.7.
                    mX2Badge->runAction(eng::RepeatForever::create(eng::Sequence::create(
                        eng::ScaleTo::create(0.2f, button->getScale() + 0.1f), eng::DelayTime::create(0.5f),
                        eng::ScaleTo::create(0.2f, button->getScale() - 0.1f))));
                }
            }
            // Asked before the amounts are zeroed below, since they are what tells that something
            // was won. Zeroing them keeps the same prize from floating up again on the next
            // display.
            if (mPrizeMoney1 > 0 || mPrizeMoney2 > 0) GMSendData::getInstance()->requestCurrentMoney();
            if (mPrizeMoney1 > 0) {
                MiniGameEffects::runEffectMoney(mBoard, kPrizeMoney1At, mPrizeMoney1);
                mPrizeMoney1 = 0;
            }
            if (mPrizeMoney2 > 0) {
                MiniGameEffects::runEffectMoney(mBoard, eng::Vec2(508.86f, 361.75f), mPrizeMoney2);
                mPrizeMoney2 = 0;
            }
        }));
        if (step < 6) steps.pushBack(eng::DelayTime::create(0.2f));
    }
    mBoard->runAction(eng::Sequence::create(steps));
}

void Baucua::stopEffects()
{
    if (mX2Badge) {
        mX2Badge->stopAllActions();
        mX2Badge->setVisible(false);
    }
    // The buttons to stop are found from the last dice, so this works only while mLastDice still
    // holds the result that started the pulsing.
    const std::vector<std::string> dice = GMCommon::splitString(mLastDice, ",");
    if (dice.size() != 3) return;
    for (const std::string& die : dice) {
        const int symbol = symbolOf(die);
        if (!symbol) continue;
        GMButtonFrame* button = mSymbolButtons[symbol - 1];
        button->stopAllActions();
        // A pulse may be cut off anywhere between 1.0 and 1.1, so the button is eased back to its
        // normal size.
        button->runAction(eng::ScaleTo::create(0.2f, 1.0f));
        button->setOpacity(128);
    }
}

void Baucua::ResponsePrixeBauCua(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData fields(message.readDataReceiver());
    const double amount = fields.readDouble();
    // The amount comes before the currency flag in the message, so the reading order can't be
    // swapped. The prize then waits in its member until the last step of showResultNewAPI().
    const bool money1 = fields.readBool();
    (money1 ? mPrizeMoney1 : mPrizeMoney2) = amount;
    // With the countdown over and a result still held, the clock routine is run at once instead of
    // waiting for its next turn.
    if (mClock.mCountdown < 1 && mHasHeldResult) updateRunTime();
}

// Changes only the flag and the picture; a bowl already waiting in peek keeps its 5 second timer.
void Baucua::togglePeek()
{
    mPeekMode = !mPeekMode;
    if (mPeekButton) mPeekButton->loadFrameTextureNormal(kSheet, mPeekMode ? "bc_btn_nan.png" : "bc_btn_nan2.png");
}
