// The payline layer beside a reel set: one SlotLineSprite per line of the game's table, badges
// placed down both edges of the reel area, and each line's drawing shown for a time on request.
#pragma once

#include "Classes/slots/SlotLineData.h"
#include "Classes/slots/SlotLineSprite.h"
#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

#include <vector>

class SlotLineGroup : public eng::Node
{
public:
    static SlotLineGroup* create();

    virtual float getGameIndex() const { return mGameIndex; }
    virtual void setGameIndex(float game) { mGameIndex = game; }
    virtual float getWItem() const { return mWItem; }
    virtual void setWItem(float w) { mWItem = w; }
    virtual float getHItem() const { return mHItem; }
    virtual void setHItem(float h) { mHItem = h; }
    virtual float getxNumberMin() const { return mXNumberMin; }
    virtual void setxNumberMin(float x) { mXNumberMin = x; }
    virtual float getxNumberMax() const { return mXNumberMax; }
    virtual void setxNumberMax(float x) { mXNumberMax = x; }

    // Builds the drawings once (20- and 25-line tables; other counts build nothing).
    void addLines(const std::vector<SlotLineData>& lines, int game);
    std::array<std::vector<eng::Vec2>, 3> createArrayPosY(const std::vector<SlotLineData>& lines, bool left) const;
    // The last line with the id, or an empty line of id -1.
    static SlotLineData findLines(const std::vector<SlotLineData>& lines, int id);
    SlotLineSprite* findLineByID(int id) const;
    void showLineById(int id, float t);
    void stopAllShow();

    const eng::Vector<SlotLineSprite*>& getLines() const { return mLines; }
    int getLineCount() const { return mLineCount; }

protected:
    SlotLineGroup() = default;

private:
    SlotLineSprite* makeSprite();
    void buildStyled(SlotLineSprite* sprite, const SlotLineData& line, int game);

    eng::Vector<SlotLineSprite*> mLines;
    int mLineCount = 0;
    float mGameIndex = 0;
    float mWItem = 0;
    float mHItem = 0;
    float mXNumberMin = 0;
    float mXNumberMax = 0;
    bool mLoggedNoPlace = false;
};
