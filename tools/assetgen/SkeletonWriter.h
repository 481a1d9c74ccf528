#pragma once
#include <string>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Drawings.h"
#include "tools/assetgen/Manifest.h"
#include "tools/assetgen/TextRenderer.h"

namespace assetgen {

// A skeleton as three files: Spine 3.8 JSON, its libGDX text atlas, and the atlas page.
struct SkeletonFiles {
    std::string json;
    std::string atlas;
    Canvas page{1, 1};
};

// Whether a slot lies on the right of the figure's middle (x = 0 in the setup pose): its
// picture is drawn mirrored, so that a hand's thumb points to the middle from either side.
bool onFiguresRight(const SlotSpec& slot);

// One region per slot, packed on one page; every animation keys bones only (rotate,
// translate, scale) and its last key sits at its duration.
SkeletonFiles writeSkeleton(const SkeletonSpec& spec, TextRenderer& text, const ArtStyle& style = {});

}  // namespace assetgen
