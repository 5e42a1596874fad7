// Baseline figures for the money rounding and the amount-in-words routine.
#include <benchmark/benchmark.h>

#include "core/AmountInWords.h"
#include "platform/base/Rounding.h"

// Steps x by 1.37 from 0.5 so the fractional part keeps changing, and wraps back to 0.5 once x
// passes 1e9.
static void BM_RoundHalfAway(benchmark::State& state) {
    long double x = 0.5L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dv::RoundHalfAway(x));
        x += 1.37L;
        if (x > 1e9L) x = 0.5L;
    }
}
BENCHMARK(BM_RoundHalfAway);

// A multiply-add spreads n over many magnitudes; any negative result is folded back to a positive
// value below 2,000,000,000.
static void BM_AmountInWords(benchmark::State& state) {
    std::int32_t n = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dv::AmountInWords(n));
        n = n * 7 + 12345;
        if (n < 0) n = -n % 2000000000;
    }
}
BENCHMARK(BM_AmountInWords);

BENCHMARK_MAIN();
