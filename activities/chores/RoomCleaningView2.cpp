// Mop the floor (activity 41).
#include "activities/chores/RoomCleaningView2.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "toolkit/DesignScale.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/SceneHelpers.h"
#include "toolkit/actions/ImageChange.h"

using namespace stage;

namespace {
const ActivityDeclaration<RoomCleaningView2> kDeclaration({
    .levels = {41},
    .name = "RoomCleaningView2",
    .screenName = "Nuvelorima : RoomCleaningView2",
    .background = "RCV_bg.png",
    .levelButton = LevelButtonPlace::Unsquashed,
    .idleReminder = false,
    .tapSound = "otherbutton.mp3",
});

// Far enough out that a parked mop's box and handle cannot be under a finger. While the mop is
// parked, the first test in activityTouchBegan fails and taps reach the bucket mop instead;
// kTakeOut brings the mop back to the finger.
constexpr float kParked = 100000;

AudioEngine& audio() {
    return AudioEngine::instance();
}

// The bucket mop's dip and squeeze: its two pictures in turn, `times` times.
ActionInterval* wringing(int times) {
    // Each round ends on the picture bucketMop was created with, so the mop looks the same after 3
    // or 5 rounds as it did before.
    return Repeat::create(
        Sequence::create(ImageChange::create("RCV_Mop_ani_dust_clean copy.png", 0.2f),
                         DelayTime::create(0.2f), ImageChange::create("RCV_Mop_ani_dust_clean.png", 0.2f)),
        times);
}

// `file` now and after each of `later` seconds.
void playAt(Node* timer, const std::string& file, std::initializer_list<float> later) {
    audio().playEffect(file);
    // Each delay is its own action, and they all run side by side, so the times count from this
    // call and not from one another: {1.22, 2.44} sounds at 0, 1.22 and 2.44 s. The callback
    // copies `file` because the reference may be gone by the time it runs.
    for (float t : later)
        timer->runAction(
            Sequence::create(DelayTime::create(t), CallFunc::create([file] { audio().playEffect(file); })));
}
}  // namespace

// --- set-up ------------------------------------------------------------------

bool RoomCleaningView2::init() {
    if (!initActivity(declaredSetup())) return false;
    // Longer than the mop's entrance, which takes 0.5 s of waiting and 0.5 s of sliding, so the
    // mop is not grabbed on its way in.
    Touch_Method(1.5f);
    return true;
}

// Both the entrance and the return after a release aim at this point, so a change here moves both.
Vec2 RoomCleaningView2::mopHome() const {
    return designPosition(204, 550);
}

void RoomCleaningView2::Create_PlayArea() {
    room = LivingRoom::build(this);
    // Only its bounding box is used, to tell when the carried mop has reached the bucket. The
    // chore makes a separate probe for the dirt.
    bucketProbe = createSprite(this, "close.png", {0, 0}, -100);
    dirt = createSprite(this, "RCV_MopDust.png", {384, 177}, 0);

    // The 900 taken off here must equal the MoveBy below, or the mop would come to rest away from
    // mopHome.
    mop = createSprite(this, "RCV_Mop_02.png", mopHome() - Vec2(900, 0), 98);
    // An anchor above the picture makes the mop hang below its position: with a height of 100 it
    // spans 60 to 160 below that point. Setting the position to the finger therefore puts the
    // finger on the handle, not on the head.
    mop->setAnchorPoint({0.5f, 1.6f});
    mop->runAction(Sequence::create(DelayTime::create(0.5f), MoveBy::create(0.5f, {900, 0})));
    const Size mopSize = mop->getContentSize();
    mopHandle = createSprite(mop, "RCV_Mop_handle.png", {mopSize.width / 2 - 3, mopSize.height + 140}, 0);

    bucket = Layer::create();
    addChild(bucket, 10);
    createSprite(bucket, "RCV_Mop_back.png", {599, 218}, 0);
    createSprite(bucket, "RCV_Mop_front_01.png", {599, 218}, 10);
    createSprite(bucket, "RCV_Mop_front_02.png", {599, 218}, 10);
    bucketMop = createSprite(bucket, "RCV_Mop_ani_dust_clean.png", designPosition(583, 596), 0);
    bucketMop->setAnchorPoint({0.5f, 1.6f});
    bucketMop->setVisible(false);
    // The tag is the bucket step from the start, even though the mop is still hidden.
    // activityTouchBegan therefore checks visibility before it lets a tap advance the step.
    bucketMop->setTag(kDip);
    const Size bucketMopSize = bucketMop->getContentSize();
    bucketMopHandle = createSprite(bucketMop, "RCV_Mop_handle.png",
                                   {bucketMopSize.width / 2, bucketMopSize.height + 140}, 0);
    createSprite(bucket, "RCV_Mop_front.png", {599, 218}, 12);

    // The dirt and the mop must exist by now, since the chore keeps both pointers. With a step of
    // 1, dirt at opacity 255 needs 251 move events to reach 4, where scrub clears it.
    chore.build(this, dirt, mop,
                {.probeScale = {1.3f, 1.3f},
                 .probeRotation = 21,
                 .step = 1,
                 .firstBurst = {365, 164},
                 .popupDelay = 2.8f});

    hintA = HintAnimation::create();
    addChild(hintA, 100);
    hintB = HintAnimation::create();
    addChild(hintB, 95);
    hintA->BlinkHint({mopSize.width / 2 + 110, mopSize.height + 100}, 1.2f);
}

