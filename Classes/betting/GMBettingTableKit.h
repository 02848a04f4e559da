// What the Lieng and Poker tables draw alike: the start countdown (picture, ring and count), the
// pot label counting up, a money change floating over a seat, the winner's light, and the order
// the seated players are shown in.
#pragma once

#include "engine/scene/Node.h"

#include <algorithm>
#include <vector>

namespace eng {
class Label;
class ProgressTimer;
class Sprite;
}  // namespace eng

// "binh_text_start.png", the radial ring "binh_bg_time.png" and a count from 7, shown before a hand.
class GMStartCountdown : public eng::Node
{
public:
    static constexpr float kRingSeconds = 6.0f;
    static constexpr float kCountSeconds = 7.0f;

    static GMStartCountdown* create();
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
    eng::Sprite* mPicture = nullptr;
    eng::ProgressTimer* mRing = nullptr;
    eng::Label* mLabel = nullptr;
};

namespace GMBettingTableKit {

// The total pot box: "poker_money_bg2.png" with its chip and the amount label (named `labelName`),
// hidden, on `layer` at `at`.
eng::Sprite* makePotBox(eng::Node* layer, const eng::Vec2& at, const char* name, const char* labelName, eng::Label*& label);
// The pot's count, the money change and the winner's light are GMThreeCardEffects'.

// The display order of the seated players: rotated so that mine comes first; with three or more,
// the players out of the hand (other than me) go behind, except that when exactly two are in the
// hand and I am one of them or have no seat, the first idle player sits between the two.
template <class Seat>
std::vector<Seat*> displayOrder(const std::vector<Seat*>& seated, Seat* me)
{
    std::vector<Seat*> order = seated;
    if (me && std::find(order.begin(), order.end(), me) != order.end())
        std::rotate(order.begin(), std::find(order.begin(), order.end(), me), order.end());
    if (order.size() < 3) return order;
    std::vector<Seat*> inHand, idle;
    for (Seat* seat : order) {
        if (!seat->getGMUserData().inDeal && seat != me) idle.push_back(seat);
        else inHand.push_back(seat);
    }
    if (idle.empty()) return order;
    const bool meInHand = me && std::find(inHand.begin(), inHand.end(), me) != inHand.end() && me->getGMUserData().inDeal;
    if (inHand.size() == 2 && (meInHand || !me)) {
        std::vector<Seat*> out = {inHand[0], idle[0], inHand[1]};
        out.insert(out.end(), idle.begin() + 1, idle.end());
        return out;
    }
    inHand.insert(inHand.end(), idle.begin(), idle.end());
    return inHand;
}

}  // namespace GMBettingTableKit
