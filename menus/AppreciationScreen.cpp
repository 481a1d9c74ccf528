/*
 * Stores each finished activity's result and shows the week's results as a scrolling table.
 * UpdateActivity() writes the praise number under a key made from the day and the activity; init()
 * reads the same keys back, one row per activity and one cell per weekday, and turns each number
 * into a picture. Writer and reader meet only in the stored values, so both must build keys with
 * recordKey(). addAppreciationScreen() puts the reward popup on a finished scene, and the popup in
 * turn calls UpdateActivity() at the high-five.
 */
#include "menus/AppreciationScreen.h"

#include <string>

#include "app/Globals.h"
#include "app/WeeklyRecord.h"
#include "engine/core/EventLog.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerKeyboard.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "menus/ActivityScene.h"
#include "menus/AppreciationPopup.h"
#include "menus/ExitPopUp.h"
#include "menus/ScreenListeners.h"
#include "menus/ScreenSetup.h"
#include "toolkit/DesignScale.h"

namespace {

stage::EventDispatcher* dispatcher() {
    return stage::Director::getInstance()->getEventDispatcher();
}

// Left edges of the day columns inside a row. This array and the tints below are indexed by the
// position in kWeekdayNames, so all three must keep the same order.
constexpr std::array<float, 7> kCellX = {183, 268, 350, 431, 517, 597, 680};
constexpr std::array<stage::Color3B, 7> kDayTint = {{{36, 72, 123},
                                                     {44, 31, 106},
                                                     {138, 48, 118},
                                                     {81, 51, 0},
                                                     {132, 43, 137},
                                                     {161, 48, 68},
                                                     {26, 133, 65}}};

// Text is centred in a 166 by 86 box, while the anchor is the lower left corner: positions given
// to the label are that corner, not the middle of the text.
stage::Label* nameLabel(const std::string& text) {
    stage::Label* label =
        stage::Label::createWithTTF(text, "annoyingkettle.ttf", 20, stage::Size(166, 86),
                                    stage::TextHAlignment::Center, stage::TextVAlignment::Center);
    label->setAnchorPoint({0, 0});
    return label;
}

}  // namespace

// Activity n is at index n - 1, so the order is that of the activity numbers. init() reads up to
// kLastActivityNumber, which must not exceed the 43 entries.
const std::array<const char*, 43> AppreciationScreen::kActivityNames = {
    "Wash My Hands",   "Brush My Teeth",    "Cut Nails",         "Do My Hair",
    "Wash Face",       "Clean Your Nose",   "Pickup My Clothes", "Help With Laundry",
    "Dry Clothes",     "Fold Your Laundry", "Pickup My Toys",    "Get Dressed",
    "Shoes On",        "Shocks On",         "Glasses On",        "Hair On",
    "Hair Bands On",   "Take a    Bath",    "Pajamas Away",      "Go Potty",
    "Eat Breakfast",   "Eat Fastfood",      "Eat Fruit",         "Eat Food",
    "Drinking Juice",  "Eat Special",       "Eat Vegetables",    "Set The Table",
    "Clean The Table", "Clean My Bedroom",  "Make My   Bed",     "Take Out The Rubbish",
    "Wakeup On Time",  "Go To Bed On Time", "Story Time",        "Say a Prayer",
    "Light Off",       "Pajamas On",        "Ready On Time",     "Vaccum Floor",
    "Mop The Floor",   "Dust Shelves",      "Clean Window"};

// --- the record and the popup ------------------------------------------------------

void AppreciationScreen::UpdateActivity(int, int value) {
    // The first argument is ignored; the global LevelSelection decides the activity. A number
    // outside the range is logged and nothing is written.
    if (LevelSelection < kFirstActivityNumber || LevelSelection > kLastActivityNumber) {
        stage::logError("weekly record",
                        "no activity " + std::to_string(LevelSelection) + ": result not stored");
        return;
    }
    stage::UserDefault& store = stage::UserDefault::instance();
    // The key holds only day and activity, so a later result on the same day replaces the earlier
    // one.
    store.setIntegerForKey(recordKey(todayName(), LevelSelection), value);
    store.flush();
}

// Does nothing without a parent. The tag is how an activity scene recognises that its popup is up;
// the int is not used.
void AppreciationScreen::addAppreciationScreen(stage::Node* parent, int) {
    if (!parent) return;
    AppreciationPopup* popup = AppreciationPopup::create();
    if (popup) parent->addChild(popup, kAppreciationPopupZ, kAppreciationPopupTag);
}

// --- the weekly screen ------------------------------------------------------------------

stage::Scene* AppreciationScreen::createScene() {
    return stage::sceneWith<AppreciationScreen>();
}

AppreciationScreen* AppreciationScreen::create() {
    return finishCreate(new AppreciationScreen());
}

