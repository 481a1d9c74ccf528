// Texture atlases as Spine exports them, and every region's corner UVs.
#include "engine/skeleton/SkeletonAtlas.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::freshLog();
    stage::SkeletonAtlas atlas;
    std::string error;
    if (atlas.parse(fuzz::text(data, size), &error)) {
        stage::Vec2 corners[4];
        for (const stage::SkeletonAtlasRegion& region : atlas.regions()) {
            region.cornerUVs(corners);
            (void)atlas.findRegion(region.name);
        }
    }
    return 0;
}
