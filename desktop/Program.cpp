#include "desktop/Program.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "desktop/ArtCheck.h"
#include "desktop/DesktopHostBackend.h"
#include "desktop/ExactFit.h"
#include "desktop/GameEntry.h"
#include "desktop/Monkey.h"
#include "desktop/OffscreenCanvas.h"
#include "desktop/Options.h"
#include "desktop/ReplayRunner.h"
#include "desktop/SceneProbe.h"
#include "desktop/SceneVisits.h"
#include "desktop/SdlAudioBackend.h"
#include "desktop/SdlRenderer.h"
#include "desktop/TouchInput.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Clock.h"
#include "engine/core/EventLog.h"
#include "engine/core/Random.h"
#include "engine/host/Host.h"
#include "engine/io/DecodeQueue.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TextureCache.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Scene.h"

// Sections: files and timing, the program and its replay driver, set-up (files, window, sound, game),
// input and the window loop, shots, replays and the monkey, shut-down and the run, the entry.

namespace fs = std::filesystem;

namespace desktop {

namespace {

// --- files and timing --------------------------------------------------------

constexpr std::streamsize kMaxReplayBytes = 1 << 20;
// The longest a new scene waits in the window for its pictures.
constexpr double kSceneGateSeconds = 0.25;

// A replay script is a short text file: a folder, a device that never ends
// or a file beyond a megabyte is refused, not read into memory.
bool readReplayFile(const std::string& path, std::string* text, std::string* why) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return *why = "the replay " + path + " is a folder, not a script", false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return *why = "cannot read the replay " + path, false;
    text->resize(size_t(kMaxReplayBytes) + 1);
    in.read(text->data(), kMaxReplayBytes + 1);
    if (in.bad()) return *why = "cannot read the replay " + path, false;
    text->resize(size_t(in.gcount()));
    if (in.gcount() > kMaxReplayBytes) return *why = "the replay " + path + " is longer than 1 MB", false;
    return true;
}

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Frame times, for --stats and the closing line of a replay.
struct FrameStats {
    long frames = 0;
    double logicMs = 0, logicMaxMs = 0;  // mainLoop without the render
    double renderMs = 0, renderMaxMs = 0;
    long rendered = 0;
    long shots = 0;
    double shotMs = 0;

