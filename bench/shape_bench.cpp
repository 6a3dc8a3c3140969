// Speed of the shape readouts and edits: each on a 200-point section (a builder's usual file), and the
// readouts and repanel of a section of 1,000,000 points.
#include "edits.h"
#include "readouts.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

// A NACA 2412 section with Count points on cosine spacing, a trailing edge 0.25 % thick.
TProf Naca2412(int Count) {
    TProf P;
    P.Name = "NACA 2412";
    const double M = 0.02, Pp = 0.4, T = 0.12;
    const int Half = Count / 2;
    for (int I = 0; I < Count; ++I) {
        const bool Upper = I < Half;
        const double Beta = std::numbers::pi * (Upper ? static_cast<double>(Half - I) / Half
                                                      : static_cast<double>(I - Half) / (Count - Half));
        const double X = 0.5 * (1 - std::cos(Beta));
        const double Yt = 5 * T *
                          (0.2969 * std::sqrt(X) - 0.1260 * X - 0.3516 * X * X + 0.2843 * X * X * X -
                           0.1015 * X * X * X * X);
        const double Yc = X < Pp ? M / (Pp * Pp) * (2 * Pp * X - X * X)
                                 : M / ((1 - Pp) * (1 - Pp)) * ((1 - 2 * Pp) + 2 * Pp * X - X * X);
        P.Points.push_back({X, Yc + (Upper ? Yt : -Yt), 0});
    }
    return P;
}

const TProf& Section(int Count) {
    static const TProf Small = Naca2412(200), Large = Naca2412(1000000);
    return Count == 200 ? Small : Large;
}

const shape::TReportScale At{180, TUnit::Millimetre};

void BM_Readouts(benchmark::State& State) {
    const TProf& P = Section(static_cast<int>(State.range(0)));
    for (auto _ : State) benchmark::DoNotOptimize(shape::Measure(P));
}

template <typename TEdit> void Edit(benchmark::State& State, TEdit Make) {
    const TProf& P = Section(static_cast<int>(State.range(0)));
    for (auto _ : State) benchmark::DoNotOptimize(Make(P));
}

void BM_Normalise(benchmark::State& State) {
    Edit(State, [](const TProf& P) { return shape::Normalise(P); });
}
void BM_TrailingEdge(benchmark::State& State) {
    Edit(State, [](const TProf& P) { return shape::SetTrailingEdge(P, 0.5 / 180, 0.8, At); });
}
void BM_Repanel(benchmark::State& State) {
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
BENCHMARK(BM_Repanel)
    ->Args({200, 161})
    ->Args({1000000, 161})
    ->Args({1000000, 1000001})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Thickness)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rotate)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Flip)->Arg(200)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
