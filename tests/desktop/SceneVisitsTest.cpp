#include <gtest/gtest.h>

#include "desktop/SceneVisits.h"

namespace {

struct Frame {
    double ms;
    int scene;  // 0: none yet
    bool inTransition;
};

}  // namespace

TEST(SceneVisits, EachSceneVisitKeepsItsEntryAndWorstFrame) {
    // The factory runs in the frame before its scene is running (12 ms); the
    // scene's transition runs three frames (30, 9, 8), then one more frame
    // still shows its last step (7); later a slow frame (40) is no entry.
    const Frame frames[] = {
        {5, 1, false}, {6, 1, false},  {12, 1, false}, {30, 2, true}, {9, 2, true},  {8, 2, true},
        {7, 2, false}, {20, 2, false}, {40, 2, false}, {3, 1, false}, {4, 1, false},
    };
    desktop::SceneVisits visits;
    int names = 0;
    for (const Frame& f : frames) {
        const void* id = f.scene ? &frames[f.scene] : nullptr;
        visits.add(f.ms, id, f.inTransition, [&] {
            ++names;
            return "Scene" + std::to_string(f.scene);
        });
    }
    ASSERT_EQ(visits.visits().size(), 3u);
    EXPECT_EQ(names, 3) << "a scene is named once a visit";
    struct Want {
        const char* scene;
        long frames;
        double entry, worst, settledMean;
    };
    const Want want[] = {
        {"Scene1", 3, 5, 12, 9},  // no frame before the first: its own first frame is the entry
        // The factory frame (12), the transition (30, 9, 8) and the frame after
        // it (7); once in: 20 and 40.
        {"Scene2", 6, 30, 40, 30},
        {"Scene1", 2, 40, 40, 4},  // back again: the frame that asked for it was the slow one
    };
    for (size_t i = 0; i < 3; ++i) {
        const desktop::SceneVisits::Visit& v = visits.visits()[i];
        EXPECT_EQ(v.scene, want[i].scene) << i;
        EXPECT_EQ(v.frames, want[i].frames) << i;
        EXPECT_DOUBLE_EQ(v.entryMs, want[i].entry) << i;
        EXPECT_DOUBLE_EQ(v.worstMs, want[i].worst) << i;
        EXPECT_DOUBLE_EQ(v.settledMeanMs(), want[i].settledMean) << i;
    }
    const std::string text = visits.text();
    EXPECT_NE(text.find("worst scene entry: 40.00 ms (Scene1)"), std::string::npos) << text;
    EXPECT_NE(text.find("heaviest scene once in: 30.00 ms a frame (Scene2)"), std::string::npos) << text;
    EXPECT_NE(text.find("max RSS"), std::string::npos) << text;
}
