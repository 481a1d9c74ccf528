/*
 * Turns the JSON of IK, transform and path constraints, and of path attachments, into the structs
 * of SkeletonData and AnimationClip. Names become list positions: bones and slots must be loaded
 * before readConstraints runs, and the constraint lists it fills must be complete before
 * readSkinLists or readTimelines look names up in them. The timelines pass through one shared
 * step, readChannels, driven by small channel tables that the per-kind methods supply. A name that
 * cannot be resolved is noted in m_problems and its entry is dropped, while the load goes on.
 */
#include "engine/skeleton/SkeletonJsonConstraints.h"

#include <algorithm>

namespace stage {

using P = TimelineProperty;

namespace {
// Linear search that returns the position in the list, or -1 when nothing matches. With duplicate
// names the first one wins. The position is what skins and timelines store, so the lists must not
// be reordered afterwards.
template <typename C>
int indexByName(const std::vector<C>& list, const std::string& name) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return int(i);
    return -1;
}

// Gives an empty string for a field that is absent or not a string, where Json::value would throw
// on a wrong type. A constraint with a bad name or target can therefore still be reported.
std::string text(const SkeletonJsonConstraints::Json& j, const char* field) {
    return j.contains(field) && j[field].is_string() ? j[field].get<std::string>() : std::string();
}
}  // namespace

void SkeletonJsonConstraints::readConstraints(const Json& root) {
    if (root.contains("ik")) readIk(root["ik"]);
    if (root.contains("transform")) readTransform(root["transform"]);
    if (root.contains("path")) readPathConstraints(root["path"]);
}

// Fills the part common to the three constraint kinds and returns false, with the reason noted,
// when the constraint must be dropped. The name is read first because the messages here and in the
// callers quote it.
bool SkeletonJsonConstraints::bonesOf(const Json& c, const std::string& what, ConstraintBase& out) {
    out.name = text(c, "name");
    out.order = c.value("order", 0);
    out.skinRequired = c.value("skin", false);
    if (c.contains("bones") && c["bones"].is_array()) {
        for (const Json& b : c["bones"]) {
            int bone = b.is_string() ? m_data.findBone(b.get<std::string>()) : -1;
            // One unresolved bone rejects the whole constraint, so the bone list is never a
            // partial one. A non-string entry counts as unknown too.
            if (bone < 0) {
                m_problems.push_back(what + " '" + out.name + "' names an unknown bone, left out");
                return false;
            }
            out.bones.push_back(bone);
        }
    }
    if (out.bones.empty()) {
        m_problems.push_back(what + " '" + out.name + "' has no bones, left out");
        return false;
    }
    return true;
}

// Appends to ikConstraints only after every check has passed, so a position in that list always
// belongs to a usable constraint.
void SkeletonJsonConstraints::readIk(const Json& list) {
    if (!list.is_array()) return m_problems.push_back("IK constraints are not a list");
    for (const Json& c : list) {
        IkConstraintData ik;
        if (!c.is_object() || !bonesOf(c, "IK constraint", ik)) continue;
        ik.target = m_data.findBone(text(c, "target"));
        const std::vector<BoneData>& bones = m_data.bones;
        // The bones keep the file's order, so the parent has to be listed first: for a child 5
        // whose parent is 4, [4, 5] is accepted and [5, 4] is refused. The size test comes before
        // the indexing, and bones[1] is a valid index because bonesOf resolved it.
        bool chain = ik.bones.size() == 1 ||
                     (ik.bones.size() == 2 && bones[size_t(ik.bones[1])].parent == ik.bones[0]);
        if (ik.target < 0 || !chain) {
            m_problems.push_back("IK constraint '" + ik.name +
                                 "' has no target or is not one bone or a parent and its child, left out");
            continue;
        }
        ik.mix = c.value("mix", 1.0f);
        // Softness is a distance and takes the load scale; mix is a ratio and does not.
        ik.softness = c.value("softness", 0.0f) * m_scale;
        // Stored as a sign, 1 or -1, the same two values that readIkTimelines keys for IkBend.
        ik.bendDirection = c.value("bendPositive", true) ? 1 : -1;
        ik.compress = c.value("compress", false);
        ik.stretch = c.value("stretch", false);
        ik.uniform = c.value("uniform", false);
        m_data.ikConstraints.push_back(std::move(ik));
    }
}

