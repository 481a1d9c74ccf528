/*
 * Turns the vertex data of skeleton attachments from JSON into mesh and shape geometry, and joins
 * linked meshes to their parents. The readers share a `Context`, which supplies the scale, bones
 * and slots and collects messages about what was left empty. Bones and slots must therefore be in
 * `context.data` before vertices or shapes are read. Links are first recorded by name only;
 * resolveLinks looks them up, so it has to run once the skins hold their attachments.
 */
#include <algorithm>

#include "engine/skeleton/ShapeAttachment.h"
#include "engine/skeleton/SkeletonJsonParts.h"
#include "engine/skeleton/TriangleClipper.h"

namespace stage::skeleton_json {

namespace {

Skin* findSkin(SkeletonData& data, const std::string& name) {
    for (Skin& skin : data.skins)
        if (skin.name == name) return &skin;
    return nullptr;
}

// Accepts a null skin so a failed findSkin can be passed straight in. The result points into the
// skin's own entries and is valid only while that list isn't resized.
RegionAttachment* findIn(Skin* skin, int slot, const std::string& name) {
    if (!skin) return nullptr;
    for (Skin::Entry& e : skin->entries)
        if (e.slot == slot && e.attachment.name == name) return &e.attachment;
    return nullptr;
}

}  // namespace

// A missing field or one that isn't an array gives an empty list, which readShape then rejects for
// having too few corners.
std::vector<float> numbers(const Json& attachment, const char* field) {
    std::vector<float> out;
    if (attachment.contains(field) && attachment[field].is_array())
        for (const Json& v : attachment[field]) out.push_back(v.get<float>());
    return out;
}

// Returns an empty string on success, otherwise the end of a sentence for the caller to complete.
// On failure `out` may be half filled, so the caller must discard it, as readShape does.
std::string readVertices(const std::vector<float>& values, size_t count, Context& context,
                         MeshAttachment& out) {
    const float scale = context.scale;
    // A weighted vertex takes at least five numbers (a bone count, then bone, x, y and weight), so
    // two per vertex can only mean plain pairs.
    if (values.size() == count * 2) {
        for (size_t i = 0; i < count; ++i)
            out.vertices.push_back({values[2 * i] * scale, values[2 * i + 1] * scale});
        return {};
    }
    size_t at = 0;
    for (size_t i = 0; i < count; ++i) {
        if (at >= values.size()) return "has fewer vertices than it counts";
        float bones = values[at++];
        // Written as a negated range so that NaN fails too. The length test covers all of this
        // vertex's influences before any is read.
        if (!(bones >= 1 && bones <= 64) || at + size_t(bones) * 4 > values.size())
            return "has a vertex with a bad bone count";
        // Vertex i owns the weights from weightStart[i] up to weightStart[i + 1]. Two vertices
        // with one and two bones give 0, 1, 3, the last being the end mark added after the loop.
        out.weightStart.push_back(uint32_t(out.weights.size()));
        float total = 0;
        for (int b = 0; b < int(bones); ++b, at += 4) {
            // The range is tested before the cast to int, and the comparison afterwards refuses
            // fractions such as 1.5.
            if (!(values[at] >= 0 && values[at] < float(context.data.bones.size())) ||
                float(int(values[at])) != values[at])
                return "weights a vertex to an unknown bone";
            int bone = int(values[at]);
            out.weights.push_back({bone, {values[at + 1] * scale, values[at + 2] * scale}, values[at + 3]});
            total += values[at + 3];
        }
        if (!(total > 1e-6f)) return "has a vertex whose weights sum to nothing";
    }
    if (at != values.size()) return "has more vertices than it counts";
    out.weightStart.push_back(uint32_t(out.weights.size()));
    return {};
}

// Gives the vertices a deform can move: a mesh comes first, then the polygon of a clipping or
// bounding box shape. The attachment keeps ownership.
const MeshAttachment* deformable(const RegionAttachment& a) {
    if (a.mesh) return a.mesh.get();
    if (a.shape && a.shape->kind != ShapeAttachment::Kind::Point) return &a.shape->polygon;
    return nullptr;
}

bool isShapeKind(const std::string& type) {
    return type == "clipping" || type == "boundingbox" || type == "point";
}

// Any type other than "point" and "clipping" is read as a bounding box, so check with isShapeKind
// first. `slot` must be a valid index. A bad shape comes back empty, not null, with a message in
// `context.problems`.
std::shared_ptr<const ShapeAttachment> readShape(const std::string& type, const Json& a,
                                                 const std::string& name, int slot, Context& context) {
    auto shape = std::make_shared<ShapeAttachment>();
    const std::string& slotName = context.data.slots[size_t(slot)].name;
    if (type == "point") {
        shape->kind = ShapeAttachment::Kind::Point;
        shape->point = {a.value("x", 0.0f) * context.scale, a.value("y", 0.0f) * context.scale};
        shape->rotation = a.value("rotation", 0.0f);
        return shape;
    }
    shape->kind = type == "clipping" ? ShapeAttachment::Kind::Clipping : ShapeAttachment::Kind::BoundingBox;
    auto fail = [&](const std::string& why) {
        context.problems.push_back(type + " '" + name + "' of slot '" + slotName + "' " + why +
                                   ", left empty");
        shape->polygon = MeshAttachment{};
        shape->endSlot = -1;
        return shape;
    };
    if (shape->kind == ShapeAttachment::Kind::Clipping && a.contains("end") && !a["end"].is_null()) {
        std::string end = a["end"].is_string() ? a["end"].get<std::string>() : std::string();
        shape->endSlot = context.data.findSlot(end);
        if (shape->endSlot < 0) return fail("ends at an unknown slot '" + end + "'");
    }
    std::vector<float> values = numbers(a, "vertices");
    // Without a count the list is taken as unweighted pairs.
    float counted = a.value("vertexCount", float(values.size() / 2));
    // The negated test stops NaN as well, before the count is cast to size_t.
    if (!(counted >= 3)) return fail("has fewer than three corners");
    if (counted > 65536) return fail("has too many corners");
    if (shape->kind == ShapeAttachment::Kind::Clipping && counted > float(TriangleClipper::kMostCorners))
        return fail("has more than " + std::to_string(TriangleClipper::kMostCorners) + " corners");
    std::string problem = readVertices(values, size_t(counted), context, shape->polygon);
    if (!problem.empty()) return fail(problem);
    return shape;
}

PendingLink readLink(const Json& a, const std::string& skin, int slot, const std::string& name) {
    PendingLink link;
    link.skin = skin;
    link.slot = slot;
    link.name = name;
    link.parentSkin = a.contains("skin") && a["skin"].is_string() ? a["skin"].get<std::string>() : "default";
    link.parent = a.contains("parent") && a["parent"].is_string() ? a["parent"].get<std::string>() : "";
    // 3.8 says "deform", 4.x "timelines"; both default to true.
    link.inheritDeform = a.value("deform", a.value("timelines", true));
    return link;
}

void resolveLinks(const std::vector<PendingLink>& links, Context& context) {
    // A parent may itself be a linked mesh: resolve in rounds until none is left.
    std::vector<const PendingLink*> waiting;
    for (const PendingLink& l : links) waiting.push_back(&l);
    std::vector<RegionAttachment*> resolved;
    // Tells a parent whose own link is still unresolved from one that simply has no mesh.
    auto isWaiting = [&](const RegionAttachment* a) {
        for (const PendingLink* l : waiting)
            if (findIn(findSkin(context.data, l->skin), l->slot, l->name) == a) return true;
        return false;
    };
    while (!waiting.empty()) {
        std::vector<const PendingLink*> later;
        for (const PendingLink* l : waiting) {
            RegionAttachment* mesh = findIn(findSkin(context.data, l->skin), l->slot, l->name);
            if (!mesh) continue;
            const RegionAttachment* parent =
                findIn(findSkin(context.data, l->parentSkin), l->slot, l->parent);
            // With C following B and B following A, C waits if it comes before B and is resolved
            // in the next round.
            if (parent && parent != mesh && !parent->mesh && isWaiting(parent)) {
                later.push_back(l);
                continue;
            }
            const std::string& slotName = context.data.slots[size_t(l->slot)].name;
            if (!parent || parent == mesh || !parent->mesh || parent->mesh->empty()) {
                context.problems.push_back("linked mesh '" + l->name + "' of slot '" + slotName +
                                           "' has no mesh '" + l->parent + "' in skin '" + l->parentSkin +
                                           "' to follow, drawn empty");
                mesh->mesh = std::make_shared<MeshAttachment>();
                continue;
            }
            // A copy, because the UVs depend on this attachment's own region while the parent
            // keeps its own.
            auto own = std::make_shared<MeshAttachment>(*parent->mesh);
            if (mesh->region)
                own->mapUVs(*mesh->region);
            else
                own->uvs.clear();
            mesh->mesh = std::move(own);
            if (l->inheritDeform) mesh->deformFrom = parent->deformSource();
        }
        // A round that settles nothing would repeat forever. Links that hang off a ring end here
        // too.
        if (later.size() == waiting.size()) {
            // Parents that wait on each other: none of them can be drawn.
            for (const PendingLink* l : later) {
                context.problems.push_back("linked mesh '" + l->name + "' follows itself round, drawn empty");
                if (RegionAttachment* m = findIn(findSkin(context.data, l->skin), l->slot, l->name))
                    m->mesh = std::make_shared<MeshAttachment>();
            }
            break;
        }
        waiting = std::move(later);
    }
}

}  // namespace stage::skeleton_json
