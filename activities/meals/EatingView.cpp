// Eating in seven menus (activities 21 to 27).
// Sections: set-up · the tray and its plates · touch began · touch moved ·
// eating and drinking · touch ended · after a bite · compliments · idle animation.
#include "activities/meals/EatingView.h"

#include <algorithm>
#include <vector>

#include "activities/meals/EatingItemSelection.h"
#include "activities/meals/MealMenu.h"
#include "activities/meals/StayingDishes.h"
#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/actions/ProgressFromTo.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "toolkit/DesignScale.h"
#include "toolkit/SceneHelpers.h"
#include "toolkit/SkeletonHelpers.h"

using namespace stage;

namespace {
// One class serves all seven levels. Create_PlayArea() turns the level into a meal category, which
// then decides the dishes, the spoken instruction and the compliments.
const ActivityDeclaration<EatingView> kDeclaration({
    .levels = {21, 22, 23, 24, 25, 26, 27},
    .name = "EatingView",
    .screenName = "Nuvelorima : EatingView",
    .background = "EatingView_Bg.png",
    .levelButtonClaims = false,
});

// Parked nodes wait here, far off screen.
const Vec2 kParked(100000, 100000);
// The juice bar inside a carried glass.
constexpr int kJuiceBarTag = 1;

std::string pictureOf(const char* kind, int category, int item) {
    return std::string(kind) + std::to_string(category) + "_" + std::to_string(item) + ".png";
}

// Part 1 is the glass, 2 the juice used for the bar, 3 the front, and 4 a top piece that not every
// glass needs to have.
std::string juicePicture(int glass, int part) {
    return "Juice_" + std::to_string(glass) + "_" + std::to_string(part) + ".png";
}

bool randomBit() {
    return (random32() & 1) != 0;
}

// The mouth: a bite counts when the food's centre is in the box.
Rect mouthBox(float y) {
    // The corner is converted from design units, but the 100 by 100 size is in points. Food is
    // tested with y 530 and juice with y 450, so a glass is held lower than food.
    const Vec2 origin = designPosition(350, y);
    return Rect(origin.x, origin.y, 100, 100);
}

}  // namespace

// --- set-up -----------------------------------------------------------------------

bool EatingView::init() {
    if (!initActivity(declaredSetup())) return false;
    // Above the table and the tray (z 2 and 3), below the carried food (z 100).
    reorderChild(levelButton, 10);
    completionHint = levelButton;
    // No reminder at entry: the 15 s one starts with each release.
    stopIdleReminder();
    if (isIphone5 && background) background->setScaleY(1.25f);
    return true;
}

void EatingView::Create_PlayArea() {
    // Set before everything else, because openCupboard() at the end of this method and
    // Start_Vocal() both read it.
    category = mealCategoryFor(LevelSelection);
    chair = createSprite(this, "EatingView_Chair.png", designPosition(396, 438), 0);

    character = SkeletonAnimation::createWithJsonFile("Dressup.json", "Dressup.atlas", 1.3f);
    character->setPosition(designPosition(396, -214));
    addChild(character, 0);
    character->setAnimation(1, "Idle", false);
    dressDefault();
    idleAnimations = {"Idle", "Idle_EB", "Idle", "Left", "Down", "Hungry", "Lookaround", "Hungry"};
    bites = 0;

    kitchenBoard = createSprite(this, "KitchenWoodDown.png", designPosition(385, -18), 2);
    foodButton = createSprite(this, "Kitchen_Food_Btn.png", designPosition(389, 158), 10);
    foodButton->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, 1.05f), ScaleTo::create(0.5f, 1.0f))));
    table = createSprite(this, "EatingView_Table.png", designPosition(385, 156), 2);

    // One sprite serves for every pick: pick() gives it a new picture, and between picks it is
    // parked far away instead of being removed. The low anchor puts most of the picture above the
    // point it is set to, so the finger covers less of it.
    carriedFood = Sprite::create();
    carriedFood->setAnchorPoint(Vec2(0.5f, 0.1f));
    carriedFood->setPosition(kParked);
    addChild(carriedFood, 100);
    createScroll();

    schedule([this](float) { RandomAnimation(); }, "RandomAnimation");
    openCupboard();
}

