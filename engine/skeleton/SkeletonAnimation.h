#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonClipping.h"

namespace stage {

// A character or prop animated from a Spine skeleton: a normal node (position,
// scale including mirroring, visibility, opacity stored exactly, actions,
// children such as a sprite that follows a bone) whose content is the posed
// skeleton. The skeleton's space is the node's own space; the node has no
// content size, so its anchor does not move it.
//
// Each frame it advances its animation state by dt × time scale and poses
// the skeleton; it draws one quad per region attachment shown, tinted by the
// node colour, the slot colour, the attachment colour and the node opacity.
// A missing or malformed file gives an empty node that draws nothing and
// answers every look-up with none (durations 0).
class SkeletonAnimation : public Node {
public:
    // Files by asset name or path; `scale` is the load scale (sizes and
    // positions in the data), independent of the node's own scale.
    static SkeletonAnimation* createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile,
                                                 float scale = 1);
    static SkeletonAnimation* createWithData(std::shared_ptr<const SkeletonData> data);

    bool isEmpty() const { return m_skeleton.isEmpty(); }
    // The skeleton file as given at creation ("Kiroan.json"); replays find bones by it.
    const std::string& getJsonFile() const { return m_skeleton.getData().file; }
    Skeleton& getSkeleton() { return m_skeleton; }
    AnimationState& getState() { return m_state; }

    // --- tracks (see AnimationState) ---
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    void clearTracks();
    void clearTrack(int track = 0);
    TrackEntry* getCurrent(int track = 0) const { return m_state.getCurrent(track); }
    void setTimeScale(float s) { m_state.setTimeScale(s); }
    float getTimeScale() const { return m_state.getTimeScale(); }
    // Hears the events the animations pass as the node updates (see AnimationState).
    void setEventListener(SkeletonEventListener listener) { m_state.setEventListener(std::move(listener)); }

    // --- what the skeleton has ---
    const AnimationClip* findAnimation(const std::string& name) const;
    float getAnimationDuration(const std::string& name) const;  // 0 when there is none
    const std::vector<AnimationClip>& getAnimations() const { return m_skeleton.getData().animations; }
    std::vector<Slot>& getSlots() { return m_skeleton.getSlots(); }
    Slot* findSlot(const std::string& name) { return m_skeleton.findSlot(name); }
    Bone* findBone(const std::string& name) { return m_skeleton.findBone(name); }

    // --- bounding boxes and points ---
    // Whether a point of the node's own space (the skeleton's), or of the
    // world, is inside the bounding box attachment called `name` that a
    // slot shows now (polygon test, concave boxes too).
    bool boxContainsPoint(const std::string& name, Vec2 nodePoint) const;
    bool boxContainsWorldPoint(const std::string& name, Vec2 worldPoint) const;
    // Where the point attachment called `name` is in the world (and which
    // way it points, degrees counter-clockwise); false when there is none.
    bool pointAttachmentWorldPosition(const std::string& name, Vec2& world, float* rotation = nullptr) const;

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    // Recomputes bone world positions from the current entries now (update()
    // does it every frame).
    void updatePose();

    void update(float dt) override;
    void draw(DrawList& list, const AffineTransform& toWorld, uint8_t parentOpacity) override;
    // The box around the attachments shown now, in the parent's space, with
    // the node's position, scale (negative too) and rotation. Slots hidden
    // by alpha count: the game taps characters whose parts it has hidden.
    Rect getBoundingBox() const override;

protected:
    explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data);

private:
    void drawSlot(const Slot& slot, const AffineTransform& toWorld, float nodeAlpha, DrawList& list);
    void drawMesh(const Slot& slot, const MeshAttachment& mesh, const DrawQuad& item,
                  const AffineTransform& toWorld, DrawList& list);

    Skeleton m_skeleton;
    AnimationState m_state;
    // Reused by every mesh drawn, so a frame allocates nothing once warm.
    std::vector<Vec2> m_meshPoints;
    std::vector<DrawVertex> m_meshVertices;
    SkeletonClipping m_clipping;
};

}  // namespace stage
