// Wings of two panels from the input: every number of the panels (spans, chords, chord laws, sweep and its
// line, dihedral, washout, a spar from the nose) any double the input's bytes give, read as the set file
// reads them; the ribs made and the plan laid out. Each step either succeeds or refuses with an error naming
// a line; the ribs rise along the span with chords above 0, and every line of the plan is finite.
#include "fuzz_common.h"
#include "plan.h"

#include <cstring>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    constexpr size_t Values = 13;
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
    size_t I = Doubles.Used();
    const uint8_t Flags = Data[I++];
    if (Flags & 1) Set += "chord_law = \"elliptic\"\n";
    if (Flags & 2) Set += "break_rib = \"square\"\n";
    if (Flags & 4) Set.insert(0, "unit = \"in\"\n");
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
    } catch (const EProfileError& Error) {
        if (Error.Message().empty()) fuzz::Fail("an error without words");
    }
    return 0;
}
