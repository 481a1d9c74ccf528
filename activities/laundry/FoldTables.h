#pragma once
#include <array>
#include <vector>

#include "engine/core/Geometry.h"

// What the folding scene knows about each kind of clothes: its pictures, the
// parts it is laid out in, how each part is folded, the guides that show the
// folds and the drawer it goes into. One row per piece of the design, in
// design units (the scene scales them).

enum class ClothKind { Dress = 1, Trousers = 2, Tshirt = 3 };

// Number n of the shuffled order (1 to 6) stands for this kind: each kind twice.
ClothKind kindOfNumber(int n);

// Which of a piece's part sprites a fold animates.
enum class PartSprite { Lower, Right, Left };

struct KindRow {
    ClothKind kind;
    const char* inBasket;  // "%d" takes the variant
    const char* flatView;
    const char* folded;
    stage::Vec2 foldedAt;
    const char* center;
    const char* lower;  // nullptr: trousers have no lower part
    const char* left;
    const char* right;
    int centerZ, lowerZ, leftZ, rightZ;
    stage::Vec2 partsAt;
    int folds;
    stage::Vec2 hintAt;  // where the hand blinks on the folded piece
    int drawer;          // 1 top (dresses), 2 middle (trousers), 3 bottom (T-shirts)
    stage::Vec2 drawerMouth;
    stage::Vec2 drawerInside;
};
const KindRow& kindRow(ClothKind kind);

struct PartRow {
    int part;
    ClothKind kind;
    int variant;  // 0: either variant
    int step;
    stage::Rect rect;  // origin and size
    float threshold;   // swipe distance that folds it, exclusive
    const char* frames;
    int frameCount;
    PartSprite sprite;
    float pause;  // touch off and the laugh after it, seconds
};
// The part folded at `step` of a piece, or nullptr.
const PartRow* partAt(ClothKind kind, int variant, int step);

enum class GuideType { Line, Arrow };

struct GuideRow {
    ClothKind kind;
    GuideType type;
    int index;                         // L1..L3 / A1..A3
    std::array<stage::Vec2, 2> scale;  // (x, y) factor, variant 1 and variant 2
    float rotation;
    bool flipX, flipY;
    std::array<stage::Vec2, 2> position;  // variant 1 and variant 2
    bool shownAtStart;
    int step;  // the fold that hides it
};
const std::vector<GuideRow>& guideRows();

// Where an arrow that no fold needs waits.
inline constexpr stage::Vec2 kGuideParked{1000000000, 1000000};
