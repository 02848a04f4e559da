/*
 * Plays out a list of outcomes decided beforehand, in list order, whichever box is tapped.
 * showMiniGameWitDatas loads the list and starts the picking; callbackTouchBtn takes the front
 * outcome, and a special one goes through showNode2 to board two, where callbackTouchBtn2 pays its
 * money and returns to board one. showEndGame deals what is left into closed boxes and ends with
 * the banner. mLock1 and mLock2 hold back taps on the two boards, and the delayed steps are
 * actions on this node, so stopAllActions can cancel them.
 */
#include "Classes/slots/SlotMiniGame61.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/ui/GMButtonFrame.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/text/Label.h"
#include "engine/ui/ImageView.h"

#include <cstdio>

namespace {

std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

}  // namespace

SlotMiniGame61* SlotMiniGame61::create()
{
    auto* game = new SlotMiniGame61();
    return eng::autoreleaseIfInitialized(game, game->init());
}

bool SlotMiniGame61::init()
{
    if (!initPickGame()) return false;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 6; ++j) {
            // Columns lie 155 apart and rows 112, centred 10 above the middle: j from 0 to 5 gives
            // offsets from -387.5 to 387.5, and i from 0 to 3 gives -168 to 168.
            const eng::Vec2 at(mW / 2 + (static_cast<float>(j) - 2.5f) * 155, mH / 2 + 10 + (static_cast<float>(i) - 1.5f) * 112);
            if (GMButtonFrame* box = makeBox(mBoard1, at, [this] { return mLock1; }, [this](GMButtonFrame* b) { callbackTouchBtn(b); }))
                mBoxes.push_back(box);
        }
    for (int k = -1; k <= 1; ++k)
        if (GMButtonFrame* box = makeBox(mBoard2, eng::Vec2(mW / 2 + static_cast<float>(k) * 155, mH / 2 + 10),
                                         [this] { return mLock2; }, [this](GMButtonFrame* b) { callbackTouchBtn2(b); }))
            mBoxes2.push_back(box);
    mMultiLabel = eng::Label::createWithTTF("", kFontSystem3Medium, 20);
    mPlaysLabel = eng::Label::createWithTTF("", kFontSystem3Medium, 20);
    if (!mMultiLabel || !mPlaysLabel) return false;
    mMultiLabel->setPosition(eng::Vec2(110.24f, 62));
    mPlaysLabel->setPosition(eng::Vec2(859.37f, 62));
    mDialog->addChild(mMultiLabel);
    mDialog->addChild(mPlaysLabel);
    return true;
}

std::string SlotMiniGame61::pictureName(int index)
{
    char name[48];
    std::snprintf(name, sizeof name, "tamgioi_daovang_item%d.png", index);
    return name;
}

void SlotMiniGame61::setNumberPlay(int plays)
{
    mPlays = plays;
    if (mPlaysLabel) mPlaysLabel->setString(text("slot_mini2") + std::to_string(plays));
}

void SlotMiniGame61::setMulti(int multiplier)
{
    mMulti = multiplier;
    if (mMultiLabel) mMultiLabel->setString(text("slot_mini1") + "x" + std::to_string(multiplier));
}

void SlotMiniGame61::showMiniGameWitDatas(const std::string& data, double total)
{
    for (GMButtonFrame* box : mBoxes) closeBox(box);
    openWindow();
    // Both boards are locked and the countdown stopped while the state is replaced; outcomes,
    // plays and multiplier are all set before startPicking.
    mLock1 = mLock2 = true;
    mCountdown.stop();
    setCountTime(0);
    const SlotBonusRules::Bonus61 bonus = SlotBonusRules::parse61(data);
    if (!bonus.playable()) {
        // Nothing to reveal: the bonus ends at once rather than leave the window open.
        finish();
        return;
    }
    setMulti(bonus.multiplier);
    mTotal = total;
    mOutcomes = bonus.outcomes;
    setNumberPlay(bonus.plays);
    startPicking();
}

