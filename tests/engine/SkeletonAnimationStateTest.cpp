/*
 * Checks how an AnimationState plays named animations on numbered tracks: replacing, queueing,
 * delaying, clearing and time scaling, and what each leaves on bones and slots. The fixture parses
 * one inline JSON skeleton, builds a Skeleton from it and an AnimationState on that Skeleton, so
 * poses are read back from the skeleton while timing is read from the track entries. Time moves
 * only through step(), which updates and then applies. Expected positions follow from linear keys:
 * while "once" or a pass of "loop" plays, the body's x is 10 times the seconds played.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/EventLog.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"

using namespace stage;

namespace {

// "once" and "loop" last 1 s and move the body; "long" lasts 2 s; "fade"
// keys the hair's colour from opaque to clear over 1 s; "tint" keys only the
// hair's red, green and blue.
const char* kSkeleton = R"({
  "skeleton": { "spine": "3.8.99" },
  "bones": [ { "name": "root" }, { "name": "body", "parent": "root" } ],
  "slots": [ { "name": "hair/Hair_01", "bone": "body" }, { "name": "Socks/L_1", "bone": "body" } ],
  "animations": {
    "once": { "bones": { "body": { "translate": [ { "x": 0 }, { "time": 1, "x": 10 } ] } } },
    "loop": { "bones": { "body": { "translate": [ { "x": 0 }, { "time": 1, "x": 10 } ] } } },
    "long": { "bones": { "body": { "rotate": [ { "angle": 0 }, { "time": 2, "angle": 20 } ] } } },
    "fade": { "slots": { "hair/Hair_01": { "color": [ { "color": "ffffffff" }, { "time": 1, "color": "ffffff00" } ] } } },
    "tint": { "slots": { "hair/Hair_01": { "rgb": [ { "color": "ff0000" } ] } } }
  }
})";

class SkeletonAnimationState : public ::testing::Test {
protected:
    // load() is static because it runs here before any member exists.
    SkeletonAnimationState() : skeleton(load()), state(skeleton) {}

    static std::shared_ptr<const SkeletonData> load() {
        auto data = std::make_shared<SkeletonData>();
        // No atlas is passed, since the skeleton above has no attachments that would need a
        // picture. EXPECT is used because ASSERT can't return from a function with a result.
        EXPECT_TRUE(SkeletonJson::read(kSkeleton, nullptr, 1, *data));
        return data;
    }
    // The log is shared by the whole process, so lines from earlier tests would otherwise add to
    // the exact count one test makes.
    void SetUp() override { EventLog::instance().clear(); }

    // Frames of 0.1 s, posing after each as the node does.
    void step(float seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.3 gives int(3.5) = 3. Plain truncation would
        // lose a frame whenever the float product falls just below a whole number.
        int frames = int(seconds * 10 + 0.5f);
        for (int i = 0; i < frames; ++i) {
            state.update(0.1f);
            state.apply();
        }
    }
    std::string currentName(int track = 1) const {
        TrackEntry* e = state.getCurrent(track);
        return e ? e->getAnimationName() : "(none)";
    }
    float bodyX() { return skeleton.findBone("body")->getX(); }
    Slot& hair() { return *skeleton.findSlot("hair/Hair_01"); }

    // Declared before state, as members are built in this order and state is constructed from
    // skeleton.
    Skeleton skeleton;
    AnimationState state;
};

TEST_F(SkeletonAnimationState, SetReplacesTheCurrentEntryAndItsQueue) {
    state.setAnimation(1, "loop", true);
    state.addAnimation(1, "once", false, 0);
    step(0.5f);
    TrackEntry* entry = state.setAnimation(1, "long", false);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(state.getCurrent(1), entry);
    EXPECT_EQ(entry->getNext(), nullptr);
    EXPECT_FLOAT_EQ(entry->getTrackTime(), 0);
    // An animation lasts until its latest key, which for "long" is at 2 s.
    EXPECT_FLOAT_EQ(entry->getDuration(), 2);
    // The body that "loop" moved is back at its setup place: no mixing.
    EXPECT_FLOAT_EQ(bodyX(), 0);
    // 3 s runs past the end of "long". If "once" had survived in the queue, it would be current by
    // now.
    step(3);
    EXPECT_EQ(currentName(), "long");
}

TEST_F(SkeletonAnimationState, QueuedEntryStartsWhenANonLoopingEntryEnds) {
    state.setAnimation(1, "once", false);
    TrackEntry* queued = state.addAnimation(1, "long", false, 0);
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(state.getCurrent(1)->getNext(), queued);
    step(0.9f);
    EXPECT_EQ(currentName(), "once");
    EXPECT_NEAR(bodyX(), 9, 1e-4);
    step(0.3f);
    EXPECT_EQ(currentName(), "long");
    // It started at 1.0 s, so it has played 0.2 s.
    EXPECT_NEAR(state.getCurrent(1)->getTrackTime(), 0.2f, 1e-4);
    // "long" keys only the body's rotation, so the x that "once" moved returns to its setup value.
    EXPECT_FLOAT_EQ(bodyX(), 0);
}

TEST_F(SkeletonAnimationState, QueuedEntryWaitsForTheEndOfTheCurrentLoopPass) {
    state.setAnimation(1, "loop", true);
    step(1.5f);  // in its second pass
    // A delay of 0 means the end of the running pass, here 2.0 s, not the moment of the call.
    state.addAnimation(1, "once", false, 0);
    step(0.4f);  // 1.9 s
    EXPECT_EQ(currentName(), "loop");
    // 1.9 s is 0.9 s into the second pass, hence 9.
    EXPECT_NEAR(bodyX(), 9, 1e-3);
    step(0.2f);  // 2.1 s
    EXPECT_EQ(currentName(), "once");
    EXPECT_NEAR(state.getCurrent(1)->getTrackTime(), 0.1f, 1e-4);
}

TEST_F(SkeletonAnimationState, PositiveDelayCountsFromTheStartOfTheEntryBefore) {
    state.setAnimation(1, "long", false);
    // The switch is due at 0.5 s, well before "long" ends at 2 s; the checks at 0.4 s and 0.6 s
    // lie on either side of it.
    state.addAnimation(1, "once", false, 0.5f);
    step(0.4f);
    EXPECT_EQ(currentName(), "long");
    step(0.2f);
    EXPECT_EQ(currentName(), "once");
}

TEST_F(SkeletonAnimationState, AddOnAnEmptyTrackStartsAtOnce) {
    TrackEntry* entry = state.addAnimation(1, "once", false, 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(state.getCurrent(1), entry);
    // Also right after the track was emptied.
    state.clearTracks();
    entry = state.addAnimation(1, "long", true, 0);
    EXPECT_EQ(state.getCurrent(1), entry);
    step(0.5f);
    EXPECT_NEAR(entry->getTrackTime(), 0.5f, 1e-4);
}

TEST_F(SkeletonAnimationState, AddWithADelayOnAnEmptyTrackWaitsBeforePlaying) {
    TrackEntry* entry = state.addAnimation(1, "once", false, 0.5f);
    // The entry is current from the start, but its own clock stays at 0 until the delay has run
    // out.
    EXPECT_EQ(state.getCurrent(1), entry);
    step(0.3f);
    EXPECT_FLOAT_EQ(entry->getTrackTime(), 0);
    // 0.7 s in all, less the 0.5 s delay, leaves 0.2 s played and x = 2.
    step(0.4f);
    EXPECT_NEAR(entry->getTrackTime(), 0.2f, 1e-4);
    EXPECT_NEAR(bodyX(), 2, 1e-3);
}

TEST_F(SkeletonAnimationState, FinishedEntryStaysCurrentHoldingItsLastPose) {
    state.setAnimation(1, "once", false);
    step(2);
    TrackEntry* entry = state.getCurrent(1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getAnimationName(), "once");
    EXPECT_TRUE(entry->isComplete());
    EXPECT_EQ(entry->getNext(), nullptr);
    EXPECT_FLOAT_EQ(bodyX(), 10);
    // Something queued behind a finished entry starts on the next update.
    state.addAnimation(1, "long", false, 0);
    step(0.1f);
    EXPECT_EQ(currentName(), "long");
    // The full 0.1 s counts: the entry starts at the beginning of that update, not at its end.
    EXPECT_NEAR(state.getCurrent(1)->getTrackTime(), 0.1f, 1e-4);
}

TEST_F(SkeletonAnimationState, ClearingEmptiesTracksAndKeepsThePose) {
    state.setAnimation(0, "long", true);
    state.setAnimation(1, "once", false);
    state.addAnimation(1, "loop", true, 0);
    step(0.5f);
    state.clearTrack(0);
    EXPECT_EQ(state.getCurrent(0), nullptr);
    EXPECT_EQ(currentName(1), "once");
    state.clearTracks();
    EXPECT_EQ(state.getCurrent(0), nullptr);
    EXPECT_EQ(state.getCurrent(1), nullptr);
    // "once" stopped at 0.5 s with x = 5. Further frames have nothing to play and must not put the
    // body back to setup.
    step(1);
    EXPECT_NEAR(bodyX(), 5, 1e-4);
    state.clearTrack(7);  // a track never used: nothing happens
}

TEST_F(SkeletonAnimationState, UnknownAnimationLeavesTheTrackAloneWithOneLogLine) {
    state.setAnimation(1, "once", false);
    EXPECT_EQ(state.setAnimation(1, "Dance", true), nullptr);
    EXPECT_EQ(state.addAnimation(1, "Dance", true, 0), nullptr);
    EXPECT_EQ(currentName(), "once");
    EXPECT_EQ(state.getCurrent(1)->getNext(), nullptr);
    // One line for each of the two refused names. The count is taken before the negative track
    // below, so that call has no part in it.
    EXPECT_EQ(EventLog::instance().events().size(), 2u);
    EXPECT_EQ(state.setAnimation(-1, "once", false), nullptr);
}

TEST_F(SkeletonAnimationState, TimeScaleSlowsEveryTrack) {
    state.setTimeScale(0.2f);
    state.setAnimation(1, "once", false);
    step(1);
    EXPECT_NEAR(state.getCurrent(1)->getTrackTime(), 0.2f, 1e-4);
    EXPECT_NEAR(bodyX(), 2, 1e-3);
}

TEST_F(SkeletonAnimationState, AlphaSetByCodeStaysUnlessTheAnimationKeysThatSlot) {
    Slot& socks = *skeleton.findSlot("Socks/L_1");
    socks.setAlpha(0);
    hair().setAlpha(0.3f);
    state.setAnimation(1, "once", true);
    // "once" keys no slot, so neither alpha may change, however many frames are applied.
    step(0.5f);
    EXPECT_FLOAT_EQ(socks.getAlpha(), 0);
    EXPECT_FLOAT_EQ(hair().getAlpha(), 0.3f);

    // "fade" keys the hair's colour: it wins over the code every frame.
    state.setAnimation(1, "fade", false);
    step(0.5f);
    EXPECT_NEAR(hair().getAlpha(), 0.5f, 1e-4);
    hair().setAlpha(1);
    // At 0.6 s the key gives 1 - 0.6 = 0.4, replacing the 1 just written by code.
    step(0.1f);
    EXPECT_NEAR(hair().getAlpha(), 0.4f, 1e-4);
    EXPECT_FLOAT_EQ(socks.getAlpha(), 0);

    // Replaced, it gives the hair back its setup colour; the socks stay hidden.
    state.setAnimation(1, "once", false);
    // Read before any step: setAnimation() itself restores what the old entry had keyed.
    EXPECT_FLOAT_EQ(hair().getAlpha(), 1);
    step(0.2f);
    EXPECT_FLOAT_EQ(socks.getAlpha(), 0);
}

TEST_F(SkeletonAnimationState, ColourKeysWithoutAlphaKeepTheAlphaSetByCode) {
    hair().setAlpha(0);
    state.setAnimation(1, "tint", true);
    step(0.2f);
    EXPECT_FLOAT_EQ(hair().getColor().r, 1);
    EXPECT_FLOAT_EQ(hair().getColor().g, 0);
    // The keyed red arrives while alpha stays 0, so a part hidden by code isn't shown again by a
    // colour key.
    EXPECT_FLOAT_EQ(hair().getAlpha(), 0);
}

TEST_F(SkeletonAnimationState, EntriesThatLeftATrackStayReadableUntilTheNextUpdate) {
    TrackEntry* first = state.setAnimation(1, "once", false);
    // There is deliberately no step() after this. The replaced entry may be read only until the
    // next update, so a pointer to it must not be kept across frames.
    state.setAnimation(1, "long", false);
    EXPECT_EQ(first->getAnimationName(), "once");
    EXPECT_FLOAT_EQ(first->getDuration(), 1);
}

}  // namespace
