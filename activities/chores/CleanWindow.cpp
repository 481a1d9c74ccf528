// Clean window (activity 43): the web, the foam, the smudge.
#include "activities/chores/CleanWindow.h"

#include <cstdio>

#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "menus/AppreciationScreen.h"
#include "toolkit/DesignScale.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SceneHelpers.h"
#include "toolkit/actions/ImageChange.h"

using namespace stage;

namespace {
const ActivityDeclaration<CleanWindow> kDeclaration({
    .levels = {43},
    .name = "CleanWindow",
    .screenName = "Nuvelorima : CleanWindow",
    .background = "CW_back.png",
    .levelButton = LevelButtonPlace::Unsquashed,
    .idleReminder = false,
    .tapSound = "otherbutton.mp3",
});

AudioEngine& audio() {
    return AudioEngine::instance();
}

// The pause and the sound run as an action of the given node, so stopping that node's actions
// drops the sound too. The file pointer is stored as it is, so it must outlive the delay, as a
// string literal does.
void playLater(Node* timer, float delay, const char* file) {
    timer->runAction(
        Sequence::create(DelayTime::create(delay), CallFunc::create([file] { audio().playEffect(file); })));
}
}  // namespace

// This is both the goal of each slide-in and the home of a tool caught before it got there.
const Vec2 CleanWindow::kToolRest{269, 372};

// --- set-up ------------------------------------------------------------------

bool CleanWindow::init() {
    if (!initActivity(declaredSetup())) return false;
    Touch_Method(2.0f);
    return true;
}

void CleanWindow::Create_PlayArea() {
    createSprite(this, "CW_front.png", winCenter(), 0);
    Sprite* swinging = createSprite(this, "CW_port_2.png", designPosition(9, 446), 10);
    // The anchor at the middle of the left edge makes the rotation swing the sprite about that
    // edge instead of its centre.
    swinging->setAnchorPoint({0, 0.5f});
    swinging->runAction(
        RepeatForever::create(Sequence::create(RotateTo::create(2, 2), RotateTo::create(2, -2))));
    createSprite(this, "CW_port_1.png", designPosition(23, 423), 10);
    smudge = createSprite(this, "CW_Durt_1.png", {293, 678}, 0);
    foam = createSprite(this, "CW_Durt_2.png", {274, 750}, 0);
    // The foam starts fully transparent, and spraying raises its opacity step by step.
    foam->setOpacity(0);
    web = createSprite(this, "CW_Durt_3.png", {601, 867}, 10);
    for (int i = 0; i < 3; ++i) {
        char file[32];
        // The index follows the Tool enum, not the order of the stages: kSweeper is 2 and gets
        // CW_USeTool_3.png, though it is used first.
        std::snprintf(file, sizeof file, "CW_USeTool_%d.png", i + 1);
        tools[i] = createSprite(this, file, designPosition(-350, 372), 80);
    }
    bringIn(kSweeper, 0.6f, 1.0f);

    const Size spraySize = tools[kSpray]->getContentSize();
    // The mist is a child of the spray, so it moves with it and its position counts from the
    // spray's own corner. A duration of -1 emits without end, so it is stopped here until the
    // spray is picked.
    sprayMist = ParticleSystem::create("SprayDust.plist");
    sprayMist->setDuration(-1);
    sprayMist->setPosition(spraySize.width / 2 - 80, spraySize.height - 16);
    tools[kSpray]->addChild(sprayMist);
    sprayMist->stopSystem();
    // Only the bounding box of this sprite matters: onTouchesMoved scales and places it at the
    // working end of the carried tool. Until then it is parked far outside the room.
    tipBox = createSprite(this, "close.png", {100000, 100000}, -100);
}

void CleanWindow::Start_Vocal() {
    audio().playEffect("Clean the windows.mp3");
    playLater(this, 2, "Oh no! Spider web.mp3");
}

void CleanWindow::bringIn(int tool, float delay, float duration) {
    Action* slide =
        Sequence::create(DelayTime::create(delay), EaseBackOut::create(MoveTo::create(duration, kToolRest)));
    // The tag covers the whole sequence, so a tool still in its delay also counts as sliding in.
    slide->setTag(kSlideTag);
    tools[tool]->runAction(slide);
}

