/*
 * Runs a skeleton as a scene node. Each update() advances the animation state, writes its values
 * into the skeleton and recomputes the bones' world transforms; draw() then only reads that pose.
 * Drawing goes through the slots back to front, turning each visible attachment into a quad or
 * triangles, while m_clipping carries an open clip from one slot to the next. Calls that change
 * the pose outside update() end in updatePose(), so a draw in the same frame already sees them.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include <algorithm>

#include "engine/render/DrawList.h"
#include "engine/skeleton/SkeletonJson.h"

namespace stage {

namespace {
// Adding 0.5 rounds to the nearest byte instead of cutting off: 0.5 becomes 128. The clamp comes
// first, as converting a float outside the byte's range is undefined.
uint8_t toByte(float v) {
    return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

// The state is built on m_skeleton, so m_skeleton must stay declared before m_state in the class.
SkeletonAnimation::SkeletonAnimation(std::shared_ptr<const SkeletonData> data)
    : m_skeleton(std::move(data)), m_state(m_skeleton) {}

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& jsonFile,
                                                         const std::string& atlasFile, float scale) {
    return createWithData(SkeletonJson::load(jsonFile, atlasFile, scale));
}

SkeletonAnimation* SkeletonAnimation::createWithData(std::shared_ptr<const SkeletonData> data) {
    auto* node = new SkeletonAnimation(std::move(data));
    node->init();
    node->autorelease();
    node->scheduleUpdate();
    return node;
}

TrackEntry* SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    TrackEntry* entry = m_state.setAnimation(track, name, loop);
    // Posed at once so that the frame drawn next shows the new animation,
    // whichever of this call and update() comes first in the frame.
    if (entry) updatePose();
    return entry;
}

TrackEntry* SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay) {
    // Read before the add, which may make the new entry the current one. An entry queued behind
    // another does not affect the pose yet, so no new pose is needed then.
    bool wasEmpty = m_state.getCurrent(track) == nullptr;
    TrackEntry* entry = m_state.addAnimation(track, name, loop, delay);
    if (entry && wasEmpty) updatePose();
    return entry;
}

void SkeletonAnimation::clearTracks() {
    m_state.clearTracks();
}

void SkeletonAnimation::clearTrack(int track) {
    m_state.clearTrack(track);
}

const AnimationClip* SkeletonAnimation::findAnimation(const std::string& name) const {
    return m_skeleton.getData().findAnimation(name);
}

// An unknown name and a clip of zero length both give 0; findAnimation() tells them apart.
float SkeletonAnimation::getAnimationDuration(const std::string& name) const {
    const AnimationClip* a = findAnimation(name);
    return a ? a->duration : 0.0f;
}

// The current tracks are applied again straight after the reset, so the setup pose stays visible
// only where no animation sets a value.
void SkeletonAnimation::setToSetupPose() {
    m_skeleton.setToSetupPose();
    updatePose();
}

void SkeletonAnimation::setBonesToSetupPose() {
    m_skeleton.setBonesToSetupPose();
    updatePose();
}

void SkeletonAnimation::setSlotsToSetupPose() {
    m_skeleton.setSlotsToSetupPose();
    updatePose();
}

// The animations write the local pose from which the world transforms are computed, so apply()
// must come first. No time passes here, which is why extra calls within a frame do not speed up
// the animation.
void SkeletonAnimation::updatePose() {
    m_state.apply();
    m_skeleton.updateWorldTransform();
}

void SkeletonAnimation::update(float dt) {
    m_state.update(dt);
    updatePose();
}

void SkeletonAnimation::draw(DrawList& list, const AffineTransform& toWorld, uint8_t /*parentOpacity*/) {
    if (m_opacity == 0) return;
    float nodeAlpha = float(m_opacity) / 255.0f;
    for (const Slot* slot : m_skeleton.getDrawOrder()) {
        if (!slot->getBone()->isActive()) {
            // A skipped slot may be the last one of a clip; without this call the clip would run
            // on over the slots after it.
            m_clipping.endAfter(*slot);
            continue;
        }
        // A slot that starts a clip has no picture of its own, so it goes no further.
        if (m_clipping.start(m_skeleton, *slot, toWorld)) continue;
        drawSlot(*slot, toWorld, nodeAlpha, list);
        m_clipping.endAfter(*slot);
    }
    // Closes a clip whose end slot never came up, so that it does not reach into the next draw.
    m_clipping.end();
}

