/*
 * Measures what one generated character costs per frame: posing it, building its draw list, or
 * both. The three variants share one function and differ only in the Part they pass, and a render
 * of three characters is registered beside them.
 */
#include <benchmark/benchmark.h>

#include "bench/BenchRuntime.h"
#include "bench/Benchmarks.h"
#include "bench/CharacterRig.h"
#include "engine/render/DrawList.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace bench {

namespace {

enum class Part { Update, DrawList, Both };

// One character's frame: advancing and posing (animation, IK, bones), its
// draw list (every weighted vertex placed), or both.
void characterFrame(benchmark::State& state, Part part) {
    CharacterCounts counts;
    stage::SkeletonAnimation* character =
        stage::SkeletonAnimation::createWithData(makeCharacterData(&counts));
    // No scene holds the character, so this function takes its own reference and gives it back on
    // both ways out.
    character->retain();
    // Character data that failed to parse comes back without an error, so a missing walk is where
    // that shows.
    if (!character->setAnimation(0, "walk", true)) {
        state.SkipWithError("the character has no walk");
        character->release();
        return;
    }
    stage::DrawList list;
    const stage::AffineTransform toWorld{1, 0, 0, 1, 384, 200};
    for (auto _ : state) {
        // When only the draw list is timed, the pose never advances, so each pass draws the same
        // one.
        if (part != Part::DrawList) character->update(kFrame);
        if (part != Part::Update) {
            // Cleared on each pass, so the list doesn't grow and "items" reports a single frame;
            // it stays 0 for the update variant.
            list.clear();
            character->draw(list, toWorld, 255);
            benchmark::DoNotOptimize(list.size());
        }
    }
    state.counters["bones"] = counts.bones;
    state.counters["meshes"] = counts.meshes;
    state.counters["vertices"] = counts.vertices;
    state.counters["triangles"] = counts.triangles;
    state.counters["ik"] = counts.ik;
    state.counters["clips"] = counts.clips;
    state.counters["items"] = double(list.size());
    character->release();
}

}  // namespace

void registerCharacterBenchmarks() {
    benchmark::RegisterBenchmark("Engine/Character/update", characterFrame, Part::Update)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Engine/Character/drawList", characterFrame, Part::DrawList)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Engine/Character/update+drawList", characterFrame, Part::Both)
        ->Unit(benchmark::kMicrosecond);
    addRenderBenchmarks(
        "ThreeCharacters", [] { return createThreeCharacters(); }, false);
}

}  // namespace bench
