/*
 * Works out the order in which bones and constraints are updated, then replays it. The builder
 * handles constraints in their sorted order and queues the bones each one reads ahead of it; bones
 * below the constrained ones are released afterwards, so they are queued again. What remains of
 * the bones comes last. update() first resets the bones that a constraint touches before anything
 * has posed them, then runs the items in sequence. build() has to run again after a change of
 * skin, since the skin decides which bones and constraints take part.
 */
#include "engine/skeleton/UpdateCache.h"

#include <algorithm>

#include "engine/skeleton/IkConstraint.h"
#include "engine/skeleton/PathConstraint.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/TransformConstraint.h"

namespace stage {

class UpdateCacheBuilder {
public:
    UpdateCacheBuilder(Skeleton& skeleton, UpdateCache& cache) : m_skeleton(skeleton), m_cache(cache) {
        std::vector<Bone>& bones = skeleton.getBones();
        size_t n = bones.size();
        // m_sorted says a bone needs no queueing at the moment and can be taken back; m_cached
        // says it has been queued at least once and stays set.
        m_sorted.assign(n, false);
        m_cached.assign(n, false);
        m_children.assign(n, {});
        for (size_t i = 0; i < n; ++i) {
            int parent = bones[i].getData().parent;
            if (parent >= 0) m_children[size_t(parent)].push_back(int(i));
        }
    }

    void build() {
        std::vector<Bone>& bones = m_skeleton.getBones();
        const Skin* skin = m_skeleton.getSkin();
        // Skin-only bones are sorted (left out) unless the skin lists them or
        // a bone below them.
        for (size_t i = 0; i < bones.size(); ++i) {
            // Marking a bone as sorted makes sortBone() pass over it, which is how inactive bones
            // stay out of the list.
            m_sorted[i] = bones[i].getData().skinRequired;
            bones[i].setActive(!m_sorted[i]);
        }
        if (skin) {
            for (int b : skin->bones) {
                // Goes up to the root, because a listed bone can only be posed when its parents
                // are.
                for (int k = b; k >= 0; k = bones[size_t(k)].getData().parent) {
                    m_sorted[size_t(k)] = false;
                    bones[size_t(k)].setActive(true);
                }
            }
        }
        // Constraints by order; of equal orders IK first, then transform, then
        // path, each in file order.
        struct Entry {
            int order, kind, index;
        };
        std::vector<Entry> order;
        for (size_t i = 0; i < m_skeleton.getIkConstraints().size(); ++i)
            order.push_back({m_skeleton.getIkConstraints()[i].getData().order, 0, int(i)});
        for (size_t i = 0; i < m_skeleton.getTransformConstraints().size(); ++i)
            order.push_back({m_skeleton.getTransformConstraints()[i].getData().order, 1, int(i)});
        for (size_t i = 0; i < m_skeleton.getPathConstraints().size(); ++i)
            order.push_back({m_skeleton.getPathConstraints()[i].getData().order, 2, int(i)});
        // The kind numbers settle equal orders, and the stable sort keeps the index order within a
        // kind.
        std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
            return a.order != b.order ? a.order < b.order : a.kind < b.kind;
        });
        for (const Entry& e : order) {
            if (e.kind == 0) sortIk(m_skeleton.getIkConstraints()[size_t(e.index)], size_t(e.index));
            if (e.kind == 1)
                sortTransform(m_skeleton.getTransformConstraints()[size_t(e.index)], size_t(e.index));
            if (e.kind == 2) sortPath(m_skeleton.getPathConstraints()[size_t(e.index)], size_t(e.index));
        }
        // Picks up bones no constraint asked for and those released after the last constraint that
        // moved a bone above them.
        for (size_t i = 0; i < bones.size(); ++i) sortBone(int(i));
    }

