#pragma once
#include <string>

namespace stage {
class Node;
class SkeletonAnimation;
class Sprite;
}  // namespace stage

// The girl's bedroom that every bedtime and waking scene stands in: ten
// objects added to the scene at z 0 in a fixed order (so they draw in that
// order), after the scene's background and before the scene's own objects.
// The scenes differ only in where the curtain hangs, what the alarm clock
// plays and whether the lamp shines.
class BedroomSet {
public:
    struct Look {
        float curtainX = 108;                 // 108 by day (curtain open), 278 at night
        std::string clockAnimation = "Idle";  // "Idle" or "Idle2", looping on track 1
        bool lampLightShown = false;
    };

    // Builds the ten objects on `scene` (a layer, so the sprites take the scale rule).
    static BedroomSet build(stage::Node* scene, const Look& look);

    // The girl lying in bed ("Sleep_View"), added to `parent` at `z`, playing
    // `animation` looping on track 1, the track all her animations use.
    static stage::SkeletonAnimation* createLyingGirl(stage::Node* parent, int z,
                                                     const std::string& animation);

    stage::Sprite* curtain = nullptr;
    stage::Sprite* teddy = nullptr;
    stage::Sprite* wallClock = nullptr;
    stage::SkeletonAnimation* alarmClock = nullptr;
    stage::Sprite* roomFront = nullptr;
    stage::Sprite* bed = nullptr;
    stage::Sprite* bedSheet = nullptr;
    stage::Sprite* chain = nullptr;
    stage::Sprite* lamp = nullptr;
    stage::Sprite* lampLight = nullptr;
};