void RoomCleaningView2::Start_Vocal() {
    SpeakLine(spokenLine, "The room is in complete mess,help her to clean the room.mp3");
}

// --- touch began ----------------------------------------------------------------

bool RoomCleaningView2::isOnMop(Sprite* picture, Sprite* handle) const {
    // The box is in the space of the picture's parent, yet it is compared with the scene's touch
    // point. That works for the bucket mop because the bucket layer moves only in kTakeOut, when
    // its mop is hidden.
    if (picture->getBoundingBox().containsPoint(touchPoint)) return true;
    // The handle stands above the picture's box: its own size, centred where it stands.
    const Vec2 at = convertToNodeSpace(picture->convertToWorldSpace(handle->getPosition()));
    const Size size = handle->getContentSize();
    return Rect(at.x - size.width / 2, at.y - size.height / 2, size.width, size.height)
        .containsPoint(touchPoint);
}

bool RoomCleaningView2::activityTouchBegan(Touch*, Event*) {
    // The free mop is tested first. It is parked during the bucket steps, so the two branches do
    // not compete for a tap.
    if (isOnMop(mop, mopHandle)) {
        audio().playEffect("common pick.mp3");
        hintA->HideHint();
        if (firstPick) SpeakLine(spokenLine, "Mop the floor.mp3");
        firstPick = false;
        dragging = true;
        levelButton->setVisible(false);
        // kDip here means the mop has not been to the bucket yet. Once mopping has begun, a new
        // pick needs no pointer to the bucket.
        if (bucketMop->getTag() == kDip) hintB->RoundHint(designPosition(561, 282), 0);
        return true;
    }
    // Without the visibility check, a tap on the hidden mop's box would start the dip before the
    // mop had been brought over.
    if (bucketMop->isVisible() && isOnMop(bucketMop, bucketMopHandle)) {
        audio().playEffect("common pick.mp3");
        bucketStep();
    }
    return true;
}

