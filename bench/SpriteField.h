#pragma once

namespace stage {
class Scene;
}

namespace bench {

// What a busy game screen holds, built from the placeholder art: a full-window
// background and 299 sprites (or `sprites` − 1) of two dozen images (scaled,
// turned, some translucent, in four z layers), 20 of them moving or turning
// for ever, and the Kiroan skeleton playing its idle loop.
struct SpriteFieldCounts {
    int sprites = 0;
    int actions = 0;
    int skeletons = 0;
};

stage::Scene* createSpriteField(SpriteFieldCounts* counts = nullptr, int sprites = 300);

}  // namespace bench
