// Random profiles, made from the input: a name of any bytes (commas, " , ", blanks, empty), one point or
// many, any finite coordinates. Each is written in every coordinate format and read back through the load
// command: whatever Velmora writes, it reads back to the same profile, to the format's decimals; and by its
// content (auto) exactly as the format's own reader reads it, name and points to the bit.
#include "format.h"
#include "fuzz_common.h"
#include "load.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size < 2) return 0;
    const size_t NameLength = std::min<size_t>(Data[0] % 24, Size - 1);
    TProf P;
    P.Name.assign(reinterpret_cast<const char*>(Data) + 1, NameLength);
    if (P.Name.find_first_of("\r\n") != std::string::npos) return 0; // a name is one line
    P.FileName = "fuzz.dat";
    for (size_t I = 1 + NameLength; I + 4 <= Size; I += 4) {
        int16_t X, Y;
        std::memcpy(&X, Data + I, 2);
        std::memcpy(&Y, Data + I + 2, 2);
        // Coordinates of a section: within a few chords, to the writers' decimals and beyond.
        P.Points.push_back({X / 8192.0, Y / 65536.0, 0});
    }
    if (P.Points.empty()) return 0;
    struct TCase {
        TFormat Format;
        int Decimals;
        double Scale;
        TReadAs Reader;
    } Cases[] = {{TFormat::Selig, 8, 1, TReadAs::Selig},
                 {TFormat::Konopka, 5, 100, TReadAs::Konopka},
                 {TFormat::Wiechers, 5, 100, TReadAs::Wiechers}};
    for (const TCase& C : Cases) {
        std::string Saved;
        SaveAs(P, C.Format, fuzz::ScratchPath(), {}, Saved);
        TProf Q;
        try {
            LoadProfileFile(Q, Saved);
        } catch (const EProfileError& E) {
            std::fprintf(stderr, "FINDING: format %d does not read back: %s\n", static_cast<int>(C.Format),
                         E.what());
            std::abort();
        }
        TProf Own, ByContent;
        try {
            LoadProfileFile(Own, Saved, C.Reader);
            LoadProfileFile(ByContent, Saved, TReadAs::Auto);
        } catch (const EProfileError& E) {
            std::fprintf(stderr, "FINDING: format %d does not read back by content: %s\n",
                         static_cast<int>(C.Format), E.what());
            std::abort();
        }
        if (ByContent.Name != Own.Name) fuzz::Fail("the name read by content differs");
        if (ByContent.Count() != Own.Count() ||
            std::memcmp(ByContent.Points.data(), Own.Points.data(), Own.Points.size() * sizeof(Tkoordi)) != 0)
            fuzz::Fail("the points read by content differ", Own.Count(), ByContent.Count());
        std::remove(Saved.c_str());
        if (C.Format != TFormat::Konopka && Q.Name != P.Name) fuzz::Fail("name changed on the round trip");
        if (Q.Count() != P.Count()) fuzz::Fail("point count changed on the round trip", P.Count(), Q.Count());
        for (int I = 0; I < P.Count(); ++I) {
            if (!fuzz::SameToDecimals(P.Points[I].x * C.Scale, Q.Points[I].x * C.Scale, C.Decimals))
                fuzz::Fail("x changed on the round trip", P.Points[I].x, Q.Points[I].x);
            if (!fuzz::SameToDecimals(P.Points[I].y * C.Scale, Q.Points[I].y * C.Scale, C.Decimals))
                fuzz::Fail("y changed on the round trip", P.Points[I].y, Q.Points[I].y);
        }
    }
    return 0;
}
