// The food cupboard of the eating activities.
// Sections: set-up · the dishes · touch began.
#include "activities/meals/EatingItemSelection.h"

#include <string>

#include "activities/meals/PlateReceiver.h"
#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Create.h"
#include "engine/runtime/EventListenerKeyboard.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Sprite.h"
#include "menus/ScreenListeners.h"
#include "menus/ScreenSetup.h"
#include "toolkit/DesignScale.h"
#include "toolkit/SceneHelpers.h"

using namespace stage;

namespace {

// Lets the Vec2 tables of the menu go through designPosition(), which takes two separate numbers.
stage::Vec2 design(const Vec2& p) {
    return designPosition(p.x, p.y);
}

// Items count from 1, so callers holding an array index add one first: category 2 with index 0
// becomes Eating_Popup_2_1.png.
std::string dishPicture(int category, int item) {
    return "Eating_Popup_" + std::to_string(category) + "_" + std::to_string(item) + ".png";
}

}  // namespace

// --- set-up -----------------------------------------------------------------------

EatingItemSelection* EatingItemSelection::create() {
    return stage::finishCreate(new EatingItemSelection());
}

bool EatingItemSelection::init() {
    if (!Layer::init()) return false;
    beginScreen(this, {.name = "EatingItemSelection", .screenName = "Nuvelorima : EatingItemSelection"});
    // The popup's background is not scaled by the background rule.
    popupBackground = Sprite::create("Complete_PopupBg.png");
    popupBackground->setPosition(winCenter());
    addChild(popupBackground, 0);
    shelves[0] = createSprite(this, "EatingView_Shelf.png", designPosition(384, 792), 0);
    shelves[1] = createSprite(this, "EatingView_Shelf.png", designPosition(384, 541), 0);
    shelves[2] = createSprite(this, "EatingView_Shelf.png", designPosition(384, 290), 0);
    // The two halves of the basket leave z 4 free between them. The copies made in chooseDish()
    // fly at that z, so they land in front of the back half and behind the front half.
    basketBack = createSprite(this, "EatingView_Popup_Basket_1.png", designPosition(396, 138), 3);
    basketFront = createSprite(this, "EatingView_Popup_Basket_2.png", designPosition(396, 138), 5);
    textBox = createSprite(this, "TextBox.png", designPosition(388, 56), 6);
    textBox->setPositionY(textBox->getPositionY() - static_cast<float>(I5_Height / 2));
    closeButton = createSprite(this, "EatingView_Close.png", designPosition(692, 948), 6);
    closeButton->setPositionY(closeButton->getPositionY() + static_cast<float>(I5_Height));

    keyListener = addKeyListener(this);
    scheduleOnce([this](float) { EnabledKeyBack(); }, "EnabledKeyBack", 1.0f);
    touchListener = addTouchListener(this);
    touchListener->setSwallowTouches(true);

    if (isIphone5) popupBackground->setScaleY(1.25f);
    return true;
}

void EatingItemSelection::EnabledKeyBack() {
    keyListener->setEnabled(true);
}

// --- the dishes -------------------------------------------------------------------

void EatingItemSelection::createPanelItem(int c) {
    // Kept for chooseDish(), which passes it to the receiver with every tap.
    category = c;
    popupBackground->setTexture("EatingView_Popup_Bg_" + std::to_string(c) + ".png");
    const MealCategory& menu = mealCategory(c);
    for (size_t i = 0; i < kDishCount; ++i) {
        const int item = static_cast<int>(i) + 1;
        if (c == kJuiceCategory) {
            // A glass is a direct child of the popup and has no plate, so plates[i] stays null for
            // juice. With the anchor at the bottom centre, the position is the foot of the glass;
            // the 20 added to it is in points, not design units.
            Sprite* glass = createSprite(this, dishPicture(c, item), design(kCupboardGlasses[i]), 3);
            glass->setPositionY(glass->getPositionY() + 20);
            glass->setAnchorPoint(Vec2(0.5f, 0));
            dishes[i] = glass;
            continue;
        }
        plates[i] = createSprite(this, "EatingView_plate.png", design(kCupboardPlates[i]), 3);
        // Breakfast's offsets are design units; the others are the plate's own points.
        const Vec2 offset = c == 1 ? design(menu.dishOffsets[i]) : menu.dishOffsets[i];
        // The dish is a child of its plate, so its position and bounding box are in the plate's
        // space. The touch test and chooseDish() therefore convert through the dish's parent.
        Sprite* dish = createSprite(plates[i], dishPicture(c, item), offset, 3);
        dish->setAnchorPoint(Vec2(0.5f, 0));
        dishes[i] = dish;
    }
    const Size box = textBox->getContentSize();
    createLabel(textBox, menu.name, "Abduction.ttf", box.width / 2, box.height / 2, 30, Color4B{0, 0, 0, 255},
                0);
}

// --- touch began ------------------------------------------------------------------

bool EatingItemSelection::onTouchesBegan(Touch* touch, Event*) {
    touchPoint = convertToNodeSpace(touch->getLocation());
    // Tested before the dishes, so a tap on the button cannot choose a dish as well.
    if (closeButton->getBoundingBox().containsPoint(touchPoint)) {
        close();
        return true;
    }
    // Every dish under the finger is chosen, not only the first.
    for (size_t i = 0; i < kDishCount; ++i) {
        Sprite* dish = dishes[i];
        // The slots are null until createPanelItem() has filled them.
        if (!dish || !dish->getParent()) continue;
        // The point has to be in the parent's space to match the bounding box: the plate's for
        // food, the popup's own for a glass.
        const Vec2 point = dish->getParent()->convertToNodeSpace(touch->getLocation());
        if (dish->getBoundingBox().containsPoint(point)) chooseDish(i);
    }
    // Claimed even when nothing was hit, because a listener swallows only the touches it claims.
    // With false here, a tap between the dishes would reach the scene below.
    return true;
}

// Both listeners go off first, so a second tap during the 0.3 s press animation cannot start
// another close. The popup stays a child of the scene until the last step removes it.
void EatingItemSelection::close() {
    touchListener->setEnabled(false);
    keyListener->setEnabled(false);
    TapSound();
    closeButton->runAction(Sequence::create(EaseBounceInOut::create(ScaleTo::create(0.2f, 0.8f)),
                                            EaseBounceInOut::create(ScaleTo::create(0.1f, 1.0f)),
                                            CallFunc::create([this] { removeFromParent(); })));
}

// The dish itself stays on the shelf, so it can be chosen again and again, each time with a new
// copy. The copies are children of the popup and go when it goes.
void EatingItemSelection::chooseDish(size_t index) {
    Sprite* dish = dishes[index];
    AudioEngine::instance().playEffect("food selection.mp3");
    Sprite* copy = Sprite::createWithSpriteFrame(dish->getSpriteFrame());
    copy->setAnchorPoint(dish->getAnchorPoint());
    // Goes by way of world space because the copy belongs to the popup, while a food dish belongs
    // to its plate. Without this the copy would start at the wrong place.
    copy->setPosition(convertToNodeSpace(dish->getParent()->convertToWorldSpace(dish->getPosition())));
    addChild(copy, 4);
    copy->runAction(JumpTo::create(0.5f, design(kDishJumpTargets[index]), 250, 1));
    // The receiver counts items from 1, so index 0 is item 1. Under a parent of another type the
    // copy still jumps, but no plate is asked for.
    if (auto* receiver = dynamic_cast<PlateReceiver*>(getParent()))
        receiver->addPlate(category, static_cast<int>(index) + 1);
}
