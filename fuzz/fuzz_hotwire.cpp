// Hot-wire cores from the input: a root section (points from the input) and its mirror image as the tip, a
// rib set of two ribs whose numbers and [hotwire] table are any doubles the input's bytes give, read as the
// set file reads them, and the core planned and written as G-code. Each step either succeeds or refuses with
// an error; what comes out is finite, the two faces have as many points, and every cutting move has a feed
// above 0.
#include "fuzz_common.h"
#include "gcode.h"

#include <cstring>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    constexpr size_t Values = 13;
    if (Size < Values * sizeof(double) + 1) return 0;
    fuzz::TRawDoubles Doubles(Data);
    // Each as the TOML file would have it.
    const auto Raw = [&] { return Doubles.NextToml(); };
    const std::filesystem::path Folder = fuzz::ScratchPath() + "-set";
    std::filesystem::create_directories(Folder);
    std::string Set = "root = \"root.dat\"\ntip = \"tip.dat\"\nribs = 2\nhalf_span = " + Raw() +
                      "\nroot_chord = " + Raw() + "\ntip_chord = " + Raw() + "\nwashout = " + Raw() +
                      "\nsweep = " + Raw() + "\nsheeting_top = " + Raw() + "\nsheeting_bottom = " + Raw() +
                      "\n[hotwire]\ntower_distance = " + Raw() + "\nblock_left = " + Raw() +
                      "\nkerf = " + Raw() + "\ntip_kerf = " + Raw() + "\nfeed = " + Raw() +
                      "\nlead_in = " + Raw() + "\n";
    size_t I = Doubles.Used();
    const uint8_t Flags = Data[I++];
    Set += std::string("axes = \"") + (Flags & 1 ? "XYZA" : "XYUV") + "\"\nfeed_mode = \"" +
           (Flags & 2 ? "inverse_time" : "units_per_minute") + "\"\n";
    if (Flags & 4) Set.insert(0, "unit = \"in\"\n");
    std::ofstream(Folder / "set.toml", std::ios::binary | std::ios::trunc) << Set;
    std::string Root = "fuzz\n";
    for (; I + 4 <= Size; I += 4) {
        int16_t X, Y;
        std::memcpy(&X, Data + I, 2);
        std::memcpy(&Y, Data + I + 2, 2);
        Root += std::to_string(X / 8192.0) + " " + std::to_string(Y / 65536.0) + "\n";
    }
    std::ofstream(Folder / "root.dat", std::ios::binary | std::ios::trunc) << Root;
    // The tip the root's section upside down: a tip unlike its root, from the same points.
    std::string Tip = "tip\n";
    for (size_t Start = Root.find('\n') + 1; Start < Root.size();) {
        const size_t End = Root.find('\n', Start);
        const std::string Line = Root.substr(Start, End - Start);
        const size_t Blank = Line.find(' ');
        const std::string Y = Line.substr(Blank + 1);
        Tip += Line.substr(0, Blank) + " " + (Y[0] == '-' ? Y.substr(1) : "-" + Y) + "\n";
        Start = End + 1;
    }
    std::ofstream(Folder / "tip.dat", std::ios::binary | std::ios::trunc) << Tip;
    try {
        const ribs::TRibSet Rs = ribs::ReadRibSet((Folder / "set.toml").string());
        std::vector<std::string> Notes;
        const std::vector<ribs::TRib> Ribs = ribs::MakeRibs(Rs, Notes);
        const hotwire::TCut Cut = hotwire::PlanCut(Rs, Ribs);
        if (Cut.Root.size() != Cut.Tip.size() || Cut.First.size() != Cut.Root.size())
            fuzz::Fail("faces of different lengths", static_cast<double>(Cut.Root.size()),
                       static_cast<double>(Cut.Tip.size()));
        for (const auto* Line : {&Cut.Root, &Cut.Tip, &Cut.First, &Cut.Second})
            for (const Tkoordi& P : *Line)
                if (!std::isfinite(P.x) || !std::isfinite(P.y)) fuzz::Fail("a point not finite", P.x, P.y);
        const std::string Code = hotwire::GCode(Cut, Rs, "set.toml");
        for (size_t Move = Code.find("\nG1 "); Move != std::string::npos;
             Move = Code.find("\nG1 ", Move + 1)) {
            const size_t F = Code.find(" F", Move);
            const double Feed = std::strtod(Code.c_str() + F + 2, nullptr);
            if (F > Code.find('\n', Move + 1) || !(Feed > 0) || !std::isfinite(Feed))
                fuzz::Fail("a cutting move without a feed above 0", Feed);
        }
    } catch (const EProfileError&) {
    }
    return 0;
}
