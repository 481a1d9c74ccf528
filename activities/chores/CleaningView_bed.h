#pragma once
#include <array>
#include <string>

#include "activities/chores/CleaningVariant.h"

namespace stage {
class Sprite;
}

// Make the bed (31): four loose objects go back to the shelves, two books to
// the bookshelf, each onto its place that blinks while it is carried; the
// pillow and the bed are put right by a tap. The room is done when all six
// are on their places and pillow and bed are done.
class CleaningView_bed : public CleaningVariant {
public:
    using CleaningVariant::CleaningVariant;

    void Create_Play_Area() override;
    const char* instruction() const override { return "Arrange the bed and make it proper.mp3"; }
    bool pick() override;
    void dragMoved() override;
    void released() override;
    void placeHints() override;

    // One loose object: what is touched, the place it goes to, and its look
    // while carried (an image, or the place's own look when empty).
    struct Loose {
        stage::Sprite* touched = nullptr;
        stage::Sprite* target = nullptr;
        std::string dragLook;
        bool placed = false;  // dropped on its place
    };
    // In the order a touch tries them.
    static constexpr int kLoose = 6;
    std::array<Loose, kLoose> loose;
    Loose* carried = nullptr;
    // Pillow and bed put right by a tap carry opacity 254.
    static constexpr int kDone = 254;

private:
    bool tapPillowOrBed();
    void placeLooseHints();
    void drop();
    void testCompletion();
    // Arrows 7 and 8 (pillow, bed) wait for the first drop or tap.
    bool m_allArrows = false;
};
