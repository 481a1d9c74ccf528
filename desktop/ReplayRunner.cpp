/*
 * Plays a parsed replay script against a ReplayDriver and judges its expectations. runReplay turns
 * a parse error straight into exit code 2; otherwise Run takes the commands in script order,
 * passes touches and keys to the driver and steps frames so the game can react before the next
 * command. The first script error or failed expectation ends the run and leaves its message in the
 * outcome. Expectations about sounds, host calls and captions search the whole list the driver
 * returns from events(), so they ask what has happened so far, not what the previous command
 * caused.
 */
#include "desktop/ReplayRunner.h"

#include <charconv>
#include <cmath>

namespace desktop {

namespace {

using Kind = ReplayCommand::Kind;

// Lets text from the store compare as a number: "true" counts as 1 and "false" as 0. from_chars
// refuses a leading plus, so one is skipped first, and the whole text must be used up, so "12a"
// and the empty text give nullopt.
std::optional<double> asNumber(const std::string& s) {
    std::string t = s;
    if (t == "true") return 1.0;
    if (t == "false") return 0.0;
    double v;
    const char* begin = t.data();
    if (!t.empty() && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, t.data() + t.size(), v);
    if (ec != std::errc() || ptr != t.data() + t.size() || t.empty()) return std::nullopt;
    return v;
}

bool sameNumber(double a, double b) {
    return std::fabs(a - b) <= 1e-4 * std::max(1.0, std::fabs(b));
}

bool sameFile(const std::string& logged, const std::string& wanted) {
    return logged == wanted || imageFileName(logged) == imageFileName(wanted);
}

// Holds references to the script and the driver, so both must outlive it. A step that returns
// false has already put the exit code and message into m_outcome, which is why go() can simply
// stop.
class Run {
public:
    Run(const ReplayScript& script, ReplayDriver& driver, const std::string& name)
        : m_script(script), m_driver(driver), m_name(name) {}

