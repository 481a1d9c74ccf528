// Go potty (activity 20): toilet, paper, flush and spray, with rigid bodies.
//
// The four tasks and what opens them:
//   toilet (free) → the paper holder gives one sheet → the sheet is wiped and
//   thrown away → the flush handle answers; the sprays are free all along.
//
// The paper's states (kPaper…):
//
//   holder ──→ 2 not wiped ──rub counter 100──→ 1 wiped ──let go anywhere──→ 0 (toilet)
//                │   ▲                              └──dragged onto the open lid──→ 0 (dustbin)
//          let go│   │rubbing again from 0 (reaching 100 → 1)
//                ▼   │
//              5 let go early ──let go over the toilet──→ 0 (toilet)
//
//   Any state: a sheet lifted above y 500 whose box then touches the toilet
//   rectangle is gone and counted (its state stays).
//
// The boy's reactions are paced by timer nodes: A (the background) is busy
// while he reacts, B (the second background) paces short sounds, C (the
// counter top) paces the wiping animation, and the voice-loop node repeats
// the wiping line.
#include "activities/hygiene/Pomsy_Wash_Room_view.h"

#include <cstdio>
#include <string>

#include "activities/hygiene/Hand_wash_view.h"
#include "app/Globals.h"
#include "app/demoClass.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "menus/AppreciationScreen.h"
#include "menus/ExitPopUp.h"
#include "toolkit/DesignScale.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SceneHelpers.h"
#include "toolkit/SkeletonHelpers.h"
#include "toolkit/actions/AddAnimation.h"
#include "toolkit/actions/SetAnimation.h"
#include "toolkit/actions/SoundAction.h"
#include "toolkit/physics/GB2ShapeCache.h"
#include "toolkit/physics/MyContactListener.h"
#include "toolkit/physics/PhysicsDebugDraw.h"
#include "toolkit/physics/PhysicsWorld.h"

using namespace stage;

namespace {

// Builds the washroom scene, steps its Box2D world each frame and turns touches into task
// progress. The init function makes the world, shelf body, bottles, boy, dustbin and hints. From
// then on, update copies body positions to sprites and checks whether the sheet has reached the
// toilet. A touch either triggers a fixture directly or hangs a body on a mouse joint, which moves
// steer and the release drops. Finished tasks raise taskCount, mostly through countTask. The
// level_complated function polls that count every frame and closes the activity when it equals
// kTasks. Sprites double as timers throughout, so stopping a node's actions can also free a timer.
const ActivityDeclaration<Pomsy_Wash_Room_view> kDeclaration({
    .levels = {20},
    .name = "Pomsy_Wash_Room_view",
    .screenName = "Nuvelorima : Pomsy_Wash_Room_view",
    .background = "Washroom_View_Background_i-pad.png",
    .firstReminderOnce = true,
});

constexpr int kParticleZ = 10001;
constexpr int kDebugDrawZ = 9999;  // over the room, under the popups
constexpr float kWipeLineSeconds = 1.4f;
const Vec2 kFar{1000000, 1000000};
// Spans x 145 to 295 and y 209 to 259. It is compared directly with sprite boxes in update,
// without passing through designPosition.
const Rect kToiletRect{145, 209, 150, 50};
const Rect kToiletTapRect{361, 391, 150, 200};
const Rect kWipingRect{240, 320, 100, 90};
// The same size as kToiletRect but 45 further left, so x 100 to 250. Only releasePaper tests it,
// when a sheet that was let go early is dropped again.
const Rect kReleaseOverToiletRect{100, 209, 150, 50};
const Vec2 kFlushHome{97, 519};
const Vec2 kBurstAtToilet{276, 312};

AudioEngine& audio() {
    return AudioEngine::instance();
}

// A design position near the bottom edge of the squashed layer.
Vec2 lowPosition(float x, float y) {
    return designPosition(x, y) - Vec2(0, static_cast<float>(I5_Height));
}

// A missing timer counts as busy, so callers skip their reaction instead of touching a null node.
bool isIdle(const Node* timer) {
    return timer && timer->getNumberOfRunningActions() == 0;
}

// The delay does nothing except occupy the node until it ends. Calling stopAllActions on that node
// therefore makes it idle early, which pickBottle and dragPaper use on purpose.
void busyFor(Node* timer, float seconds) {
    if (timer) timer->runAction(DelayTime::create(seconds));
}

void hideBannerOnExit(ExitPopUp*) {
    isBannerAdHide = true;
}

}  // namespace

// --- set-up ------------------------------------------------------------------

Pomsy_Wash_Room_view::~Pomsy_Wash_Room_view() {
    // The debug node may outlive the world by a moment (children go last).
    if (debugNode) debugNode->setWorld(nullptr);
}

