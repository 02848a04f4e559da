// Plays an Animation on a Sprite over the animation's duration; when it stops and the animation
// asks for it, the sprite shows the frame it had before.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Animation.h"

namespace eng {

class Animate : public ActionInterval
{
public:
    static Animate* create(Animation* animation);

    Animation* getAnimation() const { return mAnimation.get(); }
    Animate* clone() const override;
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Animate() = default;
    bool initWithAnimation(Animation* animation);

private:
    RefPtr<Animation> mAnimation;
    RefPtr<SpriteFrame> mOriginalFrame;
    int mShownIndex = -1;
};

}  // namespace eng
