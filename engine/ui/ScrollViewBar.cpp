/*
 * Works out where a scroll indicator sits along a view's edge and draws it until a countdown runs
 * out. Placing it over content longer than the view restarts the countdown, ticking runs it down,
 * and nothing is drawn at zero.
 */
#include "engine/ui/ScrollViewBar.h"

#include <algorithm>

#include "engine/ui/WidgetPicture.h"

namespace eng::ui {

ScrollViewBar* ScrollViewBar::create(Axis axis)
{
    auto* bar = new ScrollViewBar(axis);
    return autoreleaseIfInitialized(bar, bar->init());
}

void ScrollViewBar::place(float viewLength, float contentLength, float fraction, const Size& viewSize)
{
    // Content that fits hides the bar at once; past this check contentLength is above zero, so the
    // division below is valid.
    if (contentLength <= viewLength || viewLength <= 0) {
        mShownFor = 0.0f;
        return;
    }
    const float track = viewLength - 2 * kMargin;
    // A view of 100 over content of 400 gives a track of 96 and a bar of 24; at fraction 0.5 it
    // starts at 38.
    const float length = std::max(track * viewLength / contentLength, 12.0f);
    const float start = kMargin + (track - length) * std::clamp(fraction, 0.0f, 1.0f);
    if (mAxis == Axis::VERTICAL)  // top of the track is the start
        mBar = Rect(viewSize.width - kMargin - kWidth, viewSize.height - start - length, kWidth, length);
    else
        mBar = Rect(start, kMargin, length, kWidth);
    mShownFor = kShowSeconds;
}

void ScrollViewBar::tick(float dt) { mShownFor = std::max(0.0f, mShownFor - dt); }

void ScrollViewBar::draw(Renderer* renderer, const AffineTransform& transform, uint32_t)
{
    if (!renderer || mShownFor <= 0.0f) return;
    // Fades over its last moments.
    const float alpha = std::min(1.0f, mShownFor / 0.2f) * 0.8f * getDisplayedOpacity();
    WidgetPicture::drawSolidRect(renderer, transform, mBar, Color4B(mColor, static_cast<uint8_t>(alpha)));
}

}  // namespace eng::ui
