// Rib sets: the file's keys and its errors (each naming the line and the key), and the ribs made from it
// measured against what the numbers ask for.
#include "edits.h"
#include "load.h"
#include "readouts.h"
#include "ribset.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using testutil::TempDirTest;
using testutil::WriteBytes;

namespace {

class RibSet : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        std::filesystem::copy_file(std::filesystem::path(VELMORA_SOURCE_DIR) / "tests/data/naca2412.dat",
                                   Dir / "root.dat");
        // A symmetric tip, 12 % thick, 61 points.
        std::string Tip = "NACA 0012\n";
        for (int I = 0; I <= 60; ++I) {
            const double Beta = 2 * std::numbers::pi * I / 60, X = (1 + std::cos(Beta)) / 2;
            const double T = 0.6 * (0.2969 * std::sqrt(X) - 0.126 * X - 0.3516 * X * X + 0.2843 * X * X * X -
                                    0.1036 * X * X * X * X);
            Tip += std::to_string(X) + " " + std::to_string(I <= 30 ? T : -T) + "\n";
        }
        WriteBytes(Dir / "tip.dat", Tip);
    }
    std::string Set(const std::string& Text) {
        WriteBytes(Dir / "set.toml", Text);
        return PathOf("set.toml");
    }
};

const std::string Example = R"(root = "root.dat"      # paths relative to this file
tip = "tip.dat"
unit = "mm"
half_span = 600
ribs = 9
root_chord = 200
tip_chord = 120
washout = 2.0
pivot = 25
sweep = 30
)";

} // namespace

TEST_F(RibSet, ReadsTheKeys) {
    const ribs::TRibSet S = ribs::ReadRibSet(Set(Example));
    EXPECT_EQ(S.Root, PathOf("root.dat"));
    EXPECT_EQ(S.Tip, PathOf("tip.dat"));
    ASSERT_EQ(S.Stations.size(), 9u);
    EXPECT_EQ(S.Stations.front(), 0);
    EXPECT_EQ(S.Stations[4], 300);
    EXPECT_EQ(S.Stations.back(), 600);
    EXPECT_EQ(S.Chords.front(), 200);
    EXPECT_EQ(S.Chords[4], 160);
    EXPECT_EQ(S.Chords.back(), 120);
    EXPECT_EQ(S.Washout, 2);
    EXPECT_EQ(S.Pivot, 0.25);
    EXPECT_EQ(S.Sweep, 30);

    const ribs::TRibSet L = ribs::ReadRibSet(Set(
        "root = \"root.dat\"\nunit = \"in\"\nhalf_span = 24\nstations = [0, 6, 24]\nchords = [8, 7.5, 5]\n"));
    EXPECT_EQ(L.Tip, L.Root);
    EXPECT_EQ(L.Unit, TUnit::Inch);
    EXPECT_EQ(L.Stations, (std::vector<double>{0, 6, 24}));
    EXPECT_EQ(L.Chords, (std::vector<double>{8, 7.5, 5}));
}

