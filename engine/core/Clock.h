#pragma once
#include <ctime>

namespace stage {

// The local wall clock as the game sees it. Tests and replays fix the start
// time; from then on it advances with game time (advanceClock), so a replay is
// the same on any day it runs.
std::tm localTime();
std::time_t clockNow();

void setClockStart(std::time_t localEpoch);  // fixes the clock; local time fields of this instant
void useSystemClock();
void advanceClock(double seconds);  // called by the director with each frame's game time

}  // namespace stage