// The order matters: the world must exist before the bodies, and set_panel_plist must make
// shelfBody before set_objects attaches the shelf picture to it. If the base set-up fails, nothing
// here is built, because the lines that follow use levelButton without a check.
bool Pomsy_Wash_Room_view::init() {
    if (!initActivity(declaredSetup())) return false;

    voiceTimer = Sprite::create();
    addChild(voiceTimer);
    if (particleLayer) reorderChild(particleLayer, kParticleZ);
    parti_wash_room = particleLayer;
    reorderChild(levelButton, 10);

    // This second copy of the background is never shown. It serves as a timer for short sounds,
    // and its opacity is the amount of spray left, which dragBottle counts down.
    secondBackground = Sprite::create(declaredSetup().background);
    secondBackground->setPosition(winCenter());
    secondBackground->setVisible(false);
    addChild(secondBackground, 0);
    applyBackgroundRule(secondBackground);

    // Box2D keeps only the raw listener pointer, so the object is held in a member for as long as
    // the world may call it.
    contactListener = std::make_unique<MyContactListener>();
    world = std::make_unique<b2World>(b2Vec2(0, -15));
    world->SetContinuousPhysics(true);
    world->SetAllowSleeping(true);
    world->SetContactListener(contactListener.get());
    const Size win = winSize();
    const float sx = designScaleX(), sy = designScaleY();
    // SetAsBox takes half sizes, so each wall reaches twice as far as its numbers suggest and is
    // centred on the given point. The ceiling covers 10 design units either side of the top edge.
    // The floor is centred at y 10 with a half height of 30, so its upper face lies at y 40.
    addWall(win.width, 10 * sy, win.width, win.height);   // ceiling
    addWall(win.width, 30 * sy, 10 * sx, 10 * sy);        // floor
    addWall(20 * sx, win.height, 0, win.height);          // left
    addWall(20 * sx, win.height, win.width, win.height);  // right
    debugNode = PhysicsDebugNode::create(world.get());
    addChild(debugNode, kDebugDrawZ);

    set_panel_plist();
    set_objects();
    set_charcter();
    water_animation_continue();

    dustbin = createSprite(this, "HVM_dusbin_up_2.png", {1300, 388}, 3);
    dustbinBack = createSprite(this, "HVM_dusbin_back_part.png", {1300, 388}, 5);
    dustbinLid = createSprite(this, "HVM_dusbin_up.png", {1300, 388}, 5);
    dustbinLid->setAnchorPoint({0.95f, 0.85f});

    toiletHint = HintAnimation::create();
    addChild(toiletHint, 100);
    toiletHint->BlinkHint(designPosition(410, 449), 0.1f);
    handHint = HintAnimation::create();
    addChild(handHint, 100);
    hand = handHint;
    wipeHint = HintAnimation::create();
    addChild(wipeHint, 100);
    wipeHint->BlinkHint(designPosition(240, 320), 0.1f);
    wipeHint->setVisible(false);
    flushHint = HintAnimation::create();
    addChild(flushHint, 100);
    // The hint travels from y 487 down to y 300, the way the handle is to be pulled. It stays
    // hidden until check_count finds the sheet wiped.
    flushHint->OneWayHintAnimation(0.1f, 91, 487, 91, 300, -1, 1.0f);
    flushHint->setVisible(false);

    sprayMist = ParticleSystem::create("PomsySpray.plist");
    parkMist();
    addChild(sprayMist, kParticleZ);

    runAction(Sequence::create(DelayTime::create(1.0f), SoundAction::create("ChangeSound3.mp3", 1.2f, 0)));
    schedule([this](float) { level_complated(); }, "level_complated");
    schedule([this](float) { maintain_two_level(); }, "maintain_two_level");
    Touch_Enable();
    return true;
}

// The definition keeps Box2D's default type, static, so walls never move and the density has no
// effect on them.
b2Body* Pomsy_Wash_Room_view::addWall(float halfWidth, float halfHeight, float x, float y) {
    b2BodyDef def;
    def.position = toMeters({x, y});
    b2Body* wall = world->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(halfWidth / kPtmRatio, halfHeight / kPtmRatio);
    box.m_radius = 0.01f;
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.friction = 0;
    fixture.restitution = 0;
    fixture.density = 2;
    wall->CreateFixture(&fixture);
    return wall;
}

// The shelf body is static and has two uses: it holds up the bottles, and it is the fixed end of
// every mouse joint made in onTouchesBegan. It must therefore exist for as long as anything can be
// dragged.
void Pomsy_Wash_Room_view::set_panel_plist() {
    gbox2d::GB2ShapeCache* shapes = gbox2d::GB2ShapeCache::getInstance();
    shapes->addShapesWithFile("panel.plist");
    b2BodyDef def;
    def.position = toMeters(designPosition(300, 751));
    def.bullet = true;
    shelfBody = world->CreateBody(&def);
    shapes->addFixturesToBody(shelfBody, "Washroom_View_Spray_botle_Base");
}

void Pomsy_Wash_Room_view::set_objects() {
    // The shelf's picture is made elsewhere; its body carries it to (300, 751) at the first step.
    shelf = createSprite(this, "Washroom_View_Spray_botle_Base.png", designPosition(488, 831), 0);
    setBodySprite(shelfBody, shelf);
    // Tags are handed out in call order, and isBottleTag and the spray colours depend on it. The
    // three bottles must be made first and in this order, so that the sheet, made later, gets a
    // tag after theirs.
    AddBox(1, 412 * designScaleX(), 936 * designScaleY());
    AddBox(2, 507 * designScaleX(), 936 * designScaleY());
    AddBox(3, 603 * designScaleX(), 936 * designScaleY());

    flushHandle =
        createSprite(this, "Washroom_View_Flush.png", designPosition(kFlushHome.x, kFlushHome.y), 10);
    flushHandle->setAnchorPoint({0.5f, 0.1f});
    paperHolderBack = createSprite(this, "Washroom_View_Tissue_Back.png", designPosition(632, 382), 0);
    paperHolderBack->setAnchorPoint({0.5f, 0.1f});
    paperHolderFront = createSprite(this, "Washroom_View_Tissue_Front.png", designPosition(632, 382), 0);
    paperHolderFront->setAnchorPoint({0.5f, 0.1f});

    counterTop = createSprite(this, "Washroom_View_Base_Table.png", lowPosition(89, 169), 0);
    counterTop->setAnchorPoint({0.9f, 0.5f});
    basinBack = createSprite(this, "Washroom_View_Besin_Back.png", lowPosition(157, 165), 0);
    basinBack->setAnchorPoint({0.9f, 0.9f});
    basinFront = createSprite(this, "Washroom_View_Besin_Front.png", lowPosition(157, 165), 1);
    basinFront->setAnchorPoint({0.9f, 0.9f});
    basinWater = createSprite(this, "Washroom_View_Besin_Water_1.png", lowPosition(2, 95), 0);
    basinWater->setVisible(false);
    basinWater->runAction(
        RepeatForever::create(Animate::create(numberedFrames("Washroom_View_Besin_Water_", 11), 0.3f)));
    tap = createSprite(this, "Washroom_View_Tap.png", lowPosition(17, 160), 2);

    // Placed far outside the view, this sprite exists only to run the repeating voice action, so
    // stopping its actions silences the line without disturbing the boy.
    voiceLoop = createSprite(this, "Washroom_View_Spray_1_Bottle_1.png", {41200, 936}, 10);
}

