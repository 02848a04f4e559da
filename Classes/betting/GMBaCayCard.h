// The card of the three-card tables (Ba Cay and Lieng): a table card with a cover, the card back
// laid over the face, that the player drags down to peek at the card (Ba Cay), and a dim state
// (Lieng). A peel is reported once per card through the NanBai call-back its owner sets.
#pragma once

#include "Classes/tables/GMCard.h"

#include <functional>

namespace eng {
class Event;
class Touch;
}  // namespace eng

class GMBaCayCard : public GMCard
{
public:
    // A drag that ends this far down, in card heights, peels the cover.
    static constexpr float kPeelShare = 0.65f;
    static constexpr float kSpringSeconds = 0.12f;

    static GMBaCayCard* create();
    bool init() override;

    // ---- in slot order ----
    virtual bool getIsDim() const { return IsDim; }
    virtual void setIsDim(bool dim) { IsDim = dim; }
    virtual bool getIsShow() const { return IsShow; }
    virtual void setIsShow(bool show) { IsShow = show; }
    virtual bool getIsNanBai() const { return IsNanBai; }
    virtual void setIsNanBai(bool peeled) { IsNanBai = peeled; }
    virtual std::function<void()> getNanBai() const { return NanBai; }
    virtual void setNanBai(const std::function<void()>& callback) { NanBai = callback; }

    // Face up (me) or face down (the others), from `from`, moving to `to` after `delay`.
    void runEffectdistributeFor_Me(const eng::Vec2& from, const eng::Vec2& to, float delay);
    void runEffectdistributeFor_Guest(const eng::Vec2& from, const eng::Vec2& to, float delay);
    void dimCard(bool on);
    void showMask(bool on);
    void resetMask();

    // The touch handlers of the cover.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);

    eng::Sprite* getCover() const { return mCover; }

protected:
    GMBaCayCard() = default;

private:
    void runDistribute(const eng::Vec2& from, const eng::Vec2& to, float delay, float scale);

    eng::Sprite* mCover = nullptr;  // child of the card
    eng::Vec2 mCoverRest;
    bool IsDim = false;
    bool IsShow = false;
    bool IsNanBai = false;
    std::function<void()> NanBai;
};
