#pragma once
#include <optional>
#include <string>
#include <vector>

#include "desktop/NodeTargets.h"
#include "desktop/ReplayScript.h"
#include "engine/core/EventLog.h"

namespace desktop {

// What a replay drives and reads: the running program (or a fake in tests).
class ReplayDriver {
public:
    virtual ~ReplayDriver() = default;
    virtual void runFrame() = 0;  // one fixed step of game time
    virtual double frameSeconds() const { return 1.0 / 60.0; }
    // Touches in window design units, through the same path as the mouse.
    virtual void touchDown(stage::Vec2 p) = 0;
    virtual void touchMove(stage::Vec2 p) = 0;
    virtual void touchUp(stage::Vec2 p) = 0;
    virtual void keyBack() = 0;
    // Sets the current activity and starts its scene; an error text when it cannot.
    virtual std::string openActivity(int number) = 0;
    // The scenes without an activity number, by name, and starting one of them
    // (LevelSelection 0); an error text when it cannot.
    virtual std::vector<std::string> namedScenes() { return {}; }
    virtual std::string openNamedScene(const std::string& name) { return "no scene named " + name; }
    // Writes a screenshot of the current frame; an error text when it cannot.
    virtual std::string shot(const std::string& fileName) = 0;
    // Name of the running scene's main layer.
    virtual std::string sceneName() = 0;
    virtual bool hasPopup() = 0;
    // The stored value as text ("1", "0.91", "true", "Monday"); nullopt when the key is absent.
    virtual std::optional<std::string> storeValue(const std::string& key) = 0;
    virtual const std::vector<stage::LogEvent>& events() = 0;
    virtual std::vector<NodeView> nodes() = 0;
    virtual BoneLocator* bones() { return nullptr; }
    // The person watching closed the window: the rest of the script is not run.
    virtual bool interrupted() { return false; }
};

struct ReplayOutcome {
    int exitCode = 0;     // 0 every expect held, 1 an expect failed, 2 script error
    std::string message;  // "FILE:LINE: what happened" when not 0
    int expectsHeld = 0;
    int framesRun = 0;
};

ReplayOutcome runReplay(const ReplayScript& script, ReplayDriver& driver, const std::string& scriptName);

// `expect played FILE`: a sound effect or music with that file name has been started.
bool soundWasStarted(const std::vector<stage::LogEvent>& events, const std::string& file);
// `expect host METHOD`: a host call of that method (or "method argument") has been made.
bool hostWasCalled(const std::vector<stage::LogEvent>& events, const std::string& method);
// Whether a caption holding `text` has been shown (pages are logged with their line breaks as spaces).
bool captionWasShown(const std::vector<stage::LogEvent>& events, const std::string& text);
// `expect store`: compares a stored value; `found` is what the store held, for messages.
bool storeValueHolds(const std::optional<std::string>& stored, StoreOp op, const std::string& value,
                     const std::string& upper);

}  // namespace desktop
