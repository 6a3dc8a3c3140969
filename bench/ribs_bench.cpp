// Speed of a rib set (and of a foam core's G-code): 20 ribs from two 200-point sections (a NACA 2412 root,
// the same section thinned to 9 % at the tip), with sheeting and a spar notch; read and made, and written
// whole as each drawing.
#include "cut.h"
#include "edits.h"
#include "gcode.h"
#include "naca.h"
#include "plan.h"
#include "ribset.h"
#include "sheet.h"
#include "wingreport.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;

// The set file and its two sections in a folder of their own, removed at the end.
class TSetFiles {
public:
    TSetFiles()
        : FDir(fs::temp_directory_path() / ("velmora-ribs-bench-" + std::to_string(std::random_device()()))) {
        fs::create_directories(FDir);
        std::string Saved;
        const TProf Root = Naca2412(200);
        Root.SaveSelig((FDir / "root.dat").string(), Saved);
        shape::SetThickness(Root, 0.09).Section.SaveSelig((FDir / "tip.dat").string(), Saved);
        std::ofstream((FDir / "wing.toml").string())
            << "root = \"root.dat\"\ntip = \"tip.dat\"\nhalf_span = 900\nribs = 20\nroot_chord = 220\n"
               "tip_chord = 120\nwashout = 2\nsweep = 40\npoints = 200\nsheeting_top = 1.5\n"
               "sheeting_bottom = 1.5\n[[notch]]\nat = 30\nwidth = 6\ndepth = 5\nside = \"top\"\n";
    }
    ~TSetFiles() {
        std::error_code Ec;
        fs::remove_all(FDir, Ec);
    }
    std::string Path(const char* Name) const { return (FDir / Name).string(); }

private:
    fs::path FDir;
};

const TSetFiles& Files() {
    static const TSetFiles F;
    return F;
}

std::vector<ribs::TRib> Make() {
    std::vector<std::string> Notes;
    return ribs::MakeRibs(ribs::ReadRibSet(Files().Path("wing.toml")), Notes);
}

void BM_RibSetMake(benchmark::State& State) {
    for (auto _ : State) benchmark::DoNotOptimize(Make());
}

// Read, made and written: what "--ribs wing.toml --to FORMAT -o FILE" does.
void BM_RibSetToFile(benchmark::State& State) {
    const auto Format = static_cast<TFormat>(State.range(0));
    for (auto _ : State)
        ribs::SaveRibs(Make(), "Rippensatz wing", Format, TDrawingOptions{}, Files().Path("out"));
    State.SetLabel(std::string(FormatInfo(Format).Name));
}

// Written only, from the ribs made once.
void BM_RibSetWrite(benchmark::State& State) {
    const auto Format = static_cast<TFormat>(State.range(0));
    const std::vector<ribs::TRib> Ribs = Make();
    for (auto _ : State)
        ribs::SaveRibs(Ribs, "Rippensatz wing", Format, TDrawingOptions{}, Files().Path("out"));
    State.SetLabel(std::string(FormatInfo(Format).Name));
}

// A set of 9 ribs with sheeting and a notch at 1,000 to 100,000 points a rib: the cut lines' time grows
// with the points, not with their square.
void BM_RibSetPoints(benchmark::State& State) {
    const std::string Path = Files().Path("dense.toml");
    std::ofstream(Path)
        << "root = \"root.dat\"\ntip = \"tip.dat\"\nhalf_span = 600\nribs = 9\nroot_chord = 200\n"
           "tip_chord = 120\npoints = "
        << State.range(0)
        << "\nsheeting_top = 1.5\nsheeting_bottom = 1.0\n[[notch]]\nat = 25\nwidth = 6\n"
           "depth = 6\nside = \"top\"\n";
    for (auto _ : State) {
        std::vector<std::string> Notes;
        benchmark::DoNotOptimize(ribs::MakeRibs(ribs::ReadRibSet(Path), Notes));
    }
}

