/*
 * Checks the weekly table, which has a row for each of 43 activities and a cell for each of seven
 * days. Records are stored as numbers under the weekday name plus the activity number, and a cell
 * turns its record into a picture or stays hidden. Tests therefore fill the store or set the
 * layout globals first, then make the screen and inspect its rows, cells and scroll view. The way
 * out, through the exit popup, is followed as well.
 */
#include <gtest/gtest.h>

#include "app/Globals.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "menus/AppreciationScreen.h"
#include "menus/ExitPopUp.h"
#include "tests/menus/MenuFixture.h"

using stage::Vec2;

namespace {

class WeeklyScreen : public MenuFixture {
protected:
    AppreciationScreen* enter() {
        runScene(AppreciationScreen::createScene());
        return runningLayer<AppreciationScreen>();
    }
    // The cells lie in one list, row after row. Activities count from 1 and days from 0 for
    // Monday, so activity 10 on a Friday (day 4) is index 9 * 7 + 4 = 67.
    static stage::Sprite* cell(AppreciationScreen* screen, int activity, int day) {
        return screen->cells[static_cast<size_t>((activity - 1) * 7 + day)];
    }
};

}  // namespace

TEST_F(WeeklyScreen, CellsShowTheRecordOfTheWeek) {
    // The records are written before enter(), so they are there when the screen builds its cells.
    stage::UserDefault& s = store();
    s.setIntegerForKey("Monday1", 3);
    s.setIntegerForKey("Tuesday2", 17);
    s.setIntegerForKey("Sunday43", 20);
    s.setIntegerForKey("Friday10", 25);    // no such picture: text 1's
    s.setIntegerForKey("Saturday11", -4);  // likewise
    s.setIntegerForKey("Wednesday5", 0);
    s.flush();
    AppreciationScreen* screen = enter();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->rows.size(), 43u);
    ASSERT_EQ(screen->cells.size(), 43u * 7);

    struct Case {
        int activity, day;
        bool shown;
        const char* picture;
    };
    // A number without a picture of its own, above 20 or negative, still shows the cell with text
    // 1. A zero or a missing record hides it, though the hidden sprite carries text 1's picture
    // too.
    const Case cases[] = {{1, 0, true, "Appreciation_Text_3.png"},   {2, 1, true, "Appreciation_Text_17.png"},
                          {43, 6, true, "Appreciation_Text_20.png"}, {10, 4, true, "Appreciation_Text_1.png"},
                          {11, 5, true, "Appreciation_Text_1.png"},  {5, 2, false, "Appreciation_Text_1.png"},
                          {1, 1, false, "Appreciation_Text_1.png"}};
    for (const Case& c : cases) {
        stage::Sprite* sprite = cell(screen, c.activity, c.day);
        EXPECT_EQ(sprite->isVisible(), c.shown) << c.activity << "/" << c.day;
        EXPECT_EQ(sprite->getFileName(), c.picture) << c.activity << "/" << c.day;
    }
    EXPECT_EQ(cell(screen, 1, 0)->getColor(), (stage::Color3B{36, 72, 123}));
    EXPECT_EQ(cell(screen, 1, 6)->getColor(), (stage::Color3B{26, 133, 65}));
    EXPECT_EQ(cell(screen, 1, 3)->getPosition(), Vec2(431, 13));
}

TEST_F(WeeklyScreen, ANewWeekShowsAnEmptyTable) {
    // No record is written first, so this relies on the fixture starting with a store that has
    // none for any of the 43 * 7 = 301 cells.
    AppreciationScreen* screen = enter();
    for (stage::Sprite* c : screen->cells) EXPECT_FALSE(c->isVisible());
}

TEST_F(WeeklyScreen, RowsRunDownFromTheTopOfTheScrolledContent) {
    AppreciationScreen* screen = enter();
    EXPECT_EQ(screen->rows[0]->getPosition(), Vec2(384, 3710));
    // Rows are 85 apart, which puts the last one at 3710 - 3570 = 140.
    EXPECT_EQ(screen->rows[42]->getPosition(), Vec2(384, 3710 - 85 * 42));
    // With this offset added, row 0 stands at 3710 - 2954 = 756, inside a view 804 high, so the
    // table opens at its top.
    EXPECT_EQ(screen->scrollView->getContentOffset(), Vec2(0, -2954));
    EXPECT_EQ(screen->scrollView->getViewSize(), stage::Size(768, 1024 - 220));
    EXPECT_EQ(screen->scrollView->getDirection(), stage::ScrollView::Direction::Vertical);
    // The extra spaces belong to the expected names. Wrapping the literal in std::string makes
    // this a comparison of characters, not of pointers.
    EXPECT_EQ(AppreciationScreen::kActivityNames[17], std::string("Take a    Bath"));
    EXPECT_EQ(AppreciationScreen::kActivityNames[30], std::string("Make My   Bed"));
}

TEST_F(WeeklyScreen, TheLevelButtonOpensTheExitPopupAndYesLeadsToTheLevelScreen) {
    AppreciationScreen* screen = enter();
    advance(1.1f);
    tap(worldCentre(screen->levelButton));
    advance(0.35f);
    ExitPopUp* popup = nullptr;
    for (stage::Node* child : screen->getChildren())
        if (auto* p = dynamic_cast<ExitPopUp*>(child)) popup = p;
    ASSERT_NE(popup, nullptr);
    tap(worldCentre(popup->noButton));
    advance(0.5f);
    EXPECT_EQ(runningName(), "AppreciationScreen");

    tap(worldCentre(screen->levelButton));
    advance(0.35f);
    // The pointer still refers to the popup closed with No; unless it is cleared, the assertion
    // below could pass without a second popup.
    popup = nullptr;
    for (stage::Node* child : screen->getChildren())
        if (auto* p = dynamic_cast<ExitPopUp*>(child)) popup = p;
    ASSERT_NE(popup, nullptr);
    tap(worldCentre(popup->yesButton));
    EXPECT_TRUE(waitForScene("LevelScreen", 2));
}

TEST_F(WeeklyScreen, TheTallLayoutUsesItsOwnBackgroundAndPlacement) {
    // Both globals are set before create(), which picks the background and the placement from
    // them. I5_Width goes straight into the scroll offset: 120 - 2924 = -2804.
    isIphone5 = true;
    I5_Width = 120;
    AppreciationScreen* screen = AppreciationScreen::create();  // as made, before it settles
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->background->getFileName(), "Appreciation_Bg_Ipad2.png");
    EXPECT_EQ(screen->scrollView->getViewSize(), stage::Size(768, 1030));
    EXPECT_EQ(screen->scrollView->getContentOffset(), Vec2(0, 120 - 2924));
    EXPECT_EQ(screen->scrollView->getPosition(), Vec2(0, -150));
    EXPECT_FLOAT_EQ(screen->getScaleY(), 0.8f);
}
