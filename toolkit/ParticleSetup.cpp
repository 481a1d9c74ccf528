/*
 * Plays a delayed burst of particles with its sound. ResetParticle stores the kind and place in
 * the public fields and starts a timer; ResetTimer reads those fields when it fires, so a change
 * made in between counts.
 */
#include "toolkit/ParticleSetup.h"

#include "app/Globals.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Create.h"
#include "engine/scene/ParticleSystem.h"
#include "toolkit/DesignScale.h"

ParticleSetup* ParticleSetup::create() {
    return finishCreate(new ParticleSetup());
}

bool ParticleSetup::init() {
    return stage::Layer::init();
}

void ParticleSetup::ResetParticle(bool phase, const stage::Vec2& position, float delay) {
    isPhaseBurst = phase;
    burstPosition = position;
    // The same key keeps one pending timer, so two calls make one burst.
    scheduleOnce([this](float) { ResetTimer(); }, "ResetTimer", delay);
}

void ParticleSetup::ResetTimer() {
    const stage::Size win = winSize();
    const char* sound = isPhaseBurst ? "particle.mp3" : "particleSound.mp3";
    const char* file = isPhaseBurst ? "PhaseCompleteParticle.plist" : "ToolCompleteParticle.plist";
    // A phase burst ignores burstPosition and sits centred, I5_Height below the top edge.
    const stage::Vec2 at = isPhaseBurst ? stage::Vec2(win.width / 2, win.height - I5_Height) : burstPosition;
    const int z = isPhaseBurst ? 9990 : 10000;

    // The sound comes before the particle file is loaded, so it plays even when no burst can be
    // made.
    stage::AudioEngine::instance().playEffect(sound, false, 1.0f, 0.0f, 1.0f);
    stage::ParticleSystem* burst = stage::ParticleSystem::create(file);
    if (!burst) return;
    burst->setPosition(at);
    addChild(burst, z);
    burst->setScaleX(designScaleX());
    burst->setScaleY(designScaleY());
    burst->resetSystem();
}