void SlotMiniGame61::callbackTouchBtn(GMButtonFrame* box)
{
    if (mLock1 || mPlays <= 0 || mOutcomes.empty() || box->getTag() != 0) return;
    const SlotMiniGameData outcome = mOutcomes.front();
    mOutcomes.erase(mOutcomes.begin());
    // A raise costs no play, every other outcome costs one: with 3 plays at x1, a raise gives x2
    // and still 3 plays, and a money outcome after it leaves 2.
    if (outcome.type == SlotBonusRules::kRaise)
        setMulti(mMulti + 1);
    else
        setNumberPlay(mPlays - 1);
    const int picture = getItemLocalByIndex(outcome.type);
    openBox(box);
    putPicture(box, pictureName(picture));
    if (outcome.type == SlotBonusRules::kMoney) {
        putAmount(box, outcome.money);
        addMoneyHuk(outcome.money);
    } else if (outcome.type != SlotBonusRules::kRaise) {
        showNode2(picture, outcome.money, box);
    }
    // A special find on the last play doesn't end the game here: its money is still to be picked
    // on board two, and showEndGame would cancel the pending switch. callbackTouchBtn2 starts the
    // ending instead.
    if (mPlays < 1 && (outcome.type == SlotBonusRules::kRaise || outcome.type == SlotBonusRules::kMoney))
        showEndGame();
    pickMade();
}

void SlotMiniGame61::showNode2(int picture, double money, GMButtonFrame* box)
{
    for (GMButtonFrame* b : mBoxes2) {
        closeBox(b);
        putPicture(b, pictureName(picture));
    }
    // mLock2 opens a second before board two is visible, so callbackTouchBtn2 tests the visibility
    // too. The money waits as text in board two's name until that pick reads it back.
    mLock1 = true;
    mLock2 = false;
    mBoard2->setName(GMCommon::doubleToStr(money));
    runAction(eng::Sequence::create(eng::DelayTime::create(1.0f), eng::CallFunc::create([this, box, money] {
        mLock1 = mLock2 = false;
        mBoard1->setVisible(false);
        mBoard2->setVisible(true);
        putAmount(box, money);
    })));
}

void SlotMiniGame61::callbackTouchBtn2(GMButtonFrame* box)
{
    if (mLock2 || !mBoard2->isVisible()) return;
    openBox(box);
    // Removes the special's picture that showNode2 put on the closed box before the money picture
    // goes in.
    box->removeAllChildren();
    putPicture(box, pictureName(1));
    const double amount = GMCommon::strTodouble(mBoard2->getName());
    putAmount(box, amount);
    addMoneyHuk(amount);
    mLock2 = true;
    pickMade();
    runAction(eng::Sequence::create(eng::DelayTime::create(1.0f), eng::CallFunc::create([this] {
        mLock1 = mLock2 = false;
        mBoard2->setVisible(false);
        mBoard1->setVisible(true);
        if (mPlays < 1)
            runAction(eng::Sequence::create(eng::DelayTime::create(1.0f), eng::CallFunc::create([this] { showEndGame(); })));
    })));
}

void SlotMiniGame61::showEndGame()
{
    mLock1 = mLock2 = true;
    mCountdown.stop();
    mBoard1->setVisible(true);
    mBoard2->setVisible(false);
    std::vector<eng::FiniteTimeAction*> steps;
    if (!mOutcomes.empty()) {
        setNumberPlay(0);
        steps.push_back(eng::DelayTime::create(1.0f));
        steps.push_back(eng::CallFunc::create([this] {
            // Each turn removes one outcome whether or not a closed box is found, so the loop ends
            // even when outcomes outnumber boxes. Amounts go into the boxes only; the title isn't
            // counted up, and the banner gives the total.
            while (!mOutcomes.empty()) {
                const SlotMiniGameData outcome = mOutcomes.front();
                mOutcomes.erase(mOutcomes.begin());
                if (outcome.money == 0) setMulti(mMulti + 1);
                for (GMButtonFrame* box : mBoxes) {
                    if (box->getTag() != 0) continue;
                    openBox(box);
                    putPicture(box, pictureName(getItemLocalByIndex(outcome.type)));
                    if (outcome.money > 0) putAmount(box, outcome.money);
                    break;
                }
            }
        }));
    }
    steps.push_back(eng::DelayTime::create(1.0f));
    steps.push_back(eng::CallFunc::create([this] {
        closeWithBanner(text("slot_mini_win") + GMCommon::addDot(mTotal), [this] { finish(); });
    }));
    // Drops board switches still waiting from showNode2 or callbackTouchBtn2, which would change
    // the boards and lift the locks during the ending. It has to come before runAction, or the new
    // steps would go too.
    stopAllActions();
    runAction(eng::Sequence::createFromList(steps));
}

