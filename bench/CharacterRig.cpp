/*
 * Generates a synthetic character as JSON text in the Spine format and has the engine's own reader
 * turn it into data. The bones are read alone first and posed, because weighted mesh vertices must
 * be written in the space of the bones that move them. Slots, meshes, leg IK and the walk are then
 * joined to the same bones in a second, full document. The three-character scene shares one such
 * data object between its characters.
 */
#include "bench/CharacterRig.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonJson.h"

namespace bench {

namespace {

// Position and rotation, in degrees, are relative to the parent, and a null parent marks the root.
// Rows must keep parents above their children, as the skeleton format needs. For example, hip is
// turned 90 degrees, so spine1's x of 20 puts it 20 units above hip, at (0, 220).
struct BoneSpec {
    const char* name;
    const char* parent;
    float x, y, rotation, length;
    bool mesh;
};

// Skeleton space, y up; the feet at the origin.
const BoneSpec kBones[] = {
    {"root", nullptr, 0, 0, 0, 0, false},          {"hip", "root", 0, 200, 90, 20, true},
    {"spine1", "hip", 20, 0, 0, 40, true},         {"spine2", "spine1", 40, 0, 0, 40, true},
    {"spine3", "spine2", 40, 0, 0, 40, true},      {"neck", "spine3", 40, 0, 0, 20, true},
    {"head", "neck", 20, 0, 0, 60, true},          {"shoulderL", "spine3", 30, 20, 90, 15, false},
    {"upperL", "shoulderL", 15, 0, 80, 50, true},  {"lowerL", "upperL", 50, 0, 10, 45, true},
    {"handL", "lowerL", 45, 0, 0, 20, true},       {"shoulderR", "spine3", 30, -20, -90, 15, false},
    {"upperR", "shoulderR", 15, 0, -80, 50, true}, {"lowerR", "upperR", 50, 0, -10, 45, true},
    {"handR", "lowerR", 45, 0, 0, 20, true},       {"thighL", "hip", 0, 15, 180, 90, true},
    {"shinL", "thighL", 90, 0, 0, 90, true},       {"footL", "shinL", 90, 0, 90, 25, true},
    {"thighR", "hip", 0, -15, 180, 90, true},      {"shinR", "thighR", 90, 0, 0, 90, true},
    {"footR", "shinR", 90, 0, 90, 25, true},       {"targetL", "root", -15, 20, 0, 0, false},
    {"targetR", "root", 15, 20, 0, 0, false},      {"hair1", "head", 50, 10, 150, 20, true},
    {"hair2", "hair1", 20, 0, 10, 20, true},       {"hair3", "hair2", 20, 0, 10, 20, false},
    {"hair4", "hair3", 20, 0, 10, 20, false},      {"hair5", "hair4", 20, 0, 10, 20, false},
    {"hair6", "hair5", 20, 0, 10, 20, false},      {"earL", "head", 50, 25, 30, 15, false},
    {"earTipL", "earL", 15, 0, 10, 10, false},     {"earR", "head", 50, -25, -30, 15, false},
    {"earTipR", "earR", 15, 0, -10, 10, false},    {"skirtL", "hip", 0, 20, 170, 30, false},
    {"skirtL2", "skirtL", 30, 0, 0, 30, false},    {"skirtM", "hip", 0, 0, 180, 30, false},
    {"skirtM2", "skirtM", 30, 0, 0, 30, false},    {"skirtR", "hip", 0, -20, 190, 30, false},
    {"skirtR2", "skirtR", 30, 0, 0, 30, false},    {"prop", "handR", 20, 0, 0, 30, false},
};

// Bones whose meshes are not picked above, to make 25 meshes.
const char* kExtraMeshes[] = {"hair3", "earL", "skirtL", "skirtM", "prop"};

// The grid has 5 × 9 = 45 cells of two triangles, so each mesh has 90 triangles; 25 meshes make
// 1,500 vertices and 2,250 triangles.
constexpr int kAcross = 6, kAlong = 10;  // 60 vertices a mesh
constexpr float kMeshWidth = 24;

std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", double(v));
    return buf;
}

std::string bonesJson() {
    std::string out;
    for (const BoneSpec& b : kBones) {
        if (!out.empty()) out += ",";
        out += R"({"name":")" + std::string(b.name) + "\"";
        // The root is written without a parent key at all.
        if (b.parent) out += R"(,"parent":")" + std::string(b.parent) + "\"";
        out += ",\"x\":" + num(b.x) + ",\"y\":" + num(b.y) + ",\"rotation\":" + num(b.rotation) +
               ",\"length\":" + num(b.length) + "}";
    }
    return out;
}

