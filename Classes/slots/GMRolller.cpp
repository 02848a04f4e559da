/*
 * Carries a spin from request to result. requestRoll sends the selected lines. On the reply the
 * game passes the winning lines to setLinesWin, before the reels stop, and the ids to setSymbols,
 * which loads the strips and starts them in turn. The last column's report leads through the wild
 * effect to showResult, which lights the lines, and to afterResult, which gives control back.
 * mIsRolling is set from roll to afterResult; mIsSendedBet is raised by requestRoll and lowered by
 * the game through setIsSendedBet.
 */
#include "Classes/slots/GMRolller.h"

#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSendDataMiniGame.h"
#include "Classes/slots/GMSlotDelegate.h"
#include "Classes/slots/SlotReelRules.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"

#include <algorithm>

GMRolller* GMRolller::create()
{
    auto* rolller = new GMRolller();
    return eng::autoreleaseIfInitialized(rolller, rolller->init());
}

bool GMRolller::init()
{
    if (!eng::ui::Layout::init()) return false;
    mIsRolling = mIsSendedBet = mIsAutoSpin = mFast = false;
    return true;
}

void GMRolller::initWithData(float width, float height, int rows, int columns, float itemWidth, float itemHeight,
                             int pictureCount)
{
    setContentSize(eng::Size(width, height));
    setClippingEnabled(true);
    // A strip shows three cells, so more rows cannot be used; at least one row and one column keep
    // the divisions below from dividing by zero.
    mRows = std::clamp(rows, 1, 3);
    mColumns = std::max(columns, 1);
    mItemWidth = itemWidth;
    mItemHeight = itemHeight;
    mPictureCount = pictureCount;

    const float cellWidth = width / static_cast<float>(mColumns);
    const float cellHeight = height / static_cast<float>(mRows);
    // The delegate must be set before this call, or the margin and the strips are built for game
    // 0.
    const int game = mDelegate ? mDelegate->getGameIndex() : 0;
    const float margin = SlotReelRules::badgeMargin(game);

    mLineGroup = SlotLineGroup::create();
    if (eng::Node* parent = getParent()) {
        const eng::Size area = getContentSize();
        const eng::Vec2 anchor = getAnchorPoint();
        parent->addChild(mLineGroup.get(), getLocalZOrder() + 1);
        // The layer is a sibling, so it is placed at the reel area's lower left corner: a 300 by
        // 180 area centred on (400, 300) gives (250, 210). Moving the reel set later does not move
        // it.
        mLineGroup->setPosition(getPosition() - eng::Vec2(area.width * anchor.x, area.height * anchor.y));
    } else {
        eng::log("GMRolller::initWithData the reel set stands in no parent; its paylines are not shown");
    }
    mLineGroup->setWItem(cellWidth);
    mLineGroup->setHItem(cellHeight);
    mLineGroup->setxNumberMin(-margin);
    mLineGroup->setxNumberMax(width + margin);

    for (int i = 0; i < mColumns; ++i) {
        GMRolllerGroup* strip = GMRolllerGroup::create();
        if (!strip) continue;
        addChild(strip);
        // Column centres spread evenly about the middle: a width of 300 with three columns gives
        // 50, 150 and 250.
        const eng::Vec2 at(width / 2 + cellWidth * (static_cast<float>(i) - static_cast<float>(mColumns - 1) / 2.0f), 0);
        strip->setDefaultPos(at);
        strip->setPosition(at);
        // The column and the cell height must be set before the strip's initWithData, which copies
        // them into its cells.
        strip->setCol(i);
        strip->setHMoveItem(cellHeight);
        strip->setGMRolller(this);
        strip->initWithData(SlotReelRules::kCellCount, game);
        mStrips.pushBack(strip);
    }
}

GMRolllerGroup* GMRolller::getStrip(int column) const
{
    return column >= 0 && column < static_cast<int>(mStrips.size()) ? mStrips.at(static_cast<size_t>(column)) : nullptr;
}

void GMRolller::addAllItems(const std::string& key, const std::vector<std::string>& names)
{
    // The position of a name in this list is its symbol id, so the order must match the ids the
    // server sends.
    mKey = key;
    mNames = names;
    for (GMRolllerGroup* strip : mStrips) strip->addAllItems(key, names);
}

void GMRolller::addLines(const std::vector<SlotLineData>& lines)
{
    mLineAlls = lines;
    mLineSelected = lines;
    if (mLineGroup) mLineGroup->addLines(lines, mDelegate ? mDelegate->getGameIndex() : 0);
}

void GMRolller::setSpeed(bool fast)
{
    mFast = fast;
    for (GMRolllerGroup* strip : mStrips) strip->setSpeedOfRoll(SlotReelRules::timePerCell(fast));
}

std::vector<int> GMRolller::getSelectedLines0() const
{
    std::vector<int> ids;
    ids.reserve(mLineSelected.size());
    for (const SlotLineData& line : mLineSelected) ids.push_back(line.id);
    return ids;
}

void GMRolller::requestRoll(bool trial)
{
    // Two guards are needed: mIsSendedBet covers the wait for the reply, mIsRolling the time the
    // reels turn.
    if (mIsRolling || mIsSendedBet) return;
    mIsSendedBet = true;
    if (!mDelegate) return;
    mDelegate->updateButtonStateSpin(false, mIsAutoSpin);
    const std::vector<int> lines = getSelectedLines0();
    const int game = mDelegate->getGameIndex();
    const int room = mDelegate->getRoomIndex();
    // Only these games tell a trial spin from a real one; for the others trial has no effect.
    if (game >= 61 && game <= 65) {
        if (trial)
            GMSendData::getInstance()->slot_SpinTrial(game, room, lines);
        else
            GMSendData::getInstance()->slot_Spin(game, room, lines);
    } else {
        GMSendDataMiniGame::getInstance()->slot_Spin(game, room, lines);
    }
}

