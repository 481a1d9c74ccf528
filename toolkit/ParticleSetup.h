#pragma once
#include "engine/core/Geometry.h"
#include "engine/scene/Layer.h"

// The celebration layer every activity scene adds at z 100: a burst of
// particles with a sound, large at the top of the screen when a phase of the
// activity is done, small at a point when a tool has done its job.
class ParticleSetup : public stage::Layer {
public:
    static ParticleSetup* create();
    bool init() override;

    // Remembers the burst and fires it after `delay` (0: on the next tick). A
    // second call before the burst keeps it one burst, with the latest values.
    void ResetParticle(bool phase, const stage::Vec2& position, float delay);
    // Fires the remembered burst.
    void ResetTimer();

    bool isPhaseBurst = false;
    stage::Vec2 burstPosition;

protected:
    ParticleSetup() = default;
};
