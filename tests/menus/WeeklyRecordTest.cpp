#include <gtest/gtest.h>

#include <ctime>

#include "app/Globals.h"
#include "app/WeeklyRecord.h"
#include "engine/core/Clock.h"
#include "engine/core/EventLog.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/Sprite.h"
#include "menus/AppreciationScreen.h"
#include "menus/MainScreen.h"
#include "menus/SplashScreen.h"
#include "tests/menus/MenuFixture.h"

namespace {

// A wall-clock time for the game's fixed clock.
std::time_t at(int year, int month, int day, int hour = 10) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    return timegm(&t);
}

class WeeklyRecord : public MenuFixture {
protected:
    // The splash runs its stage and hands over to the main screen.
    MainScreen* launch() {
        runScene(SplashScreen::createScene());
        EXPECT_EQ(runningName(), "SplashScreen");
        advance(0.45f);
        EXPECT_EQ(runningName(), "SplashScreen");
        advance(0.1f);
        runFrames(1);
        return runningLayer<MainScreen>();
    }
    // Store writes of one key, in order.
    static std::vector<size_t> writesOf(const std::string& key) {
        std::vector<size_t> at;
        const auto& events = stage::EventLog::instance().events();
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i].kind == "store" && events[i].name == key) at.push_back(i);
        return at;
    }
    static void setRecord(const std::string& key, int value) {
        store().setIntegerForKey(key, value);
        store().flush();
    }
    static void lastLaunchInWeek(int week) {
        store().setBoolForKey("isGameLaunchFirstTime", true);
        store().setIntegerForKey("CurrentWeek", week);
        store().flush();
    }
};

}  // namespace

TEST_F(WeeklyRecord, KeysUseAFixedWeekdayTableWhateverTheLocale) {
    const char* const byWday[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                  "Thursday", "Friday", "Saturday"};
    for (int wday = 0; wday < 7; ++wday) EXPECT_EQ(weekdayNameOf(wday), byWday[wday]);
    EXPECT_EQ(weekdayNameOf(7), "");
    EXPECT_EQ(weekdayNameOf(-1), "");
    EXPECT_EQ(todayName(), "Tuesday");  // 3 March 2026
    EXPECT_EQ(recordKey("Tuesday", 2), "Tuesday2");
    EXPECT_EQ(recordKey("Sunday", 43), "Sunday43");
}

TEST_F(WeeklyRecord, IsoWeekNumbersAcrossTheTurnOfTheYear) {
    struct Case {
        std::time_t when;
        int week;
    };
    const Case cases[] = {{at(2026, 3, 3), 10}, {at(2026, 12, 28), 53}, {at(2027, 1, 3), 53},
                          {at(2027, 1, 4), 1},  {at(2025, 12, 29), 1},  {at(2025, 3, 4), 10},
                          {at(2027, 3, 2), 9}};
    for (const Case& c : cases) {
        stage::setClockStart(c.when);
        EXPECT_EQ(currentIsoWeek(), c.week) << std::asctime(std::gmtime(&c.when));
    }
}

TEST_F(WeeklyRecord, FirstLaunchSetsTheWeekAndClearsNothing) {
    MainScreen* main = launch();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(storedInt("CurrentWeek"), 10);
    EXPECT_TRUE(store().getBoolForKey("isGameLaunchFirstTime"));
    EXPECT_FALSE(store().getBoolForKey("isResetUserInMain"));
    EXPECT_TRUE(writesOf("Monday1").empty());
    EXPECT_TRUE(main->touchListener->isEnabled());
    advance(2.5f);
    EXPECT_TRUE(writesOf("Monday6").empty());
}

TEST_F(WeeklyRecord, ALaunchInTheSameWeekChangesNothing) {
    lastLaunchInWeek(10);
    setRecord("Monday3", 5);
    setRecord("Tuesday20", 7);
    stage::EventLog::instance().clear();
    MainScreen* main = launch();
    ASSERT_NE(main, nullptr);
    advance(3);
    EXPECT_EQ(storedInt("Monday3"), 5);
    EXPECT_EQ(storedInt("Tuesday20"), 7);
    EXPECT_TRUE(writesOf("CurrentWeek").empty());
    EXPECT_TRUE(writesOf("isResetUserInMain").empty());
}

