/*
 * Moves one column of cells and reports to the reel set when it has stopped. setSymbols fills the
 * top three cells, startRoll and runStep carry the strip down until those cells stand on the
 * visible rows, and rollFinish copies them to the bottom three and puts the strip back at
 * mDefaultPos. The strip is thus ready for the next spin while showing the same result. The wild
 * and win effects then work on cells 0 to 2, so they must come after that copy.
 */
#include "Classes/slots/GMRolllerGroup.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/slots/GMRolller.h"
#include "Classes/slots/SlotReelRules.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseCurve.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Sprite.h"

GMRolllerGroup* GMRolllerGroup::create()
{
    auto* group = new GMRolllerGroup();
    return eng::autoreleaseIfInitialized(group, group->init());
}

bool GMRolllerGroup::init()
{
    if (!eng::Node::init()) return false;
    mSpeedOfRoll = 0.07f;
    mRunTarget = 1;
    return true;
}

void GMRolllerGroup::initWithData(int count, int game)
{
    mGame = game;
    for (int i = 0; i < count; ++i) {
        GMRolllerItem* item = GMRolllerItem::create();
        if (!item) continue;
        item->initForGame(game);
        addChild(item);
        // Positions are cell centres: with a cell height of 60, cell 0 stands at 30, cell 2 at 150
        // and cell 19 at 1170.
        const eng::Vec2 at(0, (static_cast<float>(i) + 0.5f) * mHMoveItem);
        item->setDefaultPos(at);
        item->setPosition(at);
        item->setRow(i);
        item->setCol(mCol);
        // With 20 cells, 3 to 16 are marked; the three at each end stay unmarked because they are
        // the ones seen at rest.
        item->setIsBlur(i >= 3 && i < count - 3);
        mItems.pushBack(item);
    }
    if (SlotReelRules::expandsWild(game)) {
        mWild = GMImageManager::getInstance()->sprite(kKeyLanQuePhuong, "aladin_item_wild.png");
        if (!mWild) mWild = eng::Sprite::create();  // without the sheet the wild still runs its timing
        addChild(mWild, 2);
        // One and a half cells up is the middle of the three visible rows, so the picture covers
        // the whole column.
        mWild->setPosition(eng::Vec2(0, 1.5f * mHMoveItem));
        mWild->setVisible(false);
    }
}

GMRolllerItem* GMRolllerGroup::getItem(int index) const
{
    return index >= 0 && index < static_cast<int>(mItems.size()) ? mItems.at(static_cast<size_t>(index)) : nullptr;
}

void GMRolllerGroup::addAllItems(const std::string& key, const std::vector<std::string>& names)
{
    // An empty list would give the random draw an upper bound of -1.
    if (names.empty()) return;
    for (GMRolllerItem* item : mItems) {
        const int id = GMCommon::random(0, static_cast<int>(names.size()) - 1);
        item->loadItemByName(key, names[static_cast<size_t>(id)], id);
    }
}

void GMRolllerGroup::setSymbols(int row, const std::string& name, int index)
{
    // With 20 cells, row 0 goes to cell 17 and row 2 to cell 19; a row above 2 finds no cell and
    // is ignored. The sheet key comes from the cell itself, so addAllItems must have run before.
    if (GMRolllerItem* item = getItem(static_cast<int>(mItems.size()) - 3 + row))
        item->loadItemByName(item->getkeyOfItems(), name, index);
}

void GMRolllerGroup::startRoll()
{
    mRunCounter = 0;
    stopAllActions();
    // The moves are relative, so the strip has to start exactly at its rest position or the result
    // would stop off the rows.
    setPosition(mDefaultPos);
    const float h = mHMoveItem;
    // The ease draws the strip back a little before the first cell of travel. With 20 cells at
    // 0.07 seconds each, 1 + 2 + 14 cells make 17, in 0.6 + 0.14 + 0.98 = 1.72 seconds.
    runAction(eng::Sequence::create(eng::EaseBackIn::create(eng::MoveBy::create(0.6f, eng::Vec2(0, -h))),
                                    eng::MoveBy::create(2 * mSpeedOfRoll, eng::Vec2(0, -2 * h)),
                                    eng::CallFunc::create([this] { runStep(); })));
}

