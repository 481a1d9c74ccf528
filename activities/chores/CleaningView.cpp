// The bedroom of the chores 30, 31 and 32.
// Sections: set-up · touch began · touch moved and ended · drag machinery ·
// decorations · cheer and completion.
#include "activities/chores/CleaningView.h"

#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Sprite.h"
#include "toolkit/DesignScale.h"
#include "toolkit/SceneHelpers.h"

using namespace stage;

namespace {
const ActivityDeclaration<CleaningView> kDeclaration({
    .levels = {30, 31, 32},
    .name = "CleaningView",
    .screenName = "Nuvelorima : CleaningView",
    .background = "Cleaning_Bg_Ipad_1.png",
    .levelButtonClaims = false,
    .idleReminder = false,
});

// The tools pulse while they wait in the hand.
void pulse(Node* tool) {
    tool->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, 0.9f), ScaleTo::create(0.5f, 1.0f))));
}

// Used as a busy test: a decoration ignores taps while its animation runs, and the back wall's
// delay spaces the cheers.
bool runsNoAction(Node* node) {
    return node->getNumberOfRunningActions() == 0;
}

// The point must be in the coordinates of the node's parent. That holds for direct children of the
// room; the tools inside the hand need touchHits instead. A null or hidden node is never hit.
bool hit(Node* node, const Vec2& point) {
    return node && node->isVisible() && node->getBoundingBox().containsPoint(point);
}
}  // namespace

const Vec2 CleaningView::kParked(100000, 100000);

void swingWindChime(Node* chime) {
    chime->runAction(
        RepeatForever::create(Sequence::create(RotateTo::create(1, -4), RotateTo::create(1, 4))));
}

// --- set-up -----------------------------------------------------------------------

bool CleaningView::init() {
    variant = cleaningVariantFor(LevelSelection);
    // The rules must exist before Create_PlayArea calls them. The room's sprites are still null at
    // this moment, so a variant's constructor must not use them; its Create_Play_Area is the place
    // for that.
    rules = makeCleaningVariant(variant, *this);
    return initActivity(declaredSetup());
}

void CleaningView::Create_PlayArea() {
    reorderChild(levelButton, 10);
    completionHint = levelButton;
    // The room's back wall is centred but keeps its own size.
    reorderChild(background, -3);
    background->setScale(1);

    // The front lies at -1, above the back wall at -3 and above the teddy and books 3 and 4 at -2,
    // so it covers whatever parts of them it overlaps.
    roomFront = createSprite(this, "Cleaning_Bg_Ipad_2.png", designPosition(386, 512), -1);
    sprayWater = createSprite(this, "Sparay_Water.png", designPosition(75, 848), 0);
    sprayWater->setOpacity(0);
    bed = createSprite(this, "Cleaning_Bed_1.png", designPosition(377, 281), 0);
    bedPiece = createSprite(this, "Cleaning_Bed_2.png", designPosition(501, 368), 0);
    pillow = createSprite(this, "Cleaning_Pillow_3.png", designPosition(722, 430), 0);
    // Books 1 and 2 stay out of the room unless the variant moves them in, as the bed variant
    // does.
    book[1] = createSprite(this, "Cleaning_Book_1.png", kParked, 0);
    book[2] = createSprite(this, "Cleaning_Book_2.png", kParked, 0);
    book[3] = createSprite(this, "Cleaning_Book_3.png", designPosition(109, 688), -2);
    book[4] = createSprite(this, "Cleaning_Book_4.png", designPosition(100, 653), -2);

    windChime = createSprite(this, "Cleaning_Toy.png", Vec2(69, 1047.0f + I5_Width), 5);
    // The anchor near the top makes the chime swing from its upper part.
    windChime->setAnchorPoint(Vec2(0.5f, 0.8f));
    swingWindChime(windChime);
    phone = createSprite(this, "Cleaning_Phone_2.png", designPosition(621, 681), 5);
    photoFrame = createSprite(this, "Cleaning_PhotoFrame_2.png", designPosition(674, 805), 5);
    lamp = createSprite(this, "Cleaning_Lamp_1.png", designPosition(664, 937), 5);
    lampLight = createSprite(this, "Cleaning_Lamp_2.png", designPosition(628, 597), 5);
    lampLight->setOpacity(0);
    teddy = createSprite(this, "Cleaning_Teddy_2.png", designPosition(567, 576), -2);
    clock = createSprite(this, "Cleaning_Clock_2.png", designPosition(621, 573), 0);

    handHome = designPosition(689, 294);
    // The hand waits 500 to the right of its home. Its tools are its children, so they travel with
    // it, and their positions are in the hand's coordinates.
    hand = createSprite(this, "Clening_Hand.png", Vec2(handHome.x + 500, handHome.y), 30);
    duster = createSprite(hand, "Cleaning_Dust_1.png", Vec2(31, 130), 0);
    duster->setRotation(-30);
    spray = createSprite(hand, "Cleaning_Spary_2.png", Vec2(38, 117), 0);
    spray->setVisible(false);
    towel = createSprite(hand, "Cleaning_Towel.png", Vec2(38, 107), 0);
    towel->setVisible(false);
    for (Node* tool : {duster, spray, towel}) pulse(tool);

    arrows.addTo(this);
    dragImage = Sprite::create();
    // The drag image is placed by the middle of its lower edge. With the default dragOffset of (0,
    // 30), a touch at (200, 300) puts that edge at (200, 330), so the object stands above the
    // finger.
    dragImage->setAnchorPoint(Vec2(0.5f, 0));
    dragImage->setPosition(kParked);
    addChild(dragImage, 100);

    // The variant comes after the common objects because it changes them, and the arrows come last
    // because they are placed from the positions it has set.
    rules->Create_Play_Area();
    placeHints();
}

