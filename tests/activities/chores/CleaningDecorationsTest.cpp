#include <gtest/gtest.h>

#include "activities/chores/CleaningView.h"
#include "activities/chores/CleaningView_bedroom.h"
#include "engine/scene/Sprite.h"
#include "tests/activities/chores/CleaningFixture.h"

using stage::Sprite;
using stage::Vec2;

namespace {

// The room's decorations and the touch head, in the bedroom clean-up (30),
// where all four decorations stand.
class CleaningDecorationsTest : public CleaningFixture {
protected:
    void SetUp() override {
        CleaningFixture::SetUp();
        ASSERT_NE(openRoom(30), nullptr);
    }
};

}  // namespace

TEST_F(CleaningDecorationsTest, TheRoomIsBuiltAsTheFrameWantsIt) {
    EXPECT_TRUE(sentScreen("Nuvelorima : CleaningView"));
    EXPECT_EQ(room->getName(), "CleaningView");
    EXPECT_EQ(room->levelButton->getLocalZOrder(), 10);
    EXPECT_EQ(room->background->getLocalZOrder(), -3);
    EXPECT_EQ(room->background->getFileName(), "Cleaning_Bg_Ipad_1.png");
    EXPECT_EQ(room->hand->getPosition(), Vec2(689 + 500, 294));
    EXPECT_EQ(room->dragImage->getLocalZOrder(), 100);
    // Nothing is said again after the instruction: no idle reminder.
    advance(40);
    EXPECT_EQ(played("Put the clothes into the bag.mp3"), 1u);
}

// Clock and teddy answer while they stand still, the lamp at every tap.
TEST_F(CleaningDecorationsTest, DecorationsAnswerOnlyWhileNotAnimating) {
    auto clock = [this] { return centreOf(room->clock); };
    // The teddy stands partly behind the clock: its left side.
    auto teddy = [this] { return centreOf(room->teddy) - Vec2(40, 0); };
    auto lamp = [this] { return centreOf(room->lamp); };
    const struct {
        const char* sound;
        std::function<Vec2()> where;
        size_t answers;
    } cases[] = {{"Clock_Tap.mp3", clock, 1}, {"teddy tap.mp3", teddy, 1}, {"lamp on off.mp3", lamp, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sound);
        const size_t before = played(c.sound);
        tapAt(c.where());
        advance(0.2f);
        tapAt(c.where());
        EXPECT_EQ(played(c.sound), before + c.answers);
        advance(1.1f);
        tapAt(c.where());
        EXPECT_EQ(played(c.sound), before + c.answers + 1);
        advance(1.1f);
    }
    // Two taps on the lamp and one more: the light is on.
    EXPECT_EQ(room->lampLight->getOpacity(), 255);
}

TEST_F(CleaningDecorationsTest, TheWindChimeAnswersOnlyWhileItSwingsAlone) {
    // The chime hangs from the top, its upper half behind the level button.
    const Vec2 chime = centreOf(room->windChime) + Vec2(0, 40);
    tapAt(chime);
    EXPECT_EQ(played("wind chime.mp3"), 1u);
    advance(0.2f);
    tapAt(chime);  // still squashed
    EXPECT_EQ(played("wind chime.mp3"), 1u);
    advance(0.5f);
    tapAt(chime);
    EXPECT_EQ(played("wind chime.mp3"), 2u);
}

TEST_F(CleaningDecorationsTest, ASecondFingerWhileDraggingIsRefusedAlsoOnTheLevelButton) {
    auto* bedroom = dynamic_cast<CleaningView_bedroom*>(room->rules.get());
    ASSERT_NE(bedroom, nullptr);
    pickUp(bedroom->clothes[0]);
    touchDown(toWindow(centreOf(bedroom->clothes[1])), 1);
    EXPECT_TRUE(bedroom->clothes[1]->isVisible());
    EXPECT_EQ(room->pickedItem, bedroom->clothes[0]);
    touchUp(toWindow(centreOf(bedroom->clothes[1])), 1);
    room->levelButton->setVisible(true);  // hidden while dragging, but still in its place
    touchDown(toWindow(centreOf(room->levelButton)), 1);
    touchUp(toWindow(centreOf(room->levelButton)), 1);
    advance(0.5f);
    EXPECT_EQ(exitPopup(), nullptr);
    EXPECT_EQ(room->state, CleaningView::DragState::Dragging);
}

TEST_F(CleaningDecorationsTest, TheLevelButtonOpensTheExitPopupWithoutClaimingTheTouch) {
    tapAt(centreOf(room->levelButton));
    advance(0.5f);
    EXPECT_NE(exitPopup(), nullptr);
    EXPECT_EQ(room->state, CleaningView::DragState::Idle);
}
