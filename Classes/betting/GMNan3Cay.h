// The card-peeling layer: a three-card hand stacked at the centre of the screen that the player
// slides apart one card at a time, the top card one way or, dragging back past where the finger
// started, the bottom card the other way; when the hand is spread it closes itself.
#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vector.h"
#include "engine/scene/Layer.h"

#include <functional>
#include <string>
#include <vector>

class GMBaCayCard;
namespace eng {
class Event;
class Touch;
}  // namespace eng

class GMNan3Cay : public eng::Layer
{
public:
    static constexpr int kCards = 3;
    static constexpr float kAreaWidth = 120, kAreaHeight = 150;
    // A card let go this far from the centre leaves the stack.
    static constexpr float kOutX = 120, kOutY = 150;
    static constexpr float kFanGap = 120;
    static constexpr float kMoveOutSeconds = 0.6f;
    static constexpr float kSpringSeconds = 0.12f;
    static constexpr float kCloseDelay = 1.0f;

    using CloseCallback = std::function<void(eng::Node* layer)>;

    static GMNan3Cay* create();
    bool init() override;

    // The hand, bottom card first; false, with nothing shown, unless exactly three cards.
    bool initListCardHand(const std::vector<std::string>& cards);
    void setCallbackFunc(const CloseCallback& callback) { mClose = callback; }
    // Runs the close call-back with this layer, then leaves the parent.
    void closeLayerNanBai();

    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);

    // Where card i of the hand rests once spread.
    eng::Vec2 fanPlace(int i) const { return eng::Vec2(mCentre.x + kFanGap * float(1 - i), mCentre.y); }
    eng::Vec2 getCentre() const { return mCentre; }
    const eng::Vector<GMBaCayCard*>& getCards() const { return mCards; }
    int getTopIndex() const { return mTop; }
    int getLowerIndex() const { return mLower; }
    bool isDragging() const { return mDragging; }

protected:
    GMNan3Cay() = default;

private:
    bool inCardArea(const eng::Vec2& point) const;
    GMBaCayCard* cardAt(int i) const;
    void movePockerFinish(int i);

    eng::Size mVisibleSize;
    eng::Vec2 mCentre;
    eng::Vector<GMBaCayCard*> mCards;  // stacking order, children of the layer
    int mTop = -1;
    int mLower = -1;
    bool mDragging = false;
    bool mClosing = false;
    eng::Vec2 mStart, mLast, mOffset;
    int mDragIndex = -1;
    float mDirection = 0;  // the side of the start the drag went first (+1 right, -1 left)
    CloseCallback mClose;
};
