/*
 * Plays speech and effects through id slots, each holding the last sound started in it. Starting a
 * sound first stops the one in its slot, then stores the new id. Instructions, tool sounds and
 * expression lines use separate globals, so they don't cut each other off.
 */
#include "toolkit/Voice.h"

#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace {

stage::AudioEngine& audio() {
    return stage::AudioEngine::instance();
}

}  // namespace

unsigned int PlayVocal(const std::string& file) {
    SpeakLine(TagVocal, file);
    return TagVocal;
}

void SpeakLine(unsigned int& vocalId, const std::string& file) {
    // Must come before the assignment: once the old id is overwritten, the earlier line can't be
    // stopped through this slot.
    audio().stopEffect(vocalId);
    vocalId = audio().playEffect(file);
}

unsigned int PlaySFX(const std::string& file, bool loop) {
    audio().stopEffect(TagSFX);
    TagSFX = audio().playEffect(file, loop);
    return TagSFX;
}

void StopSFX() {
    audio().stopEffect(TagSFX);
}

void ExpressionVoice(stage::SkeletonAnimation* character, const std::string& prefix, stage::Node* timerNode) {
    if (!character || !timerNode) return;
    stage::TrackEntry* current = character->getCurrent(1);
    if (!current) return;
    const std::string name = current->getAnimationName();
    if (name != PreviousExpression) {
        timerNode->stopActionByTag(kExpressionVoiceTag);
        audio().stopEffect(TagAnimation);
    }
    if (timerNode->getNumberOfRunningActions() > 0) return;
    const std::string file = prefix + name + ".mp3";
    if (!stage::FileUtils::instance().isFileExist(file)) return;
    PreviousExpression = name;
    // The delay marks the line as spoken for one run. If a 2 s animation stays on the track, its
    // line can start again after about 2 s.
    stage::Action* run = stage::DelayTime::create(current->getDuration());
    run->setTag(kExpressionVoiceTag);
    timerNode->runAction(run);
    audio().stopEffect(TagAnimation);
    TagAnimation = audio().playEffect(file);
}