void Pomsy_Wash_Room_view::set_charcter() {
    character = SkeletonAnimation::createWithJsonFile("Potty_View.json", "Potty_View.atlas", 1.0f);
    character->setScale(designScaleX(), designScaleY());
    character->setPosition(designPosition(263, 82));
    character->setOpacity(255);
    addChild(character, 5);
    character->setAnimation(1, "Idle", true);
}

// The stream sprites are made once and parked far away. The toggleTap function moves them under
// the tap and back instead of creating and removing them.
void Pomsy_Wash_Room_view::water_animation_continue() {
    stream = createSprite(this, "Washroom_View_Water.png", {100000, 100000}, 0);
    stream->setScale(0.8f * designScaleX(), 0.5f * designScaleY());
    for (Sprite*& part : streamParts) {
        part = createSprite(this, "Washroom_View_Water_Part.png", {100000, 100000}, 0);
        part->setScale(0.5f * designScaleX(), 0.5f * designScaleY());
    }
}

// Makes a sprite and a dynamic body tied to it. A type below 100 is a bottle and also picks the
// picture number, while any other value makes the paper sheet and stores it in paper and
// paperBody. Only one sheet can be tracked at a time, which paperTaken ensures in onTouchesBegan.
b2Body* Pomsy_Wash_Room_view::AddBox(int type, float x, float y) {
    const bool bottle = type < 100;
    const float sx = designScaleX(), sy = designScaleY();
    char file[48] = "Washroom_View_Tissue_In_Use.png";
    if (bottle) std::snprintf(file, sizeof file, "Washroom_View_Spray_%d_Bottle_1.png", type);
    Sprite* sprite = Sprite::create(file);
    if (bottle)
        sprite->setScale(sx, sy);
    else
        sprite->setScale(0.6f * sx, 0.6f * sy);
    sprite->setTag(nextBodyTag++);
    sprite->setPosition(x, y);
    addChild(sprite, bottle ? 10 : 0);

    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = toMeters(sprite->getPosition());
    def.bullet = true;
    def.linearDamping = 1;
    setBodySprite(def, sprite);
    b2Body* body = world->CreateBody(&def);

    // The bounding box already includes the sprite's scale. With all design scales at 1, a sheet
    // picture 100 wide is shown 60 wide, its half width is 30, and the circle gets a radius of 18
    // points before the conversion to metres.
    const float width = sprite->getBoundingBox().size.width;
    b2CircleShape circle;
    // The sheet's circle is smaller again than its (already smaller) picture.
    circle.m_radius =
        (bottle ? width / 2 * designScaleMean() : width / 2 * designScaleMean() * 0.6f) / kPtmRatio;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 5;
    fixture.friction = 0.5f;
    fixture.restitution = 0;
    body->CreateFixture(&fixture);
    body->SetFixedRotation(true);
    body->SetAngularDamping(3);
    body->SetAwake(true);
    // Node rotation is in degrees clockwise and Box2D angles are in radians anticlockwise, hence
    // the division and the minus sign.
    body->SetTransform(toMeters(sprite->getPosition()), -sprite->getRotation() / 57.29578f);
    // With the world's gravity of -15, this factor makes the body fall as if gravity were -225, so
    // a released object drops quickly in spite of the strong damping. The damping and bullet
    // settings below replace those given in the definition.
    body->SetGravityScale(15);
    body->SetLinearDamping(10);
    body->SetBullet(false);

    if (!bottle) {
        paper = sprite;
        paperBody = body;
    }
    return body;
}

// --- per-frame steps --------------------------------------------------------------

