#include "desktop/Monkey.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <random>

#include "engine/core/EventLog.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

namespace desktop {

namespace {

constexpr float kWidth = 768, kHeight = 1024;  // window design units
constexpr int kSecondFinger = 1;               // the program's own touches are finger 0
constexpr size_t kErrorsKept = 12;
constexpr size_t kFailuresKept = 10;
constexpr long kAwayFrames = 10 * 60;  // ten seconds in the menus, then back to the activity

class Monkey {
public:
    Monkey(ReplayDriver& driver, const MonkeyOptions& options)
        : m_d(driver), m_o(options), m_rng(options.seed) {}

    MonkeyReport run() {
        auto start = std::chrono::steady_clock::now();
        if (m_o.launch) playScene("the launch", 0);
        for (int n = m_o.firstActivity; n <= m_o.lastActivity && m_r.failures.size() < kFailuresKept; ++n) {
            std::string why = m_d.openActivity(n);
            if (!why.empty()) {
                // Numbers the table lacks are skipped; a factory that fails is a fault.
                if (why.find("not in") == std::string::npos)
                    fail("activity " + std::to_string(n) + ": " + why);
                continue;
            }
            ++m_r.activitiesOpened;
            playScene("activity " + std::to_string(n), n);
        }
        // The scenes without a number get their share too.
        for (const std::string& name : m_d.namedScenes()) {
            if (m_r.failures.size() >= kFailuresKept) break;
            std::string why = m_d.openNamedScene(name);
            if (!why.empty()) {
                fail(name + ": " + why);
                continue;
            }
            ++m_r.activitiesOpened;
            playScene(name, 0, name);
        }
        collectErrors();
        m_r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return m_r;
    }

private:
    // --- frames and invariants ---

    void fail(const std::string& what) {
        if (m_r.failures.size() < kFailuresKept) m_r.failures.push_back(what);
        m_sceneBroken = true;
    }

    bool timeLeft() const { return !m_sceneBroken && m_frames < m_budget; }

    // One frame, then the checks; false once the scene's time is up or it broke.
    bool frame() {
        if (!timeLeft()) return false;
        try {
            m_d.runFrame();
        } catch (const std::exception& e) {
            fail(m_label + ": exception after " + seconds() + ": " + e.what());
            return false;
        } catch (...) {
            fail(m_label + ": unknown exception after " + seconds());
            return false;
        }
        ++m_frames;
        m_r.gameSeconds += m_d.frameSeconds();
        stage::Director* director = stage::Director::getInstance();
        if (!director->getRunningScene()) {
            fail(m_label + ": no running scene after " + seconds());
            return false;
        }
        bool popup = m_d.hasPopup();
        if (popup && !m_popup) ++m_r.completions;
        m_popup = popup;
        if (director->isEnding() && !m_ending) ++m_r.quitRequests;
        m_ending = director->isEnding();
        if (m_frames % 30 == 0) noteScene();
        return true;
    }

    void noteScene() {
        std::string name = m_d.sceneName();
        if (name.empty()) return;
        m_r.scenesSeen.insert(name);
        // An activity left for the menus is opened again after a while, so
        // that most of its time is spent in it.
        if ((m_activity == 0 && m_named.empty()) || m_home.empty()) return;
        if (name == m_home) {
            m_awaySince = -1;
        } else if (m_awaySince < 0) {
            m_awaySince = m_frames;
        } else if (m_frames - m_awaySince > kAwayFrames && m_frames < m_budget * 9 / 10) {
            m_awaySince = -1;
            std::string why = m_named.empty() ? m_d.openActivity(m_activity) : m_d.openNamedScene(m_named);
            if (!why.empty()) fail(m_label + ": could not be opened again: " + why);
        }
    }

    std::string seconds() const {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f s", double(m_frames) * m_d.frameSeconds());
        return buf;
    }

    void wait(double s) {
        long n = std::max(1L, std::lround(s / m_d.frameSeconds()));
        for (long i = 0; i < n && frame(); ++i) {
        }
    }