    ReplayOutcome go() {
        for (const ReplayCommand& cmd : m_script.commands) {
            // Set before anything can fail, because where() dereferences it.
            m_cmd = &cmd;
            // Asked between commands only, so a long wait still finishes its frames. A stop shares
            // exit code 1 with a failed expectation.
            if (m_driver.interrupted()) {
                m_outcome.exitCode = 1;
                m_outcome.message = where() + "not run: the replay was stopped";
                break;
            }
            if (!step(cmd)) break;
        }
        return m_outcome;
    }

private:
    // Commands step the game through here, so that framesRun stays in line with the frames really
    // run.
    void frame() {
        m_driver.runFrame();
        ++m_outcome.framesRun;
    }
    // Returns false so that a step can hand the result straight back and end the run.
    bool scriptError(const std::string& why) {
        m_outcome.exitCode = 2;
        m_outcome.message = where() + why;
        return false;
    }
    bool expectation(bool held, const std::string& found) {
        if (held) {
            ++m_outcome.expectsHeld;
            return true;
        }
        m_outcome.exitCode = 1;
        m_outcome.message = where() + "failed; found " + found;
        return false;
    }
    // Gives a prefix such as "a.txt:3: tap 10 20: ", with the command as it was written.
    std::string where() const {
        return m_name + ":" + std::to_string(m_cmd->line) + ": " + m_cmd->source + ": ";
    }
    bool resolve(const ReplayPoint& p, stage::Vec2* out) {
        std::string why;
        std::vector<NodeView> nodes;
        // Only image targets search the nodes; the other kinds get an empty list and save the
        // driver the work.
        if (p.kind == ReplayPoint::Kind::Image) nodes = m_driver.nodes();
        std::optional<stage::Vec2> at = resolvePoint(p, nodes, m_driver.bones(), &why);
        if (!at) return scriptError("target not found: " + why);
        *out = *at;
        return true;
    }
    bool step(const ReplayCommand& cmd) {
        stage::Vec2 a, b;
        switch (cmd.kind) {
            case Kind::Wait: {
                // Rounds to the nearest frame: at 1/60 s a wait of 0.5 runs 30 frames, while 0.008
                // comes to 0.48 and runs none.
                long frames = std::lround(cmd.seconds / m_driver.frameSeconds());
                for (long i = 0; i < frames; ++i) frame();
                return true;
            }
            case Kind::Tap:
                if (!resolve(cmd.at, &a)) return false;
                m_driver.touchDown(a);
                // The frame between down and up gives the game one step with the finger pressed;
                // without it both would arrive in the same step.
                frame();
                m_driver.touchUp(a);
                frame();
                return true;
            case Kind::Down:
                if (!resolve(cmd.at, &a)) return false;
                m_driver.touchDown(a);
                // Only down and up change this flag; rub reads it to decide whether it must press
                // and lift by itself.
                m_down = true;
                frame();
                return true;
            case Kind::Move:
                if (!resolve(cmd.at, &a)) return false;
                m_driver.touchMove(a);
                frame();
                return true;
            case Kind::Up:
                if (!resolve(cmd.at, &a)) return false;
                m_driver.touchUp(a);
                m_down = false;
                frame();
                return true;
            case Kind::Drag: {
                // Both ends are resolved before the finger goes down, so a missing target leaves
                // no touch hanging, and the end point stays fixed even if its node moves during
                // the drag.
                if (!resolve(cmd.at, &a) || !resolve(cmd.to, &b)) return false;
                m_driver.touchDown(a);
                frame();
                for (int i = 1; i <= cmd.count; ++i) {
                    // Counting from 1 makes the last move land exactly on b: a count of 4 moves to
                    // 1/4, 1/2, 3/4 and the end. With the press and the lift that takes 6 frames.
                    m_driver.touchMove(a + (b - a) * (float(i) / float(cmd.count)));
                    frame();
                }
                m_driver.touchUp(b);
                frame();
                return true;
            }
            case Kind::Rub: {
                if (!resolve(cmd.at, &a)) return false;
                // Inside a down … up the finger is already there; alone, rub puts it down itself.
                bool own = !m_down;
                if (own) {
                    m_driver.touchDown(a);
                    frame();
                }
                stage::Vec2 last = a;
                for (int i = 0; i < cmd.count; ++i) {
                    // Swings to either side of the start: at x 100 with a delta of 10 and a count
                    // of 3 the finger goes to 110, 90, 110. It is later lifted at the last of
                    // these, so the lift adds no jump.
                    last = i % 2 == 0 ? a + cmd.delta : a - cmd.delta;
                    m_driver.touchMove(last);
                    frame();
                }
                if (own) {
                    m_driver.touchUp(last);
                    frame();
                }
                return true;
            }
            case Kind::KeyBack:
                m_driver.keyBack();
                frame();
                return true;
            case Kind::Open: {
                std::string why = m_driver.openActivity(cmd.activity);
                if (!why.empty()) return scriptError(why);
                frame();
                return true;
            }
            case Kind::Shot: {
                // No frame is run here, so the picture shows the state the previous command left.
                std::string why = m_driver.shot(cmd.name);
                if (!why.empty()) return scriptError(why);
                return true;
            }
            // Expectations step no frames, so a script has to wait first for whatever takes time
            // to appear.
            case Kind::ExpectScene: {
                std::string scene = m_driver.sceneName();
                return expectation(scene == cmd.name, "scene " + (scene.empty() ? "(none)" : scene));
            }
            case Kind::ExpectPopup:
                return expectation(m_driver.hasPopup(), "no popup on " + m_driver.sceneName());
            case Kind::ExpectNoPopup:
                return expectation(!m_driver.hasPopup(), "a popup on " + m_driver.sceneName());
            case Kind::ExpectStore: {
                std::optional<std::string> stored = m_driver.storeValue(cmd.name);
                return expectation(storeValueHolds(stored, cmd.op, cmd.value, cmd.upper),
                                   stored ? cmd.name + " = " + *stored : cmd.name + " not in the store");
            }
            case Kind::ExpectPlayed: {
                bool held = soundWasStarted(m_driver.events(), cmd.name);
                return expectation(held, "no sound or music \"" + cmd.name + "\" started" + recent("sound"));
            }
            case Kind::ExpectHost: {
                bool held = hostWasCalled(m_driver.events(), cmd.name);
                return expectation(held, "no host call \"" + cmd.name + "\"" + recent("host"));
            }
            case Kind::ExpectCaption: {
                bool held = captionWasShown(m_driver.events(), cmd.name);
                return expectation(held, "no caption with \"" + cmd.name + "\"" + recent("caption"));
            }
            case Kind::ExpectVisible:
            case Kind::ExpectHidden: {
                std::vector<NodeView> nodes = m_driver.nodes();
                const NodeView* n = findVisibleNode(nodes, cmd.at.file, cmd.at.index);
                bool wantVisible = cmd.kind == Kind::ExpectVisible;
                // Describes the opposite of what was wanted, since it is read only on failure: "it
                // visible" belongs to a failed hidden.
                std::string found = n ? "it visible"
                                      : "no visible node #" + std::to_string(cmd.at.index) +
                                            " drawn with \"" + cmd.at.file + "\"";
                return expectation((n != nullptr) == wantVisible, found);
            }
        }
        return true;
    }
    // The last few events of a kind, to show what happened instead.
    std::string recent(const std::string& kind) {
        std::vector<std::string> names;
        for (const stage::LogEvent& e : m_driver.events())
            if (e.kind == kind || (kind == "sound" && e.kind == "music"))
                names.push_back(e.name + (e.detail.empty() ? "" : " " + e.detail));
        if (names.empty()) return " (none at all)";
        std::string out = " (last: ";
        // Keeps the last five: with 7 names it starts at index 2. The size test comes first
        // because the unsigned subtraction would wrap for shorter lists.
        size_t from = names.size() > 5 ? names.size() - 5 : 0;
        for (size_t i = from; i < names.size(); ++i) out += (i > from ? ", " : "") + names[i];
        return out + ")";
    }