// The position in this list becomes the slot number and so the drawing order: head is sixth and
// gets slot "s5". The table gives 20 bones and the extras 5.
std::vector<std::string> meshBones() {
    std::vector<std::string> out;
    for (const BoneSpec& b : kBones)
        if (b.mesh) out.push_back(b.name);
    for (const char* extra : kExtraMeshes) out.push_back(extra);
    return out;
}

// A grid along the bone, each vertex weighted to the bone and its parent,
// more to the bone towards its tip.
std::string meshJson(stage::Skeleton& setup, const std::string& boneName, const std::string& region) {
    // Neither pointer is checked, so the name must be in the bone table and the bone must have a
    // parent; the root can't carry a mesh.
    stage::Bone& bone = *setup.findBone(boneName);
    stage::Bone& parent = *bone.getParent();
    int boneIndex = setup.getData().findBone(boneName);
    int parentIndex = setup.getData().findBone(parent.getName());
    // The floor keeps the grid of a very short bone from collapsing. The shortest bone with a mesh
    // now is earL at 15, so it has no effect on the present table.
    float length = std::max(bone.getData().length, 10.0f);
    std::string uvs, vertices, triangles;
    for (int j = 0; j < kAlong; ++j) {
        for (int i = 0; i < kAcross; ++i) {
            // Dividing by the count less one puts the first and last vertices exactly on 0 and 1,
            // the edges of the mesh.
            float u = float(i) / (kAcross - 1), v = float(j) / (kAlong - 1);
            // Texture coordinates run downwards, so v is flipped and the bone's tip gets the top
            // of the region.
            uvs += (uvs.empty() ? "" : ",") + num(u) + "," + num(1 - v);
            stage::Vec2 world = bone.localToWorld({v * length, (u - 0.5f) * kMeshWidth});
            // The same world point is written in both bones' spaces. In the setup pose both lead
            // back to one place, so the blend leaves the mesh undistorted until a bone moves.
            stage::Vec2 inBone = bone.worldToLocal(world), inParent = parent.worldToLocal(world);
            // The bone's share runs from 0.5 at its start to 1 at its tip, and the parent gets the
            // rest. The pair must add up to 1, and does after rounding to three decimals: the
            // second row gets 0.556 and 0.444.
            float w = 0.5f + 0.5f * v;
            // The leading 2 counts the bones that move this vertex; each follows as index, x, y
            // and weight, so a vertex takes nine numbers.
            vertices += (vertices.empty() ? "" : ",") + std::string("2,") + std::to_string(boneIndex) + "," +
                        num(inBone.x) + "," + num(inBone.y) + "," + num(w) + "," +
                        std::to_string(parentIndex) + "," + num(inParent.x) + "," + num(inParent.y) + "," +
                        num(1 - w);
        }
    }
    for (int j = 0; j + 1 < kAlong; ++j) {
        for (int i = 0; i + 1 < kAcross; ++i) {
            // The corners of one cell: the first has a = 0, b = 1, c = 6 and d = 7, which gives
            // the triangles 0, 1, 6 and 1, 7, 6.
            int a = j * kAcross + i, b = a + 1, c = a + kAcross, d = c + 1;
            for (int k : {a, b, c, b, d, c}) triangles += (triangles.empty() ? "" : ",") + std::to_string(k);
        }
    }
    // The hull is the number of vertices on the grid's border: 2 × (6 + 10) − 4 = 28, as each
    // corner would otherwise count twice.
    return R"({"type":"mesh","path":")" + region + R"(","uvs":[)" + uvs + R"(],"vertices":[)" + vertices +
           R"(],"triangles":[)" + triangles + "],\"hull\":" + std::to_string(2 * (kAcross + kAlong) - 4) +
           "}";
}

