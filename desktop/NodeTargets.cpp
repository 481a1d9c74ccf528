/*
 * Turns the target of a replay step, given as a literal point, an image or a skeleton bone, into a
 * position in design units. Images are searched by bare file name in the node list the caller
 * supplies, while bones are left to a locator that may be absent. A target that cannot be found
 * gives no point, and the reason goes to `why`.
 */
#include "desktop/NodeTargets.h"

namespace desktop {

std::string imageFileName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

const NodeView* findVisibleNode(const std::vector<NodeView>& nodes, const std::string& file, int k) {
    std::string wanted = imageFileName(file);
    int seen = 0;
    for (const NodeView& n : nodes) {
        // Hidden nodes do not advance the count, which starts at 1: with one hidden and two
        // visible copies of a picture, k = 2 gives the second visible one, and k = 0 finds
        // nothing.
        if (!n.visible || n.image.empty() || imageFileName(n.image) != wanted) continue;
        if (++seen == k) return &n;
    }
    return nullptr;
}

std::optional<stage::Vec2> resolvePoint(const ReplayPoint& point, const std::vector<NodeView>& nodes,
                                        BoneLocator* bones, std::string* why) {
    switch (point.kind) {
        case ReplayPoint::Kind::Literal:
            return point.position;
        case ReplayPoint::Kind::Image: {
            const NodeView* n = findVisibleNode(nodes, point.file, point.index);
            if (!n) {
                // A second pass for the message alone: it counts hidden copies too, so a log
                // reader can tell a hidden target from a missing one.
                int any = 0, visible = 0;
                for (const NodeView& v : nodes) {
                    if (imageFileName(v.image) != imageFileName(point.file)) continue;
                    ++any;
                    if (v.visible) ++visible;
                }
                *why = "no visible node #" + std::to_string(point.index) + " drawn with \"" + point.file +
                       "\" (" + std::to_string(visible) + " visible, " + std::to_string(any - visible) +
                       " hidden)";
                return std::nullopt;
            }
            return n->box.center() + point.offset;
        }
        case ReplayPoint::Kind::Bone: {
            std::optional<stage::Vec2> p = bones ? bones->findBone(point.file, point.bone) : std::nullopt;
            if (!p) {
                *why = bones ? "no bone \"" + point.bone + "\" in a visible skeleton \"" + point.file + "\""
                             : "skeleton bones cannot be looked up in this build";
                return std::nullopt;
            }
            return *p + point.offset;
        }
    }
    return std::nullopt;
}

}  // namespace desktop