    // A screenshot: a render without a frame of its own (readback included).
    void addShot(double render) {
        ++shots;
        shotMs += render;
    }
    void add(double logic, double render, bool didRender) {
        ++frames;
        logicMs += logic;
        logicMaxMs = std::max(logicMaxMs, logic);
        if (didRender) {
            ++rendered;
            renderMs += render;
            renderMaxMs = std::max(renderMaxMs, render);
        }
    }
    std::string text() const {
        char buf[320];
        std::snprintf(
            buf, sizeof buf,
            "%ld frames: logic and draw list %.3f ms mean, %.3f ms max; render %.3f ms mean, %.3f ms max "
            "(%ld rendered); %ld screenshots, %.3f ms mean",
            frames, frames ? logicMs / double(frames) : 0.0, logicMaxMs,
            rendered ? renderMs / double(rendered) : 0.0, renderMaxMs, rendered, shots,
            shots ? shotMs / double(shots) : 0.0);
        return buf;
    }
};

// Times the director's calls into the real renderer.
class TimedRenderer : public stage::Renderer {
public:
    explicit TimedRenderer(stage::Renderer* inner) : m_inner(inner) {}
    void render(const stage::DrawList& list) override {
        Clock::time_point start = Clock::now();
        m_inner->render(list);
        m_lastMs = millisSince(start);
        m_rendered = true;
    }
    // The time of the render since the last call, and whether there was one.
    bool take(double* ms) {
        bool r = m_rendered;
        *ms = m_lastMs;
        m_rendered = false;
        return r;
    }

private:
    stage::Renderer* m_inner;
    double m_lastMs = 0;
    bool m_rendered = false;
};

std::string placeholderDir() {
    // An installed program finds its placeholders beside itself (bin/../share/nuvelorima/assets);
    // a program in a build tree, that tree's; a copied-out one, an assets folder next to it.
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path installed = exe.parent_path().parent_path() / "share" / "nuvelorima" / "assets";
        if (fs::is_directory(installed)) return installed.string();
    }
#ifdef NUVELORIMA_PLACEHOLDER_DIR
    if (fs::is_directory(NUVELORIMA_PLACEHOLDER_DIR)) return NUVELORIMA_PLACEHOLDER_DIR;
#endif
    if (!ec) {
        for (fs::path candidate : {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets"})
            if (fs::is_directory(candidate)) return candidate.string();
    }
    return {};
}

// --- the program and its replay driver ---------------------------------------

class Program {
public:
    Program(const Options& options, const GameEntry& game) : m_options(options), m_game(game) {}
    ~Program() { shutDown(); }

    int run();

private:
    class Driver;

    int fail(int code, const std::string& message) {
        std::fprintf(stderr, "nuvelorima: %s\n", message.c_str());
        return code;
    }
    bool setUpFiles(std::string* why);
    bool openWindow(std::string* why);
    void startSound();
    void startGame();
    // In the window: the first scene's pictures go to the GPU before its first frame.
    void prepareFirstScene();
    // Replaces the splash with activity `which` (a number) or the scene of
    // that name; an error text when the game has no such scene.
    std::string openStartScene(const std::string& which);
    std::string m_openError;
    int playInWindow();
    int runReplay(const ReplayScript& script);
    int runMonkey();
    // One frame of game time; in a window also events, present and pacing.
    void frame(float dt);
    // Counts a frame's times in the stats (and, with --stats, in the visit of its scene).
    void record(double logic, double render, bool rendered);
    void pumpEvents(bool acceptInput);
    double present();  // milliseconds it took
    void handleEvent(const SDL_Event& e, bool acceptInput);
    void enterBackground();
    void enterForeground();
    stage::Vec2 windowToDesign(float x, float y) const;
    std::string shot(const std::string& fileName);
    void shutDown();

    Options m_options;
    GameEntry m_game;
    std::ofstream m_log;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_sdl = nullptr;
    std::unique_ptr<SdlRenderer> m_renderer;
    std::unique_ptr<TimedRenderer> m_timed;
    std::unique_ptr<OffscreenCanvas> m_canvas;
    std::unique_ptr<SdlRenderer> m_canvasRenderer;
    TouchInput m_touch;
    SDL_FingerID m_finger = 0;
    bool m_fingerDown = false;
    bool m_background = false;
    bool m_quit = false;
    FrameStats m_stats;
    SceneVisits m_visits;
    Clock::time_point m_lastFrame;
};

// The replay's view of the running program.
class Program::Driver : public ReplayDriver {
public:
    explicit Driver(Program& p) : m_p(p) {}
    void runFrame() override { m_p.frame(1.0f / 60.0f); }
    void touchDown(stage::Vec2 pt) override { m_p.m_touch.down(pt); }
    void touchMove(stage::Vec2 pt) override { m_p.m_touch.move(pt); }
    void touchUp(stage::Vec2 pt) override { m_p.m_touch.up(pt); }
    void keyBack() override { stage::Director::getInstance()->queueKey(stage::KeyCode::Back); }
    std::string openActivity(int number) override {
        if (!m_p.m_game.openActivity) return "this build cannot open activities";
        return m_p.m_game.openActivity(number);
    }
    std::vector<std::string> namedScenes() override {
        return m_p.m_game.namedScenes ? m_p.m_game.namedScenes() : std::vector<std::string>();
    }
    std::string openNamedScene(const std::string& name) override {
        if (!m_p.m_game.openNamedScene) return "this build cannot open named scenes";
        return m_p.m_game.openNamedScene(name);
    }
    std::string shot(const std::string& fileName) override { return m_p.shot(fileName); }
    std::string sceneName() override { return probe().sceneName(); }
    bool hasPopup() override { return probe().hasPopup(); }
    std::optional<std::string> storeValue(const std::string& key) override {
        stage::UserDefault& store = stage::UserDefault::instance();
        if (!store.hasKey(key)) return std::nullopt;
        return store.getStringForKey(key);
    }
    const std::vector<stage::LogEvent>& events() override { return stage::EventLog::instance().events(); }
    std::vector<NodeView> nodes() override { return probe().nodes(); }
    bool interrupted() override { return m_p.m_quit; }
    BoneLocator* bones() override {
        m_probe = std::make_unique<SceneProbe>(stage::Director::getInstance()->getRunningScene());
        return m_probe.get();
    }

private:
    SceneProbe probe() const { return SceneProbe(stage::Director::getInstance()->getRunningScene()); }
    Program& m_p;
    std::unique_ptr<SceneProbe> m_probe;
};

// --- set-up ------------------------------------------------------------------

bool Program::setUpFiles(std::string* why) {
    if (!m_options.logFile.empty()) {
        m_log.open(m_options.logFile, std::ios::out | std::ios::trunc);
        if (!m_log) {
            *why = "cannot write the log " + m_options.logFile;
            return false;
        }
        // First thing, so that the file has every event of the run.
        stage::EventLog::instance().setSink(
            [this](const stage::LogEvent& e) { m_log << stage::EventLog::toJson(e) << '\n'; });
    }
    std::string store = m_options.storePath.empty() ? defaultStorePath() : m_options.storePath;
    fs::path storeDir = fs::path(store).parent_path();
    std::error_code ec;
    if (!storeDir.empty()) fs::create_directories(storeDir, ec);
    stage::FileUtils& files = stage::FileUtils::instance();
    files.setWritablePath(storeDir.empty() ? "./" : storeDir.string());
    if (ec) {
        // The child can still play; only the record does not outlast the run.
        stage::logError("key-value store", "cannot make the store's folder " + storeDir.string() + ": " +
                                               ec.message() + "; values are kept in memory until exit");
        stage::UserDefault::setStorePath(":memory:");
    } else {
        stage::UserDefault::setStorePath(store);
    }

    std::vector<std::string> paths;
    if (!m_options.assetsDir.empty()) {
        if (!fs::is_directory(m_options.assetsDir)) {
            *why = "--assets: no such folder: " + m_options.assetsDir;
            return false;
        }
        paths.push_back(m_options.assetsDir);
    }
    std::string placeholders = m_options.noPlaceholders ? std::string() : placeholderDir();
    if (!placeholders.empty()) {
        paths.push_back(placeholders);
        stage::log("desktop", "placeholders from " + placeholders);
    } else if (!m_options.noPlaceholders) {
        stage::logError("assets", "no placeholder folder found; only --assets is searched");
    }
    files.setSearchPaths(paths);
    // The game reads its configuration from the file this names.
    if (!m_options.configFile.empty()) ::setenv("NUVELORIMA_CONFIG", m_options.configFile.c_str(), 1);

    return true;
}

bool Program::openWindow(std::string* why) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        *why = std::string("no display: ") + SDL_GetError() + " (use --headless for runs without a screen)";
        return false;
    }
    // Without a display SDL falls back to drivers that show nothing; a window
    // nobody sees would run for ever. Asked for by name they are fine (tests).
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        *why = "no display to open a window on (use --headless for runs without a screen)";
        return false;
    }
    int w = m_options.windowWidth, h = m_options.windowHeight;
    if (w == 0) {
        SDL_Rect usable{0, 0, kHeadlessWidth, kHeadlessHeight};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
        tallWindowFor(usable.w, usable.h, &w, &h);
    }
    // Made for OpenGL from the start: SDL would otherwise make the window again
    // for its renderer, hiding and showing it (a false trip to the background).
    m_window = SDL_CreateWindow(m_game.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL);
    if (!m_window) {
        *why = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    m_sdl = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!m_sdl) {
        stage::logError("renderer",
                        std::string("no accelerated renderer, using software: ") + SDL_GetError());
        m_sdl = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!m_sdl) {
        *why = std::string("no renderer: ") + SDL_GetError();
        return false;
    }
    m_renderer = std::make_unique<SdlRenderer>(m_sdl);
    m_renderer->setUploadAhead(true);
    m_renderer->setStoreAtOutputScale(true);
    m_renderer->setSmallPages(true);
    m_renderer->setKeepStill(true);
    m_renderer->setFillFlatBoxes(true);
    m_renderer->setHoldLastFrame(true);
    m_renderer->warmUp();
    m_timed = std::make_unique<TimedRenderer>(m_renderer.get());
    stage::log("desktop",
               "window " + std::to_string(w) + "x" + std::to_string(h) + ", renderer " + m_renderer->name());
    return true;
}