// A 600 mm foam core from two 400-point sections (the two ribs, a kerf, sheeting) to its G-code: read,
// made, planned and written, as "--ribs core.toml --to gcode -o core" does.
void BM_HotwireGCode(benchmark::State& State) {
    const std::string Path = Files().Path("core.toml");
    std::ofstream(Path)
        << "root = \"root.dat\"\ntip = \"tip.dat\"\nhalf_span = 600\nribs = 2\nroot_chord = 200\n"
           "tip_chord = 120\nwashout = 2\nsweep = 30\npoints = 400\nsheeting_top = 1.5\n"
           "sheeting_bottom = 1.0\n[hotwire]\ntower_distance = 1000\nblock_left = 200\n"
           "kerf = 1.2\nfeed = 300\n";
    size_t Moves = 0;
    for (auto _ : State) {
        std::vector<std::string> Notes;
        const ribs::TRibSet Set = ribs::ReadRibSet(Path);
        const hotwire::TCut Cut = hotwire::PlanCut(Set, ribs::MakeRibs(Set, Notes));
        hotwire::SaveGCode(Cut, Set, "core.toml", Files().Path("core.gcode"));
        Moves = Cut.Root.size();
    }
    State.counters["moves"] = static_cast<double>(Moves);
}

// A wing of three panels, 40 ribs of 161 points (a straight centre panel, a tapered one with dihedral and
// washout, an elliptic tip with sweep), sheeting and a spar from the nose, to everything a builder takes
// from it: the ribs (made and written as one SVG), the 1:1 plan (PDF on A4) and one core per panel (G-code).
void BM_WingOfPanels(benchmark::State& State) {
    const std::string Path = Files().Path("panels.toml");
    std::ofstream(Path)
        << "root = \"root.dat\"\nroot_chord = 220\npoints = 161\nsheeting_top = 1.5\n"
           "sheeting_bottom = 1.5\n[[notch]]\nfrom_nose = 40\nwidth = 6\ndepth = 4\nside = \"top\"\n"
           "[[panel]]\nspan = 300\nribs = 14\n"
           "[[panel]]\nspan = 400\ntip = \"tip.dat\"\ntip_chord = 160\nsweep = 20\ndihedral = 5\n"
           "washout = 1\nribs = 14\n"
           "[[panel]]\nspan = 250\ntip_chord = 100\nchord_law = \"elliptic\"\nsweep = 30\n"
           "sweep_line = 25\ndihedral = 8\nwashout = 1.5\nribs = 14\n"
           "[hotwire]\ntower_distance = 1000\nblock_left = 200\nkerf = 1.2\nfeed = 300\n";
    size_t Ribs = 0;
    for (auto _ : State) {
        std::vector<std::string> Notes;
        const ribs::TRibSet Set = ribs::ReadRibSet(Path);
        const std::vector<ribs::TRib> Made = ribs::MakeRibs(Set, Notes);
        ribs::SaveRibs(Made, "Rippensatz panels", TFormat::Svg, TDrawingOptions{},
                       Files().Path("panels.svg"));
        ribs::SavePlan(Set, Made, "Bauplan panels", TFormat::Pdf, TDrawingOptions{},
                       Files().Path("plan.pdf"));
        const std::vector<hotwire::TCut> Cuts = hotwire::PlanCuts(Set, Made);
        for (size_t P = 0; P < Cuts.size(); ++P)
            hotwire::SaveGCode(Cuts[P], Set, "panels.toml",
                               Files().Path(("panel" + std::to_string(P + 1) + ".gcode").c_str()));
        Ribs = Made.size();
    }
    State.counters["ribs"] = static_cast<double>(Ribs);
}

