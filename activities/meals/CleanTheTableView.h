#pragma once
#include <array>

#include "menus/ActivityScene.h"
#include "toolkit/Dustbin.h"
#include "toolkit/HintArrows.h"

// Activity 29, "Clean The Table": the dining table after the meal, in a mess.
// Four phases in a fixed order: five pieces of trash into the dustbin that
// slides in for every pick; the dirty plates, spoons, mats and the tissue box
// onto their places on the trolley; seven stains wiped with the trolley's
// towel; the fallen vase tapped upright.
class CleanTheTableView : public ActivitySceneOf<CleanTheTableView> {
public:
    // Phases only advance; each touch rule, drop test and hint belongs to one.
    enum class Phase { Trash = 1, Trolley, Stains, Vase, Done };
    // The kinds of table thing, in the order a touch tries them.
    enum class Kind { Spoon, Plate, TissueBox, Mat };

    bool init() override;
    void Create_PlayArea() override;
    void Start_Vocal() override;

    bool activityTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void onTouchesMoved(stage::Touch* touch, stage::Event* event) override;
    void activityTouchEnded(stage::Touch* touch, stage::Event* event) override;

    void ServingTabelEntry();
    void ServingTabelExit();
    void ShowSecondActivityHint();
    void HideAllHint();
    void IdleVocal();

    static constexpr int kTrashCount = 5;
    static constexpr int kTableThingCount = 13;  // 4 spoons, 4 plates, the tissue box, 4 mats
    static constexpr int kStainCount = 7;

    // A thing on the table and its slot on the trolley.
    struct TableThing {
        Kind kind;
        int number;  // 0 to 3 within its kind (its arrow in the hints)
        stage::Sprite* onTable = nullptr;
        stage::Sprite* slot = nullptr;
    };

    stage::Sprite* table = nullptr;
    std::array<stage::Sprite*, kTrashCount> trash{};
    std::array<TableThing, kTableThingCount> tableThings{};
    std::array<stage::Sprite*, kStainCount> stains{};
    stage::Sprite* vase = nullptr;
    stage::Sprite* trolley = nullptr;
    stage::Sprite* towel = nullptr;  // on the trolley
    Dustbin dustbin;
    HintArrows arrows;
    stage::Sprite* carried = nullptr;
    Phase phase = Phase::Trash;
    bool isCarrying = false;
    int carriedIndex = 0;  // trash piece or table thing

private:
    void startCarrying(stage::Sprite* thing, const std::string& picture);
    bool pickTrash();
    bool pickTableThing();
    bool pickTowel();
    void standVaseUp();

    void dropTrash();
    bool isOnItsSlot(const TableThing& thing) const;
    void putOnTrolley(TableThing& thing);
    void wipe();
    void flyBack();

    void pointAtTrash();
    void pointAtTowel();
};
