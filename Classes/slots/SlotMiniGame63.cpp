/*
 * Reveals a decided list of values box by box, then one decided multiplier, and counts the title
 * up to the bonus total. callbackTouchBtn takes the values in order until the list or the pick
 * limit runs out, showNode2 swaps the boards, and callbackTouchBtn2 shows the multiplier and leads
 * to showEndGame, which also serves an early end by revealing what is left. SlotMiniGame64 reuses
 * this flow with its own grid and pick limit, and its afterPick and resetRows let one row at a
 * time take a pick.
 */
#include "Classes/slots/SlotMiniGame63.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/ui/GMButtonFrame.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/text/Label.h"
#include "engine/ui/ImageView.h"

namespace {

constexpr int kColumns = 4;
constexpr uint8_t kDim = 75;

std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

void putMultiplier(eng::Node* box, float multiplier)
{
    SlotBonusWindow::putLabel(box, SlotBonusRules::multiplierText(multiplier), 40, 0.5f);
}

}  // namespace

SlotMiniGame63* SlotMiniGame63::create()
{
    auto* game = new SlotMiniGame63();
    return eng::autoreleaseIfInitialized(game, game->init());
}

bool SlotMiniGame63::init() { return initBoards(3, 132); }

// Rows are centred on (rows - 1) / 2: three at 132 give offsets -132, 0 and 132; four at 115 give
// -172.5, -57.5, 57.5 and 172.5. The fill order makes row * 4 + j the index of a box, which the
// ladder's row methods rely on.
bool SlotMiniGame63::initBoards(int rows, float rowStep)
{
    if (!initPickGame()) return false;
    const float middle = static_cast<float>(rows - 1) / 2.0f;
    for (int r = 0; r < rows; ++r)
        for (int j = 0; j < kColumns; ++j) {
            const eng::Vec2 at(mW / 2 + (static_cast<float>(j) - 1.5f) * 205,
                               mH / 2 + 10 + (static_cast<float>(r) - middle) * rowStep);
            if (GMButtonFrame* box = makeBox(mBoard1, at, [this] { return mLock1; }, [this](GMButtonFrame* b) { callbackTouchBtn(b); }))
                mBoxes.push_back(box);
        }
    return true;
}

void SlotMiniGame63::showMiniGameWitDatas(const std::string& data, double total)
{
    for (GMButtonFrame* box : mBoxes) closeBox(box);
    mLock1 = mLock2 = true;
    mCountdown.stop();
    setCountTime(0);
    mBonus = SlotBonusRules::parse63(data);
    mTotal = total;
    openWindow();
    mBoard1->setVisible(true);
    mBoard2->setVisible(false);
    mPicks = 0;
    mValues = mBonus.values;
    // Board two is rebuilt for each bonus because its box count follows the multipliers; mBoxes2
    // is emptied with it so that no pointer to a removed box stays.
    mBoard2->removeAllChildren();
    mBoxes2.clear();
    if (!mBonus.playable()) {
        // Nothing to reveal: the bonus ends at once rather than leave the window open.
        mValues.clear();
        finish();
        return;
    }
    const int n = static_cast<int>(mBonus.multipliers.size());
    for (int k = 0; k < n; ++k) {
        const eng::Vec2 at(mW / 2 + static_cast<float>(SlotBonusRules::multiplierOffset(k, n)) * 205, mH / 2 + 10);
        if (GMButtonFrame* box = makeBox(mBoard2, at, [this] { return mLock2; }, [this](GMButtonFrame* b) { callbackTouchBtn2(b); }))
            mBoxes2.push_back(box);
    }
    resetRows();
    startPicking();
}

void SlotMiniGame63::reveal(GMButtonFrame* box, double value)
{
    openBox(box);
    if (value > 0) {
        putPicture(box, "tamgioi_bonus63_item1.png");
        putAmount(box, value);
        addMoneyHuk(value);
    } else {
        putPicture(box, "tamgioi_bonus63_item0.png");
    }
}

void SlotMiniGame63::callbackTouchBtn(GMButtonFrame* box)
{
    if (mLock1 || box->getTag() != 0 || mValues.empty()) return;
    const double value = mValues.front();
    mValues.erase(mValues.begin());
    reveal(box, value);
    // Has to follow reveal: the ladder dims the boxes of the row that are still closed, and the
    // picked one must be open by then.
    afterPick();
    if (mPicks >= picksToEnd() || mValues.empty()) showNode2();
    pickMade();
}

void SlotMiniGame63::showNode2()
{
    // mLock2 is released a second before board two appears; until then callbackTouchBtn2 turns
    // taps away by visibility.
    mLock1 = true;
    mLock2 = false;
    runAction(eng::Sequence::create(eng::DelayTime::create(1.0f), eng::CallFunc::create([this] {
        mLock1 = mLock2 = false;
        mBoard1->setVisible(false);
        mBoard2->setVisible(true);
    })));
}

