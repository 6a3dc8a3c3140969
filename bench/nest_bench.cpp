// Speed of nesting a rib set onto balsa sheets: the 40 ribs for the building board of the README (sheeting,
// two spars, both stocks, two jig tabs, round holes) from real sections (Clark Y at the root, Eppler 387 at
// the tip, from the shared corpus beside the project), both wing halves (two copies), on 100 x 1000 mm with
// a gap of 2 mm; the sheets and the cover as counters.
#include "nest.h"
#include "ribparts.h"
#include "ribset.h"

#include <benchmark/benchmark.h>

#include <cmath>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;

void BM_NestBoardRibs(benchmark::State& State) {
    const fs::path Corpus = fs::path(VELMORA_SOURCE_DIR).parent_path() / "shared" / "corpus" / "selig";
    if (!fs::exists(Corpus / "clarky.dat") || !fs::exists(Corpus / "e387.dat")) {
        State.SkipWithError("no shared corpus beside the project");
        return;
    }
    const fs::path Dir =
        fs::temp_directory_path() / ("velmora-nest-bench-" + std::to_string(std::random_device()()));
    fs::create_directories(Dir);
    std::ofstream((Dir / "board.toml").string())
        << "root = \"" << (Corpus / "clarky.dat").string() << "\"\ntip = \"" << (Corpus / "e387.dat").string()
        << "\"\nhalf_span = 800\nribs = " << State.range(0)
        << "\nroot_chord = 240\ntip_chord = 160\nwashout = 3\nsweep = 30\nsheeting_top = 1.5\n"
           "sheeting_bottom = 1.5\nte_stock = 12\nle_stock = { width = 3, height = 2 }\n"
           "[[notch]]\nat = 25\nwidth = 6\ndepth = 5\nside = \"top\"\n"
           "[[notch]]\nat = 55\nwidth = 6\ndepth = 5\nside = \"bottom\"\n"
           "[holes]\nfrom = 10\nto = 80\nweb = 3\nmin_size = 4\n[tabs]\nat = [8, 80]\nwidth = 6\nclearance = "
           "3\n";
    const ribs::TRibSet Set = ribs::ReadRibSet((Dir / "board.toml").string());
    std::vector<std::string> Notes;
    const std::vector<nest::TPart> Parts = nest::RibParts(Set, ribs::MakeRibs(Set, Notes));
    fs::remove_all(Dir);
    nest::TSheet Sheet;
    Sheet.Width = 100;
    Sheet.Length = 1000;
    Sheet.Gap = 2;
    Sheet.Copies = static_cast<int>(State.range(1));
    nest::TLayout Layout;
    for (auto _ : State) Layout = nest::Nest(Parts, Sheet);
    double Cover = 0;
    for (const double C : Layout.Cover) Cover += C;
    State.counters["sheets"] = static_cast<double>(Layout.Sheets);
    State.counters["cover"] = Cover / static_cast<double>(Layout.Sheets);
    State.counters["bound"] = Layout.LowerBound;
    State.counters["work"] = nest::NestWork(Parts, Sheet);
}
BENCHMARK(BM_NestBoardRibs)->Args({40, 2})->Args({40, 1})->Args({12, 2})->Unit(benchmark::kMillisecond);

// The worst sets within the bounds, each nested once (or refused from its numbers): what a typo or a set at
// the limits costs.
//   0: 2,000 squares of 40 points on one large sheet: as many parts as a set may have, all on one sheet.
//   1: 400 strips each as long as the sheet: a sheet each, every one looked at for every strip.
//   2: 20 rings of 5,000 points: many points on few parts.
//   3: 4,000 squares: more parts than a set may have, refused.
void BM_NestWorst(benchmark::State& State) {
    const int Kind = static_cast<int>(State.range(0));
    nest::TSheet Sheet;
    Sheet.Width = Kind == 1 ? 100 : 2000;
    Sheet.Length = Kind == 1 ? 1000 : 2000;
    Sheet.Gap = 1;
    std::vector<nest::TPart> Parts;
    const size_t Count = Kind == 0 ? 2000 : Kind == 1 ? 400 : Kind == 2 ? 20 : 4000;
    for (size_t I = 0; I < Count; ++I) {
        nest::TPart P;
        P.Name = "Rippe " + std::to_string(I + 1);
        if (Kind == 1) {
            P.Outline = {{0, 0}, {990, 0}, {990, 90}, {0, 90}};
        } else {
            const size_t N = Kind == 2 ? 5000 : 40;
            const double R = Kind == 2 ? 100 : 10;
            for (size_t K = 0; K < N; ++K) {
                const double A = 6.283185307179586 * static_cast<double>(K) / static_cast<double>(N);
                P.Outline.push_back({R * std::cos(A), R * std::sin(A)});
            }
        }
        Parts.push_back(std::move(P));
    }
    std::string Outcome;
    for (auto _ : State) {
        try {
            const nest::TLayout Layout = nest::Nest(Parts, Sheet);
            Outcome = std::to_string(Layout.Sheets) + " sheets";
        } catch (const EProfileError& E) {
            Outcome = E.what();
        }
    }
    State.SetLabel(Outcome.substr(0, 60));
    State.counters["work"] = nest::NestWork(Parts, Sheet);
}
BENCHMARK(BM_NestWorst)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
