/*
 * Answers lookups by name in loaded skeleton data and does the geometry that places packed atlas
 * pixels inside their original picture. localCorners() does this for rectangles in bone space,
 * mapUVs() for the texture coordinates of meshes. The lookups are linear searches that return the
 * first match, or -1 or null when there is none.
 */
#include "engine/skeleton/SkeletonData.h"

#include <cmath>

namespace stage {

void RegionAttachment::localCorners(Vec2 out[4]) const {
    float left = -width / 2, bottom = -height / 2, right = width / 2, top = height / 2;
    if (region && region->originalWidth > 0 && region->originalHeight > 0) {
        // The packed pixels cover only part of the original picture.
        float sx = width / float(region->originalWidth);
        float sy = height / float(region->originalHeight);
        // Offsets and packed sizes are in atlas pixels, so they are scaled to the attachment
        // first. A width of 100 over an original of 50 gives sx = 2; with offsetX 5 and 30 packed
        // pixels, left is -50 + 10 = -40 and right is -40 + 60 = 20.
        left += region->offsetX * sx;
        bottom += region->offsetY * sy;
        right = left + float(region->width) * sx;
        top = bottom + float(region->height) * sy;
    }
    float r = rotation * 3.14159265358979323846f / 180.0f;
    float cs = std::cos(r), sn = std::sin(r);
    const Vec2 corners[4] = {{left, bottom}, {right, bottom}, {left, top}, {right, top}};
    for (int i = 0; i < 4; ++i) {
        // Scale comes before rotation and the position last, so the picture scales along its own
        // axes.
        float px = corners[i].x * scaleX, py = corners[i].y * scaleY;
        out[i] = {px * cs - py * sn + x, px * sn + py * cs + y};
    }
}

void MeshAttachment::mapUVs(const SkeletonAtlasRegion& region) {
    // The packed pixels' corners in the page; any point inside is an affine
    // mix of them, which also covers regions stored turned.
    Vec2 c[4];
    region.cornerUVs(c);
    float w = float(region.width), h = float(region.height);
    float ow = region.originalWidth > 0 ? float(region.originalWidth) : w;
    float oh = region.originalHeight > 0 ? float(region.originalHeight) : h;
    float top = oh - region.offsetY - h;  // the packed area's top, from the picture's top
    uvs.clear();
    for (const Vec2& uv : regionUVs) {
        // Turns a fraction of the original picture into a fraction of the packed part. With an
        // original width of 100, offsetX 10 and 60 packed pixels, uv.x = 0.4 gives (40 - 10) / 60
        // = 0.5.
        float s = w > 0 ? (uv.x * ow - region.offsetX) / w : 0;
        float t = h > 0 ? (uv.y * oh - top) / h : 0;
        uvs.push_back(c[2] + (c[3] - c[2]) * s + (c[0] - c[2]) * t);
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

const Skin* SkeletonData::findSkin(const std::string& name) const {
    for (const Skin& s : skins)
        if (s.name == name) return &s;
    return nullptr;
}

const Skin* SkeletonData::defaultSkin() const {
    return findSkin("default");
}

const RegionAttachment* SkeletonData::findAttachment(int slot, const std::string& name) const {
    for (const Skin& skin : skins)
        if (const RegionAttachment* a = skin.find(slot, name)) return a;
    return nullptr;
}

}  // namespace stage
