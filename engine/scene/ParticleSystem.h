// Particle effects described by a particle-designer property list: gravity mode (direction,
// speed, gravity, radial and tangential acceleration) or radius mode (particles circling in or
// out), life, start and end colours and sizes, spin, blend and emission duration. The texture is
// always given (a picture embedded in the description is never decoded). Particles live in the
// node's own space. Can remove itself once finished, and can step in fixed steps for tests.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Texture2D.h"

namespace eng {

class ParticleSystem : public Node
{
public:
    enum class Mode
    {
        GRAVITY,
        RADIUS,
    };
    static constexpr float DURATION_INFINITY = -1.0f;

    // The description file, with the picture its "textureFileName" names beside it.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithDictionary(const ValueMap& dictionary, Texture2D* texture);
    bool initWithDictionary(const ValueMap& dictionary, Texture2D* texture);

    void setTexture(Texture2D* texture) { mTexture = texture; }
    Texture2D* getTexture() const { return mTexture.get(); }
    void setBlendMode(BlendMode blend) { mBlend = blend; }
    BlendMode getBlendMode() const { return mBlend; }
    Mode getEmitterMode() const { return mMode; }
    // Seconds of emission; DURATION_INFINITY emits until stopped.
    void setDuration(float duration) { mDuration = duration; }
    float getDuration() const { return mDuration; }
    int getTotalParticles() const { return mTotalParticles; }
    float getEmissionRate() const { return mEmissionRate; }
    int getParticleCount() const { return int(mParticles.size()); }
    // Emitting (false once the duration is over or after stopSystem).
    bool isActive() const { return mActive; }

    // Once finished (not emitting, no particle left) the system removes itself from its parent.
    void setAutoRemoveOnFinish(bool remove) { mAutoRemoveOnFinish = remove; }
    bool isAutoRemoveOnFinish() const { return mAutoRemoveOnFinish; }
    // Above 0: frame times are cut into steps of exactly this length (the remainder is carried to
    // the next frame), so a run does not depend on the frame rate.
    void setFixedTimeStep(float seconds) { mFixedStep = seconds; }
    void setRandomSeed(uint32_t seed) { mRandom.seed(seed); }

    void stopSystem();
    // Drops every particle and emits again from the start.
    void resetSystem();

    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    void addOwnTextures(std::vector<Texture2D*>& out) const override
    {
        if (mTexture) out.push_back(mTexture.get());
    }
    ParticleSystem();

private:
    struct Particle
    {
        Vec2 position;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        // Gravity mode.
        Vec2 direction;
        float radialAccel = 0, tangentialAccel = 0;
        // Radius mode.
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };
    void simulate(float dt);
    void addParticle();
    float spread() { return mSpread(mRandom); }  // -1..1

    RefPtr<Texture2D> mTexture;
    BlendMode mBlend = BlendMode::Normal;
    Mode mMode = Mode::GRAVITY;
    int mTotalParticles = 0;
    float mDuration = DURATION_INFINITY;
    float mLife = 0, mLifeVar = 0;
    float mAngle = 0, mAngleVar = 0;
    Color4F mStartColor, mStartColorVar, mEndColor, mEndColorVar;
    float mStartSize = 0, mStartSizeVar = 0, mEndSize = 0, mEndSizeVar = 0;
    float mStartSpin = 0, mStartSpinVar = 0, mEndSpin = 0, mEndSpinVar = 0;
    Vec2 mPositionVar;
    // Gravity mode.
    Vec2 mGravity;
    float mSpeed = 0, mSpeedVar = 0;
    float mRadialAccel = 0, mRadialAccelVar = 0, mTangentialAccel = 0, mTangentialAccelVar = 0;
    // Radius mode.
    float mStartRadius = 0, mStartRadiusVar = 0, mEndRadius = 0, mEndRadiusVar = 0;
    float mRotatePerSecond = 0, mRotatePerSecondVar = 0;

    float mEmissionRate = 0;  // particles per second
    float mEmitCounter = 0;
    float mElapsed = 0;
    float mFixedStep = 0;
    float mCarried = 0;
    bool mActive = true;
    bool mAutoRemoveOnFinish = false;
    std::vector<Particle> mParticles;
    std::mt19937 mRandom;
    std::uniform_real_distribution<float> mSpread{-1.0f, 1.0f};
    std::vector<DrawVertex> mVertices;
    std::vector<int> mIndices;
};

}  // namespace eng
