// Dress-up (activities 12 to 17).
// Sections: set-up · spoken lines · idle animation · touch began · paging ·
// choosing · tap animation · completion.
#include "activities/dressing/DressupView.h"

#include <cstdio>

#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "menus/AppreciationScreen.h"
#include "toolkit/DesignScale.h"
#include "toolkit/SceneHelpers.h"

using namespace stage;

namespace {

const ActivityDeclaration<DressupView> kDeclaration({
    .levels = {12, 13, 14, 15, 16, 17},
    .name = "DressupView",
    .screenName = "Nuvelorima : DressupView",
    .background = "DressupView_Bg_Ipad.png",
    .levelButton = LevelButtonPlace::TopRight,
    .levelButtonClaims = false,
    .firstReminderOnce = true,
});

// The colour of the chosen item; every other item keeps white.
constexpr Color3B kChosen{100, 100, 100};
constexpr Color3B kUnchosen = Color3B::white();
// Arrows at this opacity are dimmed and ignore taps.
constexpr uint8_t kDimmed = 150;
constexpr float kParked = 100000;

AudioEngine& audio() {
    return AudioEngine::instance();
}

bool lit(Sprite* arrow) {
    return arrow && arrow->getOpacity() == 255;
}

void scaleItem(Sprite* item, float scale) {
    item->stopAllActions();
    item->runAction(EaseBounceIn::create(ScaleTo::create(0.2f, scale)));
}

}  // namespace

// --- set-up -----------------------------------------------------------------------

void DressupView::Create_PlayArea() {
    kind = &dressupKindForLevel(LevelSelection);
    const Size win = winSize();
    doneButton = createSprite(this, "Done.png", {win.width - 60, 866.0f + I5_Height}, 10);

    character = SkeletonAnimation::createWithJsonFile("Dressup.json", "Dressup.atlas", 1);
    addChild(character, 6);
    character->setPosition(designPosition(504, 44));
    character->setScale(1);
    character->setAnimation(1, "Idle", false);
    wearDefaultLook(character);
    idleAnimations = {"Idle", "Idle_EB", "Idle", "Left", "Down", "Lookaround", "Think"};
    schedule([this](float) { RandomAnimation(); }, "RandomAnimation");

    panel = Layer::create();
    addChild(panel, 0);
    cupboardFrame = createSprite(panel, "Cupboard_1.png", designPosition(139, 546), 0);
    if (kind->shelf)
        cupboardShelf = createSprite(panel, kind->shelf, designPosition(kind->shelfAt.x, kind->shelfAt.y), 0);
    createItems();

    const int shown = restoreOutfit(character, *kind);
    if (Sprite* item = itemAt(shown - 1)) item->setColor(kChosen);

    cupboardDoor = createSprite(panel, "Cupboard_4.png", designPosition(137, 545), 3);
    cupboardDoor->runAction(Sequence::create(DelayTime::create(1.0f), MoveTo::create(0.5f, Vec2(-100, 545))));

    previousArrow = createSprite(panel, "Panel_Previous.png", designPosition(139, 955), 0);
    previousArrow->setOpacity(kDimmed);
    nextArrow = createSprite(panel, "Panel_Next.png", designPosition(135, 136), 0);
    tapAnimationArmed = true;
}

// An item exists only where its picture does; it waits parked until it is
// given its place, and the pages after the first start shrunk to nothing.
void DressupView::createItems() {
    for (int n = 1; n <= kDressupItems; ++n) {
        char file[64];
        std::snprintf(file, sizeof file, kind->picturePattern, n);
        if (!FileUtils::instance().isFileExist(file)) continue;
        Sprite* item = createSprite(panel, file, {kParked, kParked}, 0);
        item->setAnchorPoint(kind->itemAnchor);
        if (n > kind->itemsPerPage) item->setScale(0);
        items[n - 1] = item;
    }
    for (int n = 1; n <= kind->placedItems; ++n)
        if (Sprite* item = items[n - 1])
            item->setPosition(designPosition(142, kind->itemY[n - 1]) - Vec2(0, kind->itemDrop));
}

Sprite* DressupView::itemAt(int slot) const {
    return slot >= 0 && slot < kDressupItems ? items[slot] : nullptr;
}

// --- spoken lines -------------------------------------------------------------------

void DressupView::Start_Vocal() {
    PlayVocal(pickLine(kind->instructions));
}

void DressupView::Appreciation() {
    static const std::vector<std::string> kLines = {"perfectsound.mp3", "Well-done.mp3", "Fantastic.mp3",
                                                    "Perfect.mp3"};
    PlayVocal(kLines[random32() & 3]);
}

// --- idle animation -----------------------------------------------------------------

void DressupView::RandomAnimation() {
    queueRandomIdle(character, idleAnimations, {"Idle", "Idle_EB", "Idle"});
    // Timed on the character, which also runs the tap animation's re-arm wait:
    // no idle line starts while she reacts to a choice.
    ExpressionVoice(character, "Dressup_", character);
}

// --- touch began --------------------------------------------------------------------