private:
    // Holds only for pointers into the skeleton's own bone array.
    int indexOf(const Bone* b) const { return int(b - m_skeleton.getBones().data()); }

    // Something that does not require a skin is always used; something that does is unused without
    // a skin. The member pointer picks the skin's list for the kind of constraint.
    bool skinUses(bool required, const std::vector<int> Skin::*list, size_t index) const {
        if (!required) return true;
        const Skin* skin = m_skeleton.getSkin();
        if (!skin) return false;
        const std::vector<int>& l = skin->*list;
        return std::find(l.begin(), l.end(), int(index)) != l.end();
    }

    void add(UpdateCache::Item::Kind kind, void* what) { m_cache.m_items.push_back({kind, what}); }

    void sortBone(int b) {
        if (b < 0 || m_sorted[size_t(b)]) return;
        // The parent is queued first, so a child never reads an outdated parent matrix. A parent
        // index below 0 ends the climb at the root.
        sortBone(m_skeleton.getBones()[size_t(b)].getData().parent);
        m_sorted[size_t(b)] = true;
        m_cached[size_t(b)] = true;
        add(UpdateCache::Item::Kind::Bone, &m_skeleton.getBones()[size_t(b)]);
    }

    // The bones below a constrained bone are posed again after it.
    void sortReset(int b) {
        for (int child : m_children[size_t(b)]) {
            // An inactive bone must stay marked as sorted, or the last pass of build() would queue
            // it.
            if (!m_skeleton.getBones()[size_t(child)].isActive()) continue;
            // In a chain 0-1-2 with both lower bones sorted, a constraint on 0 releases 1 and 2,
            // and each gets a second item later.
            if (m_sorted[size_t(child)]) sortReset(child);
            m_sorted[size_t(child)] = false;
        }
    }

    // A bone a constraint moves before anything posed it.
    void resetIfUnposed(Bone* b) {
        if (!m_cached[size_t(indexOf(b))]) m_cache.m_reset.push_back(b);
    }

    void finish(const std::vector<Bone*>& bones) {
        // All bones are released before any is marked. In a single loop, a constrained bone below
        // another could lose its mark and be posed again over the constraint's result.
        for (Bone* b : bones) sortReset(indexOf(b));
        for (Bone* b : bones) m_sorted[size_t(indexOf(b))] = true;
    }

    void sortIk(IkConstraint& c, size_t index) {
        // Set even when the constraint is left out; without an item, update() never runs it.
        c.active = c.getTarget() && c.getTarget()->isActive() &&
                   skinUses(c.getData().skinRequired, &Skin::ikConstraints, index);
        if (!c.active || c.getBones().empty()) return;
        sortBone(indexOf(c.getTarget()));
        Bone* parent = c.getBones().front();
        sortBone(indexOf(parent));
        // The last bone of a longer chain is not queued here, only reset if nothing has posed it
        // yet.
        if (c.getBones().size() > 1) resetIfUnposed(c.getBones().back());
        add(UpdateCache::Item::Kind::Ik, &c);
        // Everything below the first bone is released, then the last bone is marked as done, so
        // that its own update does not overwrite what the constraint gave it.
        sortReset(indexOf(parent));
        m_sorted[size_t(indexOf(c.getBones().back()))] = true;
    }

    void sortTransform(TransformConstraint& c, size_t index) {
        c.active = c.getTarget() && c.getTarget()->isActive() &&
                   skinUses(c.getData().skinRequired, &Skin::transformConstraints, index);
        if (!c.active) return;
        sortBone(indexOf(c.getTarget()));
        for (Bone* b : c.getBones()) {
            // A local constraint starts from the bone's applied values and poses the bone itself,
            // so only the parent must be ready. A world one edits the bone's matrix, which must
            // exist first.
            if (c.getData().local) {
                sortBone(b->getData().parent);
                resetIfUnposed(b);
            } else {
                sortBone(indexOf(b));
            }
        }
        add(UpdateCache::Item::Kind::Transform, &c);
        finish(c.getBones());
    }

    void sortPathAttachment(const RegionAttachment& a, const Bone* slotBone) {
        if (!a.pathShape) return;
        // Without weights the path depends on the slot's bone alone; with them, on every bone
        // named in a weight.
        if (!a.pathShape->weighted()) {
            sortBone(indexOf(slotBone));
            return;
        }
        for (const PathAttachment::Weight& w : a.pathShape->weights) sortBone(w.bone);
    }

    void sortPath(PathConstraint& c, size_t index) {
        Slot* slot = c.getTarget();
        c.active = slot && slot->getBone()->isActive() &&
                   skinUses(c.getData().skinRequired, &Skin::pathConstraints, index);
        if (!c.active) return;
        const Skin* skin = m_skeleton.getSkin();
        const Skin* fallback = m_skeleton.getData().defaultSkin();
        // Every path either skin offers for this slot is counted, so the order still holds when
        // the slot switches between them. The default skin is left out when it is also the current
        // one.
        for (const Skin* s : {skin, fallback != skin ? fallback : nullptr}) {
            if (!s) continue;
            for (const Skin::Entry& e : s->entries)
                if (e.slot == slot->getIndex()) sortPathAttachment(e.attachment, slot->getBone());
        }
        // The attachment shown may come from neither skin. Going over the same bones twice adds
        // nothing, as sortBone() skips sorted ones.
        if (slot->getAttachment()) sortPathAttachment(*slot->getAttachment(), slot->getBone());
        for (Bone* b : c.getBones()) sortBone(indexOf(b));
        add(UpdateCache::Item::Kind::Path, &c);
        finish(c.getBones());
    }

    Skeleton& m_skeleton;
    UpdateCache& m_cache;
    std::vector<bool> m_sorted, m_cached;
    std::vector<std::vector<int>> m_children;
};

// The items point into the skeleton's own arrays, so the list is valid only while those stay where
// they are.
void UpdateCache::build(Skeleton& skeleton) {
    m_items.clear();
    m_reset.clear();
    UpdateCacheBuilder(skeleton, *this).build();
}

void UpdateCache::update() const {
    // Must come before the items, since constraints read these applied values.
    for (Bone* b : m_reset) b->resetApplied();
    for (const Item& item : m_items) {
        // `what` carries no type of its own; each cast relies on the kind it was added with.
        switch (item.kind) {
            case Item::Kind::Bone:
                static_cast<Bone*>(item.what)->updateWorldTransform();
                break;
            case Item::Kind::Ik:
                static_cast<IkConstraint*>(item.what)->update();
                break;
            case Item::Kind::Transform:
                static_cast<TransformConstraint*>(item.what)->update();
                break;
            case Item::Kind::Path:
                static_cast<PathConstraint*>(item.what)->update();
                break;
        }
    }
}

}  // namespace stage