void Pomsy_Wash_Room_view::update(float dt) {
    demoClass::Hide_Banner();
    ExpressionVoice(character, "PottyView_", voiceTimer);
    world->Step(dt, 10, 10);
    syncSpritesWithBodies(*world);
    const float sy = designScaleY();
    for (b2Body* body = world->GetBodyList(); body;) {
        // The sheet's body may go below: take the next one first.
        b2Body* next = body->GetNext();
        Node* sprite = bodySprite(body);
        if (!sprite) {
            body = next;
            continue;
        }
        const int tag = sprite->getTag();
        if (sprite->getBoundingBox().intersectsRect(kToiletRect)) {
            // The lifted flag is needed because a sheet could otherwise count by brushing the
            // toilet while it is still low. Only the body goes here. The sprite remains a child of
            // the scene, so paper stays usable and the actions below can still run on it.
            if (tag >= kPaperTag && lifted && body == paperBody) {
                sprite->setPosition(100000000, 10000000);
                destroyPaperBody();
                dragging = false;
                lifted = false;
                countTask(paperDone);
                // A sheet that was let go early gets only the particles. Otherwise the boy reacts
                // as well, provided he is not already busy. In both cases the task has been
                // counted above.
                if (paperState == kPaperLetGoEarly) {
                    particleLayer->ResetParticle(false, kBurstAtToilet, 1.0f);
                } else if (isIdle(background)) {
                    const float step3 = GetAnimationDuration(character, "Potty_Use_Tissue_Step_3");
                    character->runAction(
                        Sequence::create(DelayTime::create(1.0f),
                                         SetAnimation::create(character, "Potty_Use_Tissue_Step_3", false)));
                    scheduleOnce([this](float) { normal_animation(); }, "normal_animation", step3 + 1.0f);
                    particleLayer->ResetParticle(false, kBurstAtToilet, 2.0f);
                    dispatchOffFor(0.5f);
                    reorderChild(sprite, 1);
                    sprite->runAction(Sequence::create(MoveTo::create(0.5f, designPosition(310, 283)),
                                                       MoveTo::create(0.5f, kFar)));
                }
            }
        } else if (isBottleTag(tag)) {
            // A bottle at shelf height is drawn at 1, just above the shelf at 0, and lower down it
            // moves to 10. At its starting height of 936 design units it gets 1. The comparison
            // below avoids reordering a child that already has the right depth.
            const int z = sprite->getPositionY() >= 920 * sy ? 1 : 10;
            if (sprite->getLocalZOrder() != z) reorderChild(sprite, z);
        }
        body = next;
    }
}

// Runs every frame from the moment the sheet is picked up. Each move inside the wiping area adds
// 2, so it takes 50 moves: after 49 the counter is 98 and nothing happens. It then unschedules
// itself, so the picture, voice and dustbin change once per wipe.
void Pomsy_Wash_Room_view::check_count() {
    if (rubCounter < 100) return;
    if (paper) paper->setTexture("Washroom_View_Tissue_In_Use_Crushed.png");
    unschedule("check_count");
    if (!flushDone) {
        flushHint->setVisible(true);
        // The dustbin is brought in from its parking place and the lid opens by turning 90
        // degrees. From here on dragPaper can find the lid under the finger.
        dustbin->setPosition(designPosition(706, 85));
        dustbinBack->setPosition(designPosition(706, 85));
        dustbinLid->setPosition(designPosition(757, 152));
        dustbinLid->runAction(RotateTo::create(0.5f, 90));
    }
    PlayVocal("Flush the tank.mp3");
    paperState = kPaperWiped;
}

// --- touch began ----------------------------------------------------------------

bool Pomsy_Wash_Room_view::onTouchesBegan(Touch* touch, Event*) {
    touchPoint = convertToNodeSpace(touch->getLocation());
    touchDownPoint = touchPoint;
    // Any new touch cancels the waiting Wow reaction. It is scheduled again when the finger lifts,
    // so it plays only after a quiet spell.
    unschedule("meao_ani");
    levelButton->stopAllActions();
    if (getChildByTag(kAppreciationPopupTag)) return false;

    // The tests run in order and the first match ends the touch. A fixture therefore wins over a
    // bottle or sheet lying in front of it, and bodies are looked up last.
    if (levelButton->getBoundingBox().containsPoint(touchPoint)) {
        openExitPopupFromLevelButton(this, levelButton, &hideBannerOnExit);
        return true;
    }
    if (tap->getBoundingBox().containsPoint(touchPoint) && isIdle(tap)) {
        toggleTap();
        return true;
    }
    if (paperDone && flushHandle->getBoundingBox().containsPoint(touchPoint)) {
        pullFlush();
        return true;
    }
    // The holder answers only after the toilet task. This touch just creates the sheet and returns
    // without a joint, so the child needs a second touch to pick it up. Later taps on the holder
    // reset the rub counter but give no further sheet.
    if (toiletDone && paperHolderBack->getBoundingBox().containsPoint(touchPoint)) {
        paperHintPending = false;
        handHint->HideHint();
        rubCounter = 0;
        if (paperTaken) return true;
        audio().playEffect("common pick.mp3");
        AddBox(100, 632 * designScaleX(), 382 * designScaleY());
        paperTaken = true;
        return true;
    }
    if (kToiletTapRect.containsPoint(touchPoint)) {
        if (isIdle(background)) pressToilet();
        return true;
    }

    b2Body* body = bodyWithSpriteAt(*world, touchPoint, 999);
    if (!body) return true;
    pickedTag = bodySprite(body)->getTag();
    if (isBottleTag(pickedTag))
        pickBottle();
    else
        pickPaper();
    handHint->HideHint();
    dropJoint();  // a second finger never leaves an old joint pulling
    // The joint ties the body to the static shelf body and starts at the body's own centre, so the
    // object does not jerk when picked up. Moves then shift the target.
    b2MouseJointDef def = makeMouseJointDef(shelfBody, body, body->GetWorldCenter(), 50000, 200, 0);
    mouseJoint = static_cast<b2MouseJoint*>(world->CreateJoint(&def));
    body->SetAwake(true);
    dragging = true;
    return true;
}