TEST_F(RibSet, ErrorsNameTheLineAndTheKey) {
    struct TCase {
        std::string Text;
        int Line; // counted from 1
        const char* Message;
    } Cases[] = {
        {"root = \"root.dat\"\nhalf_span = 600\nribs = 3\nroot_chord = 200\nwashot = 2\n", 5,
         "unbekannter Schlüssel \"washot\""},
        {"half_span = 600\nribs = 3\nroot_chord = 200\n", 1, "der Schlüssel \"root\" fehlt"},
        {"root = \"root.dat\"\nhalf_span = \"600\"\nribs = 3\nroot_chord = 200\n", 2,
         "\"half_span\" muss eine Zahl sein"},
        {"root = \"root.dat\"\nhalf_span = 0\nribs = 3\nroot_chord = 200\n", 2,
         "\"half_span\" muss eine Zahl über 0 sein"},
        {"root = 5\nhalf_span = 6\nribs = 3\nroot_chord = 200\n", 1,
         "\"root\" muss ein Text in Anführungszeichen sein"},
        {"root = \"root.dat\"\nhalf_span = 600\nribs = 1\nroot_chord = 200\n", 3,
         "\"ribs\" muss eine ganze Zahl von 2 bis 10000 sein"},
        {"root = \"root.dat\"\nhalf_span = 600\nribs = 3\nstations = [0, 600]\nroot_chord = 200\n", 4,
         "\"ribs\" und \"stations\" schließen einander aus"},
        {"root = \"root.dat\"\nhalf_span = 600\nstations = [0, 300, 200]\nroot_chord = 200\n", 3,
         "\"stations\" müssen von 0 bis half_span steigen (Eintrag 3)"},
        {"root = \"root.dat\"\nhalf_span = 600\nribs = 3\nchords = [200, 100]\n", 4,
         "\"chords\" braucht eine Tiefe je Rippe (3, nicht 2)"},
        {"root = \"root.dat\"\nhalf_span = 600\nribs = 3\nroot_chord = -1\n", 4,
         "\"root_chord\" muss eine Zahl über 0 sein"},
        {"root = \"root.dat\"\nunit = \"cm\"\nhalf_span = 600\nribs = 3\nroot_chord = 1\n", 2,
         "\"unit\" muss \"mm\" oder \"in\" sein"},
        {"root = \"root.dat\"\nhalf_span = 600\nribs = 3\nroot_chord = 1\npivot = 120\n", 5,
         "\"pivot\" muss eine Zahl von 0 bis 100 (% der Tiefe) sein"},
        {"root = \"root.dat\"\nhalf_span = = 600\n", 2, "kein gültiges TOML ("},
        // Refused before the TOML library sees them (its literal strings read past their end on such bytes).
        {"half_span = 6\n'r\xefot = \"x\"\n", 2, "kein gültiges TOML (Bytes, die kein UTF-8 sind)"},
        {"root = \"a\"\n\nx = \"\x01\"\n", 3, "kein gültiges TOML (ein Steuerzeichen, Byte 1)"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Message);
        try {
            ribs::ReadRibSet(Set(C.Text));
            ADD_FAILURE() << "read without an error";
        } catch (const EProfileError& E) {
            EXPECT_EQ(E.FileLine + 1, C.Line);
            EXPECT_EQ(E.Message().rfind(C.Message, 0), 0u) << E.Message();
        }
    }
}

TEST_F(RibSet, RibsAreWhatTheNumbersAsk) {
    std::vector<std::string> Notes;
    const ribs::TRibSet S = ribs::ReadRibSet(Set(Example));
    const std::vector<ribs::TRib> Ribs = ribs::MakeRibs(S, Notes);
    ASSERT_EQ(Ribs.size(), 9u);
    // The first rib is the root, the last the tip: both normalised and on the same 161 points.
    TProf Root, Tip;
    LoadProfileFile(Root, PathOf("root.dat"), TReadAs::Auto);
    LoadProfileFile(Tip, PathOf("tip.dat"), TReadAs::Auto);
    const TProf WantRoot =
        shape::Normalise(shape::Repanel(shape::Normalise(Root).Section, 161, {}).Section).Section;
    const TProf WantTip =
        shape::Normalise(shape::Repanel(shape::Normalise(Tip).Section, 161, {}).Section).Section;
    for (const auto& [Got, Want] :
         {std::pair{&Ribs.front().Section, &WantRoot}, std::pair{&Ribs.back().Section, &WantTip}}) {
        ASSERT_EQ(Got->Points.size(), 161u);
        for (size_t I = 0; I < 161; ++I) {
            EXPECT_EQ(Got->Points[I].x, Want->Points[I].x);
            EXPECT_EQ(Got->Points[I].y, Want->Points[I].y);
        }
    }
    for (const ribs::TRib& Rib : Ribs) {
        SCOPED_TRACE(Rib.Number);
        const double T = Rib.Station / 600;
        EXPECT_DOUBLE_EQ(Rib.Chord, 200 - 80 * T);
        // Chord, washout and sweep as measured on the rib's outline.
        const shape::TReadouts R = shape::Measure(Rib.Outline);
        EXPECT_NEAR(R.Chord, Rib.Chord, 1e-9 * Rib.Chord);
        // The blend's thickness lies between the root's 12 % and the tip's.
        EXPECT_NEAR(R.Thickness.Value, 0.12, 2e-3);
        const TProf& O = Rib.Outline;
        const Tkoordi Te{(O.Points.front().x + O.Points.back().x) / 2,
                         (O.Points.front().y + O.Points.back().y) / 2, 0};
        // Turned nose down about the pivot: the trailing edge rises by the angle, the pivot stays.
        const double Angle = 2.0 * T * std::numbers::pi / 180;
        const double PivotX = 0.25 * Rib.Chord + 30 * T;
        EXPECT_NEAR(Te.y, 0.75 * Rib.Chord * std::sin(Angle), 1e-6 * Rib.Chord);
        EXPECT_NEAR(Te.x, PivotX + 0.75 * Rib.Chord * std::cos(Angle), 1e-6 * Rib.Chord);
        EXPECT_EQ(ribs::RibName(Rib.Number, 9), "rib0" + std::to_string(Rib.Number));
    }
    EXPECT_EQ(ribs::RibName(7, 120), "rib007");

    // A section that cannot be read names its key.
    try {
        ribs::MakeRibs(
            ribs::ReadRibSet(Set("root = \"missing.dat\"\nhalf_span = 6\nribs = 2\nroot_chord = 1\n")),
            Notes);
        ADD_FAILURE();
    } catch (const EProfileError& E) {
        EXPECT_EQ(E.Message().rfind("root (" + PathOf("missing.dat") + "): Unable to open file", 0), 0u)
            << E.Message();
    }
}

