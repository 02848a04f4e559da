// A frame animation: sprite frames shown in turn, each for the same delay, a number of loops and
// whether the sprite gets its earlier picture back when the animation ends. Played by Animate.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "engine/scene/SpriteFrame.h"

namespace eng {

class Animation : public Ref
{
public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit = 0.0f,
                                             unsigned loops = 1);

    void addSpriteFrame(SpriteFrame* frame) { mFrames.pushBack(frame); }
    const Vector<SpriteFrame*>& getFrames() const { return mFrames; }
    void setDelayPerUnit(float delay) { mDelayPerUnit = delay; }
    float getDelayPerUnit() const { return mDelayPerUnit; }
    void setLoops(unsigned loops) { mLoops = loops; }
    unsigned getLoops() const { return mLoops; }
    void setRestoreOriginalFrame(bool restore) { mRestoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return mRestoreOriginalFrame; }
    // One loop: frames times delay.
    float getDuration() const { return float(mFrames.size()) * mDelayPerUnit; }

protected:
    Animation() = default;

private:
    Vector<SpriteFrame*> mFrames;
    float mDelayPerUnit = 0.0f;
    unsigned mLoops = 1;
    bool mRestoreOriginalFrame = false;
};

}  // namespace eng
