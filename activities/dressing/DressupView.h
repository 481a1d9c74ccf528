#pragma once
#include <array>

#include "activities/dressing/DressupCatalogue.h"
#include "menus/ActivityScene.h"

namespace stage {
class Layer;
class Sprite;
}  // namespace stage

// Activities 12 to 17 (Get Dressed, Shoes On, Shocks On, Glasses On, Hair On,
// Hair Bands On): the girl stands on the right; on the left a cupboard opens
// on a column of pictures of one kind, a page at a time. Each tapped picture
// dresses her at once; "Done" ends the activity whenever the child likes. The
// outfit lives in the dress-up globals, so it is still worn in the next of the
// six and on a later visit, until the main screen resets it.
class DressupView : public ActivitySceneOf<DressupView> {
public:
    void Create_PlayArea() override;
    void Start_Vocal() override;
    bool activityTouchBegan(stage::Touch* touch, stage::Event* event) override;

    // Keeps her idle animations queued and speaks their lines.
    void RandomAnimation();
    // Her reaction to a choice, with a compliment, when the last one has played out.
    void PlayTapAnimation();
    void Appreciation();
    void addParticle(const stage::Vec2& position);

    // The item in slot i (0-based), or none: a missing picture, or a slot past the ten.
    stage::Sprite* itemAt(int slot) const;

    const DressupKind* kind = nullptr;
    stage::Sprite* doneButton = nullptr;
    stage::Layer* panel = nullptr;  // the cupboard, its items and the arrows
    stage::Sprite* cupboardFrame = nullptr;
    stage::Sprite* cupboardShelf = nullptr;
    stage::Sprite* cupboardDoor = nullptr;
    std::array<stage::Sprite*, kDressupItems> items{};
    stage::Sprite* nextArrow = nullptr;
    stage::Sprite* previousArrow = nullptr;
    int page = 0;
    bool tapAnimationArmed = false;

private:
    void createItems();
    void pageForward();
    void pageBack();
    void chooseItem(int item);
    void unchoose(int item);
    void completeWithDone();
};
