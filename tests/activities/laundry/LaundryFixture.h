#pragma once
#include <vector>

#include "tests/support/ActivityFixture.h"

// The laundry scenes' art (machine, clothes, drawers in the laundry manifest;
// the boy's skeleton in hygiene; the arrow and cheers in dressing; the
// countdown's font and door sounds in meals) on ActivityFixture.
class LaundryFixture : public ActivityFixture {
protected:
    LaundryFixture() : ActivityFixture({"laundry", "hygiene", "dressing", "meals"}) {}

    // Game times (since open) at which the level screen's "where are you" reminder spoke.
    std::vector<float> reminderTimes() const;
};
