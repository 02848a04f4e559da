// The reel machine every slot game runs on: one strip per column inside a clipped reel area and a
// payline layer beside it. It sends the game's spin request, starts the strips when the game hands
// it the server's result, stops them column by column, shows the winning lines and gives control
// back to the game through GMSlotDelegate. It decides nothing about wins.
#pragma once

#include "Classes/slots/GMRolllerGroup.h"
#include "Classes/slots/SlotLineData.h"
#include "Classes/slots/SlotLineGroup.h"
#include "Classes/slots/SlotLineWinData.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/ui/Layout.h"

#include <string>
#include <vector>

class GMSlotDelegate;

class GMRolller : public eng::ui::Layout
{
public:
    static GMRolller* create();
    bool init() override;

    virtual std::vector<SlotLineData> getLineAlls() const { return mLineAlls; }
    virtual bool getIsRolling() const { return mIsRolling; }
    virtual GMSlotDelegate* getGMSlot() const { return mDelegate; }
    virtual void setGMSlot(GMSlotDelegate* slot) { mDelegate = slot; }
    virtual bool getIsSendedBet() const { return mIsSendedBet; }
    virtual void setIsSendedBet(bool sent) { mIsSendedBet = sent; }
    virtual bool getIsAutoSpin() const { return mIsAutoSpin; }
    virtual void setIsAutoSpin(bool autoSpin) { mIsAutoSpin = autoSpin; }
    virtual std::vector<SlotLineData> getLineSelected() const { return mLineSelected; }
    virtual void setLineSelected(const std::vector<SlotLineData>& lines) { mLineSelected = lines; }

    // Builds the strips and the line layer; the reel set must already stand in its parent, which
    // receives the layer one level above it.
    void initWithData(float width, float height, int rows, int columns, float itemWidth, float itemHeight,
                      int pictureCount);
    void addAllItems(const std::string& key, const std::vector<std::string>& names);
    // The game's whole table, as both all lines and selected lines.
    void addLines(const std::vector<SlotLineData>& lines);
    void setSpeed(bool fast);
    // Asks the server for a spin unless one is under way or waiting for its reply.
    void requestRoll(bool trial);
    void setLinesWin(const std::vector<SlotLineWinData>& lines);
    // Places the result (rows x columns ids, top row first) and spins. A list of another size, an
    // id outside the picture list, or a result arriving while the reels still turn moves nothing
    // and returns false: the game treats that as a refused spin.
    bool setSymbols(const std::vector<int>& ids);

    // Called by each strip after its bounce; the last column's call shows the result.
    void rollFinish(int column);

    const eng::Vector<GMRolllerGroup*>& getStrips() const { return mStrips; }
    GMRolllerGroup* getStrip(int column) const;
    SlotLineGroup* getLineGroup() const { return mLineGroup.get(); }
    const std::vector<SlotLineWinData>& getLinesWin() const { return mLinesWin; }
    bool getIsFast() const { return mFast; }
    int getRows() const { return mRows; }
    int getColumns() const { return mColumns; }
    // The ids of the selected lines, in their order.
    std::vector<int> getSelectedLines0() const;

protected:
    GMRolller() = default;

private:
    void roll();
    void runCol(int column);
    float showWildEffect();
    void showResult();
    void afterResult();
    void showResultEffectByLine(const SlotLineWinData& line, float t);
    void showResultEffect(int row, int column, float t);
    SlotLineData findSlotLineData(int id) const;

    std::vector<SlotLineWinData> mLinesWin;
    std::vector<std::string> mNames;
    std::string mKey;
    int mRows = 0;
    int mColumns = 0;
    float mItemWidth = 0;
    float mItemHeight = 0;
    eng::Vector<GMRolllerGroup*> mStrips;
    int mPictureCount = 0;
    eng::RefPtr<SlotLineGroup> mLineGroup;
    bool mFast = false;
    std::vector<SlotLineData> mLineAlls;
    bool mIsRolling = false;
    GMSlotDelegate* mDelegate = nullptr;  // not owned: the game owns the reel set
    bool mIsSendedBet = false;
    bool mIsAutoSpin = false;
    std::vector<SlotLineData> mLineSelected;
};
