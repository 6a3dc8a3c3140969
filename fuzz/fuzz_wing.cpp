// Wings of two panels from the input: every number of the panels (spans, chords, chord laws, sweep and its
// line, dihedral, washout, a spar from the nose) and of the details for the board (a D-box's sheeting and
// its caps, the stocks, jig tabs, a hot-wire core) any double the input's bytes give, read as the set file
// reads them; the ribs made and the plan laid out. Each step either succeeds or refuses with an error naming
// a line; the ribs rise along the span with chords above 0, and every line of the plan is finite. Then the
// ribs are made with every detail, and one file of each kind written (fuzz_set.h).
#include "fuzz_set.h"

#include <cstring>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    constexpr size_t Values = 22;
    if (Size < Values * sizeof(double) + 1) return 0;
    fuzz::TRawDoubles Doubles(Data);
    const auto Raw = [&] { return Doubles.NextToml(); };
    const std::filesystem::path Folder = fuzz::ScratchPath() + "-wing";
    std::filesystem::create_directories(Folder);
    std::string Set = "root = \"root.dat\"\nroot_chord = " + Raw() + "\n[[notch]]\nfrom_nose = " + Raw() +
                      "\nwidth = 1\ndepth = 1\nside = \"top\"\n[[panel]]\nspan = " + Raw() +
                      "\nribs = 3\ntip_chord = " + Raw() + "\nsweep = " + Raw() + "\nsweep_line = " + Raw() +
                      "\ndihedral = " + Raw() + "\nwashout = " + Raw() + "\n[[panel]]\nspan = " + Raw() +
                      "\nribs = 4\ntip = \"tip.dat\"\ntip_chord = " + Raw() + "\nsweep = " + Raw() +
                      "\ndihedral = " + Raw() + "\nwashout = " + Raw() + "\n";
    // The details: top-level keys before the first table, their own tables after the last panel.
    std::string Details = "sheeting_top = " + Raw() + "\nsheeting_top_to = " + Raw() +
                          "\ncap_top = " + Raw() + "\nsheeting_bottom_to = " + Raw() +
                          "\ncap_bottom = " + Raw() + "\nte_stock = " + Raw() + "\n";
    const std::string StockWidth = Raw(), StockHeight = Raw(), Clearance = Raw();
    size_t I = Doubles.Used();
    const uint8_t Flags = Data[I++];
    if (Flags & 1) Set += "chord_law = \"elliptic\"\n";
    if (Flags & 2) Set += "break_rib = \"square\"\n";
    if (Flags & 16)
        Details += "le_stock = { width = " + StockWidth +
                   ", height = " + (Flags & 64 ? StockWidth : StockHeight) + ", shape = \"" +
                   (Flags & 64 ? "diamond" : "square") + "\" }\n";
    if (Flags & 8) Set.insert(0, Details);
    if (Flags & 4) Set.insert(0, "unit = \"in\"\n");
    if (Flags & 32) Set += "[tabs]\nat = [15, 60]\nwidth = 6\nclearance = " + Clearance + "\n";
    if (Flags & 128) Set += "[hotwire]\ntower_distance = 1000\nblock_left = 200\nkerf = 1.2\nfeed = 300\n";
    std::ofstream(Folder / "set.toml", std::ios::binary | std::ios::trunc) << Set;
    std::string Root = "fuzz\n", Tip = "tip\n";
    for (; I + 4 <= Size; I += 4) {
        int16_t X, Y;
        std::memcpy(&X, Data + I, 2);
        std::memcpy(&Y, Data + I + 2, 2);
        Root += std::to_string(X / 8192.0) + " " + std::to_string(Y / 65536.0) + "\n";
        Tip += std::to_string(X / 8192.0) + " " + std::to_string(-Y / 65536.0) + "\n";
    }
    std::ofstream(Folder / "root.dat", std::ios::binary | std::ios::trunc) << Root;
    std::ofstream(Folder / "tip.dat", std::ios::binary | std::ios::trunc) << Tip;
    try {
        const ribs::TRibSet Rs = ribs::ReadRibSet((Folder / "set.toml").string());
        for (size_t K = 0; K < Rs.Stations.size(); ++K) {
            if (!(Rs.Chords[K] > 0) || !std::isfinite(Rs.Chords[K]))
                fuzz::Fail("a chord out of range", Rs.Chords[K]);
            if (K > 0 && !(Rs.Stations[K] > Rs.Stations[K - 1]))
                fuzz::Fail("stations not rising", Rs.Stations[K - 1], Rs.Stations[K]);
        }
        std::vector<std::string> Notes;
        const std::vector<ribs::TRib> Ribs = ribs::MakeRibs(Rs, Notes, ribs::TMake::Sections);
        for (const drawing::TLayer& Layer : ribs::PlanLayers(Rs, Ribs))
            for (const std::vector<drawing::TPoint>& Line : Layer.Lines)
                for (const drawing::TPoint& P : Line)
                    if (!std::isfinite(P.X) || !std::isfinite(P.Y))
                        fuzz::Fail("a plan point not finite", P.X, P.Y);
        fuzz::MakeAndWrite(Rs, Folder / "out", Flags);
    } catch (const EProfileError& Error) {
        if (Error.Message().empty()) fuzz::Fail("an error without words");
    }
    return 0;
}
