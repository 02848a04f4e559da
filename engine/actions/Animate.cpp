/*
 * Turns progress into a frame index and sets the sprite's frame when that index changes. Starting
 * saves the frame the sprite shows and stop may put it back. These steps cast the target to Sprite
 * and leave any other kind of node alone.
 */
#include "engine/actions/Animate.h"

#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

namespace eng {

Animate* Animate::create(Animation* animation)
{
    auto* action = new Animate();
    return autoreleaseIfInitialized(action, action->initWithAnimation(animation));
}

bool Animate::initWithAnimation(Animation* animation)
{
    if (!animation) return false;
    mAnimation = animation;
    // A loop count of 0 plays once; a duration of 0.5 with 3 loops makes an action of 1.5 seconds.
    return initWithDuration(animation->getDuration() * float(std::max(1u, animation->getLoops())));
}

// The copy shares the Animation object, while reverse builds a new one and leaves this one as it
// is.
Animate* Animate::clone() const { return create(mAnimation.get()); }

Animate* Animate::reverse() const
{
    Vector<SpriteFrame*> frames;
    const auto& mine = mAnimation->getFrames();
    for (size_t i = mine.size(); i > 0; --i) frames.pushBack(mine[i - 1]);
    Animation* reversed = Animation::createWithSpriteFrames(frames, mAnimation->getDelayPerUnit(), mAnimation->getLoops());
    reversed->setRestoreOriginalFrame(mAnimation->getRestoreOriginalFrame());
    return create(reversed);
}

void Animate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    auto* sprite = dynamic_cast<Sprite*>(target);
    mOriginalFrame = sprite ? sprite->getSpriteFrame() : nullptr;
    // Matches no frame index, so the first update sets a frame.
    mShownIndex = -1;
}

void Animate::stop()
{
    auto* sprite = dynamic_cast<Sprite*>(mTarget);
    if (sprite && mAnimation->getRestoreOriginalFrame()) sprite->setSpriteFrame(mOriginalFrame.get());
    ActionInterval::stop();
}

void Animate::update(float t)
{
    auto* sprite = dynamic_cast<Sprite*>(mTarget);
    const auto& frames = mAnimation->getFrames();
    if (!sprite || frames.empty()) return;
    const size_t count = frames.size();
    const double units = double(count) * double(std::max(1u, mAnimation->getLoops()));
    // The last frame holds at the end; before it, frame k shows during its own slice of time.
    const double position = std::min(double(t) * units, units - 1.0);
    // With 4 frames and 2 loops there are 8 units: t = 0.7 gives position 5.6, so index 5 % 4 = 1.
    // The max with 0 catches negative progress, which an easing such as backIn can give.
    const int index = int(size_t(std::max(0.0, std::floor(position))) % count);
    if (index == mShownIndex) return;
    mShownIndex = index;
    sprite->setSpriteFrame(frames[size_t(index)]);
}

}  // namespace eng