// Neither "Done" nor a choice is claimed (no touch ended, so the idle
// reminder stays off until a claimed touch ends); page turns and touches that
// choose nothing are.
bool DressupView::activityTouchBegan(Touch* touch, Event*) {
    if (doneButton && doneButton->getBoundingBox().containsPoint(touchPoint)) {
        completeWithDone();
        return false;
    }
    const Vec2 point = panel->convertToNodeSpace(touch->getLocation());
    if (lit(nextArrow) && nextArrow->getBoundingBox().containsPoint(point)) {
        pageForward();
        return true;
    }
    if (lit(previousArrow) && previousArrow->getBoundingBox().containsPoint(point)) {
        pageBack();
        return true;
    }
    for (int n = 1; n <= kDressupItems; ++n) {
        Sprite* item = items[n - 1];
        // Only an item at rest on the shown page takes a tap.
        if (!item || !item->getBoundingBox().containsPoint(point) || item->getNumberOfRunningActions() > 0 ||
            item->getScale() != 1.0f)
            continue;
        if (item->getColor() == kUnchosen) {
            chooseItem(n);
            return false;
        }
        if (kind->unchoosable && item->getColor() == kChosen) unchoose(n);
    }
    return true;
}

// --- paging -------------------------------------------------------------------------

// Slots past the ten (kind 1 has a fourth page holding only item 10) count as
// empty, as a missing picture does, and dim the next arrow.
void DressupView::pageForward() {
    audio().playEffect("main panel tap.mp3");
    previousArrow->setOpacity(255);
    const int k = kind->itemsPerPage;
    const int p = page;
    page = p + 1;
    for (int i = p * k; i < p * k + k; ++i) {
        if (Sprite* item = itemAt(i)) scaleItem(item, 0);
        if (Sprite* next = itemAt(i + k))
            scaleItem(next, 1);
        else
            nextArrow->setOpacity(kDimmed);
    }
    // The five-a-page catalogues have two pages.
    if (p * k + k == 5 && kind->kind != 1) nextArrow->setOpacity(kDimmed);
}

void DressupView::pageBack() {
    audio().playEffect("main panel tap.mp3");
    previousArrow->setOpacity(255);
    nextArrow->setOpacity(255);
    const int k = kind->itemsPerPage;
    const int p = page;
    page = p - 1;
    for (int i = p * k; i < p * k + k; ++i) {
        if (Sprite* item = itemAt(i)) scaleItem(item, 0);
        if (Sprite* before = itemAt(i - k))
            scaleItem(before, 1);
        else
            previousArrow->setOpacity(kDimmed);
    }
    if (page == 0) previousArrow->setOpacity(kDimmed);
}

// --- choosing -----------------------------------------------------------------------

void DressupView::chooseItem(int n) {
    for (Sprite* item : items) {
        if (!item) continue;
        item->stopAllActions();
        item->setColor(kUnchosen);
    }
    TapButtonSound();
    items[n - 1]->setColor(kChosen);
    PlayTapAnimation();

    *kind->choice = kind->valueOfItem(n);
    if (kind->clearedByChoice) *kind->clearedByChoice = 0;
    kind->wear(character, *kind->choice);
    addParticle(designPosition(kind->particleAt.x, kind->particleAt.y));

    // One chance in three of a compliment. The background never runs an
    // action, so its gate is always open.
    if (random32() % 3 == 1 && background && background->getNumberOfRunningActions() == 0)
        PlayVocal(pickLine(kind->compliments));
}

// Hair On only: the chosen style tapped again gives her own hair back.
void DressupView::unchoose(int n) {
    PlayTapAnimation();
    *kind->choice = 0;
    items[n - 1]->setColor(kUnchosen);
    kind->wear(character, 0);
}

void DressupView::addParticle(const Vec2& position) {
    addSparkle(this, position);
}

// --- tap animation ------------------------------------------------------------------

// A choice made before the last reaction and 2 s more have passed dresses
// her without another reaction.
void DressupView::PlayTapAnimation() {
    if (!tapAnimationArmed || !character) return;
    Appreciation();
    tapAnimationArmed = false;
    std::optional<size_t> pick = randomIndex(kind->actionAnimations.size());
    const std::string& action = kind->actionAnimations[pick.value_or(0)];
    const float d = GetAnimationDuration(character, action);
    character->clearTracks();
    character->setAnimation(1, action, false);
    character->runAction(Sequence::create(DelayTime::create(d + 2.0f),
                                          CallFunc::create([this] { tapAnimationArmed = true; })));
}

// --- completion ---------------------------------------------------------------------

void DressupView::completeWithDone() {
    audio().stopAllEffects();
    stopAllActions();
    TapSound();
    DisableTouch();
    DisableKeyBack();
    ParticleSystem* burst = ParticleSystem::create("PhaseCompleteParticle.plist");
    burst->setPosition(384, 512);
    addChild(burst, 100);
    audio().playEffect("LevelCompletedParticle.mp3");
    stopIdleReminder();
    doneButton->runAction(EaseBounceInOut::create(Sequence::create(
        ScaleTo::create(0.2f, 0.8f), ScaleTo::create(0.1f, 1.0f), DelayTime::create(3.0f),
        CallFunc::create([this] { AppreciationScreen::addAppreciationScreen(this, LevelSelection); }))));
}
