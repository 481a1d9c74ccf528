// Story time (activity 35): listen, then the popup.
#include "activities/bedtime/StoryTime.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "toolkit/DesignScale.h"
#include "toolkit/ParticleSetup.h"

using namespace stage;

namespace {
const ActivityDeclaration<StoryTime> kDeclaration({
    .levels = {35},
    .name = "StoryTime",
    .screenName = "Nuvelorima : StoryTime",
    .background = "NIghtDarkBg.png",
    .idleReminder = false,
});
}  // namespace

void StoryTime::Create_PlayArea() {
    room = BedroomSet::build(this, {278, "Idle", false});
    girl = BedroomSet::createLyingGirl(this, 0, "Read_Book");
}

// The times are fixed, not taken from the recordings: the story is made to
// end before the popup. Neither line is stopped early; the exit popup pauses
// them with everything else, so the completion moves by the pause.
void StoryTime::Start_Vocal() {
    AudioEngine::instance().playEffect("storytellingtime.mp3");
    runAction(Sequence::create(DelayTime::create(2.2f), CallFunc::create([] {
                                   AudioEngine::instance().playEffect("duckling story.mp3");
                               })));
    particleLayer->ResetParticle(true, winCenter(), 54.2f);
    runAction(Sequence::create(DelayTime::create(56.2f), CallFunc::create([this] { ShowAppreciation(); })));
}