// The tap's tag holds its state, open or closed, and the tap is also its own timer: a second tap
// within 0.7 seconds is ignored by the caller.
void Pomsy_Wash_Room_view::toggleTap() {
    busyFor(tap, 0.7f);
    audio().playEffect("faucet on off.mp3");
    if (tap->getTag() == kTapRunning) {
        basinWater->setVisible(false);
        tap->setTag(kTapClosed);
        audio().stopEffect(waterSound);
        waterSound = 0;
        // Two drops fall after closing, one at 0.1 and one at 0.2 seconds. The stream itself is
        // parked later, after smellLength, a value that pickBottle also sets.
        runAction(
            Sequence::create(DelayTime::create(0.1f), CallFunc::create([this] { water_drop_animation(); }),
                             DelayTime::create(0.1f), CallFunc::create([this] { water_drop_animation(); })));
        for (Sprite* water : {stream, streamParts[0], streamParts[1]})
            water->runAction(
                Sequence::create(DelayTime::create(smellLength), Place::create({100000, 10000})));
        return;
    }
    basinWater->setVisible(true);
    tap->setTag(kTapRunning);
    // Stopping the stored sound before starting the loop ensures that only one water loop belongs
    // to this tap. The new id is kept so that closing the tap or leaving the scene can stop it.
    audio().stopEffect(waterSound);
    waterSound = audio().playEffect("water pour in bath tub.mp3", true);
    // A tap opened again soon after closing keeps its water: the pending
    // park and the last wobble stop first.
    for (Sprite* water : {stream, streamParts[0], streamParts[1]}) water->stopAllActions();
    stream->setPosition(lowPosition(45, 159));
    streamParts[0]->setPosition(lowPosition(46, 148));
    streamParts[1]->setPosition(lowPosition(46, 148));
    const Vec2 up{0, 60}, down{0, -60};
    // The two parts start at the same place and move in opposite directions, 60 up and 60 down,
    // swapping every 0.1 seconds. This gives the look of running water without a frame animation.
    streamParts[0]->runAction(
        RepeatForever::create(Sequence::create(MoveBy::create(0.1f, up), MoveBy::create(0.1f, down))));
    streamParts[1]->runAction(
        RepeatForever::create(Sequence::create(MoveBy::create(0.1f, down), MoveBy::create(0.1f, up))));
}

// Grabbing works even while the boy is busy, because grabbingFlush is set before the check. Only
// his reaction is skipped then, and flushTapped also stays as it was. The task itself is counted
// in onTouchesMoved, once the pull is long enough.
void Pomsy_Wash_Room_view::pullFlush() {
    audio().playEffect("common pick.mp3");
    grabbingFlush = true;
    if (!isIdle(background)) return;
    audio().playEffect("Boy_Right_washroom.mp3");
    character->runAction(Sequence::create(DelayTime::create(GetAnimationDuration(character, "Right")),
                                          SetAnimation::create(character, "Smile_step_1", false),
                                          AddAnimation::create(character, "Smile_step_2", false),
                                          AddAnimation::create(character, "Smile_step_3", false)));
    float reaction = 0;
    for (const char* name : {"Left_Up", "Smile_step_1", "Smile_step_2", "Smile_step_3"})
        reaction += GetAnimationDuration(character, name);
    scheduleOnce([this](float) { normal_animation(); }, "normal_animation", reaction);
    busyFor(background, reaction);
    scheduleOnce([this](float) { meao_ani(); }, "meao_ani", reaction + 5);
    flushTapped = true;
}

// Can be repeated, but countTask counts it only once. The timings follow the length of the
// animation: if it lasts 3 seconds, the boy returns to idle and the paper line plays at 3.05, and
// input comes back at 4. The voice runs on the background node, which keeps him busy until then.
void Pomsy_Wash_Room_view::pressToilet() {
    audio().playEffect("common pick.mp3");
    countTask(toiletDone);
    toiletHint->setVisible(false);
    // Pending actions are stopped as well as the tracks, otherwise a delayed SetAnimation from an
    // earlier reaction could cut into this one.
    character->stopAllActions();
    character->clearTracks();
    character->setAnimation(1, "Potty_Pressure", false);
    audio().playEffect("Boy_Potty_washroom.mp3");
    const float pressure = GetAnimationDuration(character, "Potty_Pressure");
    scheduleOnce([this](float) { normal_animation(); }, "normal_animation", pressure + 0.05f);
    background->runAction(Sequence::create(DelayTime::create(pressure + 0.05f),
                                           CallFunc::create([] { PlayVocal("Use the toilet paper.mp3"); })));
    dispatchOffFor(pressure + 1);
    if (!paperDone && paperHintPending)
        handHint->BlinkHint({632 * designScaleX() + 30, 455 * designScaleY() - 30}, pressure);
}

// Handles the sound and the boy only; the joint is made by the caller, so a bottle can be dragged
// even if he is busy. Freeing the second background lets the spray sound start on the first move.
void Pomsy_Wash_Room_view::pickBottle() {
    TapSound();
    secondBackground->stopAllActions();
    if (!isIdle(background)) return;
    character->stopAllActions();
    character->clearTracks();
    // A return to idle left over from an earlier reaction would break the looping smell animation,
    // which has to last until releaseBottle ends it.
    unschedule("normal_animation");
    character->setAnimation(1, "Smell_Step_1", false);
    character->addAnimation(1, "Smell_Step_2", true);
    audio().playEffect("Boy_Left_washroom.mp3");
    smellLength = GetAnimationDuration(character, "Smell_Step_2");
    busyFor(background, smellLength);
}

