#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/BenchRuntime.h"
#include "bench/Benchmarks.h"

// nuvelorima_bench [Google Benchmark options]: the engine frame, the render
// of one frame and each game scene, in the headless program's runtime.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    bench::BenchRuntime runtime;
    std::string why;
    if (!runtime.start(&why)) {
        std::fprintf(stderr, "nuvelorima_bench: %s\n", why.c_str());
        return 1;
    }
    bench::registerEngineBenchmarks();
    bench::registerRenderBenchmarks();
    bench::registerSpriteFieldBenchmarks();
    bench::registerCharacterBenchmarks();
    bench::registerSceneBenchmarks();
    bench::registerSoundBenchmarks();
    bench::registerColdSceneBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    runtime.shutDown();
    return 0;
}
