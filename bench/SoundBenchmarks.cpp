#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "bench/BenchRuntime.h"
#include "bench/Benchmarks.h"
#include "desktop/SdlAudioBackend.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/runtime/Director.h"

#ifdef NUVELORIMA_HAVE_GAME
#include "app/Globals.h"
#include "menus/ActivityRegistry.h"
#endif

namespace bench {

namespace {

// Sounds of every length the game plays: a sparkle, short and long spoken
// lines, the prayer and the story.
const char* const kSounds[] = {
    "tap sparkle 1.mp3",
    "Turn on the tap.mp3",
    "Put the trash into dustbin.mp3",
    "Tap on the toy and put them back on the matching shadow shown in the rack.mp3",
    "bed time prayer.mp3",
    "duckling story.mp3",
};

std::unique_ptr<desktop::SdlAudioBackend> openDevice(benchmark::State& state, size_t cacheBytes) {
    // No sound card needed: the dummy device plays into nothing, in real time.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string why;
    std::unique_ptr<desktop::SdlAudioBackend> audio = desktop::SdlAudioBackend::open(&why, cacheBytes);
    if (!audio) state.SkipWithError(why.c_str());
    return audio;
}

std::string pathOf(benchmark::State& state, const char* name) {
    std::string path = stage::FileUtils::instance().fullPathForFilename(name);
    if (path.empty()) state.SkipWithError((std::string(name) + " not found").c_str());
    return path;
}

// What the frame that starts a sound pays on the main thread: the play, and
// the length the captions ask for at once. `cached`: played before, so a short
// sound is decoded already; otherwise nothing is kept (a first play each time).
void startSound(benchmark::State& state, const char* name, bool cached) {
    std::unique_ptr<desktop::SdlAudioBackend> audio =
        openDevice(state, cached ? desktop::SdlAudioBackend::kCacheBytes : 0);
    const std::string path = pathOf(state, name);
    if (!audio || path.empty()) return;
    if (cached) audio->stopEffect(audio->playEffect(path, false, 1, 0, 1));
    bool streamed = false;
    for (auto _ : state) {
        int handle = audio->playEffect(path, false, 1, 0, 1);
        benchmark::DoNotOptimize(audio->soundSeconds(path));
        state.PauseTiming();
        streamed = audio->isStreamed(handle);
        audio->stopEffect(handle);
        state.ResumeTiming();
    }
    state.SetLabel(streamed ? "streamed" : "decoded whole");
    state.counters["seconds"] = audio->soundSeconds(path);
}

// The whole-file decode SDL_mixer does in Mix_LoadWAV: what every first play
// cost before long sounds were streamed and short ones decoded by us.
void mixerWholeDecode(benchmark::State& state, const char* name) {
    std::unique_ptr<desktop::SdlAudioBackend> audio = openDevice(state, 0);
    const std::string path = pathOf(state, name);
    if (!audio || path.empty()) return;
    size_t bytes = 0;
    for (auto _ : state) {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            state.SkipWithError(Mix_GetError());
            break;
        }
        bytes = chunk->alen;
        Mix_FreeChunk(chunk);
    }
    state.counters["decodedMB"] = double(bytes) / 1e6;
}

#ifdef NUVELORIMA_HAVE_GAME
// Story time as the child hears it, with the SDL_mixer backend: the activity
// opened, then its first three seconds frame by frame (the narration starts
// 2.2 s in). `start_ms` is the worst frame from 2 to 2.5 s, `worst_ms` the
// worst after the entry frame. Nothing is decoded before: a fresh backend.
void storyTimeFrames(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    double startMs = 0, worstMs = 0;
    for (auto _ : state) {
        std::unique_ptr<desktop::SdlAudioBackend> audio =
            openDevice(state, desktop::SdlAudioBackend::kCacheBytes);
        if (!audio) return;
        stage::AudioEngine::instance().setBackend(std::move(audio));
        LevelSelection = 35;
        showScene(activityFactory(35)());
        stage::Director* director = stage::Director::getInstance();
        for (int frame = 1; frame <= 180; ++frame) {
            Clock::time_point t = Clock::now();
            director->mainLoop(kFrame);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t).count();
            worstMs = std::max(worstMs, ms);
            if (frame >= 120 && frame <= 150) startMs = std::max(startMs, ms);
        }
        stage::AudioEngine::instance().setBackend(nullptr);
    }
    state.counters["start_ms"] = startMs;
    state.counters["worst_ms"] = worstMs;
}
#endif

}  // namespace

void registerSoundBenchmarks() {
#ifdef NUVELORIMA_HAVE_GAME
    if (activityFactory(35))
        benchmark::RegisterBenchmark("Sound/StoryTime/frames", storyTimeFrames)
            ->Unit(benchmark::kMillisecond);
#endif
    for (const char* name : kSounds) {
        const std::string n = name;
        benchmark::RegisterBenchmark(("Sound/start/first/" + n).c_str(), [name](benchmark::State& s) {
            startSound(s, name, false);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Sound/start/again/" + n).c_str(), [name](benchmark::State& s) {
            startSound(s, name, true);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Sound/mixerWholeDecode/" + n).c_str(), [name](benchmark::State& s) {
            mixerWholeDecode(s, name);
        })->Unit(benchmark::kMillisecond);
    }
}

}  // namespace bench
