#pragma once
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystemConfig.h"

namespace stage {

class Texture2D;

// An emitter of textured, coloured quads, defined by a particle plist. It is a
// plain node: it can be positioned, scaled, parented to a moving sprite and
// run actions. It simulates in update() in steps of at most 1/60 s and draws
// from the engine's random source only, so a seed gives the same particles.
// A missing or broken plist gives an empty system that never emits.
class ParticleSystem : public Node {
public:
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithConfig(const ParticleSystemConfig& config);
    ~ParticleSystem() override;

    // Kills every live particle and starts emitting from the beginning.
    void resetSystem();
    // Stops emitting; the particles alive finish their life.
    void stopSystem();
    // Still emitting (a stopped or finished system is not).
    bool isActive() const { return m_active; }
    // Nothing emitting and nothing alive.
    bool isFinished() const { return !m_active && m_particles.empty(); }
    // An empty system came from a file that could not be used.
    bool isEmpty() const { return m_config.maxParticles == 0; }
    size_t getParticleCount() const { return m_particles.size(); }
    int getTotalParticles() const { return m_config.maxParticles; }
    const std::string& getFile() const { return m_file; }
    const ParticleSystemConfig& getConfig() const { return m_config; }

    static constexpr float kDurationInfinity = -1;

    // These change the particles emitted from now on.
    void setDuration(float seconds) { m_config.duration = seconds < 0 ? kDurationInfinity : seconds; }
    float getDuration() const { return m_config.duration; }
    void setStartSize(float size) { m_config.startSize = size; }
    float getStartSize() const { return m_config.startSize; }
    void setStartSizeVar(float v) { m_config.startSizeVariance = v; }
    void setEndSize(float size) { m_config.finishSize = size; }  // -1: keep the start size
    float getEndSize() const { return m_config.finishSize; }
    void setStartColor(const Color4F& c) { m_config.startColor = c; }
    const Color4F& getStartColor() const { return m_config.startColor; }
    void setStartColorVar(const Color4F& c) { m_config.startColorVariance = c; }
    void setEndColor(const Color4F& c) { m_config.finishColor = c; }
    const Color4F& getEndColor() const { return m_config.finishColor; }
    void setEndColorVar(const Color4F& c) { m_config.finishColorVariance = c; }
    void setEmissionRate(float perSecond) { m_config.emissionRate = perSecond < 0 ? 0 : perSecond; }
    float getEmissionRate() const { return m_config.emissionRate; }
    void setPositionType(ParticlePositionType t) { m_config.positionType = t; }
    ParticlePositionType getPositionType() const { return m_config.positionType; }
    void setBlendMode(BlendMode mode) { m_blend = mode; }
    BlendMode getBlendMode() const { return m_blend; }

    // The look of each particle: an image file (kept when it cannot be
    // loaded), or a texture another sprite already shows.
    void setTexture(const std::string& imageFile);
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return m_texture; }

    // When set, the system takes itself out of its parent once it has
    // finished and its last particle has died.
    void setAutoRemoveOnFinish(bool remove) { m_autoRemoveOnFinish = remove; }
    bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }

    void update(float dt) override;
    void draw(DrawList& list, const AffineTransform& toWorld, uint8_t parentOpacity) override;

    static constexpr float kStep = 1.0f / 60;

protected:
    ParticleSystem() = default;
    bool initWithConfig(const ParticleSystemConfig& config, const std::string& file);

private:
    struct Particle {
        Vec2 pos;    // from the emission origin, in the emitter's units
        Vec2 start;  // emission origin: world (free), parent (relative), unused (grouped)
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        // gravity mode
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        // radius mode
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };

    void step(float dt);
    void emitOne();
    void finishIfDone();
    void loadTextureFromConfig();

    ParticleSystemConfig m_config;
    std::string m_file;
    std::vector<Particle> m_particles;
    Texture2D* m_texture = nullptr;  // retained
    BlendMode m_blend = BlendMode::Additive;
    bool m_active = false;
    bool m_autoRemoveOnFinish = false;
    double m_elapsed = 0;
    double m_emitCounter = 0;
};

}  // namespace stage
