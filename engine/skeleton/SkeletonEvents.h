#pragma once
#include <functional>
#include <string>
#include <vector>

namespace stage {

class TrackEntry;

// An event a skeleton file declares in its `events` map, with the values its
// keys start from.
struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    std::string audioPath;  // empty: the event plays no sound
    float volume = 1;
    float balance = 0;
};

// One key of an animation's event timeline: the declared event with the
// values this key gives (those it leaves out come from the declaration).
struct SkeletonEvent {
    const EventData* data = nullptr;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    std::string audioPath;
    float volume = 1;
    float balance = 0;

    const std::string& name() const { return data->name; }
};

// Called for each event an entry's animation passes: the entry (which
// track, which animation) and the event.
using SkeletonEventListener = std::function<void(const TrackEntry& entry, const SkeletonEvent& event)>;

// The events of `keys` (sorted by time) passed while an entry plays from
// track time `from` (exclusive) to `to` (inclusive) in an animation of
// `duration` seconds. A looping entry passes every key once per pass, so a
// frame that crosses the loop's end gives the keys before the end and then
// those after the start; one that does not loop gives nothing past its end.
// `from` < 0 means the entry has not played yet: keys at time 0 are passed.
void eventsPassed(const std::vector<SkeletonEvent>& keys, float duration, bool loop, float from, float to,
                  std::vector<const SkeletonEvent*>& out);

}  // namespace stage
