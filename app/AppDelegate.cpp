/*
 * Starts the game and handles its moves to and from the background. nuvelorimaStartGame creates
 * the delegate, sets the graphics attributes and then launches; the launch resets stored flags,
 * loads the configuration, picks a layout from the frame size and runs the first scene. The order
 * matters, as later steps read what earlier ones stored.
 */
#include "app/AppDelegate.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/GameConfig.h"
#include "app/Globals.h"
#include "app/GoogleAnalytics.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/EventLog.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Scene.h"

// Has to be set before launch; if it is empty or returns null, an empty scene runs instead.
std::function<stage::Scene*()> firstSceneFactory;

namespace {

// Every skeleton the host cached has a flag that says its data is ready; at
// launch they are all marked stale. The names sit under the keys "1000",
// "1001", … up to the number stored under "SpineResetData". A damaged number
// (INT_MAX) would make every launch walk billions of keys, so the walk stops
// after kMaxSkeletonNames names, far more than the host ever caches.
constexpr long long kMaxSkeletonNames = 10000;

// A stored 1003 resets the names under keys 1000 to 1003; a number below 1000 resets none.
void resetSkeletonFlags(stage::UserDefault& store) {
    // 64 bits, so a stored INT_MAX cannot overflow the counter.
    const long long stored = store.getIntegerForKey("SpineResetData");
    // The highest key is 10999, which makes exactly 10000 names counting key 1000.
    const long long last = std::min(stored, 1000 + kMaxSkeletonNames - 1);
    if (stored > last)
        stage::logError("launch", "\"SpineResetData\" is " + std::to_string(stored) + "; only the first " +
                                      std::to_string(kMaxSkeletonNames) + " skeleton names are reset");
    for (long long i = 1000; i <= last; ++i) {
        std::string name = store.getStringForKey(std::to_string(i));
        store.setBoolForKey("SpineDataFlag_" + name, false);
    }
    store.flush();
}

}  // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() = default;

void AppDelegate::initGLContextAttrs() {
    stage::GLContextAttrs attrs;
    attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    stage::Director* director = stage::Director::getInstance();
    if (!director->getOpenGLView()) director->setOpenGLView(stage::GLView::create("AndroidSampleProject"));

    stage::UserDefault& store = stage::UserDefault::instance();
    // Must come before SpineResetData is set back to 1000 below, or the names above that key would
    // keep their old flags.
    resetSkeletonFlags(store);
    store.setIntegerForKey("SpineIndex", 1);
    store.flush();
    store.setBoolForKey("IsAppOpenFirsTime_Spine", false);
    store.flush();
    store.setIntegerForKey("SpineResetData", 1000);
    store.flush();

    stage::Size frame = director->getOpenGLView()->getFrameSize();
    GlobalSizeX = frame.width;
    GlobalSizeY = frame.height;

    store.setFloatForKey("AdScaleRatio", 1.0f);
    store.flush();
    store.setFloatForKey("Scale_Ratio", 1.0f);
    store.flush();
    store.setBoolForKey("Ad_Gravity_Bottom", false);
    store.flush();

    reloadGameConfig();
    GoogleAnalytics::setTrackerWithTrackingId(gameConfig().analyticsTrackingId);

    useLaunchLayout();

    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);

    // Compares the frame size stored above; a square frame gets the portrait layout.
    if (GlobalSizeX > GlobalSizeY) {
        director->getOpenGLView()->setDesignResolutionSize(1024, 768, stage::ResolutionPolicy::ExactFit);
    } else {
        director->getOpenGLView()->setDesignResolutionSize(768, 1024, stage::ResolutionPolicy::ExactFit);
    }

    stage::Scene* first = firstSceneFactory ? firstSceneFactory() : nullptr;
    if (!first) {
        stage::log("main", "no first scene registered; starting with an empty scene");
        first = stage::Scene::create();
    }
    director->runWithScene(first);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    stage::Director::getInstance()->pause();
    // Only the volume drops, so the saved sound settings stay untouched for the return.
    stage::AudioEngine::instance().setBackgroundMusicVolume(0);
    stage::AudioEngine::instance().setEffectsVolume(0);
}

void AppDelegate::applicationWillEnterForeground() {
    stage::Director::getInstance()->resume();
    // Volume comes back only for the kinds of sound that are switched on, and always to full.
    if (isPlayBackground) stage::AudioEngine::instance().setBackgroundMusicVolume(1.0f);
    if (isPlayVocal) stage::AudioEngine::instance().setEffectsVolume(1.0f);
}

// Each call replaces the delegate, so a pointer from an earlier call is no longer valid. The
// holder keeps ownership.
AppDelegate* nuvelorimaNativeInit() {
    static std::unique_ptr<AppDelegate> holder;
    stage::log("main", "native entry: creating the application delegate");
    // Destroys the old delegate before the new one is built; assignment alone would let both exist
    // for a moment.
    holder.reset();
    holder = std::make_unique<AppDelegate>();
    return holder.get();
}

bool nuvelorimaStartGame() {
    AppDelegate* app = nuvelorimaNativeInit();
    // Set before launch, because launching creates the view if there is none.
    app->initGLContextAttrs();
    return app->applicationDidFinishLaunching();
}