// An octagon over the head's far half, in the head's space.
std::string maskJson(const std::string& endSlot) {
    // The points lie on a circle of radius 30 around (40, 0), starting at (70, 0), so the mask
    // spans x from 10 to 70. They carry no weights, just eight x, y pairs.
    std::string vertices;
    for (int i = 0; i < 8; ++i) {
        float r = float(i) * 3.14159265f / 4;
        vertices += (i ? "," : "") + num(40 + 30 * std::cos(r)) + "," + num(30 * std::sin(r));
    }
    return R"({"type":"clipping","end":")" + endSlot + R"(","vertexCount":8,"vertices":[)" + vertices + "]}";
}

std::string walkJson() {
    // A dozen bones swing over a second; the feet's targets step.
    const char* swinging[] = {"spine1", "spine3", "head",  "upperL", "lowerL", "upperR",
                              "lowerR", "hair1",  "hair3", "skirtL", "skirtM", "skirtR"};
    std::string bones;
    int k = 0;
    for (const char* b : swinging) {
        // The swing cycles through 8, 12, 16 and 20 degrees: spine1 gets 8, upperL 20, and lowerL
        // 8 again. The first and last keys are equal, so the loop has no jump.
        float a = 8.0f + float(k++ % 4) * 4;
        if (!bones.empty()) bones += ",";
        bones += "\"" + std::string(b) + R"(":{"rotate":[{"time":0,"angle":0},{"time":0.5,"angle":)" +
                 num(a) + R"(},{"time":1,"angle":0}]})";
    }
    for (const char* t : {"targetL", "targetR"}) {
        // Index 6 is the letter after "target". The left foot's target goes from −20 to 20 and
        // back while the right one's goes the other way; both are raised by 15 at the half second.
        // These are offsets from the setup position.
        float dir = t[6] == 'L' ? -1.0f : 1.0f;
        // The comma needs no test, as the swinging bones are already in the string.
        bones += ",\"" + std::string(t) + R"(":{"translate":[{"time":0,"x":)" + num(20 * dir) +
                 R"(,"y":0},{"time":0.5,"x":)" + num(-20 * dir) + R"(,"y":15},{"time":1,"x":)" +
                 num(20 * dir) + R"(,"y":0}]})";
    }
    return R"({"walk":{"bones":{)" + bones + "}}}";
}

std::shared_ptr<stage::SkeletonAtlas> kiroanAtlas() {
    auto atlas = std::make_shared<stage::SkeletonAtlas>();
    stage::FileUtils& files = stage::FileUtils::instance();
    std::string text;
    // The result is never null: on failure the atlas comes back without its textures loaded, and
    // the caller copes with an empty region list.
    if (!files.readFile("Kiroan.atlas", text) || !atlas->parse(text, nullptr)) return atlas;
    std::string path = files.fullPathForFilename("Kiroan.atlas");
    // The cut keeps the final slash. Without any slash, npos + 1 wraps to 0 and the folder is
    // empty.
    atlas->loadTextures(path.substr(0, path.find_last_of('/') + 1));
    return atlas;
}

}  // namespace

std::shared_ptr<const stage::SkeletonData> makeCharacterData(CharacterCounts* counts) {
    // The object is left open on purpose: a lone brace closes it for the first reading, and the
    // full document continues it. Both readings thus see the same bones in the same order, which
    // the bone indices in the meshes rely on.
    std::string head = R"({"skeleton":{"spine":"3.8.99"},"bones":[)" + bonesJson() + "]";
    // The setup pose first, to place the meshes' weighted vertices.
    auto bonesOnly = std::make_shared<stage::SkeletonData>();
    stage::SkeletonJson::read(head + "}", nullptr, 1, *bonesOnly);
    stage::Skeleton setup(bonesOnly);
    // The world transforms must be computed before meshJson converts points between bone spaces.
    setup.updateWorldTransform();

    std::shared_ptr<stage::SkeletonAtlas> atlas = kiroanAtlas();
    std::vector<std::string> regions;
    for (const stage::SkeletonAtlasRegion& r : atlas->regions()) regions.push_back(r.name);
    // At least one name is needed, since the modulo below would otherwise divide by zero.
    if (regions.empty()) regions.push_back("missing");

    std::string slots, attachments;
    std::vector<std::string> bones = meshBones();
    for (size_t i = 0; i < bones.size(); ++i) {
        std::string slot = "s" + std::to_string(i);
        if (i) {
            slots += ",";
            attachments += ",";
        }
        // The mask's slot has to come just before the head's, because clipping starts at its own
        // slot and ends after the one it names. Here it ends with "s5", so only the head's mesh is
        // cut.
        if (bones[i] == "head") {
            // The face is masked: the head's mesh is cut to an octagon.
            slots += R"({"name":"mask","bone":"head","attachment":"mask"},)";
            attachments += R"("mask":{"mask":)" + maskJson(slot) + "},";
        }
        slots += R"({"name":")" + slot + R"(","bone":")" + bones[i] + R"(","attachment":"m"})";
        attachments +=
            "\"" + slot + R"(":{"m":)" + meshJson(setup, bones[i], regions[i % regions.size()]) + "}";
    }
    // Each leg's two 90-unit bones reach 180 units. In the setup pose the left thigh starts at
    // (−15, 200) and its target is at (−15, 20), exactly 180 away, so the leg is straight; the
    // walk's raised target bends the knee.
    std::string json =
        head + R"(,"slots":[)" + slots + R"(],"ik":[)" +
        R"({"name":"legL","order":0,"bones":["thighL","shinL"],"target":"targetL","bendPositive":false},)" +
        R"({"name":"legR","order":1,"bones":["thighR","shinR"],"target":"targetR","bendPositive":false}],)" +
        R"("skins":[{"name":"default","attachments":{)" + attachments + R"(}}],"animations":)" + walkJson() +
        "}";
    auto data = std::make_shared<stage::SkeletonData>();
    data->file = "bench character";
    std::string error;
    // On a failed reading the data is returned as it stands, with the error text dropped and the
    // caller's counts untouched.
    if (!stage::SkeletonJson::read(json, atlas, 1, *data, &error)) return data;
    if (counts) {
        counts->bones = int(data->bones.size());
        counts->ik = int(data->ikConstraints.size());
        for (const stage::Skin& s : data->skins) {
            for (const stage::Skin::Entry& e : s.entries) {
                if (e.attachment.shape) ++counts->clips;
                if (!e.attachment.mesh) continue;
                ++counts->meshes;
                counts->vertices += int(e.attachment.mesh->vertexCount());
                // Triangles are a flat list of vertex indices, three to each.
                counts->triangles += int(e.attachment.mesh->triangles.size() / 3);
            }
        }
    }
    return data;
}

stage::Scene* createThreeCharacters() {
    stage::Scene* scene = stage::Scene::create();
    stage::Layer* layer = stage::Layer::create();
    layer->setName("ThreeCharacters");
    scene->addChild(layer);
    std::shared_ptr<const stage::SkeletonData> data = makeCharacterData();
    // The characters stand at x = 150, 380 and 610 and start 0, 0.3 and 0.6 seconds into the
    // one-second walk.
    for (int i = 0; i < 3; ++i) {
        stage::SkeletonAnimation* character = stage::SkeletonAnimation::createWithData(data);
        character->setPosition({150.0f + 230.0f * float(i), 250});
        character->setScale(1.6f);
        character->setAnimation(0, "walk", true);
        character->update(0.3f * float(i));  // out of step
        layer->addChild(character);
    }
    return scene;
}

}  // namespace bench
