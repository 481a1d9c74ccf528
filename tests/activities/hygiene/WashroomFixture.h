#pragma once
#include "tests/support/ActivityFixture.h"

class Hand_wash_view;
class WashroomActivity;

// ActivityFixture with the washroom's art (the hygiene manifest) and what its
// six activities share: opening the room for a level, the 2.5 s input lock,
// the activity's rules and the whole event dispatcher's switch.
class WashroomFixture : public ActivityFixture {
protected:
    WashroomFixture() : ActivityFixture({"hygiene"}) {}

    // Starts the washroom for `levelSelection` and runs its first frame.
    Hand_wash_view* open(int levelSelection);
    // Runs past the 2.5 s input lock.
    void pastInputLock();
    Hand_wash_view* view() const;
    template <class T>
    T* rules() const {
        return dynamic_cast<T*>(activityRules());
    }
    bool dispatcherOn() const;

private:
    WashroomActivity* activityRules() const;
};
