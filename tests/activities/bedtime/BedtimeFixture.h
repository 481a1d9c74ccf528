#pragma once
#include "tests/support/ActivityFixture.h"

// ActivityFixture with the bedroom's art (the bedtime manifest) and a small
// sleep-particle emitter.
class BedtimeFixture : public ActivityFixture {
protected:
    BedtimeFixture();
};
