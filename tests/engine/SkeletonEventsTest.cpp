#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/AutoreleasePool.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonJson.h"

using namespace stage;

namespace {

// "walk" lasts 1 s: "lift" at 0, "step" at 0.3 (int 1 from the declaration)
// and at 0.7 (int 2), "land" at 1. "wave" lasts 0.5 s: "wave" at 0 and 0.5.
// Frame lengths below are exact binary fractions, so the sums are exact.
const char* kSkeleton = R"({
  "skeleton": { "spine": "3.8.99" },
  "bones": [ { "name": "root" } ],
  "events": {
    "lift": {},
    "step": { "int": 1, "float": 0.5, "string": "left", "audio": "step.mp3", "volume": 0.8, "balance": -0.5 },
    "land": { "string": "thud" },
    "wave": {}
  },
  "animations": {
    "walk": { "events": [
      { "time": 0, "name": "lift" },
      { "time": 0.3, "name": "step" },
      { "time": 0.7, "name": "step", "int": 2, "float": 1.5, "string": "right", "volume": 0.4 },
      { "time": 1, "name": "land" } ] },
    "wave": { "events": [ { "time": 0.5, "name": "wave" }, { "time": 0, "name": "wave" } ] }
  }
})";

std::shared_ptr<const SkeletonData> load() {
    auto data = std::make_shared<SkeletonData>();
    std::string error, notes;
    EXPECT_TRUE(SkeletonJson::read(kSkeleton, nullptr, 1, *data, &error, &notes)) << error;
    EXPECT_EQ(notes, "");
    return data;
}

// Writes what the listener hears as "frame name[int]", frames counted from 1.
class SkeletonEvents : public ::testing::Test {
protected:
    SkeletonEvents() : skeleton(load()), state(skeleton) {
        state.setEventListener([this](const TrackEntry& entry, const SkeletonEvent& e) {
            if (!heard.empty()) heard += ", ";
            heard += std::to_string(frame) + " " + e.name();
            if (e.name() == "step") heard += std::to_string(e.intValue);
            if (entry.getTrackIndex() != 0) heard += " on " + std::to_string(entry.getTrackIndex());
        });
    }
    void run(int frames, float dt) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            state.update(dt);
            state.apply();
        }
    }

    Skeleton skeleton;
    AnimationState state;
    std::string heard;
    int frame = 0;
};

}  // namespace

TEST_F(SkeletonEvents, EachKeyIsHeardOnceWhenItsTimeIsCrossedAlsoAcrossTheLoopsEnd) {
    struct Case {
        const char* name;
        bool loop;
        float dt;
        int frames;
        const char* want;
    };
    const Case cases[] = {
        {"once, in eighths", false, 0.125f, 20, "1 lift, 3 step1, 6 step2, 8 land"},
        // A frame that ends on the loop's end shows the next pass's start: both keys are heard.
        {"looping, in eighths", true, 0.125f, 20,
         "1 lift, 3 step1, 6 step2, 8 land, 8 lift, 11 step1, 14 step2, 16 land, 16 lift, 19 step1"},
        {"looping, frames that wrap inside", true, 0.375f, 6,
         "1 lift, 1 step1, 2 step2, 3 land, 3 lift, 4 step1, 5 step2, 6 land, 6 lift"},
        {"a frame longer than the animation", true, 1.5f, 2,
         "1 lift, 1 step1, 1 step2, 1 land, 1 lift, 1 step1, 2 step2, 2 land, 2 lift, 2 step1, 2 step2, 2 "
         "land, "
         "2 lift"},
        {"past the end of one that does not loop, twice", false, 1.5f, 2, "1 lift, 1 step1, 1 step2, 1 land"},
    };
    for (const Case& c : cases) {
        heard.clear();
        frame = 0;
        ASSERT_NE(state.setAnimation(0, "walk", c.loop), nullptr);
        run(c.frames, c.dt);
        EXPECT_EQ(heard, c.want) << c.name;
    }
}

TEST_F(SkeletonEvents, KeysCarryTheirOwnValuesAndTheDeclaredOnesForTheRest) {
    std::vector<SkeletonEvent> got;
    state.setEventListener([&got](const TrackEntry&, const SkeletonEvent& e) { got.push_back(e); });
    state.setAnimation(0, "walk", false);
    run(1, 1);
    ASSERT_EQ(got.size(), 4u);
    const SkeletonEvent& first = got[1];
    EXPECT_EQ(first.name(), "step");
    EXPECT_FLOAT_EQ(first.time, 0.3f);
    EXPECT_EQ(first.intValue, 1);
    EXPECT_FLOAT_EQ(first.floatValue, 0.5f);
    EXPECT_EQ(first.stringValue, "left");
    EXPECT_EQ(first.audioPath, "step.mp3");
    EXPECT_FLOAT_EQ(first.volume, 0.8f);
    EXPECT_FLOAT_EQ(first.balance, -0.5f);
    const SkeletonEvent& second = got[2];
    EXPECT_EQ(second.intValue, 2);
    EXPECT_FLOAT_EQ(second.floatValue, 1.5f);
    EXPECT_EQ(second.stringValue, "right");
    EXPECT_EQ(second.audioPath, "step.mp3");  // a key cannot change the sound, only its volume
    EXPECT_FLOAT_EQ(second.volume, 0.4f);
    EXPECT_FLOAT_EQ(second.balance, -0.5f);
    EXPECT_EQ(got[3].stringValue, "thud");
    EXPECT_EQ(got[0].intValue, 0);
    EXPECT_EQ(got[0].audioPath, "");
    // Event keys count towards the animation's length.
    EXPECT_FLOAT_EQ(skeleton.getData().findAnimation("walk")->duration, 1);
    EXPECT_FLOAT_EQ(skeleton.getData().findAnimation("wave")->duration, 0.5f);
}

