/*
 * Builds a live skeleton from shared data and answers where its parts are. The constructor makes
 * bones, then slots, then constraints, which refer to one another by pointer, and sorts the update
 * cache that updateWorldTransform() runs. Changing the skin, draw order or an attachment moves no
 * bone by itself: world positions change at the next updateWorldTransform(). The corner, vertex
 * and bounds queries read those world positions, so they answer for the pose computed last.
 */
#include "engine/skeleton/Skeleton.h"

#include <algorithm>

namespace stage {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : m_data(std::move(data)) {
    if (!m_data) m_data = std::make_shared<SkeletonData>();
    // Bones and slots point at each other, so the vectors never grow again.
    m_bones.reserve(m_data->bones.size());
    // Data must list a parent before its children, because the parent's address is taken from the
    // bones already added. A negative parent index makes a root.
    for (const BoneData& b : m_data->bones)
        m_bones.emplace_back(b, b.parent >= 0 ? &m_bones[size_t(b.parent)] : nullptr);
    m_slots.reserve(m_data->slots.size());
    for (size_t i = 0; i < m_data->slots.size(); ++i) {
        const SlotData& s = m_data->slots[i];
        m_slots.emplace_back(s, int(i), &m_bones[size_t(s.bone)]);
    }
    // The order matters: the setup pose resets the constraints too, and the cache has to be built
    // before updateWorldTransform() can run it.
    makeConstraints();
    setToSetupPose();
    updateCache();
    updateWorldTransform();
}

void Skeleton::makeConstraints() {
    auto bonesOf = [this](const ConstraintBase& c) {
        std::vector<Bone*> out;
        for (int b : c.bones) out.push_back(&m_bones[size_t(b)]);
        return out;
    };
    m_ik.reserve(m_data->ikConstraints.size());
    for (const IkConstraintData& c : m_data->ikConstraints)
        m_ik.emplace_back(c, bonesOf(c), &m_bones[size_t(c.target)]);
    m_transform.reserve(m_data->transformConstraints.size());
    for (const TransformConstraintData& c : m_data->transformConstraints)
        m_transform.emplace_back(c, bonesOf(c), &m_bones[size_t(c.target)]);
    // Here the target is an index into the slots, while for the other two kinds it is an index
    // into the bones.
    m_path.reserve(m_data->pathConstraints.size());
    for (const PathConstraintData& c : m_data->pathConstraints)
        m_path.emplace_back(c, bonesOf(c), &m_slots[size_t(c.target)], m_bones);
}

namespace {
// Searches in data order, so the first of several constraints with the same name wins.
template <typename C>
C* findByName(std::vector<C>& list, const std::string& name) {
    for (C& c : list)
        if (c.getData().name == name) return &c;
    return nullptr;
}
}  // namespace

IkConstraint* Skeleton::findIkConstraint(const std::string& name) {
    return findByName(m_ik, name);
}

TransformConstraint* Skeleton::findTransformConstraint(const std::string& name) {
    return findByName(m_transform, name);
}

PathConstraint* Skeleton::findPathConstraint(const std::string& name) {
    return findByName(m_path, name);
}

bool Skeleton::setSkin(const std::string& name) {
    const Skin* skin = m_data->findSkin(name);
    if (!skin) return false;
    setSkin(skin);
    return true;
}

// Setting the skin already shown does nothing, so it does not bring back attachments changed
// since. A null skin leaves the slots as they are and only widens later look-ups to all skins.
void Skeleton::setSkin(const Skin* skin) {
    if (skin == m_skin) return;
    if (skin) {
        if (m_skin) {
            // What the old skin showed becomes the new skin's attachment of that name.
            for (const Skin::Entry& e : m_skin->entries) {
                Slot& slot = m_slots[size_t(e.slot)];
                // Compared by address, not by name: a slot that an animation or the game has since
                // switched to something else, or emptied, keeps its state.
                if (slot.getAttachment() != &e.attachment) continue;
                if (const RegionAttachment* a = skin->find(e.slot, e.attachment.name)) slot.setAttachment(a);
            }
        } else {
            // With no old skin to compare against, the slot's setup name decides, whatever the
            // slot shows now. A slot whose name the new skin lacks keeps its attachment.
            for (Slot& slot : m_slots) {
                const std::optional<std::string>& name = slot.getData().attachment;
                if (!name) continue;
                if (const RegionAttachment* a = skin->find(slot.getIndex(), *name)) slot.setAttachment(a);
            }
        }
    }
    // Stored before the rebuild, since the cache is given only this skeleton and has to find the
    // new skin in it.
    m_skin = skin;
    updateCache();
}

const RegionAttachment* Skeleton::setupAttachment(const Slot& slot) const {
    const std::optional<std::string>& name = slot.getData().attachment;
    if (!m_skin || !name) return slot.getData().setupAttachment;
    return getAttachment(slot.getIndex(), *name);
}

// The default skin is tried only after the current skin has missed, and not when it is the current
// skin, as that search has just failed.
const RegionAttachment* Skeleton::getAttachment(int slot, const std::string& name) const {
    if (!m_skin) return m_data->findAttachment(slot, name);
    if (const RegionAttachment* a = m_skin->find(slot, name)) return a;
    const Skin* fallback = m_data->defaultSkin();
    return fallback && fallback != m_skin ? fallback->find(slot, name) : nullptr;
}

Bone* Skeleton::findBone(const std::string& name) {
    for (Bone& b : m_bones)
        if (b.getName() == name) return &b;
    return nullptr;
}

Slot* Skeleton::findSlot(const std::string& name) {
    for (Slot& s : m_slots)
        if (s.getName() == name) return &s;
    return nullptr;
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& b : m_bones) b.setToSetupPose();
    for (IkConstraint& c : m_ik) c.setToSetupPose();
    for (TransformConstraint& c : m_transform) c.setToSetupPose();
    for (PathConstraint& c : m_path) c.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    for (Slot& s : m_slots) {
        s.setToSetupPose();
        // Comes after the slot's own reset so that the attachment found under the current skin
        // wins; when none is found, the slot shows nothing.
        if (m_skin) s.setAttachment(setupAttachment(s));
    }
    setDrawOrder({});
}

