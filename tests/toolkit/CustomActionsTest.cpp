/*
 * Exercises the game's own actions and the bone-following sprite on a live scene, judging them by
 * what they leave behind: animation tracks, recorded sounds, image names and node transforms. Each
 * test puts its nodes into the running scene, starts an action or attaches a bone, and steps
 * frames before looking. Recorded sounds stay in the list after they stop, so a test playing
 * several must count from the earlier ones.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/app/GameFixture.h"
#include "tests/toolkit/TestSkeleton.h"
#include "toolkit/SkeletonSprite.h"
#include "toolkit/actions/AddAnimation.h"
#include "toolkit/actions/ImageChange.h"
#include "toolkit/actions/SetAnimation.h"
#include "toolkit/actions/SoundAction.h"
#include "toolkit/actions/ZorderLocal.h"

using namespace stage;

namespace {

class CustomActions : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The sound has to be found on the search path; its content is just the text "mp3".
        std::ofstream(scratchDir() / "Boy_Front_step_2_washroom.mp3") << "mp3";
        FileUtils::instance().addSearchPath(scratchDir().string());
        scene = runScene(Scene::create());
    }
    bool sounding(unsigned id) const { return AudioEngine::instance().isEffectPlaying(id); }

    Scene* scene = nullptr;
};

}  // namespace

TEST_F(CustomActions, ZeroLengthStepsTakeNoTimeInsideASequence) {
    SkeletonAnimation* boy = makeTestSkeleton();
    scene->addChild(boy);
    Sprite* lid = Sprite::create();
    scene->addChild(lid, 3);
    unsigned long frameOfCall = 0;
    // The four steps must finish within one frame. If one of them used up a frame, the callback at
    // the end would not have run yet and frameOfCall would still be 0.
    lid->runAction(Sequence::create(SetAnimation::create(boy, "Idle", true),
                                    AddAnimation::create(boy, "Walk", false), ZorderLocal::create(12),
                                    CallFunc::create([&] { frameOfCall = director()->getTotalFrames(); })));
    const unsigned long before = director()->getTotalFrames();
    runFrames(1);
    EXPECT_EQ(frameOfCall, before + 1);
    ASSERT_NE(boy->getCurrent(1), nullptr);
    EXPECT_EQ(boy->getCurrent(1)->getAnimationName(), "Idle");
    EXPECT_TRUE(boy->getCurrent(1)->getLoop());
    // AddAnimation queues behind the current entry, so "Idle" stays current although it loops, and
    // "Walk" is its next.
    ASSERT_NE(boy->getCurrent(1)->getNext(), nullptr);
    EXPECT_EQ(boy->getCurrent(1)->getNext()->getAnimationName(), "Walk");
    EXPECT_EQ(lid->getLocalZOrder(), 12);
    EXPECT_EQ(lid->getNumberOfRunningActions(), 0u);
}

TEST_F(CustomActions, SetAnimationReplacesTrackOneAndCopiesKeepTheirValues) {
    SkeletonAnimation* boy = makeTestSkeleton();
    scene->addChild(boy);
    // Track 1 starts with one "Walk" playing and another queued, so the test can show that both
    // are dropped.
    boy->setAnimation(1, "Walk", false);
    boy->addAnimation(1, "Walk", false);
    SetAnimation* set = SetAnimation::create(boy, "Idle", false);
    // The copy runs and the original does not, so skeleton, name and loop flag must all have come
    // through clone().
    boy->runAction(set->clone());
    runFrames(1);
    EXPECT_EQ(boy->getCurrent(1)->getAnimationName(), "Idle");
    EXPECT_FALSE(boy->getCurrent(1)->getLoop());
    EXPECT_EQ(boy->getCurrent(1)->getNext(), nullptr);
    // Track 0 was not used, which shows that the action writes to track 1.
    EXPECT_EQ(boy->getCurrent(0), nullptr);
}

TEST_F(CustomActions, SoundActionStopsItsSoundWhenTimeIsUpStoppedOrRemoved) {
    const std::string file = "Boy_Front_step_2_washroom.mp3";
    // Time is up.
    Sprite* a = Sprite::create();
    scene->addChild(a);
    // The last argument is the loop switch: 1 here gives a looping effect, 0 further down a single
    // one.
    auto* timed = SoundAction::create(file, 0.5f, 1);
    a->runAction(timed);
    runFrames(1);
    // The id is copied while the action still runs, because the later check comes after the action
    // has ended and must not go through its pointer.
    unsigned id = timed->getSoundId();
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(sounding(id));
    EXPECT_TRUE(audio().effects().back().loop);
    // One frame has already run, so these 30 frames carry the action past its 0.5 s.
    advance(0.5f);
    EXPECT_FALSE(sounding(id));

    // Stop-all on its node.
    Sprite* b = Sprite::create();
    scene->addChild(b);
    b->runAction(Sequence::create(DelayTime::create(0.1f), SoundAction::create(file, 10, 0)));
    // 0.2 s gets past the 0.1 s delay and leaves nearly all of the 10 s sound, so its end below
    // can come only from stopAllActions.
    advance(0.2f);
    unsigned second = audio().effects().size();
    // Two, because the first sound is still listed though it has stopped.
    ASSERT_EQ(second, 2u);
    EXPECT_FALSE(audio().effects().back().loop);
    EXPECT_TRUE(audio().effects().back().playing);
    b->stopAllActions();
    // No frame runs between the stop and this check: the sound must end at once, not on the next
    // step.
    EXPECT_FALSE(audio().effects().back().playing);
    EXPECT_TRUE(audio().effects().back().stopped);

    // Its node leaves the scene.
    Sprite* c = Sprite::create();
    scene->addChild(c);
    // The endless repeat would start the sound again after each second, so removing the node must
    // end the repeat along with the current sound.
    c->runAction(RepeatForever::create(SoundAction::create(file, 1, 1)));
    runFrames(2);
    // Two frames into a 1 s round there is one new sound, so the repeat has not restarted it
    // early.
    ASSERT_EQ(audio().effects().size(), 3u);
    c->removeFromParent();
    EXPECT_FALSE(audio().effects().back().playing);

    // A copy and a reverse are new actions with the same sound and time.
    auto* original = SoundAction::create(file, 2, 1);
    for (SoundAction* copy : {original->clone(), original->reverse()}) {
        EXPECT_NE(copy, original);
        EXPECT_FLOAT_EQ(copy->getDuration(), 2);
    }
}

TEST_F(CustomActions, ImageChangeSwapsAfterItsDelayAndNeverAfterItsSpriteIsGone) {
    Sprite* bucket = Sprite::create("Bucket_1.png");
    scene->addChild(bucket);
    bool followed = false;
    bucket->runAction(Sequence::create(ImageChange::create("Bucket_2.png", 0.5f),
                                       CallFunc::create([&] { followed = true; })));
    // 24 frames, short of the 0.5 s delay, so the old picture must still be there.
    advance(0.4f);
    EXPECT_EQ(bucket->getFileName(), "Bucket_1.png");
    while (!followed) runFrames(1);
    // The sequence goes on as the image changes (the swap, started by the
    // action, steps from the next frame on).
    runFrames(1);
    EXPECT_EQ(bucket->getFileName(), "Bucket_2.png");
    EXPECT_EQ(bucket->getNumberOfRunningActions(), 1u);  // the one-frame animation of 0.1 s
    // 9 frames outlast the 6 of the 0.1 s animation; the new picture must stay when that ends.
    advance(0.15f);
    EXPECT_EQ(bucket->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(bucket->getFileName(), "Bucket_2.png");

    Sprite* gone = Sprite::create("Mop_1.png");
    // The extra reference keeps the sprite alive after it leaves its parent, so it can still be
    // inspected. The release at the end balances it.
    gone->retain();
    scene->addChild(gone);
    gone->runAction(ImageChange::create("Mop_2.png", 0.5f));
    // Removed at 0.2 s, before the swap is due at 0.5 s; the further second would show a swap that
    // had survived the removal.
    advance(0.2f);
    gone->removeFromParent();
    advance(1);
    EXPECT_EQ(gone->getFileName(), "Mop_1.png");
    EXPECT_EQ(gone->getNumberOfRunningActions(), 0u);
    gone->release();

    auto* change = ImageChange::create("X.png", 0.7f);
    EXPECT_FLOAT_EQ(change->clone()->getDuration(), 0.7f);
}

TEST_F(CustomActions, SkeletonSpriteFollowsItsBoneWithOffsets) {
    SkeletonAnimation* girl = makeTestSkeleton();
    // The position away from the origin shows that the sprite follows in the skeleton's own space:
    // as her child it ends at 45, not 345.
    girl->setPosition(300, 100);
    scene->addChild(girl);
    SkeletonSprite* face = SkeletonSprite::create("Face.png", girl);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getParent(), girl);
    face->AttachBone("arm", 5, -5);
    face->SetOffsetRotation(10);
    face->SetOffsetScaleX(0.5f);
    Bone* arm = girl->findBone("arm");
    arm->setX(40);
    arm->setY(60);
    arm->setRotation(30);
    arm->setScaleX(2);
    arm->setScaleY(3);
    // Two frames let the new pose reach the sprite whichever of the two is stepped first.
    runFrames(2);
    EXPECT_FLOAT_EQ(face->getPositionX(), arm->getWorldX() + 5);
    EXPECT_FLOAT_EQ(face->getPositionY(), arm->getWorldY() - 5);
    EXPECT_NEAR(arm->getWorldX(), 40, 1e-4);
    // The offset is added to the bone's angle with its sign turned: 10 - 30 = -20.
    EXPECT_FLOAT_EQ(face->getRotation(), 10 - 30);
    EXPECT_FLOAT_EQ(face->getScaleX(), 3);     // from the bone's y scale
    // The axes are crossed for the offset as well: the 0.5 given to SetOffsetScaleX is added to
    // the bone's x scale of 2 and lands in the sprite's y scale, while its x scale stays at
    // exactly 3.
    EXPECT_FLOAT_EQ(face->getScaleY(), 2.5f);  // from its x scale plus the offset

    // Each switch freezes one part. Still following, the sprite would go to x 105, rotation 10 and
    // x scale 1; instead it keeps 45, -20 and 3.
    face->CanUpdatePosition(false);
    face->CanUpdateRotation(false);
    face->CanUpdateScaling(false);
    arm->setX(100);
    arm->setRotation(0);
    arm->setScaleY(1);
    runFrames(2);
    EXPECT_NEAR(face->getPositionX(), 45, 1e-4);
    EXPECT_FLOAT_EQ(face->getRotation(), -20);
    EXPECT_FLOAT_EQ(face->getScaleX(), 3);
}

TEST_F(CustomActions, SkeletonSpriteWithoutABoneStaysPut) {
    SkeletonAnimation* girl = makeTestSkeleton();
    scene->addChild(girl);
    SkeletonSprite* notYet = SkeletonSprite::create("Face.png", girl);
    SkeletonSprite* unknown = SkeletonSprite::create("Face.png", girl);
    notYet->setPosition(7, 8);
    unknown->setPosition(9, 10);
    // The test skeleton has no such bone, so getBone() stays null and the offsets of 1 are not
    // applied either: the sprite remains at (9, 10), not (10, 11).
    unknown->AttachBone("Face_Developer", 1, 1);
    // Moving a real bone far away would expose a sprite that had latched on to it by default.
    girl->findBone("arm")->setX(500);
    runFrames(3);
    EXPECT_EQ(notYet->getPosition(), Vec2(7, 8));
    EXPECT_EQ(unknown->getPosition(), Vec2(9, 10));
    EXPECT_EQ(unknown->getBone(), nullptr);
}

TEST_F(CustomActions, SkeletonSpriteOfAMissingImageIsAnEmptySpriteThatStillFollows) {
    SkeletonAnimation* girl = makeTestSkeleton();
    scene->addChild(girl);
    // A missing picture still gives a sprite of size 0 that hangs on the skeleton, so callers can
    // attach it and add children without a null check.
    SkeletonSprite* mucus = SkeletonSprite::create("No such picture.png", girl);
    ASSERT_NE(mucus, nullptr);
    EXPECT_EQ(mucus->getContentSize(), Size(0, 0));
    EXPECT_EQ(mucus->getParent(), girl);
    Sprite* blob = Sprite::create("Shampoo.png");
    mucus->addChild(blob);  // what hangs on it keeps working
    mucus->AttachBone("arm", 0, 0);
    runFrames(2);
    // With zero offsets the sprite takes the bone's own place, (10, 20) in the test skeleton's
    // resting pose.
    EXPECT_NEAR(mucus->getPositionX(), 10, 1e-4);
    EXPECT_NEAR(mucus->getPositionY(), 20, 1e-4);
    // A null file name is accepted as well and also gives a sprite.
    EXPECT_NE(SkeletonSprite::create(nullptr, girl), nullptr);
}
