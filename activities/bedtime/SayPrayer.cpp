// Say a prayer (activity 36): listen, then the popup.
#include "activities/bedtime/SayPrayer.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "toolkit/DesignScale.h"
#include "toolkit/ParticleSetup.h"

using namespace stage;

namespace {
const ActivityDeclaration<SayPrayer> kDeclaration({
    .levels = {36},
    .name = "SayPrayer",
    .screenName = "Nuvelorima : SayPrayer",
    .background = "NIghtDarkBg.png",
    .idleReminder = false,
});
}  // namespace

void SayPrayer::Create_PlayArea() {
    room = BedroomSet::build(this, {278, "Idle", false});
    girl = BedroomSet::createLyingGirl(this, 0, "Pray");
}

// The prayer's end is a fixed time, not the recording's length; the exit
// popup pauses the timer and the prayer together.
void SayPrayer::Start_Vocal() {
    AudioEngine::instance().playEffect("bed time prayer.mp3");
    particleLayer->ResetParticle(true, winCenter(), 12.65f);
    runAction(Sequence::create(DelayTime::create(12.65f), CallFunc::create([this] {
                                   girl->clearTracks();
                                   // The track is empty, so she turns idle at once.
                                   girl->addAnimation(1, "Idle_EB", true);
                                   ShowAppreciation();
                               })));
}
