#include "toolkit/HintAnimation.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/AppearanceActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TransformActions.h"
#include "engine/core/Create.h"
#include "engine/scene/Sprite.h"
#include "toolkit/ArtAhead.h"
#include "toolkit/DesignScale.h"

using namespace stage;

namespace {
// Far off screen until a hint needs the sprite.
const Vec2 kOffScreen(1000000, 1000000);
const Vec2 kHidden(10000, 100000);
constexpr const char* kHand = "Indication_Hand.png";
constexpr const char* kMarker = "Indication.png";
}  // namespace

void HintAnimation::askForArtAhead(ArtAhead& art) {
    art.addPicture(kHand);
    art.addPicture(kMarker);
}

HintAnimation* HintAnimation::create() {
    return finishCreate(new HintAnimation());
}

bool HintAnimation::init() {
    if (!Layer::init()) return false;
    const float s = designScaleMean();
    m_hand = Sprite::create(kHand);
    m_marker = Sprite::create(kMarker);
    for (Sprite* sprite : {m_hand, m_marker}) {
        sprite->setScale(s);
        sprite->setPosition(kOffScreen);
        sprite->setOpacity(0);
        addChild(sprite);
    }
    return true;
}

void HintAnimation::prepareHand() {
    m_hand->stopAllActions();
    m_hand->setRotation(0);
    // A delayed blink cut short during its delay leaves the hand at scale 0, and
    // nothing else would ever give it a size again: the next hint would run unseen.
    // It gets the scale that delay would have given it.
    if (m_hand->getScaleX() == 0 && m_hand->getScaleY() == 0) {
        m_hand->setScaleX(designScaleX());
        m_hand->setScaleY(designScaleY());
    }
}

void HintAnimation::startBlink() {
    m_hand->runAction(RepeatForever::create(Sequence::create(
        FadeIn::create(0.5f), DelayTime::create(0.5f), FadeOut::create(0.3f), DelayTime::create(0.2f))));
}

void HintAnimation::BlinkHint(const Vec2& p) {
    prepareHand();
    m_hand->setVisible(true);
    m_hand->setPosition(p);
    startBlink();
}

void HintAnimation::BlinkHint(const Vec2& p, float delay) {
    prepareHand();
    // Scale 0 hides the hand while the blink already runs; it appears after the delay.
    m_hand->setScale(0);
    Sprite* hand = m_hand;
    m_hand->runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([hand] {
                                           hand->setScaleX(designScaleX());
                                           hand->setScaleY(designScaleY());
                                       })));
    m_hand->setVisible(true);
    m_hand->setPosition(p);
    startBlink();
}

void HintAnimation::OneWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int count,
                                        float duration) {
    // 50 design units put the fingertip of the picture, not its centre, on the path.
    const float dx = 50 * designScaleX();
    const Vec2 start(x1 + dx, y1);
    prepareHand();
    // Shown here too: a glide cut short while its hand was hidden between two
    // passes would otherwise leave the whole first pass of this one unseen.
    m_hand->setVisible(true);
    m_hand->setPosition(start);
    Sprite* hand = m_hand;
    auto* pass = Sequence::create(MoveTo::create(duration, Vec2(x2 + dx, y2)), Hide::create(),
                                  Place::create(start), DelayTime::create(0.2f), Show::create());
    m_hand->runAction(Sequence::create(DelayTime::create(delay),
                                       CallFunc::create([hand] { hand->setOpacity(255); }),
                                       Repeat::create(pass, static_cast<unsigned>(count))));
}

void HintAnimation::TwoWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int count,
                                        float duration) {
    prepareHand();
    m_hand->setVisible(true);
    m_hand->setPosition(x1, y1);
    Sprite* hand = m_hand;
    auto* pass =
        Sequence::create(MoveTo::create(duration, Vec2(x2, y2)), MoveTo::create(duration, Vec2(x1, y1)));
    m_hand->runAction(Sequence::create(DelayTime::create(delay),
                                       CallFunc::create([hand] { hand->setOpacity(255); }),
                                       Repeat::create(pass, static_cast<unsigned>(count))));
}

void HintAnimation::pulseMarker(const Vec2& p, float delay, float large, float small) {
    const float s = designScaleMean();
    m_marker->setScale(s);
    m_marker->stopAllActions();
    m_marker->setLocalZOrder(100000);
    Sprite* marker = m_marker;
    m_marker->runAction(
        Sequence::create(DelayTime::create(delay), FadeTo::create(0.01f, 255),
                         CallFunc::create([marker, large, s] { marker->setScale(large * s); })));
    m_marker->setVisible(true);
    m_marker->setPosition(p);
    m_marker->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, small * s), DelayTime::create(0.01f),
                                               ScaleTo::create(0.5f, large * s), DelayTime::create(0.01f))));
}

void HintAnimation::RoundHint(const Vec2& p, float delay) {
    pulseMarker(p, delay, 0.8f, 0.3f);
}

void HintAnimation::RoundHint_small(const Vec2& p, float delay) {
    pulseMarker(p, delay, 0.4f, 0.1f);
}

void HintAnimation::HideHint() {
    m_hand->stopAllActions();
    m_hand->setPosition(kHidden);
    m_hand->setOpacity(0);
    HideRoundHint();
}

void HintAnimation::HideRoundHint() {
    m_marker->stopAllActions();
    m_marker->setPosition(kHidden);
    m_marker->setOpacity(0);
}
