#include <benchmark/benchmark.h>

#include "bench/BenchRuntime.h"
#include "bench/Benchmarks.h"
#include "bench/SpriteField.h"
#include "engine/actions/ActionManager.h"
#include "engine/runtime/Director.h"

namespace bench {

namespace {

void reportField(benchmark::State& state, const SpriteFieldCounts& counts) {
    stage::Director* director = stage::Director::getInstance();
    state.counters["sprites"] = counts.sprites;
    state.counters["actions"] = double(director->getActionManager()->getNumberOfRunningActions());
    state.counters["skeletons"] = counts.skeletons;
    state.counters["quads"] = double(director->getDrawList().size());
    if (counts.skeletons == 0) state.SetLabel("Kiroan skeleton missing");
}

// One whole frame: timers, updates, actions (the skeleton's pose among them),
// the draw list, the pool drain. No renderer is set, as in a headless run.
void engineFrame(benchmark::State& state) {
    SpriteFieldCounts counts;
    showScene(createSpriteField(&counts));
    runFor(0.5f);
    stage::Director* director = stage::Director::getInstance();
    for (auto _ : state) director->mainLoop(kFrame);
    reportField(state, counts);
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The draw list alone, for the share of the frame it takes.
void drawList(benchmark::State& state) {
    SpriteFieldCounts counts;
    showScene(createSpriteField(&counts));
    runFor(0.5f);
    stage::Director* director = stage::Director::getInstance();
    for (auto _ : state) {
        director->buildDrawList();
        benchmark::DoNotOptimize(director->getDrawList().size());
    }
    reportField(state, counts);
}

}  // namespace

void registerEngineBenchmarks() {
    benchmark::RegisterBenchmark("Engine/SpriteField/frame", engineFrame)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Engine/SpriteField/drawList", drawList)->Unit(benchmark::kMicrosecond);
}

}  // namespace bench
