// Speed of nesting a rib set onto balsa sheets: the 40 ribs for the building board of the README (sheeting,
// two spars, both stocks, two jig tabs, round holes) from real sections (Clark Y at the root, Eppler 387 at
// the tip, from the shared corpus beside the project), both wing halves (two copies), on 100 x 1000 mm with
// a gap of 2 mm; the sheets and the cover as counters.
#include "nest.h"
#include "ribparts.h"
#include "ribset.h"

#include <benchmark/benchmark.h>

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

} // namespace

BENCHMARK_MAIN();