// 40 ribs of 161 points for the building board: sheeting, two spars, both stocks, round or fitted lightening
// holes (range(0): 0 round, 1 fitted) and two jig tabs, made and written as one DXF.
void BM_BoardRibs(benchmark::State& State) {
    const std::string Path = Files().Path("board.toml");
    std::ofstream(Path)
        << "root = \"root.dat\"\ntip = \"tip.dat\"\nhalf_span = 800\nribs = 40\nroot_chord = 240\n"
           "tip_chord = 160\nwashout = 3\nsweep = 30\nsheeting_top = 1.5\nsheeting_bottom = 1.5\n"
           "te_stock = 12\nle_stock = { width = 3, height = 2 }\n"
           "[[notch]]\nat = 25\nwidth = 6\ndepth = 5\nside = \"top\"\n"
           "[[notch]]\nat = 55\nwidth = 6\ndepth = 5\nside = \"bottom\"\n"
           "[holes]\nfrom = 10\nto = 80\nweb = 3\nmin_size = 4\nshape = \""
        << (State.range(0) == 1 ? "fitted" : "round")
        << "\"\n[tabs]\nat = [8, 80]\nwidth = 6\nclearance = 3\n";
    size_t Holes = 0;
    for (auto _ : State) {
        std::vector<std::string> Notes;
        const std::vector<ribs::TRib> Made = ribs::MakeRibs(ribs::ReadRibSet(Path), Notes);
        ribs::SaveRibs(Made, "Rippensatz board", TFormat::Dxf, TDrawingOptions{}, Files().Path("board.dxf"));
        Holes = 0;
        for (const ribs::TRib& Rib : Made) Holes += Rib.Holes.size();
    }
    State.counters["holes"] = static_cast<double>(Holes);
}

// The worst sets within the bounds, each made once as MakeRibs makes it (or refused): what a typo or a
// file at the limits costs.
//   0: 10,000 ribs of 1,000 points, no sheeting: the most points a set may have.
//   1: 8,000 ribs of 161 points at 200 mm with 1.5 mm sheeting and a notch: near the cut lines' bound.
//   2: 3 ribs of 5,000 points at 100 m with 3 m sheeting: thick sheeting at many points, near the bound.
//   3: 10,000 ribs of 1,000 points with sheeting: refused from its numbers, before any geometry.
//   4: the same as a foam core's G-code, which takes only the two end ribs' cores.
//   5: 1,500 ribs of 1,000 points with holes from nose to tail, no web and no smallest size: the most
//      holes within the points a set may have.
//   6: the same with 5,000 ribs: refused once the holes' points pass that bound.
//   7: 1,000 ribs of 10,000 points with 100 notches and no sheeting: refused from its numbers.
//   8: the same with 350 ribs: near the bound, made.
//   9: 20 elliptic panels of 100,000 in, the plan written as SVG: a point every 5 in along the edges.
void BM_WorstSet(benchmark::State& State) {
    static const char* Sets[] = {
        "half_span = 6000\nribs = 10000\nroot_chord = 200\npoints = 1000\n",
        "half_span = 6000\nribs = 8000\nroot_chord = 200\npoints = 161\nsheeting_top = 1.5\n"
        "sheeting_bottom = 1.5\n[[notch]]\nat = 25\nwidth = 6\ndepth = 4\nside = \"top\"\n",
        "half_span = 600\nribs = 3\nroot_chord = 100000\npoints = 5000\nsheeting_top = 3000\n"
        "sheeting_bottom = 3000\n",
        "half_span = 6000\nribs = 10000\nroot_chord = 200\npoints = 1000\nsheeting_top = 1.5\n"
        "sheeting_bottom = 1.5\n",
        "half_span = 600\nribs = 10000\nroot_chord = 200\ntip_chord = 120\npoints = 1000\nsheeting_top = "
        "1.5\n"
        "sheeting_bottom = 1.5\n[hotwire]\ntower_distance = 1000\nblock_left = 200\nkerf = 1.2\nfeed = "
        "300\n",
        "half_span = 600\nribs = 1500\nroot_chord = 200\npoints = 1000\n[holes]\nfrom = 0\nto = 100\nweb = "
        "0\n",
        "half_span = 600\nribs = 5000\nroot_chord = 200\npoints = 1000\n[holes]\nfrom = 0\nto = 100\nweb = "
        "0\n"};
    const int Kind = static_cast<int>(State.range(0));
    const std::string Path = Files().Path("worst.toml");
    std::string Text = Kind < 7 ? Sets[Kind] : "";
    if (Kind == 7 || Kind == 8) {
        Text = "half_span = 600\nribs = " + std::to_string(Kind == 7 ? 1000 : 350) +
               "\nroot_chord = 200\npoints = 10000\n";
        for (int N = 0; N < 100; ++N)
            Text += "[[notch]]\nat = " + std::to_string(10 + 0.7 * N) +
                    "\nwidth = 0.3\ndepth = 0.3\nside = \"" + (N % 2 ? "bottom" : "top") + "\"\n";
    } else if (Kind == 9) {
        Text = "unit = \"in\"\nroot_chord = 1000\n";
        double Chord = 1000;
        for (int P = 0; P < 20; ++P)
            Text += "[[panel]]\nspan = 100000\nribs = 2\ntip_chord = " + std::to_string(Chord *= 0.97) +
                    "\nchord_law = \"elliptic\"\n";
    }
    std::ofstream(Path) << "root = \"root.dat\"\n" << Text;
    for (auto _ : State) {
        std::vector<std::string> Notes;
        const ribs::TRibSet Set = ribs::ReadRibSet(Path);
        try {
            if (Kind == 9)
                ribs::SavePlan(Set, ribs::MakeRibs(Set, Notes, ribs::TMake::Sections), "Bauplan worst",
                               TFormat::Svg, TDrawingOptions{}, Files().Path("worst.svg"));
            else if (Kind == 4)
                hotwire::SaveGCode(hotwire::PlanCut(Set, ribs::MakeRibs(Set, Notes, ribs::TMake::Sections)),
                                   Set, "worst.toml", Files().Path("worst.gcode"));
            else
                benchmark::DoNotOptimize(ribs::MakeRibs(Set, Notes));
        } catch (const EProfileError& Error) {
            State.SetLabel("refused: " + Error.Message().substr(0, 40));
        }
    }
    State.counters["work"] = ribs::CutLineWork(ribs::ReadRibSet(Path));
}

