/*
 * Runs a particle emitter as a scene node, from its settings to the quads it draws. Both create
 * functions fill a config and pass it to initWithConfig, which reserves the pool, picks a texture
 * and schedules update(). Each update cuts its time into steps; a step emits first, then ages and
 * moves the particles, and draw() only reads the result. m_active says whether new particles may
 * come and m_particles holds the living ones; the system is finished when both are spent. The
 * random draws happen at birth, so their order decides what a seed produces.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "engine/core/EventLog.h"
#include "engine/core/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/io/Texture2D.h"
#include "engine/io/TextureCache.h"
#include "engine/render/DrawList.h"
#include "engine/scene/ParticleTexture.h"

namespace stage {

namespace {

// Uniform in [-1, 1], from the game's one random source.
float spread() {
    // Dividing by 2^32 gives [0, 1), stretched here to [-1, 1): 0 becomes -1 and 2147483648
    // becomes 0. The cast to float can round the top value up to exactly 1.
    return static_cast<float>(random32() / 4294967296.0 * 2.0 - 1.0);
}

float radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180;
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Each channel varies on its own. The braces fix the order of the four draws as red, green, blue,
// alpha; plain function arguments would leave it open.
Color4F varied(const Color4F& base, const Color4F& var) {
    return {clamp01(base.r + var.r * spread()), clamp01(base.g + var.g * spread()),
            clamp01(base.b + var.b * spread()), clamp01(base.a + var.a * spread())};
}

// The linear part of a transform, for offsets and sizes.
Vec2 applyLinear(const AffineTransform& t, Vec2 v) {
    return {t.a * v.x + t.c * v.y, t.b * v.x + t.d * v.y};
}

// Clamping before scaling keeps the cast within 0 to 255, since colours may drift past either end;
// 0.5 gives 127.5, rounded to 128.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(clamp01(v) * 255));
}

}  // namespace

// Failures don't return early: each one is logged and leaves the default config in place, so the
// caller still gets a node to add and position.
ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* system = new ParticleSystem();
    ParticleSystemConfig config;
    std::string data;
    if (!FileUtils::instance().readFile(plistFile, data)) {
        logError("particle file missing", plistFile);
    } else {
        Value root = PlistReader::getValueFromData(data, plistFile);
        // An unreadable plist has been reported by the reader already.
        if (root.type() == Value::Type::Map) {
            std::string why;
            std::vector<std::string> refused;
            if (auto read = ParticleSystemConfig::fromValueMap(root.asValueMap(), &why, &refused)) {
                config = *read;
                if (!refused.empty()) {
                    std::string keys;
                    for (const std::string& k : refused) keys += (keys.empty() ? "" : ", ") + k;
                    logError("particle file has numbers out of range",
                             plistFile + ": " + keys + " (defaults used)");
                }
            } else
                logError("particle file is not an emitter", plistFile + ": " + why);
        } else if (!root.isNull()) {
            logError("particle file is not an emitter", plistFile + ": root is not a dictionary");
        }
    }
    system->initWithConfig(config, plistFile);
    // The caller holds no reference of its own; it has to retain the system or add it to a parent
    // to keep it.
    system->autorelease();
    return system;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleSystemConfig& config) {
    auto* system = new ParticleSystem();
    system->initWithConfig(config, {});
    system->autorelease();
    return system;
}

ParticleSystem::~ParticleSystem() {
    if (m_texture) m_texture->release();
}

bool ParticleSystem::initWithConfig(const ParticleSystemConfig& config, const std::string& file) {
    m_config = config;
    m_file = file;
    m_blend = m_config.blendMode();
    // step() never emits past maxParticles, so this one reservation lasts and the pool does not
    // reallocate while it runs.
    m_particles.reserve(static_cast<size_t>(m_config.maxParticles));
    if (!isEmpty()) {
        loadTextureFromConfig();
        m_active = true;
    }
    // Empty systems are scheduled too: they count as finished, so with auto-remove set their first
    // update takes them out of the parent.
    scheduleUpdate();
    return true;
}

// Tries the image file, then the data embedded in the plist, then the built-in soft dot. A texture
// that loads but is empty counts as missing, so each stage tests for both.
void ParticleSystem::loadTextureFromConfig() {
    Texture2D* texture = nullptr;
    if (!m_config.textureFileName.empty() && FileUtils::instance().isFileExist(m_config.textureFileName))
        texture = TextureCache::instance().addImage(m_config.textureFileName);
    if ((!texture || texture->isEmpty()) && !m_config.textureImageData.empty())
        texture = particleTextureFromEmbeddedData(m_config.textureImageData, m_file);
    if (!texture || texture->isEmpty()) {
        // Said once per emitter file: scenes make the same system again and again.
        static std::set<std::string> reported;
        if (reported.insert(m_file).second)
            logError("particle image missing",
                     m_file + ": \"" + m_config.textureFileName + "\", drawing soft dots");
        texture = softDotTexture();
    }
    setTexture(texture);
}

void ParticleSystem::setTexture(const std::string& imageFile) {
    setTexture(TextureCache::instance().addImage(imageFile));
}

// The system holds one reference to its current texture, given back here or in the destructor.
// Null is accepted and just drops the old one.
void ParticleSystem::setTexture(Texture2D* texture) {
    if (texture == m_texture) return;
    if (texture) texture->retain();
    if (m_texture) m_texture->release();
    m_texture = texture;
}

void ParticleSystem::resetSystem() {
    if (isEmpty()) return;
    m_particles.clear();
    m_active = true;
    m_elapsed = 0;
    m_emitCounter = 0;
}

// m_elapsed is left alone; only resetSystem() rewinds it. Clearing the counter drops the fraction
// of a particle still owed.
void ParticleSystem::stopSystem() {
    m_active = false;
    m_emitCounter = 0;
}

// A dt of 0.04 runs as two steps of 1/60 and one of about 0.0067. The finish check comes after the
// loop because it may remove this node from its parent.
void ParticleSystem::update(float dt) {
    // Long frames are cut into the fixed step, so a frame hitch gives the same
    // particles as smooth frames would.
    while (dt > 0) {
        float part = std::min(dt, kStep);
        step(part);
        dt -= part;
    }
    finishIfDone();
}

void ParticleSystem::step(float dt) {
    if (m_active && m_config.emissionRate > 0) {
        double interval = 1.0 / m_config.emissionRate;
        // Time is saved up only while the pool has room; otherwise a full pool would build up a
        // debt and release it as a burst once particles die.
        if (m_particles.size() < static_cast<size_t>(m_config.maxParticles)) m_emitCounter += dt;
        // At 100 particles a second the interval is 0.01: the first 1/60 step emits one and
        // carries 0.0067 over, the second reaches 0.0233 and emits two.
        while (m_particles.size() < static_cast<size_t>(m_config.maxParticles) && m_emitCounter > interval) {
            emitOne();
            m_emitCounter -= interval;
        }
        m_elapsed += dt;
        // A negative duration never ends. A duration of 0 still gets one step of emission, since
        // the test follows it.
        if (m_config.duration >= 0 && m_elapsed > m_config.duration) stopSystem();
    }

    for (size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap and i stays put, so the moved one is still handled
            // in this step. Removal is cheap but does not keep the particles in order of birth.
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        if (m_config.mode == EmitterMode::Gravity) {
            Vec2 radial;
            float len = p.pos.length();
            // At the exact origin there is no direction, so radial stays zero and only gravity
            // acts.
            if (len > 0) radial = p.pos / len;
            // The radial direction turned a quarter counterclockwise: (1, 0) becomes (0, 1).
            Vec2 tangential{-radial.y, radial.x};
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + m_config.gravity;
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            // Despite its name, degreesPerSecond holds radians here; emitOne() has converted it.
            // The position is rebuilt from angle and radius each step.
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
}

// The order and number of spread() calls are part of the result: adding, dropping or moving one
// changes every later particle for the same seed.
void ParticleSystem::emitOne() {
    const ParticleSystemConfig& c = m_config;
    Particle p;
    p.timeToLive = std::max(0.0f, c.lifespan + c.lifespanVariance * spread());
    // Divisor for the per-second changes below; the floor avoids dividing by zero. A particle with
    // no lifetime is removed in the step that emitted it.
    float life = std::max(p.timeToLive, 1e-6f);

    p.pos = {c.sourcePositionVariance.x * spread(), c.sourcePositionVariance.y * spread()};
    switch (c.positionType) {
        case ParticlePositionType::Free:
            // Free fixes the birth point in the world, so a moving emitter leaves a trail.
            // Relative fixes it in the parent's space, and Grouped stores nothing because its
            // particles follow the node.
            p.start = getNodeToWorldTransform().apply(Vec2{0, 0});
            break;
        case ParticlePositionType::Relative:
            p.start = getPosition();
            break;
        case ParticlePositionType::Grouped:
            break;
    }

    p.color = varied(c.startColor, c.startColorVariance);
    Color4F end = varied(c.finishColor, c.finishColorVariance);
    // Change per second that reaches the end colour at death: red from 1 to 0 over 2 seconds is
    // -0.5.
    p.deltaColor = {(end.r - p.color.r) / life, (end.g - p.color.g) / life, (end.b - p.color.b) / life,
                    (end.a - p.color.a) / life};

    p.size = std::max(0.0f, c.startSize + c.startSizeVariance * spread());
    // A negative finish size leaves deltaSize at 0, so the particle keeps its start size.
    if (c.finishSize >= 0) {
        float endSize = std::max(0.0f, c.finishSize + c.finishSizeVariance * spread());
        p.deltaSize = (endSize - p.size) / life;
    }
    p.rotation = c.rotationStart + c.rotationStartVariance * spread();
    float endRotation = c.rotationEnd + c.rotationEndVariance * spread();
    p.deltaRotation = (endRotation - p.rotation) / life;

    float direction = radians(c.angle + c.angleVariance * spread());
    if (c.mode == EmitterMode::Gravity) {
        float speed = c.speed + c.speedVariance * spread();
        p.dir = Vec2{std::cos(direction), std::sin(direction)} * speed;
        p.radialAccel = c.radialAcceleration + c.radialAccelerationVariance * spread();
        p.tangentialAccel = c.tangentialAcceleration + c.tangentialAccelerationVariance * spread();
    } else {
        p.radius = c.maxRadius + c.maxRadiusVariance * spread();
        float endRadius = c.minRadius + c.minRadiusVariance * spread();
        p.deltaRadius = (endRadius - p.radius) / life;
        p.angle = direction;
        p.degreesPerSecond = radians(c.rotatePerSecond + c.rotatePerSecondVariance * spread());
        // Replaces the random source offset set above; in this mode the particle starts on its
        // circle around the origin.
        p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
    }
    m_particles.push_back(p);
}

void ParticleSystem::finishIfDone() {
    if (!m_autoRemoveOnFinish || !isFinished() || !getParent()) return;
    // Kept alive to the end of the frame: whoever is iterating over us may
    // still hold the pointer.
    retain();
    removeFromParentAndCleanup(true);
    autorelease();
}

void ParticleSystem::draw(DrawList& list, const AffineTransform& toWorld, uint8_t /*parentOpacity*/) {
    // Undoing the node's own transform leaves the parent's, which Relative birth points need.
    if (m_particles.empty()) return;
    // Where each position type anchors its particles in world space.
    AffineTransform parentToWorld = toWorld * getNodeToParentTransform().inverse();
    // Opacity scales alpha only, while the node's colour multiplies red, green and blue. The
    // parent's opacity is ignored.
    float opacity = m_opacity / 255.0f;
    float tintR = m_color.r / 255.0f, tintG = m_color.g / 255.0f, tintB = m_color.b / 255.0f;

    for (const Particle& p : m_particles) {
        Vec2 centre;
        switch (m_config.positionType) {
            case ParticlePositionType::Free:
                // The birth point is in world space already, so only the offset takes the
                // emitter's present scale and rotation.
                centre = p.start + applyLinear(toWorld, p.pos);
                break;
            case ParticlePositionType::Relative:
                centre = parentToWorld.apply(p.start) + applyLinear(toWorld, p.pos);
                break;
            case ParticlePositionType::Grouped:
                centre = toWorld.apply(p.pos);
                break;
        }
        float half = p.size / 2;
        // Rotation is clockwise, like a node's.
        float r = radians(p.rotation), cr = std::cos(r), sr = std::sin(r);
        const Vec2 local[4] = {{-half, -half}, {half, -half}, {-half, half}, {half, half}};
        DrawQuad q;
        q.texture = m_texture;
        for (int k = 0; k < 4; ++k) {
            // At 90 degrees (1, 0) turns to (0, -1), which is clockwise with y pointing up.
            Vec2 rotated{local[k].x * cr + local[k].y * sr, -local[k].x * sr + local[k].y * cr};
            q.corners[k] = centre + applyLinear(toWorld, rotated);
        }
        q.color = {toByte(p.color.r * tintR), toByte(p.color.g * tintG), toByte(p.color.b * tintB),
                   toByte(p.color.a * opacity)};
        q.blend = m_blend;
        list.add(q);
    }
}

}  // namespace stage