// She wears the default outfit here, whatever was chosen in the dress-up.
void EatingView::dressDefault() {
    // Hiding has to come before showing. The name parts here also match slots shown next, such as
    // Body_1_1 and Hair_Flower, and the other order would hide those again.
    for (const char* part : {"Shoes_", "Hair_", "Gogolas_", "Cap_", "Body_", "Socks/"})
        HideSlotSubStr(character, part);
    for (const char* slot : {"Body_1_1", "Body_1_2", "L_Shoes_1", "R_Shoes_1", "Hair_Flower"})
        ShowSlot(character, slot);
    for (const char* slot : {"Leg1", "Leg3", "School_L_Shoes", "School_L_Sliv", "School_R_Shoes",
                             "School_R_Sliv", "School_Dress"})
        HideSlot(character, slot);
}

void EatingView::Start_Vocal() {
    PlayVocal(mealCategory(category).instruction);
}

void EatingView::openCupboard() {
    EatingItemSelection* popup = EatingItemSelection::create();
    if (!popup) return;
    // The tag is how cupboard() finds the popup later. The popup is added before it is filled, and
    // its z puts it above the carried food too.
    addChild(popup, EatingItemSelection::kZ, EatingItemSelection::kTag);
    popup->createPanelItem(category);
}

// Looked up by tag each time, not kept as a pointer, because the popup removes itself. Null means
// that it is gone.
Node* EatingView::cupboard() const {
    return getChildByTag(EatingItemSelection::kTag);
}

// --- the tray and its plates --------------------------------------------------------

void EatingView::createScroll() {
    // The layer is fully transparent and starts with no width; addPlate() widens it by one step
    // per plate, and the scroll limits in onTouchesMoved() depend on that width.
    tray = LayerColor::create(Color4B{255, 0, 0, 0}, 0, kTrayHeight);
    tray->setPosition(0, 0);
    addChild(tray, 3);
    // Plate tags run without gaps from kFirstPlateTag up to, but not including, nextPlateTag. The
    // loops over the plates and the index taken in reArrangeScroll() rely on this.
    nextPlatePosition = designPosition(129, 180);
    nextPlateTag = kFirstPlateTag;
}

Sprite* EatingView::plate(int tag) const {
    return tray ? dynamic_cast<Sprite*>(tray->getChildByTag(tag)) : nullptr;
}

// Called by the cupboard for each chosen dish while the popup is still open. The same dish may
// come several times; each call makes a plate of its own.
void EatingView::addPlate(int c, int item) {
    Sprite* dish = createSprite(tray, "EatingView_plate.png", nextPlatePosition, 1);
    dish->setTag(nextPlateTag);
    const Size size = dish->getContentSize();
    const Vec2 centre(size.width / 2, size.height / 2);
    const std::string picture = pictureOf("Eating_Used_", c, item);

    auto addPiece = [&](const Vec2& position, float rotation) {
        Sprite* piece = Sprite::create(picture);
        piece->setAnchorPoint(Vec2(0.5f, 0));
        piece->setPosition(position);
        piece->setRotation(rotation);
        // The tag holds the item number, which finds the staying dish and the juice glass later.
        // The name holds the picture file that pick() loads into the carried sprite.
        piece->setTag(item);
        piece->setName(picture);
        dish->addChild(piece, 1);
        return piece;
    };
    // The piece's foot sits 30 points below the plate's centre, or only 20 for category 1 (-30 +
    // 10).
    Sprite* first = addPiece(centre + Vec2(0, -30) + Vec2(0, c == 1 ? 10.0f : 0.0f), 0);
    // The adjustment may shift the first piece and give it a different picture to be carried with,
    // so a piece's name need not match what it shows on the plate. Extra pieces are placed from
    // the plate's centre, not from the shifted first piece.
    if (const DishAdjustment* adjust = dishAdjustment(c, item)) {
        first->setPosition(first->getPosition() + adjust->firstShift);
        if (adjust->carried) first->setName(adjust->carried);
        for (const ExtraPiece& extra : adjust->extras) addPiece(centre + extra.fromCentre, extra.rotation);
    }

    // Position, width and tag go forward together; closeUpTray() takes all three back by one
    // plate.
    nextPlatePosition.x += kPlateStep;
    tray->changeWidth(tray->getContentSize().width + kPlateStep);
    ++nextPlateTag;
    foodButton->setVisible(false);
}

// --- touch began --------------------------------------------------------------------

