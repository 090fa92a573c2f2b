#pragma once
// What every benchmark program shares: CI runs each once with
// VESK_BENCH_SMOKE set, on tiny sizes, only to see that it still runs.

#include <cstdlib>

namespace vesk::bench {

inline bool smoke() {
    return std::getenv("VESK_BENCH_SMOKE") != nullptr;
}

// Seconds each benchmark runs for.
inline double minTime() {
    return smoke() ? 0.01 : 0.5;
}

}  // namespace vesk::bench