void Program::startSound() {
    std::string why;
    std::unique_ptr<SdlAudioBackend> audio = SdlAudioBackend::open(&why);
    if (audio) {
        stage::AudioEngine::instance().setBackend(std::move(audio));
    } else {
        stage::logError("sound", why + "; playing silently");
    }
}

void Program::startGame() {
    stage::Director* director = stage::Director::getInstance();
    int w = m_options.windowWidth, h = m_options.windowHeight;
    if (w == 0) w = kHeadlessWidth, h = kHeadlessHeight;
    if (m_window) SDL_GetWindowSize(m_window, &w, &h);
    stage::GLView* view = stage::GLView::createWithRect("Nuvelorima", stage::Rect(0, 0, float(w), float(h)));
    director->setOpenGLView(view);
    if (m_timed) director->setRenderer(m_timed.get());
    stage::log("desktop", m_game.title);
    if (!m_game.start()) stage::logError("launch", "the game's launch reported failure");
    // What the host would send once the game runs.
    if (!m_options.promoImage.empty()) {
        if (m_game.promotionOn) {
            m_game.promotionOn(m_options.promoImage);
        } else {
            stage::logError("host", "--promo-image: this build has no host call-backs");
        }
    }
    if (m_options.fullAdAtLevel) {
        if (m_game.fullAdAtLevelScreen) {
            m_game.fullAdAtLevelScreen();
        } else {
            stage::logError("host", "--full-ad-at-level: this build has no host call-backs");
        }
    }
    if (m_options.captions && m_game.captionsOn) m_game.captionsOn();
    if (m_options.ownTextures) stage::TextureCache::instance().setPacking({false, false, false});
    if (!m_options.openScene.empty()) m_openError = openStartScene(m_options.openScene);
    m_lastFrame = Clock::now();
}