void CleaningView::Start_Vocal() {
    PlayVocal(rules->instruction());
}

// --- touch began --------------------------------------------------------------------

bool CleaningView::onTouchesBegan(Touch* touch, Event*) {
    touchPoint = convertToNodeSpace(touch->getLocation());
    // A second finger while dragging, or any touch while a drop, return or
    // hand-over runs, is refused; the level button too.
    if (state != DragState::Idle) return false;
    if (levelButton->getBoundingBox().containsPoint(touchPoint)) {
        openExitPopup();
        return false;
    }
    // The spray's endless frames and particles of the last tool go.
    dragImage->stopAllActions();
    dragImage->removeAllChildren();
    if (rules->pick()) return true;
    tapDecoration();
    // The touch is taken even when it hit nothing; the state then stays Idle, so its moves have no
    // effect.
    return true;
}

// --- touch moved and ended -----------------------------------------------------------

void CleaningView::onTouchesMoved(Touch* touch, Event*) {
    touchPoint = convertToNodeSpace(touch->getLocation());
    // dragMoved may drop the object and leave the Dragging state while the finger is still down.
    if (state == DragState::Dragging) rules->dragMoved();
}

void CleaningView::onTouchesEnded(Touch* touch, Event*) {
    touchPoint = convertToNodeSpace(touch->getLocation());
    levelButton->setVisible(true);
    // After a drop in the same touch the state is no longer Dragging, so released is not called.
    // The bed variant relies on this, as its drop clears the object that released uses.
    if (state == DragState::Dragging) rules->released();
}

// --- drag machinery -------------------------------------------------------------------

void CleaningView::pick(Sprite* item) {
    HideAllHint();
    levelButton->setVisible(false);
    TapButtonSound();
    // The item is only hidden, not moved, so its position still tells snapBack where to return.
    item->setVisible(false);
    state = DragState::Dragging;
    pickedItem = item;
}

void CleaningView::placeDragImage(const Vec2& offset) {
    dragImage->setPosition(touchPoint + offset);
}

void CleaningView::parkDragImage() {
    dragImage->setPosition(kParked);
}

void CleaningView::beginSequence() {
    state = DragState::Sequence;
}

void CleaningView::endSequence() {
    state = DragState::Idle;
}

void CleaningView::returnDragImage(const Vec2& home, std::function<void()> then) {
    // Refusing touches during the glide protects the callback: a new touch would stop the drag
    // image's actions, and a hidden item would never be shown again.
    beginSequence();
    dragImage->runAction(Sequence::create(MoveTo::create(0.3f, home), CallFunc::create([this, then] {
                                              parkDragImage();
                                              // `then` may start the next sequence (a hand-over).
                                              endSequence();
                                              if (then) then();
                                          })));
}

