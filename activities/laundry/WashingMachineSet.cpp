/*
 * Assembles the washing corner on a scene and hands back its sprites as one set of pointers. The
 * same call gives the scene its boy and idle list, which washingMachineIdle reads, so build comes
 * before the idle loop. Opening and closing the door share one helper and differ in the frame
 * order alone.
 */
#include "activities/laundry/WashingMachineSet.h"

#include "engine/actions/Actions.h"
#include "engine/core/Random.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "menus/ActivityScene.h"
#include "toolkit/DesignScale.h"
#include "toolkit/SceneHelpers.h"
#include "toolkit/SkeletonHelpers.h"

using namespace stage;

namespace {

const std::vector<std::string> kDoorOpening{"Door_closed.png", "Open_1.png", "Open_2.png", "Open_03.png"};
const std::vector<std::string> kDoorClosing{"Open_03.png", "Open_2.png", "Open_1.png", "Door_closed.png"};

void playDoor(Sprite* door, const std::vector<std::string>& frames) {
    if (!door) return;
    door->stopAllActions();
    door->runAction(Animate::create(frames, 0.2f));
}

SkeletonAnimation* createBoy(Node* scene) {
    SkeletonAnimation* boy = SkeletonAnimation::createWithJsonFile("Washing_Machine_View.json",
                                                                   "Washing_Machine_View.atlas", 0.75f);
    boy->setPosition(designPosition(164, 73));
    // Played once, not looped: the idle loop adds to this same track 1 when nothing is queued on
    // it.
    boy->setAnimation(1, "Idle", false);
    for (const char* slot :
         {"Tongue_Dirt", "Tongue_Clean", "dirty_teeth", "Up_Hair", "Bck_Hair", "Pent", "T_Shirt", "03", "4"})
        HideSlot(boy, slot);
    for (const char* part : {"Bubble", "Face_Drop", "nose-mask"}) HideSlotSubStr(boy, part);
    scene->addChild(boy, 0);
    return boy;
}

}  // namespace

void openDoor(Sprite* door) {
    playDoor(door, kDoorOpening);
}

void closeDoor(Sprite* door) {
    playDoor(door, kDoorClosing);
}

float randomDrumTurn() {
    // 0 gives 100 degrees; 2147483648, half the range, gives 100 + 310 = 410.
    return 100 + static_cast<float>(random32()) * 620.0f / 4294967296.0f;
}

WashingMachineSet WashingMachineSet::build(ActivityScene* scene, const Look& look) {
    WashingMachineSet set;
    // The parts below are children of the machine, placed in its coordinates, so a touch must be
    // converted to machine space before it is tested against them. Those at z -1 are drawn behind
    // the machine's own picture.
    set.machine = createSprite(scene, "Washing_Machine.png", designPosition(551, 308), 0);
    set.plug = createSprite(set.machine, "Plug.png", Vec2(370, 597), -1);
    set.switchPanel = createSprite(set.machine, "PickMyCloth_WashingMachine_off.png", Vec2(360, 434), 0);
    set.timerDial = createSprite(set.machine, "PickMyCloth_WashingMachine_timer.png", Vec2(102, 433), 0);
    set.drumBack = createSprite(set.machine, "Back11.png", Vec2(216, 418), 0);
    set.closedDrum = createSprite(set.machine, "Closed.png", Vec2(216, 418), 0);
    set.drum = createSprite(set.machine, "Back_Machine.png", Vec2(237, 258), -1);
    set.door = createSprite(set.machine, "Door_closed.png", Vec2(233, 244), 0);
    set.shadow = createSprite(set.machine, "Machine_Shadow.png", Vec2(247, 100), -1);
    set.powderBottle = createSprite(set.machine, "PickMyCloth_PowderBottle_1.png", Vec2(181, 544), 0);
    set.liquidBottle = createSprite(set.machine, "PickMyCloth_Bottle_1.png", Vec2(295, 545), 0);

    set.boy = createBoy(scene);
    // The idle loop reaches the boy and his animations through these two fields, not through the
    // set.
    scene->character = set.boy;
    scene->idleAnimations = {"Idle", "Idle_EB", "Idle", "Left", "Down", "Lookaround", "Idle_EB", "Idle"};

    set.basket = createBasket(scene, designPosition(211, 96));
    set.dropMarker = createDropMarker(scene);
    // The anchor lies below the picture, so the arrow floats a fifth of its height above the place
    // it points to.
    set.arrow = createHintArrow(scene, designPosition(look.arrowPosition.x, look.arrowPosition.y),
                                Vec2(0.5f, -0.2f), look.arrowRise, look.arrowFall);
    set.dragImage = createDragImage(scene);
    return set;
}

void washingMachineIdle(ActivityScene& scene) {
    queueRandomIdle(scene.character, scene.idleAnimations, {"Idle", "Idle_EB", "Idle"});
    ExpressionVoice(scene.character, "WM_", scene.character);
}