// Takes one slot index per slot, back to front: with three slots, {2, 0, 1} draws slot 2 first,
// behind the others. A list of another length gives the setup order. The indices themselves must
// be in range.
void Skeleton::setDrawOrder(const std::vector<int>& slotIndices) {
    m_drawOrder.clear();
    if (slotIndices.size() != m_slots.size()) {
        for (Slot& s : m_slots) m_drawOrder.push_back(&s);
        return;
    }
    for (int i : slotIndices) m_drawOrder.push_back(&m_slots[size_t(i)]);
}

// A name that is not found empties the slot, just as no name does; a slot index out of range
// changes nothing.
void Skeleton::setAttachment(int slot, const std::optional<std::string>& name) {
    if (slot < 0 || size_t(slot) >= m_slots.size()) return;
    m_slots[size_t(slot)].setAttachment(name ? getAttachment(slot, *name) : nullptr);
}

void Skeleton::updateWorldTransform() {
    m_cache.update();
}

bool Skeleton::attachmentCorners(const Slot& slot, Vec2 out[4]) const {
    const RegionAttachment* a = slot.getAttachment();
    if (!a || a->mesh || a->pathShape || a->shape) return false;
    a->localCorners(out);
    for (int i = 0; i < 4; ++i) out[i] = slot.getBone()->localToWorld(out[i]);
    return true;
}

// The output is cleared first, so it is empty whenever the answer is false.
bool Skeleton::attachmentVertices(const Slot& slot, std::vector<Vec2>& out) const {
    out.clear();
    const RegionAttachment* a = slot.getAttachment();
    if (!a || a->pathShape || a->shape) return false;
    if (!a->mesh) {
        out.resize(4);
        return attachmentCorners(slot, out.data());
    }
    const MeshAttachment& m = *a->mesh;
    if (m.empty()) return false;
    placeVertices(m, slot, out);
    return true;
}

void Skeleton::placeVertices(const MeshAttachment& m, const Slot& slot, std::vector<Vec2>& out) const {
    out.clear();
    // A deform of the wrong length (keyed for another mesh) is ignored.
    const std::vector<float>& deform = slot.getDeform();
    // For a weighted mesh the deform has one x, y pair per weight, not per vertex, so a vertex
    // held by three bones uses three pairs. Each offset is added in bone space, before the bone's
    // transform.
    bool deformed = deform.size() == m.deformLength();
    auto offset = [&](size_t k) { return deformed ? Vec2{deform[2 * k], deform[2 * k + 1]} : Vec2{}; };
    if (!m.weighted()) {
        for (size_t i = 0; i < m.vertices.size(); ++i)
            out.push_back(slot.getBone()->localToWorld(m.vertices[i] + offset(i)));
        return;
    }
    // weightStart has one entry more than there are vertices: {0, 2, 3} gives vertex 0 the weights
    // 0 and 1, and vertex 1 the weight 2. Each weight places the vertex by its own bone, and the
    // results are blended: x of 10 and 20 with weights 0.75 and 0.25 gives 12.5. Writing i + 1 on
    // the left keeps an empty list from wrapping below zero.
    for (size_t i = 0; i + 1 < m.weightStart.size(); ++i) {
        Vec2 sum;
        for (uint32_t k = m.weightStart[i]; k < m.weightStart[i + 1]; ++k) {
            const MeshAttachment::Weight& w = m.weights[k];
            sum = sum + m_bones[size_t(w.bone)].localToWorld(w.position + offset(k)) * w.weight;
        }
        out.push_back(sum);
    }
}

bool Skeleton::getBounds(Rect& out) const {
    bool any = false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    std::vector<Vec2> points;
    for (const Slot* s : m_drawOrder) {
        if (!s->getBone()->isActive() || !attachmentVertices(*s, points)) continue;
        for (const Vec2& p : points) {
            // The first point seeds all four limits; starting from zero would stretch the box to
            // the skeleton's origin. Points (10, 5) and (14, 9) give x 10, y 5, width 4, height 4.
            if (!any) {
                minX = maxX = p.x;
                minY = maxY = p.y;
                any = true;
            }
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    out = any ? Rect{minX, minY, maxX - minX, maxY - minY} : Rect{};
    return any;
}

}  // namespace stage