    // Error lines of the event log so far; the log is then emptied, so a long
    // run does not hold every event in memory.
    void collectErrors() {
        for (const stage::LogEvent& e : m_d.events()) {
            if (e.kind != "error") continue;
            ++m_r.logErrors;
            std::string line = e.name + ": " + e.detail;
            if (m_r.firstErrors.size() < kErrorsKept &&
                std::find(m_r.firstErrors.begin(), m_r.firstErrors.end(), line) == m_r.firstErrors.end())
                m_r.firstErrors.push_back(line);
        }
        stage::EventLog::instance().clear();
    }

    // --- choosing ---

    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(m_rng); }
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    bool chance(double p) { return uniform(0, 1) < p; }

    stage::Vec2 anywhere() { return {float(uniform(0, kWidth)), float(uniform(0, kHeight))}; }

    static bool onScreen(const NodeView& n) {
        if (!n.visible || n.box.size.width <= 0 || n.box.size.height <= 0) return false;
        stage::Vec2 c{n.box.getMidX(), n.box.getMidY()};
        return c.x >= 0 && c.x <= kWidth && c.y >= 0 && c.y <= kHeight;
    }

    // The centre of something drawn; `topmost` picks among the last drawn
    // (a popup's buttons lie over the scene). Anywhere when nothing is drawn.
    stage::Vec2 somethingDrawn(bool topmost) {
        std::vector<NodeView> all = m_d.nodes();
        std::vector<const NodeView*> shown;
        for (const NodeView& n : all)
            if (onScreen(n)) shown.push_back(&n);
        if (shown.empty()) return anywhere();
        size_t from = topmost && shown.size() > 8 ? shown.size() - 8 : 0;
        const NodeView* n = shown[size_t(between(int(from), int(shown.size()) - 1))];
        float jx = float(uniform(-0.3, 0.3)) * n->box.size.width,
              jy = float(uniform(-0.3, 0.3)) * n->box.size.height;
        return {n->box.getMidX() + jx, n->box.getMidY() + jy};
    }

    // --- gestures ---

    void down(stage::Vec2 p) {
        ++m_r.touches;
        m_d.touchDown(p);
    }

    void tap(stage::Vec2 p) {
        down(p);
        if (chance(0.7)) frame();
        m_d.touchUp(p);
        frame();
    }

    void drag(stage::Vec2 from, stage::Vec2 to, int moves) {
        down(from);
        frame();
        for (int i = 1; i <= moves && timeLeft(); ++i) {
            float t = float(i) / float(moves);
            m_d.touchMove(from + (to - from) * t);
            frame();
        }
        m_d.touchUp(to);
        frame();
    }

    void rub(stage::Vec2 at, stage::Vec2 delta, int moves) {
        down(at);
        frame();
        for (int i = 0; i < moves && timeLeft(); ++i) {
            m_d.touchMove(i % 2 ? at - delta : at + delta);
            frame();
        }
        m_d.touchUp(at);
        frame();
    }

    void longPress(stage::Vec2 p) {
        down(p);
        wait(uniform(0.8, 4));
        m_d.touchUp(p);
        frame();
    }

    // A second finger lands and lifts while the first one drags.
    void twoFingers() {
        stage::Vec2 a = somethingDrawn(false), b = anywhere();
        down(a);
        frame();
        ++m_r.touches;
        stage::Director::getInstance()->queueTouchBegan(kSecondFinger, b);
        frame();
        int moves = between(3, 20);
        for (int i = 0; i < moves && timeLeft(); ++i) {
            m_d.touchMove(a + stage::Vec2{float(i * 7), float(-i * 5)});
            if (i % 3 == 0)
                stage::Director::getInstance()->queueTouchMoved(kSecondFinger, b + stage::Vec2{float(i), 0});
            frame();
        }
        stage::Director::getInstance()->queueTouchEnded(kSecondFinger, b);
        m_d.touchUp(a);
        frame();
    }

