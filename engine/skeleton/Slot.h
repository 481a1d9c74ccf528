#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/skeleton/SkeletonData.h"

namespace stage {

class Bone;

// A slot of a posed skeleton: which attachment it shows and in what colour.
// The colour is one value that both the game and the animations write: an
// animation that keys the slot's colour overwrites it every frame, otherwise
// what the game set stays (hiding a slot is setting its alpha to 0).
class Slot {
public:
    Slot(const SlotData& data, int index, Bone* bone) : m_data(&data), m_index(index), m_bone(bone) {
        setToSetupPose();
    }

    const SlotData& getData() const { return *m_data; }
    const std::string& getName() const { return m_data->name; }
    int getIndex() const { return m_index; }
    Bone* getBone() const { return m_bone; }

    Color4F& getColor() { return m_color; }
    const Color4F& getColor() const { return m_color; }
    void setColor(const Color4F& c) { m_color = c; }
    // Alpha alone, 0..1; red, green and blue stay as they are.
    float getAlpha() const { return m_color.a; }
    void setAlpha(float a) { m_color.a = a; }

    const RegionAttachment* getAttachment() const { return m_attachment; }
    // Another attachment drops the deform keyed for the one before, unless
    // both take the same deform keys (a linked mesh and its parent).
    void setAttachment(const RegionAttachment* a) {
        if (a != m_attachment && (!a || !m_attachment || a->deformSource() != m_attachment->deformSource()))
            m_deform.clear();
        m_attachment = a;
    }
    // Offsets a deform key adds to the mesh's vertices (or weights), empty
    // when none is keyed.
    std::vector<float>& getDeform() { return m_deform; }
    const std::vector<float>& getDeform() const { return m_deform; }

    void setToSetupPose();  // setup colour and attachment

private:
    const SlotData* m_data;
    int m_index;
    Bone* m_bone;
    Color4F m_color;
    const RegionAttachment* m_attachment = nullptr;
    std::vector<float> m_deform;
};

}  // namespace stage
