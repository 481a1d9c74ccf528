/*
 * Turns a level number into a variant and builds its rules for the caller to own; both steps fall
 * back to the bedroom, so the result is never null. The view must outlive it.
 */
#include "activities/chores/CleaningVariant.h"

#include "activities/chores/CleaningView_bed.h"
#include "activities/chores/CleaningView_bedroom.h"
#include "activities/chores/CleaningView_rubbish.h"

int cleaningVariantFor(int levelSelection) {
    if (levelSelection == 32) return 1;
    if (levelSelection == 31) return 2;
    return 3;
}

std::unique_ptr<CleaningVariant> makeCleaningVariant(int variant, CleaningView& view) {
    switch (variant) {
        case 1:
            return std::make_unique<CleaningView_rubbish>(view);
        case 2:
            return std::make_unique<CleaningView_bed>(view);
        default:
            return std::make_unique<CleaningView_bedroom>(view);
    }
}