bool EatingView::activityTouchBegan(Touch*, Event*) {
    // Food is tried before scrolling, so a touch on a piece inside the tray's strip picks it up
    // and does not drag the tray.
    if (pickFood()) return true;
    // While the cupboard's close button presses, the cupboard is still there.
    if (foodButton->isVisible() && !cupboard() && foodButton->getBoundingBox().containsPoint(touchPoint)) {
        TapSound();
        openCupboard();
        return true;
    }
    if (touchPoint.y <= kTrayHeight) {
        isScrolling = true;
        // Keeps the tray from jumping to the finger. With the tray at x -100 and a touch at 300
        // the offset is -400, so a move to 250 puts the tray at -150.
        scrollOffset = tray->getPosition() - touchPoint;
        return true;
    }
    return false;
}

// From the first plate on, each plate's pieces from the top one down; the
// first piece that can be picked ends the scan.
bool EatingView::pickFood() {
    // Converted through the tray itself, so the test stays right however far the tray is scrolled.
    const Vec2 trayPoint = tray->convertToNodeSpace(convertToWorldSpace(touchPoint));
    for (int tag = kFirstPlateTag; tag < nextPlateTag; ++tag) {
        Sprite* dish = plate(tag);
        if (!dish) continue;
        const Vec2 platePoint = dish->convertToNodeSpace(tray->convertToWorldSpace(trayPoint));
        // A touch anywhere on the plate is enough to take its top piece. The piece's own box
        // matters only for food that sticks out over the plate's edge.
        const bool onPlate = dish->getBoundingBox().containsPoint(trayPoint);
        const int count = static_cast<int>(dish->getChildrenCount());
        // Only the first three pieces can be picked, from the highest index down: with five pieces
        // the order is 2, 1, 0.
        for (int index = std::min(count, 3) - 1; index >= 0; --index) {
            auto* piece = dynamic_cast<Sprite*>(dish->getChildren()[static_cast<size_t>(index)]);
            if (!piece || !piece->isVisible()) continue;
            if (!onPlate && !piece->getBoundingBox().containsPoint(platePoint)) continue;
            if (!FileUtils::instance().isFileExist(piece->getName())) break;  // this plate is skipped
            eatingPlateTag = tag;
            pick(dish, piece, index);
            return true;
        }
    }
    return false;
}

void EatingView::pick(Sprite*, Sprite* piece, int index) {
    // The carried sprite may still be flying into her mouth or emptying a
    // glass from the last bite: it starts afresh.
    carriedFood->stopAllActions();
    carriedFood->removeAllChildren();
    carriedFood->setScale(1);

    levelButton->setVisible(false);
    // Drops the idle animations still queued, so that she turns to the food at once.
    character->clearTracks();
    character->setAnimation(1, "Eat_Idle1", false);
    TapButtonSound();
    // An index into the plate's children, not a pointer. Together with eatingPlateTag it names the
    // piece until reArrangeScroll() has used it, and pickedPieceSprite() checks it before use.
    pickedPiece = index;
    isCarrying = true;

    carriedFood->setTexture(piece->getName());
    carriedFood->setPosition(touchPoint + carryOffset);
    if (category == kJuiceCategory) {
        makeGlass(piece->getTag());
        piece->setVisible(false);
    } else if (const StayingDish* staying = stayingDish(category, piece->getTag())) {
        // A staying dish is not hidden: picked() handles what is left on the plate, and giveBack()
        // calls its counterpart, givenBack(), if the food is not eaten.
        staying->picked(piece);
    } else {
        piece->setVisible(false);
    }
}

// The carried juice: a glass with its juice as a bar that empties as she drinks.
void EatingView::makeGlass(int glass) {
    // The glass picture has to be set before the size is read, because the centre of all the inner
    // parts is worked out from it.
    carriedFood->setTexture(juicePicture(glass, 1));
    carriedFood->setTag(glass);
    const Size size = carriedFood->getContentSize();
    const Vec2 centre(size.width / 2, size.height / 2);
    // Glass 6 has its top piece at z 1, behind the juice and the front at z 2. In the other
    // glasses all parts share z 0, so the order of adding decides: juice, front, top.
    const int z = glass == 6 ? 2 : 0;

    ProgressTimer* bar = ProgressTimer::create(Sprite::create(juicePicture(glass, 2)));
    bar->setType(ProgressTimer::Type::Bar);
    // A midpoint at the bottom and a change in height only make the juice sink towards the foot of
    // the glass as the percentage falls.
    bar->setMidpoint(Vec2(0, 0));
    bar->setBarChangeRate(Vec2(0, 1));
    bar->setPercentage(100);
    bar->setPosition(centre);
    carriedFood->addChild(bar, z, kJuiceBarTag);

    Sprite* front = Sprite::create(juicePicture(glass, 3));
    front->setPosition(centre);
    carriedFood->addChild(front, z);
    if (FileUtils::instance().isFileExist(juicePicture(glass, 4))) {
        Sprite* top = Sprite::create(juicePicture(glass, 4));
        top->setPosition(centre);
        carriedFood->addChild(top, glass == 6 ? 1 : 0);
    }
}

