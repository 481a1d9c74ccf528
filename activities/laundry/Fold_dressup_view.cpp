// Fold your laundry (activity 10).
// Sections: set-up · the order · the boy · next piece · touch began · touch
// moved · touch ended · the table (parts, guides, folds, folded piece) ·
// drawers · completion.
#include "activities/laundry/Fold_dressup_view.h"

#include <cmath>
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "toolkit/DesignScale.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SceneHelpers.h"
#include "toolkit/SkeletonHelpers.h"
#include "toolkit/actions/SoundAction.h"
#include "toolkit/actions/ZorderLocal.h"

using namespace stage;

namespace {
const ActivityDeclaration<Fold_dressup_view> kDeclaration({
    .levels = {10},
    .name = "Fold_dressup_view",
    .screenName = "Nuvelorima : BedOnTime",
    .background = "Iron_view_Background_i-pad.png",
    .levelButtonClaims = false,
    .tapSound = "common pick.mp3",
});

AudioEngine& audio() {
    return AudioEngine::instance();
}

// A pattern with a single %d uses only the first number, since snprintf ignores surplus arguments.
// A name longer than 95 characters would be cut short.
std::string withNumbers(const char* pattern, int a, int b = 0) {
    char name[96];
    std::snprintf(name, sizeof name, pattern, a, b);
    return name;
}

// A design point by the scale rule; a design rectangle likewise.
Vec2 scaled(const Vec2& p) {
    return designPosition(p.x, p.y);
}
// Origin and size are both scaled, each axis by its own factor, so the touch areas of the parts
// table keep covering the same piece of the picture on any screen shape.
Rect scaled(const Rect& r) {
    return Rect(r.origin.x * designScaleX(), r.origin.y * designScaleY(), r.size.width * designScaleX(),
                r.size.height * designScaleY());
}

// A sprite at a design point, scaled by the rule (createSprite does it under a layer).
Sprite* placed(Node* scene, const std::string& file, const Vec2& p, int z) {
    return createSprite(scene, file, scaled(p), z);
}

const Vec2 kBasketHome(293, 538);
const Vec2 kOffTable(1000000, 100000);
// Longer than the piece's trip into the drawer in putIntoDrawer(), which takes 0.5 + 0.5 + 0.25 =
// 1.25 s, so the old piece is hidden before the next one appears.
constexpr float kNextPieceDelay = 1.5f;
}  // namespace

// --- set-up -----------------------------------------------------------------------

bool Fold_dressup_view::init() {
    if (!initActivity(declaredSetup())) return false;
    if (particleLayer) reorderChild(particleLayer, 1001);
    return true;
}

// Builds the scene once. The basket's back (10) and front (12) leave layer 11 free for the piece
// that set_cloths() puts between them, and the table at 13 is drawn over all three.
void Fold_dressup_view::Create_PlayArea() {
    voiceTimer = Sprite::create();
    addChild(voiceTimer);
    hint = HintAnimation::create();
    addChild(hint, 101);
    hint->BlinkHint(Vec2(322, 571));

    character = SkeletonAnimation::createWithJsonFile("Washing_Machine_View.json",
                                                      "Washing_Machine_View.atlas", 0.7f);
    character->setPosition(designPosition(128, 401));
    character->setAnimation(1, "Idle", true);
    HideSlotSubStr(character, "Bubble");
    for (const char* slot : {"dirty_teeth", "Up_Hair", "Bck_Hair", "03", "4", "Tongue_Dirt", "Tongue_Clean",
                             "nose-mask", "Face_Drop", "Pent", "T_Shirt"})
        HideSlot(character, slot);
    for (int i = 1; i <= 8; ++i) HideSlotSubStr_hair(character, "hair/Hair_0" + std::to_string(i), 0);
    addChild(character, 0);

    basketBack = placed(this, "FDV_basket_back.png", kBasketHome, 10);
    basketFront = placed(this, "FDV_basket_front.png", kBasketHome, 12);
    set_onjetcs();

    // The order has to be filled before set_cloths(), which takes its first number at once.
    order = shuffledOrder();
    set_cloths();
    // The first idle change comes after 5 s, the following ones every 7.4 s. The key matters:
    // normal_animation() and happy_animation() stop this timer by the same name.
    schedule([this](float) { idel_aniamtion(); }, "idel_aniamtion", 7.4f, kRepeatForever, 5.0f);
}

