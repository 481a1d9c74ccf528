#pragma once
// The parts of the skeleton reader that live beside SkeletonJson.cpp: events
// and the attachments other than regions and meshes. Used by SkeletonJson.cpp
// only.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonData.h"

namespace stage::skeleton_json {

// The skeleton reader keeps the file's own order of maps.
using Json = nlohmann::ordered_json;

// What a part reads into and reports to: problems become the load's log line.
struct Context {
    SkeletonData& data;
    float scale;
    std::vector<std::string>& problems;
};

// The `events` map: name → default int, float, string, audio, volume, balance.
void readEventData(const Json& events, Context& context);
// An animation's `events` keys; returns the last key time (0 with none).
float readEventTimeline(const Json& keys, AnimationClip& animation, Context& context);

// --- attachments (SkeletonJsonAttachments.cpp) ---

// The numbers of a list field (none when absent).
std::vector<float> numbers(const Json& attachment, const char* field);
// `count` vertices from a `vertices` list: 2·count numbers in the slot bone's
// space, or weighted (per vertex a bone count, then bone index, x, y and
// weight for each). Positions are multiplied by the load scale. Returns what
// is wrong, or nothing.
std::string readVertices(const std::vector<float>& values, size_t count, Context& context,
                         MeshAttachment& out);

// The vertices deform keys move: a mesh's, or a clipping polygon's or
// bounding box's; none for other attachments.
const MeshAttachment* deformable(const RegionAttachment& attachment);

// Clipping, bounding box and point attachments, read by the skin reader.
bool isShapeKind(const std::string& type);
// A shape that cannot be used as written is kept empty, with the reason
// among the problems.
std::shared_ptr<const ShapeAttachment> readShape(const std::string& type, const Json& attachment,
                                                 const std::string& name, int slot, Context& context);

// A linked mesh waits until every skin is read: its parent may come later.
struct PendingLink {
    std::string skin;  // where the linked mesh is
    int slot = 0;
    std::string name;
    std::string parentSkin;  // where its parent is (default: the default skin)
    std::string parent;
    bool inheritDeform = true;
};
PendingLink readLink(const Json& attachment, const std::string& skin, int slot, const std::string& name);
// Gives each linked mesh its parent's vertices, triangles and uvs (mapped
// into its own region) and, when it inherits them, its parent's deform keys.
// One whose parent is missing, or no mesh, is kept empty.
void resolveLinks(const std::vector<PendingLink>& links, Context& context);

}  // namespace stage::skeleton_json
