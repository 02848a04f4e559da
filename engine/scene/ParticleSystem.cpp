/*
 * Turns a property-list description into moving particles and draws them as textured quads in one
 * call. Initialisation reads the settings, derives the emission rate and schedules the per-frame
 * update. From then on update hands time, whole or in fixed steps, to simulate, which emits
 * through addParticle first and then ages and moves what is alive. A particle draws its random
 * values at birth and stores them as rates per second, so simulate itself uses no randomness.
 * Drawing only reads the particles, so the simulation runs the same without a renderer.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/TextureCache.h"

namespace eng {
namespace {

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
// A description asking for more is read as this many: no effect of the game comes near it.
constexpr int kMaxParticles = 5000;
// Blend factor codes of the description format.
constexpr int kBlendOne = 1;

// Missing entries and non-finite numbers both give the fallback, which keeps NaN and infinity out
// of the clamps, integer conversions and particle arithmetic that use the result.
float number(const ValueMap& dictionary, const std::string& key, float fallback = 0.0f)
{
    const Value& v = valueAt(dictionary, key);
    if (v.isNull()) return fallback;
    const float f = v.asFloat();
    return std::isfinite(f) ? f : fallback;
}

// A missing component reads as 0, so a colour described without its alpha entry is fully
// transparent.
Color4F colour(const ValueMap& dictionary, const std::string& prefix)
{
    return Color4F(number(dictionary, prefix + "Red"), number(dictionary, prefix + "Green"),
                   number(dictionary, prefix + "Blue"), number(dictionary, prefix + "Alpha"));
}

float unit(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Each new system takes the next seed, so systems differ from one another, yet a run that creates
// them in the same order repeats the same effects. setRandomSeed replaces the seed.
uint32_t gNextSeed = 1;

}  // namespace

ParticleSystem::ParticleSystem() : mRandom(gNextSeed++) {}

ParticleSystem* ParticleSystem::create(const std::string& plistFile)
{
    FileUtils* files = FileUtils::getInstance();
    ValueMap dictionary = files->getValueMapFromFile(plistFile);
    if (dictionary.empty()) {
        log("ParticleSystem: cannot read [%s]", plistFile.c_str());
        return nullptr;
    }
    Texture2D* texture = nullptr;
    const std::string name = valueAt(dictionary, "textureFileName").asString();
    if (!name.empty()) {
        const size_t slash = plistFile.find_last_of('/');
        // The picture is looked for in the description's own folder first: "fx/fire.plist" naming
        // "spark.png" tries "fx/spark.png", then plain "spark.png". A description that names no
        // picture still yields a system, with a null texture.
        const std::string beside = slash == std::string::npos ? name : plistFile.substr(0, slash + 1) + name;
        texture = TextureCache::getInstance()->addImage(files->isFileExist(beside) ? beside : name);
    }
    return createWithDictionary(dictionary, texture);
}

ParticleSystem* ParticleSystem::createWithDictionary(const ValueMap& dictionary, Texture2D* texture)
{
    auto* system = new ParticleSystem();
    return autoreleaseIfInitialized(system, system->initWithDictionary(dictionary, texture));
}

bool ParticleSystem::initWithDictionary(const ValueMap& dictionary, Texture2D* texture)
{
    if (!Node::init()) return false;
    mTexture = texture;
    mTotalParticles = std::clamp(int(number(dictionary, "maxParticles")), 0, kMaxParticles);
    mDuration = number(dictionary, "duration", DURATION_INFINITY);
    // Every negative duration becomes the one value that simulate compares for equality; any other
    // negative number would count as already elapsed and stop emission at the first step.
    if (mDuration < 0) mDuration = DURATION_INFINITY;
    mMode = int(number(dictionary, "emitterType")) == 1 ? Mode::RADIUS : Mode::GRAVITY;
    mLife = std::max(0.0f, number(dictionary, "particleLifespan"));
    mLifeVar = number(dictionary, "particleLifespanVariance");
    mAngle = number(dictionary, "angle");
    mAngleVar = number(dictionary, "angleVariance");
    mStartColor = colour(dictionary, "startColor");
    mStartColorVar = colour(dictionary, "startColorVariance");
    mEndColor = colour(dictionary, "finishColor");
    mEndColorVar = colour(dictionary, "finishColorVariance");
    mStartSize = number(dictionary, "startParticleSize");
    mStartSizeVar = number(dictionary, "startParticleSizeVariance");
    // Unlike the other sizes, a missing end size falls back to -1, which addParticle takes as "no
    // change of size"; 0 would shrink the particles away.
    mEndSize = number(dictionary, "finishParticleSize", -1.0f);
    mEndSizeVar = number(dictionary, "finishParticleSizeVariance");
    mStartSpin = number(dictionary, "rotationStart");
    mStartSpinVar = number(dictionary, "rotationStartVariance");
    mEndSpin = number(dictionary, "rotationEnd");
    mEndSpinVar = number(dictionary, "rotationEndVariance");
    mPositionVar = Vec2(number(dictionary, "sourcePositionVariancex"), number(dictionary, "sourcePositionVariancey"));
    mGravity = Vec2(number(dictionary, "gravityx"), number(dictionary, "gravityy"));
    mSpeed = number(dictionary, "speed");
    mSpeedVar = number(dictionary, "speedVariance");
    mRadialAccel = number(dictionary, "radialAcceleration");
    mRadialAccelVar = number(dictionary, "radialAccelVariance");
    mTangentialAccel = number(dictionary, "tangentialAcceleration");
    mTangentialAccelVar = number(dictionary, "tangentialAccelVariance");
    mStartRadius = number(dictionary, "maxRadius");
    mStartRadiusVar = number(dictionary, "maxRadiusVariance");
    mEndRadius = number(dictionary, "minRadius");
    mEndRadiusVar = number(dictionary, "minRadiusVariance");
    mRotatePerSecond = number(dictionary, "rotatePerSecond");
    mRotatePerSecondVar = number(dictionary, "rotatePerSecondVariance");
    mBlend = int(number(dictionary, "blendFuncDestination")) == kBlendOne ? BlendMode::Additive : BlendMode::Normal;
    // Enough per second to keep the whole pool alive at the average life.
    mEmissionRate = mLife > 0 ? float(mTotalParticles) / mLife : 0.0f;
    mParticles.reserve(size_t(mTotalParticles));
    scheduleUpdate();
    return true;
}

// Ends emission only: particles already alive keep moving until their life runs out.
void ParticleSystem::stopSystem()
{
    mActive = false;
    mElapsed = mDuration;
    mEmitCounter = 0;
}

// The random generator is not reseeded, so the new run differs in detail from the previous one.
// Time carried over from fixed stepping is dropped as well.
void ParticleSystem::resetSystem()
{
    mActive = true;
    mElapsed = 0;
    mEmitCounter = 0;
    mCarried = 0;
    mParticles.clear();
}

void ParticleSystem::addParticle()
{
    Particle p;
    p.timeToLive = std::max(0.0f, mLife + mLifeVar * spread());
    // A variance larger than the life can draw a life of 0. No particle is born then, which also
    // protects the divisions by life below.
    if (p.timeToLive <= 0.0f) return;
    p.position = Vec2(mPositionVar.x * spread(), mPositionVar.y * spread());
    const Color4F start(unit(mStartColor.r + mStartColorVar.r * spread()), unit(mStartColor.g + mStartColorVar.g * spread()),
                        unit(mStartColor.b + mStartColorVar.b * spread()), unit(mStartColor.a + mStartColorVar.a * spread()));
    const Color4F end(unit(mEndColor.r + mEndColorVar.r * spread()), unit(mEndColor.g + mEndColorVar.g * spread()),
                      unit(mEndColor.b + mEndColorVar.b * spread()), unit(mEndColor.a + mEndColorVar.a * spread()));
    p.color = start;
    const float life = p.timeToLive;
    p.deltaColor = Color4F((end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                           (end.a - start.a) / life);
    p.size = std::max(0.0f, mStartSize + mStartSizeVar * spread());
    // A negative end size means "keep the start size".
    const float endSize = mEndSize < 0 ? p.size : std::max(0.0f, mEndSize + mEndSizeVar * spread());
    // Rates are the whole change divided by the life: from size 20 to 40 over 2 seconds is +10 per
    // second.
    p.deltaSize = (endSize - p.size) / life;
    p.rotation = mStartSpin + mStartSpinVar * spread();
    p.deltaRotation = (mEndSpin + mEndSpinVar * spread() - p.rotation) / life;
    const float angle = (mAngle + mAngleVar * spread()) * kDegreesToRadians;
    if (mMode == Mode::GRAVITY) {
        const float speed = mSpeed + mSpeedVar * spread();
        // Holds the velocity, speed included, not a unit vector.
        p.direction = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = mRadialAccel + mRadialAccelVar * spread();
        p.tangentialAccel = mTangentialAccel + mTangentialAccelVar * spread();
    } else {
        p.radius = mStartRadius + mStartRadiusVar * spread();
        p.deltaRadius = (mEndRadius + mEndRadiusVar * spread() - p.radius) / life;
        p.angle = angle;
        // Converted here, so the stored value is in radians per second, matching the angle it is
        // added to.
        p.degreesPerSecond = (mRotatePerSecond + mRotatePerSecondVar * spread()) * kDegreesToRadians;
    }
    mParticles.push_back(p);
}

void ParticleSystem::simulate(float dt)
{
    if (mActive && mEmissionRate > 0) {
        const float every = 1.0f / mEmissionRate;
        mEmitCounter += dt;
        // With 50 per second a particle is due every 0.02 s: a step of 0.05 emits two and leaves
        // 0.01 for the next step. The time is deducted even when addParticle creates nothing, so
        // the loop always ends.
        while (int(mParticles.size()) < mTotalParticles && mEmitCounter > every) {
            addParticle();
            mEmitCounter -= every;
        }
        // While the pool is full, at most one particle's worth of time is kept; otherwise the
        // waiting time would pile up and burst out as soon as places came free.
        if (int(mParticles.size()) >= mTotalParticles) mEmitCounter = std::min(mEmitCounter, every);
    }
    if (mActive) {
        mElapsed += dt;
        if (mDuration != DURATION_INFINITY && mElapsed >= mDuration) stopSystem();
    }
    for (size_t i = 0; i < mParticles.size();) {
        Particle& p = mParticles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.0f) {
            // The last particle fills the gap, so removal costs the same at any index but changes
            // the drawing order. The index stays put because the particle moved here has not been
            // stepped yet.
            p = mParticles.back();
            mParticles.pop_back();
            continue;
        }
        if (mMode == Mode::GRAVITY) {
            Vec2 radial;
            const float length = std::sqrt(p.position.x * p.position.x + p.position.y * p.position.y);
            // A particle exactly at the source has no outward direction, so the division is
            // skipped.
            if (length > 0.0f) radial = p.position / length;
            const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAccel;
            const Vec2 accel = radial * p.radialAccel + tangential + mGravity;
            // Velocity changes before position, so the new velocity already applies in this step.
            p.direction += accel * dt;
            p.position += p.direction * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // Position is rebuilt from angle and radius each step, replacing the random offset
            // given at birth. Angle 0 with radius 100 lies at (-100, 0).
            p.position = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        p.color.r = unit(p.color.r + p.deltaColor.r * dt);
        p.color.g = unit(p.color.g + p.deltaColor.g * dt);
        p.color.b = unit(p.color.b + p.deltaColor.b * dt);
        p.color.a = unit(p.color.a + p.deltaColor.a * dt);
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
}

void ParticleSystem::update(float dt)
{
    if (dt < 0) return;
    if (mFixedStep > 0) {
        mCarried += dt;
        // With a step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over; a frame
        // shorter than the step may run none.
        while (mCarried >= mFixedStep) {
            simulate(mFixedStep);
            mCarried -= mFixedStep;
        }
    } else {
        simulate(dt);
    }
    if (mAutoRemoveOnFinish && !mActive && mParticles.empty() && getParent()) {
        RefPtr<Node> keep(this);  // removal releases the last reference the parent held
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer* renderer, const AffineTransform& transform, uint32_t)
{
    if (!renderer || mParticles.empty()) return;
    mVertices.clear();
    mIndices.clear();
    const float opacity = getDisplayedOpacity() / 255.0f;
    const Color3B& tint = getDisplayedColor();
    for (const Particle& p : mParticles) {
        const float half = p.size * 0.5f;
        // Particles of size 0 are skipped here but stay alive and keep their place in the pool.
        if (half <= 0.0f) continue;
        const Color4B c(Color4F(p.color.r * tint.r / 255.0f, p.color.g * tint.g / 255.0f, p.color.b * tint.b / 255.0f,
                                p.color.a * opacity));
        // Spin is clockwise in degrees, like a node's rotation.
        const float r = -p.rotation * kDegreesToRadians, cs = std::cos(r), sn = std::sin(r);
        // Turns the corner about the particle's centre, moves it to the particle's position, then
        // applies the node's transform, so all quads can share one draw call.
        auto corner = [&](float x, float y) {
            return transform.applyToPoint(Vec2(p.position.x + x * cs - y * sn, p.position.y + x * sn + y * cs));
        };
        const int base = int(mVertices.size());
        mVertices.push_back(DrawVertex{corner(-half, half), c, Vec2(0, 0)});
        mVertices.push_back(DrawVertex{corner(half, half), c, Vec2(1, 0)});
        mVertices.push_back(DrawVertex{corner(-half, -half), c, Vec2(0, 1)});
        mVertices.push_back(DrawVertex{corner(half, -half), c, Vec2(1, 1)});
        // Two triangles share the diagonal from top right to bottom left. The second quad starts
        // at base 4 and adds 4, 5, 6 and 5, 7, 6.
        mIndices.insert(mIndices.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
    }
    renderer->drawTriangles(mTexture.get(), mBlend, mVertices.data(), int(mVertices.size()), mIndices.data(),
                            int(mIndices.size()));
}

}  // namespace eng