void Fold_dressup_view::set_onjetcs() {
    placed(this, "iron_view_Drawer_Back.png", {552, 746}, 0);
    struct DrawerLayout {
        int number;
        Vec2 inner, front, innerFront;
    };
    // Bottom to top, each drawer before the partition above it.
    const DrawerLayout layouts[] = {
        {3, {586, 622}, {587, 619}, {589, 636}},
        {2, {586, 718}, {588, 716}, {588, 734}},
        {1, {584, 812}, {586, 815}, {589, 833}},
    };
    const char* partitions[] = {"iron_view_Middle_Partition_2.png", "iron_view_Middle_Partition_1.png",
                                "iron_view_Drawer_top_Cover.png"};
    for (int i = 0; i < 3; ++i) {
        const DrawerLayout& d = layouts[i];
        // The layouts run from drawer 3 up to drawer 1, but the array is filled by drawer number,
        // so drawers[0] is the top one, as KindRow::drawer expects.
        Drawer& drawer = drawers[d.number - 1];
        drawer.inner = placed(this, withNumbers("Iron_view_Drawer_%d_4b.png", d.number), d.inner, 0);
        drawer.front = placed(this, withNumbers("Iron_view_Drawer_%d_1.png", d.number), d.front, 0);
        drawer.innerFront =
            placed(this, withNumbers("Iron_view_Drawer_%d_4a.png", d.number), d.innerFront, 7);
        // Both inner pictures stay hidden while the drawer is shut; set_animation_door() shows
        // them and set_animation_door_close() hides them again.
        drawer.inner->setVisible(false);
        drawer.innerFront->setVisible(false);
        placed(this, partitions[i], {552, 746}, 0);
    }
    placed(this, "iron_view_Iron_Table.png", {385, 506}, 13);
}

void Fold_dressup_view::Start_Vocal() {
    SpeakLine(vocalId, "We should fold our clothes and put it on their places.mp3");
}

// --- the order --------------------------------------------------------------------

std::array<int, 6> Fold_dressup_view::shuffledOrder() {
    // Each pass swaps entries in place, so the result still holds every number from 1 to 6 exactly
    // once, which gives two pieces of each kind.
    std::array<int, 6> numbers{1, 2, 3, 4, 5, 6};
    int shuffles = 0;
    int r = 0;
    do {
        for (size_t i = numbers.size() - 1; i > 0; --i) std::swap(numbers[i], numbers[random32() % (i + 1)]);
        ++shuffles;
        // A new limit from 0 to 5 is drawn after every pass. With 3 after the first pass, 1 <= 3
        // shuffles again; with 1 after the second, 2 <= 1 fails and the loop ends. The sixth pass
        // is the latest possible end.
        r = static_cast<int>(random32() % 6);
    } while (shuffles <= r);
    return numbers;
}

// --- the boy ------------------------------------------------------------------------

void Fold_dressup_view::idel_aniamtion() {
    static const char* const kChoices[] = {"Left", "Right", "Lookaround", "Happy_EB", "Idle"};
    character->stopAllActions();
    character->clearTracks();
    // One random gesture plays once, then "Idle" once, then "Idle_EB" loops until the timer calls
    // again. Clearing the tracks first keeps gestures queued by an earlier call from playing on.
    character->setAnimation(1, kChoices[random32() % 5], false);
    character->addAnimation(1, "Idle", false);
    character->addAnimation(1, "Idle_EB", true);
}