void CleanWindow::sendOut(int tool) {
    // A slide still running would go on setting the position against the exit move. That move is
    // relative, so the tool leaves from wherever the finger had it.
    tools[tool]->stopActionByTag(kSlideTag);
    tools[tool]->runAction(EaseBackIn::create(MoveBy::create(0.4f, {1000, 0})));
}

// --- touch began ----------------------------------------------------------------

int CleanWindow::stageTool() const {
    switch (currentStage) {
        case kWebStage:
            return kSweeper;
        case kFoamStage:
            return kSpray;
        case kSmudgeStage:
            return kNapkin;
        default:
            // No tool has index -1, so nothing can be picked once the last stage is finished.
            return -1;
    }
}

bool CleanWindow::isPickable(int tool) const {
    // A tool waiting at the left or gone to the right belongs to no stage
    // being played; the stage's own tool may still be sliding in.
    return tool == stageTool();
}

bool CleanWindow::activityTouchBegan(Touch*, Event*) {
    for (int i = 0; i < 3; ++i) {
        if (!tools[i]->getBoundingBox().containsPoint(touchPoint) || !isPickable(i)) continue;
        audio().playEffect("common pick.mp3");
        carried = i;
        // A tool caught on its way in stops there and comes home to its resting place.
        if (tools[i]->getActionByTag(kSlideTag)) {
            tools[i]->stopActionByTag(kSlideTag);
            home = kToolRest;
        } else {
            // The present position becomes the home, so the tool must be at rest here; picked
            // halfway through a glide, it would later return to that halfway point.
            home = tools[i]->getPosition();
        }
        carrying = true;
        if (i == kSpray) {
            // toolSound is the only handle on the running sound. Overwriting it before stopping
            // the old sound would leave that one beyond the reach of later stops.
            audio().stopEffect(toolSound);
            toolSound = audio().playEffect("spray.mp3", true);
            sprayMist->resetSystem();
            tools[kSpray]->runAction(
                RepeatForever::create(Sequence::create(ImageChange::create("CW_USeTool_11.png", 0.4f),
                                                       ImageChange::create("CW_USeTool_1.png", 0.4f))));
        }
        levelButton->setVisible(false);
        break;
    }
    return true;
}

// --- touch moved ------------------------------------------------------------------

void CleanWindow::onTouchesMoved(Touch* touch, Event* event) {
    ActivityScene::onTouchesMoved(touch, event);
    // When a stage ends under a finger that is still down, carrying is already false, so further
    // moves don't drag the tool that is leaving.
    if (!carrying) return;
    const float x = touchPoint.x, y = touchPoint.y;
    Sprite* tool = tools[carried];
    switch (carried) {
        case kSpray:
            tool->setPosition(x, y + 60);
            tipBox->setScale(1.0f);
            tipBox->setPosition(x - 150 * designScaleX(), y + 215 * designScaleY());
            // The tip box has to be scaled and placed before this test, as its bounding box
            // depends on both. The spray returns without reaching the brushing sound below,
            // because its own loop is already playing.
            if (!tipBox->getBoundingBox().intersectsRect(foam->getBoundingBox()) || foam->getOpacity() == 255)
                return;
            // One step per move that meets the foam: from 0 it takes 251 such moves to reach 251,
            // where the stage ends and the rest is filled in.
            foam->setOpacity(foam->getOpacity() + 1);
            if (foam->getOpacity() >= 251) endFoamStage();
            return;
        case kNapkin:
            tool->setPosition(x, y + 60);
            tipBox->setScale(2.0f);
            tipBox->setPosition(x, y + 70);
            if (!tipBox->getBoundingBox().intersectsRect(smudge->getBoundingBox()) ||
                smudge->getOpacity() == 0)
                return;
            smudge->setOpacity(smudge->getOpacity() - 1);
            // Foam and smudge both start this stage at 255 and fade together; the foam is held at
            // 0 so that the subtraction can't pass below it.
            foam->setOpacity(foam->getOpacity() > 0 ? foam->getOpacity() - 1 : 0);
            break;
        default:
            tool->setPosition(x - 50, y + 60);
            tipBox->setScale(0.35f);
            tipBox->setPosition(x - 90, y + 110);
            if (!tipBox->getBoundingBox().intersectsRect(web->getBoundingBox()) || web->getOpacity() == 0)
                return;
            // The web fades by 2 per move, so from 255 it takes 126 moves to reach 3, the first
            // value at or under the limit of 4.
            web->setOpacity(web->getOpacity() > 2 ? web->getOpacity() - 2 : 0);
            tool->runAction(Sequence::create(RotateTo::create(0.08f, 4), RotateTo::create(0.08f, -4),
                                             RotateTo::create(0.08f, 4), RotateTo::create(0.08f, -4),
                                             RotateTo::create(0, 0)));
            break;
    }
    // The brushing sound at most every 0.6 s.
    if (background->getNumberOfRunningActions() == 0) {
        background->runAction(DelayTime::create(0.6f));
        audio().stopEffect(toolSound);
        toolSound = audio().playEffect(carried == kSweeper ? "Mop sweep.mp3" : "towel.mp3");
    }
    // The stage ends are tested after the sound is started, so the ending also stops a sound begun
    // by this same move.
    if (carried == kSweeper && web->getOpacity() <= 4) endWebStage();
    if (carried == kNapkin && smudge->getOpacity() <= 4) endSmudgeStage();
}

