/*
 * Plays a sound as a timed step: startWithTarget starts it and keeps its id, and stop() uses that
 * id to end it, even if the file is longer than the duration.
 */
#include "toolkit/actions/SoundAction.h"

#include "engine/audio/AudioEngine.h"

SoundAction::SoundAction(const std::string& file, float duration, int loop)
    : stage::ActionInterval(duration), m_file(file), m_loop(loop) {}

SoundAction* SoundAction::create(const std::string& file, float duration, int loop) {
    return autoreleased(new SoundAction(file, duration, loop));
}

void SoundAction::startWithTarget(stage::Node* target) {
    stage::ActionInterval::startWithTarget(target);
    m_soundId = stage::AudioEngine::instance().playEffect(m_file, m_loop != 0, 1.0f, 0.0f, 1.0f);
}

void SoundAction::stop() {
    if (m_soundId) stage::AudioEngine::instance().stopEffect(m_soundId);
    // Clearing the id makes a second stop() leave the audio alone.
    m_soundId = 0;
    stage::ActionInterval::stop();
}

SoundAction* SoundAction::clone() const {
    return create(m_file, m_duration, m_loop);
}

// A sound has no backward form, so the reverse plays it the same way.
SoundAction* SoundAction::reverse() const {
    return clone();
}