void SkeletonJsonConstraints::readTransform(const Json& list) {
    if (!list.is_array()) return m_problems.push_back("transform constraints are not a list");
    for (const Json& c : list) {
        TransformConstraintData t;
        if (!c.is_object() || !bonesOf(c, "transform constraint", t)) continue;
        t.target = m_data.findBone(text(c, "target"));
        if (t.target < 0) {
            m_problems.push_back("transform constraint '" + t.name + "' has no target, left out");
            continue;
        }
        t.local = c.value("local", false);
        t.relative = c.value("relative", false);
        t.offsetRotation = c.value("rotation", 0.0f);
        // Only the x and y offsets are lengths; rotation, scale and shear stay as written.
        t.offsetX = c.value("x", 0.0f) * m_scale;
        t.offsetY = c.value("y", 0.0f) * m_scale;
        t.offsetScaleX = c.value("scaleX", 0.0f);
        t.offsetScaleY = c.value("scaleY", 0.0f);
        t.offsetShearY = c.value("shearY", 0.0f);
        // 3.8 mixes translation and scale on both axes at once; 4.x per axis.
        t.mixRotate = c.value("mixRotate", c.value("rotateMix", 1.0f));
        // The per-axis name wins over the shared one, and y falls back to x last. {"mixX": 0.5}
        // gives 0.5 for both axes, {"translateMix": 0.3} gives 0.3 for both, and neither field
        // gives 1. The inner lookup runs even when the outer field exists, so a wrongly typed
        // translateMix throws in either case. mixX must be set before mixY.
        t.mixX = c.value("mixX", c.value("translateMix", 1.0f));
        t.mixY = c.value("mixY", c.value("translateMix", t.mixX));
        t.mixScaleX = c.value("mixScaleX", c.value("scaleMix", 1.0f));
        t.mixScaleY = c.value("mixScaleY", c.value("scaleMix", t.mixScaleX));
        t.mixShearY = c.value("mixShearY", c.value("shearMix", 1.0f));
        m_data.transformConstraints.push_back(std::move(t));
    }
}

// Unlike the other two kinds, the target here is a slot, not a bone. The modes have to be settled
// before position and spacing are read, since they decide whether those numbers are distances.
void SkeletonJsonConstraints::readPathConstraints(const Json& list) {
    if (!list.is_array()) return m_problems.push_back("path constraints are not a list");
    for (const Json& c : list) {
        PathConstraintData p;
        if (!c.is_object() || !bonesOf(c, "path constraint", p)) continue;
        p.target = m_data.findSlot(text(c, "target"));
        if (p.target < 0) {
            m_problems.push_back("path constraint '" + p.name + "' has no target slot, left out");
            continue;
        }
        std::string position = c.value("positionMode", std::string("percent"));
        std::string spacing = c.value("spacingMode", std::string("length"));
        std::string rotate = c.value("rotateMode", std::string("tangent"));
        // A position mode other than "fixed" becomes percent without a note, and below an unlisted
        // rotate mode becomes tangent in the same way. Only an unlisted spacing mode is reported,
        // and the constraint is kept.
        p.positionMode = position == "fixed" ? PathPositionMode::Fixed : PathPositionMode::Percent;
        p.spacingMode = spacing == "fixed"     ? PathSpacingMode::Fixed
                        : spacing == "percent" ? PathSpacingMode::Percent
                                               : PathSpacingMode::Length;
        if (spacing != "fixed" && spacing != "percent" && spacing != "length")
            m_problems.push_back("path constraint '" + p.name + "' spacing '" + spacing + "' read as length");
        p.rotateMode = rotate == "chain"        ? PathRotateMode::Chain
                       : rotate == "chainScale" ? PathRotateMode::ChainScale
                                                : PathRotateMode::Tangent;
        p.offsetRotation = c.value("rotation", 0.0f);
        p.position = c.value("position", 0.0f);
        // A fixed position is a distance and a percent one is a ratio: at load scale 0.5, a fixed
        // 100 becomes 50 while a percent 0.25 stays 0.25. readPathTimelines repeats this choice
        // for keyed values, so the two must change together.
        if (p.positionMode == PathPositionMode::Fixed) p.position *= m_scale;
        p.spacing = c.value("spacing", 0.0f);
        // Length and fixed spacing are both distances; only percent is left unscaled.
        if (p.spacingMode != PathSpacingMode::Percent) p.spacing *= m_scale;
        p.mixRotate = c.value("mixRotate", c.value("rotateMix", 1.0f));
        p.mixX = c.value("mixX", c.value("translateMix", 1.0f));
        p.mixY = c.value("mixY", c.value("translateMix", p.mixX));
        m_data.pathConstraints.push_back(std::move(p));
    }
}

