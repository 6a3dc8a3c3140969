// Speed of the core on a large section: reading a Selig file of 1,000,000 points and writing it as DXF
// lines, DXF polyline and Selig; and every workshop format through SaveAs, for a 200-point section and
// for the 1,000,000 points. The file is made once in a temporary folder.
#include "format.h"
#include "load.h"
#include "naca.h"
#include "profile_unit.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr int PointCount = 1000000;

struct Files {
    Files() {
        Dir = fs::temp_directory_path() / "velmora-bench";
        fs::create_directories(Dir);
        Source = (Dir / "naca2412-1m.dat").string();
        std::string Saved;
        Naca2412(PointCount).SaveSelig(Source, Saved);
    }
    ~Files() { fs::remove_all(Dir); }
    fs::path Dir;
    std::string Source;
};

Files& TheFiles() {
    static Files F;
    return F;
}

void BM_LoadSelig(benchmark::State& State) {
    const std::string& Source = TheFiles().Source;
    for (auto _ : State) {
        TProf P;
        P.LoadSelig(Source);
        benchmark::DoNotOptimize(P.Points.data());
    }
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) *
                            static_cast<int64_t>(fs::file_size(Source)));
}

void Save(benchmark::State& State, bool Polyline, bool Dxf) {
    TProf P;
    P.LoadSelig(TheFiles().Source);
    const std::string Target =
        (TheFiles().Dir / (Dxf ? (Polyline ? "poly.dxf" : "lines.dxf") : "out.dat")).string();
    std::string Saved;
    for (auto _ : State) {
        if (Dxf)
            P.SaveDXF(Target, Polyline, 10, 20, 0, 300, Saved);
        else
            P.SaveSelig(Target, Saved);
    }
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) *
                            static_cast<int64_t>(fs::file_size(Saved)));
}

// Two gigabytes of NUL bytes (a sparse file) read by content: refused from the first block.
void BM_ReadBinaryByContent(benchmark::State& State) {
    const std::string Path = (TheFiles().Dir / "nul.bin").string();
    { std::ofstream(Path, std::ios::binary); }
    fs::resize_file(Path, std::uintmax_t{2} << 30);
    for (auto _ : State) {
        TProf P;
        try {
            LoadProfileFile(P, Path, TReadAs::Auto);
        } catch (const EProfileError& E) {
            benchmark::DoNotOptimize(E.Message());
        }
    }
    fs::remove(Path);
}

// A name line, two points and then State.range(0) megabytes of NUL bytes, read by its extension as a
// Selig file: the NUL bytes are one token, a line that gives no point, and the two points are read.
void BM_ReadNulTailByExtension(benchmark::State& State) {
    const std::string Path = (TheFiles().Dir / "nul.dat").string();
    {
        std::ofstream Out(Path, std::ios::binary);
        Out << "name\n1 0\n0 0\n";
    }
    const auto Size = static_cast<std::uintmax_t>(State.range(0)) << 20;
    fs::resize_file(Path, Size);
    for (auto _ : State) {
        TProf P;
        LoadProfileFile(P, Path, TReadAs::ByExtension);
        benchmark::DoNotOptimize(P.Points.data());
    }
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(Size));
    fs::remove(Path);
}

void BM_SaveDxfLines(benchmark::State& State) {
    Save(State, false, true);
}
void BM_SaveDxfPolyline(benchmark::State& State) {
    Save(State, true, true);
}
void BM_SaveSelig(benchmark::State& State) {
    Save(State, false, false);
}

// SaveAs in a format, for a section of State.range(0) points placed as a 300 mm rib.
void BM_SaveAs(benchmark::State& State, TFormat Format, TDxfEntity Entity) {
    const TProf P = Naca2412(static_cast<int>(State.range(0)));
    TDrawingOptions Options{10, 20, 0, 300, Entity, TUnit::Millimetre, TPage::A4};
    const std::string Target = (TheFiles().Dir / "workshop").string();
    std::string Saved;
    for (auto _ : State) SaveAs(P, Format, Target, Options, Saved);
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) *
                            static_cast<int64_t>(fs::file_size(Saved)));
}

} // namespace

BENCHMARK_CAPTURE(BM_SaveAs, DxfLines, TFormat::Dxf, TDxfEntity::Lines)
    ->Arg(200)
    ->Arg(PointCount)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveAs, DxfLwPolyline, TFormat::Dxf, TDxfEntity::LwPolyline)
    ->Arg(200)
    ->Arg(PointCount)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveAs, DxfSpline, TFormat::Dxf, TDxfEntity::Spline)
    ->Arg(200)
    ->Arg(PointCount)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveAs, Svg, TFormat::Svg, TDxfEntity::Polyline)
    ->Arg(200)
    ->Arg(PointCount)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveAs, Pdf, TFormat::Pdf, TDxfEntity::Polyline)
    ->Arg(200)
    ->Arg(PointCount)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveAs, Csv, TFormat::Csv, TDxfEntity::Polyline)
    ->Arg(200)
    ->Arg(PointCount)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSelig)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBinaryByContent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadNulTailByExtension)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveDxfLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveDxfPolyline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveSelig)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