// Calms the boy while a fold plays. It also stops the idle timer, which does not start again until
// happy_animation() schedules it, so each call needs that one to follow.
void Fold_dressup_view::normal_animation() {
    character->stopAllActions();
    character->clearTracks();
    character->setAnimation(1, "Idle_EB", true);
    unschedule("idel_aniamtion");
}

// Plays one of two reactions and restarts the idle timer. The timer's first delay covers the
// reaction plus one round of "Idle_EB", so an idle gesture does not break into the reaction.
void Fold_dressup_view::happy_animation() {
    character->stopAllActions();
    character->clearTracks();
    const bool removeCloth = random32() & 1;
    character->setAnimation(1, removeCloth ? "Rmove_Cloth" : "Happy_EB", false);
    character->addAnimation(1, "Idle_EB", true);
    // The "Rmove_Cloth" branch waits for the length of "Laugh_2".
    const float first = GetAnimationDuration(character, removeCloth ? "Laugh_2" : "Happy_EB") +
                        GetAnimationDuration(character, "Idle_EB");
    unschedule("idel_aniamtion");
    schedule([this](float) { idel_aniamtion(); }, "idel_aniamtion", 7.4f, kRepeatForever, first);
}

// --- next piece ---------------------------------------------------------------------

std::string Fold_dressup_view::art(const char* pattern) const {
    return withNumbers(pattern, variant);
}

// Brings the next piece up in the basket and resets the folding state. It runs from
// Create_PlayArea() for the first piece and from putIntoDrawer()'s timer for the others.
void Fold_dressup_view::set_cloths() {
    // Nothing follows the sixth piece.
    if (nextIndex >= static_cast<int>(order.size()) || piecesDone >= 6) return;
    foldStep = FoldStep::None;
    touchMode = TouchMode::None;
    foldingPart = nullptr;
    foldsDone = 0;
    variant = 1;

    // Brings the basket back from the place it was moved to when the previous piece was dropped on
    // the table.
    for (Sprite* s : {basketBack, basketFront})
        s->runAction(EaseBackInOut::create(MoveTo::create(0.5f, scaled(kBasketHome))));

    kind = kindOfNumber(order[nextIndex++]);
    // The variant depends on arrival, not on the number. If 4 comes before 1, both are dresses,
    // and 4 gets variant 1 while 1 gets variant 2. The reference lets the line below mark the kind
    // as seen.
    bool& firstSeen = variantOneUsed[static_cast<int>(kind) - 1];
    variant = firstSeen ? 2 : 1;
    firstSeen = true;
    const KindRow& row = kindRow(kind);

    basketPiece = placed(this, art(row.inBasket), {292, 400}, 11);
    basketPiece->setScale(0.7f * designScaleX(), 0.7f * designScaleY());
    if (kind != ClothKind::Tshirt) basketPiece->setRotation(-90);
    // The piece rises from 400 to 562 in 0.5 s along with the basket, then dips 40 units and comes
    // back after each pause of 1.5 s to draw the eye.
    basketPiece->runAction(Sequence::create(
        EaseBackInOut::create(MoveTo::create(0.5f, scaled({292, 562}))),
        RepeatForever::create(Sequence::create(DelayTime::create(1.5f),
                                               MoveBy::create(0.5f, Vec2(0, -40 * designScaleY())),
                                               MoveBy::create(0.5f, Vec2(0, 40 * designScaleY()))))));
    inBasket = true;

    // Created in advance but hidden; touching the basket piece swaps the two pictures by
    // visibility alone.
    flatView = placed(this, art(row.flatView), {292, 400}, 1);
    flatView->setVisible(false);
}

// --- touch began --------------------------------------------------------------------