// Resolves the four name lists to positions with one lambda that takes the lookup as a parameter.
// An unknown name costs only its own entry, not the whole list. A constraint that readConstraints
// dropped is unknown here as well, so it is noted a second time.
void SkeletonJsonConstraints::readSkinLists(const Json& skin, Skin& out) {
    auto names = [&](const char* field, auto find, std::vector<int>& into) {
        if (!skin.contains(field) || !skin[field].is_array()) return;
        for (const Json& n : skin[field]) {
            int i = n.is_string() ? find(n.get<std::string>()) : -1;
            if (i < 0)
                m_problems.push_back("skin '" + out.name + "' lists an unknown " + field + " entry");
            else
                into.push_back(i);
        }
    };
    names(
        "bones", [&](const std::string& n) { return m_data.findBone(n); }, out.bones);
    names(
        "ik", [&](const std::string& n) { return indexByName(m_data.ikConstraints, n); }, out.ikConstraints);
    names(
        "transform", [&](const std::string& n) { return indexByName(m_data.transformConstraints, n); },
        out.transformConstraints);
    names(
        "path", [&](const std::string& n) { return indexByName(m_data.pathConstraints, n); },
        out.pathConstraints);
}

// Reads a path's points in one of two layouts, told apart by the length of the number list alone.
// The bones must already be loaded, because weighted points are checked against them.
std::shared_ptr<const PathAttachment> SkeletonJsonConstraints::readPath(const Json& a,
                                                                        const std::string& name) {
    auto path = std::make_shared<PathAttachment>();
    path->closed = a.value("closed", false);
    path->constantSpeed = a.value("constantSpeed", true);
    std::vector<float> vertices, lengths;
    if (a.contains("vertices") && a["vertices"].is_array())
        for (const Json& v : a["vertices"]) vertices.push_back(v.get<float>());
    if (a.contains("lengths") && a["lengths"].is_array())
        for (const Json& v : a["lengths"]) lengths.push_back(v.get<float>() * m_scale);
    int count = a.value("vertexCount", 0);
    // Returns a fresh attachment rather than the one being filled, so half-read points or weights
    // never get out. The closed and constantSpeed values read above are dropped with it.
    auto fail = [&](const char* why) {
        m_problems.push_back("path '" + name + "' " + why + ", left without points");
        return std::make_shared<PathAttachment>();
    };
    // Points come in groups of three. The upper bound also keeps the index arithmetic below well
    // within int.
    if (count < 3 || count % 3 != 0 || count > 65536) return fail("has a bad vertex count");
    // Two numbers per vertex means unweighted. The weighted layout cannot be mistaken for it,
    // since it needs at least five numbers per vertex: for 3 vertices that is 15 or more against
    // exactly 6.
    if (vertices.size() == size_t(count) * 2) {
        for (int i = 0; i < count; ++i)
            path->vertices.push_back(
                {vertices[size_t(2 * i)] * m_scale, vertices[size_t(2 * i + 1)] * m_scale});
    } else {
        // Per vertex: a bone count, then bone index, x, y and weight for each.
        size_t at = 0;
        // `at` walks the flat list, and each vertex takes 1 + 4 × bones numbers. With 1, 2 and 1
        // bones the list must hold 5 + 9 + 5 = 19 numbers.
        for (int i = 0; i < count; ++i) {
            if (at >= vertices.size()) return fail("has fewer vertices than its count");
            float bones = vertices[at++];
            // The whole vertex is checked against the list's end here, so the inner loop can index
            // up to at + 3 without further tests.
            if (bones < 1 || bones > 64 || at + size_t(bones) * 4 > vertices.size())
                return fail("has a vertex with a bad bone count");
            // Marks where this vertex's weights begin in the flat weights list. Bone counts 1, 2
            // and 1 give the starts 0, 1 and 3.
            path->weightStart.push_back(uint32_t(path->weights.size()));
            for (int b = 0; b < int(bones); ++b, at += 4) {
                int bone = int(vertices[at]);
                // Bone indices arrive as floats; comparing back after the cast refuses fractions
                // such as 2.5.
                if (bone < 0 || size_t(bone) >= m_data.bones.size() || float(bone) != vertices[at])
                    return fail("weights a vertex to an unknown bone");
                path->weights.push_back(
                    {bone, {vertices[at + 1] * m_scale, vertices[at + 2] * m_scale}, vertices[at + 3]});
            }
        }
        if (at != vertices.size()) return fail("has more vertices than its count");
        // A closing entry makes weightStart one longer than the vertex count, so vertex i always
        // spans weightStart[i] to weightStart[i + 1], the last one included.
        path->weightStart.push_back(uint32_t(path->weights.size()));
    }
    path->lengths = std::move(lengths);
    return path;
}

