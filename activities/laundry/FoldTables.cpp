/*
 * Holds the constant tables that drive the folding scene and answers lookups in them. A piece
 * number from the shuffled order becomes a kind through kindOfNumber(), the kind selects its row
 * of pictures and positions, and kind, variant and step together select the part to fold next. The
 * guide rows are handed out whole, and the caller filters them by kind and step. The tables are
 * constant, so pointers and references into them stay valid for the whole run.
 */
#include "activities/laundry/FoldTables.h"

using stage::Rect;
using stage::Vec2;

namespace {

using K = ClothKind;
using S = PartSprite;
using G = GuideType;

// clang-format off
const KindRow kKinds[] = {
    {K::Dress, "IV_Bucket_Dress_%d.png", "IV_Dress_%d_Front_Full.png", "IV_Dress_%d_Front_Folded.png", {400, 280},
     "IV_Dress_%d_Center_Body_Part.png", "IV_Dress_%d_Lower_Part_1.png", "IV_Dress_%d_Left_Arm_1.png", "IV_Dress_%d_Right_Arm_1.png",
     15, 15, 16, 16, {400, 280}, 3, {520, 229}, 1, {590, 950}, {588, 836}},
    {K::Trousers, "IV_Bucket_Pent_%d.png", "IV_Pent_%d_Front_Full.png", "IV_Pent_%d_Front_Folded.png", {374, 352},
     "IV_Pent_%d_Center_Part.png", nullptr, "IV_Pent_%d_Left_Leg_1.png", "IV_Pent_%d_Right_Leg_1.png",
     15, 15, 15, 15, {374, 352}, 2, {420, 322}, 2, {588, 915}, {588, 715}},
    {K::Tshirt, "IV_Bucket_Tshirt_%d.png", "IV_Tshirt_%d_Front_Full.png", "IV_Tshirt_%d_Front_Folded.png", {379, 282},
     "IV_Tshirt_%d_Center_Body_Part.png", "IV_Tshirt_%d_Lower_Part_1.png", "IV_Tshirt_%d_Left_Arm_1.png", "IV_Tshirt_%d_Right_Arm_1.png",
     15, 15, 14, 14, {379, 282}, 3, {420, 282}, 3, {589, 850}, {588, 613}},
};

// The frames pattern takes the variant first and the frame number second. In every row the pause
// is frameCount times 0.2, the frame time fold() passes to Animate: 7 frames give 1.4 s, 6 give
// 1.2 and 5 give 1.0. Change them together.
const PartRow kParts[] = {
    {1,  K::Tshirt,   0, 1, Rect(264, 166, 100, 200), 30, "IV_Tshirt_%d_Lower_Part_%d.png", 7, S::Lower, 1.4f},
    {2,  K::Tshirt,   0, 2, Rect(367, 402, 80, 80),   15, "IV_Tshirt_%d_Right_Arm_%d.png",  5, S::Right, 1.0f},
    {3,  K::Tshirt,   0, 3, Rect(370, 100, 80, 80),   15, "IV_Tshirt_%d_Left_Arm_%d.png",   5, S::Left,  1.0f},
    {4,  K::Trousers, 1, 1, Rect(207, 217, 200, 100), 25, "IV_Pent_%d_Left_Leg_%d.png",     5, S::Left,  1.0f},
    {5,  K::Trousers, 1, 2, Rect(198, 335, 200, 100), 25, "IV_Pent_%d_Right_Leg_%d.png",    5, S::Right, 1.0f},
    {6,  K::Trousers, 2, 1, Rect(251, 134, 120, 100), 25, "IV_Pent_%d_Left_Leg_%d.png",     6, S::Left,  1.2f},
    {7,  K::Trousers, 2, 2, Rect(236, 314, 120, 100), 25, "IV_Pent_%d_Right_Leg_%d.png",    6, S::Right, 1.2f},
    {8,  K::Dress,    0, 1, Rect(165, 77, 200, 100),  25, "IV_Dress_%d_Left_Arm_%d.png",    5, S::Left,  1.0f},
    {9,  K::Dress,    0, 2, Rect(164, 360, 200, 100), 25, "IV_Dress_%d_Right_Arm_%d.png",   5, S::Right, 1.0f},
    {10, K::Dress,    0, 3, Rect(162, 185, 200, 200), 30, "IV_Dress_%d_Lower_Part_%d.png",  7, S::Lower, 1.4f},
};

const std::vector<GuideRow> kGuides = {
    {K::Tshirt,   G::Line,  1, {{{1, 1}, {1, 1}}},       0,   false, false, {{{357, 284}, {369, 283}}}, true,  1},
    {K::Tshirt,   G::Line,  2, {{{1, 0.55f}, {1, 0.55f}}}, 90,  false, false, {{{425, 400}, {431, 394}}}, true,  2},
    {K::Tshirt,   G::Line,  3, {{{1, 0.55f}, {1, 0.55f}}}, 90,  false, false, {{{424, 169}, {432, 179}}}, true,  3},
    {K::Tshirt,   G::Arrow, 1, {{{0.6f, 0.6f}, {0.6f, 0.6f}}}, 0, true, false, {{{352, 287}, {352, 287}}}, true,  1},
    {K::Tshirt,   G::Arrow, 2, {{{0.4f, 0.4f}, {0.4f, 0.4f}}}, 270, false, true, {{{434, 390}, {434, 390}}}, false, 2},
    {K::Tshirt,   G::Arrow, 3, {{{0.4f, 0.4f}, {0.4f, 0.4f}}}, 90, false, false, {{{438, 170}, {438, 170}}}, false, 3},
    {K::Trousers, G::Line,  1, {{{1, 0.55f}, {1, 0.55f}}}, 0,   false, false, {{{351, 271}, {363, 204}}}, true,  1},
    {K::Trousers, G::Line,  2, {{{1, 0.55f}, {1, 0.55f}}}, 0,   false, false, {{{350, 396}, {363, 361}}}, true,  2},
    {K::Trousers, G::Arrow, 1, {{{0.8f, 0.8f}, {0.6f, 0.6f}}}, 0, true, false, {{{348, 284}, {364, 203}}}, true,  1},
    {K::Trousers, G::Arrow, 2, {{{0.8f, 0.8f}, {0.6f, 0.6f}}}, 0, true, false, {{{353, 403}, {366, 373}}}, false, 2},
    {K::Dress,    G::Line,  1, {{{1, 0.8f}, {1, 0.8f}}},   0,   false, false, {{{408, 274}, {403, 280}}}, true,  3},
    {K::Dress,    G::Line,  2, {{{1, 1.1f}, {1, 1.1f}}},   90,  false, false, {{{283, 186}, {278, 191}}}, true,  1},
    {K::Dress,    G::Line,  3, {{{1, 1.1f}, {1, 1.1f}}},   90,  false, false, {{{278, 361}, {277, 368}}}, true,  2},
    {K::Dress,    G::Arrow, 3, {{{0.5f, 0.5f}, {0.5f, 0.5f}}}, 90, false, false, {{{275, 178}, {275, 178}}}, true,  1},
    {K::Dress,    G::Arrow, 2, {{{0.5f, 0.5f}, {0.5f, 0.5f}}}, 270, false, true, {{{280, 359}, {280, 359}}}, false, 2},
    {K::Dress,    G::Arrow, 1, {{{0.8f, 0.8f}, {0.8f, 0.8f}}}, 0, true, false, {{{405, 280}, {405, 280}}}, false, 3},
};
// clang-format on

}  // namespace

// Numbers three apart share a kind: 2 gives (2 - 1) % 3 + 1 = 2, trousers, and 5 gives 4 % 3 + 1 =
// 2 as well.
ClothKind kindOfNumber(int n) {
    return static_cast<ClothKind>((n - 1) % 3 + 1);
}

// Indexes by the enum value, so kKinds must keep the order of ClothKind: Tshirt is 3 and reads row
// 2.
const KindRow& kindRow(ClothKind kind) {
    return kKinds[static_cast<int>(kind) - 1];
}

// Variant 0 in a row matches either variant. Trousers have a row per variant instead, so step 1
// yields part 4 for variant 1 and part 6 for variant 2. A step past the last fold finds nothing
// and gives nullptr.
const PartRow* partAt(ClothKind kind, int variant, int step) {
    for (const PartRow& row : kParts)
        if (row.kind == kind && row.step == step && (row.variant == 0 || row.variant == variant)) return &row;
    return nullptr;
}

const std::vector<GuideRow>& guideRows() {
    return kGuides;
}