bool Fold_dressup_view::activityTouchBegan(Touch*, Event*) {
    // Kept as the start of a possible swipe; onTouchesMoved() measures the fold distance from
    // here. The tests that follow run in order: basket piece, folded piece, part on the table.
    touchBegin = touchPoint;
    if (inBasket && basketPiece && basketPiece->getBoundingBox().containsPoint(touchPoint)) {
        touchMode = TouchMode::FromBasket;
        levelButton->setVisible(false);
        hint->setVisible(false);
        TapButtonSound();
        flatView->setVisible(true);
        basketPiece->setVisible(false);
        reorderChild(flatView, 20);
        flatView->setPosition(touchPoint + Vec2(0, 70 * designScaleY()));
        return true;
    }
    // Besides being under the finger, the piece must be visible and at full scale. A piece already
    // shrinking on its way into a drawer fails the scale test, and one put away earlier is hidden,
    // so neither can be picked up again.
    if (folded && folded->isVisible() && folded->getScale() == designScaleX() &&
        folded->getBoundingBox().containsPoint(touchPoint)) {
        Tap_Sound();
        levelButton->setVisible(false);
        touchMode = TouchMode::Folded;
        // Opacity 254 marks the piece whose drawer is open.
        if (folded->getOpacity() == 255) {
            folded->setOpacity(254);
            set_animation_door();
        }
        return true;
    }
    // Only the part belonging to the current step is looked up, so the folds happen strictly in
    // the table's order and touching another part does nothing.
    const PartRow* part = partAt(kind, variant, static_cast<int>(foldStep));
    if (foldStep != FoldStep::None && part && scaled(part->rect).containsPoint(touchPoint)) {
        foldingPart = part;
        touchMode = TouchMode::Folding;
        if (kind == ClothKind::Tshirt) TapButtonSound();
    }
    return true;
}

// --- touch moved --------------------------------------------------------------------

void Fold_dressup_view::onTouchesMoved(Touch* touch, Event*) {
    touchPoint = convertToNodeSpace(touch->getLocation());
    switch (touchMode) {
        case TouchMode::FromBasket:
            // The basket piece is hidden by now but follows the finger too, so that on release it
            // and the flat view both start their way to the table from the finger.
            basketPiece->setPosition(touchPoint);
            flatView->setPosition(touchPoint + Vec2(0, 70 * designScaleY()));
            break;
        case TouchMode::Folded:
            hint->setVisible(false);
            reorderChild(folded, 20);
            folded->setPosition(touchPoint);
            break;
        case TouchMode::Folding:
            // Distance in any direction counts; the swipe's direction is not checked. fold()
            // clears the touch mode, so one touch makes at most one fold even if the finger keeps
            // moving.
            if (foldingPart && touchPoint.distance(touchBegin) > foldingPart->threshold) fold();
            break;
        case TouchMode::None:
            break;
    }
}

// --- touch ended --------------------------------------------------------------------

void Fold_dressup_view::activityTouchEnded(Touch*, Event*) {
    switch (touchMode) {
        case TouchMode::FromBasket: {
            // Wherever it is let go, the piece goes onto the table.
            inBasket = false;
            SpeakLine(vocalId, "Fold it as per the indications.mp3");
            levelButton->setVisible(true);
            PutSound();
            // Both pictures glide to the table for 0.2 s and are then parked far outside the
            // screen, just when the timer below lays out the separate parts in their place.
            for (Sprite* s : {basketPiece, flatView}) {
                s->runAction(
                    Sequence::create(MoveTo::create(0.2f, scaled({400, 300})), Place::create(kOffTable)));
                s->setOpacity(254);
            }
            basketPiece->runAction(Sequence::create(DelayTime::create(0.2f), ZorderLocal::create(1)));
            for (Sprite* s : {basketBack, basketFront})
                s->runAction(EaseBackInOut::create(MoveTo::create(0.5f, scaled({270, 300}))));
            scheduleOnce([this](float) { set_cloth_animation_part(); }, "set_cloth_animation_part", 0.2f);
            break;
        }
        case TouchMode::Folded:
            levelButton->setVisible(true);
            // The folded pieces rest at heights 280 to 352 and the drawer mouths lie at 850 to
            // 950, so 400 separates "still on the table" from "lifted to the drawers". The exact
            // drawer is not tested: the piece goes to its own kind's drawer.
            if (touchPoint.y >= 400 * designScaleY()) {
                putIntoDrawer();
            } else {
                // The opacity stays at 254 here, so the drawer remains open and the next pick-up
                // does not play its opening again.
                folded->runAction(MoveTo::create(0.5f, scaled({379, 282})));
                Touch_Method(0.5f);
            }
            break;
        default:
            break;
    }
    touchMode = TouchMode::None;
}

