#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "menus/ActivityScene.h"
#include "menus/ExitPopUp.h"
#include "tests/activities/dressing/DressingFixture.h"

namespace {

class DressingLevelButton : public DressingFixture, public ::testing::WithParamInterface<int> {
protected:
    bool reminderRuns() const {
        ActivityScene* s = scene<ActivityScene>();
        return s->levelButton->getActionByTag(ActivityScene::kIdleReminderTag) != nullptr;
    }
};

// The level button's touch is not claimed: no touch ended follows it, so the
// idle reminder it cancelled stays off until a claimed touch ends.
TEST_P(DressingLevelButton, ATapIsNotClaimedSoTheReminderWaitsForAClaimedTouch) {
    ASSERT_NE(open(GetParam()), nullptr);
    advance(2.1f);
    ASSERT_TRUE(reminderRuns());
    tapOn(scene<ActivityScene>()->levelButton);
    advance(0.5f);
    ExitPopUp* exit = exitPopup();
    ASSERT_NE(exit, nullptr);
    tapOn(exit->noButton);
    advance(1);
    ASSERT_EQ(exitPopup(), nullptr);
    EXPECT_FALSE(reminderRuns());
    tapAt({450, 900});
    EXPECT_TRUE(reminderRuns());
}

INSTANTIATE_TEST_SUITE_P(Scenes, DressingLevelButton, ::testing::Values(39, 19, 38, 12));

}  // namespace
