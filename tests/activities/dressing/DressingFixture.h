#pragma once
#include <string>

#include "engine/skeleton/SkeletonAnimation.h"
#include "tests/support/ActivityFixture.h"

// ActivityFixture with the art the carry-onto-her scenes draw from (their own,
// the washroom's character and shadow, the bedroom's alarm clock).
class DressingFixture : public ActivityFixture {
protected:
    DressingFixture() : ActivityFixture({"dressing", "hygiene", "bedtime"}) {}

    static float alpha(stage::SkeletonAnimation* character, const std::string& slot) {
        stage::Slot* s = character->findSlot(slot);
        return s ? s->getColor().a : -1;
    }
    // Down at `from`, a move on the way and one at `to`, up at `to`.
    void carry(const stage::Vec2& from, const stage::Vec2& to) {
        downAt(from);
        moveTo((from + to) * 0.5f);
        moveTo(to);
        upAt(to);
    }
};
