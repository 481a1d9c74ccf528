#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/IkConstraint.h"
#include "engine/skeleton/PathConstraint.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/Slot.h"
#include "engine/skeleton/TransformConstraint.h"
#include "engine/skeleton/UpdateCache.h"

namespace stage {

// A posable instance of skeleton data: bones, slots and draw order. Made
// from empty data it has nothing and answers every look-up with none.
class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& getData() const { return *m_data; }
    bool isEmpty() const { return m_bones.empty(); }

    std::vector<Bone>& getBones() { return m_bones; }
    std::vector<Slot>& getSlots() { return m_slots; }
    const std::vector<Slot>& getSlots() const { return m_slots; }
    // Slots as they are drawn, back to front.
    const std::vector<Slot*>& getDrawOrder() const { return m_drawOrder; }

    Bone* findBone(const std::string& name);
    Slot* findSlot(const std::string& name);

    std::vector<IkConstraint>& getIkConstraints() { return m_ik; }
    std::vector<TransformConstraint>& getTransformConstraints() { return m_transform; }
    std::vector<PathConstraint>& getPathConstraints() { return m_path; }
    IkConstraint* findIkConstraint(const std::string& name);
    TransformConstraint* findTransformConstraint(const std::string& name);
    PathConstraint* findPathConstraint(const std::string& name);

    // The skin shown (none: every skin's attachments are found, the default
    // skin's first). Setting one swaps the attachments shown from the old
    // skin for the new skin's of the same name (with no skin before: the
    // setup attachments from the new skin), and poses the skin's own bones
    // and constraints. False, and nothing changes, when there is no such skin.
    bool setSkin(const std::string& name);
    void setSkin(const Skin* skin);
    const Skin* getSkin() const { return m_skin; }
    // The attachment a slot shows under `name`: the skin's, else the default
    // skin's (no skin set: any skin's, the default first).
    const RegionAttachment* getAttachment(int slot, const std::string& name) const;
    // The attachment the slot shows in the setup pose, under the skin shown.
    const RegionAttachment* setupAttachment(const Slot& slot) const;

    void setToSetupPose();
    void setBonesToSetupPose();
    // Setup colours, attachments and draw order (an alpha the game set is lost).
    void setSlotsToSetupPose();
    void setDrawOrder(const std::vector<int>& slotIndices);  // empty: the setup order
    // Shows the attachment called `name` in a slot (none: nothing).
    void setAttachment(int slot, const std::optional<std::string>& name);

    // Poses bones and applies constraints in the update cache's order.
    void updateWorldTransform();
    // Sorts the update cache again (setSkin does).
    void updateCache() { m_cache.build(*this); }

    // The four corners (DrawQuad order) of a slot's region attachment in
    // skeleton space; false when the slot shows none, or a mesh.
    bool attachmentCorners(const Slot& slot, Vec2 out[4]) const;
    // The points of a slot's attachment in skeleton space: a region's four
    // corners, or a mesh's vertices with their deform; false when none.
    bool attachmentVertices(const Slot& slot, std::vector<Vec2>& out) const;
    // The corners of a slot's clipping polygon or bounding box, or the
    // place of its point, in skeleton space; false when it shows no such
    // shape (or an empty one).
    bool shapeVertices(const Slot& slot, std::vector<Vec2>& out) const;
    // Whether `point` (skeleton space) is inside the bounding box attachment
    // called `name` that a slot shows now.
    bool boxContains(const std::string& name, Vec2 point) const;
    // The place (skeleton space) and direction (degrees) of the point
    // attachment called `name`: the one a slot shows now, else the first
    // slot whose skins hold one of that name. False when there is none.
    bool pointAttachment(const std::string& name, Vec2& place, float& rotation) const;
    // The box around every attachment shown now, whatever its alpha (the
    // game hides slots by alpha and still taps the character by its box).
    // False when nothing is shown.
    bool getBounds(Rect& out) const;

private:
    void makeConstraints();
    // A mesh's or polygon's vertices with the slot's deform (when it fits).
    void placeVertices(const MeshAttachment& m, const Slot& slot, std::vector<Vec2>& out) const;

    std::shared_ptr<const SkeletonData> m_data;
    std::vector<Bone> m_bones;
    std::vector<Slot> m_slots;
    std::vector<Slot*> m_drawOrder;
    std::vector<IkConstraint> m_ik;
    std::vector<TransformConstraint> m_transform;
    std::vector<PathConstraint> m_path;
    const Skin* m_skin = nullptr;
    UpdateCache m_cache;
};

}  // namespace stage
