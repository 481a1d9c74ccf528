#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/Slot.h"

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

    void setToSetupPose();
    void setBonesToSetupPose();
    // Setup colours, attachments and draw order (an alpha the game set is lost).
    void setSlotsToSetupPose();
    void setDrawOrder(const std::vector<int>& slotIndices);  // empty: the setup order
    // Shows the attachment called `name` in a slot (none: nothing).
    void setAttachment(int slot, const std::optional<std::string>& name);

    void updateWorldTransform();

    // The four corners (DrawQuad order) of a slot's region attachment in
    // skeleton space; false when the slot shows none, or a mesh.
    bool attachmentCorners(const Slot& slot, Vec2 out[4]) const;
    // The points of a slot's attachment in skeleton space: a region's four
    // corners, or a mesh's vertices with their deform; false when none.
    bool attachmentVertices(const Slot& slot, std::vector<Vec2>& out) const;
    // The box around every attachment shown now, whatever its alpha (the
    // game hides slots by alpha and still taps the character by its box).
    // False when nothing is shown.
    bool getBounds(Rect& out) const;

private:
    std::shared_ptr<const SkeletonData> m_data;
    std::vector<Bone> m_bones;
    std::vector<Slot> m_slots;
    std::vector<Slot*> m_drawOrder;
};

}  // namespace stage