void Program::prepareFirstScene() {
    // The first scene cannot wait at the gate (touches made before it comes
    // in would have nowhere to go), so its pictures are decoded and uploaded
    // before the first frame instead: no frame has run yet, and what the
    // child does meanwhile waits in the window's event queue.
    const Clock::time_point start = Clock::now();
    while (stage::TextureCache::instance().comingAhead() > 0 &&
           millisSince(start) < kSceneGateSeconds * 1000) {
        if (!m_renderer->uploadDecodedAhead()) std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    m_lastFrame = Clock::now();
}

std::string Program::openStartScene(const std::string& which) {
    int number = 0;
    const auto [end, ec] = std::from_chars(which.data(), which.data() + which.size(), number);
    if (ec == std::errc() && end == which.data() + which.size()) {
        if (!m_game.openActivity) return "this build cannot open activities";
        return m_game.openActivity(number);
    }
    if (!m_game.openNamedScene) return "this build cannot open named scenes";
    return m_game.openNamedScene(which);
}

// --- input and the window loop -----------------------------------------------

stage::Vec2 Program::windowToDesign(float x, float y) const {
    int w = 1, h = 1;
    SDL_GetWindowSize(m_window, &w, &h);
    ExactFit fit(stage::Director::getInstance()->getWinSize(), {float(w), float(h)});
    return fit.windowToDesign({x, y});
}

void Program::enterBackground() {
    if (m_background) return;
    m_background = true;
    m_touch.cancel();
    if (stage::Application* app = stage::Application::getInstance()) app->applicationDidEnterBackground();
}

void Program::enterForeground() {
    if (!m_background) return;
    m_background = false;
    if (stage::Application* app = stage::Application::getInstance()) app->applicationWillEnterForeground();
}

void Program::handleEvent(const SDL_Event& e, bool acceptInput) {
    switch (e.type) {
        case SDL_QUIT:
            m_quit = true;
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            enterBackground();
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            enterForeground();
            return;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    enterBackground();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    enterForeground();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    if (stage::GLView* view = stage::Director::getInstance()->getOpenGLView())
                        view->setFrameSize(float(e.window.data1), float(e.window.data2));
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    m_touch.cancel();
                    m_fingerDown = false;
                    break;
            }
            return;
        default:
            break;
    }
    if (!acceptInput) return;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touches arrive as finger events; SDL's mouse copies of them are dropped.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                m_touch.down(windowToDesign(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
                m_touch.move(windowToDesign(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                m_touch.up(windowToDesign(float(e.button.x), float(e.button.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            stage::Size design = stage::Director::getInstance()->getWinSize();
            stage::Vec2 p{e.tfinger.x * design.width, (1 - e.tfinger.y) * design.height};
            if (e.type == SDL_FINGERDOWN && !m_fingerDown) {
                m_fingerDown = true;
                m_finger = e.tfinger.fingerId;
                m_touch.down(p);
            } else if (m_fingerDown && e.tfinger.fingerId == m_finger) {
                if (e.type == SDL_FINGERMOTION) {
                    m_touch.move(p);
                } else if (e.type == SDL_FINGERUP) {
                    m_fingerDown = false;
                    m_touch.up(p);
                }
            }
            break;
        }
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                e.key.keysym.sym == SDLK_AC_BACK)
                stage::Director::getInstance()->queueKey(stage::KeyCode::Back);
            break;
        default:
            break;
    }
}

double Program::present() {
    // The rasteriser (llvmpipe without a GPU) does its work here, so it counts as render time.
    Clock::time_point start = Clock::now();
    SDL_RenderPresent(m_sdl);
    return millisSince(start);
}

void Program::pumpEvents(bool acceptInput) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e, acceptInput);
}