void GMRolller::setLinesWin(const std::vector<SlotLineWinData>& lines) { mLinesWin = lines; }

bool GMRolller::setSymbols(const std::vector<int>& ids)
{
    // Everything is checked before a cell is touched, so a refused result leaves the strips as
    // they were.
    if (mIsRolling || mStrips.size() != static_cast<size_t>(mColumns) ||
        !SlotReelRules::symbolsFit(ids, mRows, mColumns, static_cast<int>(mNames.size()))) {
        eng::log("GMRolller::setSymbols refused a result of %zu ids%s", ids.size(), mIsRolling ? " while rolling" : "");
        return false;
    }
    for (size_t i = 0; i < ids.size(); ++i) {
        const SlotReelRules::Cell cell = SlotReelRules::cellOfResult(static_cast<int>(i), mRows, mColumns);
        mStrips.at(static_cast<size_t>(cell.column))->setSymbols(cell.row, mNames[static_cast<size_t>(ids[i])], ids[i]);
    }
    roll();
    return true;
}

void GMRolller::roll()
{
    if (mIsRolling) return;
    mIsRolling = true;
    // Also cancels the line by line show of the previous result, which may still be running
    // because control returns before it ends.
    stopAllActions();
    if (mLineGroup) mLineGroup->stopAllShow();
    for (GMRolllerGroup* strip : mStrips) strip->stopAllShow();
    std::vector<eng::FiniteTimeAction*> steps;
    for (int i = 0; i < static_cast<int>(mStrips.size()); ++i) {
        steps.push_back(eng::CallFunc::create([this, i] { runCol(i); }));
        // The pause separates this column's start from the next one's, so equal travels also end
        // one after another.
        const float pause = SlotReelRules::columnPause(i, mFast);
        if (pause > 0) steps.push_back(eng::DelayTime::create(pause));
    }
    runAction(eng::Sequence::createFromList(steps));
}

void GMRolller::runCol(int column)
{
    if (GMRolllerGroup* strip = getStrip(column)) strip->startRoll();
}

void GMRolller::rollFinish(int column)
{
    // The last column starts last and its report stands for the whole set; without it mIsRolling
    // would stay set and block further spins.
    if (column != mColumns - 1) return;
    const float wait = showWildEffect();
    if (wait > 0)
        runAction(eng::Sequence::create(eng::DelayTime::create(wait), eng::CallFunc::create([this] { showResult(); })));
    else
        showResult();
}

float GMRolller::showWildEffect()
{
    float longest = 0;
    // The strips play their wilds together, so the wait is the longest one and not the sum.
    for (GMRolllerGroup* strip : mStrips) longest = std::max(longest, strip->showWildEffect());
    return longest;
}

void GMRolller::showResult()
{
    // The game is asked first because its answer sets how long the lines stay lit.
    const float hold = mDelegate ? mDelegate->showResult() : 2.5f;
    for (const SlotLineWinData& line : mLinesWin)
        if (mLineGroup) mLineGroup->showLineById(line.id, hold);
    const bool bonus = mDelegate && mDelegate->hasMiniGame();
    const SlotReelRules::AfterResult after = SlotReelRules::afterResult(mLinesWin.size(), mIsAutoSpin, bonus);
    std::vector<eng::FiniteTimeAction*> steps;
    if (after.hold) steps.push_back(eng::DelayTime::create(hold));
    // Control returns before the lines are shown singly, so the player need not sit through them:
    // three lines take another 2.4 seconds.
    steps.push_back(eng::CallFunc::create([this] { afterResult(); }));
    if (after.showLinesOneByOne) {
        for (const SlotLineWinData& line : mLinesWin) {
            // The line is captured by value, since setLinesWin may replace the list while these
            // steps wait.
            steps.push_back(eng::CallFunc::create([this, line] { showResultEffectByLine(line, 0.8f); }));
            steps.push_back(eng::DelayTime::create(0.8f));
        }
    }
    runAction(eng::Sequence::createFromList(steps));
}

void GMRolller::afterResult()
{
    // Must be cleared before requestRoll below, which returns at once while it is set.
    mIsRolling = false;
    if (!mDelegate) return;
    mDelegate->updateButtonStateSpin(true, mIsAutoSpin);
    // The flag is read after the delegate call, so the game can still end auto spin there. A
    // pending bonus game also holds back the next spin.
    if (mIsAutoSpin && !mDelegate->hasMiniGame()) requestRoll(false);
}

void GMRolller::showResultEffectByLine(const SlotLineWinData& win, float t)
{
    const SlotLineData line = findSlotLineData(win.id);
    if (line.rows.empty()) return;
    if (mLineGroup) mLineGroup->showLineById(win.id, t);
    // Each entry of rows is the row the line crosses in that column: {0, 1, 2} climbs from the
    // bottom left cell to the top of the third column.
    for (int i = 0; i < static_cast<int>(line.rows.size()); ++i) showResultEffect(line.rows[static_cast<size_t>(i)], i, t);
}

void GMRolller::showResultEffect(int row, int column, float t)
{
    // getItem would accept higher indexes, which are cells hidden above the reel area, so the row
    // is limited here.
    if (row < 0 || row >= mRows) return;
    if (GMRolllerGroup* strip = getStrip(column)) strip->showResultEffect(row, t);
}

SlotLineData GMRolller::findSlotLineData(int id) const { return SlotLineGroup::findLines(mLineAlls, id); }
