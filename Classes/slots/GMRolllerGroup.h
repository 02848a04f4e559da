// One reel column: 20 symbol cells stacked from the bottom. At rest cells 0 to 2 are the visible
// rows; the next result is loaded into the top three cells, and a spin carries the strip down 17
// cells so that they arrive on the visible rows, then a small bounce reports the stop.
#pragma once

#include "Classes/slots/GMRolllerItem.h"
#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

class GMRolller;
namespace eng {
class Sprite;
}

class GMRolllerGroup : public eng::Node
{
public:
    static GMRolllerGroup* create();
    bool init() override;

    virtual int getCol() const { return mCol; }
    virtual void setCol(int col) { mCol = col; }
    virtual eng::Vec2 getDefaultPos() const { return mDefaultPos; }
    virtual void setDefaultPos(const eng::Vec2& pos) { mDefaultPos = pos; }
    virtual float getHMoveItem() const { return mHMoveItem; }
    virtual void setHMoveItem(float step) { mHMoveItem = step; }
    virtual float getSpeedOfRoll() const { return mSpeedOfRoll; }
    virtual void setSpeedOfRoll(float seconds) { mSpeedOfRoll = seconds; }
    virtual GMRolller* getGMRolller() const { return mOwner; }
    virtual void setGMRolller(GMRolller* owner) { mOwner = owner; }

    // Builds the cells for the game's theme (and the wild picture of games 64 and 65).
    void initWithData(int count, int game);
    // Every cell shows a picture drawn at random from the list.
    void addAllItems(const std::string& key, const std::vector<std::string>& names);
    // The result cell of a row (0 the bottom) loads the name and id with its own sheet key.
    void setSymbols(int row, const std::string& name, int index);

    void startRoll();
    void rollFinish();
    // Games 64 and 65: the wild unfolds over the column and the other cells above 3 take it;
    // returns 0.25 when a wild shows, else 0.
    float showWildEffect();
    void hidenWildEffect();
    void showResultEffect(int row, float t);
    void stopAllShow();

    const eng::Vector<GMRolllerItem*>& getItems() const { return mItems; }
    GMRolllerItem* getItem(int index) const;
    eng::Sprite* getWild() const { return mWild; }
    int getRunCounter() const { return mRunCounter; }

protected:
    GMRolllerGroup() = default;

private:
    void runStep();
    void endOfRun();

    int mCol = 0;
    eng::Vec2 mDefaultPos;
    float mHMoveItem = 0;
    float mSpeedOfRoll = 0.07f;
    GMRolller* mOwner = nullptr;  // not owned: the reel set holds the strip
    eng::Vector<GMRolllerItem*> mItems;
    int mRunCounter = 0;
    int mRunTarget = 1;
    int mGame = 0;
    eng::Sprite* mWild = nullptr;  // child, games 64 and 65
};