Sprite* EatingView::pickedPieceSprite() const {
    // Null when the plate is gone, when the index does not fit its children, or when the child is
    // not a sprite. The test for a negative index comes before the cast, which would turn it into
    // a huge number.
    Sprite* dish = plate(eatingPlateTag);
    if (!dish || pickedPiece < 0 || static_cast<size_t>(pickedPiece) >= dish->getChildrenCount())
        return nullptr;
    return dynamic_cast<Sprite*>(dish->getChildren()[static_cast<size_t>(pickedPiece)]);
}

// --- touch moved --------------------------------------------------------------------

void EatingView::onTouchesMoved(Touch* touch, Event* event) {
    ActivityScene::onTouchesMoved(touch, event);
    if (isCarrying) {
        carriedFood->setPosition(touchPoint + carryOffset);
        const Rect box = carriedFood->getBoundingBox();
        const Vec2 centre(box.getMidX(), box.getMidY());
        // A bite waits while the skeleton node runs anything: the 1 s after
        // the last bite, or an idle line's timer.
        if (character->getNumberOfRunningActions() > 0) return;
        if (category != kJuiceCategory && mouthBox(530).containsPoint(centre))
            eat();
        else if (category == kJuiceCategory && mouthBox(450).containsPoint(centre))
            drink();
        return;
    }
    if (isScrolling) {
        const float x = touchPoint.x + scrollOffset.x;
        const float width = tray->getContentSize().width;
        // A position outside the limits is ignored, not clamped. With a width of 1000 the tray may
        // stand between -232 and 0; with a width of 500 no x is both above 268 and below 0, so a
        // tray that fits the screen does not scroll.
        if (768 - width < x && x < 0) tray->setPositionX(x);
    }
}

// --- eating and drinking --------------------------------------------------------------

void EatingView::eat() {
    ParticleSystem* crumbs = ParticleSystem::create("EatingParticle.plist");
    addChild(crumbs, 3);
    // Held back until the food has reached her mouth; resetSystem() below starts the burst.
    crumbs->stopSystem();
    // The crumbs take the food's own picture, and take it now, before another pick can change the
    // carried sprite.
    crumbs->setTexture(carriedFood->getTexture());
    crumbs->setPosition(designPosition(405, 546));
    ++bites;
    // Has to run while eatingPlateTag and pickedPiece still name the eaten piece. It may also
    // renumber the plates, so the tag must not be used for this piece afterwards.
    reArrangeScroll(eatingPlateTag);
    // Cleared here so that later moves of the same touch do not bite again and the release does
    // not give the eaten food back.
    isCarrying = false;
    // Comes before the animations below, because it clears the tracks and would wipe them out.
    queueAfterBite();
    character->setAnimation(1, "Eat_Idle3", false);
    character->addAnimation(1, "Eat", false);
    // Up to the fifth bite she laughs or looks down with equal chance. From the sixth on, half of
    // the bites end in Eat_Random3 and a quarter each in the other two, since the second bit is
    // drawn separately.
    if (randomBit() && bites >= 6)
        character->addAnimation(1, "Eat_Random3", false);
    else
        character->addAnimation(1, randomBit() ? "Laugh" : "Down", false);

    // The food shrinks to nothing on its way into the mouth, so the scale has to be put back once
    // it is parked. If a new pick stops this action halfway, pick() resets the scale itself.
    carriedFood->runAction(
        Sequence::create(EaseBounceInOut::create(Spawn::create(MoveTo::create(0.4f, designPosition(396, 558)),
                                                               ScaleTo::create(0.4f, 0))),
                         CallFunc::create([this] {
                             carriedFood->setPosition(kParked);
                             carriedFood->setScale(1);
                         })));
    // The crumbs and the compliment keep their own timer, so a new pick that
    // takes the carried sprite over does not lose them.
    crumbs->runAction(Sequence::create(DelayTime::create(0.4f), CallFunc::create([this, crumbs] {
                                           // From here on the crumbs remove themselves when the
                                           // burst is over. Before this point they must stay,
                                           // because this very action runs on them.
                                           crumbs->setAutoRemoveOnFinish(true);
                                           crumbs->resetSystem();
                                           Appreciation();
                                       })));
    levelButton->setVisible(true);
}

