/*
 * Builds skeleton data from a JSON export and its atlas. load() reads both files, prepares the
 * atlas and its textures and passes the text to read(), which parses it and runs a Reader over the
 * result. The Reader fills the caller's data in order of dependency, from bones and slots through
 * skins to animations, because later sections name things from earlier ones. Errors in the
 * structure are thrown and leave the result empty; smaller ones are gathered into one line of
 * notes. A Reader serves a single file, as its version flag, running duration and problem lists
 * are kept between calls.
 */
#include "engine/skeleton/SkeletonJson.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/EventLog.h"
#include "engine/io/FileUtils.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonJsonConstraints.h"
#include "engine/skeleton/SkeletonJsonParts.h"

namespace stage {

namespace {

// Keeps the file's own order of animations and slots (the game lists them).
using Json = nlohmann::ordered_json;

// Thrown when the structure of the file makes the skeleton unusable; SkeletonJson::read() catches
// it and passes the reason on as its error text. What the skeleton can do without goes to
// Reader::m_problems instead.
struct Malformed {
    std::string reason;
};

using P = TimelineProperty;

// How one kind of timeline reads its keys.
struct TimelineKind {
    const char* name;
    // Only the first `channels` entries of the arrays below count; the tables leave the others
    // zero-initialised.
    int channels;
    P properties[4];
    // Where each channel's value comes from and its value when absent.
    const char* fields[4];
    float defaults[4];
    bool scaled;  // translations follow the load scale
};

// Bone timelines of both layouts: 3.8 keys x/y (rotate: angle), 4.x splits
// axes and keys "value".
const TimelineKind kBoneKinds[] = {
    {"rotate", 1, {P::BoneRotate}, {"angle"}, {0}, false},
    {"translate", 2, {P::BoneX, P::BoneY}, {"x", "y"}, {0, 0}, true},
    {"translatex", 1, {P::BoneX}, {"value"}, {0}, true},
    {"translatey", 1, {P::BoneY}, {"value"}, {0}, true},
    {"scale", 2, {P::BoneScaleX, P::BoneScaleY}, {"x", "y"}, {1, 1}, false},
    {"scalex", 1, {P::BoneScaleX}, {"value"}, {1}, false},
    {"scaley", 1, {P::BoneScaleY}, {"value"}, {1}, false},
    {"shear", 2, {P::BoneShearX, P::BoneShearY}, {"x", "y"}, {0, 0}, false},
    {"shearx", 1, {P::BoneShearX}, {"value"}, {0}, false},
    {"sheary", 1, {P::BoneShearY}, {"value"}, {0}, false},
};

// Slot colour timelines: a hex colour field (8 digits with alpha, 6 without)
// or, for "alpha", a number.
struct ColorKind {
    const char* name;
    // The field of a key that holds the colour. Two-colour timelines name "light" here, and that
    // is the one colour taken from them.
    const char* field;
    // hasRgb chooses a hex string over a plain number; hasAlpha chooses eight digits over six, and
    // with them a fourth channel.
    bool hasRgb, hasAlpha;
};
const ColorKind kColorKinds[] = {
    {"color", "color", true, true},  {"rgba", "color", true, true}, {"twoColor", "light", true, true},
    {"rgba2", "light", true, true},  {"rgb", "color", true, false}, {"rgb2", "light", true, false},
    {"alpha", "value", false, true},
};

// Each pair of digits becomes one channel divided by 255: "ff8000ff" gives 1, 0.502, 0 and 1.
// Without alpha six digits are read and alpha stays 1. `out` is written only on success, and
// characters after the needed digits are ignored.
bool hexColor(const std::string& s, bool withAlpha, Color4F& out) {
    size_t digits = withAlpha ? 8 : 6;
    if (s.size() < digits) return false;
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < digits / 2; ++i) {
        int v = 0;
        for (size_t k = 0; k < 2; ++k) {
            char ch = s[i * 2 + k];
            int d = ch >= '0' && ch <= '9'   ? ch - '0'
                    : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                    : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                             : -1;
            if (d < 0) return false;
            v = v * 16 + d;
        }
        c[i] = float(v) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

class Reader {
public:
    // `out` is held by reference and filled in place, so it must outlive the reader, and it is
    // left partly filled when read() throws.
    Reader(std::shared_ptr<SkeletonAtlas> atlas, float scale, SkeletonData& out)
        : m_atlas(std::move(atlas)), m_scale(scale), m_data(out) {}

    // The order of the steps matters. Bones come before slots, and both before whatever finds them
    // by name. Skins must be complete before links are resolved, and both steps come before setup
    // attachments and animation keys look up attachments. The version is settled first because the
    // reading of curves depends on it.
    void read(const Json& root) {
        if (!root.is_object()) throw Malformed{"not a JSON object"};
        if (root.contains("skeleton") && root["skeleton"].is_object()) {
            // Only the first character is compared: "3.8.99" selects the older layout and "4.1.20"
            // the newer one. A file that gives no version is read as older.
            std::string version = root["skeleton"].value("spine", std::string());
            m_v4 = !version.empty() && version[0] >= '4';
        }
        if (!root.contains("bones") || !root["bones"].is_array() || root["bones"].empty())
            throw Malformed{"no bones"};
        readBones(root["bones"]);
        if (root.contains("slots")) readSlots(root["slots"]);
        constraints().readConstraints(root);
        if (root.contains("skins")) readSkins(root["skins"]);
        // A linked mesh can depend on a mesh from a skin further down the file, so links wait
        // until all skins are in.
        if (!m_links.empty()) {
            skeleton_json::Context parts = context();
            skeleton_json::resolveLinks(m_links, parts);
        }
        for (size_t i = 0; i < m_data.slots.size(); ++i) {
            SlotData& s = m_data.slots[i];
            // A name that no skin has leaves the pointer null; the load goes on.
            if (s.attachment) s.setupAttachment = m_data.findAttachment(int(i), *s.attachment);
        }
        if (root.contains("events")) {
            skeleton_json::Context parts = context();
            skeleton_json::readEventData(root["events"], parts);
        }
        if (root.contains("animations")) {
            const Json& animations = root["animations"];
            if (!animations.is_object()) throw Malformed{"animations are not an object"};
            for (auto it = animations.begin(); it != animations.end(); ++it)
                readAnimation(it.key(), it.value());
        }
        m_data.atlas = m_atlas;
    }

    // Joins everything that was skipped or replaced into one line, with "; " between the parts,
    // and returns an empty string when there is nothing to tell. Missing regions are kept in a
    // set, so a region wanted by twenty attachments counts once.
    std::string notes() const {
        std::string out;
        auto add = [&out](const std::string& s) { out += (out.empty() ? "" : "; ") + s; };
        if (!m_skippedAttachments.empty()) {
            std::string s = "skipped attachments:";
            for (const auto& [kind, count] : m_skippedAttachments)
                s += " " + std::to_string(count) + " " + kind;
            add(s);
        }
        if (!m_missingRegions.empty()) {
            std::string s = std::to_string(m_missingRegions.size()) + " regions not in the atlas:";
            size_t shown = 0;
            for (const std::string& name : m_missingRegions) {
                // Five names are written out and the rest become "...": with seven missing, the
                // count says 7 and five names follow.
                if (++shown > 5) {
                    s += " ...";
                    break;
                }
                s += " " + name;
            }
            add(s);
        }
        if (!m_skippedTimelines.empty()) {
            std::string s = "skipped timelines:";
            for (const std::string& k : m_skippedTimelines) s += " " + k;
            add(s);
        }
        for (const std::string& p : m_problems) add(p);
        return out;
    }

private:
    // Made anew for each use. Handing over time(), curve() and finish() lets constraint timelines
    // follow the same rules for duration, file version and key order as bone timelines. m_v4 has
    // to be settled before the first call.
    SkeletonJsonConstraints constraints() {
        return {m_data,
                m_scale,
                m_v4,
                m_problems,
                {[this](const Json& k) { return time(k); },
                 [this](const Json& k, int ch, float s) { return curve(k, ch, s); },
                 [this](CurveTimeline& tl) { finish(tl); }}};
    }

    // Shares m_problems, so what the part readers report ends up in the same notes.
    skeleton_json::Context context() { return {m_data, m_scale, m_problems}; }

    // A parent is looked up among the bones already read, so it has to come earlier in the file.
    // That gives each bone a parent index below its own and rules out cycles, a bone that names
    // itself included.
    void readBones(const Json& bones) {
        for (const Json& b : bones) {
            // contains() is asked first because operator[] on a const object is undefined for a
            // missing key in nlohmann/json. The same pattern recurs throughout the reader.
            if (!b.is_object() || !b.contains("name") || !b["name"].is_string())
                throw Malformed{"a bone without a name"};
            BoneData bone;
            bone.name = b["name"].get<std::string>();
            if (b.contains("parent") && !b["parent"].is_null()) {
                bone.parent = m_data.findBone(b["parent"].get<std::string>());
                if (bone.parent < 0) throw Malformed{"bone '" + bone.name + "' has an unknown parent"};
            }
            bone.length = b.value("length", 0.0f) * m_scale;
            bone.x = b.value("x", 0.0f) * m_scale;
            bone.y = b.value("y", 0.0f) * m_scale;
            bone.rotation = b.value("rotation", 0.0f);
            bone.scaleX = b.value("scaleX", 1.0f);
            bone.scaleY = b.value("scaleY", 1.0f);
            bone.shearX = b.value("shearX", 0.0f);
            bone.shearY = b.value("shearY", 0.0f);
            // "transform" wins when a bone has both fields. A mode not listed below leaves the
            // bone at Normal.
            std::string inherit = b.value("transform", b.value("inherit", std::string("normal")));
            if (inherit == "onlyTranslation")
                bone.inherit = BoneInherit::OnlyTranslation;
            else if (inherit == "noRotationOrReflection")
                bone.inherit = BoneInherit::NoRotationOrReflection;
            else if (inherit == "noScale")
                bone.inherit = BoneInherit::NoScale;
            else if (inherit == "noScaleOrReflection")
                bone.inherit = BoneInherit::NoScaleOrReflection;
            // Exports before 3.5 spelt the modes as two flags.
            if (!b.value("inheritRotation", true)) bone.inherit = BoneInherit::NoRotationOrReflection;
            if (!b.value("inheritScale", true)) bone.inherit = BoneInherit::NoScale;
            bone.skinRequired = b.value("skin", false);
            m_data.bones.push_back(bone);
        }
    }

    // Runs after readBones(), since a slot must name a known bone. A slot's place in the list
    // becomes its index, which attachments, timelines and draw order then use.
    void readSlots(const Json& slots) {
        if (!slots.is_array()) throw Malformed{"slots are not a list"};
        for (const Json& s : slots) {
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
                throw Malformed{"a slot without a name"};
            SlotData slot;
            slot.name = s["name"].get<std::string>();
            slot.bone = m_data.findBone(s.value("bone", std::string()));
            if (slot.bone < 0) throw Malformed{"slot '" + slot.name + "' has an unknown bone"};
            slot.color = color(s, "color", true, slot.name);
            // A null or absent name leaves the optional empty, so read() looks up no setup
            // attachment for the slot.
            if (s.contains("attachment") && s["attachment"].is_string())
                slot.attachment = s["attachment"].get<std::string>();
            // A blend name not listed here leaves the slot's mode at Normal.
            std::string blend = s.value("blend", std::string("normal"));
            if (blend == "additive")
                slot.blend = BlendMode::Additive;
            else if (blend == "multiply")
                slot.blend = BlendMode::Multiply;
            else if (blend == "screen")
                slot.blend = BlendMode::Screen;
            m_data.slots.push_back(slot);
        }
    }

    // An absent field quietly gives the default colour. A value that is no string, or no valid hex
    // colour, gives it too but adds a note naming `where`, so a bad colour doesn't stop the load.
    Color4F color(const Json& obj, const char* field, bool withAlpha, const std::string& where) {
        Color4F c;
        if (!obj.contains(field)) return c;
        if (!obj[field].is_string() || !hexColor(obj[field].get<std::string>(), withAlpha, c)) {
            m_problems.push_back("bad colour at '" + where + "'");
            return Color4F{};
        }
        return c;
    }

    void readSkins(const Json& skins) {
        // 3.8 and 4.x: a list of {name, attachments}; older: an object by name.
        if (skins.is_array()) {
            for (const Json& s : skins) {
                if (!s.is_object()) throw Malformed{"a skin is not an object"};
                Skin skin;
                skin.name = s.value("name", std::string("default"));
                if (s.contains("attachments")) readSkinAttachments(s["attachments"], skin);
                // Only the list layout has a skin object of its own to hold these lists; in the
                // older layout the value under the name is the attachments themselves.
                constraints().readSkinLists(s, skin);
                addSkin(std::move(skin));
            }
        } else if (skins.is_object()) {
            for (auto it = skins.begin(); it != skins.end(); ++it) {
                Skin skin;
                skin.name = it.key();
                readSkinAttachments(it.value(), skin);
                addSkin(std::move(skin));
            }
        } else {
            throw Malformed{"skins are neither a list nor an object"};
        }
    }

    // SkeletonData::findAttachment() takes the first skin that matches, so a place at the front is
    // what gives the default skin priority. Other skins keep the file's order.
    void addSkin(Skin skin) {
        // The default skin is searched first.
        if (skin.name == "default")
            m_data.skins.insert(m_data.skins.begin(), std::move(skin));
        else
            m_data.skins.push_back(std::move(skin));
    }

    // Flattens one skin's tree of slots and attachments into a list of entries. An unknown slot or
    // an attachment type not handled here costs only that part and leaves a note, while a value
    // that should be an object and isn't stops the load. The slots must already be read.
    void readSkinAttachments(const Json& slots, Skin& skin) {
        if (!slots.is_object()) throw Malformed{"skin '" + skin.name + "' attachments are not an object"};
        for (auto it = slots.begin(); it != slots.end(); ++it) {
            int slot = m_data.findSlot(it.key());
            if (slot < 0) {
                m_problems.push_back("skin '" + skin.name + "' names an unknown slot '" + it.key() + "'");
                continue;
            }
            if (!it.value().is_object()) throw Malformed{"attachments of slot '" + it.key() + "'"};
            for (auto at = it.value().begin(); at != it.value().end(); ++at) {
                const Json& a = at.value();
                if (!a.is_object()) throw Malformed{"attachment '" + at.key() + "' is not an object"};
                // An attachment that gives no type is a plain region.
                std::string type = a.value("type", std::string("region"));
                bool shape = skeleton_json::isShapeKind(type);
                if (type != "region" && type != "mesh" && type != "path" && type != "linkedmesh" && !shape) {
                    ++m_skippedAttachments[type];
                    continue;
                }
                Skin::Entry entry;
                entry.slot = slot;
                RegionAttachment& r = entry.attachment;
                r.name = at.key();
                // Paths and shapes draw nothing, so they are stored right away and skip the
                // region, size and colour below.
                if (type == "path") {
                    r.pathShape = constraints().readPath(a, r.name);
                    skin.entries.push_back(std::move(entry));
                    continue;
                }
                if (shape) {
                    skeleton_json::Context parts = context();
                    r.shape = skeleton_json::readShape(type, a, r.name, slot, parts);
                    skin.entries.push_back(std::move(entry));
                    continue;
                }
                // The atlas region is named by "path", else by "name", else by the attachment's
                // own key.
                r.path = a.value("path", a.value("name", at.key()));
                r.x = a.value("x", 0.0f) * m_scale;
                r.y = a.value("y", 0.0f) * m_scale;
                r.rotation = a.value("rotation", 0.0f);
                r.scaleX = a.value("scaleX", 1.0f);
                r.scaleY = a.value("scaleY", 1.0f);
                r.width = a.value("width", 32.0f) * m_scale;
                r.height = a.value("height", 32.0f) * m_scale;
                r.color = color(a, "color", true, r.name);
                r.region = m_atlas ? m_atlas->findRegion(r.path) : nullptr;
                // With no atlas, or an empty one, each region would be missing; load() logs that
                // cause once, so the names aren't gathered here.
                if (!r.region && m_atlas && !m_atlas->empty()) m_missingRegions.insert(r.path);
                // Needs r.region from above, because readMesh() maps the mesh's texture
                // coordinates into that region.
                if (type == "mesh") r.mesh = readMesh(a, r, m_data.slots[size_t(slot)].name);
                // The entry is stored without a mesh for now; read() resolves the link after the
                // last skin. The link records skin, slot and name rather than a pointer, since the
                // entry is still to be moved into the list.
                if (type == "linkedmesh")
                    m_links.push_back(skeleton_json::readLink(a, skin.name, slot, r.name));
                skin.entries.push_back(std::move(entry));
            }
        }
    }

    // A mesh that cannot be drawn as written is kept empty, with the reason
    // in the load's log line.
    std::shared_ptr<const MeshAttachment> readMesh(const Json& a, const RegionAttachment& r,
                                                   const std::string& slotName) {
        auto mesh = std::make_shared<MeshAttachment>();
        std::string problem = fillMesh(a, *mesh);
        // fillMesh() may have stored part of the mesh before it met the problem, so a new empty
        // mesh is returned in its place.
        if (!problem.empty()) {
            m_problems.push_back("mesh '" + r.name + "' of slot '" + slotName + "' " + problem +
                                 ", drawn empty");
            return std::make_shared<MeshAttachment>();
        }
        if (r.region) mesh->mapUVs(*r.region);
        return mesh;
    }

    // Returns what is wrong, worded to follow the mesh's name in a note, or an empty string when
    // all is well. The uvs set the vertex count and the rest is checked against it: 8 numbers make
    // 4 vertices, so triangle indices must lie between 0 and 3.
    std::string fillMesh(const Json& a, MeshAttachment& m) {
        std::vector<float> uvs = skeleton_json::numbers(a, "uvs"),
                           vertices = skeleton_json::numbers(a, "vertices"),
                           triangles = skeleton_json::numbers(a, "triangles");
        if (uvs.empty() || uvs.size() % 2 != 0) return "has no uvs in pairs";
        size_t count = uvs.size() / 2;
        // Triangle indices are stored in 16 bits, so the highest is 65535 and 65536 vertices are
        // the most they can reach.
        if (count > 65536) return "has too many vertices";
        for (size_t i = 0; i < count; ++i) m.regionUVs.push_back({uvs[2 * i], uvs[2 * i + 1]});
        skeleton_json::Context parts = context();
        std::string problem = skeleton_json::readVertices(vertices, count, parts, m);
        if (!problem.empty()) return problem;
        if (triangles.empty() || triangles.size() % 3 != 0) return "has no whole triangles";
        for (float t : triangles) {
            // The numbers arrive as floats, so an index must also be whole: 2.5 is cut to 2 and no
            // longer matches. The range is tested before the cast, which is undefined for values
            // an int can't hold.
            if (t < 0 || t >= float(count) || float(int(t)) != t) return "has a triangle index out of range";
            m.triangles.push_back(uint16_t(t));
        }
        m.hull = a.value("hull", 0);
        return {};
    }

    // --- animations ---

    float time(const Json& key) {
        // Reading a time also lengthens the animation being read, which is why the timeline
        // readers fetch their key times here and not straight from the key. A key without a time
        // is at 0.
        float t = key.value("time", 0.0f);
        m_duration = std::max(m_duration, t);
        return t;
    }

    // Key times of what is not played still make the animation as long as
    // the editor shows it.
    void scanTimes(const Json& j) {
        // Searches the whole subtree, whatever its layout: an unknown bone with a key at 2.5 makes
        // the animation at least 2.5 long. A "time" that is no number is passed over instead of
        // failing the load.
        if (j.is_object()) {
            if (j.contains("time") && j["time"].is_number())
                m_duration = std::max(m_duration, j["time"].get<float>());
            for (const auto& item : j.items()) scanTimes(item.value());
        } else if (j.is_array()) {
            for (const Json& item : j) scanTimes(item);
        }
    }

    void skipTimeline(const std::string& kind, const Json& j) {
        // A set, so a kind is noted once however many bones or slots use it.
        m_skippedTimelines.insert(kind);
        scanTimes(j);
    }

    // The curve leading from `key` to the next key, for channel `ch`.
    KeyCurve curve(const Json& key, int ch, float valueScale) {
        // The default KeyCurve is the answer for a missing curve, for a string other than
        // "stepped" and for a list that is too short.
        if (!key.contains("curve")) return {};
        const Json& c = key["curve"];
        if (c.is_string()) return c.get<std::string>() == "stepped" ? KeyCurve::stepped() : KeyCurve{};
        if (m_v4) {
            // 4.x: four numbers per channel, control points in absolute time and value.
            size_t at = size_t(ch) * 4;
            // Channel 1 starts at element 4 and so needs a list of at least 8 numbers. Only the
            // second and fourth number of each group are values and take the scale; the other two
            // are times.
            if (!c.is_array() || c.size() < at + 4) return {};
            return KeyCurve::bezier(c[at].get<float>(), c[at + 1].get<float>() * valueScale,
                                    c[at + 2].get<float>(), c[at + 3].get<float>() * valueScale, true);
        }
        // 3.8: the first control time in "curve", the rest in c2..c4; before
        // 3.8 all four in a list. Both as fractions of the segment.
        if (c.is_number())
            return KeyCurve::bezier(c.get<float>(), key.value("c2", 0.0f), key.value("c3", 1.0f),
                                    key.value("c4", 1.0f));
        if (c.is_array() && c.size() >= 4)
            return KeyCurve::bezier(c[0].get<float>(), c[1].get<float>(), c[2].get<float>(),
                                    c[3].get<float>());
        return {};
    }

    // Keys in time order; 4.x control times made relative to their segment.
    void finish(CurveTimeline& tl) {
        // Sorting has to come first, because the segments below run from each key to the one after
        // it. The sort is stable, so keys with the same time keep the file's order.
        std::stable_sort(
            tl.keys.begin(), tl.keys.end(),
            [](const CurveTimeline::Key& a, const CurveTimeline::Key& b) { return a.time < b.time; });
        // Control times of older files are fractions already and must not be divided again.
        if (!m_v4) return;
        for (size_t i = 0; i + 1 < tl.keys.size(); ++i) {
            // With keys at 1 and 3, a control time of 1.5 becomes (1.5 - 1) / 2 = 0.25. The last
            // key starts no segment, so its curve stays as it was read.
            float t0 = tl.keys[i].time, span = tl.keys[i + 1].time - t0;
            for (int ch = 0; ch < tl.channels; ++ch) {
                KeyCurve& c = tl.keys[i].curves[ch];
                if (c.kind != KeyCurve::Kind::Bezier) continue;
                // Two keys at the same time have nothing between them to ease, and the division
                // below would be by zero.
                if (span <= 0) {
                    c = {};
                    continue;
                }
                c.x1 = (c.x1 - t0) / span;
                c.x2 = (c.x2 - t0) / span;
            }
        }
    }

    // One row of kBoneKinds steers the reading: the properties to set, the fields to read and
    // whether the load scale applies. At a load scale of 0.5 a translate key with x = 40 is stored
    // as 20, while a scale key of 1 stays 1. The curve gets the same factor, so its control values
    // stay in step with the key values.
    void readBoneTimeline(const TimelineKind& kind, int bone, const Json& keys, AnimationClip& anim) {
        if (!keys.is_array()) throw Malformed{std::string(kind.name) + " keys are not a list"};
        CurveTimeline tl;
        tl.target = bone;
        tl.channels = kind.channels;
        std::copy(kind.properties, kind.properties + 4, tl.properties);
        tl.shortestRotation = !m_v4;
        float valueScale = kind.scaled ? m_scale : 1.0f;
        for (const Json& k : keys) {
            CurveTimeline::Key key;
            key.time = time(k);
            for (int ch = 0; ch < kind.channels; ++ch) {
                // Stands for a field the key leaves out: 1 for scales, 0 for the other kinds.
                float fallback = kind.defaults[ch];
                float v = fallback;
                // Rotation keys "angle" in 3.8 and "value" in 4.x.
                if (k.contains(kind.fields[ch]))
                    v = k[kind.fields[ch]].get<float>();
                else if (kind.properties[0] == P::BoneRotate)
                    v = k.value("value", fallback);
                key.values[ch] = v * valueScale;
                key.curves[ch] = curve(k, ch, valueScale);
            }
            tl.keys.push_back(key);
        }
        finish(tl);
        anim.curves.push_back(std::move(tl));
    }

    // Splits the hex colour of each key into one value per channel, each with its own curve; an
    // alpha timeline has a single number instead. A bad colour becomes the default colour, with a
    // note that names the slot.
    void readColorTimeline(const ColorKind& kind, int slot, const Json& keys, AnimationClip& anim) {
        if (!keys.is_array()) throw Malformed{std::string(kind.name) + " keys are not a list"};
        CurveTimeline tl;
        tl.target = slot;
        if (kind.hasRgb) {
            tl.properties[0] = P::SlotRed;
            tl.properties[1] = P::SlotGreen;
            tl.properties[2] = P::SlotBlue;
            tl.properties[3] = P::SlotAlpha;
            // Kinds without alpha fill the fourth property and value too, but `channels` leaves
            // them out, so no alpha curve is read for them.
            tl.channels = kind.hasAlpha ? 4 : 3;
        } else {
            tl.properties[0] = P::SlotAlpha;
            tl.channels = 1;
        }
        const std::string& slotName = m_data.slots[size_t(slot)].name;
        for (const Json& k : keys) {
            CurveTimeline::Key key;
            key.time = time(k);
            if (kind.hasRgb) {
                Color4F c = color(k, kind.field, kind.hasAlpha, slotName);
                key.values[0] = c.r;
                key.values[1] = c.g;
                key.values[2] = c.b;
                key.values[3] = c.a;
            } else {
                key.values[0] = k.value(kind.field, 1.0f);
            }
            for (int ch = 0; ch < tl.channels; ++ch) key.curves[ch] = curve(k, ch, 1.0f);
            tl.keys.push_back(key);
        }
        finish(tl);
        anim.curves.push_back(std::move(tl));
    }

    // Names are resolved to attachments while loading, which is one reason the skins are read
    // before the animations. A key whose name is null or absent leaves key.name unset; a name that
    // no skin has is kept, with a null attachment.
    void readAttachmentTimeline(int slot, const Json& keys, AnimationClip& anim) {
        if (!keys.is_array()) throw Malformed{"attachment keys are not a list"};
        AttachmentTimeline tl;
        tl.slot = slot;
        for (const Json& k : keys) {
            AttachmentTimeline::Key key;
            key.time = time(k);
            if (k.contains("name") && k["name"].is_string()) {
                key.name = k["name"].get<std::string>();
                key.attachment = m_data.findAttachment(slot, *key.name);
            }
            tl.keys.push_back(key);
        }
        std::stable_sort(tl.keys.begin(), tl.keys.end(),
                         [](const AttachmentTimeline::Key& a, const AttachmentTimeline::Key& b) {
                             return a.time < b.time;
                         });
        anim.attachments.push_back(std::move(tl));
    }

    // Offsets move listed slots from their setup place; the others keep
    // their setup order in the places left over.
    void readDrawOrder(const Json& keys, AnimationClip& anim) {
        if (!keys.is_array()) throw Malformed{"draw order keys are not a list"};
        DrawOrderTimeline tl;
        int count = int(m_data.slots.size());
        for (const Json& k : keys) {
            DrawOrderTimeline::Key key;
            key.time = time(k);
            // A key without an offsets list keeps the order it was constructed with.
            if (k.contains("offsets") && k["offsets"].is_array()) {
                // Maps each place in the draw order to a slot index; -1 marks a place still free.
                std::vector<int> order(size_t(count), -1);
                std::vector<int> unchanged;
                int next = 0;
                // With slots 0 to 3 and a single offset that moves slot 0 by 2, place 2 gets slot
                // 0 and `unchanged` collects 1, 2 and 3. Filling the free places from the back
                // then gives the order 1, 2, 0, 3.
                for (const Json& o : k["offsets"]) {
                    int slot = m_data.findSlot(o.value("slot", std::string()));
                    // findSlot() gives -1 for an unknown name, and `next` is one past the last
                    // slot listed, so this single test catches unknown, repeated and unsorted
                    // slots.
                    if (slot < next) throw Malformed{"draw order offsets name unknown or unsorted slots"};
                    while (next < slot) unchanged.push_back(next++);
                    // `next` has caught up with `slot` by now, so the offset counts from the
                    // slot's setup place.
                    int place = next + o.value("offset", 0);
                    // A place is given out only once. That keeps the number of free places equal
                    // to the size of `unchanged`, which the filling loop relies on when it pops.
                    if (place < 0 || place >= count || order[size_t(place)] >= 0)
                        throw Malformed{"draw order offset out of range"};
                    order[size_t(place)] = next++;
                }
                while (next < count) unchanged.push_back(next++);
                for (int i = count - 1; i >= 0; --i) {
                    if (order[size_t(i)] >= 0) continue;
                    order[size_t(i)] = unchanged.back();
                    unchanged.pop_back();
                }
                key.order = std::move(order);
            }
            tl.keys.push_back(std::move(key));
        }
        std::stable_sort(
            tl.keys.begin(), tl.keys.end(),
            [](const DrawOrderTimeline::Key& a, const DrawOrderTimeline::Key& b) { return a.time < b.time; });
        anim.drawOrder = std::move(tl);
    }

    // Hands each section to its reader by name, in the file's order. m_duration starts at 0 and is
    // raised by the key times met on the way, also those of skipped timelines, so the clip can
    // take its duration only after the last section.
    void readAnimation(const std::string& name, const Json& a) {
        if (!a.is_object()) throw Malformed{"animation '" + name + "' is not an object"};
        AnimationClip anim;
        anim.name = name;
        m_duration = 0;
        for (auto it = a.begin(); it != a.end(); ++it) {
            const std::string& section = it.key();
            const Json& body = it.value();
            if (section == "bones")
                readBoneTimelines(body, anim);
            else if (section == "slots")
                readSlotTimelines(body, anim);
            else if (section == "drawOrder" || section == "draworder")
                readDrawOrder(body, anim);
            else if (section == "deform" || section == "attachments")
                readDeformSection(body, anim, section == "attachments");
            else if (section == "events") {
                skeleton_json::Context parts = context();
                // Event keys are read outside this class, so their duration comes back as a result
                // and is merged here.
                m_duration = std::max(m_duration, skeleton_json::readEventTimeline(body, anim, parts));
            } else if (constraints().readTimelines(section, body, anim))
                continue;
            else
                skipTimeline(section, body);
        }
        anim.duration = m_duration;
        m_data.animations.push_back(std::move(anim));
    }

    // 3.8: deform > skin > slot > attachment > keys; 4.x: attachments >
    // skin > slot > attachment > {deform: keys}.
    void readDeformSection(const Json& skins, AnimationClip& anim, bool nested) {
        if (!skins.is_object()) throw Malformed{"deform timelines are not an object"};
        for (auto sk = skins.begin(); sk != skins.end(); ++sk) {
            const Skin* skin = nullptr;
            for (const Skin& candidate : m_data.skins)
                if (candidate.name == sk.key()) skin = &candidate;
            if (!sk.value().is_object()) throw Malformed{"deform timelines of skin '" + sk.key() + "'"};
            for (auto sl = sk.value().begin(); sl != sk.value().end(); ++sl) {
                int slot = m_data.findSlot(sl.key());
                if (!sl.value().is_object()) throw Malformed{"deform timelines of slot '" + sl.key() + "'"};
                for (auto at = sl.value().begin(); at != sl.value().end(); ++at) {
                    const Json* keys = &at.value();
                    if (nested) {
                        if (!keys->is_object()) throw Malformed{"timelines of attachment '" + at.key() + "'"};
                        // Other timelines of an attachment are noted and skipped, but their times
                        // still count towards the duration.
                        for (auto tl = keys->begin(); tl != keys->end(); ++tl)
                            if (tl.key() != "deform") skipTimeline("attachment " + tl.key(), tl.value());
                        if (!keys->contains("deform")) continue;
                        keys = &(*keys)["deform"];
                    }
                    // The search stays within the named skin, unlike findAttachment(), because
                    // another skin may hold a different mesh under the same slot and name.
                    const RegionAttachment* a = skin && slot >= 0 ? skin->find(slot, at.key()) : nullptr;
                    // One test covers an unknown skin, slot or attachment and an attachment
                    // without vertices to deform. Each case costs only these keys, and their times
                    // are still counted.
                    if (!a || !skeleton_json::deformable(*a)) {
                        m_problems.push_back("animation '" + anim.name + "' deforms '" + at.key() +
                                             "', which is no mesh or polygon of slot '" + sl.key() + "'");
                        scanTimes(*keys);
                        continue;
                    }
                    readDeformTimeline(slot, *a, *keys, anim);
                }
            }
        }
    }

    // Expands each key to the full deform length. The file gives a run of numbers that begins at
    // "offset", and the entries around it stay 0: with a length of 8, an offset of 4 and two
    // numbers, only entries 4 and 5 are set. The timeline points at the attachment inside its
    // skin, so the skin's entries must not be moved or removed afterwards.
    void readDeformTimeline(int slot, const RegionAttachment& a, const Json& keys, AnimationClip& anim) {
        if (!keys.is_array()) throw Malformed{"deform keys are not a list"};
        DeformTimeline tl;
        tl.slot = slot;
        tl.attachment = &a;
        size_t length = skeleton_json::deformable(a)->deformLength();
        for (const Json& k : keys) {
            DeformTimeline::Key key;
            key.time = time(k);
            key.offsets.assign(length, 0.0f);
            // A negative offset is raised to 0 first, as the conversion to size_t would turn it
            // into a huge index.
            size_t offset = size_t(std::max(0, k.value("offset", 0)));
            if (k.contains("vertices") && k["vertices"].is_array()) {
                const Json& v = k["vertices"];
                // Numbers beyond the attachment's deform length are dropped.
                for (size_t i = 0; i < v.size() && offset + i < length; ++i)
                    key.offsets[offset + i] = v[i].get<float>() * m_scale;
            }
            // One curve serves all the offsets of a key, so only channel 0 is read.
            key.curve = curve(k, 0, 1.0f);
            tl.keys.push_back(std::move(key));
        }
        std::stable_sort(
            tl.keys.begin(), tl.keys.end(),
            [](const DeformTimeline::Key& x, const DeformTimeline::Key& y) { return x.time < y.time; });
        // The same conversion as in finish(), done here because a deform key has a single curve
        // and not one per channel.
        if (m_v4) {
            for (size_t i = 0; i + 1 < tl.keys.size(); ++i) {
                KeyCurve& c = tl.keys[i].curve;
                if (c.kind != KeyCurve::Kind::Bezier) continue;
                float t0 = tl.keys[i].time, span = tl.keys[i + 1].time - t0;
                if (span <= 0) {
                    c = {};
                    continue;
                }
                c.x1 = (c.x1 - t0) / span;
                c.x2 = (c.x2 - t0) / span;
            }
        }
        anim.deforms.push_back(std::move(tl));
    }

    // An unknown bone or kind of timeline is noted and its times still count, but a body of the
    // wrong JSON type stops the load. Bones are matched by name against the finished bone list.
    void readBoneTimelines(const Json& bones, AnimationClip& anim) {
        if (!bones.is_object()) throw Malformed{"bone timelines are not an object"};
        for (auto it = bones.begin(); it != bones.end(); ++it) {
            int bone = m_data.findBone(it.key());
            if (bone < 0) {
                m_problems.push_back("animation '" + anim.name + "' keys an unknown bone '" + it.key() + "'");
                scanTimes(it.value());
                continue;
            }
            if (!it.value().is_object()) throw Malformed{"timelines of bone '" + it.key() + "'"};
            for (auto tl = it.value().begin(); tl != it.value().end(); ++tl) {
                const TimelineKind* kind = nullptr;
                for (const TimelineKind& k : kBoneKinds)
                    if (tl.key() == k.name) kind = &k;
                if (kind)
                    readBoneTimeline(*kind, bone, tl.value(), anim);
                else
                    skipTimeline("bone " + tl.key(), tl.value());
            }
        }
    }

    // Works like readBoneTimelines(), except that "attachment" is picked out first: its keys hold
    // names, not colours, so no row of kColorKinds fits it.
    void readSlotTimelines(const Json& slots, AnimationClip& anim) {
        if (!slots.is_object()) throw Malformed{"slot timelines are not an object"};
        for (auto it = slots.begin(); it != slots.end(); ++it) {
            int slot = m_data.findSlot(it.key());
            if (slot < 0) {
                m_problems.push_back("animation '" + anim.name + "' keys an unknown slot '" + it.key() + "'");
                scanTimes(it.value());
                continue;
            }
            if (!it.value().is_object()) throw Malformed{"timelines of slot '" + it.key() + "'"};
            for (auto tl = it.value().begin(); tl != it.value().end(); ++tl) {
                if (tl.key() == "attachment") {
                    readAttachmentTimeline(slot, tl.value(), anim);
                    continue;
                }
                const ColorKind* kind = nullptr;
                for (const ColorKind& k : kColorKinds)
                    if (tl.key() == k.name) kind = &k;
                if (kind)
                    readColorTimeline(*kind, slot, tl.value(), anim);
                else
                    skipTimeline("slot " + tl.key(), tl.value());
            }
        }
    }

    // May be null; attachments then get no region.
    std::shared_ptr<SkeletonAtlas> m_atlas;
    // Applied to lengths, positions and deform offsets as they are read, but not to angles or
    // scale factors.
    float m_scale;
    SkeletonData& m_data;
    // Set at the start of read() and fixed from then on. It decides how curves are laid out and
    // whether their control times still need converting.
    bool m_v4 = false;
    // The latest key time met so far in the animation being read; readAnimation() resets it.
    float m_duration = 0;
    // How many attachments of each type not handled were left out.
    std::map<std::string, int> m_skippedAttachments;
    std::set<std::string> m_missingRegions;
    std::set<std::string> m_skippedTimelines;
    // Problems that didn't stop the load, each worded to stand on its own in notes().
    std::vector<std::string> m_problems;
    // Filled while the skins are read and resolved in one go after the last of them.
    std::vector<skeleton_json::PendingLink> m_links;
};

// Keeps the slash, because loadTextures() puts the page name straight after it: "res/hero.atlas"
// gives "res/", and a bare file name gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// `out` is emptied at the start and again on failure, as the Reader writes into it directly and
// may throw halfway; only out.file survives both. `notes` is written only on success and `error`
// only on failure, so a caller should look at the one that fits the result.
bool SkeletonJson::read(const std::string& text, std::shared_ptr<SkeletonAtlas> atlas, float scale,
                        SkeletonData& out, std::string* error, std::string* notes) {
    std::string file = out.file;
    out = SkeletonData{};
    out.file = file;
    // With exceptions turned off, bad syntax gives a discarded value instead of a throw.
    Json root = Json::parse(text, nullptr, false);
    std::string problem;
    if (root.is_discarded()) {
        problem = "not valid JSON";
    } else {
        Reader reader(std::move(atlas), scale, out);
        try {
            reader.read(root);
            if (notes) *notes = reader.notes();
        } catch (const Malformed& m) {
            problem = m.reason;
        } catch (const nlohmann::json::exception& e) {
            // A value of the wrong type somewhere ("x": "left").
            problem = std::string("unexpected value: ") + e.what();
        }
    }
    if (problem.empty()) return true;
    out = SkeletonData{};
    out.file = file;
    if (error) *error = problem;
    return false;
}

// Doesn't return null: a missing or malformed skeleton file is logged and gives data that is empty
// except for its file name. Trouble with the atlas is logged as well but isn't fatal; bones, slots
// and animations still load, and attachments have no region.
std::shared_ptr<const SkeletonData> SkeletonJson::load(const std::string& jsonFile,
                                                       const std::string& atlasFile, float scale) {
    auto data = std::make_shared<SkeletonData>();
    data->file = jsonFile;
    FileUtils& files = FileUtils::instance();
    std::string text;
    if (!files.readFile(jsonFile, text)) {
        logError("skeleton", jsonFile + ": file not found, the skeleton is empty");
        return data;
    }
    // Created even if the file turns out to be missing, so read() is given an empty atlas in that
    // case and not a null one.
    auto atlas = std::make_shared<SkeletonAtlas>();
    std::string atlasText, atlasError;
    if (!files.readFile(atlasFile, atlasText)) {
        logError("skeleton", atlasFile + ": atlas not found, " + jsonFile + " will draw nothing");
    } else if (!atlas->parse(atlasText, &atlasError)) {
        logError("skeleton",
                 atlasFile + ": malformed atlas (" + atlasError + "), " + jsonFile + " will draw nothing");
    } else {
        // Has to happen before read(). A page size left out of the atlas text is known only from
        // the image, and meshes copy their page coordinates from the regions while they are read,
        // so later changes to a region wouldn't reach them.
        atlas->loadTextures(directoryOf(files.fullPathForFilename(atlasFile)));
    }
    std::string error, notes;
    if (!read(text, atlas, scale, *data, &error, &notes)) {
        logError("skeleton", jsonFile + ": malformed skeleton (" + error + "), the skeleton is empty");
        return data;
    }
    if (!notes.empty()) log("skeleton", jsonFile + ": " + notes);
    return data;
}

}  // namespace stage