void Program::frame(float dt) {
    stage::Director* director = stage::Director::getInstance();
    if (m_window) pumpEvents(false);
    Clock::time_point start = Clock::now();
    director->mainLoop(dt);
    double total = millisSince(start), render = 0;
    bool rendered = m_timed && m_timed->take(&render);
    double logic = total - (rendered ? render : 0);
    if (m_window) render += present();
    record(logic, render, rendered);
    if (m_log.is_open()) m_log.flush();
    if (m_window) {
        // Replays in a window run at the game's pace, so they can be watched.
        double left = 1000.0 / 60 - millisSince(m_lastFrame);
        if (left > 1) SDL_Delay(Uint32(left));
        m_lastFrame = Clock::now();
    }
}

void Program::record(double logic, double render, bool rendered) {
    m_stats.add(logic, render, rendered);
    if (!m_options.stats) return;
    stage::Director* director = stage::Director::getInstance();
    stage::Scene* scene = director->getRunningScene();
    m_visits.add(logic + render, scene, director->isInTransition(),
                 [&] { return SceneProbe(scene).sceneName(); });
}

int Program::playInWindow() {
    stage::Director* director = stage::Director::getInstance();
    while (!m_quit && !director->isEnding()) {
        pumpEvents(true);
        Clock::time_point now = Clock::now();
        float dt = std::clamp(float(std::chrono::duration<double>(now - m_lastFrame).count()), 0.0f, 0.1f);
        m_lastFrame = now;
        Clock::time_point start = Clock::now();
        director->mainLoop(dt);
        double total = millisSince(start), render = 0;
        bool rendered = m_timed->take(&render);
        double logic = total - (rendered ? render : 0);
        render += present();
        record(logic, render, rendered);
        if (m_log.is_open()) m_log.flush();
        double left = 1000.0 / 60 - millisSince(now);
        if (m_background) left = 50;  // nothing to show: wake up now and then for events
        if (left > 1) SDL_Delay(Uint32(left));
    }
    return 0;
}

