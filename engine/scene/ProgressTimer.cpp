/*
 * Draws the shown part of a sprite's frame as triangles. Each draw places the frame's rectangle
 * within the content, has buildBar or buildRadial fill mFan with the outline of the shown part,
 * and turns those points into tinted, textured vertices. The fan, vertex and index vectors are
 * members so that their storage is reused between draws.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// Angle of the direction (dx, dy) measured clockwise from straight up, in 0..2 pi.
float clockwiseFromUp(float dx, float dy)
{
    // The arguments are swapped from the usual atan2(y, x), which puts zero at up: (1, 0) gives
    // pi/2, while (-1, 0) gives -pi/2 and is moved to 3 pi/2.
    float a = std::atan2(dx, dy);
    if (a < 0.0f) a += kTwoPi;
    return a;
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite)
{
    auto* timer = new ProgressTimer();
    return autoreleaseIfInitialized(timer, timer->initWithSprite(sprite));
}

bool ProgressTimer::initWithSprite(Sprite* sprite)
{
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite)
{
    mSprite = sprite;
    // The size is taken once, here; a later change to the sprite's own size is not followed until
    // it is set again.
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setPercentage(float percentage) { mPercentage = std::clamp(percentage, 0.0f, 100.0f); }

void ProgressTimer::setMidpoint(const Vec2& midpoint)
{
    // Keeps the hub within the area, so the distances to the sides in buildRadial do not turn
    // negative.
    mMidpoint = Vec2(std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f));
}

void ProgressTimer::buildBar(const Rect& area)
{
    const float alpha = mPercentage / 100.0f;
    auto span = [&](float rate, float mid, float lo, float length, float& from, float& to) {
        // The shown share of the axis grows from the midpoint towards both ends in proportion.
        const float share = std::clamp((1.0f - rate) + rate * alpha, 0.0f, 1.0f);
        // At 25 percent with rate 1, a midpoint of 0.5 gives 0.375 to 0.625 of the length, and a
        // midpoint of 0 gives 0 to 0.25. Rate 0 holds share at 1, so the axis stays full.
        from = lo + length * (mid - share * mid);
        to = lo + length * (mid + share * (1.0f - mid));
    };
    float x0, x1, y0, y1;
    span(mBarChangeRate.x, mMidpoint.x, area.getMinX(), area.size.width, x0, x1);
    span(mBarChangeRate.y, mMidpoint.y, area.getMinY(), area.size.height, y0, y1);
    if (x1 <= x0 || y1 <= y0) return;
    mFan = {Vec2(x0, y0), Vec2(x1, y0), Vec2(x1, y1), Vec2(x0, y1)};
}

void ProgressTimer::buildRadial(const Rect& area)
{
    const float sweep = kTwoPi * mPercentage / 100.0f;
    if (sweep <= 0.0f) return;
    const float sign = mReverse ? -1.0f : 1.0f;  // mirrors x: counter-clockwise becomes clockwise
    const Vec2 hub(area.getMinX() + area.size.width * mMidpoint.x, area.getMinY() + area.size.height * mMidpoint.y);
    // Where the ray from the hub at angle `a` (clockwise from up, mirrored when reversed) leaves
    // the area.
    auto edgePoint = [&](float a) {
        const float dx = std::sin(a) * sign, dy = std::cos(a);
        // Becomes the distance to the nearest side the ray heads for. Near-zero components are
        // left out, as dividing by them would give huge or undefined distances.
        float t = 1e9f;
        if (dx > 1e-6f) t = std::min(t, (area.getMaxX() - hub.x) / dx);
        if (dx < -1e-6f) t = std::min(t, (area.getMinX() - hub.x) / dx);
        if (dy > 1e-6f) t = std::min(t, (area.getMaxY() - hub.y) / dy);
        if (dy < -1e-6f) t = std::min(t, (area.getMinY() - hub.y) / dy);
        if (t > 1e8f) t = 0.0f;
        return Vec2(hub.x + dx * t, hub.y + dy * t);
    };
    struct Corner
    {
        float angle;
        Vec2 point;
    };
    std::vector<Corner> corners;
    for (const Vec2& p : {Vec2(area.getMinX(), area.getMinY()), Vec2(area.getMaxX(), area.getMinY()),
                          Vec2(area.getMaxX(), area.getMaxY()), Vec2(area.getMinX(), area.getMaxY())}) {
        const float a = clockwiseFromUp((p.x - hub.x) * sign, p.y - hub.y);
        // Only corners strictly inside the sweep are kept, since both ends get their own edge
        // points. At 50 percent about the centre of a square, the corners at pi/4 and 3 pi/4 stay.
        if (a > 0.0f && a < sweep) corners.push_back(Corner{a, p});
    }
    // The corners were visited in rectangle order; the fan needs them by angle or its triangles
    // would overlap.
    std::sort(corners.begin(), corners.end(), [](const Corner& l, const Corner& r) { return l.angle < r.angle; });
    mFan.clear();
    mFan.push_back(hub);
    mFan.push_back(edgePoint(0.0f));
    for (const Corner& c : corners) mFan.push_back(c.point);
    mFan.push_back(edgePoint(sweep));
}

void ProgressTimer::draw(Renderer* renderer, const AffineTransform& transform, uint32_t)
{
    if (!renderer || !mSprite) return;
    SpriteFrame* frame = mSprite->getSpriteFrame();
    if (!frame || mPercentage <= 0.0f) return;
    // The frame's pixels sit inside the content where a sprite would put them (trimmed frames).
    const Rect& rect = frame->getRect();
    const Size& size = getContentSize();
    const Rect area(frame->getOffset().x + (size.width - rect.size.width) * 0.5f,
                    frame->getOffset().y + (size.height - rect.size.height) * 0.5f, rect.size.width, rect.size.height);
    mFan.clear();
    if (mType == Type::BAR) buildBar(area);
    else buildRadial(area);
    if (mFan.size() < 3) return;

    const Color3B& tint = mSprite->getDisplayedColor();
    const Color3B& own = getDisplayedColor();
    // Multiplies the sprite's channels by the timer's: 128 with 128 gives 64, and 255 leaves the
    // other value as it is.
    const Color4B color(uint8_t(tint.r * own.r / 255), uint8_t(tint.g * own.g / 255), uint8_t(tint.b * own.b / 255),
                        uint8_t(mSprite->getDisplayedOpacity() * getDisplayedOpacity() / 255));
    mVertices.clear();
    for (const Vec2& p : mFan) {
        // Texture positions count down from the frame's top while node y goes up, hence the
        // subtraction from the top edge.
        const Vec2 uv = frame->textureCoordsAt(p.x - area.getMinX(), area.getMaxY() - p.y);
        mVertices.push_back(DrawVertex{transform.applyToPoint(p), color, uv});
    }
    mIndices.clear();
    if (mType == Type::BAR) {
        mIndices = {0, 1, 2, 0, 2, 3};
    } else {
        // Five points give three triangles: (0, 1, 2), (0, 2, 3) and (0, 3, 4).
        for (int i = 1; i + 1 < int(mFan.size()); ++i) mIndices.insert(mIndices.end(), {0, i, i + 1});
    }
    renderer->drawTriangles(frame->getTexture(), mSprite->getBlendMode(), mVertices.data(), int(mVertices.size()),
                            mIndices.data(), int(mIndices.size()));
}

}  // namespace eng
