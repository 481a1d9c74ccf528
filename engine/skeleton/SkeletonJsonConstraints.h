#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonData.h"

namespace stage {

// The constraint part of reading a skeleton file: IK, transform and path
// constraints, path attachments, the skin lists of skin-only bones and
// constraints, and the constraint timelines. A constraint naming an unknown
// bone or slot is left out with a note; values of the wrong type throw as
// the rest of the reader does.
class SkeletonJsonConstraints {
public:
    using Json = nlohmann::ordered_json;
    // What the skeleton reader lends: a key's time (which also stretches the
    // animation), the curve of a key's channel, and the final sorting of a
    // timeline's keys.
    struct Keys {
        std::function<float(const Json&)> time;
        std::function<KeyCurve(const Json&, int channel, float valueScale)> curve;
        std::function<void(CurveTimeline&)> finish;
    };

    SkeletonJsonConstraints(SkeletonData& data, float scale, bool v4, std::vector<std::string>& problems,
                            Keys keys)
        : m_data(data), m_scale(scale), m_v4(v4), m_problems(problems), m_keys(std::move(keys)) {}

    // The root's "ik", "transform" and "path" lists (after bones and slots).
    void readConstraints(const Json& root);
    // A skin's "bones", "ik", "transform" and "path" name lists.
    void readSkinLists(const Json& skin, Skin& out);
    // A path attachment; one that cannot be used as written is kept without
    // vertices (its constraints do nothing) and noted.
    std::shared_ptr<const PathAttachment> readPath(const Json& a, const std::string& name);
    // An animation's "ik", "transform", "path"/"paths" section; false for
    // other sections.
    bool readTimelines(const std::string& section, const Json& body, AnimationClip& anim);

private:
    struct Channel {
        TimelineProperty property;
        const char* field;
        float fallback = 0;
        int curve = 0;        // the channel's curve in a 4.x key
        float scale = 1;      // the load scale for distances
        bool flag = false;    // a true/false field, stepped
        float whenFalse = 0;  // a flag's value when false (true: 1)
        int sameAs = -1;      // absent: the value of that channel of the key
    };
    void readChannels(int target, const Json& keys, const std::vector<Channel>& channels,
                      AnimationClip& anim);
    void readIkTimelines(int index, const Json& keys, AnimationClip& anim);
    void readTransformTimelines(int index, const Json& keys, AnimationClip& anim);
    void readPathTimelines(int index, const Json& timelines, AnimationClip& anim);
    bool bonesOf(const Json& c, const std::string& what, ConstraintBase& out);
    void readIk(const Json& list);
    void readTransform(const Json& list);
    void readPathConstraints(const Json& list);
    void skipKeys(const Json& keys);

    SkeletonData& m_data;
    float m_scale;
    bool m_v4;
    std::vector<std::string>& m_problems;
    Keys m_keys;
};

}  // namespace stage