// --- shots -------------------------------------------------------------------

std::string Program::shot(const std::string& fileName) {
    fs::path dir = m_options.shotsDir.empty() ? fs::path(".") : fs::path(m_options.shotsDir);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return "cannot make the shots folder " + dir.string() + ": " + ec.message();
    const stage::DrawList& list = stage::Director::getInstance()->getDrawList();
    // The shape a player sees: the window's (or the headless frame's) pixels.
    stage::Size frame = stage::Director::getInstance()->getOpenGLView()->getFrameSize();
    int w = std::max(1, int(std::lround(frame.width)));
    int h = std::max(1, int(std::lround(frame.height)));
    SdlRenderer* renderer = m_renderer.get();
    std::string why;
    if (!renderer) {
        if (!m_canvas) {
            m_canvas = OffscreenCanvas::create(w, h, false, &why);
            if (!m_canvas) return why;
            m_canvasRenderer = std::make_unique<SdlRenderer>(m_canvas->renderer());
            stage::log("desktop", "screenshots through " + m_canvas->how() + ", " + m_canvasRenderer->name());
        }
        renderer = m_canvasRenderer.get();
    }
    Clock::time_point start = Clock::now();
    std::vector<uint8_t> pixels = renderToPixels(*renderer, list, w, h, &why);
    m_stats.addShot(millisSince(start));
    if (pixels.empty()) return why;
    fs::path path = dir / fileName;
    if (!writePng(path.string(), pixels, w, h, &why)) return why;
    return {};
}

// --- replays and the monkey --------------------------------------------------

int Program::runReplay(const ReplayScript& script) {
    Driver driver(*this);
    Clock::time_point start = Clock::now();
    ReplayOutcome out = desktop::runReplay(script, driver, m_options.replayFile);
    double wall = millisSince(start) / 1000.0;
    if (out.exitCode != 0) {
        std::fprintf(stderr, "%s\n", out.message.c_str());
        return out.exitCode;
    }
    double game = out.framesRun / 60.0;
    std::printf("%s: every expect held (%d); %.1f s of game time in %.2f s (%.0f× real time)\n",
                m_options.replayFile.c_str(), out.expectsHeld, game, wall, wall > 0 ? game / wall : 0.0);
    return 0;
}

int Program::runMonkey() {
    Driver driver(*this);
    MonkeyOptions options;
    options.secondsPerScene = m_options.monkeySeconds;
    options.seed = m_options.seed.value_or(1);
    MonkeyReport report = desktop::runMonkey(driver, options);
    std::string scenes;
    for (const std::string& name : report.scenesSeen) scenes += (scenes.empty() ? "" : ", ") + name;
    std::fprintf(stderr, "monkey: scenes visited: %s\n", scenes.c_str());
    for (const std::string& line : report.firstErrors)
        std::fprintf(stderr, "monkey: log error: %s\n", line.c_str());
    for (const std::string& line : report.failures)
        std::fprintf(stderr, "monkey: failed: %s\n", line.c_str());
    std::printf("%s\n", report.summary(options.seed).c_str());
    return report.ok() ? 0 : 1;
}

// --- shut-down and the run ---------------------------------------------------