// The rub counter starts again at each pick-up, so the whole wipe must happen in one hold.
// Unscheduling check_count first keeps one single poll running, even when the sheet is picked up
// again.
void Pomsy_Wash_Room_view::pickPaper() {
    TapSound();
    wipeHint->setVisible(true);
    rubCounter = 0;
    toiletHint->setVisible(false);
    unschedule("check_count");
    schedule([this](float) { check_count(); }, "check_count");
    if (isIdle(counterTop)) {
        character->clearTracks();
        character->setAnimation(1, "Potty_Use_Tissue_Step_1", false);
        character->runAction(
            Sequence::create(DelayTime::create(GetAnimationDuration(character, "Potty_Use_Tissue_Step_1")),
                             SetAnimation::create(character, "Potty_Use_Tissue_Step_2", true)));
        busyFor(counterTop, 3);
    }
    if (isIdle(background)) {
        const float pause = GetAnimationDuration(character, "Front_step_2") - 0.5f;
        // The pause is clamped at zero because the animation may be shorter than half a second.
        // The loop runs until voiceLoop is stopped, as releasePaper and paperIntoDustbin do.
        voiceLoop->runAction(RepeatForever::create(
            Sequence::create(DelayTime::create(pause > 0 ? pause : 0),
                             SoundAction::create("Boy_Front_step_2_washroom.mp3", kWipeLineSeconds, 0))));
        busyFor(background, 1);
    }
}

// --- touch moved ------------------------------------------------------------------

void Pomsy_Wash_Room_view::onTouchesMoved(Touch* touch, Event*) {
    touchPoint = convertToNodeSpace(touch->getLocation());
    const float sy = designScaleY();
    if (grabbingFlush) {
        flushHandle->stopAllActions();
        levelButton->setVisible(false);
        // The distance is measured from where the finger went down, in any direction, and must
        // exceed 70: a pull from y 519 to y 449 is not enough, one to 448 is. Clearing
        // grabbingFlush afterwards stops later moves of the same touch from flushing again.
        if (touchDownPoint.distance(touchPoint) > 70) {
            audio().playEffect("tissue pull.mp3");
            audio().playEffect("Flush.mp3");
            countTask(flushDone);
            flushHandle->runAction(
                EaseBackInOut::create(MoveTo::create(0.5f, designPosition(kFlushHome.x, kFlushHome.y))));
            grabbingFlush = false;
            levelButton->setVisible(true);
            // The spray hint appears only if no bottle has been dragged yet. Setting kSprayDone
            // here does not count the task. That still happens in dragBottle, where the counter
            // running out sets kSprayEmpty whatever the state was before.
            if (sprayState != kSprayDone && sprayHintPending) {
                sprayState = kSprayDone;
                handHint->BlinkHint({411 * designScaleX() + 30, 919 * sy - 30}, 0.5f);
                PlayVocal("Spray the room freshener.mp3");
            }
            dispatchOffFor(smellLength);
        }
        if (isIdle(secondBackground)) {
            audio().stopEffect(spraySound);
            spraySound = audio().playEffect("flush.mp3");
            busyFor(secondBackground, 7.5f);
        }
        // The handle follows the finger vertically down to 342 design units; below that it keeps
        // its last height.
        if (touchPoint.y >= 342 * sy) {
            flushHint->setVisible(false);
            flushHandle->setPositionY(touchPoint.y);
        }
    }
    if (!dragging) return;
    levelButton->setVisible(false);
    Node* picked = getChildByTag(pickedTag);
    if (picked) reorderChild(picked, 10);
    // The target lies 60 design units above the finger, so the dragged object stays visible
    // instead of being covered by it.
    if (mouseJoint) mouseJoint->SetTarget(toMeters({touchPoint.x, touchPoint.y + 60 * sy}));
    if (isBottleTag(pickedTag))
        dragBottle();
    else
        dragPaper();
}

void Pomsy_Wash_Room_view::dragBottle() {
    if (isIdle(secondBackground)) {
        audio().stopEffect(spraySound);
        spraySound = audio().playEffect("spray.mp3");
        busyFor(secondBackground, 0.35f);
    }
    // The task is counted on the move after the counter has reached zero. That happens once,
    // because the counter is not refilled and the early return below keeps kSprayEmpty from being
    // set again.
    if (sprayState == kSprayEmpty) {
        sprayState = kSprayDone;
        ++taskCount;
    }
    sprayHintPending = false;
    handHint->HideHint();

    Color4F colour{0, 1, 0, 1};
    if (pickedTag == kFirstBottleTag + 1) colour = {1, 0.4f, 0.7f, 1};
    if (pickedTag == kLastBottleTag) colour = {0.5f, 0.8f, 1, 1};
    sprayMist->setStartColor(colour);
    sprayMist->setEndColor(colour);
    if (Node* bottle = getChildByTag(pickedTag))
        sprayMist->setPosition(bottle->getPosition() + Vec2(-18 * designScaleX(), 51 * designScaleY()));

    // Each move uses up one step of the hidden background's opacity. As that is an eight-bit
    // value, at most 255 moves empty the bottles, and all three share the same supply.
    const uint8_t counter = secondBackground->getOpacity();
    if (counter == 0) return;
    secondBackground->setOpacity(counter - 1);
    if (counter - 1 == 0) sprayState = kSprayEmpty;
}

// The lifted flag is set by the finger's height, not the sheet's, and stays set until update uses
// it. Rubbing is judged by the sheet's own position, and only moves add to the counter: holding
// still over the boy does not wipe.
void Pomsy_Wash_Room_view::dragPaper() {
    if (!paper) return;
    if (touchPoint.y >= 500 * designScaleY()) lifted = true;
    reorderChild(paper, 100);
    if (kWipingRect.containsPoint(paper->getPosition())) {
        rubCounter += 2;
        wipeHint->setVisible(false);
        if (isIdle(secondBackground)) {
            PlaySFX("tissue rub.mp3");
            busyFor(secondBackground, 0.6f);
        }
        return;
    }
    // Leaving the wiping area stops the rub sound and its timer, so the sound starts at once when
    // the sheet comes back.
    StopSFX();
    secondBackground->stopAllActions();
    if (paperState == kPaperWiped && dustbinLid->getBoundingBox().containsPoint(touchPoint))
        paperIntoDustbin();
}

