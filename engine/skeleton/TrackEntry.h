#pragma once
#include <memory>
#include <string>

#include "engine/skeleton/AnimationClip.h"

namespace stage {

// One animation playing, or queued, on a track of an animation state.
//
// A non-looping entry that has reached its end with nothing queued behind it
// stays current and holds its last pose until the track is set, cleared or
// given a queued entry (which then starts at once); isComplete() tells that
// it has finished. So the current entry's name can always be read while
// something has played on the track.
//
// Entries that leave a track stay readable until the next update of the
// state, so a pointer taken this frame is safe for the rest of it.
class TrackEntry {
public:
    const AnimationClip& getAnimation() const { return *m_animation; }
    const std::string& getAnimationName() const { return m_animation->name; }
    float getDuration() const { return m_animation->duration; }
    bool getLoop() const { return m_loop; }
    int getTrackIndex() const { return m_track; }
    // The entry queued behind this one, or nullptr.
    TrackEntry* getNext() const { return m_next.get(); }

    // Seconds played since the entry started (0 while it waits).
    float getTrackTime() const { return m_trackTime; }
    // Where in the animation the pose is taken: the track time wrapped for a
    // looping entry, held at the end for one that does not loop.
    float getAnimationTime() const;
    // A non-looping entry has reached its end; a looping one has finished a pass.
    bool isComplete() const { return m_trackTime >= m_animation->duration; }
    // Seconds left before a current entry added with a delay on an empty track starts.
    float getDelay() const { return m_delay; }

private:
    friend class AnimationState;
    TrackEntry(const AnimationClip& animation, int track, bool loop)
        : m_animation(&animation), m_track(track), m_loop(loop) {}

    const AnimationClip* m_animation;
    int m_track;
    bool m_loop;
    float m_trackTime = 0;
    float m_delay = 0;
    // For a queued entry: the track time of the entry before it at which it starts.
    float m_startAt = 0;
    // The track time up to which events have been passed; below 0 before the first update.
    float m_eventTime = -1;
    std::unique_ptr<TrackEntry> m_next;
};

}  // namespace stage
