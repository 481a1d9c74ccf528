/*
 * Keeps playback state instead of making sound: one music slot that each new track overwrites, and
 * a list of effects that only grows. An effect's handle is its index in that list, so calls that
 * take a handle resolve it through find, and an entry stays readable after its effect has ended.
 * Ending is one-way, since nothing here sets an effect's playing flag back to true.
 */
#include "engine/audio/RecordingAudioBackend.h"

namespace stage {

void RecordingAudioBackend::playMusic(const std::string& path, bool loop, float volume) {
    m_music = {path, loop, true, false, volume};
    m_musicHistory.push_back(path);
}

void RecordingAudioBackend::stopMusic() {
    m_music.playing = false;
    m_music.paused = false;
}

void RecordingAudioBackend::pauseMusic() {
    if (m_music.playing) m_music.paused = true;
}

void RecordingAudioBackend::resumeMusic() {
    m_music.paused = false;
}

void RecordingAudioBackend::setMusicVolume(float volume) {
    m_music.volume = volume;
}

int RecordingAudioBackend::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                      float volume) {
    Effect e;
    // Taken before the push, so it equals the index the entry is about to fill: the first effect
    // gets 0.
    e.handle = int(m_effects.size());
    e.path = path;
    e.loop = loop;
    e.pitch = pitch;
    e.pan = pan;
    e.volume = volume;
    m_effects.push_back(e);
    return e.handle;
}

RecordingAudioBackend::Effect* RecordingAudioBackend::find(int handle) {
    if (handle < 0 || size_t(handle) >= m_effects.size()) return nullptr;
    return &m_effects[size_t(handle)];
}

const RecordingAudioBackend::Effect* RecordingAudioBackend::effect(int handle) const {
    // The cast shares find's range check with const callers; find changes nothing, and the result
    // goes out as const again.
    return const_cast<RecordingAudioBackend*>(this)->find(handle);
}

void RecordingAudioBackend::stopEffect(int handle) {
    if (Effect* e = find(handle); e && e->playing) {
        e->playing = false;
        e->paused = false;
        // Set only here, so an effect ended by finishEffect keeps false, even if it is stopped
        // afterwards.
        e->stopped = true;
    }
}

void RecordingAudioBackend::pauseEffect(int handle) {
    if (Effect* e = find(handle); e && e->playing) e->paused = true;
}

void RecordingAudioBackend::resumeEffect(int handle) {
    if (Effect* e = find(handle); e && e->playing) e->paused = false;
}

void RecordingAudioBackend::setEffectVolume(int handle, float volume) {
    if (Effect* e = find(handle)) e->volume = volume;
}

bool RecordingAudioBackend::isEffectPlaying(int handle) const {
    const Effect* e = effect(handle);
    return e && e->playing;
}

std::vector<std::string> RecordingAudioBackend::audibleEffects() const {
    std::vector<std::string> out;
    for (const Effect& e : m_effects)
        if (e.playing && !e.paused) out.push_back(e.path);
    return out;
}

void RecordingAudioBackend::finishEffect(int handle) {
    if (Effect* e = find(handle); e && e->playing) {
        e->playing = false;
        e->paused = false;
    }
}

}  // namespace stage