// Ends the drag here, while the finger is still down: the body and its joint go, dragging is
// cleared and the level button returns, all before input is switched off. The release then finds
// nothing left to do for the sheet.
void Pomsy_Wash_Room_view::paperIntoDustbin() {
    levelButton->setVisible(true);
    destroyPaperBody();
    parkMist();
    audio().stopEffect(spraySound);
    // Depth 1 puts the sheet behind all the dustbin pieces, which sit at 3 and 5, so it seems to
    // drop inside.
    reorderChild(paper, 1);
    // The sheet's jump takes 0.3 seconds and the lid waits 0.4, so it closes after the landing.
    // The dustbin is parked at 0.6 seconds, when the lid has finished turning.
    dustbinLid->runAction(Sequence::create(
        DelayTime::create(0.4f), CallFunc::create([] { audio().playEffect("dustbin close.mp3"); }),
        RotateTo::create(0.2f, 0), CallFunc::create([this] { parkDustbin(); })));
    paper->runAction(
        Sequence::create(JumpTo::create(0.3f, designPosition(706, 135), 200, 1), Hide::create()));
    countTask(paperDone);
    voiceLoop->stopAllActions();
    audio().stopAllEffects();
    character->clearTracks();
    character->setAnimation(1, "Potty_Use_Tissue_Step_3", false);
    dragging = false;
    const float settle = GetAnimationDuration(character, "Potty_Use_Tissue_Step_3") + 1;
    scheduleOnce([this](float) { normal_animation(); }, "normal_animation", settle);
    busyFor(background, settle);
    particleLayer->ResetParticle(false, kBurstAtToilet, 2.0f);
    paperState = kPaperDisposed;
    dispatchOffFor(2.5f);
}

// --- touch ended ------------------------------------------------------------------

void Pomsy_Wash_Room_view::activityTouchEnded(Touch*, Event*) {
    // The frame has stored the touch point and started the 15 s reminder.
    levelButton->setVisible(true);
    if (grabbingFlush) {
        dispatchOffFor(0.5f);
        flushHandle->runAction(
            EaseBackInOut::create(MoveTo::create(0.5f, designPosition(kFlushHome.x, kFlushHome.y))));
        grabbingFlush = false;
    }
    // If the sheet reached the toilet or dustbin during the drag, dragging is already false and
    // this whole release step is skipped.
    if (dragging && mouseJoint) {
        levelButton->setVisible(true);
        dragging = false;
        dropJoint();
        parkMist();
        audio().stopEffect(spraySound);
        if (isBottleTag(pickedTag))
            releaseBottle();
        else
            releasePaper();
    }
    if (flushTapped) scheduleOnce([this](float) { meao_ani(); }, "meao_ani", 10);
}

// The smell animation loops without end, so it is cleared here, and the boy goes back to idle
// after the closing step.
void Pomsy_Wash_Room_view::releaseBottle() {
    voiceLoop->stopAllActions();
    audio().stopAllEffects();
    character->stopAllActions();
    character->clearTracks();
    character->setAnimation(1, "Smell_Step_3", false);
    scheduleOnce([this](float) { normal_animation(); }, "normal_animation",
                 GetAnimationDuration(character, "Smell_Step_3"));
    dispatchOffFor(0.5f);
}

// The state decides the outcome. A wiped sheet goes to the toilet wherever it is dropped. The
// first release of an unwiped sheet only marks it as let go early, even over the toilet. From then
// on a release over the toilet disposes of it.
void Pomsy_Wash_Room_view::releasePaper() {
    wipeHint->setVisible(false);
    if (!paper) return;
    voiceLoop->stopAllActions();
    audio().stopAllEffects();
    const float step3 = GetAnimationDuration(character, "Potty_Use_Tissue_Step_3");
    if (paperState == kPaperWiped) {
        character->clearTracks();
        character->setAnimation(1, "Potty_Use_Tissue_Step_3", false);
        scheduleOnce([this](float) { normal_animation(); }, "normal_animation", step3 + 1);
        busyFor(background, step3 + 1);
        paperIntoToilet(100 * designScaleY());
        parkDustbin();
        dispatchOffFor(2.5f);
        return;
    }
    character->runAction(Sequence::create(DelayTime::create(0.2f),
                                          SetAnimation::create(character, "Potty_Use_Tissue_Step_3", false)));
    scheduleOnce([this](float) { normal_animation(); }, "normal_animation", step3 + 1);
    if (paperState == kPaperNotWiped) {
        dispatchOffFor(step3 + 1);
        paperState = kPaperLetGoEarly;
        return;
    }
    dispatchOffFor(step3 + 2);
    if (paper->getBoundingBox().intersectsRect(kReleaseOverToiletRect)) paperIntoToilet(100 * designScaleY());
}

// --- reactions ----------------------------------------------------------------------

void Pomsy_Wash_Room_view::paperIntoToilet(float jumpHeight) {
    reorderChild(paper, 1);
    countTask(paperDone);
    paper->stopAllActions();
    paper->runAction(Sequence::create(JumpTo::create(0.5f, designPosition(310, 428), jumpHeight, 1),
                                      MoveTo::create(0.5f, designPosition(310, 283)),
                                      MoveTo::create(0.5f, kFar)));
    particleLayer->ResetParticle(false, kBurstAtToilet, 2.0f);
    destroyPaperBody();
    paperState = kPaperDisposed;
}

