// NACA sections made to order: the reports' form of up to a million points, and XFOIL's 245.
#include "naca_sections.h"

#include <benchmark/benchmark.h>

namespace {

void BM_NacaReportForm(benchmark::State& State) {
    const naca::TDesignation D = naca::ReadDesignation(State.range(1) ? "23112" : "2412");
    naca::TMake How;
    How.Points = static_cast<size_t>(State.range(0));
    for (auto _ : State) benchmark::DoNotOptimize(naca::MakeSection(D, How));
    State.SetItemsProcessed(State.iterations() * State.range(0));
}

void BM_NacaXfoilForm(benchmark::State& State) {
    const naca::TDesignation D = naca::ReadDesignation("23012");
    naca::TMake How;
    How.Spacing = naca::TSpacing::Xfoil;
    for (auto _ : State) benchmark::DoNotOptimize(naca::MakeSection(D, How));
}

} // namespace

// Second argument: 0 the 4-digit 2412, 1 the reflexed 5-digit 23112.
BENCHMARK(BM_NacaReportForm)
    ->Args({161, 0})
    ->Args({1000001, 0})
    ->Args({1000001, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NacaXfoilForm)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