    // The level button opens the exit popup; then one of its buttons, or the back key.
    void levelButtonAndPopup() {
        std::vector<NodeView> nodes = m_d.nodes();
        const NodeView* button = findVisibleNode(nodes, "level.png", 1);
        if (!button) {
            tap(somethingDrawn(true));
            return;
        }
        tap({button->box.getMidX(), button->box.getMidY()});
        wait(uniform(0.3, 1.5));
        if (chance(0.2)) {
            back();
        } else {
            tap(somethingDrawn(true));
        }
    }

    void back() {
        ++m_r.backKeys;
        m_d.keyBack();
        frame();
    }

    void oneGesture() {
        double pick = uniform(0, 1);
        // With the high-five up, the child goes for its buttons.
        if (m_popup && pick < 0.5) return tap(somethingDrawn(true));
        if (pick < 0.25) return tap(anywhere());
        if (pick < 0.45) return tap(somethingDrawn(false));
        // Half the drags carry something drawn onto something else drawn (a target, maybe).
        if (pick < 0.60)
            return drag(chance(0.7) ? somethingDrawn(false) : anywhere(),
                        chance(0.5) ? somethingDrawn(false) : anywhere(), between(4, 45));
        if (pick < 0.70) {
            stage::Vec2 d{float(uniform(4, 40)), float(uniform(2, 25))};
            return rub(chance(0.6) ? somethingDrawn(false) : anywhere(), d, between(10, 90));
        }
        if (pick < 0.76) return longPress(chance(0.5) ? somethingDrawn(false) : anywhere());
        if (pick < 0.80) return twoFingers();
        if (pick < 0.84) return levelButtonAndPopup();
        if (pick < 0.87) return back();
        wait(uniform(0.1, 2.0));
    }

    void playScene(const std::string& label, int activity, const std::string& named = {}) {
        m_label = label;
        m_activity = activity;
        m_named = named;
        m_home.clear();
        m_awaySince = -1;
        m_frames = 0;
        m_budget = std::max(1L, std::lround(m_o.secondsPerScene / m_d.frameSeconds()));
        m_sceneBroken = false;
        frame();  // the scene comes in
        frame();
        m_home = m_d.sceneName();
        noteScene();
        while (timeLeft()) {
            oneGesture();
            if (chance(0.4)) wait(uniform(0, 0.6));
        }
        // Nothing stays pressed into the next scene.
        m_d.touchUp(anywhere());
        stage::Director::getInstance()->queueTouchCancelled(kSecondFinger, anywhere());
        collectErrors();
    }

    ReplayDriver& m_d;
    MonkeyOptions m_o;
    MonkeyReport m_r;
    std::mt19937 m_rng;
    std::string m_label;
    long m_frames = 0, m_budget = 0;
    bool m_sceneBroken = false;
    int m_activity = 0;     // the activity being played, 0 for the launch
    std::string m_named;    // or the name of the scene without a number being played
    std::string m_home;     // its scene's name
    long m_awaySince = -1;  // frame it was left on, -1 while in it
    bool m_popup = false;
    bool m_ending = false;
};

}  // namespace

std::string MonkeyReport::summary(uint32_t seed) const {
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "monkey: seed %u, %zu scenes visited (%d activities opened), %ld touches, %ld back keys, "
                  "%d completions, %d quit requests, %ld log errors, %.0f s of game time in %.1f s; %s",
                  seed, scenesSeen.size(), activitiesOpened, touches, backKeys, completions, quitRequests,
                  logErrors, gameSeconds, wallSeconds, ok() ? "every invariant held" : "FAILED");
    std::string line = buf;
    if (!ok())
        line += ": " + failures.front() +
                (failures.size() > 1 ? " (and " + std::to_string(failures.size() - 1) + " more)" : "");
    return line;
}

MonkeyReport runMonkey(ReplayDriver& driver, const MonkeyOptions& options) {
    return Monkey(driver, options).run();
}

}  // namespace desktop