// The common end of the boy's reactions: one Idle_EB, then Idle in a loop. It is always scheduled
// under the same key, which lets pickBottle cancel it by name.
void Pomsy_Wash_Room_view::normal_animation() {
    character->clearTracks();
    character->addAnimation(1, "Idle_EB", false);
    character->addAnimation(1, "Idle", true);
}

void Pomsy_Wash_Room_view::meao_ani() {
    audio().playEffect("Boy_Wow_washroom.mp3");
    character->clearTrack(0);
    character->setAnimation(1, "Wow", false);
    scheduleOnce([this](float) { normal_animation(); }, "normal_animation",
                 GetAnimationDuration(character, "Wow"));
}

// Each call makes its own sprite, which removes itself after falling 90 points, so two drops can
// overlap without sharing state.
void Pomsy_Wash_Room_view::water_drop_animation() {
    Sprite* drop = createSprite(this, "Washroom_View_Water_Droplet.png", lowPosition(47, 173), 2);
    drop->setScale(0.7f * designScaleX(), 0.7f * designScaleY());
    drop->runAction(Sequence::create(MoveBy::create(0.8f, {0, -90}), Hide::create(), RemoveSelf::create()));
}

// Parking the pieces far away, instead of hiding them, also moves the lid's box out of reach of
// the test in dragPaper.
void Pomsy_Wash_Room_view::parkDustbin() {
    dustbin->setPosition(70600, 85);
    dustbinBack->setPosition(700006, 85);
    dustbinLid->setPosition(75007, 152);
}

void Pomsy_Wash_Room_view::parkMist() {
    sprayMist->setPosition(kFar);
}

// The flag and the count change together, so a task reached by several routes, such as the sheet
// by toilet or dustbin, is counted once. This matters because level_complated waits for an exact
// number.
void Pomsy_Wash_Room_view::countTask(bool& done) {
    if (done) return;
    done = true;
    ++taskCount;
}

// Can be called at any time, as a missing joint is ignored. Clearing the pointer is what tells
// onTouchesMoved and the release that nothing is held.
void Pomsy_Wash_Room_view::dropJoint() {
    if (mouseJoint) world->DestroyJoint(mouseJoint);
    mouseJoint = nullptr;
}

void Pomsy_Wash_Room_view::destroyPaperBody() {
    // Box2D would take the joint with the body; destroying it first keeps
    // the scene's pointer from outliving it.
    if (mouseJoint && (mouseJoint->GetBodyB() == paperBody || mouseJoint->GetBodyA() == paperBody))
        dropJoint();
    if (paperBody) world->DestroyBody(paperBody);
    paperBody = nullptr;
}

void Pomsy_Wash_Room_view::Touch_Disable() {
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
}

void Pomsy_Wash_Room_view::Touch_Enable() {
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
}

// Switches off the event dispatcher shared by all screens, not just this scene's touches.
// Overlapping calls are not added together: each has its own delay, and the first to run out turns
// input back on.
void Pomsy_Wash_Room_view::dispatchOffFor(float seconds) {
    Touch_Disable();
    runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create([this] { Touch_Enable(); })));
}

void Pomsy_Wash_Room_view::onExit() {
    // Input comes back for the next screen, the tap's loop stops, and the
    // globals stop pointing into this scene.
    Touch_Enable();
    audio().stopEffect(waterSound);
    waterSound = 0;
    // The globals are cleared only if they still point at this scene's nodes, since another scene
    // may already have stored its own.
    if (parti_wash_room == particleLayer) parti_wash_room = nullptr;
    if (hand == handHint) hand = nullptr;
    ActivityScene::onExit();
}

// --- completion ---------------------------------------------------------------------

void Pomsy_Wash_Room_view::maintain_two_level() {
    // Every frame, as the game always did: a listener switched off stays off for one frame only.
    EnableTouch();
}

void Pomsy_Wash_Room_view::level_complated() {
    if (taskCount != kTasks) return;
    levelButton->setVisible(true);
    audio().stopAllEffects();
    unschedule("level_complated");
    // Moving the count past kTasks keeps the comparison above from matching a second time.
    taskCount = kTasks + 1;
    parkMist();
    // Finishing can happen in the middle of a drag, so the joint and the dragging flag are cleared
    // here without waiting for the release.
    dropJoint();
    dragging = false;
    particleLayer->ResetParticle(true, designPosition(384, 512), 0.1f);
    audio().playEffect("Well done you are doing good.mp3");
    character->stopAllActions();
    character->clearTracks();
    character->setAnimation(1, "Happy_EB", true);
    dispatchOffFor(3);
    scheduleOnce([this](float) { navigate_next_level(); }, "navigate_next_level", 3.0f);
}

// Called 3 seconds after completion and waits another 1.5, so the appreciation screen appears
// about 4.5 seconds after the last task.
void Pomsy_Wash_Room_view::navigate_next_level() {
    DisableTouch();
    DisableKeyBack();
    levelButton->stopAllActions();
    scheduleOnce(
        [this](float) {
            // Switched off again because maintain_two_level has been calling EnableTouch every
            // frame during the wait.
            DisableTouch();
            DisableKeyBack();
            AppreciationScreen::addAppreciationScreen(this, LevelSelection);
        },
        "addAppreciationScreen", 1.5f);
}
