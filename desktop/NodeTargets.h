#pragma once
#include <optional>
#include <string>
#include <vector>

#include "desktop/ReplayScript.h"
#include "engine/core/Geometry.h"

namespace desktop {

// One node of the running scene as a replay sees it, in draw order.
struct NodeView {
    std::string image;     // file name of the image it draws (no folder); empty for none
    bool visible = false;  // the node and all its ancestors have their visible flag set
    stage::Rect box;       // bounding box in window design units
};

// Finds skeleton bones; filled once skeletons are drawn by the engine.
class BoneLocator {
public:
    virtual ~BoneLocator() = default;
    // Window design position of `bone` in the first visible skeleton made from `file`.
    virtual std::optional<stage::Vec2> findBone(const std::string& file, const std::string& bone) = 0;
};

// The file name without its folder: targets name images as the game does.
std::string imageFileName(const std::string& path);

// The k-th visible node drawing `file` (a file name, or a path ending in it), counted in draw order.
const NodeView* findVisibleNode(const std::vector<NodeView>& nodes, const std::string& file, int k);

// Resolves a replay point to design coordinates. nullopt and `why` when the
// target is not on screen.
std::optional<stage::Vec2> resolvePoint(const ReplayPoint& point, const std::vector<NodeView>& nodes,
                                        BoneLocator* bones, std::string* why);

}  // namespace desktop
