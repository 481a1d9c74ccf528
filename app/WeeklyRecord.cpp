/*
 * Builds the weekly record's store keys from the game clock's date and an activity number, and
 * zeroes ranges of them.
 */
#include "app/WeeklyRecord.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "engine/core/Clock.h"
#include "engine/io/UserDefault.h"

// Adding 6 modulo 7 turns Sunday's 0 into index 6 and Monday's 1 into index 0.
std::string weekdayNameOf(int tmWday) {
    if (tmWday < 0 || tmWday > 6) return {};
    // tm_wday counts from Sunday; the table starts on Monday.
    return kWeekdayNames[static_cast<size_t>((tmWday + 6) % 7)];
}

std::string todayName() {
    return weekdayNameOf(stage::localTime().tm_wday);
}

std::string recordKey(const std::string& dayName, int activityNumber) {
    char key[96];
    std::snprintf(key, sizeof key, "%s%d", dayName.c_str(), activityNumber);
    return key;
}

int currentIsoWeek() {
    std::tm now = stage::localTime();
    char week[8] = {};
    // "%V" is numeric in every locale.
    if (std::strftime(week, sizeof week, "%V", &now) == 0) return 0;
    // atoi reads base ten, so a leading zero does no harm: "08" gives 8.
    return std::atoi(week);
}

void clearRecord(int first, int last) {
    stage::UserDefault& store = stage::UserDefault::instance();
    // Both ends are included.
    for (int n = first; n <= last; ++n)
        for (const char* day : kWeekdayNames) store.setIntegerForKey(recordKey(day, n), 0);
}
