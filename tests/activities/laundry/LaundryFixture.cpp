/*
 * Picks the "where are you" reminders out of the event log and returns when each began, in log
 * order.
 */
#include "tests/activities/laundry/LaundryFixture.h"

#include <set>
#include <string>

#include "engine/core/EventLog.h"

std::vector<float> LaundryFixture::reminderTimes() const {
    static const std::set<std::string> kReminders = {
        "She is waiting ,where are you_.mp3", "Hey still more activities to go.mp3", "Hey where are you_.mp3",
        "Still more things are left.mp3"};
    std::vector<float> times;
    for (const stage::LogEvent& e : stage::EventLog::instance().events()) {
        // Calling rfind with position 0 tests for a prefix, so "play" further into the detail does
        // not count.
        if (e.kind != "sound" || e.detail.rfind("play", 0) != 0 || !kReminders.count(e.name)) continue;
        times.push_back(static_cast<float>(e.time - startTime()));
    }
    return times;
}
