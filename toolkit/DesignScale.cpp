/*
 * Asks the director for the window size on each call and stores nothing, so results follow the
 * current window, while nodes already scaled keep their scale until the rule is applied again.
 */
#include "toolkit/DesignScale.h"

#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"

stage::Size winSize() {
    return stage::Director::getInstance()->getWinSize();
}

stage::Vec2 winCenter() {
    stage::Size s = winSize();
    return {s.width / 2, s.height / 2};
}

float designScaleX() {
    stage::Size s = winSize();
    // A 1536 × 1024 window is wider than tall, so this gives 1536 / 1024 = 1.5; a square window
    // divides by 1024 on both axes.
    return s.width / (s.width < s.height ? 768.0f : 1024.0f);
}

float designScaleY() {
    stage::Size s = winSize();
    return s.height / (s.width > s.height ? 768.0f : 1024.0f);
}

float designScaleMean() {
    return (designScaleX() + designScaleY()) / 2;
}

stage::Vec2 designPosition(float x, float y) {
    return {designScaleX() * x, designScaleY() * y};
}

stage::Size designSize(float w, float h) {
    return stage::Size(w * designScaleX(), h * designScaleY());
}

stage::Rect designRect(float x, float y, float w, float h) {
    return stage::Rect(designPosition(x, y), designSize(w, h));
}

void applyBackgroundRule(stage::Node* node) {
    if (!node) return;
    node->setScaleX(designScaleX());
    node->setScaleY(designScaleY());
}
