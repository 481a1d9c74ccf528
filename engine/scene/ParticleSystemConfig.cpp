#include "engine/scene/ParticleSystemConfig.h"

#include <algorithm>

namespace stage {

namespace {

float number(const ValueMap& map, const char* key, float fallback = 0) {
    const Value& v = valueAt(map, key);
    return v.isNull() ? fallback : v.asFloat();
}

// Some exports spell the finish-size variance with a capital F.
float numberEither(const ValueMap& map, const char* key, const char* otherKey) {
    const Value& v = valueAt(map, key);
    return v.isNull() ? number(map, otherKey) : v.asFloat();
}

Color4F colour(const ValueMap& map, const std::string& prefix, float fallback) {
    return {
        number(map, (prefix + "Red").c_str(), fallback), number(map, (prefix + "Green").c_str(), fallback),
        number(map, (prefix + "Blue").c_str(), fallback), number(map, (prefix + "Alpha").c_str(), fallback)};
}

}  // namespace

std::optional<ParticleSystemConfig> ParticleSystemConfig::fromValueMap(const ValueMap& map,
                                                                       std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::optional<ParticleSystemConfig>{};
    };
    if (map.empty()) return fail("empty emitter dictionary");
    const Value& max = valueAt(map, "maxParticles");
    if (max.isNull()) return fail("no maxParticles key");

    ParticleSystemConfig c;
    c.maxParticles = max.asInt();
    if (c.maxParticles <= 0) return fail("maxParticles is " + max.asString());
    // A runaway count in a hand-edited file must not eat the frame.
    c.maxParticles = std::min(c.maxParticles, kMaxParticlesLimit);

    c.duration = number(map, "duration", -1);
    if (c.duration < 0) c.duration = -1;
    c.mode = valueAt(map, "emitterType").asInt() == 1 ? EmitterMode::Radius : EmitterMode::Gravity;
    switch (valueAt(map, "positionType").asInt()) {
        case 1:
            c.positionType = ParticlePositionType::Relative;
            break;
        case 2:
            c.positionType = ParticlePositionType::Grouped;
            break;
        default:
            c.positionType = ParticlePositionType::Free;
            break;
    }

    c.lifespan = std::max(0.0f, number(map, "particleLifespan"));
    c.lifespanVariance = number(map, "particleLifespanVariance");
    c.angle = number(map, "angle");
    c.angleVariance = number(map, "angleVariance");
    c.sourcePositionVariance = {number(map, "sourcePositionVariancex"),
                                number(map, "sourcePositionVariancey")};

    c.startSize = number(map, "startParticleSize");
    c.startSizeVariance = number(map, "startParticleSizeVariance");
    c.finishSize = number(map, "finishParticleSize", -1);
    c.finishSizeVariance = numberEither(map, "finishParticleSizeVariance", "FinishParticleSizeVariance");
    c.startColor = colour(map, "startColor", 1);
    c.startColorVariance = colour(map, "startColorVariance", 0);
    c.finishColor = colour(map, "finishColor", 1);
    c.finishColorVariance = colour(map, "finishColorVariance", 0);
    c.rotationStart = number(map, "rotationStart");
    c.rotationStartVariance = number(map, "rotationStartVariance");
    c.rotationEnd = number(map, "rotationEnd");
    c.rotationEndVariance = number(map, "rotationEndVariance");

    c.gravity = {number(map, "gravityx"), number(map, "gravityy")};
    c.speed = number(map, "speed");
    c.speedVariance = number(map, "speedVariance");
    c.radialAcceleration = number(map, "radialAcceleration");
    c.radialAccelerationVariance = number(map, "radialAccelVariance");
    c.tangentialAcceleration = number(map, "tangentialAcceleration");
    c.tangentialAccelerationVariance = number(map, "tangentialAccelVariance");

    c.maxRadius = number(map, "maxRadius");
    c.maxRadiusVariance = number(map, "maxRadiusVariance");
    c.minRadius = number(map, "minRadius");
    c.minRadiusVariance = number(map, "minRadiusVariance");
    c.rotatePerSecond = number(map, "rotatePerSecond");
    c.rotatePerSecondVariance = number(map, "rotatePerSecondVariance");

    // GL enums; asInt keeps a hand-typed number past int from being undefined.
    const Value& source = valueAt(map, "blendFuncSource");
    const Value& destination = valueAt(map, "blendFuncDestination");
    c.blendSource = source.isNull() ? 770 : source.asInt();
    c.blendDestination = destination.isNull() ? 1 : destination.asInt();
    c.textureFileName = valueAt(map, "textureFileName").asString();
    c.textureImageData = valueAt(map, "textureImageData").asString();

    // Enough particles a second that the pool is full after one lifespan.
    float rate = number(map, "emissionRate", -1);
    if (rate >= 0)
        c.emissionRate = rate;
    else
        c.emissionRate = c.lifespan > 0 ? c.maxParticles / c.lifespan : 0;
    return c;
}

}  // namespace stage
