#pragma once
// What every benchmark program shares: CI runs each once with
// VESK_BENCH_SMOKE set, on tiny sizes, only to see that it still runs.

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace vesk::bench {

inline bool smoke() {
    return std::getenv("VESK_BENCH_SMOKE") != nullptr;
}

// Seconds each benchmark runs for.
inline double minTime() {
    return smoke() ? 0.01 : 0.5;
}

// Runs the benchmarks the command line picks; 1 when it holds an argument nobody understands.
inline int runBenchmarks(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace vesk::bench
