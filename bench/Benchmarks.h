#pragma once
#include <functional>
#include <string>

namespace stage {
class Scene;
}

namespace bench {

using SceneMaker = std::function<stage::Scene*()>;

// Each adds its benchmarks to Google Benchmark's list, in the order they run.
// The engine frame and draw list of the sprite field (SpriteField.h).
void registerEngineBenchmarks();
// One 768 × 1024 frame of the sprite field through the program's off-screen
// renderers: SDL's OpenGL renderer on the offscreen (EGL) driver, and SDL's
// software renderer.
void registerRenderBenchmarks();
// The sprite field at 300, 1,000 and 3,000 sprites on the off-screen OpenGL
// renderer: with shared texture pages, with a texture per picture, and beside
// the least a renderer could do (one page, one prepared call).
void registerSpriteFieldBenchmarks();
// The same for another scene ("Render/<sceneName>/..."); `withReadback` adds the
// screenshot variants (the whole frame read back).
void addRenderBenchmarks(const std::string& sceneName, const SceneMaker& make, bool withReadback);
// A character built like a real one (CharacterRig.h): its update and draw
// list, and the render of three of them.
void registerCharacterBenchmarks();
// Creation and frame cost of the main screen, the level screen and every
// registered activity (needs the game linked in and launched), and the render
// of the main screen.
void registerSceneBenchmarks();
// The main thread's cost of starting a sound through the SDL_mixer backend
// (dummy device): first plays and replays of sounds short and long, beside
// SDL_mixer's own whole-file decode.
void registerSoundBenchmarks();
// The first frame of every scene with cold caches: nothing decoded, nothing
// on the GPU (decode, upload and render counted), with pictures decoded ahead
// on worker threads and, for comparison, on demand.
void registerColdSceneBenchmarks();

}  // namespace bench
