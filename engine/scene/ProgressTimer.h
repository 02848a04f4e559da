// Shows part of a sprite by a percentage: a bar that grows from its midpoint along the change-rate
// axes (loading bars, seat turn timers), or a radial sweep clockwise from twelve o'clock about the
// midpoint (counter-clockwise when reversed). ProgressTo and ProgressFromTo animate the percentage.
#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace eng {

class ProgressTimer : public Node
{
public:
    enum class Type
    {
        RADIAL,
        BAR,
    };

    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    // The sprite is drawn by the timer, not added as a child; its frame, colour and opacity are used.
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return mSprite.get(); }
    void setType(Type type) { mType = type; }
    Type getType() const { return mType; }
    // 0..100; values outside are clamped.
    void setPercentage(float percentage);
    float getPercentage() const { return mPercentage; }
    // 0..1 of the content: where the bar grows from, or the centre of the sweep.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return mMidpoint; }
    // Bar only: 1 on an axis lets the bar grow along it, 0 keeps it full; (1, 0) is a horizontal bar.
    void setBarChangeRate(const Vec2& rate) { mBarChangeRate = rate; }
    const Vec2& getBarChangeRate() const { return mBarChangeRate; }
    // Radial only: sweep counter-clockwise.
    void setReverseDirection(bool reverse) { mReverse = reverse; }
    bool isReverseDirection() const { return mReverse; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    void addOwnTextures(std::vector<Texture2D*>& out) const override
    {
        if (mSprite && mSprite->getTexture()) out.push_back(mSprite->getTexture());
    }
    ProgressTimer() = default;

private:
    // The shown part as a fan of points in the sprite's content space.
    void buildBar(const Rect& area);
    void buildRadial(const Rect& area);

    RefPtr<Sprite> mSprite;
    Type mType = Type::RADIAL;
    float mPercentage = 0.0f;
    Vec2 mMidpoint{0.5f, 0.5f};
    Vec2 mBarChangeRate{1.0f, 1.0f};
    bool mReverse = false;
    std::vector<Vec2> mFan;  // first point is the hub
    std::vector<DrawVertex> mVertices;
    std::vector<int> mIndices;
};

}  // namespace eng
