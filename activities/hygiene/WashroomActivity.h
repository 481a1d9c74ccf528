#pragma once
#include <functional>
#include <memory>

class Hand_wash_view;

// The rules of one activity played in the washroom: its tools, steps,
// thresholds and ending. The washroom (Hand_wash_view) builds the room, the
// character and the shared mechanics, then hands the activity its touches
// once the standard head of each handler has let them through. Each activity
// lives in its own source file and registers itself with
// WashroomActivityRegistration, so activities never share a file.
class WashroomActivity {
public:
    explicit WashroomActivity(Hand_wash_view& view) : view(view) {}
    virtual ~WashroomActivity() = default;
    WashroomActivity(const WashroomActivity&) = delete;
    WashroomActivity& operator=(const WashroomActivity&) = delete;

    // Builds the activity's tools on top of the common washroom.
    virtual void Create_Play_Area() = 0;
    // The opening line, 1 s after entry.
    virtual void Start_Vocal() = 0;
    // Touch rules; the touch point is view.touchPoint (the washroom's coordinates).
    virtual void touchBegan() {}
    virtual void touchMoved() {}
    virtual void touchEnded() {}
    // The fourth of the idle animations: "Lookaround" everywhere but nose cleaning.
    virtual const char* idleLookAnimation() const { return "Lookaround"; }
    // The scene is leaving the screen: stop whatever would outlive it.
    virtual void sceneExit() {}

protected:
    Hand_wash_view& view;
};

using WashroomActivityFactory = std::function<std::unique_ptr<WashroomActivity>(Hand_wash_view&)>;

// Registration of an activity's rules under its washroom activity number
// (1 to 6), from a static object in the activity's own source file; the
// level screen's number (LevelSelection) then opens the washroom.
struct WashroomActivityRegistration {
    WashroomActivityRegistration(int levelNumber, int activityNumber, WashroomActivityFactory factory);
};

// The rules registered for a washroom activity number, or an empty function.
WashroomActivityFactory washroomActivityFactory(int activityNumber);