void EatingView::drink() {
    ++bites;
    // Same order as in eat(): take the piece off its plate, end the carrying, clear the tracks,
    // and only then set the animations.
    reArrangeScroll(eatingPlateTag);
    isCarrying = false;
    queueAfterBite();
    character->setAnimation(1, "Drink", false);
    if (randomBit() && bites >= 6)
        character->addAnimation(1, "Eat_Random3", false);
    else
        character->addAnimation(1, randomBit() ? "Laugh" : "Down", false);
    levelButton->setVisible(true);

    const int glass = carriedFood->getTag();
    // makeGlass() stored the glass number as the tag. It counts from 1, so glass 1 uses place 0,
    // and the range is checked before the table is read.
    if (glass >= 1 && glass <= kDishCount)
        carriedFood->setPosition(designPosition(kDrinkingGlassPlaces[static_cast<size_t>(glass - 1)].x,
                                                kDrinkingGlassPlaces[static_cast<size_t>(glass - 1)].y));
    // A missing "Drink" has no length: the glass then empties at once.
    const float seconds = std::max(0.0f, GetAnimationDuration(character, "Drink") - 0.25f);
    // The juice is gone a quarter of a second before the animation ends: a "Drink" of 2.25 s
    // empties the glass in 2 s.
    if (Node* bar = carriedFood->getChildByTag(kJuiceBarTag))
        bar->runAction(ProgressFromTo::create(seconds, 100, 0));
    // The glass parts have to go once she has drunk, since the same sprite carries the next pick.
    // A pick that comes sooner stops this action and removes the parts itself.
    carriedFood->runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create([this] {
                                                carriedFood->setPosition(kParked);
                                                carriedFood->removeAllChildren();
                                            })));
}

// The next bite waits at least 1 s: the skeleton node is busy until then.
void EatingView::queueAfterBite() {
    // The delay does nothing but count as a running action, which is what onTouchesMoved() looks
    // for before it allows a bite.
    character->runAction(DelayTime::create(1.0f));
    character->clearTracks();
}

// --- touch ended ----------------------------------------------------------------------

void EatingView::activityTouchEnded(Touch*, Event*) {
    levelButton->setVisible(true);
    // eat() and drink() have already cleared isCarrying, so only food that was not eaten goes
    // back.
    if (isCarrying) giveBack();
    isScrolling = false;
}

// Food let go away from her mouth goes back to its plate.
void EatingView::giveBack() {
    // Null when the piece can no longer be found; the carrying still ends and the carried sprite
    // is still parked.
    Sprite* piece = pickedPieceSprite();
    if (piece) {
        if (const StayingDish* staying = stayingDish(category, piece->getTag())) staying->givenBack(piece);
    }
    character->clearTracks();
    character->addAnimation(1, "Eat_Idle3", false);
    isCarrying = false;
    if (piece) piece->setVisible(true);
    parkCarriedFood();
}

// The parts of a glass stay on the parked sprite; the next pick() removes them.
void EatingView::parkCarriedFood() {
    carriedFood->setPosition(kParked);
}

// --- after a bite -----------------------------------------------------------------------

