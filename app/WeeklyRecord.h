#pragma once
#include <array>
#include <string>

// The weekly record: for each weekday and activity, the number (1 to 20) of the
// appreciation text the child earned on that day of the current calendar
// week, or 0. It lives in the key-value store under keys such as "Monday1"
// and "Sunday43", beside "CurrentWeek" (the ISO week the record belongs to).

// Monday first, as the weekly screen shows them.
inline constexpr std::array<const char*, 7> kWeekdayNames = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                             "Friday", "Saturday", "Sunday"};

// Activity numbers the record holds; the resets also clear 44 to 46, which no activity uses.
inline constexpr int kFirstActivityNumber = 1;
inline constexpr int kLastActivityNumber = 43;
inline constexpr int kLastClearedNumber = 46;

// The weekday name of a calendar day, from its tm_wday (0 = Sunday). The names
// come from this fixed table, never from the process locale, so the keys stay
// the same whatever language the device speaks. Out of range → empty.
std::string weekdayNameOf(int tmWday);
// Today's weekday name on the game's clock.
std::string todayName();
// "%s%d": "Tuesday2".
std::string recordKey(const std::string& dayName, int activityNumber);
// The ISO 8601 week number (1 to 53) of today on the game's clock.
int currentIsoWeek();
// Stores 0 for every weekday and every activity number first … last (no flush).
void clearRecord(int first, int last);
