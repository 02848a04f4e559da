// A light sweep over a picture: a spark sprite, clipped to the picture, crossing it back and forth
// or in one direction with a pause between passes.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/scene/ClippingNode.h"

namespace eng {
class Sprite;
}

class GMClippingNodeSword : public eng::ClippingNode
{
public:
    // GMClippingNodeSword_Type: how the spark crosses the picture.
    enum GMClippingNodeSword_Type : int
    {
        TYPE_REVERSE = 0,         // there and back
        TYPE_SEQUENCE_LEFT = 1,   // left to right
        TYPE_SEQUENCE_RIGHT = 2,  // right to left
    };

    static GMClippingNodeSword* create();

    // The sprite becomes the stencil; the spark ("res_spark.png" of kKeyRes) goes over it and the
    // kind's sweep starts (an unknown kind starts none). Move and pause times are in seconds.
    void initWith2Sprite(eng::Sprite* sprite, float moveTime, float pauseTime, int kind);

    void runActionREVERSE(float moveTime, float pauseTime);
    void runActionSEQUENCE_LEFT(float moveTime, float pauseTime);
    void runActionSEQUENCE_RIGHT(float moveTime, float pauseTime);

    const eng::Size& getBannerSize() const { return mBannerSize; }
    eng::Sprite* getSword() const { return mSword.get(); }

protected:
    GMClippingNodeSword() = default;

private:
    // A one-way pass from `from` to `to`, then back at `from` for the pause, for ever.
    void runOneWay(float moveTime, float pauseTime, float from, float to);

    eng::Size mBannerSize;
    eng::RefPtr<eng::Sprite> mSword;
};