namespace {

// The distance of P from the closed polyline through Points.
double DistanceFrom(const Tkoordi& P, const std::vector<Tkoordi>& Points) {
    double Near = INFINITY;
    for (size_t I = 0; I < Points.size(); ++I) {
        const Tkoordi& A = Points[I];
        const Tkoordi& B = Points[(I + 1) % Points.size()];
        const double Dx = B.x - A.x, Dy = B.y - A.y, L = Dx * Dx + Dy * Dy;
        const double T = L > 0 ? std::clamp(((P.x - A.x) * Dx + (P.y - A.y) * Dy) / L, 0.0, 1.0) : 0;
        Near = std::min(Near, std::hypot(P.x - A.x - T * Dx, P.y - A.y - T * Dy));
    }
    return Near;
}

} // namespace

TEST_F(RibSet, CutLineKeepsTheSheetingAndCutsTheNotches) {
    std::vector<std::string> Notes;
    ribs::TRibSet S =
        ribs::ReadRibSet(Set("root = \"root.dat\"\nhalf_span = 300\nribs = 2\nroot_chord = 200\n"
                             "sheeting_top = 1.5\nsheeting_bottom = 0.8\n"
                             "[[notch]]\nat = 30\nwidth = 6\ndepth = 5\nside = \"top\"\n"));
    ASSERT_EQ(S.Notches.size(), 1u);
    EXPECT_EQ(S.Notches[0].At, 0.3);
    const ribs::TRib Rib = ribs::MakeRibs(S, Notes).front();
    std::vector<Tkoordi> Outline;
    for (const Tkoordi& P : Rib.Section.Points) Outline.push_back({P.x * 200, P.y * 200, 0});
    int Top = 0, Bottom = 0, Floor = 0;
    for (const Tkoordi& P : Rib.Outline.Points) {
        const double D = DistanceFrom(P, Outline);
        // Inside the outline and never nearer to it than the thinner sheeting.
        EXPECT_GE(D, 0.8 - 0.002);
        if (P.x < 10 || P.x > 150) continue; // the nose, where the two sheetings meet, and the thin end
        if (std::fabs(P.x - 60) <= 3.001) {  // the notch: its sides and its floor
            Floor += std::fabs(D - 1.5 - 5) < 0.1;
            continue;
        }
        // Elsewhere the sheeting of its surface (above the NACA 2412's camber line the upper one), to the
        // offset's thousandth of a millimetre.
        const double X = P.x / 200;
        const double Camber =
            200 * (X < 0.4 ? 0.02 / 0.16 * (0.8 * X - X * X) : 0.02 / 0.36 * (0.2 + 0.8 * X - X * X));
        EXPECT_NEAR(D, P.y > Camber ? 1.5 : 0.8, 0.002) << "at x = " << P.x << ", y = " << P.y;
        (P.y > Camber ? Top : Bottom) += 1;
    }
    EXPECT_GT(Top, 10);
    EXPECT_GT(Bottom, 10);
    EXPECT_GE(Floor, 2);
    // The notch's sides stand at 60 ± 3 mm.
    int Sides = 0;
    for (const Tkoordi& P : Rib.Outline.Points) Sides += std::fabs(std::fabs(P.x - 60) - 3) < 1e-6;
    EXPECT_GE(Sides, 4);

    // Notches that meet would leave two pieces: an error for that rib, not the larger piece alone.
    S.Notches.push_back({0.3, 6, 20, false});
    try {
        ribs::MakeRibs(S, Notes);
        ADD_FAILURE();
    } catch (const EProfileError& E) {
        EXPECT_EQ(E.Message(), "Rippe 1: die Beplankung mit den Ausschnitten teilt die Rippe in 2 Teile");
    }
    // Sheeting thicker than the rib leaves nothing: an error for that rib.
    S.SheetingTop = S.SheetingBottom = 30;
    try {
        ribs::MakeRibs(S, Notes);
        ADD_FAILURE();
    } catch (const EProfileError& E) {
        EXPECT_EQ(E.Message(), "Rippe 1: die Beplankung ist dicker als die Rippe");
    }
}
