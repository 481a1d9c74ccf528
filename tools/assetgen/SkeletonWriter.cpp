/*
 * Turns a skeleton description into a page picture, a text atlas and a Spine JSON text that refer
 * to each other by slot name. Bone offsets are first summed to world positions, then slot
 * rectangles become pixel regions, which are packed on shelves, drawn, and listed in the atlas.
 * The JSON takes its sizes from the slot rectangles and not from the regions, so shrinking a
 * region changes its sharpness but not its size on the figure. Packed regions share their index
 * with the slots throughout; sorting touches a separate list of indices. Motions become bone keys
 * through small helpers that spread values over the duration.
 */
#include "tools/assetgen/SkeletonWriter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tools/assetgen/ImageMaker.h"

namespace assetgen {

using nlohmann::ordered_json;

namespace {

// A region's place and size on the page in pixels, without the 2-pixel gap that the packing adds.
struct Packed {
    int x = 0, y = 0, w = 0, h = 0;
};

double round2(double v) {
    return std::round(v * 100.0) / 100.0;
}

// The bone a motion moves: the named one if the skeleton has it, else the first bone
// below the root, else the root.
std::string pickBone(const SkeletonSpec& s, std::initializer_list<const char*> names) {
    // The names form the outer loop, so their order decides and not the order of the bones: with
    // "body" and "main" both present, "body" wins if it is listed first.
    for (const char* n : names) {
        for (const auto& b : s.bones) {
            if (b.name == n) return b.name;
        }
    }
    // This reads the first bone without a check, so the skeleton needs at least one.
    return s.bones.size() > 1 ? s.bones[1].name : s.bones[0].name;
}

// Keys spread evenly from 0 to the duration.
ordered_json rotateKeys(double duration, std::initializer_list<double> angles) {
    ordered_json keys = ordered_json::array();
    size_t n = angles.size(), i = 0;
    for (double a : angles) {
        // Dividing by n - 1 puts the last key at the end, so at least two angles are needed. Five
        // angles over 1 second land at 0, 0.25, 0.5, 0.75 and 1.
        keys.push_back({{"time", round2(duration * i / (n - 1))}, {"angle", a}});
        ++i;
    }
    // Rounding could move the last key off the end, for example 1.234 to 1.23, so the exact
    // duration is put back.
    keys.back()["time"] = duration;
    return keys;
}

ordered_json xyKeys(double duration, std::initializer_list<std::pair<double, double>> values) {
    ordered_json keys = ordered_json::array();
    size_t n = values.size(), i = 0;
    for (auto [x, y] : values) {
        keys.push_back({{"time", round2(duration * i / (n - 1))}, {"x", x}, {"y", y}});
        ++i;
    }
    keys.back()["time"] = duration;
    return keys;
}

ordered_json animationJson(const SkeletonSpec& s, const AnimationSpec& a) {
    ordered_json bones = ordered_json::object();
    double d = a.duration;
    // A figure without the wanted bone still moves, because pickBone falls back to another one;
    // body and head may then be the same bone.
    const std::string body = pickBone(s, {"body", "torso", "main"});
    const std::string head = pickBone(s, {"head", "body", "main"});
    if (a.motion == "sway") {
        bones[body]["rotate"] = rotateKeys(d, {0, 3, 0, -3, 0});
    } else if (a.motion == "nod") {
        bones[head]["rotate"] = rotateKeys(d, {0, -8, 0, 5, 0});
    } else if (a.motion == "bounce") {
        bones[body]["translate"] = xyKeys(d, {{0, 0}, {0, 18}, {0, 0}, {0, 10}, {0, 0}});
    } else if (a.motion == "wave") {
        std::string arm = pickBone(s, {"arm_R", "arm_L", "hand", "body"});
        bones[arm]["rotate"] = rotateKeys(d, {0, 35, 5, 35, 0});
        bones[head]["rotate"] = rotateKeys(d, {0, 4, 0});
    } else if (a.motion == "shake") {
        bones[head]["rotate"] = rotateKeys(d, {0, -9, 9, -9, 9, 0});
    } else if (a.motion == "lie") {
        // Translation and rotation are separate timelines, so both survive even when body and head
        // are the same bone.
        bones[body]["translate"] = xyKeys(d, {{0, 0}, {0, 4}, {0, 0}});
        bones[head]["rotate"] = rotateKeys(d, {0, 2, 0});
    } else if (a.motion == "spin") {
        // Spine turns the shorter way between two rotation keys, so a single step from 0 to 360
        // would show no movement. Quarter turns keep the direction.
        bones[body]["rotate"] = rotateKeys(d, {0, 90, 180, 270, 360});
    } else if (a.motion == "ring") {
        // A swing takes about 0.06 seconds: a duration of 1 gives 16 steps and so 17 keys. The
        // first and last are upright, and those between alternate between 7 and -7 degrees.
        int n = std::max(2, static_cast<int>(d / 0.06));
        ordered_json keys = ordered_json::array();
        for (int i = 0; i <= n; ++i) {
            double angle = i == 0 || i == n ? 0 : (i % 2 ? 7 : -7);
            keys.push_back({{"time", i == n ? d : round2(d * i / n)}, {"angle", angle}});
        }
        bones[body]["rotate"] = keys;
    } else if (a.motion == "rise") {
        // Starts 60 units low, overshoots by 10 and settles in the setup pose.
        bones[body]["translate"] = xyKeys(d, {{0, -60}, {0, 10}, {0, 0}});
    } else {  // still: a breath, so the figure is not frozen but stays in place
        // A motion name that matches no branch above ends up here too.
        bones[body]["scale"] = xyKeys(d, {{1, 1}, {1.01, 1.01}, {1, 1}});
    }
    return ordered_json{{"bones", bones}};
}

}  // namespace

bool onFiguresRight(const SlotSpec& slot) {
    // The sum of both edges is twice the middle, so its sign is enough: edges -10 and 30 give 20,
    // which is right. A slot centred on 0 is not mirrored.
    return slot.rect[0] + slot.rect[2] > 0;
}

SkeletonFiles writeSkeleton(const SkeletonSpec& s, TextRenderer& text, const ArtStyle& style) {
    SkeletonFiles out;
    // World positions of the bones in the setup pose (translations only).
    std::map<std::string, std::pair<double, double>> world;
    // A parent has to stand before its children in the list, since a bone not yet seen would be
    // looked up as 0, 0.
    for (const auto& b : s.bones) {
        auto parent = b.parent.empty() ? std::pair<double, double>{0, 0} : world[b.parent];
        world[b.name] = {parent.first + b.x, parent.second + b.y};
    }

    // Shelf packing of one region per slot, tallest first.
    std::vector<size_t> order(s.slots.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::vector<Packed> packed(s.slots.size());
    for (size_t i = 0; i < s.slots.size(); ++i) {
        const auto& r = s.slots[i].rect;
        // Regions stay small enough that the page never outgrows 2048 pixels across.
        packed[i].w = std::clamp(static_cast<int>(std::lround((r[2] - r[0]) * s.regionScale)), 4, 1024);
        packed[i].h = std::clamp(static_cast<int>(std::lround((r[3] - r[1]) * s.regionScale)), 4, 1024);
    }
    // A skeleton of very many big slots draws its regions smaller, so one page of at most
    // 2048 x 4096 holds them all.
    double total = 0;
    // The 2 extra pixels are the gap to the next region. The test below doubles the sum to leave
    // room for the space that shelves waste.
    for (const auto& p : packed) total += static_cast<double>(p.w + 2) * (p.h + 2);
    if (total * 2 > 2048.0 * 4096.0) {
        // Both sides shrink by this factor, hence the root: a doubled area four times too large
        // gives 0.5.
        double f = std::sqrt(2048.0 * 4096.0 / (total * 2));
        for (auto& p : packed) {
            p.w = std::max(4, static_cast<int>(p.w * f));
            p.h = std::max(4, static_cast<int>(p.h * f));
        }
    }
    // With the tallest first, regions on a shelf differ little in height. The stable sort keeps
    // equal heights in slot order, so the layout is repeatable.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return packed[a].h > packed[b].h; });
    int pageW = 256;
    for (const auto& p : packed) pageW = std::max(pageW, p.w + 4);
    while (pageW < 2048) {
        long area = 0;
        for (const auto& p : packed) area += static_cast<long>(p.w + 2) * (p.h + 2);
        // The width doubles until a square page would be less than half full: an area of 40000 is
        // too much for 256 (65536) but fits 512.
        if (area * 2 < static_cast<long>(pageW) * pageW) break;
        pageW *= 2;
    }
    int x = 2, y = 2, shelf = 0;
    for (size_t i : order) {
        // The 2 is the right margin. On a page 256 wide, regions of 100 start at 2 and 104; a
        // third would end at 306, so it opens a new shelf below the tallest region of this one.
        if (x + packed[i].w + 2 > pageW) {
            x = 2;
            y += shelf + 2;
            shelf = 0;
        }
        packed[i].x = x;
        packed[i].y = y;
        x += packed[i].w + 2;
        shelf = std::max(shelf, packed[i].h);
    }
    // The height is the next power of two that holds the last shelf and its margin: 300 pixels
    // become 512.
    int pageH = 16;
    while (pageH < y + shelf + 2) pageH *= 2;
    out.page = Canvas(pageW, pageH);
    for (size_t i = 0; i < s.slots.size(); ++i) {
        const Packed& p = packed[i];
        renderLook(out.page, s.slots[i].look, static_cast<float>(p.x), static_cast<float>(p.y),
                   static_cast<float>(p.x + p.w), static_cast<float>(p.y + p.h), text, style,
                   onFiguresRight(s.slots[i]));
    }

    std::ostringstream atlas;
    // In this text format a blank line opens a page. Original size equal to size and offset 0 tell
    // the reader that no empty border was trimmed.
    atlas << "\n"
          << s.name << ".png\n"
          << "size: " << pageW << "," << pageH << "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (size_t i = 0; i < s.slots.size(); ++i) {
        const Packed& p = packed[i];
        atlas << s.slots[i].name << "\n  rotate: false\n  xy: " << p.x << ", " << p.y << "\n  size: " << p.w
              << ", " << p.h << "\n  orig: " << p.w << ", " << p.h << "\n  offset: 0, 0\n  index: -1\n";
    }
    out.atlas = atlas.str();

    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const auto& sl : s.slots) {
        minX = std::min(minX, sl.rect[0]);
        minY = std::min(minY, sl.rect[1]);
        maxX = std::max(maxX, sl.rect[2]);
        maxY = std::max(maxY, sl.rect[3]);
    }
    ordered_json j;
    j["skeleton"] = {{"hash", "nuvelorima-" + s.name},
                     {"spine", "3.8.99"},
                     {"x", round2(minX)},
                     {"y", round2(minY)},
                     {"width", round2(maxX - minX)},
                     {"height", round2(maxY - minY)},
                     {"images", "./images/"},
                     {"audio", ""}};
    ordered_json bones = ordered_json::array();
    for (const auto& b : s.bones) {
        ordered_json bj{{"name", b.name}};
        // A missing parent marks the root, and a missing x or y reads as 0 in Spine, so these are
        // left out.
        if (!b.parent.empty()) bj["parent"] = b.parent;
        if (b.x != 0) bj["x"] = round2(b.x);
        if (b.y != 0) bj["y"] = round2(b.y);
        bones.push_back(bj);
    }
    j["bones"] = bones;
    ordered_json slots = ordered_json::array();
    ordered_json attachments = ordered_json::object();
    for (const auto& sl : s.slots) {
        ordered_json sj{{"name", sl.name}, {"bone", sl.bone}};
        // A hidden slot starts without a picture, but its attachment is still written to the skin
        // below, so it can be shown later.
        if (!sl.hidden) sj["attachment"] = sl.name;
        slots.push_back(sj);
        auto [bx, by] = world[sl.bone];
        // Attachments are placed relative to their bone. As the setup pose has translations alone,
        // subtraction is enough: edges 10 and 30 on a bone at 15 give x = 5.
        double cx = (sl.rect[0] + sl.rect[2]) / 2, cy = (sl.rect[1] + sl.rect[3]) / 2;
        attachments[sl.name][sl.name] = {{"x", round2(cx - bx)},
                                         {"y", round2(cy - by)},
                                         {"width", round2(sl.rect[2] - sl.rect[0])},
                                         {"height", round2(sl.rect[3] - sl.rect[1])}};
    }
    j["slots"] = slots;
    j["skins"] = ordered_json::array({{{"name", "default"}, {"attachments", attachments}}});
    ordered_json anims = ordered_json::object();
    for (const auto& a : s.animations) anims[a.name] = animationJson(s, a);
    j["animations"] = anims;
    out.json = j.dump(1, '\t') + "\n";
    return out;
}

}  // namespace assetgen
