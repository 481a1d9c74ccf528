#pragma once
#include "engine/core/Geometry.h"

namespace stage {
class Node;
class Sprite;
}  // namespace stage

// The dustbin that slides in from the right while a piece of rubbish is
// carried and slides out again: the body "Cleaning_Dustbin_2.png" with its lid
// (3), front (4) and back (1) as children. It waits parked at (900, 204) and
// arrives at a point each scene chooses. Every move runs on the dustbin's own
// nodes, so nothing a scene does to its other nodes cuts it short; what a drop
// means (and when the scene is complete) stays the scene's.
class Dustbin {
public:
    // Adds the dustbin to `parent` at z `z`, parked; `arrival` is the design
    // point (scaled by the rule) it slides to.
    void addTo(stage::Node* parent, int z, const stage::Vec2& arrival);

    // Slides in to the arrival point in 0.5 s ("OBJECT IN.mp3"); the lid opens
    // 0.5 s later ("dustbin open.mp3").
    void EntryDustbin();
    // The lid closes ("dustbin close.mp3"); 0.3 s later the dustbin slides out
    // to its parking place in 0.5 s ("OBJECT OUT.mp3").
    void ExitDustbin();

    // While the dustbin slides (or waits to) it takes nothing.
    bool isMoving() const;
    // Lid and front drawn over everything else (a piece falling in), or back
    // in their place.
    void coverDrop(bool over);

    stage::Sprite* body = nullptr;
    stage::Sprite* lid = nullptr;
    stage::Sprite* front = nullptr;
    stage::Sprite* back = nullptr;
    // The last dustbin sound, so the next one can stop it.
    unsigned int soundId = 0;

private:
    void playSound(const char* file);

    stage::Vec2 m_arrival;
    stage::Vec2 m_parked;
};