void SkeletonAnimation::drawSlot(const Slot& slot, const AffineTransform& toWorld, float nodeAlpha,
                                 DrawList& list) {
    const RegionAttachment* a = slot.getAttachment();
    if (!a || !a->region) return;
    const SkeletonData& data = m_skeleton.getData();
    // The cast turns a negative page into a huge number, so this one comparison rejects both ends
    // of the range.
    if (!data.atlas || size_t(a->region->page) >= data.atlas->pages().size()) return;
    const SkeletonAtlasPage& page = data.atlas->pages()[size_t(a->region->page)];
    if (!page.texture || page.texture->isEmpty()) return;
    const Color4F& sc = slot.getColor();
    const Color4F& ac = a->color;
    float alpha = sc.a * ac.a * nodeAlpha;
    if (alpha <= 0) return;
    DrawQuad q;
    q.texture = page.texture.get();
    q.premultipliedTexture = page.premultipliedAlpha;
    // Slot and attachment colours run from 0 to 1 and the node's from 0 to 255, hence the
    // division. Alpha already includes the node: slot 0.5, attachment 1 and node opacity 128 give
    // about 0.251, stored as 64.
    q.color = Color4B{toByte(sc.r * ac.r * float(m_color.r) / 255.0f),
                      toByte(sc.g * ac.g * float(m_color.g) / 255.0f),
                      toByte(sc.b * ac.b * float(m_color.b) / 255.0f), toByte(alpha)};
    q.blend = slot.getData().blend;
    if (a->mesh) {
        drawMesh(slot, *a->mesh, q, toWorld, list);
        return;
    }
    Vec2 corners[4];
    m_skeleton.attachmentCorners(slot, corners);
    for (int i = 0; i < 4; ++i) q.corners[i] = toWorld.apply(corners[i]);
    a->region->cornerUVs(q.uv);
    if (!m_clipping.active()) {
        list.add(q);
        return;
    }
    // The quad's two triangles, as the renderer would draw them, cut to the clip.
    static const uint16_t kQuad[6] = {0, 1, 2, 1, 3, 2};
    DrawVertex vertices[4];
    for (int i = 0; i < 4; ++i) vertices[i] = {q.corners[i], q.uv[i]};
    m_clipping.add(list, q, vertices, 4, kQuad, 6);
}

void SkeletonAnimation::drawMesh(const Slot& slot, const MeshAttachment& mesh, const DrawQuad& item,
                                 const AffineTransform& toWorld, DrawList& list) {
    // Each vertex needs its own texture coordinate, because the loop below reads both lists with
    // one index.
    if (mesh.empty() || mesh.uvs.size() != mesh.vertexCount()) return;
    if (!m_skeleton.attachmentVertices(slot, m_meshPoints)) return;
    m_meshVertices.resize(m_meshPoints.size());
    for (size_t i = 0; i < m_meshPoints.size(); ++i)
        m_meshVertices[i] = {toWorld.apply(m_meshPoints[i]), mesh.uvs[i]};
    if (m_clipping.active())
        m_clipping.add(list, item, m_meshVertices.data(), m_meshVertices.size(), mesh.triangles.data(),
                       mesh.triangles.size());
    else
        list.addTriangles(item, m_meshVertices.data(), m_meshVertices.size(), mesh.triangles.data(),
                          mesh.triangles.size());
}

// When no attachment is shown there is no box to transform, so the plain node's box is returned
// instead.
Rect SkeletonAnimation::getBoundingBox() const {
    Rect local;
    if (!m_skeleton.getBounds(local)) return Node::getBoundingBox();
    return getNodeToParentTransform().apply(local);
}

}  // namespace stage
