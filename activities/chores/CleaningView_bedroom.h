#pragma once
#include <array>
#include <functional>

#include "activities/chores/CleaningVariant.h"

namespace stage {
class Sprite;
}

// Clean the bedroom (30), in four phases: six clothes into the bag that
// slides in from the left; then the hand brings the duster for the two dust
// spots, the spray for the dirty window (the water rises as the dirt fades)
// and the towel to wipe the water off. Each tool is handed over only when the
// last one is back in the hand.
class CleaningView_bedroom : public CleaningVariant {
public:
    using CleaningVariant::CleaningVariant;

    void Create_Play_Area() override;
    const char* instruction() const override { return "Put the clothes into the bag.mp3"; }
    bool pick() override;
    void dragMoved() override;
    void released() override;
    void placeHints() override;

    void ClothBagEntry();
    void ClothBagExit();

    static constexpr int kClothes = 6;
    std::array<stage::Sprite*, kClothes> clothes{};
    int clothesInBag = 0;
    stage::Sprite* bag = nullptr;
    stage::Sprite* bagFront = nullptr;
    std::array<stage::Sprite*, 2> dustSpots{};
    stage::Sprite* windowDirt = nullptr;

private:
    bool pickTool(stage::Sprite* tool);
    void dropCloth();
    void brush();
    void sprayWindow();
    void wipeWindow();
    // The tool goes back into the hand (the hand at home at once), then
    // `then` runs: the next tool's hand-over, or the ending.
    void returnTool(stage::Sprite* tool, std::function<void()> then);
    // The hand leaves, waits `pause`, swaps `from` for `to` and comes back;
    // the room takes no touch until the new tool is offered.
    void handOver(stage::Sprite* from, stage::Sprite* to, float pause, const char* lineAtStart,
                  const char* lineAtEnd);
    stage::Vec2 toolHome(stage::Sprite* tool) const;
    void handLeaves();
};