void SlotMiniGame63::callbackTouchBtn2(GMButtonFrame* box)
{
    if (mLock2 || !mBoard2->isVisible() || mBonus.multipliers.empty()) return;
    openBox(box);
    // The tapped box gets the chosen multiplier wherever it lies; half a second later the others
    // fill the untapped boxes in board order.
    putMultiplier(box, mBonus.multipliers[static_cast<size_t>(mBonus.chosen)]);
    mTarget = mTotal;
    setMoneyHuk();
    mLock2 = true;
    pickMade();
    runAction(eng::Sequence::create(eng::DelayTime::create(0.5f), eng::CallFunc::create([this, box] {
        const std::vector<float> others = SlotBonusRules::otherMultipliers(mBonus);
        size_t next = 0;
        for (GMButtonFrame* other : mBoxes2)
            if (other != box && next < others.size()) putMultiplier(other, others[next++]);
    }), eng::DelayTime::create(1.0f), eng::CallFunc::create([this] { showEndGame(); })));
}

void SlotMiniGame63::showEndGame()
{
    mLock1 = mLock2 = true;
    mCountdown.stop();
    std::vector<eng::FiniteTimeAction*> steps;
    if (!mValues.empty()) {
        steps.push_back(eng::DelayTime::create(1.0f));
        steps.push_back(eng::CallFunc::create([this] {
            // The first box with tag 0 takes each value. On the ladder afterPick tags the whole
            // row, so after two picks the next value goes to box 8 and the one after it to box 12.
            while (!mValues.empty()) {
                const double value = mValues.front();
                mValues.erase(mValues.begin());
                for (GMButtonFrame* box : mBoxes) {
                    if (box->getTag() != 0) continue;
                    reveal(box, value);
                    afterPick();
                    break;
                }
            }
        }));
    }
    // Compares the amounts when it runs, not when the steps are built, because revealing leftover
    // values changes the title. If the total isn't reached yet, the multipliers appear in their
    // own order with the chosen box opened, and the title counts up before the banner.
    steps.push_back(eng::CallFunc::create([this] {
        std::vector<eng::FiniteTimeAction*> rest;
        if (getShownAmount() != mTotal) {
            rest.push_back(eng::DelayTime::create(1.0f));
            rest.push_back(eng::CallFunc::create([this] {
                for (size_t k = 0; k < mBoxes2.size() && k < mBonus.multipliers.size(); ++k) {
                    mBoxes2[k]->removeAllChildren();
                    putMultiplier(mBoxes2[k], mBonus.multipliers[k]);
                }
                if (mBonus.chosen < static_cast<int>(mBoxes2.size())) openBox(mBoxes2[static_cast<size_t>(mBonus.chosen)]);
                mBoard1->setVisible(false);
                mBoard2->setVisible(true);
                mTarget = mTotal;
                setMoneyHuk();
            }));
        }
        rest.push_back(eng::DelayTime::create(1.0f));
        rest.push_back(eng::CallFunc::create([this] {
            closeWithBanner(text("slot_mini_win") + GMCommon::addDot(mTotal), [this] { finish(); });
        }));
        runAction(eng::Sequence::createFromList(rest));
    }));
    stopAllActions();
    runAction(eng::Sequence::createFromList(steps));
}


// ---- the ladder ----

SlotMiniGame64* SlotMiniGame64::create()
{
    auto* game = new SlotMiniGame64();
    return eng::autoreleaseIfInitialized(game, game->init());
}

bool SlotMiniGame64::init() { return initBoards(4, 115); }

void SlotMiniGame64::setRowOpen(int row, bool open)
{
    for (int j = 0; j < kColumns; ++j) {
        const size_t at = static_cast<size_t>(row * kColumns + j);
        if (at >= mBoxes.size()) return;
        GMButtonFrame* box = mBoxes[at];
        box->setTouchEnabled(open);
        if (open) {
            box->setOpacity(255);
        } else {
            // Only boxes still at tag 0 are dimmed, so the picked one stays bright. Then the whole
            // row is tagged, which makes callbackTouchBtn refuse it and the end reveal skip it.
            if (box->getTag() == 0) box->setOpacity(kDim);
            box->setTag(1);
        }
    }
}

// Undoes the opacity and touch state of the last bonus: the bottom row is bright and touchable,
// the others dimmed and closed to touch.
void SlotMiniGame64::resetRows()
{
    const int rows = static_cast<int>(mBoxes.size()) / kColumns;
    for (int r = 0; r < rows; ++r) {
        for (int j = 0; j < kColumns; ++j) {
            GMButtonFrame* box = mBoxes[static_cast<size_t>(r * kColumns + j)];
            box->setOpacity(r == 0 ? 255 : kDim);
            box->setTouchEnabled(r == 0);
        }
    }
}

// mPicks is also the index of the current row, so that row is closed before the count moves on.
// After the third pick 3 * 4 = 12 is below 16 and row 3 opens; after the fourth no row is left to
// open.
void SlotMiniGame64::afterPick()
{
    setRowOpen(mPicks, false);
    ++mPicks;
    if (mPicks * kColumns < static_cast<int>(mBoxes.size())) setRowOpen(mPicks, true);
}
