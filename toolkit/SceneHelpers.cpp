/*
 * Creates scaled sprites and labels, gives sound and scale feedback, and tests touches against
 * objects. The shorter createSprite overloads end in the one that takes z, so the scale and parent
 * rules live there alone. The two scale effects work from designScaleMean() and not from the
 * node's own scale.
 */
#include "toolkit/SceneHelpers.h"

#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TransformActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/EventLog.h"
#include "engine/core/Random.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "toolkit/DesignScale.h"

using stage::Node;

stage::Sprite* createSprite(Node* parent, const std::string& file, const stage::Vec2& position, int z) {
    stage::Sprite* sprite = stage::Sprite::create(file);
    if (!sprite) return nullptr;
    sprite->setPosition(position);
    // Without a parent the sprite is still returned, unscaled and attached to nothing, so the
    // caller can't take a non-null result as proof that it is on screen.
    if (!parent) {
        stage::logError("createSprite", file + " has no parent");
        return sprite;
    }
    // Children inherit their parent's scale. Scaling under a sprite that already has the design
    // scale would apply it twice: 1.5 would become 2.25.
    if (dynamic_cast<stage::Layer*>(parent)) {
        sprite->setScaleX(designScaleX());
        sprite->setScaleY(designScaleY());
    }
    parent->addChild(sprite, z);
    return sprite;
}

stage::Sprite* createSprite(Node* parent, const std::string& file, const stage::Vec2& position) {
    return createSprite(parent, file, position, 0);
}

stage::Sprite* createSprite(Node* parent, const std::string& file, float x, float y) {
    return createSprite(parent, file, stage::Vec2(x, y), 0);
}

stage::Label* createLabel(Node* parent, const std::string& text, const std::string& fontFile, float x,
                          float y, float fontSize, const stage::Color4B& color, int tag) {
    stage::Label* label = stage::Label::createWithTTF(text, fontFile, fontSize);
    if (!label) return nullptr;
    label->setAnchorPoint(stage::Vec2(0.5f, 0.7f));
    label->setPosition(x, y);
    label->setScaleX(designScaleX());
    label->setScaleY(designScaleY());
    label->setTextColor(color);
    label->setTag(tag);
    // The label is fully set up by now, so one without a parent comes back scaled and tagged, only
    // not added.
    if (parent) {
        parent->addChild(label, 1);
    } else {
        stage::logError("createLabel", "\"" + text + "\" has no parent");
    }
    return label;
}

namespace {
void playOnce(const char* file) {
    stage::AudioEngine::instance().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}
}  // namespace

void addSparkle(stage::Node* parent, const stage::Vec2& position) {
    if (!parent) {
        stage::logError("scene helpers", "a sparkle without a parent is skipped");
        return;
    }
    stage::ParticleSystem* sparkle = stage::ParticleSystem::create("ToolCompleteParticle.plist");
    sparkle->setPosition(position);
    parent->addChild(sparkle, 100);
    // The mask keeps the low two bits, 0 to 3, and adding 1 matches the file numbers: a draw of 6
    // gives 2, then "tap sparkle 3.mp3".
    const unsigned which = (stage::random32() & 3u) + 1;
    stage::AudioEngine::instance().playEffect("tap sparkle " + std::to_string(which) + ".mp3");
}

void TapSound() {
    playOnce("Other button.mp3");
}

void TapButtonSound() {
    playOnce("common pick.mp3");
}

void PutSound() {
    playOnce("common put.mp3");
}

void TapEffect(Node* node) {
    if (!node) return;
    const float s = designScaleMean();
    // With s = 1 the node goes to 1 by 1.1, then 1.1 by 1, then 1 by 1. It ends at the mean scale
    // whatever scale it had before, so a node with a scale of its own loses it.
    node->runAction(stage::Sequence::create(stage::ScaleTo::create(0.2f, s, 1.1f * s),
                                            stage::ScaleTo::create(0.2f, 1.1f * s, s),
                                            stage::ScaleTo::create(0.2f, s)));
}

void ScaleInOutEffect(Node* node) {
    if (!node) return;
    const float s = designScaleMean();
    auto* pulse = stage::RepeatForever::create(
        stage::Sequence::create(stage::ScaleTo::create(0.2f, 1.1f * s), stage::ScaleTo::create(0.2f, s)));
    // The tag must match kScaleInOutTag, because callers stop the pulse by it. Nothing here puts
    // the scale back afterwards.
    pulse->setTag(kScaleInOutTag);
    node->runAction(pulse);
}

bool isObjectIntersect(const stage::Vec2& point, Node* object, Node* space) {
    if (!object || !space) return false;
    Node* parent = object->getParent();
    // A bounding box is in the parent's coordinates, so it can be compared with the point directly
    // only in this case.
    if (space == parent) return object->getBoundingBox().containsPoint(point);

    // A position is relative to the parent, so the parent converts it, not the object. Without a
    // parent it is taken as a world position.
    stage::Vec2 world = parent ? parent->convertToWorldSpace(object->getPosition()) : object->getPosition();
    stage::Vec2 p = space->convertToNodeSpace(world);
    const stage::Size& size = object->getContentSize();
    // A 100 by 60 object carried to (200, 150) gives x from 150 to 250 and y from 120 to 180.
    stage::Rect box(p.x - size.width / 2, p.y - size.height / 2, size.width, size.height);
    return box.containsPoint(point);
}

std::optional<size_t> randomIndex(size_t count) {
    if (count == 0) return std::nullopt;
    // The remainder is always below count: a draw of 10 with 4 entries gives index 2.
    return static_cast<size_t>(stage::random32() % count);
}