TEST_F(SkeletonEvents, EachEntryFiresOnlyItsOwnKeysOverItsOwnTime) {
    // Queued: "walk" to its end, then "wave" from its start (0.125 s in at frame 3).
    state.setAnimation(0, "walk", false);
    state.addAnimation(0, "wave", false, 0);
    run(5, 0.375f);
    EXPECT_EQ(heard, "1 lift, 1 step1, 2 step2, 3 land, 3 wave, 4 wave");

    // Replaced half-way: the rest of "walk" is never heard.
    heard.clear();
    frame = 0;
    state.setAnimation(0, "walk", false);
    run(2, 0.375f);
    state.setAnimation(0, "wave", true);
    run(2, 0.375f);
    EXPECT_EQ(heard, "1 lift, 1 step1, 2 step2, 3 wave, 4 wave, 4 wave");

    // Two tracks: each entry's keys, named with its track, in track order.
    heard.clear();
    frame = 0;
    state.setAnimation(0, "walk", false);
    state.setAnimation(1, "wave", false);
    run(2, 0.375f);
    EXPECT_EQ(heard, "1 lift, 1 step1, 1 wave on 1, 2 step2, 2 wave on 1");

    // Waiting entries fire nothing until they start.
    state.clearTracks();
    heard.clear();
    frame = 0;
    state.addAnimation(2, "wave", false, 0.5f);
    run(2, 0.375f);
    EXPECT_EQ(heard, "2 wave on 2");
}

TEST_F(SkeletonEvents, AListenerMaySetTheTrackItHearsFrom) {
    int waves = 0;
    state.setEventListener([this, &waves](const TrackEntry& entry, const SkeletonEvent& e) {
        if (e.name() == "step") state.setAnimation(0, "wave", false);
        if (e.name() == "wave") ++waves;
        EXPECT_FALSE(entry.getAnimationName().empty());  // the entry is still readable
    });
    state.setAnimation(0, "walk", false);
    run(3, 0.375f);
    // The first step sets "wave", which then plays from its start: both its keys are heard.
    EXPECT_EQ(state.getCurrent(0)->getAnimationName(), "wave");
    EXPECT_EQ(waves, 2);
}

TEST(SkeletonEventsOnTheNode, TheNodeTellsItsListenerAsItUpdates) {
    SkeletonAnimation* node = SkeletonAnimation::createWithData(load());
    std::string heard;
    node->setEventListener([&heard](const TrackEntry&, const SkeletonEvent& e) { heard += e.name() + " "; });
    node->setAnimation(0, "wave", false);
    node->update(0.25f);
    node->update(0.25f);
    node->update(0.25f);
    EXPECT_EQ(heard, "wave wave ");
    AutoreleasePool::instance().drain();
}

TEST(SkeletonEventsReading, UnknownOrMalformedEventsAreNotedAndLeftOut) {
    const char* json = R"({ "bones": [ { "name": "root" } ],
      "events": { "ok": { "int": "many" }, "bad": 3 },
      "animations": { "a": { "events": [ { "time": 2, "name": "nope" }, { "time": 0.5, "name": "ok" },
                                         { "time": 1, "name": "bad" } ] },
                      "b": { "events": { "time": 1 } } } })";
    auto data = std::make_shared<SkeletonData>();
    std::string error, notes;
    ASSERT_TRUE(SkeletonJson::read(json, nullptr, 1, *data, &error, &notes)) << error;
    EXPECT_NE(notes.find("unknown event 'nope'"), std::string::npos) << notes;
    EXPECT_NE(notes.find("event 'ok' has a bad 'int'"), std::string::npos) << notes;
    EXPECT_NE(notes.find("event 'bad' is not an object"), std::string::npos) << notes;
    const AnimationClip* a = data->findAnimation("a");
    ASSERT_EQ(a->events.size(), 1u);
    EXPECT_EQ(a->events[0].intValue, 0);
    EXPECT_FLOAT_EQ(a->duration, 2);  // the unknown key still counts
    EXPECT_TRUE(data->findAnimation("b")->events.empty());
}