// --- the table: parts, guides, folds, folded piece ------------------------------------

void Fold_dressup_view::set_cloth_animation_part() {
    // Lays out the piece as separate parts that can be folded. The guides go on layer 20, above
    // the parts at 14 to 16, and read the kind and variant set by set_cloths().
    set_indication();
    Touch_Method(1);
    const KindRow& row = kindRow(kind);
    centerPart = placed(this, art(row.center), row.partsAt, row.centerZ);
    // Trousers leave this null, so code that goes through the parts has to check the pointer.
    lowerPart = row.lower ? placed(this, art(row.lower), row.partsAt, row.lowerZ) : nullptr;
    leftPart = placed(this, art(row.left), row.partsAt, row.leftZ);
    rightPart = placed(this, art(row.right), row.partsAt, row.rightZ);
    // From here on touches can find a part. The enum's integer value serves as the step number of
    // the tables.
    foldStep = FoldStep::First;
}

void Fold_dressup_view::set_indication() {
    // The previous piece's guides are all hidden by now; these replace them.
    for (Sprite*& s : guideArrows) {
        if (s) s->removeFromParent();
        s = nullptr;
    }
    for (Sprite*& s : guideLines) {
        if (s) s->removeFromParent();
        s = nullptr;
    }
    // All three arrows are made for every kind and start parked. Trousers have rows for two, so
    // their third arrow stays parked, and their third line stays null.
    for (Sprite*& arrow : guideArrows) {
        arrow = createSprite(this, "IV_Arrow_Indication.png", kGuideParked, 20);
        arrow->setVisible(true);
        // The blinking changes the opacity only, so it can run all the time while setVisible()
        // decides whether the arrow is seen.
        arrow->runAction(
            RepeatForever::create(Sequence::create(FadeOut::create(0.5f), FadeIn::create(0.5f))));
    }
    const int v = variant - 1;
    for (const GuideRow& g : guideRows()) {
        if (g.kind != kind) continue;
        Sprite* s = nullptr;
        if (g.type == GuideType::Line) {
            s = createSprite(this, "IV_Line_Indication.png", scaled(g.position[v]), 20);
            guideLines[g.index - 1] = s;
        } else {
            s = guideArrows[g.index - 1];
            s->setPosition(scaled(g.position[v]));
        }
        s->setScale(g.scale[v].x * designScaleX(), g.scale[v].y * designScaleY());
        s->setRotation(g.rotation);
        s->setFlippedX(g.flipX);
        s->setFlippedY(g.flipY);
        s->setVisible(g.shownAtStart);
    }
}

Sprite* Fold_dressup_view::partSprite(PartSprite which) const {
    switch (which) {
        case PartSprite::Lower:
            return lowerPart;
        case PartSprite::Right:
            return rightPart;
        case PartSprite::Left:
            return leftPart;
    }
    return nullptr;
}

