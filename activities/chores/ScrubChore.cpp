/*
 * Fades a target away step by step while a dragged tool's probe overlaps it, then runs the closing
 * sequence. The scene calls build once before anything else, then passes a probe point to scrub on
 * each dragged move. When scrub returns true the scene calls finish; when the tool is released
 * earlier it calls returnHome. The target's own opacity is the progress, so letting go loses
 * nothing, and m_finished keeps the closing from running twice.
 */
#include "activities/chores/ScrubChore.h"

#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "menus/ActivityScene.h"
#include "menus/AppreciationScreen.h"
#include "toolkit/DesignScale.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SceneHelpers.h"

using namespace stage;

// The subtraction is guarded because a byte would wrap round: 5 less 2 gives 3, but 1 less 2 gives
// 0 and not 255.
uint8_t loweredOpacity(uint8_t opacity, int step) {
    return static_cast<uint8_t>(opacity > step ? opacity - step : 0);
}

// The scene, target and tool are kept as plain pointers, so they must outlive the chore's use of
// them.
void ScrubChore::build(ActivityScene* scene, Sprite* dirt, Node* workingTool, const ScrubSpec& values) {
    m_scene = scene;
    target = dirt;
    tool = workingTool;
    spec = values;
    probe = createSprite(scene, "close.png", {100000, 100000}, -100);
    probe->setScale(spec.probeScale.x * designScaleX(), spec.probeScale.y * designScaleY());
    probe->setRotation(spec.probeRotation);
}

bool ScrubChore::placeProbe(const Vec2& probeAt) {
    probe->setPosition(probeAt);
    // Upright boxes are compared, not shapes, so the probe's rotation widens the area that counts
    // as contact.
    return probe->getBoundingBox().intersectsRect(target->getBoundingBox());
}

bool ScrubChore::scrub(const Vec2& probeAt) {
    // The probe is moved before the other checks, so it follows even over a clean target. A clean
    // target gives false, so the success below is reported once.
    if (!placeProbe(probeAt) || target->getOpacity() == 0 || m_finished) return false;
    target->setOpacity(loweredOpacity(target->getOpacity(), spec.step));
    if (target->getOpacity() > 4) return false;
    target->setOpacity(0);
    return true;
}

bool ScrubChore::isClean() const {
    return target->getOpacity() == 0;
}

void ScrubChore::returnHome(const Vec2& home) {
    m_scene->Touch_Method(0.25f);
    tool->runAction(MoveTo::create(0.25f, home));
}

void ScrubChore::finish() {
    if (m_finished) return;
    m_finished = true;
    // The callbacks hold the scene pointer and not the chore, and they run as the scene's own
    // actions.
    ActivityScene* scene = m_scene;
    scene->Touch_Method(1.0f);
    scene->levelButton->setVisible(true);
    scene->particleLayer->ResetParticle(false, designPosition(spec.firstBurst.x, spec.firstBurst.y), 0.1f);
    // The tool is gone after 0.6 s, ahead of the call-back at 0.8 s. With a popupDelay of 2.8 the
    // popup comes 3.6 s after the finish began.
    tool->runAction(
        Sequence::create(DelayTime::create(0.1f), EaseBackIn::create(MoveBy::create(0.5f, {768, 0}))));
    scene->runAction(Sequence::create(DelayTime::create(0.8f), CallFunc::create([scene] {
                                          scene->levelButton->stopAllActions();
                                          scene->DisableTouch();
                                          scene->particleLayer->ResetParticle(true, winCenter(), 0.5f);
                                      }),
                                      DelayTime::create(spec.popupDelay), CallFunc::create([scene] {
                                          scene->DisableTouch();
                                          scene->DisableKeyBack();
                                          AppreciationScreen::addAppreciationScreen(scene, LevelSelection);
                                      })));
}
