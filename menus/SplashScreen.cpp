#include "menus/SplashScreen.h"

#include "app/GameConfig.h"
#include "app/WeeklyRecord.h"
#include "app/demoClass.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "menus/ActivityScene.h"
#include "menus/MainScreen.h"
#include "toolkit/Captions.h"
#include "toolkit/DesignScale.h"

stage::Scene* SplashScreen::createScene() {
    return stage::sceneWith<SplashScreen>();
}

SplashScreen* SplashScreen::create() {
    return finishCreate(new SplashScreen());
}

bool SplashScreen::init() {
    if (!stage::Layer::init()) return false;
    setName("SplashScreen");
    demoClass::VEKPromotion_HideMoreButton();
    // The launch has set the asset paths and the store: the captions' table
    // and the player's switch can be read now.
    Captions& captions = Captions::instance();
    captions.install();
    if (gameConfig().captions || stage::UserDefault::instance().getBoolForKey(Captions::kStoreKey))
        captions.setEnabled(true);
    stage::Sprite* picture = stage::Sprite::create("Splash.png");
    picture->setPosition(winCenter());
    applyBackgroundRule(picture);
    addChild(picture);
    scheduleOnce([this](float dt) { RunMyScene(dt); }, "RunMyScene", 0.5f);
    return true;
}

void SplashScreen::RunMyScene(float) {
    stage::UserDefault& store = stage::UserDefault::instance();
    const int week = currentIsoWeek();
    if (!store.getBoolForKey("isGameLaunchFirstTime")) {
        store.setIntegerForKey("CurrentWeek", week);
        store.flush();
        store.setBoolForKey("isGameLaunchFirstTime", true);
        store.flush();
    } else if (week != store.getIntegerForKey("CurrentWeek")) {
        // "CurrentWeek" goes last: a launch that ends before it is still a
        // new week for the next launch, which clears again.
        store.setBoolForKey("isResetUserInMain", true);
        store.flush();
        clearRecord(1, 5);
        store.flush();
        store.setIntegerForKey("CurrentWeek", week);
        store.flush();
    }
    demoClass::VEKPromotion_HideMoreButton();
    stage::Director::getInstance()->replaceScene(MainScreen::createScene());
}