// Carries out one fold: animates the part, blocks touch, hides the step's guides, then either
// opens the next step or ends the folding.
void Fold_dressup_view::fold() {
    // Refers to the table row itself, so it stays valid after foldingPart is cleared below.
    const PartRow& part = *foldingPart;
    const int step = static_cast<int>(foldStep);
    audio().playEffect("cloth fold.mp3");
    touchMode = TouchMode::None;
    foldingPart = nullptr;
    ++foldsDone;

    if (Sprite* sprite = partSprite(part.sprite)) {
        std::vector<std::string> frames;
        for (int i = 1; i <= part.frameCount; ++i) frames.push_back(withNumbers(part.frames, variant, i));
        sprite->runAction(Animate::create(frames, 0.2f));
        if (part.sprite == PartSprite::Lower) {
            reorderChild(sprite, 15);
            sprite->runAction(Sequence::create(DelayTime::create(2), ZorderLocal::create(15)));
        }
    }
    // Part 10 is the dress's lower part, its last fold. The dress's arms lie on layer 16 and would
    // be drawn over the lower part at 15, so they are hidden. The T-shirt's arms lie on 14 and
    // need no such step.
    if (part.part == 10) {
        leftPart->setVisible(false);
        rightPart->setVisible(false);
    }
    normal_animation();
    // The same pause times the laugh and the return of touch, so the boy stays calm while the part
    // folds and the child can go on once he reacts.
    scheduleOnce([this](float) { happy_animation(); }, "happy_animation", part.pause);
    Touch_Method(part.pause);

    // Line and arrow are matched by step, not by index, because the dress numbers them
    // differently.
    for (const GuideRow& g : guideRows()) {
        if (g.kind != kind || g.step != step) continue;
        Sprite* s = g.type == GuideType::Line ? guideLines[g.index - 1] : guideArrows[g.index - 1];
        if (s) s->setVisible(false);
    }

    // The fold count must agree with the steps in the parts table. A T-shirt needs 3: after the
    // first two folds this branch opens the next step, and the third falls through to the ending.
    if (foldsDone < kindRow(kind).folds) {
        showNextArrow(step + 1);
        foldStep = static_cast<FoldStep>(step + 1);
        return;
    }
    // The last fold: no part is left to fold until the next piece is laid out.
    foldStep = FoldStep::None;
    particleLayer->ResetParticle(false, designPosition(404, 331), 1.6f);
    // The last folds take 1.4 s for a dress, 1.2 or less for trousers and 1.0 for a T-shirt, so
    // 1.6 s lets the animation finish before the parts are removed.
    scheduleOnce([this](float) { cloth_animation_last(); }, "cloth_animation_last", 1.6f);
}

// Shows the arrow of the given step after 1 s. Lines need no such call, since they are all visible
// from the start.
void Fold_dressup_view::showNextArrow(int step) {
    for (const GuideRow& g : guideRows()) {
        if (g.kind != kind || g.type != GuideType::Arrow || g.step != step) continue;
        if (Sprite* arrow = guideArrows[g.index - 1])
            arrow->runAction(Sequence::create(DelayTime::create(1), Show::create()));
    }
}

// Replaces the loose parts with a single folded picture that can be dragged, and points the hand
// at it.
void Fold_dressup_view::cloth_animation_last() {
    // Once per piece: the parts are gone after the first run.
    if (!centerPart) return;
    // Goes through the addresses of the members so that each pointer is cleared with its sprite;
    // the null centerPart is what the check above relies on.
    for (Sprite** part : {&centerPart, &lowerPart, &leftPart, &rightPart}) {
        if (*part) (*part)->removeFromParent();
        *part = nullptr;
    }
    SpeakLine(vocalId, "Put them into their appropriate drawers.mp3");
    const KindRow& row = kindRow(kind);
    folded = placed(this, art(row.folded), row.foldedAt, 15);
    folded->setVisible(true);
    particleLayer->ResetParticle(false, scaled(row.foldedAt), 0);
    hint->setVisible(true);
    hint->BlinkHint(row.hintAt);
}

// --- drawers ------------------------------------------------------------------------

void Fold_dressup_view::set_animation_door() {
    // Opens the drawer of the current kind. It is called on the first pick-up of a folded piece,
    // and the inner pictures follow the front after 0.6 s.
    const int n = kindRow(kind).drawer;
    Drawer& drawer = drawers[n - 1];
    audio().playEffect("dustbin open.mp3");
    for (Sprite* inner : {drawer.inner, drawer.innerFront})
        inner->runAction(Sequence::create(DelayTime::create(0.6f), Show::create()));
    drawer.front->runAction(Animate::create(
        {withNumbers("Iron_view_Drawer_%d_1.png", n), withNumbers("Iron_view_Drawer_%d_2.png", n),
         withNumbers("Iron_view_Drawer_%d_3.png", n)},
        0.05f));
}

