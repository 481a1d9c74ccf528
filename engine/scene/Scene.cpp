/*
 * Sizes a new scene to the director's window; ignoring the anchor for position lets it pivot about
 * its centre without shifting.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Create.h"
#include "engine/runtime/Director.h"

namespace stage {

Scene* Scene::create() {
    return finishCreate(new Scene());
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace stage