// Asks for each key's time only for its side effect of stretching the animation. Without this, a
// clip whose last keys belong to a dropped constraint would come out shorter.
void SkeletonJsonConstraints::skipKeys(const Json& keys) {
    if (!keys.is_array()) return;
    for (const Json& k : keys)
        if (k.is_object()) m_keys.time(k);
}

// Builds one CurveTimeline from a key list, with one value and one curve per table entry. `target`
// is the constraint's position in its list. An empty key list still adds a timeline. The tables
// passed in hold at most three channels, and the per-channel slots are indexed without a bounds
// test, so check CurveTimeline before adding more.
void SkeletonJsonConstraints::readChannels(int target, const Json& keys, const std::vector<Channel>& channels,
                                           AnimationClip& anim) {
    if (!keys.is_array()) {
        m_problems.push_back("animation '" + anim.name + "' has constraint keys that are not a list");
        return;
    }
    CurveTimeline tl;
    tl.target = target;
    tl.channels = int(channels.size());
    for (size_t ch = 0; ch < channels.size(); ++ch) tl.properties[ch] = channels[ch].property;
    for (const Json& k : keys) {
        if (!k.is_object()) continue;
        CurveTimeline::Key key;
        key.time = m_keys.time(k);
        for (size_t ch = 0; ch < channels.size(); ++ch) {
            const Channel& c = channels[ch];
            // The value for an absent field. The fallback is written in file units, so it is
            // scaled like a value read from the key.
            float v = c.fallback * c.scale;
            if (c.flag) {
                // True is always 1 and false is the channel's own whenFalse: bendPositive gives 1
                // or -1, compress gives 1 or 0. The curve is stepped because there is nothing
                // between the two states.
                if (k.contains(c.field)) v = k[c.field].get<bool>() ? 1.0f : c.whenFalse;
                key.curves[ch] = KeyCurve::stepped();
            } else {
                // sameAs is a position in this table and must point to an earlier channel, whose
                // value is already filled in. That value is already scaled, so it is copied as it
                // is. When sameAs is set, the fallback is not used.
                if (k.contains(c.field))
                    v = k[c.field].get<float>() * c.scale;
                else if (c.sameAs >= 0)
                    v = key.values[c.sameAs];
                // The curve gets the same scale as the value, so that both are in the same units.
                key.curves[ch] = m_keys.curve(k, c.curve, c.scale);
            }
            key.values[ch] = v;
        }
        tl.keys.push_back(key);
    }
    // Sorting waits until every key is in, so the file's key order does not matter here.
    m_keys.finish(tl);
    anim.curves.push_back(std::move(tl));
}

// Returns false only when the section is not a constraint one, leaving it to the caller. A
// constraint section with a bad body is noted and still returns true, as it has been dealt with.
bool SkeletonJsonConstraints::readTimelines(const std::string& section, const Json& body,
                                            AnimationClip& anim) {
    bool ik = section == "ik", transform = section == "transform",
         path = section == "path" || section == "paths";
    if (!ik && !transform && !path) return false;
    if (!body.is_object()) {
        m_problems.push_back("animation '" + anim.name + "' " + section + " timelines are not an object");
        return true;
    }
    for (auto it = body.begin(); it != body.end(); ++it) {
        int index = ik          ? indexByName(m_data.ikConstraints, it.key())
                    : transform ? indexByName(m_data.transformConstraints, it.key())
                                : indexByName(m_data.pathConstraints, it.key());
        const Json& value = it.value();
        if (index < 0) {
            m_problems.push_back("animation '" + anim.name + "' keys an unknown constraint '" + it.key() +
                                 "'");
            // IK and transform constraints hold a key list directly, while path constraints hold a
            // map from timeline kind to key list. Both shapes are walked so that the dropped keys
            // still count towards the animation's length.
            if (value.is_array()) skipKeys(value);
            if (value.is_object())
                for (auto tl = value.begin(); tl != value.end(); ++tl) skipKeys(tl.value());
            continue;
        }
        if (ik)
            readIkTimelines(index, value, anim);
        else if (transform)
            readTransformTimelines(index, value, anim);
        else
            readPathTimelines(index, value, anim);
    }
    return true;
}

