#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Value.h"
#include "engine/render/DrawList.h"

namespace stage {

// How live particles relate to an emitter that moves after emitting them.
enum class ParticlePositionType {
    Free,      // stay where they were emitted in world space
    Relative,  // stay put in the emitter's parent, follow the parent when it moves
    Grouped,   // move with the emitter itself
};

enum class EmitterMode { Gravity, Radius };

// An emitter definition as the particle plists describe it (the keys of the
// common particle-designer export). Values are kept as read; a variance is the
// half-width of a uniform spread around its base value.
struct ParticleSystemConfig {
    int maxParticles = 0;
    float duration = -1;     // seconds of emission; -1 emits for ever
    float emissionRate = 0;  // particles a second; maxParticles / lifespan unless the file says
    EmitterMode mode = EmitterMode::Gravity;
    ParticlePositionType positionType = ParticlePositionType::Free;

    float lifespan = 0, lifespanVariance = 0;
    float angle = 0, angleVariance = 0;  // degrees, counter-clockwise from +x
    Vec2 sourcePositionVariance;

    float startSize = 0, startSizeVariance = 0;
    float finishSize = -1, finishSizeVariance = 0;  // -1 keeps the start size
    Color4F startColor, startColorVariance{0, 0, 0, 0};
    Color4F finishColor, finishColorVariance{0, 0, 0, 0};
    float rotationStart = 0, rotationStartVariance = 0;  // degrees, clockwise
    float rotationEnd = 0, rotationEndVariance = 0;

    // Gravity mode.
    Vec2 gravity;
    float speed = 0, speedVariance = 0;
    float radialAcceleration = 0, radialAccelerationVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;

    // Radius mode: particles circle the emitter from maxRadius towards minRadius.
    float maxRadius = 0, maxRadiusVariance = 0;
    float minRadius = 0, minRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;  // degrees

    int blendSource = 770, blendDestination = 1;  // GL blend factors as stored
    std::string textureFileName;
    std::string textureImageData;  // base64 of a gzipped image, when embedded

    // A destination factor of GL_ONE adds the particles onto what is behind them.
    BlendMode blendMode() const { return blendDestination == 1 ? BlendMode::Additive : BlendMode::Normal; }

    static constexpr int kMaxParticlesLimit = 10000;

    // Reads an emitter dictionary. A dictionary without a positive
    // maxParticles is not an emitter: none, with the reason in `error`.
    // Numbers that are not finite floats keep their defaults; their keys go
    // into `refusedFields`.
    static std::optional<ParticleSystemConfig> fromValueMap(
        const ValueMap& map, std::string* error = nullptr, std::vector<std::string>* refusedFields = nullptr);
};

}  // namespace stage
