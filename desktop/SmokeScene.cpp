/*
 * Builds an animated test scene from generated textures, labels and whichever asset files are
 * present, and wraps it in an application and a GameEntry. Starting the entry creates the
 * application, which sets the design size and runs scene 0; openSmokeActivity replaces the running
 * scene with a numbered variant, and the back key returns from there to scene 0. One layer class
 * serves every number: init builds the children and listeners, then update animates them from
 * accumulated time. The two generated textures are shared by all these scenes.
 */
#include "desktop/SmokeScene.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/EventLog.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Texture2D.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerKeyboard.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/runtime/GLView.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace desktop {

namespace {

using stage::Color3B;
using stage::Color4B;
using stage::Vec2;

constexpr const char* kTouchSound = "Turn on the tap.mp3";

// A soft disc, white with alpha falling off at the rim (tinted per sprite).
stage::Texture2D* discTexture() {
    // Made on the first call and held by this static reference, so the glow and the touch marker
    // share one texture and later scenes reuse it.
    static stage::RefPtr<stage::Texture2D> tex;
    if (tex) return tex.get();
    const int n = 128;
    std::vector<uint8_t> px(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Distance of the pixel's centre from the disc's centre, as a fraction of the 64-pixel
            // radius; corners come out above 1.
            float d = std::hypot(x + 0.5f - n / 2.0f, y + 0.5f - n / 2.0f) / (n / 2.0f);
            // Opaque up to five sixths of the radius, then a linear fall to 0 at the rim. At x =
            // 127, y = 64, d is about 0.992, a about 0.047 and the stored alpha 11. The clamp
            // keeps corners, where 1 - d is negative, at 0.
            float a = std::clamp((1.0f - d) * 6.0f, 0.0f, 1.0f);
            uint8_t* p = &px[(size_t(y) * n + size_t(x)) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(a * 255);
        }
    tex = stage::Texture2D::createWithPixels("smoke-disc", n, n, std::move(px));
    return tex.get();
}

// A tile with a dark frame and a light face.
stage::Texture2D* tileTexture() {
    static stage::RefPtr<stage::Texture2D> tex;
    if (tex) return tex.get();
    const int n = 96;
    std::vector<uint8_t> px(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            bool frame = x < 8 || y < 8 || x >= n - 8 || y >= n - 8;
            uint8_t* p = &px[(size_t(y) * n + size_t(x)) * 4];
            // Integer arithmetic: the face brightens with y from 204 at row 8 to 249 at row 87, so
            // it stays within a byte. Equal channels leave the hue to each sprite's colour.
            uint8_t v = frame ? 90 : uint8_t(200 + 55 * y / n);
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    tex = stage::Texture2D::createWithPixels("smoke-tile", n, n, std::move(px));
    return tex.get();
}

std::string fontFile() {
    if (stage::FileUtils::instance().isFileExist("Marker Felt.ttf")) return "Marker Felt.ttf";
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

class SmokeLayer : public stage::Layer {
public:
    // init runs after construction because it reads m_activity to choose the name, sky and title.
    static SmokeLayer* create(int activity) {
        auto* layer = new SmokeLayer(activity);
        layer->init();
        layer->autorelease();
        return layer;
    }

    bool init() override {
        stage::Layer::init();
        // Activities share one node name; their number shows only in the title.
        setName(m_activity == 0 ? "SmokeScene" : "SmokeActivity");
        Color4B sky = m_activity == 0 ? Color4B{120, 190, 255, 255} : Color4B{255, 200, 120, 255};
        addChild(stage::LayerColor::create(sky), -10);

        std::string title = m_activity == 0 ? "Nuvelorima" : "Activity " + std::to_string(m_activity);
        auto* label = stage::Label::createWithTTF(title, fontFile(), 72);
        label->setPosition(384, 920);
        label->setColor({40, 40, 120});
        addChild(label, 5);
        auto* note =
            stage::Label::createWithTTF("smoke scene: the game has no scene here yet", fontFile(), 28);
        note->setPosition(384, 850);
        note->setColor({40, 40, 40});
        addChild(note, 5);

        // Three rows of four. Tile 6 is column 2, row 1, so it sits at 124 + 2 * 173 = 470, 300 +
        // 160 = 460. Tints go by the same i % 4, giving each column one colour.
        for (int i = 0; i < 12; ++i) {
            auto* tile = stage::Sprite::createWithTexture(tileTexture());
            tile->setPosition(124 + float(i % 4) * 173, 300 + float(i / 4) * 160);
            static const Color3B kTints[] = {
                {255, 140, 140}, {140, 255, 160}, {160, 170, 255}, {255, 240, 120}};
            tile->setColor(kTints[i % 4]);
            addChild(tile);
            m_tiles.push_back(tile);
        }
        // Optional, like the skeleton and particles below: without the file the scene simply lacks
        // that child.
        if (stage::FileUtils::instance().isFileExist("Splash.png")) {
            auto* card = stage::Sprite::create("Splash.png");
            card->setScale(0.22f);
            card->setPosition(120, 120);
            addChild(card, 2);
        }
        if (stage::FileUtils::instance().isFileExist("Kiroan.json")) {
            auto* kiroa = stage::SkeletonAnimation::createWithJsonFile("Kiroan.json", "Kiroan.atlas", 0.35f);
            kiroa->setPosition(620, 40);
            kiroa->setAnimation(0, "Idle", true);
            addChild(kiroa, 3);
        }
        if (stage::FileUtils::instance().isFileExist("P.plist")) {
            auto* sparkle = stage::ParticleSystem::create("P.plist");
            sparkle->setPosition(384, 700);
            addChild(sparkle, 4);
        }

        m_glow = stage::Sprite::createWithTexture(discTexture());
        m_glow->setColor({255, 160, 40});
        m_glow->setBlendMode(stage::BlendMode::Additive);
        m_glow->setPosition(384, 640);
        m_glow->setScale(1.6f);
        addChild(m_glow, 1);

        m_finger = stage::Sprite::createWithTexture(discTexture());
        m_finger->setColor({255, 60, 120});
        m_finger->setScale(0.6f);
        m_finger->setPosition(384, 180);
        addChild(m_finger, 6);

        auto* touch = stage::EventListenerTouchOneByOne::create();
        // Returning true claims the touch, so that the moved and ended handlers below follow the
        // same finger.
        touch->onTouchBegan = [this](stage::Touch* t, stage::Event*) {
            m_finger->setPosition(t->getLocation());
            m_finger->setScale(0.8f);
            stage::AudioEngine::instance().playEffect(kTouchSound);
            stage::UserDefault& store = stage::UserDefault::instance();
            // Counts touches begun, not moves, and flushes at once so the count does not wait for
            // a later save.
            store.setIntegerForKey("SmokeTaps", store.getIntegerForKey("SmokeTaps") + 1);
            store.flush();
            return true;
        };
        touch->onTouchMoved = [this](stage::Touch* t, stage::Event*) {
            m_finger->setPosition(t->getLocation());
        };
        touch->onTouchEnded = [this](stage::Touch*, stage::Event*) { m_finger->setScale(0.6f); };
        stage::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch,
                                                                                                     this);

        auto* keys = stage::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](stage::KeyCode key, stage::Event*) {
            // In scene 0 the key is only logged; an activity fades back to scene 0.
            if (key != stage::KeyCode::Back) return;
            stage::log("smoke", "back key");
            if (m_activity != 0) {
                stage::Director::getInstance()->replaceScene(createScene(0), stage::Transition::fade(0.1f));
            }
        };
        stage::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys,
                                                                                                     this);

        // update uses m_glow without a null check, so init must have set it before updates begin.
        scheduleUpdate();
        return true;
    }

    void update(float dt) override {
        m_time += dt;
        for (size_t i = 0; i < m_tiles.size(); ++i) {
            stage::Sprite* tile = m_tiles[i];
            // Speed is in degrees per second, so it doesn't depend on the frame rate: at dt = 1/60
            // an even tile turns by -1 degree. Scale and opacity below come from total time
            // instead, with the index shifting each tile's phase.
            tile->setRotation(tile->getRotation() + (i % 2 ? 40.0f : -60.0f) * dt);
            tile->setScale(0.8f + 0.2f * std::sin(m_time * 2 + float(i)));
            // Tiles 2, 5, 8 and 11 pulse between 50 and 250. Keep base plus swing within 0 to 255,
            // since converting an out-of-range float to uint8_t is undefined; the glow's 70 to 250
            // follows the same rule.
            if (i % 3 == 2) tile->setOpacity(uint8_t(150 + 100 * std::sin(m_time * 3 + float(i))));
        }
        m_glow->setOpacity(uint8_t(160 + 90 * std::sin(m_time * 1.5f)));
    }

    static stage::Scene* createScene(int activity) {
        auto* scene = stage::Scene::create();
        scene->addChild(create(activity));
        return scene;
    }

private:
    explicit SmokeLayer(int activity) : m_activity(activity) {}
    int m_activity;
    float m_time = 0;
    // Plain pointers to children added in init; update relies on them staying in the layer.
    std::vector<stage::Sprite*> m_tiles;
    stage::Sprite* m_glow = nullptr;
    stage::Sprite* m_finger = nullptr;
};

class SmokeApplication : public stage::Application {
public:
    bool applicationDidFinishLaunching() override {
        auto* director = stage::Director::getInstance();
        // A view set up beforehand is kept.
        if (!director->getOpenGLView()) director->setOpenGLView(stage::GLView::create("Nuvelorima"));
        stage::Size frame = director->getOpenGLView()->getFrameSize();
        // The design follows the frame's orientation, and a square frame counts as portrait.
        // ExactFit stretches each axis separately: a 540 by 960 frame scales x by about 0.70 and y
        // by about 0.94.
        if (frame.width > frame.height) {
            director->getOpenGLView()->setDesignResolutionSize(1024, 768, stage::ResolutionPolicy::ExactFit);
        } else {
            director->getOpenGLView()->setDesignResolutionSize(768, 1024, stage::ResolutionPolicy::ExactFit);
        }
        director->setAnimationInterval(1.0 / 60);
        director->runWithScene(SmokeLayer::createScene(0));
        return true;
    }
    void applicationDidEnterBackground() override {
        stage::Director::getInstance()->pause();
        stage::AudioEngine::instance().setBackgroundMusicVolume(0);
        stage::AudioEngine::instance().setEffectsVolume(0);
    }
    void applicationWillEnterForeground() override {
        stage::Director::getInstance()->resume();
        stage::AudioEngine::instance().setBackgroundMusicVolume(1);
        stage::AudioEngine::instance().setEffectsVolume(1);
    }
};

// Keeps the application alive after the start lambda returns; starting again replaces it.
std::unique_ptr<SmokeApplication> g_application;

}  // namespace

GameEntry smokeSceneEntry() {
    GameEntry entry;
    entry.title = "Nuvelorima (smoke scene: the game is not linked in yet)";
    entry.start = [] {
        g_application = std::make_unique<SmokeApplication>();
        // Context attributes come first, because launching may create the GL view.
        g_application->initGLContextAttrs();
        return g_application->applicationDidFinishLaunching();
    };
    entry.openActivity = openSmokeActivity;
    return entry;
}

stage::Scene* createSmokeScene() {
    return SmokeLayer::createScene(0);
}

std::string openSmokeActivity(int number) {
    // Returns a message when refused and an empty string on success. 0 is refused too: scene 0 is
    // reached by the back key.
    if (number < 1 || number > 43) return "no activity " + std::to_string(number) + " (1 to 43)";
    stage::Director::getInstance()->replaceScene(SmokeLayer::createScene(number),
                                                 stage::Transition::radialWipe(1.0f));
    return {};
}

}  // namespace desktop
