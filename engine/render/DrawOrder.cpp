/*
 * Flattens a node tree into draw entries: a depth-first walk hands each node's transform and clip
 * down to its children, then one sort applies global z.
 */
#include "engine/render/DrawOrder.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace stage {

namespace {

Rect intersect(const Rect& a, const Rect& b) {
    float minX = std::max(a.getMinX(), b.getMinX());
    float minY = std::max(a.getMinY(), b.getMinY());
    float maxX = std::min(a.getMaxX(), b.getMaxX());
    float maxY = std::min(a.getMaxY(), b.getMaxY());
    // Rectangles that do not overlap give a size of 0, not a negative one.
    return {minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY)};
}

void visit(Node* node, const AffineTransform& parentWorld, bool clipped, const Rect& clip, bool includeHidden,
           std::vector<DrawEntry>& out) {
    if (!includeHidden && !node->isVisible()) return;
    AffineTransform world = parentWorld * node->getNodeToParentTransform();

    bool childClipped = clipped;
    Rect childClip = clip;
    Rect own;
    if (node->clipsChildren(&own)) {
        // Nested clips only shrink: a child shows where all its clipping ancestors overlap.
        childClip = clipped ? intersect(clip, own) : own;
        childClipped = true;
    }

    const std::vector<Node*>& children = node->getChildren();
    size_t i = 0;
    // This split relies on the children being sorted by local z already; the walk does not sort
    // them.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        visit(children[i], world, childClipped, childClip, includeHidden, out);
    // The node gets its ancestors' clip, not its own, which binds only its children.
    out.push_back({node, world, clipped, clip});
    for (; i < children.size(); ++i) visit(children[i], world, childClipped, childClip, includeHidden, out);
}

}  // namespace

std::vector<DrawEntry> collectDrawOrder(Node* root, bool includeHidden) {
    std::vector<DrawEntry> out;
    if (!root) return out;
    visit(root, AffineTransform::identity(), false, Rect{}, includeHidden, out);
    // The sort must be stable: nodes of equal global z keep the order of the walk.
    std::stable_sort(out.begin(), out.end(), [](const DrawEntry& a, const DrawEntry& b) {
        return a.node->getGlobalZOrder() < b.node->getGlobalZOrder();
    });
    return out;
}

}  // namespace stage