bool AppreciationScreen::init() {
    if (!stage::Layer::init()) return false;
    background = beginScreen(
        this, {.name = "AppreciationScreen",
               .screenName = "nuvelorima: AppreciationScreen",
               .background = isIphone5 ? "Appreciation_Bg_Ipad2.png" : "Appreciation_Bg_Ipad.png"});

    const stage::Size win = winSize();

    levelButton = stage::Sprite::create("level.png");
    levelButton->setPosition(60, win.height - 50 + I5_Width);
    addChild(levelButton, 0);

    header = nameLabel("Activity Name");
    header->setPosition(isIphone5 ? stage::Vec2{2, 805.0f + I5_Width} : stage::Vec2{2, 820});
    addChild(header, 10);

    // The size given here is provisional: setViewSize() replaces it below, once for all devices
    // and again for isIphone5.
    scrollView = stage::ScrollView::create(stage::Size(win.width, win.height * 3));
    scrollView->setContentSize(stage::Size(win.width, 3790));
    scrollView->setViewSize(stage::Size(win.width, win.height - 220));
    scrollView->setDirection(stage::ScrollView::Direction::Vertical);
    scrollView->setBounceable(true);
    if (isIphone5) {
        scrollView->setViewSize(stage::Size(win.width, 1030));
        scrollView->setContentOffset({0, static_cast<float>(I5_Width) - 2924});
        scrollView->setPosition(0, -static_cast<float>(I5_Width) - 30);
    } else {
        // A negative offset pushes the content down so that the list opens near its top: height
        // 2954 lies at the view's lower edge, close to row 1 at 3710 and far from the last rows.
        scrollView->setContentOffset({0, -2954});
    }
    addChild(scrollView, 5);

    stage::UserDefault& store = stage::UserDefault::instance();
    stage::FileUtils& files = stage::FileUtils::instance();
    for (int n = 1; n <= kLastActivityNumber; ++n) {
        stage::Sprite* row = stage::Sprite::create("Apprecition_Panel.png");
        // Rows go downwards 85 apart: activity 1 at 3710, activity 2 at 3625, activity 43 at 3710
        // - 42 * 85 = 140. More rows would need a taller content size than 3790.
        row->setPosition(win.width / 2, 3710.0f - 85.0f * static_cast<float>(n - 1));
        scrollView->addChild(row);
        rows.push_back(row);

        const std::string name = kActivityNames[static_cast<size_t>(n - 1)];
        stage::Label* label = nameLabel(name);
        // Names of more than 11 characters, spaces included, sit 15 higher: "Wash My Hands" (13)
        // at -10, "Cut Nails" (9) at -25.
        label->setPosition(name.size() > 11 ? stage::Vec2{5, -10} : stage::Vec2{5, -25});
        row->addChild(label);

        for (size_t d = 0; d < kWeekdayNames.size(); ++d) {
            stage::Sprite* cell = stage::Sprite::create("Appreciation_Text_1.png");
            cell->setAnchorPoint({0, 0});
            cell->setPosition(kCellX[d], 13);
            cell->setColor(kDayTint[d]);
            row->addChild(cell);
            // Added before the empty check, so hidden cells keep their place: with seven days,
            // activity 3 on day index 2 is cell 2 * 7 + 2 = 16.
            cells.push_back(cell);

            const int value = store.getIntegerForKey(recordKey(kWeekdayNames[d], n));
            // Praise numbers start at 1, so 0 can only mean that no result was recorded.
            if (value == 0) {
                cell->setVisible(false);
                continue;
            }
            const std::string picture = "Appreciation_Text_" + std::to_string(value) + ".png";
            // A stored 7 shows "Appreciation_Text_7.png". If there is no such picture, the cell
            // keeps the first one it was created with.
            if (files.isFileExist(picture)) cell->setTexture(picture);
        }
    }

    keyListener = addKeyListener(this);
    scheduleOnce([this](float) { EnableKeyBack(); }, "EnableKeyBack", 1.0f);

    touchListener = addTouchListener(this);
    // The dispatcher is shared between scenes; if the previous one left it off, no touch would
    // arrive here.
    dispatcher()->setEnabled(true);
    scheduleUpdate();
    if (isIphone5) setScaleY(0.8f);
    return true;
}

bool AppreciationScreen::onTouchesBegan(stage::Touch* touch, stage::Event*) {
    // Conversion to layer coordinates also undoes the 0.8 squash, so the point can be compared
    // with the button's box on every device.
    touchPoint = convertToNodeSpace(touch->getLocation());
    if (levelButton->getBoundingBox().containsPoint(touchPoint))
        openExitPopupFromLevelButton(this, levelButton);
    return true;
}

void AppreciationScreen::onTouchesMoved(stage::Touch* touch, stage::Event*) {
    touchPoint = convertToNodeSpace(touch->getLocation());
}

void AppreciationScreen::onTouchesEnded(stage::Touch* touch, stage::Event*) {
    touchPoint = convertToNodeSpace(touch->getLocation());
}

void AppreciationScreen::onKeyReleased(stage::KeyCode, stage::Event*) {}

void AppreciationScreen::EnableKeyBack() {
    keyListener->setEnabled(true);
}
