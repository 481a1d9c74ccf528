/*
 * Waits for the host's promotion image and turns it into a tappable button. The host's wishes
 * arrive in two globals, which update polls each frame, since they may be set after the layer is
 * made. An image that fails to decode is remembered by path and file stamp, so it is tried again
 * only after a change. Once an image is accepted the polling ends, and visible taps go to the
 * host.
 */
#include "menus/MoreAppBTNCommon.h"

#include <filesystem>

#include "app/Globals.h"
#include "app/demoClass.h"
#include "engine/core/Create.h"
#include "engine/core/EventLog.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Sprite.h"

namespace {

// Size and modification time: what tells that a file was replaced.
std::string fileStamp(const std::string& file) {
    // The error_code forms do not throw, so a file that vanishes between the two calls just gives
    // an empty stamp. A file of 2048 bytes with time count 77 gives "2048@77".
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return {};
    const auto time = std::filesystem::last_write_time(file, ec);
    if (ec) return {};
    return std::to_string(size) + "@" + std::to_string(time.time_since_epoch().count());
}

}  // namespace

MoreAppBTNCommon* MoreAppBTNCommon::create() {
    return finishCreate(new MoreAppBTNCommon());
}

bool MoreAppBTNCommon::init() {
    if (!stage::Layer::init()) return false;
    // Each new button layer hides the host's popup and button, so an owner that wants the popup
    // must ask for it afterwards.
    demoClass::VEKPromotion_ShowHomeScreenPopup(false);
    demoClass::VEKPromotion_HideMoreButton();

    button = stage::Sprite::create();
    button->setPosition(100000, 100000);
    button->setVisible(false);
    addChild(button, 20);

    touchListener = stage::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(false);
    touchListener->onTouchBegan = [this](stage::Touch* t, stage::Event* e) { return onTouchesBegan(t, e); };
    touchListener->onTouchMoved = [this](stage::Touch* t, stage::Event* e) { onTouchesMoved(t, e); };
    touchListener->onTouchEnded = [this](stage::Touch* t, stage::Event* e) { onTouchesEnded(t, e); };
    stage::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener, this);

    scheduleUpdate();
    return true;
}

void MoreAppBTNCommon::update(float) {
    if (!isMoreAppShowFromService || MoreAppPath.empty()) return;
    // The path comes from the host: it is only ever an image file name, and
    // only a regular file counts (FileUtils finds files, never folders).
    const std::string file = stage::FileUtils::instance().fullPathForFilename(MoreAppPath);
    if (file.empty()) return;
    const std::string stamp = fileStamp(file);
    // Path and stamp must both match. If "2048@77" was refused and the same path now reads
    // "4096@90", the file gets another try.
    if (MoreAppPath == m_refusedPath && stamp == m_refusedStamp) return;
    if (MoreAppPath == m_refusedPath) {
        // The file changed since it was refused: its failed decode goes from the cache.
        stage::TextureCache& cache = stage::TextureCache::instance();
        // The cache is keyed by path, so without this the new file would be answered with the old
        // texture.
        if (stage::Texture2D* old = cache.getTextureForKey(MoreAppPath)) cache.removeTexture(old);
    }
    button->setTexture(MoreAppPath);
    // An empty size is the sign that decoding failed.
    if (button->getContentSize().width <= 0 || button->getContentSize().height <= 0) {
        stage::logError("more-apps button", "the promotion image does not decode: " + MoreAppPath);
        // Noted before leaving, so the next frames neither decode nor log the same file again.
        m_refusedPath = MoreAppPath;
        m_refusedStamp = stamp;
        // The cast picks the texture overload, as a bare nullptr could also mean a file name.
        button->setTexture(static_cast<stage::Texture2D*>(nullptr));
        return;
    }
    button->setVisible(true);
    // From here on, this layer no longer follows changes of the path.
    unscheduleUpdate();
}

bool MoreAppBTNCommon::onTouchesBegan(stage::Touch* touch, stage::Event*) {
    touchPoint = convertToNodeSpace(touch->getLocation());
    // The owner may place the button before its image is there, so the hidden state must be tested
    // too.
    if (button->isVisible() && button->getBoundingBox().containsPoint(touchPoint))
        demoClass::MoreAppBTNOnClickListener(false);
    return true;
}

void MoreAppBTNCommon::onTouchesMoved(stage::Touch* touch, stage::Event*) {
    touchPoint = convertToNodeSpace(touch->getLocation());
}

void MoreAppBTNCommon::onTouchesEnded(stage::Touch* touch, stage::Event*) {
    touchPoint = convertToNodeSpace(touch->getLocation());
}

void MoreAppBTNCommon::EnableTouch() {
    touchListener->setEnabled(true);
}

void MoreAppBTNCommon::DisableTouch() {
    touchListener->setEnabled(false);
}

void MoreAppBTNCommon::Touch_Method(float seconds) {
    DisableTouch();
    // The earlier timer is dropped so that the latest call counts. After a call for 2 s and
    // another for 3 s one second later, touches return at 4 s, not at 2.
    unschedule("EnableTouch");
    scheduleOnce([this](float) { EnableTouch(); }, "EnableTouch", seconds);
}
