/*
 * Builds the synthetic scene that the engine and render benchmarks measure: a background, a grid
 * of overlapping small sprites, some of them moving forever, and one looping skeleton on top.
 * Scale, angle, opacity, depth and picture all derive from the sprite's index, with no randomness,
 * so equal arguments lay out the same scene and runs stay comparable. The caller receives the
 * scene not yet running, and the optional counts describe what was put in it.
 */
#include "bench/SpriteField.h"

#include <algorithm>
#include <string>

#include "engine/actions/MoveActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TransformActions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace bench {

namespace {

constexpr int kMoving = 20;
constexpr int kColumns = 13;

// Index 30 gives k = 6 and so MainScreen_Objects_7.png; k = 12 starts the tiles at
// LevelScreen_Item_1.png.
std::string imageFor(int i) {
    // Half small props, half level tiles: two dozen textures, as a scene has.
    int k = i % 24;
    return k < 12 ? "MainScreen_Objects_" + std::to_string(k + 1) + ".png"
                  : "LevelScreen_Item_" + std::to_string(k - 11) + ".png";
}

}  // namespace

stage::Scene* createSpriteField(SpriteFieldCounts* counts, int sprites) {
    stage::Scene* scene = stage::Scene::create();
    stage::Layer* layer = stage::Layer::create();
    layer->setName("SpriteField");
    scene->addChild(layer);

    stage::Sprite* background = stage::Sprite::create("MainScreen_Bg_Ipad.png");
    background->setPosition({384, 512});
    layer->addChild(background, -1);

    const int others = std::max(sprites, 2) - 1;  // the background is one
    // Rounds up so that a partly filled last row counts: 99 sprites need 8 rows of 13.
    const int rows = (others + kColumns - 1) / kColumns;
    const int movingEvery = others / kMoving;
    int moving = 0;
    for (int i = 0; i < others; ++i) {
        stage::Sprite* sprite = stage::Sprite::create(imageFor(i));
        const int col = i % kColumns, row = i / kColumns;
        sprite->setPosition({30.0f + 708.0f * float(col) / float(kColumns - 1),
                             40.0f + 944.0f * float(row) / float(rows - 1)});
        sprite->setScale(0.35f + 0.05f * float(i % 5));
        // 37 shares no factor with 360, so no angle repeats within 360 sprites.
        sprite->setRotation(float((i * 37) % 360));
        if (i % 3 == 0) sprite->setOpacity(180);
        layer->addChild(sprite, i % 4);
        // The cap matters when the division leaves a remainder: 99 / 20 steps by 4, which would
        // match 25 sprites.
        if (i % movingEvery == 0 && moving < kMoving) {
            if (moving % 2 == 0) {
                // Paired with its reverse, the move ends where it began, so sprites don't drift
                // however long a benchmark runs.
                auto* there = stage::MoveBy::create(1.0f, {40, 0});
                sprite->runAction(
                    stage::RepeatForever::create(stage::Sequence::create(there, there->reverse())));
            } else {
                sprite->runAction(stage::RepeatForever::create(stage::RotateBy::create(2.0f, 360)));
            }
            ++moving;
        }
    }

    stage::SkeletonAnimation* kiroan =
        stage::SkeletonAnimation::createWithJsonFile("Kiroan.json", "Kiroan.atlas");
    kiroan->setPosition({384, 120});
    kiroan->setScale(0.8f);
    kiroan->setAnimation(0, "Idle", true);
    layer->addChild(kiroan, 10);

    // The skeleton's own animation is not included in the actions count.
    if (counts) {
        counts->sprites = others + 1;
        counts->actions = moving;
        counts->skeletons = kiroan->isEmpty() ? 0 : 1;
    }
    return scene;
}

}  // namespace bench
