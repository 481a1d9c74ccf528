/*
 * Poses a skeleton from keyed timelines at a given time. Each timeline finds its current key with
 * keyAt; curves and deforms also blend towards the next key, while attachments and draw order
 * switch at the key. Curve values reach the skeleton through setProperty, and setupValue supplies
 * the value that undoes them, both before a first key and in resetKeyed. apply() must set
 * attachments before deforms, since a deform is applied only if its slot shows the right mesh at
 * that moment.
 */
#include "engine/skeleton/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/ConstraintKeys.h"
#include "engine/skeleton/Skeleton.h"

namespace stage {

namespace {

// Relies on the slot colours standing together in the enum, from SlotRed to SlotAlpha.
bool isSlotProperty(TimelineProperty p) {
    return p >= TimelineProperty::SlotRed && p <= TimelineProperty::SlotAlpha;
}

// Writes one keyed value. A bone combines it with its setup data: setup rotation 30 with v = 15
// gives 45, setup scale 2 with v = 0.5 gives 1. A slot colour is replaced by the value, clamped to
// 0..1. Slot and bone indices out of range are ignored.
void setProperty(Skeleton& skeleton, int target, TimelineProperty p, float v) {
    if (isConstraintProperty(p)) {
        setConstraintProperty(skeleton, target, p, v);
        return;
    }
    if (isSlotProperty(p)) {
        if (target < 0 || size_t(target) >= skeleton.getSlots().size()) return;
        Color4F& c = skeleton.getSlots()[size_t(target)].getColor();
        v = std::clamp(v, 0.0f, 1.0f);
        switch (p) {
            case TimelineProperty::SlotRed:
                c.r = v;
                break;
            case TimelineProperty::SlotGreen:
                c.g = v;
                break;
            case TimelineProperty::SlotBlue:
                c.b = v;
                break;
            default:
                c.a = v;
                break;
        }
        return;
    }
    if (target < 0 || size_t(target) >= skeleton.getBones().size()) return;
    Bone& b = skeleton.getBones()[size_t(target)];
    const BoneData& s = b.getData();
    switch (p) {
        case TimelineProperty::BoneRotate:
            b.setRotation(s.rotation + v);
            break;
        case TimelineProperty::BoneX:
            b.setX(s.x + v);
            break;
        case TimelineProperty::BoneY:
            b.setY(s.y + v);
            break;
        case TimelineProperty::BoneScaleX:
            b.setScaleX(s.scaleX * v);
            break;
        case TimelineProperty::BoneScaleY:
            b.setScaleY(s.scaleY * v);
            break;
        case TimelineProperty::BoneShearX:
            b.setShearX(s.shearX + v);
            break;
        case TimelineProperty::BoneShearY:
            b.setShearY(s.shearY + v);
            break;
        default:
            break;
    }
}

// The keyed value that leaves the setup pose as it is.
float setupValue(const Skeleton& skeleton, int target, TimelineProperty p) {
    if (isConstraintProperty(p)) return constraintSetupValue(skeleton, target, p);
    if (isSlotProperty(p)) {
        const Color4F& c = skeleton.getData().slots[size_t(target)].color;
        switch (p) {
            case TimelineProperty::SlotRed:
                return c.r;
            case TimelineProperty::SlotGreen:
                return c.g;
            case TimelineProperty::SlotBlue:
                return c.b;
            default:
                return c.a;
        }
    }
    // Scale multiplies the setup value, so 1 is neutral; the other bone values are added, so 0 is.
    return p == TimelineProperty::BoneScaleX || p == TimelineProperty::BoneScaleY ? 1.0f : 0.0f;
}

// Index of the last key at or before `time`, or -1 when time is before the first.
template <typename Key>
int keyAt(const std::vector<Key>& keys, float time) {
    // Needs keys sorted by time. upper_bound finds the first key after `time`, and the one before
    // it is current: with keys at 0, 1 and 2, time 1 gives index 1 and time 0.5 gives 0. Of
    // several keys at the same time the last wins, and an empty list gives -1.
    auto it =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    return int(it - keys.begin()) - 1;
}

void applyCurves(const CurveTimeline& tl, Skeleton& skeleton, float time) {
    if (tl.keys.empty()) return;
    int i = keyAt(tl.keys, time);
    for (int ch = 0; ch < tl.channels; ++ch) {
        TimelineProperty p = tl.properties[ch];
        float v;
        if (i < 0) {
            v = setupValue(skeleton, tl.target, p);
        } else if (size_t(i) + 1 >= tl.keys.size()) {
            // After the last key its value holds.
            v = tl.keys[size_t(i)].values[ch];
        } else {
            const CurveTimeline::Key& k0 = tl.keys[size_t(i)];
            const CurveTimeline::Key& k1 = tl.keys[size_t(i) + 1];
            float span = k1.time - k0.time;
            // With sorted keys k0 is at or before `time` and k1 after it, so the span is positive;
            // the test keeps the division from ever meeting zero.
            float t = span > 0 ? (time - k0.time) / span : 1.0f;
            float v0 = k0.values[ch], v1 = k1.values[ch];
            if (p == TimelineProperty::BoneRotate && tl.shortestRotation) {
                // From 350 to 10 the difference is -340, whose remainder is 20, so v1 becomes 370
                // and the bone turns 20 degrees forward instead of 340 back.
                float turn = std::remainder(v1 - v0, 360.0f);
                v1 = v0 + turn;
            }
            v = k0.curves[ch].interpolate(v0, v1, t);
        }
        setProperty(skeleton, tl.target, p, v);
    }
}

void applyDeform(const DeformTimeline& tl, Skeleton& skeleton, float time) {
    // A negative slot becomes a huge size_t, so this one test covers both ends of the range.
    if (tl.keys.empty() || size_t(tl.slot) >= skeleton.getSlots().size()) return;
    Slot& slot = skeleton.getSlots()[size_t(tl.slot)];
    // The offsets fit one mesh's vertices only; while the slot shows something else they are left
    // alone.
    if (!slot.getAttachment() || slot.getAttachment()->deformSource() != tl.attachment) return;
    std::vector<float>& deform = slot.getDeform();
    int i = keyAt(tl.keys, time);
    if (i < 0) {
        deform.clear();  // before the first key: the setup vertices
        return;
    }
    const DeformTimeline::Key& k0 = tl.keys[size_t(i)];
    if (size_t(i) + 1 >= tl.keys.size()) {
        deform = k0.offsets;
        return;
    }
    const DeformTimeline::Key& k1 = tl.keys[size_t(i) + 1];
    float span = k1.time - k0.time;
    // The curve is evaluated once, from 0 to 1, and the resulting fraction blends all the offsets
    // of the key.
    float t = k0.curve.interpolate(0, 1, span > 0 ? (time - k0.time) / span : 1.0f);
    deform.resize(k0.offsets.size());
    for (size_t v = 0; v < deform.size() && v < k1.offsets.size(); ++v)
        deform[v] = k0.offsets[v] + (k1.offsets[v] - k0.offsets[v]) * t;
}

}  // namespace

void AnimationClip::apply(Skeleton& skeleton, float time) const {
    for (const CurveTimeline& tl : curves) applyCurves(tl, skeleton, time);
    for (const AttachmentTimeline& tl : attachments) {
        int i = keyAt(tl.keys, time);
        Slot& slot = skeleton.getSlots()[size_t(tl.slot)];
        // A timeline with no keys lands here too, since keyAt then gives -1.
        if (i < 0) {
            slot.setAttachment(skeleton.setupAttachment(slot));
            continue;
        }
        // Under a skin a key's name is looked up in it.
        const AttachmentTimeline::Key& key = tl.keys[size_t(i)];
        // Without a skin, or for a key with no name, the attachment stored in the key is used.
        bool bySkin = skeleton.getSkin() && key.name;
        slot.setAttachment(bySkin ? skeleton.getAttachment(tl.slot, *key.name) : key.attachment);
    }
    for (const DeformTimeline& tl : deforms) applyDeform(tl, skeleton, time);
    if (drawOrder && !drawOrder->keys.empty()) {
        int i = keyAt(drawOrder->keys, time);
        skeleton.setDrawOrder(i < 0 ? std::vector<int>{} : drawOrder->keys[size_t(i)].order);
    }
}

void AnimationClip::resetKeyed(Skeleton& skeleton) const {
    for (const CurveTimeline& tl : curves)
        for (int ch = 0; ch < tl.channels; ++ch)
            setProperty(skeleton, tl.target, tl.properties[ch],
                        setupValue(skeleton, tl.target, tl.properties[ch]));
    for (const AttachmentTimeline& tl : attachments) {
        Slot& slot = skeleton.getSlots()[size_t(tl.slot)];
        slot.setAttachment(skeleton.setupAttachment(slot));
    }
    // Unlike applyDeform, this clears the offsets whatever mesh the slot shows now.
    for (const DeformTimeline& tl : deforms)
        if (size_t(tl.slot) < skeleton.getSlots().size())
            skeleton.getSlots()[size_t(tl.slot)].getDeform().clear();
    if (drawOrder) skeleton.setDrawOrder({});
}

bool AnimationClip::keysSlotColor(int slot) const {
    // The target number alone is not enough: it may index a bone, a slot or a constraint, so bone
    // 3 and slot 3 look the same until the property is checked. Only the first channel is looked
    // at, which relies on a timeline not mixing colours with other properties.
    for (const CurveTimeline& tl : curves)
        if (tl.target == slot && isSlotProperty(tl.properties[0])) return true;
    return false;
}

}  // namespace stage
