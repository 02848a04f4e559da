// What the Lieng and Poker tables draw alike: the start countdown (picture, ring and count), the
// pot label counting up, a money change floating over a seat and the winner's light.
#pragma once

#include "engine/scene/Node.h"

#include <algorithm>
#include <vector>

namespace eng {
class Label;
class ProgressTimer;
class Sprite;
}  // namespace eng

// "binh_text_start.png", the radial ring "binh_bg_time.png" emptying over `ringSeconds` and a
// count down from `count` to 0 a second apart (7 over a 6 s ring unless a table says otherwise),
// shown before a hand.
class GMStartCountdown : public eng::Node
{
public:
    static constexpr float kRingSeconds = 6.0f;
    static constexpr int kCount = 7;

    static GMStartCountdown* create(float ringSeconds = kRingSeconds, int count = kCount);
    bool init() override;

    // Nothing while the picture already shows; the picture hides once the count reaches 0.
    void showCount();
    void hideCount();
    bool isCounting() const;

    eng::Sprite* getPicture() const { return mPicture; }
    eng::ProgressTimer* getRing() const { return mRing; }
    eng::Label* getLabel() const { return mLabel; }

protected:
    GMStartCountdown() = default;

private:
    float mRingSeconds = kRingSeconds;
    int mCount = kCount;
    eng::Sprite* mPicture = nullptr;
    eng::ProgressTimer* mRing = nullptr;
    eng::Label* mLabel = nullptr;
};

namespace GMBettingTableKit {

// The total pot box: "poker_money_bg2.png" with its chip and the amount label (named `labelName`),
// hidden, on `layer` at `at`.
eng::Sprite* makePotBox(eng::Node* layer, const eng::Vec2& at, const char* name, const char* labelName, eng::Label*& label);
// The pot's count, the money change and the winner's light are GMThreeCardEffects'.

}  // namespace GMBettingTableKit