// One rib's cut line (a NACA 2412 of 12 %, 200 mm, 1,000 or 5,000 points) with the same sheeting on both
// surfaces, from a tenth of half the rib's thickness (12 mm) to nearly all of it (range(1): per mille of
// half the thickness): where the offsets nearly meet. The counters: the work a step of the page takes
// it for (RibStepWork), and the time a unit of it took (the page takes some 2.75 times the desktop's).
void BM_CutLineNearHalf(benchmark::State& State) {
    const std::string Path = Files().Path("half.toml");
    const double Sheeting = 12.0 * static_cast<double>(State.range(1)) / 1000;
    std::ofstream(Path) << "root = \"root.dat\"\nhalf_span = 600\nribs = 2\nroot_chord = 200\npoints = "
                        << State.range(0) << "\nsheeting_top = " << Sheeting
                        << "\nsheeting_bottom = " << Sheeting << "\n";
    const ribs::TRibSet Set = ribs::ReadRibSet(Path);
    const ribs::TRibMaker Made(Set);
    std::vector<std::string> Notes;
    ribs::TRibSet Plain = Set;
    Plain.SheetingTop = Plain.SheetingBottom = 0;
    const TProf Section = ribs::MakeRibs(Plain, Notes, ribs::TMake::Sections).front().Section;
    const ribs::TSheeting Sheet = ribs::SheetingOf(Set);
    for (auto _ : State)
        benchmark::DoNotOptimize(ribs::CutLine(Section, 200, Sheet, {}, ribs::ShortestSegment(Set.Unit)));
    State.counters["work"] = Made.HeaviestRibWork();
    State.counters["us_per_unit"] =
        benchmark::Counter(Made.HeaviestRibWork() * static_cast<double>(State.iterations()) / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A set file of 2,000 keys (the most one may have: a long stations and chords list and many notches),
// read.
void BM_SetFileKeys(benchmark::State& State) {
    std::string Text = "root = \"root.dat\"\nhalf_span = 600\nstations = [";
    for (int I = 0; I < 10000; ++I) Text += (I ? ", " : "") + std::to_string(I * 0.06);
    Text += "]\nroot_chord = 200\n";
    for (int I = 0; I < 100; ++I) Text += "[[notch]]\nat = 25\nwidth = 6\ndepth = 4\nside = \"top\"\n";
    const std::string Path = Files().Path("keys.toml");
    std::ofstream(Path) << Text;
    for (auto _ : State) benchmark::DoNotOptimize(ribs::ReadRibSet(Path));
    State.counters["bytes"] = static_cast<double>(Text.size());
}

} // namespace

// The wing's numbers of 20 panels (linear and elliptic by turns) and, from the 40 ribs of the three-panel
// wing above with sheeting and a spar, its whole report: planform, balance and the materials measured on
// its ribs' drawings (made once, outside the loop), as --info and the plan's table take it.
void BM_WingNumbers(benchmark::State& State) {
    const std::string Path = Files().Path("numbers.toml");
    std::string Text = "root = \"root.dat\"\nroot_chord = 300\n";
    for (int P = 0; P < 20; ++P)
        Text += "[[panel]]\nspan = 100\nribs = 2\ntip_chord = " + std::to_string(290 - 10 * P) +
                "\nsweep = 5\n" + (P % 2 ? "chord_law = \"elliptic\"\n" : "");
    std::ofstream(Path) << Text;
    const ribs::TRibSet Many = ribs::ReadRibSet(Path);
    const std::string Wing = Files().Path("report.toml");
    std::ofstream(Wing)
        << "root = \"root.dat\"\nroot_chord = 220\nrib_thickness = 2\nsheeting_top = 1.5\n"
           "sheeting_top_to = 30\ncap_top = 1.5\n[[notch]]\nfrom_nose = 40\nwidth = 6\ndepth = 4\n"
           "side = \"top\"\n[[panel]]\nspan = 300\nribs = 14\n[[panel]]\nspan = 400\ntip_chord = 160\n"
           "sweep = 20\ndihedral = 5\nribs = 14\n[[panel]]\nspan = 250\ntip_chord = 100\n"
           "chord_law = \"elliptic\"\nsweep = 30\nribs = 14\n";
    const ribs::TRibSet Set = ribs::ReadRibSet(Wing);
    std::vector<std::string> Notes;
    const std::vector<ribs::TRib> Made = ribs::MakeRibs(Set, Notes);
    double Weight = 0;
    for (auto _ : State) {
        benchmark::DoNotOptimize(wing::PlanformNumbers(Many).Mac);
        const wing::TWingReport Report = wing::Report(Set, Made);
        benchmark::DoNotOptimize(wing::PlanMarks(Report).Table.size());
        Weight = Report.Materials.Weight;
    }
    State.counters["grams"] = Weight;
}

BENCHMARK(BM_WorstSet)->DenseRange(0, 9)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutLineNearHalf)
    ->ArgsProduct({{1000, 5000}, {100, 500, 800, 900, 950, 990, 998}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_WingNumbers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetFileKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WingOfPanels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardRibs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HotwireGCode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RibSetMake)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RibSetPoints)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RibSetToFile)
    ->Arg(static_cast<int>(TFormat::Pdf))
    ->Arg(static_cast<int>(TFormat::Dxf))
    ->Arg(static_cast<int>(TFormat::Svg))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RibSetWrite)
    ->Arg(static_cast<int>(TFormat::Pdf))
    ->Arg(static_cast<int>(TFormat::Dxf))
    ->Arg(static_cast<int>(TFormat::Svg))
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
