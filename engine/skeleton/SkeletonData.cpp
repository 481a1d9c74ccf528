#include "engine/skeleton/SkeletonData.h"

#include <cmath>

namespace stage {

void RegionAttachment::localCorners(Vec2 out[4]) const {
    float left = -width / 2, bottom = -height / 2, right = width / 2, top = height / 2;
    if (region && region->originalWidth > 0 && region->originalHeight > 0) {
        // The packed pixels cover only part of the original picture.
        float sx = width / float(region->originalWidth);
        float sy = height / float(region->originalHeight);
        left += region->offsetX * sx;
        bottom += region->offsetY * sy;
        right = left + float(region->width) * sx;
        top = bottom + float(region->height) * sy;
    }
    float r = rotation * 3.14159265358979323846f / 180.0f;
    float cs = std::cos(r), sn = std::sin(r);
    const Vec2 corners[4] = {{left, bottom}, {right, bottom}, {left, top}, {right, top}};
    for (int i = 0; i < 4; ++i) {
        float px = corners[i].x * scaleX, py = corners[i].y * scaleY;
        out[i] = {px * cs - py * sn + x, px * sn + py * cs + y};
    }
}

const RegionAttachment* Skin::find(int slot, const std::string& name) const {
    for (const Entry& e : entries)
        if (e.slot == slot && e.attachment.name == name) return &e.attachment;
    return nullptr;
}

int SkeletonData::findBone(const std::string& name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return int(i);
    return -1;
}

int SkeletonData::findSlot(const std::string& name) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name) return int(i);
    return -1;
}

const AnimationClip* SkeletonData::findAnimation(const std::string& name) const {
    for (const AnimationClip& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

const RegionAttachment* SkeletonData::findAttachment(int slot, const std::string& name) const {
    for (const Skin& skin : skins)
        if (const RegionAttachment* a = skin.find(slot, name)) return a;
    return nullptr;
}

}  // namespace stage
