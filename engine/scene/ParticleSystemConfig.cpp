/*
 * Turns the dictionary of a particle plist into a ParticleSystemConfig. An empty dictionary or an
 * unusable maxParticles rejects the whole emitter; other faults cost only the field concerned,
 * which takes its default. Floats go through one NumberReader, which gathers the keys it refused
 * so that the caller can report them together.
 */
#include "engine/scene/ParticleSystemConfig.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace stage {

namespace {

// Reads the emitter's numbers; one that is not a finite float (NaN, an
// infinity, 1e39) is refused, its key kept, and the default used.
class NumberReader {
public:
    // Keeps a reference, so the map has to outlive the reader.
    explicit NumberReader(const ValueMap& map) : m_map(map) {}

    // An absent key quietly gives the fallback; only a value that is present but unusable is
    // listed in refused. The range is tested as a double because converting one too large for a
    // float is undefined.
    float number(const char* key, float fallback = 0) {
        const Value& v = valueAt(m_map, key);
        if (v.isNull()) return fallback;
        const double d = v.asDouble();
        if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX)) {
            refused.push_back(key);
            return fallback;
        }
        return float(d);
    }
    // Some exports spell the finish-size variance with a capital F.
    float numberEither(const char* key, const char* otherKey) {
        // The first spelling wins whenever it is present, even if its number is then refused.
        return valueAt(m_map, key).isNull() ? number(otherKey) : number(key);
    }
    // The prefix "startColor" reads startColorRed, startColorGreen, startColorBlue and
    // startColorAlpha, each with its own fallback.
    Color4F colour(const std::string& prefix, float fallback) {
        return {number((prefix + "Red").c_str(), fallback), number((prefix + "Green").c_str(), fallback),
                number((prefix + "Blue").c_str(), fallback), number((prefix + "Alpha").c_str(), fallback)};
    }

    std::vector<std::string> refused;

private:
    const ValueMap& m_map;
};

}  // namespace

// Both out pointers may be null. error is written only on failure and refusedFields only on
// success.
std::optional<ParticleSystemConfig> ParticleSystemConfig::fromValueMap(
    const ValueMap& map, std::string* error, std::vector<std::string>* refusedFields) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::optional<ParticleSystemConfig>{};
    };
    if (map.empty()) return fail("empty emitter dictionary");
    const Value& max = valueAt(map, "maxParticles");
    if (max.isNull()) return fail("no maxParticles key");

    ParticleSystemConfig c;
    NumberReader r(map);
    c.maxParticles = max.asInt();
    // Zero and negative counts are refused here, because a config with no particles is how
    // ParticleSystem recognises an empty system.
    if (c.maxParticles <= 0) return fail("maxParticles is " + max.asString());
    // A runaway count in a hand-edited file must not eat the frame.
    c.maxParticles = std::min(c.maxParticles, kMaxParticlesLimit);

    c.duration = r.number("duration", -1);
    // Every negative duration becomes -1, the one value used for endless emission.
    if (c.duration < 0) c.duration = -1;
    // Only 1 selects Radius; any other number means Gravity.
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

    // A negative lifespan becomes 0, which the emission rate below has to allow for.
    c.lifespan = std::max(0.0f, r.number("particleLifespan"));
    c.lifespanVariance = r.number("particleLifespanVariance");
    c.angle = r.number("angle");
    c.angleVariance = r.number("angleVariance");
    c.sourcePositionVariance = {r.number("sourcePositionVariancex"), r.number("sourcePositionVariancey")};

    c.startSize = r.number("startParticleSize");
    c.startSizeVariance = r.number("startParticleSizeVariance");
    // Without this key the size is -1, which makes particles keep their start size.
    c.finishSize = r.number("finishParticleSize", -1);
    c.finishSizeVariance = r.numberEither("finishParticleSizeVariance", "FinishParticleSizeVariance");
    // Missing colours are opaque white and missing variances 0, so a file without colour keys
    // shows its texture untinted.
    c.startColor = r.colour("startColor", 1);
    c.startColorVariance = r.colour("startColorVariance", 0);
    c.finishColor = r.colour("finishColor", 1);
    c.finishColorVariance = r.colour("finishColorVariance", 0);
    c.rotationStart = r.number("rotationStart");
    c.rotationStartVariance = r.number("rotationStartVariance");
    c.rotationEnd = r.number("rotationEnd");
    c.rotationEndVariance = r.number("rotationEndVariance");

    c.gravity = {r.number("gravityx"), r.number("gravityy")};
    c.speed = r.number("speed");
    c.speedVariance = r.number("speedVariance");
    c.radialAcceleration = r.number("radialAcceleration");
    // The variance keys shorten the word to "Accel" while the base keys spell it out; both must
    // match the file exactly.
    c.radialAccelerationVariance = r.number("radialAccelVariance");
    c.tangentialAcceleration = r.number("tangentialAcceleration");
    c.tangentialAccelerationVariance = r.number("tangentialAccelVariance");

    // Particles travel from maxRadius at birth to minRadius at death.
    c.maxRadius = r.number("maxRadius");
    c.maxRadiusVariance = r.number("maxRadiusVariance");
    c.minRadius = r.number("minRadius");
    c.minRadiusVariance = r.number("minRadiusVariance");
    c.rotatePerSecond = r.number("rotatePerSecond");
    c.rotatePerSecondVariance = r.number("rotatePerSecondVariance");

    // GL enums; asInt keeps a hand-typed number past int from being undefined.
    const Value& source = valueAt(map, "blendFuncSource");
    const Value& destination = valueAt(map, "blendFuncDestination");
    c.blendSource = source.isNull() ? 770 : source.asInt();
    c.blendDestination = destination.isNull() ? 1 : destination.asInt();
    c.textureFileName = valueAt(map, "textureFileName").asString();
    c.textureImageData = valueAt(map, "textureImageData").asString();

    // Enough particles a second that the pool is full after one lifespan.
    float rate = r.number("emissionRate", -1);
    // A rate of 0 in the file is kept. A missing, refused or negative one is derived: 100
    // particles living 2 seconds give 50 a second, and a lifespan of 0 gives 0 instead of a
    // division by zero.
    if (rate >= 0)
        c.emissionRate = rate;
    else
        c.emissionRate = c.lifespan > 0 ? c.maxParticles / c.lifespan : 0;
    // Has to follow the last number read, or a refused emissionRate would be left out of the list.
    if (refusedFields) *refusedFields = std::move(r.refused);
    return c;
}

}  // namespace stage
