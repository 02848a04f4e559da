/*
 * Creates the payline sprites of a reel set and finds them again by id. For each line addLines
 * makes a sprite, gives it a badge position and only then builds its drawing, because the drawing
 * takes the badge as an input. The cell size and the two x limits are read during that work, so
 * their setters must be called before addLines.
 */
#include "Classes/slots/SlotLineGroup.h"

#include "Classes/slots/SlotReelRules.h"
#include "engine/base/Log.h"

SlotLineGroup* SlotLineGroup::create()
{
    auto* group = new SlotLineGroup();
    return eng::autoreleaseIfInitialized(group, group->init());
}

SlotLineSprite* SlotLineGroup::makeSprite()
{
    SlotLineSprite* sprite = SlotLineSprite::create();
    if (!sprite) return nullptr;
    addChild(sprite, 1);
    // The sprite gets its cell size and the parent for its drawing through this pointer, so it
    // must be set before any of the initWithData calls.
    sprite->setLineGroup(this);
    return sprite;
}

void SlotLineGroup::buildStyled(SlotLineSprite* sprite, const SlotLineData& line, int game)
{
    if (game == 20)
        sprite->initWithDataNongTrai(line);
    else if (game == 21)
        sprite->initWithDataThanQuay(line);
    else
        sprite->initWithData(line);
}

void SlotLineGroup::addLines(const std::vector<SlotLineData>& lines, int game)
{
    // Tests for sprites, not for an earlier call: a table of unsupported size builds nothing and
    // leaves the way open for a later one, though mLineCount already holds its size.
    if (!mLines.empty()) return;
    // Set before createArrayPosY, which passes the game on to the badge rules.
    mGameIndex = static_cast<float>(game);
    mLineCount = static_cast<int>(lines.size());
    if (lines.size() == 20) {
        auto leftPoints = createArrayPosY(lines, true);
        auto rightPoints = createArrayPosY(lines, false);
        for (const SlotLineData& line : lines) {
            SlotLineSprite* sprite = makeSprite();
            if (!sprite) continue;
            // Ids 0 to 9 have their badge on the left edge, 10 to 19 on the right.
            const bool left = line.id <= 9;
            const int row = SlotReelRules::badgeRow(line, left);
            auto& points = left ? leftPoints : rightPoints;
            // Each row of a side has its own list of free points. A line takes the front one and
            // removes it, so no two badges share a point. The range test on row guards the index
            // into the array of three.
            if (row >= 0 && row < 3 && !points[static_cast<size_t>(row)].empty()) {
                auto& free = points[static_cast<size_t>(row)];
                sprite->setPositionIndex(free.front(), left);
                free.erase(free.begin());
            } else {
                // A table that puts one, or more than five, badges on a row's side leaves that row
                // without badge points: such a line is drawn from its first cell, with no badge.
                sprite->setVisible(true);
                // Logged once per group, for the first such line, however many follow.
                if (!mLoggedNoPlace)
                    eng::log("SlotLineGroup::addLines no badge place for line %d of game %d", line.id, game);
                mLoggedNoPlace = true;
            }
            buildStyled(sprite, line, game);
            mLines.pushBack(sprite);
        }
    } else if (lines.size() == 25) {
        for (bool left : {true, false}) {
            // The order lists line numbers, which start at 1, while ids start at 0: entry 1 stands
            // for id 0. The sprites are stored in this order, left side first, so an index in
            // mLines is not a line id.
            const std::vector<int>& order = SlotReelRules::badgeOrder(game, left);
            const int n = static_cast<int>(order.size());
            for (int k = 0; k < n; ++k) {
                SlotLineSprite* sprite = makeSprite();
                if (!sprite) continue;
                const SlotLineData line = findLines(lines, order[static_cast<size_t>(k)] - 1);
                sprite->setPositionIndex(
                    SlotReelRules::badgePoint25(left ? mXNumberMin : mXNumberMax, mHItem, k, n), left);
                sprite->initWithDataTienGioi(line);
                mLines.pushBack(sprite);
            }
        }
    }
}

std::array<std::vector<eng::Vec2>, 3> SlotLineGroup::createArrayPosY(const std::vector<SlotLineData>& lines,
                                                                     bool left) const
{
    return SlotReelRules::badgePoints(lines, left, left ? mXNumberMin : mXNumberMax, mHItem,
                                      static_cast<int>(mGameIndex));
}

SlotLineData SlotLineGroup::findLines(const std::vector<SlotLineData>& lines, int id)
{
    SlotLineData found;
    // Runs to the end without a break, which is why the last match wins.
    for (const SlotLineData& line : lines)
        if (line.id == id) found = line;
    return found;
}

// Unlike findLines this stops at the first match. It compares the id stored by the sprite's build,
// not the position in mLines.
SlotLineSprite* SlotLineGroup::findLineByID(int id) const
{
    for (SlotLineSprite* sprite : mLines)
        if (sprite->getIndexLine() == id) return sprite;
    return nullptr;
}

void SlotLineGroup::showLineById(int id, float t)
{
    // An id without a sprite is ignored.
    if (SlotLineSprite* sprite = findLineByID(id)) sprite->showLineByTime(t);
}

void SlotLineGroup::stopAllShow()
{
    for (SlotLineSprite* sprite : mLines) sprite->stopAllShow();
}
