#pragma once
#include <array>
#include <string>

#include "activities/laundry/FoldTables.h"
#include "menus/ActivityScene.h"

class HintAnimation;

// Activity 10, "Fold Your Laundry": six clean clothes (two dresses, two
// pairs of trousers, two T-shirts, in random order) come out of a basket one
// at a time. Each is dragged onto the ironing table, folded part by part by
// swipes along blinking guides, and dragged up into its drawer of the chest.
// The boy laughs after each fold.
class Fold_dressup_view : public ActivitySceneOf<Fold_dressup_view> {
public:
    enum class TouchMode { None = 0, FromBasket = 2, Folded = 3, Folding = 4 };
    // The fold the next swipe makes; None while no part lies on the table to
    // be folded (before the piece is laid out, after its last fold).
    enum class FoldStep { None = 0, First = 1, Second = 2, Third = 3 };

    bool init() override;
    void Create_PlayArea() override;
    void Start_Vocal() override;
    bool activityTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void onTouchesMoved(stage::Touch* touch, stage::Event* event) override;
    void activityTouchEnded(stage::Touch* touch, stage::Event* event) override;
    void update(float dt) override;

    // The order of the six pieces: the numbers 1 to 6 shuffled (each kind twice).
    static std::array<int, 6> shuffledOrder();

    void set_onjetcs();
    void set_cloths();
    void set_cloth_animation_part();
    void set_indication();
    void cloth_animation_last();
    void set_animation_door();
    void set_animation_door_close();
    void idel_aniamtion();
    void normal_animation();
    void happy_animation();

    std::array<int, 6> order{};
    int nextIndex = 0;
    int piecesDone = 0;  // 7 once the activity is complete
    ClothKind kind = ClothKind::Dress;
    int variant = 1;
    std::array<bool, 3> variantOneUsed{};  // per kind, for the whole scene
    TouchMode touchMode = TouchMode::None;
    FoldStep foldStep = FoldStep::None;
    const PartRow* foldingPart = nullptr;
    int foldsDone = 0;
    bool inBasket = false;  // the piece waits in the basket and can be taken out
    stage::Vec2 touchBegin;
    unsigned int vocalId = 0;

    stage::Sprite* basketBack = nullptr;
    stage::Sprite* basketFront = nullptr;
    stage::Sprite* basketPiece = nullptr;
    stage::Sprite* flatView = nullptr;
    stage::Sprite* centerPart = nullptr;
    stage::Sprite* leftPart = nullptr;
    stage::Sprite* rightPart = nullptr;
    stage::Sprite* lowerPart = nullptr;
    stage::Sprite* folded = nullptr;
    std::array<stage::Sprite*, 3> guideArrows{};
    std::array<stage::Sprite*, 3> guideLines{};
    struct Drawer {
        stage::Sprite* inner = nullptr;  // "…_4b"
        stage::Sprite* front = nullptr;
        stage::Sprite* innerFront = nullptr;  // "…_4a"
    };
    std::array<Drawer, 3> drawers{};  // top (dresses), middle (trousers), bottom (T-shirts)
    HintAnimation* hint = nullptr;
    stage::Sprite* voiceTimer = nullptr;

private:
    std::string art(const char* pattern) const;  // the current variant's picture
    stage::Sprite* partSprite(PartSprite which) const;
    void fold();
    void showNextArrow(int step);
    void putIntoDrawer();
    void complete();
};