void CleanWindow::endWebStage() {
    web->setOpacity(0);
    audio().stopEffect(toolSound);
    levelButton->setVisible(true);
    carrying = false;
    currentStage = kFoamStage;
    // The sweeper needs 0.4 s to leave and the spray sets off after 0.5 s, together with its
    // spoken line, so the two tools don't cross.
    particleLayer->ResetParticle(false, {604 * designScaleX(), 968 * designScaleY() - 100}, 0.1f);
    sendOut(kSweeper);
    bringIn(kSpray, 0.5f, 0.7f);
    playLater(this, 0.5f, "Clean the windows with the help of spray.mp3");
    Touch_Method(2.0f);
}

void CleanWindow::endFoamStage() {
    foam->setOpacity(255);
    levelButton->setVisible(true);
    carrying = false;
    currentStage = kSmudgeStage;
    particleLayer->ResetParticle(false, {384, 712}, 0.1f);
    audio().stopEffect(toolSound);
    // This must come before sendOut, because stopSpray stops every action of the spray and would
    // cancel its exit.
    stopSpray();
    sendOut(kSpray);
    bringIn(kNapkin, 0.5f, 0.7f);
    playLater(this, 0.5f, "Wipe it with the help of napkin.mp3");
}

void CleanWindow::endSmudgeStage() {
    smudge->setOpacity(0);
    foam->setOpacity(0);
    levelButton->setVisible(true);
    carrying = false;
    currentStage = kFinished;
    particleLayer->ResetParticle(false, {384, 712}, 0.1f);
    audio().stopEffect(toolSound);
    sendOut(kNapkin);
    DisableTouch();
    DisableKeyBack();
    runAction(Sequence::create(DelayTime::create(0.8f), CallFunc::create([this] {
                                   particleLayer->ResetParticle(true, winCenter(), 0);
                                   levelButton->stopAllActions();
                               })));
    // The popup comes 2.4 s after the particles started at 0.8 s. Touch and back key are switched
    // off again here, because the Touch_Method call below has turned touches on in the meantime.
    runAction(Sequence::create(DelayTime::create(3.2f), CallFunc::create([this] {
                                   DisableTouch();
                                   DisableKeyBack();
                                   AppreciationScreen::addAppreciationScreen(this, LevelSelection);
                               })));
    // As the game has it, the touch listener is on again from 2 s, so the
    // level button still answers until the popup comes.
    Touch_Method(2.0f);
}

void CleanWindow::stopSpray() {
    sprayMist->stopSystem();
    tools[kSpray]->stopAllActions();
    // The two-frame loop may stop on CW_USeTool_11.png, so the resting picture is set again.
    tools[kSpray]->setTexture("CW_USeTool_1.png");
}

// --- touch ended ------------------------------------------------------------------

void CleanWindow::activityTouchEnded(Touch*, Event*) {
    // A stage that ended during this touch has cleared carrying; without this return the tool
    // would be called home while it is leaving.
    if (!carrying) return;
    audio().stopEffect(toolSound);
    // The spray's actions are stopped before the glide home is started below, or the glide would
    // be stopped with them.
    if (carried == kSpray) stopSpray();
    levelButton->setVisible(true);
    Touch_Method(0.3f);
    carrying = false;
    tools[carried]->runAction(MoveTo::create(0.25f, home));
}

void CleanWindow::onExit() {
    // The spray sound loops, so leaving in the middle of a drag would otherwise let it play on.
    audio().stopEffect(toolSound);
    ActivityScene::onExit();
}
