/*
 * Turns one ParticleSpec into a flat property list of emitter settings and saves it under the
 * entry's plist path. The entry supplies colours, particle count and texture, a hash of the plist
 * path varies speed and spread, and the remaining settings are constants. Values go through a
 * PlistWriter as key and value pairs, and the file is written only once the dictionary is closed.
 */
#include "tools/resbuilder/ParticleWriter.h"

#include "tools/resbuilder/Painter.h"
#include "tools/resbuilder/PlistWriter.h"

#include <filesystem>

namespace resbuilder {

// A plist "fx/a.plist" with the texture "img/s.png" stores "../img/s.png", while "fx/s.png"
// becomes just "s.png".
void ParticleWriter::write(const ParticleSpec& entry, OutputFolder& output) {
    namespace fs = std::filesystem;
    // The texture is named relative to the plist's folder, as the sheets name theirs.
    std::string texture =
        fs::path(entry.mTexturePath).lexically_relative(fs::path(entry.mPlistPath).parent_path()).string();
    // Small per-name variations keep two bursts from looking identical.
    uint32_t h = Painter::hashName(entry.mPlistPath);
    // The remainder is 0 to 7, so the spread runs from 8 to 15. With h = 21 it is 8 + 5 = 13, and
    // the speed below is 260 + 21 = 281.
    double spread = 8 + h % 8;

    PlistWriter p;
    p.beginDict();
    p.key("configName").string(fs::path(entry.mPlistPath).stem().string());
    p.key("maxParticles").integer(entry.mCount);
    p.key("duration").real(0.25);
    p.key("emitterType").integer(0);
    p.key("particleLifespan").real(0.9);
    p.key("particleLifespanVariance").real(0.35);
    p.key("angle").real(90);
    p.key("angleVariance").real(180);
    p.key("speed").real(260 + h % 60);
    p.key("speedVariance").real(90);
    p.key("gravityx").real(0);
    p.key("gravityy").real(-420);
    p.key("radialAcceleration").real(-40);
    p.key("radialAccelVariance").real(0);
    p.key("tangentialAcceleration").real(0);
    p.key("tangentialAccelVariance").real(30);
    // Divides each channel by 255, so 51 is stored as 0.2. Blue gets half the variance of red and
    // green (0.08 gives 0.04), and alpha does not vary.
    auto colour = [&](const std::string& name, Colour c, double variance) {
        p.key(name + "Red").real(c.r / 255.0);
        p.key(name + "Green").real(c.g / 255.0);
        p.key(name + "Blue").real(c.b / 255.0);
        p.key(name + "Alpha").real(c.a / 255.0);
        p.key(name + "VarianceRed").real(variance);
        p.key(name + "VarianceGreen").real(variance);
        p.key(name + "VarianceBlue").real(variance * 0.5);
        p.key(name + "VarianceAlpha").real(0);
    };
    colour("startColor", entry.mStart, 0.08);
    colour("finishColor", entry.mFinish, 0.05);
    p.key("startParticleSize").real(26);
    p.key("startParticleSizeVariance").real(10);
    p.key("finishParticleSize").real(6);
    p.key("finishParticleSizeVariance").real(3);
    p.key("rotationStart").real(0);
    p.key("rotationStartVariance").real(180);
    p.key("rotationEnd").real(0);
    p.key("rotationEndVariance").real(180);
    p.key("blendFuncSource").integer(770);       // source alpha
    p.key("blendFuncDestination").integer(1);    // one: sparks add light
    p.key("sourcePositionx").real(0);
    p.key("sourcePositiony").real(0);
    p.key("sourcePositionVariancex").real(spread);
    p.key("sourcePositionVariancey").real(spread);
    p.key("maxRadius").real(160);
    p.key("maxRadiusVariance").real(20);
    p.key("minRadius").real(0);
    p.key("rotatePerSecond").real(0);
    p.key("rotatePerSecondVariance").real(0);
    p.key("textureFileName").string(texture);
    p.endDict();
    // Must follow endDict, because save calls finish, which throws while a dictionary is open.
    p.save(output.file(entry.mPlistPath));
}

}  // namespace resbuilder