TEST_F(WeeklyRecord, ANewWeekClearsOneToFiveAtOnceAndTheRestAfterTwoSecondsOfLockedInput) {
    lastLaunchInWeek(9);
    setRecord("Monday1", 4);
    setRecord("Sunday5", 3);
    setRecord("Monday7", 6);
    setRecord("Friday43", 20);
    stage::EventLog::instance().clear();

    MainScreen* main = launch();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(storedInt("Monday1"), 0);
    EXPECT_EQ(storedInt("Sunday5"), 0);
    EXPECT_EQ(storedInt("Monday7"), 6);
    EXPECT_EQ(storedInt("CurrentWeek"), 10);
    // "CurrentWeek" is written after the zeros, so a launch cut short still sees a new week.
    ASSERT_FALSE(writesOf("CurrentWeek").empty());
    EXPECT_GT(writesOf("CurrentWeek").front(), writesOf("Sunday5").front());
    EXPECT_TRUE(store().getBoolForKey("isResetUserInMain"));

    EXPECT_FALSE(main->touchListener->isEnabled());
    const bool voice = isPlayVocal;
    advance(1.8f);  // the switch has popped in
    ASSERT_GT(main->voiceSwitch->getScale(), 0.5f);
    tap(worldCentre(main->voiceSwitch));
    EXPECT_EQ(isPlayVocal, voice);
    EXPECT_EQ(storedInt("Friday43"), 20);

    advance(0.3f);
    EXPECT_EQ(storedInt("Monday7"), 0);
    EXPECT_EQ(storedInt("Friday43"), 0);
    for (const char* key : {"Monday44", "Sunday46", "Wednesday1"}) EXPECT_FALSE(writesOf(key).empty()) << key;
    EXPECT_FALSE(store().getBoolForKey("isResetUserInMain"));
    // The pending flag is cleared only after the zeros are stored.
    EXPECT_GT(writesOf("isResetUserInMain").back(), writesOf("Sunday46").back());
    EXPECT_TRUE(main->touchListener->isEnabled());
    tap(worldCentre(main->voiceSwitch));
    EXPECT_NE(isPlayVocal, voice);
}

TEST_F(WeeklyRecord, TheSameWeekNumberAYearLaterDoesNotReset) {
    // Week 10 of 2025, then week 10 of 2026 (52 weeks) and of 2027's week 9 + 53 weeks.
    for (std::time_t later : {at(2026, 3, 3), at(2027, 3, 9)}) {
        stage::setClockStart(at(2025, 3, 4));
        store().deleteValueForKey("isGameLaunchFirstTime");
        launch();
        setRecord("Thursday12", 9);
        stage::setClockStart(later);
        ASSERT_EQ(currentIsoWeek(), 10);
        launch();
        advance(2.5f);
        EXPECT_EQ(storedInt("Thursday12"), 9);
    }
}

TEST_F(WeeklyRecord, AProcessEndingBetweenTheStagesFinishesTheResetOnTheNextLaunch) {
    lastLaunchInWeek(9);
    setRecord("Saturday30", 11);
    launch();
    advance(1.0f);  // the process ends before MaintainUserdefault
    EXPECT_EQ(storedInt("Saturday30"), 11);
    EXPECT_TRUE(store().getBoolForKey("isResetUserInMain"));
    director()->reset();

    MainScreen* next = launch();  // the same week now: only the main screen's stage is left
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->touchListener->isEnabled());
    advance(2.1f);
    EXPECT_EQ(storedInt("Saturday30"), 0);
    EXPECT_FALSE(store().getBoolForKey("isResetUserInMain"));
}

TEST_F(WeeklyRecord, UpdateActivityOverwritesTheDaysResultAndRefusesUnknownActivities) {
    LevelSelection = 2;
    AppreciationScreen::UpdateActivity(99, 17);
    EXPECT_EQ(storedInt("Tuesday2"), 17);
    AppreciationScreen::UpdateActivity(2, 5);
    EXPECT_EQ(storedInt("Tuesday2"), 5);
    LevelSelection = 43;
    AppreciationScreen::UpdateActivity(0, 20);
    EXPECT_EQ(storedInt("Tuesday43"), 20);

    stage::EventLog::instance().clear();
    for (int bad : {0, -1, 44, 1000}) {
        LevelSelection = bad;
        AppreciationScreen::UpdateActivity(2, 3);
    }
    EXPECT_TRUE(writesOf("Tuesday0").empty());
    EXPECT_TRUE(writesOf("Tuesday44").empty());
    EXPECT_TRUE(writesOf("Tuesday-1").empty());
    EXPECT_TRUE(writesOf("Tuesday1000").empty());
    EXPECT_EQ(storedInt("Tuesday2"), 5);
}