    const ReplayScript& m_script;
    ReplayDriver& m_driver;
    std::string m_name;
    const ReplayCommand* m_cmd = nullptr;
    bool m_down = false;
    ReplayOutcome m_outcome;
};

}  // namespace

// The detail must begin with "play", so other logged events about the same file do not count as a
// start.
bool soundWasStarted(const std::vector<stage::LogEvent>& events, const std::string& file) {
    for (const stage::LogEvent& e : events)
        if ((e.kind == "sound" || e.kind == "music") && e.detail.rfind("play", 0) == 0 &&
            sameFile(e.name, file))
            return true;
    return false;
}

bool captionWasShown(const std::vector<stage::LogEvent>& events, const std::string& text) {
    for (const stage::LogEvent& e : events)
        if (e.kind == "caption" && e.name.find(text) != std::string::npos) return true;
    return false;
}

// A bare name matches whatever the argument was; with an argument the match is exact. An event
// "vibrate" with detail "200" matches "vibrate" and "vibrate 200", but not "vibrate 20".
bool hostWasCalled(const std::vector<stage::LogEvent>& events, const std::string& method) {
    for (const stage::LogEvent& e : events) {
        if (e.kind != "host") continue;
        if (e.name == method || (!e.detail.empty() && e.name + " " + e.detail == method)) return true;
    }
    return false;
}

bool storeValueHolds(const std::optional<std::string>& stored, StoreOp op, const std::string& value,
                     const std::string& upper) {
    // An absent key differs from every value, so != holds and the other comparisons fail.
    if (!stored) return op == StoreOp::NotEqual;
    std::optional<double> have = asNumber(*stored), want = asNumber(value);
    switch (op) {
        case StoreOp::Equal:
        case StoreOp::NotEqual: {
            // Compares as numbers only if both sides are numbers, so a stored "1.0" or "true"
            // equals "1"; otherwise the texts must match exactly.
            bool same = have && want ? sameNumber(*have, *want) : *stored == value;
            return op == StoreOp::Equal ? same : !same;
        }
        // The ordered comparisons fail when either side is not a number. The 1e-6 of slack keeps a
        // rounding error from failing a value that sits on the bound; both ends of a range count
        // as inside.
        case StoreOp::GreaterEqual:
            return have && want && *have >= *want - 1e-6;
        case StoreOp::LessEqual:
            return have && want && *have <= *want + 1e-6;
        case StoreOp::In: {
            std::optional<double> hi = asNumber(upper);
            return have && want && hi && *have >= *want - 1e-6 && *have <= *hi + 1e-6;
        }
    }
    return false;
}

ReplayOutcome runReplay(const ReplayScript& script, ReplayDriver& driver, const std::string& scriptName) {
    // A script with a parse error never reaches the driver, so no frame is run.
    if (!script.error.empty()) {
        ReplayOutcome out;
        out.exitCode = 2;
        out.message = scriptName + ":" + std::to_string(script.errorLine) + ": " + script.error;
        return out;
    }
    return Run(script, driver, scriptName).go();
}

}  // namespace desktop
