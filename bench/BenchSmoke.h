#pragma once
// The smoke run (PP_BENCH_SMOKE=1, in CI): every benchmark once at its
// smallest size, one iteration and one repetition, so one that crashes,
// fails or hangs is found; no time is judged. Registrations take their
// counts and sizes through these, and a measured run keeps its own.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace benchsmoke {

inline bool IsSmokeRun()
{
    static const bool on = [] {
        const char* value = std::getenv("PP_BENCH_SMOKE");
        return value && *value && std::string_view(value) != "0";
    }();
    return on;
}

// ACount (iterations, repetitions), or one in the smoke run.
inline int Count(int ACount)
{
    return IsSmokeRun() ? 1 : ACount;
}

// ASeconds of minimum time, or as little as one iteration takes in the smoke run.
inline double Seconds(double ASeconds)
{
    return IsSmokeRun() ? 1e-9 : ASeconds;
}

// ARows rows (texts, goods, pages, orders: any size a benchmark works
// through), or a thousandth of them, at least AMin, in the smoke run, so the
// whole smoke run takes seconds even unoptimised.
inline int Rows(int ARows, int AMin = 1)
{
    return IsSmokeRun() ? std::min(ARows, std::max(AMin, ARows / 1000)) : ARows;
}

// Every size as the first argument; in the smoke run only the smallest, cut
// as Rows cuts it.
template <int... ASizes> void Sizes(benchmark::internal::Benchmark* ABench)
{
    if (IsSmokeRun())
        ABench->Arg(Rows(std::min({ASizes...})));
    else
        (ABench->Arg(ASizes), ...);
}

} // namespace benchsmoke