// The same keys are read twice, into one timeline for the interpolated channels and one for the
// stepped flags. Absent fields take the defaults readIk uses, for example mix 1 and bend 1.
void SkeletonJsonConstraints::readIkTimelines(int index, const Json& keys, AnimationClip& anim) {
    readChannels(index, keys,
                 {{.property = P::IkMix, .field = "mix", .fallback = 1},
                  {.property = P::IkSoftness, .field = "softness", .curve = 1, .scale = m_scale}},
                 anim);
    readChannels(
        index, keys,
        {{.property = P::IkBend, .field = "bendPositive", .fallback = 1, .flag = true, .whenFalse = -1},
         {.property = P::IkCompress, .field = "compress", .flag = true},
         {.property = P::IkStretch, .field = "stretch", .flag = true}},
        anim);
}

void SkeletonJsonConstraints::readTransformTimelines(int index, const Json& keys, AnimationClip& anim) {
    // 3.8 keys translation and scale for both axes at once, 4.x per axis
    // (y as x when absent).
    if (m_v4) {
        // `curve` counts over all six channels of a key, while sameAs counts within this table
        // only. A key with just mixX 0.25 gives rotate 1, x 0.25 and y 0.25.
        readChannels(index, keys,
                     {{.property = P::TransformMixRotate, .field = "mixRotate", .fallback = 1},
                      {.property = P::TransformMixX, .field = "mixX", .fallback = 1, .curve = 1},
                      {.property = P::TransformMixY, .field = "mixY", .curve = 2, .sameAs = 1}},
                     anim);
        // The second half of the same keys: the curve numbers carry on at 3, but sameAs starts
        // again, so 0 means mixScaleX.
        readChannels(index, keys,
                     {{.property = P::TransformMixScaleX, .field = "mixScaleX", .fallback = 1, .curve = 3},
                      {.property = P::TransformMixScaleY, .field = "mixScaleY", .curve = 4, .sameAs = 0},
                      {.property = P::TransformMixShearY, .field = "mixShearY", .fallback = 1, .curve = 5}},
                     anim);
        return;
    }
    // Both axes read the same field, and every channel here keeps curve 0, so one curve in the key
    // shapes them all.
    readChannels(index, keys,
                 {{.property = P::TransformMixRotate, .field = "rotateMix", .fallback = 1},
                  {.property = P::TransformMixX, .field = "translateMix", .fallback = 1},
                  {.property = P::TransformMixY, .field = "translateMix", .fallback = 1}},
                 anim);
    readChannels(index, keys,
                 {{.property = P::TransformMixScaleX, .field = "scaleMix", .fallback = 1},
                  {.property = P::TransformMixScaleY, .field = "scaleMix", .fallback = 1},
                  {.property = P::TransformMixShearY, .field = "shearMix", .fallback = 1}},
                 anim);
}

// Each kind under a path constraint has its own key list and becomes its own timeline. `index`
// must be a valid position, which readTimelines has checked.
void SkeletonJsonConstraints::readPathTimelines(int index, const Json& timelines, AnimationClip& anim) {
    if (!timelines.is_object()) {
        m_problems.push_back("animation '" + anim.name + "' has path timelines that are not an object");
        return;
    }
    const PathConstraintData& c = m_data.pathConstraints[size_t(index)];
    // The scale depends on the constraint's modes, not on anything in the keys, so keyed values
    // end up in the same units as the setup values from readPathConstraints.
    float positionScale = c.positionMode == PathPositionMode::Fixed ? m_scale : 1;
    float spacingScale = c.spacingMode != PathSpacingMode::Percent ? m_scale : 1;
    for (auto tl = timelines.begin(); tl != timelines.end(); ++tl) {
        const std::string& kind = tl.key();
        const Json& keys = tl.value();
        if (kind == "position") {
            readChannels(
                index, keys,
                {{.property = P::PathPosition, .field = m_v4 ? "value" : "position", .scale = positionScale}},
                anim);
        } else if (kind == "spacing") {
            readChannels(
                index, keys,
                {{.property = P::PathSpacing, .field = m_v4 ? "value" : "spacing", .scale = spacingScale}},
                anim);
        } else if (kind == "mix") {
            readChannels(
                index, keys,
                {{.property = P::PathMixRotate, .field = m_v4 ? "mixRotate" : "rotateMix", .fallback = 1},
                 {.property = P::PathMixX,
                  .field = m_v4 ? "mixX" : "translateMix",
                  .fallback = 1,
                  .curve = 1},
                 {.property = P::PathMixY,
                  .field = m_v4 ? "mixY" : "translateMix",
                  .fallback = 1,
                  .curve = 2,
                  .sameAs = 1}},
                anim);
        } else {
            m_problems.push_back("animation '" + anim.name + "' has an unknown path timeline '" + kind + "'");
            // The keys are not read, but their times still extend the animation.
            skipKeys(keys);
        }
    }
}

}  // namespace stage
