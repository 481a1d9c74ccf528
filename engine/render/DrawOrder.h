#pragma once
#include <vector>

#include "engine/core/Geometry.h"

namespace stage {

class Node;

// A node as the frame visits it: its node-to-window transform and the scissor
// its clipping ancestors impose.
struct DrawEntry {
    Node* node = nullptr;
    AffineTransform toWorld;
    bool clipped = false;
    Rect clip;
};

// The nodes of a tree in drawing order: children with negative local z before
// their parent, the rest after it, equal z in insertion order; then stably
// sorted by global z, which overrides the tree order. Hidden subtrees are left
// out unless includeHidden (the event dispatcher ranks listeners of hidden
// nodes too).
std::vector<DrawEntry> collectDrawOrder(Node* root, bool includeHidden);

}  // namespace stage
