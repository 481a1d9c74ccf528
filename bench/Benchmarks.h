#pragma once

namespace bench {

// Each adds its benchmarks to Google Benchmark's list, in the order they run.
// The engine frame and draw list of the sprite field.
void registerEngineBenchmarks();
// One 768 × 1024 frame of the sprite field through the program's off-screen
// renderers: SDL's OpenGL renderer on the offscreen (EGL) driver, and SDL's
// software renderer.
void registerRenderBenchmarks();
// Creation and frame cost of the main screen, the level screen and every
// registered activity (needs the game linked in and launched).
void registerSceneBenchmarks();

}  // namespace bench