void CleaningView::snapBack() {
    Sprite* item = pickedItem;
    returnDragImage(item->getPosition(), [this, item] {
        item->setVisible(true);
        placeHints();
    });
}

Vec2 CleaningView::inRoom(Node* node) const {
    Node* parent = node->getParent();
    // A direct child's position is already in room coordinates. For a deeper node it goes through
    // world coordinates, so the node must have a parent.
    return parent == this ? node->getPosition()
                          : convertToNodeSpace(parent->convertToWorldSpace(node->getPosition()));
}

bool CleaningView::touchHits(Node* node) const {
    if (!node->isVisible()) return false;
    // This goes the other way from inRoom: the touch point is brought into the space of the node's
    // parent, which is where the bounding box is measured.
    const Vec2 world = convertToWorldSpace(touchPoint);
    return node->getBoundingBox().containsPoint(node->getParent()->convertToNodeSpace(world));
}

void CleaningView::HideAllHint() {
    arrows.parkAll();
}

void CleaningView::placeHints() {
    rules->placeHints();
}

// --- decorations ----------------------------------------------------------------------

bool CleaningView::tapDecoration() {
    AudioEngine& audio = AudioEngine::instance();
    // One tap sets off at most one decoration. A busy one doesn't take the tap, so the tests after
    // it still get their chance.
    if (hit(clock, touchPoint) && runsNoAction(clock)) {
        audio.playEffect("Clock_Tap.mp3");
        // The four scalings add up to 1 s, the length of the jump, and end at normal size. The
        // jump has no displacement, so the clock lands where it stood.
        auto* squash = Sequence::create(ScaleTo::create(0.2f, 1.1f, 0.9f), ScaleTo::create(0.3f, 1, 1),
                                        ScaleTo::create(0.2f, 0.8f, 1.1f), ScaleTo::create(0.3f, 1, 1));
        clock->runAction(Spawn::create(JumpBy::create(1, Vec2(0, 0), 5, 1), EaseBounceInOut::create(squash)));
        return true;
    }
    if (hit(teddy, touchPoint) && runsNoAction(teddy)) {
        audio.playEffect("teddy tap.mp3");
        teddy->runAction(JumpBy::create(1, Vec2(0, 0), 5, 1));
        return true;
    }
    // The chime answers only while it swings alone (not while it blinks as a target).
    if (hit(windChime, touchPoint) && windChime->getNumberOfRunningActions() == 1) {
        audio.playEffect("wind chime.mp3");
        // During these 0.6 s the chime runs two actions, swing and squeeze, so the count of 1
        // above refuses another tap.
        windChime->runAction(
            Sequence::create(ScaleTo::create(0.3f, 1.0f, 0.8f), ScaleTo::create(0.3f, 1.0f)));
        return true;
    }
    if (hit(lamp, touchPoint) && runsNoAction(lamp)) {
        audio.playEffect("lamp on off.mp3");
        // The light's opacity is itself the switch: 0 goes to 255, and any other value goes to 0.
        lampLight->setOpacity(lampLight->getOpacity() == 0 ? 255 : 0);
        return true;
    }
    return false;
}

// --- cheer and completion ---------------------------------------------------------------

void CleaningView::cheer() {
    // Remainders 0 and 2 cheer and 1 stays silent: 6 gives a cheer, 7 does not. A cheer asked for
    // within 3 s of the last is still dropped by Appreciation.
    if (random32() % 3 != 1) Appreciation();
}

void CleaningView::Appreciation() {
    // The room's back wall keeps the 3 s between two cheers.
    if (!runsNoAction(background)) return;
    background->runAction(DelayTime::create(3));
    static const char* const kCheers[] = {"Doing good.mp3", "Perfect.mp3", "Fantastic.mp3"};
    // The 3 must match the number of entries in kCheers.
    PlayVocal(kCheers[*randomIndex(3)]);
}

void CleaningView::addParticle(const Vec2& position) {
    addSparkle(this, position);
}

void CleaningView::complete() {
    // A variant may test for completion after every drop or tap, so repeated calls have to be
    // harmless. The flag is set before LevelCompleted, so a call made from inside it returns as
    // well.
    if (completed) return;
    completed = true;
    LevelCompleted();
}
