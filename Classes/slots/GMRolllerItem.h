// One symbol cell of a reel strip: a picture named by sheet key and frame name, with the symbol id
// it stands for, and the pulse a winning cell runs.
#pragma once

#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

#include <string>

class GMImageViewFrame;

class GMRolllerItem : public eng::Node
{
public:
    static GMRolllerItem* create();
    bool init() override;

    // Theme set-ups: the picture's offset from the cell's centre.
    void initLanQuePhuong();
    void initSparta();
    void initTienGioi();
    void initAladin();
    void initChuaDao();
    void initNongTraiVuiVe();
    // The set-up of a game id (61 keeps the default offset).
    void initForGame(int game);

    virtual bool getIsBlur() const { return mIsBlur; }
    virtual void setIsBlur(bool blur) { mIsBlur = blur; }
    virtual int getRow() const { return mRow; }
    virtual void setRow(int row) { mRow = row; }
    virtual int getCol() const { return mCol; }
    virtual void setCol(int col) { mCol = col; }
    virtual eng::Vec2 getDefaultPos() const { return mDefaultPos; }
    virtual void setDefaultPos(const eng::Vec2& pos) { mDefaultPos = pos; }
    virtual const std::string& getkeyOfItems() const { return mKey; }
    virtual const std::string& getNameOfItems() const { return mName; }
    virtual int getIndexOfItems() const { return mIndex; }

    // Stores the three and shows the frame of the name without its "#".
    void loadItemByName(const std::string& key, const std::string& name, int index);
    // Two pulses to 1.1 and back, t/4 per half step.
    void showResultEffect(float t);
    void stopAllShow();

    GMImageViewFrame* getPicture() const { return mPicture; }

protected:
    GMRolllerItem() = default;

private:
    bool mIsBlur = false;
    int mRow = 0;
    int mCol = 0;
    eng::Vec2 mDefaultPos;
    std::string mKey;
    std::string mName;
    int mIndex = 0;
    GMImageViewFrame* mPicture = nullptr;  // child
};
