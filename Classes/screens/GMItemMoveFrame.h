// The launcher's root button: a button the player drags anywhere on the screen; a touch that moved
// more than 20 points is a drag, and a release outside the bounds glides back inside.
#pragma once

#include "Classes/ui/GMButtonFrame.h"
#include "engine/base/Vec2.h"

class GMItemMoveFrame : public GMButtonFrame
{
public:
    static constexpr float kDragThreshold = 20.0f;
    static constexpr float kMinX = 55.0f;
    static constexpr float kMaxX = 1279.0f;
    static constexpr float kMinY = 55.0f;
    static constexpr float kMaxY = 695.0f;
    static constexpr int kTagGlide = 678;
    static constexpr float kGlideTime = 0.1f;

    static GMItemMoveFrame* create(const std::string& sheetKey, const std::string& frameName);

    virtual bool getCanMove() const { return mCanMove; }
    virtual void setCanMove(bool canMove) { mCanMove = canMove; }
    virtual bool getMoving() const { return mMoving; }
    virtual void setMoving(bool moving) { mMoving = moving; }
    virtual eng::Vec2 getLastPosition() const { return mLastPosition; }
    virtual void setLastPosition(const eng::Vec2& position) { mLastPosition = position; }

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

protected:
    friend class GMButtonFrame;
    GMItemMoveFrame() = default;

private:
    void clampIntoScreen();

    bool mCanMove = false;
    bool mMoving = false;
    eng::Vec2 mLastPosition;
};
