/*
 * Reads event definitions and the animation keys that fire them. readEventData has to run first:
 * readEventTimeline looks each key's name up among the definitions, takes their values as defaults
 * and stores a pointer to the definition in the fired event. Because those pointers lead into
 * data.events, nothing may be added to that list once a timeline has been read. Bad input is noted
 * in the context and reading goes on.
 */
#include <algorithm>
#include <type_traits>

#include "engine/skeleton/SkeletonJsonParts.h"

namespace stage::skeleton_json {

namespace {

// A field of the right kind, or the fallback (an event's values are free
// text to the game: a wrong kind is noted, not fatal).
template <typename T>
T field(const Json& j, const char* name, T fallback, const std::string& where, Context& context) {
    // An explicit null counts as absent and is not reported.
    if (!j.contains(name) || j[name].is_null()) return fallback;
    const Json& v = j[name];
    if constexpr (std::is_same_v<T, std::string>) {
        if (v.is_string()) return v.get<std::string>();
    } else if constexpr (std::is_same_v<T, int>) {
        // Clamped as a double before the cast, because converting an out-of-range number to int is
        // undefined. 3.7 becomes 3 and 1e12 becomes 2147483647.
        if (v.is_number()) return int(std::clamp(v.get<double>(), -2147483648.0, 2147483647.0));
    } else {
        if (v.is_number()) return v.get<T>();
    }
    context.problems.push_back("event '" + where + "' has a bad '" + name + "'");
    return fallback;
}

const EventData* findEvent(const SkeletonData& data, const std::string& name) {
    for (const EventData& e : data.events)
        if (e.name == name) return &e;
    return nullptr;
}

}  // namespace

void readEventData(const Json& events, Context& context) {
    if (!events.is_object()) {
        context.problems.push_back("the events are not a map, none read");
        return;
    }
    for (auto it = events.begin(); it != events.end(); ++it) {
        const Json& e = it.value();
        if (!e.is_object()) {
            context.problems.push_back("event '" + it.key() + "' is not an object");
            continue;
        }
        EventData data;
        // Set before the fields are read, since their problem notes quote it. A bad field costs
        // only that value; the event is kept.
        data.name = it.key();
        data.intValue = field(e, "int", 0, data.name, context);
        data.floatValue = field(e, "float", 0.0f, data.name, context);
        data.stringValue = field(e, "string", std::string(), data.name, context);
        data.audioPath = field(e, "audio", std::string(), data.name, context);
        data.volume = field(e, "volume", 1.0f, data.name, context);
        data.balance = field(e, "balance", 0.0f, data.name, context);
        context.data.events.push_back(std::move(data));
    }
}

// Returns the latest key time found, never below 0, whatever order the keys are in.
float readEventTimeline(const Json& keys, AnimationClip& animation, Context& context) {
    float last = 0;
    if (!keys.is_array()) {
        context.problems.push_back("animation '" + animation.name + "' has events that are not a list");
        return last;
    }
    for (const Json& k : keys) {
        if (!k.is_object()) continue;
        float time = k.contains("time") && k["time"].is_number() ? k["time"].get<float>() : 0.0f;
        // Taken before the name is looked up, so a key that fires an unknown event still counts
        // towards the returned time.
        last = std::max(last, time);
        std::string name = k.contains("name") && k["name"].is_string() ? k["name"].get<std::string>() : "";
        const EventData* data = findEvent(context.data, name);
        if (!data) {
            context.problems.push_back("animation '" + animation.name + "' fires an unknown event '" + name +
                                       "'");
            continue;
        }
        SkeletonEvent event;
        event.data = data;
        // A key at -0.5 fires at 0.
        event.time = std::max(0.0f, time);
        event.intValue = field(k, "int", data->intValue, name, context);
        event.floatValue = field(k, "float", data->floatValue, name, context);
        event.stringValue = field(k, "string", data->stringValue, name, context);
        // The audio path comes from the definition alone; a key can override the other values but
        // not this one.
        event.audioPath = data->audioPath;
        event.volume = field(k, "volume", data->volume, name, context);
        event.balance = field(k, "balance", data->balance, name, context);
        animation.events.push_back(std::move(event));
    }
    // Stable, so events at the same time keep the order they have in the file.
    std::stable_sort(animation.events.begin(), animation.events.end(),
                     [](const SkeletonEvent& a, const SkeletonEvent& b) { return a.time < b.time; });
    return last;
}

}  // namespace stage::skeleton_json
