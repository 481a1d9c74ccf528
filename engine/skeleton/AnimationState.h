#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonEvents.h"
#include "engine/skeleton/TrackEntry.h"

namespace stage {

class Skeleton;

// Plays animations on numbered tracks of one skeleton, without mixing.
// Higher tracks are applied after lower ones, so they win where both key the
// same value. An entry that stops playing because another replaces it puts
// back the setup values of what it keyed (the next animation starts from the
// setup pose, and a slot colour it animated returns to the setup colour);
// clearing a track leaves the pose as it is.
class AnimationState {
public:
    explicit AnimationState(Skeleton& skeleton) : m_skeleton(skeleton) {}
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // Replaces whatever plays or waits on the track. nullptr (and one log
    // line) when the skeleton has no animation of that name; the track is
    // then left alone.
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    // Queues behind the track's last entry. delay <= 0: it starts when that
    // entry ends (a looping one at the end of the pass it is in when this is
    // called), earlier by -delay; delay > 0: that many seconds after that
    // entry started. On an empty track it starts at once (after `delay` when
    // positive).
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay);
    void clearTracks();
    void clearTrack(int track);
    TrackEntry* getCurrent(int track) const;

    // Scales every update (0.2 plays five times slower).
    void setTimeScale(float s) { m_timeScale = s; }
    float getTimeScale() const { return m_timeScale; }

    // Advances the tracks by dt × time scale, starting queued entries when due,
    // then tells the listener of the events passed, in track order. Each entry
    // fires only the keys of its own animation over its own time: an entry
    // replaced or ended fires nothing after it left, a queued one from its start.
    void update(float dt);
    // Hears the events of every track (one listener; an empty one: none).
    void setEventListener(SkeletonEventListener listener) { m_listener = std::move(listener); }
    // Poses the skeleton's local values from the current entries.
    void apply() const;

private:
    const AnimationClip* find(const std::string& name) const;
    void retire(std::unique_ptr<TrackEntry> entry);
    std::unique_ptr<TrackEntry>& slot(int track);
    // Notes the events `entry` passes up to track time `to`.
    void passEvents(TrackEntry& entry, float to);

    Skeleton& m_skeleton;
    std::vector<std::unique_ptr<TrackEntry>> m_tracks;
    std::vector<std::unique_ptr<TrackEntry>> m_retired;
    float m_timeScale = 1;
    SkeletonEventListener m_listener;
    std::vector<std::pair<TrackEntry*, const SkeletonEvent*>> m_passed;
    std::vector<const SkeletonEvent*> m_scratch;
};

}  // namespace stage
