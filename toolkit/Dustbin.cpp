/*
 * Slides the dustbin by running actions on body and lid, whose running actions are the only record
 * of motion. addTo comes first, since it creates the sprites and fixes both end points in scaled
 * coordinates. Entry and exit each stop the other's pending actions before starting their own, so
 * either can interrupt the other midway.
 */
#include "toolkit/Dustbin.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TransformActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Sprite.h"
#include "toolkit/DesignScale.h"
#include "toolkit/SceneHelpers.h"

void Dustbin::addTo(stage::Node* parent, int z, const stage::Vec2& arrival) {
    m_arrival = designPosition(arrival.x, arrival.y);
    m_parked = designPosition(900, 204);
    body = createSprite(parent, "Cleaning_Dustbin_2.png", m_parked, z);
    if (!body) return;
    const stage::Size& size = body->getContentSize();
    const stage::Vec2 middle(size.width / 2, size.height / 2);
    lid = createSprite(body, "Cleaning_Dustbin_3.png", stage::Vec2(187, 207), 3);
    if (lid) lid->setAnchorPoint(stage::Vec2(0.8f, 0.5f));
    front = createSprite(body, "Cleaning_Dustbin_4.png", middle, 2);
    back = createSprite(body, "Cleaning_Dustbin_1.png", middle, -1);
}

void Dustbin::playSound(const char* file) {
    stage::AudioEngine& audio = stage::AudioEngine::instance();
    audio.stopEffect(soundId);
    soundId = audio.playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void Dustbin::EntryDustbin() {
    if (!body || !lid) return;
    playSound("OBJECT IN.mp3");
    body->stopAllActions();
    lid->stopAllActions();
    // The opening turn is relative, so it has to start from 0: a lid stopped at 40 degrees would
    // otherwise end at 130.
    lid->setRotation(0);
    body->runAction(stage::EaseBackInOut::create(stage::MoveTo::create(0.5f, m_arrival)));
    lid->runAction(stage::Sequence::create(
        stage::DelayTime::create(0.5f), stage::CallFunc::create([this] {
            // Bypasses playSound so the arrival sound is not cut off; soundId then refers to this
            // newer sound.
            soundId = stage::AudioEngine::instance().playEffect("dustbin open.mp3", false, 1.0f, 0.0f, 1.0f);
        }),
        stage::EaseBounceInOut::create(stage::RotateBy::create(0.3f, 90))));
}

void Dustbin::ExitDustbin() {
    if (!body || !lid) return;
    playSound("dustbin close.mp3");
    body->stopAllActions();
    // A lid still waiting to open (the piece let go within 0.5 s) must not open
    // on the way out.
    lid->stopAllActions();
    body->runAction(stage::Sequence::create(
        stage::DelayTime::create(0.3f), stage::CallFunc::create([this] { playSound("OBJECT OUT.mp3"); }),
        stage::EaseBackInOut::create(stage::MoveTo::create(0.5f, m_parked))));
    // An absolute turn, so the lid closes from whatever angle it was stopped at.
    lid->runAction(stage::EaseBounceInOut::create(stage::RotateTo::create(0.3f, 0)));
}

bool Dustbin::isMoving() const {
    // Counts the body's actions alone: true for 0.5 s on entry, though the lid turns 0.3 s longer,
    // and for 0.3 + 0.5 = 0.8 s on exit.
    return body && body->getNumberOfRunningActions() > 0;
}

void Dustbin::coverDrop(bool over) {
    for (stage::Sprite* part : {lid, front}) {
        if (part) part->setGlobalZOrder(over ? 1 : 0);
    }
}
