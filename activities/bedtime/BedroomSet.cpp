/*
 * Builds the bedroom that the bedtime scenes share. build adds the objects to the caller's scene
 * from back to front and returns a set of pointers, which the scene keeps to test touches and to
 * move or hide things. createLyingGirl is separate and is called after build, so at the same z she
 * is drawn over the bed.
 */
#include "activities/bedtime/BedroomSet.h"

#include "app/Globals.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TransformActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "toolkit/DesignScale.h"
#include "toolkit/SceneHelpers.h"

using namespace stage;

BedroomSet BedroomSet::build(Node* scene, const Look& look) {
    BedroomSet set;
    set.curtain = createSprite(scene, "ST_Curtain.png", Vec2(look.curtainX, 736), 0);
    set.teddy = createSprite(scene, "ST_taddy.png", Vec2(566, 582), 0);
    set.wallClock = createSprite(scene, "ST_clock.png", Vec2(624, 592), 0);

    set.alarmClock = SkeletonAnimation::createWithJsonFile("Alarm_clock.json", "Alarm_clock.atlas", 1.0f);
    set.alarmClock->setPosition(designPosition(624, 548));
    set.alarmClock->setScale(0.35f);
    // At a fifth of the speed, a 1 s loop takes 5 s.
    set.alarmClock->setTimeScale(0.2f);
    set.alarmClock->setAnimation(1, look.clockAnimation, true);
    scene->addChild(set.alarmClock, 0);

    // Added after the curtain, teddy and clocks so that it is drawn over them.
    set.roomFront = createSprite(scene, "Cleaning_Bg_Ipad_2.png", winCenter(), 0);
    set.bed = createSprite(scene, "ST_sitting_on_bed.png", Vec2(709, 491), 0);
    set.bedSheet = createSprite(scene, "ST_sitting-on-bedsheet.png", Vec2(363, 298), 0);

    set.chain = createSprite(scene, "ST_winchain.png", Vec2(69, 1047 + I5_Height), 0);
    set.chain->setAnchorPoint(Vec2(0.5f, 0.8f));
    // The first turn goes from 0 to -4; after that the chain swings between 4 and -4, 8 degrees a
    // second, about a point near its top.
    set.chain->runAction(
        RepeatForever::create(Sequence::create(RotateTo::create(1.0f, -4), RotateTo::create(1.0f, 4))));

    set.lamp = createSprite(scene, "ST_lamp.png", Vec2(664, 937), 0);
    set.lampLight = createSprite(scene, "ST_ray.png", Vec2(629, 588), 0);
    set.lampLight->setVisible(look.lampLightShown);
    return set;
}

SkeletonAnimation* BedroomSet::createLyingGirl(Node* parent, int z, const std::string& animation) {
    auto* girl = SkeletonAnimation::createWithJsonFile("Sleep_View.json", "Sleep_View.atlas", 1.0f);
    girl->setPosition(designPosition(667, 226));
    girl->setScale(0.8f);
    girl->setAnimation(1, animation, true);
    parent->addChild(girl, z);
    return girl;
}
