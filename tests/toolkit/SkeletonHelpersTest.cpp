/*
 * Checks the skeleton helpers by reading back what they change or report: slot alphas, durations
 * and trace lines. The skeletons are built in code and their animations key nothing, so a change
 * in a slot comes from the helper under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EventLog.h"
#include "engine/scene/Scene.h"
#include "tests/app/GameFixture.h"
#include "tests/toolkit/TestSkeleton.h"
#include "toolkit/SkeletonHelpers.h"

using namespace stage;

namespace {

class SkeletonHelpers : public GameFixture {
protected:
    // Alphas come in slot order. For the default skeleton that is body, hair/Hair_01,
    // hair/Hair_02, Socks/L_1.
    std::vector<float> alphas(SkeletonAnimation* s) {
        std::vector<float> out;
        for (const Slot& slot : s->getSlots()) out.push_back(slot.getAlpha());
        return out;
    }
};

}  // namespace

TEST_F(SkeletonHelpers, SlotSwitchesWorkOnExactNamesAndOnSubstrings) {
    SkeletonAnimation* girl = makeTestSkeleton();
    using V = std::vector<float>;

    // Each step starts from the alphas the step before left, so the order of these calls matters.
    HideSlot(girl, "body");
    EXPECT_EQ(alphas(girl), (V{0, 1, 1, 1}));
    HideSlot(girl, "hair");  // exact names only
    EXPECT_EQ(alphas(girl), (V{0, 1, 1, 1}));
    ShowSlot(girl, "body");
    EXPECT_EQ(alphas(girl), (V{1, 1, 1, 1}));

    HideSlotSubStr(girl, "hair/");
    EXPECT_EQ(alphas(girl), (V{1, 0, 0, 1}));
    ShowSlotSubStr(girl, "Hair_02");
    EXPECT_EQ(alphas(girl), (V{1, 0, 1, 1}));
    // The alpha is set, not multiplied: the two hair slots stand at 0 and 1 here and both end at
    // 0.5.
    HideSlotSubStr_hair(girl, "hair", 0.5f);
    EXPECT_EQ(alphas(girl), (V{1, 0.5f, 0.5f, 1}));

    HideSlotSubStr(girl, "no slot has this");
    EXPECT_EQ(alphas(girl), (V{1, 0.5f, 0.5f, 1}));
    HideSlotSubStr(girl, "");  // every name contains the empty string
    EXPECT_EQ(alphas(girl), (V{0, 0, 0, 0}));
    ShowSlotSubStr(girl, "");
    EXPECT_EQ(alphas(girl), (V{1, 1, 1, 1}));

    // Red, green and blue stay as they are.
    girl->findSlot("body")->setColor(Color4F{0.2f, 0.4f, 0.6f, 1});
    HideSlot(girl, "body");
    EXPECT_EQ(girl->findSlot("body")->getColor(), (Color4F{0.2f, 0.4f, 0.6f, 0}));

    HideSlot(nullptr, "body");
    ShowSlotSubStr(nullptr, "");
    HideSlot(girl, "missing");
}

TEST_F(SkeletonHelpers, HiddenSlotStaysHiddenWhileAnimating) {
    Scene* scene = runScene(nullptr);
    SkeletonAnimation* girl = makeTestSkeleton();
    scene->addChild(girl);
    HideSlot(girl, "body");
    girl->setAnimation(1, "Idle", true);
    // Two seconds carry the looping 1.5 s clip past its end, so the slot must stay hidden through
    // a restart too.
    advance(2);
    EXPECT_FLOAT_EQ(girl->findSlot("body")->getAlpha(), 0);
}

TEST_F(SkeletonHelpers, AnimationDurationIsZeroForAMissingName) {
    SkeletonAnimation* girl = makeTestSkeleton();
    EXPECT_FLOAT_EQ(GetAnimationDuration(girl, "Idle"), 1.5f);
    EXPECT_FLOAT_EQ(GetAnimationDuration(girl, "idle"), 0);
    EXPECT_FLOAT_EQ(GetAnimationDuration(nullptr, "Idle"), 0);
}

TEST_F(SkeletonHelpers, PrintTracesNameTheAnimationsWithDurationsAndTheSlots) {
    // A slot called %s shows that names are logged as plain text; used as a format, it would ask
    // for an argument that is not there.
    SkeletonAnimation* girl = makeTestSkeleton({"body", "%s"}, {{"Idle", 1.5f}});
    EventLog::instance().clear();
    PrintAllAnimation(girl);
    PrintAllSlots(girl);
    std::vector<std::string> details;
    for (const LogEvent& e : EventLog::instance().events())
        if (e.kind == "trace") details.push_back(e.detail);
    EXPECT_EQ(details, (std::vector<std::string>{"Idle,1.500000", "body", "%s"}));
}
