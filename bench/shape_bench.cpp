// Speed of the shape readouts and edits: each on a 200-point section (a builder's usual file), and the
// readouts and repanel of a section of 1,000,000 points.
#include "edits.h"
#include "naca.h"
#include "readouts.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

// Both sections are made at the first call, whichever count is asked for, and then shared. A count
// other than 200 gives the large one.
const TProf& Section(int Count) {
    static const TProf Small = Naca2412(200), Large = Naca2412(1000000);
    return Count == 200 ? Small : Large;
}

// The chord at which the edits word the lengths in their reports.
const shape::TReportScale At{180, TUnit::Millimetre};

void BM_Readouts(benchmark::State& State) {
    const TProf& P = Section(static_cast<int>(State.range(0)));
    for (auto _ : State) benchmark::DoNotOptimize(shape::Measure(P));
}

// Times one edit. Make takes the shared section as const and returns a new one, so every round
// starts from the same points.
template <typename TEdit> void Edit(benchmark::State& State, TEdit Make) {
    const TProf& P = Section(static_cast<int>(State.range(0)));
    for (auto _ : State) benchmark::DoNotOptimize(Make(P));
}

void BM_Normalise(benchmark::State& State) {
    Edit(State, [](const TProf& P) { return shape::Normalise(P); });
}
void BM_TrailingEdge(benchmark::State& State) {
    // 0.5 mm at a chord of 180 mm, as a fraction of the chord: about 0.0028.
    Edit(State, [](const TProf& P) { return shape::SetTrailingEdge(P, 0.5 / 180, 0.8, At); });
}
void BM_Repanel(benchmark::State& State) {
    // State is captured for its second argument, the number of points wanted.
    Edit(State, [&](const TProf& P) { return shape::Repanel(P, static_cast<size_t>(State.range(1)), At); });
}
void BM_Thickness(benchmark::State& State) {
    Edit(State, [](const TProf& P) { return shape::SetThickness(P, 0.09); });
}
void BM_Rotate(benchmark::State& State) {
    Edit(State, [](const TProf& P) { return shape::Rotate(P, 3, 0.25); });
}
void BM_Flip(benchmark::State& State) {
    Edit(State, [](const TProf& P) { return shape::Flip(P); });
}

} // namespace

BENCHMARK(BM_Readouts)->Arg(200)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Normalise)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrailingEdge)->Arg(200)->Unit(benchmark::kMicrosecond);
// Pairs of section size and new point count: thinning a small and a huge section, and keeping a
// huge one huge.
BENCHMARK(BM_Repanel)
    ->Args({200, 161})
    ->Args({1000000, 161})
    ->Args({1000000, 1000001})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Thickness)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rotate)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Flip)->Arg(200)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
