// The thin bar at the edge of a scroll view that shows which part of the content is in view;
// it shows while the content moves and hides a little after it stops.
#pragma once

#include "engine/scene/Node.h"

namespace eng::ui {

class ScrollViewBar : public Node
{
public:
    enum class Axis
    {
        VERTICAL,
        HORIZONTAL,
    };

    static ScrollViewBar* create(Axis axis);

    // Places the bar for a view of `viewLength` showing content of `contentLength` scrolled to
    // `fraction` (0: start, 1: end) and shows it for a while.
    void place(float viewLength, float contentLength, float fraction, const Size& viewSize);
    void tick(float dt);
    bool isShown() const { return mShownFor > 0.0f; }
    void setBarColor(const Color3B& color) { mColor = color; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    explicit ScrollViewBar(Axis axis) : mAxis(axis) {}

private:
    static constexpr float kWidth = 4.0f;
    static constexpr float kMargin = 2.0f;
    static constexpr float kShowSeconds = 0.6f;

    Axis mAxis;
    Rect mBar;  // in the view's space
    float mShownFor = 0.0f;
    Color3B mColor{52, 65, 87};
};

}  // namespace eng::ui