void RoomCleaningView2::bucketStep() {
    // One tap runs one case, and the tag moves on at once, before the animation has ended. In the
    // dip and squeeze cases Touch_Method(3) is what holds off the next tap until the work is done.
    switch (bucketMop->getTag()) {
        case kDip:
            hintA->HideHint();
            Touch_Method(3);
            playAt(this, "mop dip in water.mp3", {0.83f});
            bucketMop->runAction(wringing(3));
            hintA->BlinkHint(designPosition(629, 490), 3);
            bucketMop->setTag(kLift);
            break;
        case kLift:
            hintA->HideHint();
            // Lifts the mop from z 0 to 10, clear of the bucket's back but still under the front
            // piece at 12.
            bucket->reorderChild(bucketMop, 10);
            bucketMop->setPosition(designPosition(666, 595));
            hintA->BlinkHint(designPosition(704, 447), 0.1f);
            bucketMop->setTag(kSqueeze);
            break;
        case kSqueeze:
            hintA->HideHint();
            Touch_Method(3);
            playAt(this, "Mop Squeeze.mp3", {1.22f, 2.44f});
            bucketMop->runAction(wringing(5));
            hintA->BlinkHint(designPosition(704, 447), 3);
            bucketMop->setTag(kTakeOut);
            break;
        case kTakeOut:
            hintA->HideHint();
            bucket->runAction(MoveBy::create(0.5f, {600, 0}));
            bucketMop->setVisible(false);
            // The same touch carries on as a drag: the parked mop jumps to the finger and
            // `dragging` is set, so the child can start mopping without lifting the finger.
            mop->setPosition(touchPoint);
            dragging = true;
            levelButton->setVisible(false);
            bucketMop->setTag(kMopping);
            break;
        default:
            break;
    }
}

// --- touch moved ------------------------------------------------------------------

void RoomCleaningView2::onTouchesMoved(Touch* touch, Event* event) {
    ActivityScene::onTouchesMoved(touch, event);
    if (!dragging) return;
    mop->setPosition(touchPoint);
    bucketProbe->setPosition(touchPoint - Vec2(0, 360));
    mop->setTexture("RCV_Mop_01.png");

    // During a drag the tag is either kDip or kMopping, as the mop is parked in the steps between.
    // This branch is thus the first trip to the bucket.
    if (bucketMop->getTag() != kMopping) {
        // Carrying the mop: the drop counts as soon as its head is over the bucket.
        const Rect bucketSquare(542 * designScaleX(), 258 * designScaleY(), 50, 50);
        // At a design scale of 1 the square covers 542 to 592 across and 258 to 308 up. A finger
        // at (560, 640) puts the probe at (560, 280), inside it, and the mop drops without waiting
        // for the release.
        if (!bucketProbe->getBoundingBox().intersectsRect(bucketSquare)) return;
        audio().playEffect("common put.mp3");
        levelButton->setVisible(true);
        hintA->BlinkHint(designPosition(629, 490), 0.1f);
        hintB->HideRoundHint();
        // The rest of this touch is now ignored; otherwise its end would send the parked mop home.
        dragging = false;
        Touch_Method(0.2f);
        mop->setPosition(kParked, kParked);
        bucketMop->setVisible(true);
        return;
    }

    const Vec2 head = touchPoint - Vec2(0, 395 * designScaleY());
    // The sweep is heard below the window line, over the dirt or not, at most every 0.5 s.
    if (background->getNumberOfRunningActions() == 0 && touchPoint.y < 772) {
        // The wait serves only as a timer: while it runs, the check above fails. Any other action
        // on the background would silence the sweep too.
        background->runAction(DelayTime::create(0.5f));
        sweepSound = audio().playEffect("Mop sweep.mp3");
    }
    if (!chore.scrub(head)) return;
    audio().stopEffect(sweepSound);
    // Cleared before the finish so that lifting the finger does not call returnHome, whose move
    // would work against the tool's exit.
    dragging = false;
    chore.finish();
}

// --- touch ended ------------------------------------------------------------------

void RoomCleaningView2::activityTouchEnded(Touch*, Event*) {
    // Only a mop let go in mid-drag gets past here, since the drop on the bucket and the finish
    // have both cleared the flag.
    if (!dragging) return;
    hintB->HideRoundHint();
    // The 0.25 s wait matches the travel time in returnHome, so the resting picture comes back as
    // the mop arrives.
    mop->runAction(Sequence::create(DelayTime::create(0.25f), ImageChange::create("RCV_Mop_02.png", 0)));
    audio().stopEffect(sweepSound);
    levelButton->setVisible(true);
    dragging = false;
    // The bucket step is kept: a mop released while mopping can be picked up and used again
    // without a second dip.
    chore.returnHome(mopHome());
}