// Plays the opening frames backwards, from 3 to 1. The drawer is found through the current kind,
// so this has to run before set_cloths() changes it.
void Fold_dressup_view::set_animation_door_close() {
    const int n = kindRow(kind).drawer;
    Drawer& drawer = drawers[n - 1];
    audio().playEffect("dustbin close.mp3");
    for (Sprite* inner : {drawer.inner, drawer.innerFront}) {
        // Drops a Show that may still be waiting from the opening; otherwise it would bring the
        // inner picture back on a closed drawer.
        inner->stopAllActions();
        inner->setVisible(false);
    }
    drawer.front->runAction(Animate::create(
        {withNumbers("Iron_view_Drawer_%d_3.png", n), withNumbers("Iron_view_Drawer_%d_2.png", n),
         withNumbers("Iron_view_Drawer_%d_1.png", n)},
        0.05f));
}

// Sends the folded piece into its drawer, counts it and schedules the next one. The piece turns,
// shrinks to a quarter and jumps to the drawer's mouth at the same time, then slides inside and is
// hidden.
void Fold_dressup_view::putIntoDrawer() {
    const KindRow& row = kindRow(kind);
    PutSound();
    if ((random32() & 1) == 0) SpeakLine(vocalId, "Well-done.mp3");
    folded->stopAllActions();
    folded->runAction(Sequence::create(
        Spawn::create(RotateBy::create(0.5f, 90),
                      ScaleTo::create(0.5f, 0.25f * designScaleX(), 0.25f * designScaleY()),
                      JumpTo::create(0.5f, scaled(row.drawerMouth), 100 * designScaleY(), 1)),
        DelayTime::create(0.5f), ZorderLocal::create(6), MoveTo::create(0.25f, scaled(row.drawerInside)),
        Hide::create()));
    background->runAction(Sequence::create(SoundAction::create("drawer open.mp3", 0.85f, 0),
                                           SoundAction::create("drawer close.mp3", 0.4f, 0)));
    // The drawer closes as an action of its front, so it closes after the last piece too
    // (the next piece, and with it another kind, comes only after 1.5 s).
    drawers[row.drawer - 1].front->runAction(
        Sequence::create(DelayTime::create(0.85f), CallFunc::create([this] { set_animation_door_close(); })));
    folded->setOpacity(255);
    // Counted at the release, not on arrival. After the sixth piece update() therefore starts the
    // completion while the piece is still moving, and complete() cancels the timer set below.
    ++piecesDone;
    scheduleOnce([this](float) { set_cloths(); }, "set_cloths", kNextPieceDelay);
}

// --- completion ---------------------------------------------------------------------

void Fold_dressup_view::update(float) {
    ExpressionVoice(character, "WM_", voiceTimer);
    // Tested on each frame for exactly 6, the number of pieces in the order.
    if (piecesDone == 6) complete();
}

void Fold_dressup_view::complete() {
    // Has to come before the closing timer is set, or it would cancel that one as well. It also
    // ends the idle timer and the pending set_cloths(); running actions, such as the drawer's
    // closing, are not timers.
    unscheduleAllCallbacks();
    levelButton->stopAllActions();
    particleLayer->ResetParticle(true, designPosition(384, 512), 1);
    // Any value other than 6 makes the test in update() fail, so the completion cannot start
    // twice.
    piecesDone = 7;
    // This is the Director's own dispatcher, so input stops everywhere, not just in this scene,
    // during the 3 s before the praise.
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
    scheduleOnce([this](float) { ShowAppreciation(); }, "ShowAppreciation", 3);
}
