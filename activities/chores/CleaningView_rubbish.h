#pragma once
#include <array>

#include "activities/chores/CleaningVariant.h"
#include "toolkit/Dustbin.h"

namespace stage {
class Sprite;
}

// Take out the rubbish (32): five pieces of rubbish lie on the floor; each is
// carried, in its "WS_" picture, into the dustbin that slides in while it is
// carried. The room is done when all five have been dropped in.
class CleaningView_rubbish : public CleaningVariant {
public:
    using CleaningVariant::CleaningVariant;

    void Create_Play_Area() override;
    const char* instruction() const override { return "Put the trash into dustbin.mp3"; }
    bool pick() override;
    void dragMoved() override;
    void released() override;
    void placeHints() override;

    static constexpr int kPieces = 5;
    std::array<stage::Sprite*, kPieces> pieces{};
    // Pieces dropped into the dustbin (parked for good); a piece let go
    // elsewhere is only hidden until it is back on the floor, so it is not counted.
    int dropped = 0;
    Dustbin dustbin;

private:
    void drop();
};
