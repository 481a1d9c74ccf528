#pragma once
#include <memory>

#include "engine/core/Geometry.h"

class CleaningView;

// The rules of one of the three bedroom activities: which objects are loose,
// how they are picked, where they go and when the room is done. The bedroom
// (CleaningView) builds the room and the drag machinery and hands the variant
// its touches while nothing else runs (no drag, no drop, return or hand-over
// sequence); the touch point is view.touchPoint, in the room's coordinates.
class CleaningVariant {
public:
    explicit CleaningVariant(CleaningView& view) : view(view) {}
    virtual ~CleaningVariant() = default;
    CleaningVariant(const CleaningVariant&) = delete;
    CleaningVariant& operator=(const CleaningVariant&) = delete;

    // The variant's own objects and its changes to the common room.
    virtual void Create_Play_Area() = 0;
    // The spoken instruction, 1 s after entry.
    virtual const char* instruction() const = 0;
    // A touch began with nothing being dragged: pick or tap what the variant
    // offers there. Returns whether the touch was used (the decorations are
    // tried only when it was not).
    virtual bool pick() = 0;
    // The finger moved while dragging: place the drag image and test for a drop.
    virtual void dragMoved() = 0;
    // The finger was lifted while dragging (no drop happened).
    virtual void released() = 0;
    // Puts the hint arrows on what is still to be done.
    virtual void placeHints() = 0;

protected:
    CleaningView& view;
};

// The variant for a level: 1 take out the rubbish (32), 2 make the bed (31),
// 3 clean the bedroom (30 and any other number).
int cleaningVariantFor(int levelSelection);
std::unique_ptr<CleaningVariant> makeCleaningVariant(int variant, CleaningView& view);
