/*
 * Both factories pass a constant true to autoreleaseIfInitialized because there is no init step
 * that could fail; frames, delay and loops are set beforehand.
 */
#include "engine/scene/Animation.h"

namespace eng {

Animation* Animation::create()
{
    auto* animation = new Animation();
    return autoreleaseIfInitialized(animation, true);
}

Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops)
{
    auto* animation = new Animation();
    animation->mFrames = frames;
    animation->mDelayPerUnit = delayPerUnit;
    animation->mLoops = loops;
    return autoreleaseIfInitialized(animation, true);
}

}  // namespace eng