void EatingView::reArrangeScroll(int plateTag) {
    Sprite* dish = plate(plateTag);
    if (!dish) return;
    // With other pieces left, only the eaten one goes and the tray keeps its layout.
    if (dish->getChildrenCount() > 1) {
        if (Sprite* piece = pickedPieceSprite()) piece->removeFromParent();
        return;
    }
    if (dish->getChildrenCount() == 1) {
        auto* piece = dynamic_cast<Sprite*>(dish->getChildren().front());
        const StayingDish* staying = piece ? stayingDish(category, piece->getTag()) : nullptr;
        // The last piece of a staying dish may have more to give; then neither the piece nor the
        // plate is removed.
        if (staying && staying->keepsPlate(piece)) return;
    }
    // Tags have no gaps, so the difference is the plate's place in the row: the third plate has
    // index 2.
    closeUpTray(plateTag - kFirstPlateTag);

    bool anyOnScreen = false;
    // A plate counts as on screen when its position lies right of the left screen edge. The plates
    // have not yet started the moves queued by closeUpTray(), so this looks at their old places.
    for (int tag = kFirstPlateTag; tag < nextPlateTag; ++tag)
        if (Sprite* p = plate(tag)) anyOnScreen |= tray->convertToWorldSpace(p->getPosition()).x > 0;
    // Brings the tray back when what is left lies off to the left. From x -1000 it moves one
    // screen width to -232; from -300, less than a full screen away, it moves just to 0.
    if (!anyOnScreen) {
        const float x = tray->getPositionX();
        if (x <= -768)
            tray->runAction(EaseBackInOut::create(MoveBy::create(1, Vec2(768, 0))));
        else if (x < 0)
            tray->runAction(EaseBackInOut::create(MoveTo::create(1, Vec2(0, 0))));
    }
    if (plateCount() == 0) complete();
}

// The plate goes; every later plate moves into the place of the one before
// it, and the tags run on from the first again.
void EatingView::closeUpTray(int removedIndex) {
    std::vector<Sprite*> plates;
    for (int tag = kFirstPlateTag; tag < nextPlateTag; ++tag)
        if (Sprite* p = plate(tag)) plates.push_back(p);
    // Also makes sure that there is at least one plate, without which the unsigned size() - 1
    // below would wrap around.
    if (removedIndex < 0 || static_cast<size_t>(removedIndex) >= plates.size()) return;

    // All places are noted before anything moves. With plates A, B, C, D and B removed, D goes to
    // C's place and C to B's, while A stays.
    std::vector<Vec2> places;
    for (Sprite* p : plates) places.push_back(p->getPosition());
    for (size_t i = plates.size() - 1; i > static_cast<size_t>(removedIndex); --i)
        plates[i]->runAction(MoveTo::create(0.2f, places[i - 1]));
    plates[static_cast<size_t>(removedIndex)]->removeFromParent();
    plates.erase(plates.begin() + removedIndex);

    // Takes back one step of addPlate(), so the next plate lands right behind the last one.
    tray->changeWidth(tray->getContentSize().width - kPlateStep);
    nextPlatePosition.x -= kPlateStep;
    // Closes the gap in the tags that the removed plate left, so the loops and the index in
    // reArrangeScroll() stay right.
    for (size_t i = 0; i < plates.size(); ++i) plates[i]->setTag(kFirstPlateTag + static_cast<int>(i));
    nextPlateTag = kFirstPlateTag + static_cast<int>(plates.size());
}

void EatingView::complete() {
    // Touches and the back key go off before the 1 s wait, so nothing can be picked or left
    // between the last bite and the completion effect.
    levelButton->stopAllActions();
    DisableTouch();
    DisableKeyBack();
    runAction(Sequence::create(DelayTime::create(1), CallFunc::create([this] { LevelCompletedParticle(); })));
}

// --- compliments ------------------------------------------------------------------------

void EatingView::Appreciation() {
    // The background's 3 s wait is the cooldown between compliments.
    if (!background || background->getNumberOfRunningActions() > 0) return;
    const std::vector<std::string>& lines = mealCategory(category).compliments;
    std::optional<size_t> pick = randomIndex(lines.size());
    // Returns before the wait starts, so a draw without a line does not hold up the next
    // compliment.
    if (!pick || lines[*pick].empty()) return;
    background->runAction(DelayTime::create(3));
    AudioEngine::instance().playEffect(lines[*pick]);
}

// --- idle animation ---------------------------------------------------------------------

void EatingView::RandomAnimation() {
    TrackEntry* current = character->getCurrent(1);
    // Adds more only when nothing is queued behind the current animation. The chain set by a bite
    // therefore plays up to its last part, and the track is refilled before it runs dry.
    if (!current || !current->getNext()) {
        if (isCarrying) {
            queueAnimations(character, {"Eat_Idle2_EB", "Eat_Idle2", "Eat_Idle2"});
        } else {
            std::vector<std::string> followUps = {"Idle"};
            // About every second time the follow-ups are longer: Idle, Idle_EB, Idle instead of a
            // single Idle.
            if (randomBit()) followUps.insert(followUps.end(), {"Idle_EB", "Idle"});
            queueRandomIdle(character, idleAnimations, followUps);
        }
    }
    ExpressionVoice(character, "Dressup_", character);
}
