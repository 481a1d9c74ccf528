/*
 * Reads the window size once, in init(); the layer then keeps that size until setContentSize() is
 * called.
 */
#include "engine/scene/Layer.h"

#include "engine/core/Create.h"
#include "engine/runtime/Director.h"

namespace stage {

Layer* Layer::create() {
    return finishCreate(new Layer());
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace stage