void GMRolllerGroup::runStep()
{
    ++mRunCounter;
    // One run (the target is 1) of count + 3 - 9 cells completes the 17-cell travel.
    const int k = static_cast<int>(mItems.size()) + 3 - 9;
    runAction(eng::Sequence::create(
        eng::MoveBy::create(static_cast<float>(k) * mSpeedOfRoll, eng::Vec2(0, -static_cast<float>(k) * mHMoveItem)),
        eng::CallFunc::create([this] { endOfRun(); })));
}

void GMRolllerGroup::endOfRun()
{
    // The cells do not wrap round, so the target must stay 1: a second run would take a strip of
    // 20 cells down 31.
    if (mRunCounter >= mRunTarget)
        rollFinish();
    else
        runStep();
}

void GMRolllerGroup::rollFinish()
{
    const int count = static_cast<int>(mItems.size());
    // After the travel, cells 17 to 19 stand where cells 0 to 2 belong. Copying their pictures
    // down before the position is reset makes the jump back invisible.
    for (int j = 0; j < 3 && count >= 3; ++j) {
        GMRolllerItem* from = mItems.at(static_cast<size_t>(count - 3 + j));
        mItems.at(static_cast<size_t>(j))->loadItemByName(from->getkeyOfItems(), from->getNameOfItems(),
                                                          from->getIndexOfItems());
    }
    setPosition(mDefaultPos);
    // The bounce goes down and up by the same 50, leaving the strip at rest. The report waits for
    // its end, 0.25 seconds later, so no effect starts on a moving column.
    runAction(eng::Sequence::create(eng::MoveBy::create(0.05f, eng::Vec2(0, -50)),
                                    eng::MoveBy::create(0.2f, eng::Vec2(0, 50)), eng::CallFunc::create([this] {
                                        if (mOwner) mOwner->rollFinish(mCol);
                                    })));
}

float GMRolllerGroup::showWildEffect()
{
    if (!mWild || mItems.size() < 3) return 0;
    mWild->stopAllActions();
    // Flattened to no height so that the scaling below unfolds it; a column without a wild leaves
    // it hidden.
    mWild->setScaleY(0);
    const std::array<int, 3> ids = {mItems.at(0)->getIndexOfItems(), mItems.at(1)->getIndexOfItems(),
                                    mItems.at(2)->getIndexOfItems()};
    if (SlotReelRules::wildSource(ids) < 0) return 0;
    mWild->setVisible(true);
    mWild->runAction(eng::Sequence::create(eng::ScaleTo::create(0.1f, 1.0f, 1.0f), eng::CallFunc::create([this] {
                                               std::array<int, 3> shown = {mItems.at(0)->getIndexOfItems(),
                                                                           mItems.at(1)->getIndexOfItems(),
                                                                           mItems.at(2)->getIndexOfItems()};
                                               // The swap waits until the picture has unfolded over
                                               // the column, so the cells change behind it.
                                               const int source = SlotReelRules::wildSource(shown);
                                               if (source < 0) return;
                                               GMRolllerItem* wild = mItems.at(static_cast<size_t>(source));
                                               for (int j = 0; j < 3; ++j) {
                                                   GMRolllerItem* item = mItems.at(static_cast<size_t>(j));
                                                   // The source keeps its own picture, and symbols that
                                                   // takesWild refuses are left as they are.
                                                   if (j == source || !SlotReelRules::takesWild(item->getIndexOfItems()))
                                                       continue;
                                                   item->loadItemByName(wild->getkeyOfItems(), wild->getNameOfItems(),
                                                                        wild->getIndexOfItems());
                                               }
                                           }),
                                           eng::DelayTime::create(0.2f),
                                           eng::CallFunc::create([this] { hidenWildEffect(); })));
    // Falls between the swap at 0.1 seconds and the hiding at 0.3, so the result is shown with the
    // cells already changed.
    return 0.25f;
}

void GMRolllerGroup::hidenWildEffect()
{
    if (!mWild) return;
    mWild->stopAllActions();
    mWild->setVisible(false);
}

void GMRolllerGroup::showResultEffect(int row, float t)
{
    if (GMRolllerItem* item = getItem(row)) item->showResultEffect(t);
}

void GMRolllerGroup::stopAllShow()
{
    // Ends a roll or bounce under way together with its callbacks, so an interrupted strip does
    // not report a stop.
    stopAllActions();
    setPosition(mDefaultPos);
    if (mWild) mWild->setVisible(false);
    // Win effects are started on the visible rows, so the hidden cells need no stopping.
    for (int j = 0; j < 3; ++j)
        if (GMRolllerItem* item = getItem(j)) item->stopAllShow();
}
