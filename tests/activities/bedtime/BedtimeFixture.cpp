/*
 * Gives the bedroom tests their art and an inline emitter served as ParticleZZ.plist, which runs
 * endlessly (duration -1) with at most six particles.
 */
#include "tests/activities/bedtime/BedtimeFixture.h"

namespace {

const char* kSleepEmitter = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><integer>6</integer>
<key>duration</key><real>-1</real>
<key>particleLifespan</key><real>2.4</real>
<key>speed</key><real>40</real>
<key>angle</key><real>70</real>
<key>startParticleSize</key><real>20</real>
</dict></plist>
)";

}  // namespace

BedtimeFixture::BedtimeFixture() : ActivityFixture({"bedtime"}, {{"ParticleZZ.plist", kSleepEmitter}}) {}
