#pragma once
#include <functional>
#include <memory>
#include <string>

#include "activities/chores/CleaningVariant.h"
#include "engine/core/Geometry.h"
#include "menus/ActivityScene.h"
#include "toolkit/HintArrows.h"

namespace stage {
class ActionInterval;
class Scene;
class Sprite;
}  // namespace stage

// The bedroom of three chores: 32 take out the rubbish, 31 make the bed,
// 30 clean the bedroom. The room is drawn from flat sprites; the child picks
// a loose object, drags a copy of it (the drag image) and drops it on its
// place, and a few decorations (clock, teddy, wind chime, lamp) answer taps.
// This class is the room and what the three share — layout, the pick, the
// drag image, the snap-back, the decorations, the hint arrows, the cheer and
// the ending; each chore's rules live in their own CleaningVariant
// (CleaningView_rubbish, CleaningView_bed, CleaningView_bedroom).
//
// A drop, a return and a hand-over are sequences of actions: while one runs
// the room takes no new touch (state Sequence), so nothing cuts one short and
// whatever comes at its end (the dustbin leaving, the next tool, the
// completion) always comes.
//
// Sections of CleaningView.cpp: set-up, touch began, touch moved and ended,
// drag machinery, decorations, cheer and completion.
class CleaningView : public ActivitySceneOf<CleaningView> {
public:
    // The variant is fixed from LevelSelection before the room is built.
    bool init() override;

    enum class DragState {
        Idle,      // a touch may pick
        Dragging,  // the drag image follows the finger
        Sequence,  // a drop, return or hand-over runs; touches are refused
    };

    // --- the frame ---
    void Create_PlayArea() override;
    void Start_Vocal() override;
    bool onTouchesBegan(stage::Touch* touch, stage::Event* event) override;
    void onTouchesMoved(stage::Touch* touch, stage::Event* event) override;
    void onTouchesEnded(stage::Touch* touch, stage::Event* event) override;
    void EnabledKeyBack() { EnableKeyBack(); }

    // --- drag machinery, for the variants ---
    // The common pick: arrows parked, level button hidden, pick sound, the item
    // hidden and remembered, dragging. The variant then gives the drag image its look.
    void pick(stage::Sprite* item);
    // The drag image at the touch point plus `offset`.
    void placeDragImage(const stage::Vec2& offset);
    void parkDragImage();
    // A sequence starts: touches are refused until endSequence().
    void beginSequence();
    void endSequence();
    // The drag image glides back to `home` in 0.3 s and is parked; then the
    // room is idle again and `then` runs.
    void returnDragImage(const stage::Vec2& home, std::function<void()> then);
    // The common snap-back of a release: the picked item is shown again where
    // it lay and the arrows re-placed.
    void snapBack();
    // A point of a node (in its parent) in the room's coordinates.
    stage::Vec2 inRoom(stage::Node* node) const;
    // The touch point in the coordinates of `node` (a tool in the hand).
    bool touchHits(stage::Node* node) const;

    void HideAllHint();
    void placeHints();
    // After a successful drop: on 2 tosses in 3, a cheer (Appreciation).
    void cheer();
    void Appreciation();
    // Sparkle and its sound at a point of the room.
    void addParticle(const stage::Vec2& position);
    // The ending, once.
    void complete();

    static constexpr int kVariantRubbish = 1;
    static constexpr int kVariantBed = 2;
    static constexpr int kVariantBedroom = 3;

    int variant = kVariantBedroom;
    DragState state = DragState::Idle;
    std::unique_ptr<CleaningVariant> rules;

    stage::Sprite* dragImage = nullptr;
    stage::Sprite* pickedItem = nullptr;
    stage::Vec2 dragOffset{0, 30};
    HintArrows arrows;
    bool completed = false;

    // The room (every variant; some hidden or changed by the variant).
    stage::Sprite* roomFront = nullptr;
    stage::Sprite* sprayWater = nullptr;
    stage::Sprite* bed = nullptr;
    stage::Sprite* bedPiece = nullptr;
    stage::Sprite* pillow = nullptr;
    stage::Sprite* book[5] = {};  // books 1 to 4 (index 0 unused)
    stage::Sprite* windChime = nullptr;
    stage::Sprite* phone = nullptr;
    stage::Sprite* photoFrame = nullptr;
    stage::Sprite* lamp = nullptr;
    stage::Sprite* lampLight = nullptr;
    stage::Sprite* teddy = nullptr;
    stage::Sprite* clock = nullptr;
    // The hand that brings the tools of the bedroom clean-up, parked at the
    // right in every variant, and its three tools.
    stage::Sprite* hand = nullptr;
    stage::Sprite* duster = nullptr;
    stage::Sprite* spray = nullptr;
    stage::Sprite* towel = nullptr;
    stage::Vec2 handHome;

    static const stage::Vec2 kParked;

private:
    bool tapDecoration();
};

// The wind chime's swing: to −4° in 1 s, to 4° in 1 s, for ever.
void swingWindChime(stage::Node* chime);
