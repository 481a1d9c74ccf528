/*
 * Plays animation entries on numbered tracks. m_tracks holds the current entry of each track, and
 * each entry owns the one queued behind it through m_next. update() moves time on, swaps in
 * entries that are due and reports events; apply() then writes the pose for the times update()
 * left. Entries that leave a track go to m_retired, with whatever is still queued behind them, so
 * pointers already handed out stay readable until the next update().
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EventLog.h"
#include "engine/skeleton/Skeleton.h"

namespace stage {

namespace {
// Tracks are few and numbered from 0; a wild index is a caller's mistake.
constexpr int kMaxTracks = 64;

// slot() casts the index to size_t and grows the list to fit, so a caller must have it checked
// here first.
bool validTrack(int track) {
    if (track >= 0 && track < kMaxTracks) return true;
    logError("skeleton", "track " + std::to_string(track) + " is out of range");
    return false;
}
}  // namespace

const AnimationClip* AnimationState::find(const std::string& name) const {
    const AnimationClip* a = m_skeleton.getData().findAnimation(name);
    // An empty skeleton's file has been reported when it was loaded; its
    // look-ups find nothing without a line each (scenes ask on every touch).
    if (!a && !m_skeleton.isEmpty()) {
        const std::string& file = m_skeleton.getData().file;
        logError("skeleton", (file.empty() ? std::string() : file + ": ") + "no animation '" + name + "'");
    }
    return a;
}

std::unique_ptr<TrackEntry>& AnimationState::slot(int track) {
    // Asking for track 3 of an empty list makes tracks 0 to 3. The returned reference lasts only
    // until the list grows again or is cleared.
    if (size_t(track) >= m_tracks.size()) m_tracks.resize(size_t(track) + 1);
    return m_tracks[size_t(track)];
}

void AnimationState::retire(std::unique_ptr<TrackEntry> entry) {
    if (entry) m_retired.push_back(std::move(entry));
}

TrackEntry* AnimationState::setAnimation(int track, const std::string& name, bool loop) {
    if (!validTrack(track)) return nullptr;
    const AnimationClip* animation = find(name);
    if (!animation) return nullptr;
    std::unique_ptr<TrackEntry>& current = slot(track);
    if (current) {
        // Without this, values the old animation keyed and the new one does not would stay where
        // the old one left them.
        current->m_animation->resetKeyed(m_skeleton);
        retire(std::move(current));
    }
    current.reset(new TrackEntry(*animation, track, loop));
    return current.get();
}

TrackEntry* AnimationState::addAnimation(int track, const std::string& name, bool loop, float delay) {
    if (!validTrack(track)) return nullptr;
    const AnimationClip* animation = find(name);
    if (!animation) return nullptr;
    std::unique_ptr<TrackEntry>& current = slot(track);
    auto entry = std::unique_ptr<TrackEntry>(new TrackEntry(*animation, track, loop));
    TrackEntry* added = entry.get();
    if (!current) {
        // With nothing ahead of it the entry counts m_delay down itself; a queued entry instead
        // waits for m_startAt, a time on the clock of the entry ahead.
        entry->m_delay = std::max(delay, 0.0f);
        current = std::move(entry);
        return added;
    }
    TrackEntry* last = current.get();
    while (last->m_next) last = last->m_next.get();
    if (delay > 0) {
        entry->m_startAt = delay;
    } else {
        float duration = last->getDuration();
        // With a duration of 2, a looping entry at 5 seconds ends its pass at 2 × (1 + 2) = 6, and
        // a delay of -0.5 makes that 5.5. An entry that does not loop ends at 2, or at its present
        // time if it is already past that. A zero duration also uses the present time, which
        // avoids dividing by it.
        float end = last->m_trackTime;
        if (duration > 0)
            end = last->m_loop ? duration * (1 + std::floor(last->m_trackTime / duration))
                               : std::max(duration, last->m_trackTime);
        entry->m_startAt = std::max(end + delay, 0.0f);
    }
    last->m_next = std::move(entry);
    return added;
}

void AnimationState::clearTracks() {
    for (std::unique_ptr<TrackEntry>& t : m_tracks) retire(std::move(t));
    m_tracks.clear();
}

void AnimationState::clearTrack(int track) {
    if (track < 0 || size_t(track) >= m_tracks.size()) return;
    // The track stays in the list as an empty pointer, which update() and apply() skip.
    retire(std::move(m_tracks[size_t(track)]));
}

TrackEntry* AnimationState::getCurrent(int track) const {
    if (track < 0 || size_t(track) >= m_tracks.size()) return nullptr;
    return m_tracks[size_t(track)].get();
}

void AnimationState::update(float dt) {
    // Entries that left a track during the last frame were kept readable until now.
    m_retired.clear();
    dt *= m_timeScale;
    for (std::unique_ptr<TrackEntry>& current : m_tracks) {
        if (!current) continue;
        float advance = dt;
        if (current->m_delay > 0) {
            current->m_delay -= dt;
            if (current->m_delay > 0) continue;
            // A delay of 0.1 with a step of 0.25 leaves -0.15, so the entry starts with 0.15
            // seconds already played.
            advance = -current->m_delay;
            current->m_delay = 0;
        }
        current->m_trackTime += advance;
        // Start queued entries that are due, carrying the time past their start.
        while (current->m_next && current->m_trackTime >= current->m_next->m_startAt) {
            // If the next entry is due at 2 and the track stands at 2.3, it starts at 0.3. The
            // loop then tests the entry behind it against that time, so one long step can run
            // through several short entries.
            float carried = current->m_trackTime - current->m_next->m_startAt;
            // Events are noted only up to the hand-over, not for the time that ran past it.
            passEvents(*current, current->m_next->m_startAt);
            std::unique_ptr<TrackEntry> next = std::move(current->m_next);
            next->m_trackTime = carried;
            current->m_animation->resetKeyed(m_skeleton);
            // m_passed may already point to this entry, so it has to outlive the listener calls
            // below.
            retire(std::move(current));
            current = std::move(next);
        }
        passEvents(*current, current->m_trackTime);
    }
    if (m_passed.empty()) return;
    // The listener may set or clear tracks: the entries it is given stay
    // readable (retired ones until the next update), and what it queues now
    // is heard after this frame's list.
    std::vector<std::pair<TrackEntry*, const SkeletonEvent*>> passed;
    passed.swap(m_passed);
    // Calling a copy lets the listener replace itself through setEventListener while it runs.
    SkeletonEventListener listener = m_listener;
    for (const auto& [entry, event] : passed) listener(*entry, *event);
}

void AnimationState::passEvents(TrackEntry& entry, float to) {
    float from = entry.m_eventTime;
    // The mark moves on even with no listener, so one set later does not hear events already gone
    // by; it also never moves back.
    entry.m_eventTime = std::max(from, to);
    if (!m_listener || entry.m_animation->events.empty()) return;
    m_scratch.clear();
    eventsPassed(entry.m_animation->events, entry.getDuration(), entry.m_loop, from, to, m_scratch);
    for (const SkeletonEvent* e : m_scratch) m_passed.emplace_back(&entry, e);
}

void AnimationState::apply() const {
    for (const std::unique_ptr<TrackEntry>& current : m_tracks) {
        // An entry still waiting out its delay does not touch the pose.
        if (!current || current->m_delay > 0) continue;
        current->m_animation->apply(m_skeleton, current->getAnimationTime());
    }
}

}  // namespace stage
