#pragma once
#include "engine/core/Geometry.h"

namespace stage {
class Node;
}  // namespace stage

// What the dressing scenes share when the child carries a piece of clothing
// onto the character: the piece hangs at a fixed offset from the finger while
// it moves (each scene tests its own drop on every move, never on release),
// and a release short of the target ends the carry. The scenes keep what
// differs: where the piece comes from, the drop test, the way home.
class CarriedThing {
public:
    // `hang`: where the piece stands from the finger, in the scene's coordinates.
    explicit CarriedThing(const stage::Vec2& hang) : m_hang(hang) {}

    // Starts carrying `piece` (known to the scene as `index`) under the finger.
    void pick(stage::Node* piece, int index, const stage::Vec2& finger);
    // Keeps the piece under the finger; false when nothing is carried.
    bool follow(const stage::Vec2& finger);
    // Ends the carry (worn, thrown, or let go) and gives back the piece.
    stage::Node* end();

    bool carrying() const { return m_piece != nullptr; }
    int index() const { return m_index; }
    stage::Node* piece() const { return m_piece; }

private:
    stage::Vec2 m_hang;
    stage::Node* m_piece = nullptr;  // a child of the scene while it is carried
    int m_index = 0;
};

// Where carried pieces wait while nobody carries them.
inline const stage::Vec2 kParkedPiece{100000, 100000};

// A piece let go short of its target glides to `home` in `seconds`, then
// jumps back to the parking place (the scene shows what stands at home).
void glideHomeAndPark(stage::Node* piece, const stage::Vec2& home, float seconds);