void Program::shutDown() {
    if (m_log.is_open()) {
        m_log.flush();
        stage::EventLog::instance().setSink(nullptr);
    }
    // Scenes go first (their nodes may still stop sounds or write the store),
    // then the store is committed, then the devices close.
    stage::DecodeQueue::instance().stop();
    stage::Director::getInstance()->setRenderer(nullptr);
    stage::Director::getInstance()->reset();
    stage::AutoreleasePool::instance().drain();
    stage::UserDefault::instance().close();
    stage::AudioEngine::instance().setBackend(nullptr);
    m_canvasRenderer.reset();
    m_canvas.reset();
    m_timed.reset();
    m_renderer.reset();
    // The window's GL context is left to the end of the process, like the
    // off-screen one: Mesa's teardown leaks. The window just goes away.
    if (m_window) {
        SDL_HideWindow(m_window);
        // What is still queued was meant for this window; nobody will read it.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    m_sdl = nullptr;
    m_window = nullptr;
    if (m_log.is_open()) m_log.close();
}

int Program::run() {
    stage::setVerboseLog(m_options.verbose);
    stage::EventLog::instance().clear();
    std::string why;
    if (!setUpFiles(&why)) return fail(2, why);

    ReplayScript script;
    if (!m_options.replayFile.empty()) {
        std::string text;
        if (!readReplayFile(m_options.replayFile, &text, &why)) return fail(2, why);
        script = parseReplayScript(text);
        if (!script.error.empty())
            return fail(2,
                        m_options.replayFile + ":" + std::to_string(script.errorLine) + ": " + script.error);
    }

    // Replays take the same turns every run: seed 1 unless told otherwise.
    bool deterministic = m_options.headless || !m_options.replayFile.empty();
    stage::seedRandom(m_options.seed.value_or(deterministic ? 1u : uint32_t(std::time(nullptr))));
    if (m_options.now) {
        stage::setClockStart(*m_options.now);
    } else {
        stage::useSystemClock();
    }

    if (!m_options.headless) {
        if (!openWindow(&why)) return fail(1, why);
        startSound();
        stage::Host::setBackend(std::make_unique<DesktopHostBackend>());
    } else if (m_options.soundDevice) {
        startSound();
    }
    if (m_options.decodeAhead.value_or(!m_options.headless)) {
        // Headless screenshots go through the off-screen OpenGL renderer, which premultiplies too.
        stage::DecodeQueue::instance().start(stage::DecodeQueue::defaultWorkers(),
                                             m_renderer ? m_renderer->premultiplied() : true);
        // In the window a new scene waits (a quarter of a second at most, the
        // old one still running) until its pictures are decoded and uploaded:
        // its first frames and its transition then have nothing to load.
        if (m_window)
            stage::Director::getInstance()->setSceneGate(
                [] { return stage::TextureCache::instance().comingAhead() == 0; }, kSceneGateSeconds);
    }
    startGame();
    if (!m_openError.empty()) return fail(2, "--open: " + m_openError);
    if (m_window && stage::DecodeQueue::instance().isOn()) prepareFirstScene();

    int code = m_options.monkeySeconds > 0    ? runMonkey()
               : m_options.replayFile.empty() ? playInWindow()
                                              : runReplay(script);
    if (m_options.stats) {
        std::fprintf(stderr, "frame times: %s\n", m_stats.text().c_str());
        std::fprintf(stderr, "%s\n", m_visits.text().c_str());
    }
    if (m_log.is_open() && !m_log.flush()) return fail(2, "cannot write the log " + m_options.logFile);
    return code;
}

}  // namespace

// --- the entry ---------------------------------------------------------------

int runProgram(const std::vector<std::string>& args, const GameEntry& game) {
    // A file-size limit makes a write fail like a full disk, instead of
    // killing the game in the middle of saving.
    std::signal(SIGXFSZ, SIG_IGN);
    OptionsResult parsed = parseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "nuvelorima: %s\n%s", parsed.error.c_str(), usageText().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::printf("%s", usageText().c_str());
        return 0;
    }
    if (!parsed.options.checkArt.empty())
        return runArtCheck(parsed.options.checkArt, placeholderDir(), parsed.options.json,
                           parsed.options.sheet);
    Program program(parsed.options, game);
    return program.run();
}

}  // namespace desktop
