// The library of sections: the UIUC database's zip listed with every file's readouts, as the window's
// worker and velmora-convert --info list it (the zip read where it lies, each file inflated and measured),
// and the inflating alone. The zip is shared/corpus/uiuc/coord_seligFmt.zip beside the project, or the
// path in VELMORA_UIUC_ZIP; without it the benchmarks say so and do nothing.
#include "library.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

std::string UiucZip() {
    if (const char* Path = std::getenv("VELMORA_UIUC_ZIP")) return Path;
    return (std::filesystem::path(VELMORA_SOURCE_DIR).parent_path() / "shared/corpus/uiuc/coord_seligFmt.zip")
        .string();
}

void BM_UiucZipListed(benchmark::State& State) {
    const std::string Zip = UiucZip();
    if (!std::filesystem::exists(Zip)) {
        State.SkipWithError(("no UIUC zip at " + Zip).c_str());
        return;
    }
    const bool Measure = State.range(0) != 0;
    size_t Files = 0;
    for (auto _ : State) {
        const auto Source = library::Open(Zip);
        Files = Source->Count();
        for (size_t I = 0; I < Files; ++I) {
            const library::TFile File = Source->Read(I);
            if (Measure)
                benchmark::DoNotOptimize(library::ReadEntry(File, library::ReadAsFor(File.Name)));
            else
                benchmark::DoNotOptimize(File.Bytes.data());
        }
    }
    State.SetItemsProcessed(static_cast<int64_t>(State.iterations() * Files));
}

} // namespace

// 1: each file read and measured (the table's rows); 0: the archive's directory and the inflating only.
BENCHMARK(BM_UiucZipListed)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
