#pragma once
#include <functional>

#include "engine/runtime/Application.h"

namespace stage {
class Scene;
}

// The game's application delegate: the engine calls its four hooks when the
// rendering surface is about to be made, when it is ready, and when the game
// goes to the background and comes back.
class AppDelegate : public stage::Application {
public:
    AppDelegate();
    ~AppDelegate() override;

    void initGLContextAttrs() override;
    // The launch: persisted launch keys, analytics, layout globals, design
    // resolution, then the first scene. Always true.
    bool applicationDidFinishLaunching() override;
    // Pauses the director and mutes music and effects (they keep their places).
    void applicationDidEnterBackground() override;
    // Resumes the director and gives back the volumes the main screen's switches allow.
    void applicationWillEnterForeground() override;
};

// The first scene of every launch. The menus set it to the splash; while it
// is empty (or gives nothing) the launch runs an empty scene.
extern std::function<stage::Scene*()> firstSceneFactory;

// The native entry: the platform calls it once when the game is loaded. It logs
// under "main", makes the application delegate and keeps it in a static
// holder, destroying a delegate held from before. Returns the new delegate.
AppDelegate* nuvelorimaNativeInit();

// What the desktop program calls to start the game: the native entry, the
// context attributes and the launch, in that order. Returns the launch's result.
bool nuvelorimaStartGame();
