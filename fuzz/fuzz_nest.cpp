// Nesting sets made from the input: its bytes read as a Selig section (the shared corpus's files seed it),
// normalised and repanelled, taken at chords, a thickness and a turn the input's last bytes give, some with
// a hole, onto a sheet of a size, gap, grain and copies from those bytes as well. The placement either
// comes out or is refused with an error; what comes out passes the proof (every part placed, within the
// sheet by the gap, none within the gap of another, turned as the grain allows) and comes out the same
// a second time.
#include "edits.h"
#include "formats.h"
#include "fuzz_common.h"
#include "nest.h"

#include <cmath>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size < 8) return 0;
    const uint8_t* Knobs = Data + Size - 8;
    TProf Section;
    try {
        formats::ParseSelig(Section, std::string_view(reinterpret_cast<const char*>(Data), Size - 8));
        Section = shape::Repanel(shape::Normalise(Section).Section, 40 + Knobs[0] % 120, {}).Section;
    } catch (const EProfileError&) {
        return 0;
    }
    nest::TSheet Sheet;
    Sheet.Width = 20 + Knobs[1] % 200;
    Sheet.Length = 100 + 10 * (Knobs[2] % 100);
    Sheet.Gap = (Knobs[3] % 40) / 8.0;
    Sheet.Grain = static_cast<nest::TGrain>(Knobs[4] % 3);
    Sheet.Copies = 1 + Knobs[4] / 128;
    const size_t Count = 1 + Knobs[5] % 16;
    std::vector<nest::TPart> Parts;
    for (size_t I = 0; I < Count; ++I) {
        const double Chord = 20 + static_cast<double>((Knobs[6] * (I + 1)) % 250);
        const double Height = 0.5 + (Knobs[7] % 8) / 4.0; // the section's thickness stretched
        nest::TPart Part;
        Part.Name = "Rippe " + std::to_string(I + 1);
        for (const Tkoordi& P : Section.Points) {
            const nest::TXY A{P.x * Chord, P.y * Chord * Height};
            if (Part.Outline.empty() || A.X != Part.Outline.back().X || A.Y != Part.Outline.back().Y)
                Part.Outline.push_back(A);
        }
        while (Part.Outline.size() > 1 && Part.Outline.front().X == Part.Outline.back().X &&
               Part.Outline.front().Y == Part.Outline.back().Y)
            Part.Outline.pop_back();
        // Every other part with a square hole at a third of its chord, as high as a twentieth of it.
        if (I % 2 == 1) {
            const double X = Chord / 3, H = Chord / 40;
            Part.Holes.push_back({{X - H, -H}, {X - H, H}, {X + H, H}, {X + H, -H}});
        }
        Parts.push_back(std::move(Part));
    }
    try {
        const nest::TLayout Layout = nest::Nest(Parts, Sheet);
        const std::vector<std::string> Faults = nest::Faults(Parts, Sheet, Layout);
        if (!Faults.empty()) {
            std::fprintf(stderr, "%s\n", Faults.front().c_str());
            fuzz::Fail("a placement that fails its proof", static_cast<double>(Faults.size()));
        }
        const nest::TLayout Again = nest::Nest(Parts, Sheet);
        if (Again.Placed.size() != Layout.Placed.size()) fuzz::Fail("a second placement otherwise");
        for (size_t I = 0; I < Layout.Placed.size(); ++I)
            if (Again.Placed[I].Pose.X != Layout.Placed[I].Pose.X ||
                Again.Placed[I].Pose.Y != Layout.Placed[I].Pose.Y)
                fuzz::Fail("a second placement otherwise", Layout.Placed[I].Pose.X, Again.Placed[I].Pose.X);
    } catch (const EProfileError&) {
    }
    return 0;
}
