// A wing of panels: the ribs of each panel against its chord law and sweep line, the ribs at the breaks,
// the twist adding up over the panels, the set file written back, and the panel tables refused with their
// line and key.
#include "cut.h"
#include "gcode.h"
#include "plan.h"
#include "ribset.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using testutil::Bits;
using testutil::TempDirTest;
using testutil::WriteBytes;

namespace {

// A symmetric NACA section Thick of the chord thick, 61 points.
std::string Naca00(const std::string& Name, double Thick) {
    std::string Text = Name + "\n";
    for (int I = 0; I <= 60; ++I) {
        // Beta runs once round the circle, so X goes from the trailing edge (1) to the nose (0, at
        // I = 30) and back, with points closer together at both ends than in the middle. At I =
        // 15, Beta is a quarter turn and X is 0.5.
        const double Beta = 2 * std::numbers::pi * I / 60, X = (1 + std::cos(Beta)) / 2;
        // T is half the thickness at X. The five factors add up to 0 at X = 1 (0.2969 - 0.126 -
        // 0.3516 + 0.2843 - 0.1036), so the trailing edge closes. Changing the last one would
        // leave a gap there.
        const double T = 5 * Thick *
                         (0.2969 * std::sqrt(X) - 0.126 * X - 0.3516 * X * X + 0.2843 * X * X * X -
                          0.1036 * X * X * X * X);
        // Upper surface first, from trailing edge to nose, then the lower one back. The nose
        // itself, I = 30, is written once, with T = 0.
        Text += std::to_string(X) + " " + std::to_string(I <= 30 ? T : -T) + "\n";
    }
    return Text;
}

// Puts the three sections that the set texts name beside the set file. Read writes a text to
// wing.toml in the same folder and reads it from there, so the relative names resolve and the
// lines in errors are those of the text passed in.
class Panels : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        std::filesystem::copy_file(std::filesystem::path(VELMORA_SOURCE_DIR) / "tests/data/naca2412.dat",
                                   Dir / "root.dat");
        WriteBytes(Dir / "mid.dat", Naca00("NACA 0012", 0.12));
        WriteBytes(Dir / "tip.dat", Naca00("NACA 0009", 0.09));
    }
    ribs::TRibSet Read(const std::string& Text) {
        WriteBytes(Dir / "wing.toml", Text);
        return ribs::ReadRibSet(PathOf("wing.toml"));
    }
};

struct TWing {
    const char* Name;
    const char* Text;
    // Ribs expected on the whole wing. Neighbouring panels share the rib at their break, so it is
    // the sum over the panels less the number of breaks: 4 + 5 - 1 = 8 for the first wing, 4 + 6 +
    // 5 - 2 = 13 for the third.
    size_t Ribs;
};

const TWing Wings[] = {
    {"straight centre, tapered outer with dihedral and washout", R"(root = "root.dat"
root_chord = 200
pivot = 25
[[panel]]
span = 300
ribs = 4
[[panel]]
span = 400
tip = "tip.dat"
tip_chord = 120
sweep = 30
sweep_line = 25
dihedral = 6
washout = 2
ribs = 5
)",
     8},
    {"elliptic, one panel, straight 25 % line", R"(root = "root.dat"
root_chord = 250
[[panel]]
span = 700
tip_chord = 60
chord_law = "elliptic"
sweep_line = 25
ribs = 15
)",
     15},
    {"three panels, the section changing at each break", R"(root = "root.dat"
root_chord = 220
[[panel]]
span = 250
tip = "mid.dat"
tip_chord = 200
washout = 1
stations = [0, 50, 120, 250]
[[panel]]
span = 300
tip = "tip.dat"
tip_chord = 150
sweep = 40
dihedral = 4
washout = 1.5
ribs = 6
[[panel]]
span = 200
tip = "root.dat"
tip_chord = 90
chord_law = "elliptic"
sweep = 25
sweep_line = 70
dihedral = 10
washout = -0.5
break_rib = "square"
ribs = 5
)",
     13},
    {"inches", R"(root = "root.dat"
unit = "in"
root_chord = 8
[[panel]]
span = 12
ribs = 7
[[panel]]
span = 16
tip_chord = 5
sweep = 1.25
dihedral = 5
washout = 1.5
ribs = 9
)",
     15},
};

} // namespace

// Walks each wing outwards, carrying station, chord, shift and twist of the current panel's inner
// end, and holds every rib of the panel against the laws worked out from there.
TEST_F(Panels, EveryRibFollowsItsPanelsLaws) {
    for (const TWing& W : Wings) {
        SCOPED_TRACE(W.Name);
        const ribs::TRibSet Set = Read(W.Text);
        std::vector<std::string> Notes;
        const std::vector<ribs::TRib> Ribs = ribs::MakeRibs(Set, Notes);
        // Must stop the test, not just report: the indices from RibsOfPanels are used on Ribs
        // below.
        ASSERT_EQ(Ribs.size(), W.Ribs);
        const std::vector<ribs::TPanelRibs> Ends = ribs::RibsOfPanels(Set.Panels);
        // The inner end of each panel from the laws written out here, not the planform's own functions.
        double Station = 0, Chord = Set.RootChord, Shift = 0, Twist = 0;
        for (size_t P = 0; P < Set.Panels.size(); ++P) {
            const ribs::TPanel& Panel = Set.Panels[P];
            // A millionth of a thousandth of a millimetre, turned into the set's own unit.
            const double Tolerance = 1e-9 * (Set.Unit == TUnit::Inch ? 1 / 25.4 : 1);
            for (size_t I = Ends[P].First; I <= Ends[P].Last; ++I) {
                const ribs::TRib& Rib = Ribs[I];
                // S is the distance from the panel's inner end, F its share of the span. In the
                // first wing's outer panel, station 500 gives S = 200 and F = 0.5, so a chord of
                // 160 between 200 and 120.
                const double S = Rib.Station - Station, F = S / Panel.Span;
                double Want = Chord + (Panel.TipChord - Chord) * F;
                if (Panel.ChordLaw == ribs::TChordLaw::Elliptic) {
                    // Axis is the half axis of the ellipse that has Chord at S = 0 and TipChord at
                    // S = Span. From 150 to 90 over 200 it is 200 / 0.8 = 250; halfway out the
                    // chord is then about 137.5, where a straight taper gives 120. This needs a
                    // tip chord below the inner one.
                    const double Axis = Panel.Span / std::sqrt(1 - std::pow(Panel.TipChord / Chord, 2));
                    Want = Chord * std::sqrt(1 - std::pow(S / Axis, 2));
                }
                EXPECT_NEAR(Rib.Chord, Want, Tolerance) << "rib " << Rib.Number;
                // The sweep line runs straight from its place at the inner end.
                EXPECT_NEAR(Rib.Shift + Panel.SweepLine * Rib.Chord,
                            Shift + Panel.SweepLine * Chord + Panel.Sweep * F, Tolerance)
                    << "rib " << Rib.Number;
                EXPECT_NEAR(Rib.Twist, Twist + Panel.Washout * F, 1e-12) << "rib " << Rib.Number;
                // The rib at a break lies in the ranges of both panels but belongs to the inner
                // one, so a later panel's first rib is left out here. It was checked as the last
                // rib of the panel before.
                if (I > Ends[P].First || P == 0) {
                    EXPECT_EQ(Rib.Panel, P) << "rib " << Rib.Number;
                }
            }
            // The rib at the outer end is the panel's end to the bit, and the next panel's inner end.
            const ribs::TRib& End = Ribs[Ends[P].Last];
            EXPECT_EQ(Bits(End.Chord), Bits(Panel.TipChord));
            EXPECT_EQ(Bits(End.Station), Bits(Station + Panel.Span));
            // Carried on only after the checks above, which still need the inner end's station.
            // Chord, shift and twist come from the made rib, already held against the laws, so
            // rounding does not pile up from panel to panel.
            Station = End.Station;
            Chord = End.Chord;
            Shift = End.Shift;
            Twist = End.Twist;
            if (P + 1 < Set.Panels.size()) {
                EXPECT_EQ(Ends[P + 1].First, Ends[P].Last);
            }
        }
        // The twist adds up over the panels.
        double Sum = 0;
        // For the third wing 1 + 1.5 - 0.5 = 2 degrees.
        for (const ribs::TPanel& Panel : Set.Panels) Sum += Panel.Washout;
        EXPECT_NEAR(Ribs.back().Twist, Sum, 1e-12);
        EXPECT_EQ(Bits(Set.HalfSpan), Bits(Ribs.back().Station));
        // Each rib's section is the blend of its panel's ends: the first and the last of a panel are them.
        const ribs::TRibSet Again = ribs::ParseRibSet(ribs::RibSetText(Set, Dir.string()), Dir.string(), "x");
        // Writing, reading and writing again must give the same text; the stations and chords
        // below are compared without a tolerance.
        EXPECT_EQ(ribs::RibSetText(Again, Dir.string()), ribs::RibSetText(Set, Dir.string()));
        EXPECT_EQ(Again.Stations, Set.Stations);
        EXPECT_EQ(Again.Chords, Set.Chords);
    }
}

TEST_F(Panels, TheRibAtABreakStandsInTheBisectorStretched) {
    // No panel names a tip chord, so all ribs have the chord 200 and can be compared directly. The
    // dihedral goes from 0 to 12 degrees at the break.
    const std::string Base = R"(root = "root.dat"
root_chord = 200
[[panel]]
span = 300
ribs = 4
[[panel]]
span = 400
dihedral = 12
ribs = 5
)";
    std::vector<std::string> Notes;
    for (const bool Square : {false, true}) {
        SCOPED_TRACE(Square ? "square" : "bisector");
        // Appended at the end, the key falls into the last [[panel]], the outer one whose inner
        // end is the break.
        const std::vector<ribs::TRib> Ribs =
            ribs::MakeRibs(Read(Base + (Square ? "break_rib = \"square\"\n" : "")), Notes);
        // The fourth rib, at station 300, is the break; the one before it serves as the
        // unstretched measure.
        const ribs::TRib& Break = Ribs[3];
        const ribs::TRib& Plain = Ribs[2];
        // The bisector leans by half the change of dihedral, 6 degrees, so the section's height
        // grows by 1 / cos 6°, about 1.0055. A square rib keeps its height.
        const double Want = Square ? 1 : 1 / std::cos(6 * std::numbers::pi / 180);
        EXPECT_EQ(Bits(Break.Stretch), Bits(Want));
        const auto Extent = [](const ribs::TRib& Rib, bool Height) {
            double Low = 1e300, High = -1e300;
            for (const Tkoordi& P : Rib.Outline.Points) {
                Low = std::min(Low, Height ? P.y : P.x);
                High = std::max(High, Height ? P.y : P.x);
            }
            return High - Low;
        };
        // Its chord as it is; its height the section's at its chord, stretched.
        EXPECT_EQ(Extent(Break, false), Extent(Plain, false));
        EXPECT_NEAR(Extent(Break, true), Extent(Plain, true) * Want, 1e-9);
        // The stretch belongs to the break alone: the next rib is back to the plain height.
        EXPECT_EQ(Extent(Ribs[4], true), Extent(Plain, true));
    }
}

TEST_F(Panels, ASparFromTheNoseRunsStraightWithinEachPanel) {
    // With a straight 25 % line and an elliptic chord the nose runs in a curve. A notch kept 20
    // behind each rib's nose would follow that curve; the spar has to run straight instead.
    const ribs::TRibSet Set = Read(R"(root = "root.dat"
root_chord = 250
[[panel]]
span = 700
tip_chord = 100
chord_law = "elliptic"
sweep_line = 25
ribs = 15
[[notch]]
from_nose = 20
width = 6
depth = 6
side = "top"
)");
    std::vector<std::string> Notes;
    const std::vector<ribs::TRib> Ribs = ribs::MakeRibs(Set, Notes);
    // The notch's middle on every rib: where its upper line leaves the outline's x at the nose's side.
    const auto Middle = [](const ribs::TRib& Rib) {
        // The notch is the only stretch of the cut line with x running back: its two sides.
        std::vector<double> Sides;
        const std::vector<Tkoordi>& P = Rib.Outline.Points;
        // An upright segment longer than 3 counts as a side, against a notch depth of 6.
        for (size_t I = 0; I + 1 < P.size(); ++I)
            if (std::fabs(P[I].x - P[I + 1].x) < 1e-9 && std::fabs(P[I].y - P[I + 1].y) > 3)
                Sides.push_back(P[I].x);
        // Sides at 17 and 23 give 20. Any other number of sides gives NaN, which fails the
        // comparisons below instead of passing by chance.
        return Sides.size() == 2 ? (Sides[0] + Sides[1]) / 2 : std::nan("");
    };
    const double First = Middle(Ribs.front()), Last = Middle(Ribs.back());
    EXPECT_NEAR(First, 20, 1e-9);
    EXPECT_NEAR(Last, Ribs.back().Shift + 20, 1e-9);
    for (const ribs::TRib& Rib : Ribs)
        EXPECT_NEAR(Middle(Rib), First + (Last - First) * Rib.Station / 700, 1e-9) << "rib " << Rib.Number;
}

TEST_F(Panels, BadPanelTablesAreRefusedWithLineAndKey) {
    const std::string Head = "root = \"root.dat\"\nroot_chord = 200\n";
    struct TCase {
        std::string Text;
        int Line;
        const char* Says;
    };
    std::string Many = Head;
    for (int I = 0; I < 21; ++I) Many += "[[panel]]\nspan = 10\nribs = 2\n";
    const TCase Cases[] = {
        {Head + "half_span = 600\n[[panel]]\nspan = 300\nribs = 4\n", 3, "\"half_span\" und [[panel]]"},
        {Head + "[[panel]]\nspan = 300\nribs = 4\nspam = 3\n", 6,
         "unbekannter Schlüssel \"spam\" in [[panel]]"},
        {Head + "[[panel]]\nribs = 4\n", 3, "[[panel]] ohne \"span\""},
        {Head + "[[panel]]\nspan = -300\nribs = 4\n", 4, "\"span\" muss eine Zahl über 0 sein"},
        {Head + "[[panel]]\nspan = 300\nstations = [0, 100, 250]\n", 5, "enden bei \"span\" (300)"},
        {Head + "[[panel]]\nspan = 300\nstations = [0, 100, 100, 300]\n", 5, "steigen (Eintrag 3)"},
        {Head + "[[panel]]\nspan = 300\nribs = 4\ntip_chord = 250\nchord_law = \"elliptic\"\n", 7,
         "Abschnitt 1: eine elliptische Tiefe fällt von 200"},
        {Head + "[[panel]]\nspan = 300\nribs = 4\ndihedral = 95\n", 6,
         "\"dihedral\" muss ein Winkel von -90"},
        {Head +
             "[[panel]]\nspan = 300\nribs = 4\nwashout = 30\n[[panel]]\nspan = 300\nribs = 4\nwashout = 20\n",
         10, "Abschnitt 2: die Schränkung wüchse am Ende auf 50 Grad"},
        {Head + "[[panel]]\nspan = 300\nribs = 4\nbreak_rib = \"slanted\"\n", 6, "\"break_rib\" muss"},
        {Head + "[[panel]]\nspan = 1e9\nribs = 4\n", 4, "\"span\" darf höchstens 100000 sein"},
        {Many, 63, "mehr als 20 Abschnitte"},
        {Head + "panel = 3\n", 3, "\"panel\" muss als [[panel]] stehen"},
        {Head + "rib_thickness = -2\n[[panel]]\nspan = 300\nribs = 4\n", 3,
         "\"rib_thickness\" muss eine Zahl ab 0 sein"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Text);
        try {
            Read(C.Text);
            ADD_FAILURE() << "read";
        } catch (const EProfileError& E) {
            EXPECT_NE(E.Message().find(C.Says), std::string::npos) << E.Message();
            // FileLine counts from 0, the table's Line from 1.
            EXPECT_EQ(E.FileLine + 1, C.Line) << E.Message();
        }
    }
}

// The stations 299 and 300 stand 1 apart, while the break rib leans 20 degrees: a point 10 above
// its foot moves about 3.6 along the span, past the neighbour.
TEST_F(Panels, ABreakRibThatWouldReachItsNeighbourIsRefused) {
    const ribs::TRibSet Set = Read(R"(root = "root.dat"
root_chord = 200
[[panel]]
span = 300
stations = [0, 299, 300]
[[panel]]
span = 300
dihedral = 40
ribs = 3
)");
    std::vector<std::string> Notes;
    try {
        // Reading the set is outside the try, since its text is valid; the refusal must come from
        // making the ribs.
        ribs::MakeRibs(Set, Notes);
        ADD_FAILURE() << "made";
    } catch (const EProfileError& E) {
        EXPECT_NE(E.Message().find("Abschnitt 2: die Rippe 3 am Knick"), std::string::npos) << E.Message();
        EXPECT_EQ(E.FileLine + 1, 6);
    }
}

// Each panel's foam core in the frame of its inner rib: the origin at that rib's nose on its chord line, the
// first axis along its chord towards the trailing edge, whatever washout the panels inside it carry; the
// outer rib's loop in the same frame, turned by the panel's own washout only. The first panel's core is the
// one core of its ribs, to the bit.
TEST_F(Panels, EachPanelsCoreLiesInItsInnerRibsFrame) {
    const ribs::TRibSet Set = Read(R"(root = "root.dat"
root_chord = 220
pivot = 25
[[panel]]
span = 250
tip_chord = 200
sweep = 10
washout = 1
ribs = 3
[[panel]]
span = 300
tip = "mid.dat"
tip_chord = 160
sweep = 40
dihedral = 4
washout = 1.5
ribs = 4
[[panel]]
span = 200
tip = "tip.dat"
tip_chord = 100
sweep = 25
dihedral = 8
washout = 2
ribs = 3

[hotwire]
tower_distance = 1000
block_left = 100
kerf = 1
feed = 300
)");
    std::vector<std::string> Notes;
    const std::vector<ribs::TRib> Ribs = ribs::MakeRibs(Set, Notes, ribs::TMake::Sections);
    const std::vector<hotwire::TCut> Cuts = hotwire::PlanCuts(Set, Ribs);
    ASSERT_EQ(Cuts.size(), 3u);
    const std::vector<ribs::TPanelRibs> Ends = ribs::RibsOfPanels(Set.Panels);
    const double LeadIn = Set.Hotwire->LeadIn, Radian = std::numbers::pi / 180;
    double InnerChord = Set.RootChord, InnerTwist = 0, InnerShift = 0;
    for (size_t P = 0; P < Cuts.size(); ++P) {
        SCOPED_TRACE("panel " + std::to_string(P + 1));
        const hotwire::TCut& Cut = Cuts[P];
        const ribs::TPanel& Panel = Set.Panels[P];
        // The wire starts lead_in behind the inner rib's trailing edge on its chord line: on the first axis.
        EXPECT_NEAR(Cut.Root.front().x, InnerChord + LeadIn, 1e-9);
        EXPECT_NEAR(Cut.Root.front().y, 0, 1e-9);
        // The inner rib's nose (no sheeting: the core is the outline, its points within a few hundredths of
        // a micrometre of the nose) at the origin.
        double Nearest = 1e300;
        for (const Tkoordi& Q : Cut.RootCore) Nearest = std::min(Nearest, std::hypot(Q.x, Q.y));
        EXPECT_LT(Nearest, 1e-4);
        // The outer rib, placed by the laws written out here: turned about the pivot by the panel's washout
        // against the inner rib, its nose moved back by the panel's sweep (sweep_line 0: the nose line).
        const double TipChord = Panel.TipChord, Turn = Panel.Washout * Radian;
        const double TipShift = InnerShift + Panel.Sweep, TipTwist = InnerTwist + Panel.Washout;
        const auto Placed = [&](double Chord, double Shift, double Twist, double X) {
            const double A = Twist * Radian, Pivot = 0.25 * Chord;
            return Tkoordi{Pivot + (X - Pivot) * std::cos(A) + Shift, (X - Pivot) * std::sin(A), 0};
        };
        const auto InFrame = [&](const Tkoordi& Q) {
            const Tkoordi Origin = Placed(InnerChord, InnerShift, InnerTwist, 0);
            const double A = InnerTwist * Radian, Dx = Q.x - Origin.x, Dy = Q.y - Origin.y;
            return Tkoordi{Dx * std::cos(A) + Dy * std::sin(A), Dy * std::cos(A) - Dx * std::sin(A), 0};
        };
        const Tkoordi TipStart = InFrame(Placed(TipChord, TipShift, TipTwist, TipChord + LeadIn));
        EXPECT_NEAR(Cut.Tip.front().x, TipStart.x, 1e-9);
        EXPECT_NEAR(Cut.Tip.front().y, TipStart.y, 1e-9);
        const Tkoordi TipNose = InFrame(Placed(TipChord, TipShift, TipTwist, 0));
        Nearest = 1e300;
        for (const Tkoordi& Q : Cut.TipCore)
            Nearest = std::min(Nearest, std::hypot(Q.x - TipNose.x, Q.y - TipNose.y));
        EXPECT_LT(Nearest, 1e-4);
        EXPECT_NEAR(std::atan2(TipStart.y - TipNose.y, TipStart.x - TipNose.x), Turn, 1e-12);
        InnerChord = TipChord;
        InnerTwist = TipTwist;
        InnerShift = TipShift;
    }
    // The first panel, with no washout at its root, is cut as its ribs alone are.
    const hotwire::TCut First = hotwire::PlanCut(
        Set,
        std::vector<ribs::TRib>(Ribs.begin(), Ribs.begin() + static_cast<std::ptrdiff_t>(Ends[0].Last) + 1));
    ASSERT_EQ(First.Root.size(), Cuts[0].Root.size());
    for (size_t I = 0; I < First.Root.size(); ++I) {
        EXPECT_EQ(Bits(First.Root[I].x), Bits(Cuts[0].Root[I].x));
        EXPECT_EQ(Bits(First.Root[I].y), Bits(Cuts[0].Root[I].y));
        EXPECT_EQ(Bits(First.Tip[I].x), Bits(Cuts[0].Tip[I].x));
        EXPECT_EQ(Bits(First.Tip[I].y), Bits(Cuts[0].Tip[I].y));
    }
}

// The first panel's dihedral has no panel inside to stand against: the panel lies flat, as without it, and
// the notes say so with its line; a dihedral of 0 says nothing.
// The cores take only the ribs they are cut between: made alone (TMake::Ends), those are the ribs made
// with every section, and the cores from them the same to the bit; the ribs between keep their places
// without a section.
TEST_F(Panels, TheCoresTakeOnlyTheirEndRibs) {
    const char* Hotwire = "[hotwire]\ntower_distance = 1000\nblock_left = 100\nkerf = 1\nfeed = 300\n";
    for (const std::string& Text :
         {std::string(
              "root = \"root.dat\"\nroot_chord = 220\n[[panel]]\nspan = 250\ntip_chord = 200\nsweep = "
              "10\nwashout = 1\nribs = 5\n[[panel]]\nspan = 300\ntip = \"mid.dat\"\ntip_chord = "
              "160\ndihedral = 4\nwashout = 1.5\nribs = 6\n") +
              Hotwire,
          std::string("root = \"root.dat\"\ntip = \"tip.dat\"\nhalf_span = 600\nribs = 9\nroot_chord = "
                      "200\ntip_chord = 120\nwashout = 2\nsweep = 30\nsheeting_top = 1.5\n") +
              Hotwire}) {
        const ribs::TRibSet Set = Read(Text);
        std::vector<std::string> Notes;
        const std::vector<ribs::TRib> All = ribs::MakeRibs(Set, Notes, ribs::TMake::Sections);
        const std::vector<ribs::TRib> Ends = ribs::MakeRibs(Set, Notes, ribs::TMake::Ends);
        ASSERT_EQ(Ends.size(), All.size());
        std::vector<bool> End(All.size(), false);
        End.front() = End.back() = true;
        for (const ribs::TPanelRibs& Panel : ribs::RibsOfPanels(Set.Panels))
            End[Panel.First] = End[Panel.Last] = true;
        for (size_t I = 0; I < All.size(); ++I) {
            EXPECT_EQ(Ends[I].Number, All[I].Number);
            EXPECT_EQ(Bits(Ends[I].Station), Bits(All[I].Station));
            EXPECT_EQ(Bits(Ends[I].Shift), Bits(All[I].Shift));
            EXPECT_EQ(Bits(Ends[I].Twist), Bits(All[I].Twist));
            EXPECT_EQ(Ends[I].Section.Points.size(), End[I] ? All[I].Section.Points.size() : 0u) << I;
        }
        const std::vector<hotwire::TCut> FromAll = hotwire::PlanCuts(Set, All),
                                         FromEnds = hotwire::PlanCuts(Set, Ends);
        ASSERT_EQ(FromEnds.size(), FromAll.size());
        for (size_t P = 0; P < FromAll.size(); ++P)
            EXPECT_EQ(hotwire::GCode(FromEnds[P], Set, "wing.toml", P + 1),
                      hotwire::GCode(FromAll[P], Set, "wing.toml", P + 1));
    }
}

TEST_F(Panels, TheFirstPanelsDihedralIsNoted) {
    for (const char* Dihedral : {"5.5", "0"}) {
        SCOPED_TRACE(Dihedral);
        const ribs::TRibSet Set =
            Read(std::string("root = \"root.dat\"\nroot_chord = 200\n\n[[panel]]\nspan = "
                             "300\nribs = 3\ndihedral = ") +
                 Dihedral + "\n[[panel]]\nspan = 200\ndihedral = 4\nribs = 3\n");
        std::vector<std::string> Notes;
        ribs::MakeRibs(Set, Notes);
        std::string Said;
        for (const std::string& Note : Notes)
            if (Note.find("dihedral") != std::string::npos) Said += Note;
        EXPECT_EQ(Said,
                  std::string(Dihedral) == "0"
                      ? ""
                      : "Abschnitt 1 (Zeile 4): \"dihedral\" (5,5°) gilt gegen den Abschnitt innen, den "
                        "der erste nicht hat: er liegt flach auf dem Brett, Rippen, Bauplan und Kerne "
                        "ohne diese V-Form");
    }
}

// The plan's elliptic edges have a point every millimetre (in the set's unit) up to 20 m of a panel, and
// never more than MaxPlanSteps a panel: twenty elliptic panels of the longest span in inches are drawn in
// a fraction of a second, not 2.5 million points an edge a panel (11 GB). Told how far it got, the plan
// stops where it is told to.
TEST_F(Panels, ThePlansEdgesHaveBoundedPoints) {
    const auto Elliptic = [](const char* Unit, double Span, int Count) {
        std::string Text = "root = \"root.dat\"\nunit = \"" + std::string(Unit) + "\"\nroot_chord = 1000\n";
        double Chord = 1000;
        for (int P = 0; P < Count; ++P) {
            Chord *= 0.97;
            Text += "[[panel]]\nspan = " + std::to_string(Span) +
                    "\nribs = 3\ntip_chord = " + std::to_string(Chord) + "\nchord_law = \"elliptic\"\n";
        }
        return Text;
    };
    const struct {
        const char* Unit;
        double Span;
        int Count;
        double Step; // along the span between the edges' points, at most
    } Cases[] = {
        {"in", 100000, 20, 5},   {"mm", 100000, 20, 5}, {"mm", 300, 2, 1},
        {"in", 12, 2, 1 / 25.4}, {"mm", 20000, 1, 1},   {"in", 700, 1, 1 / 25.4},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(std::string(Case.Unit) + " " + std::to_string(Case.Span));
        const ribs::TRibSet S = Read(Elliptic(Case.Unit, Case.Span, Case.Count));
        EXPECT_EQ(ribs::PlanStep(S.Panels.front(), S.Unit), Case.Step);
        std::vector<std::string> Notes;
        const std::vector<ribs::TRib> Ribs = ribs::MakeRibs(S, Notes, ribs::TMake::Sections);
        const std::vector<drawing::TLayer> Layers = ribs::PlanLayers(S, Ribs);
        // The edges' lines: the breaks, then the leading and the trailing edge.
        const std::vector<drawing::TPoint>& Leading = Layers.front().Lines[Layers.front().Lines.size() - 2];
        // The panels' steps: as many as their spans over the step, rounded up between each two ribs.
        const double Steps = Case.Count * 2 * std::ceil(Case.Span / 2 / Case.Step);
        EXPECT_GE(static_cast<double>(Leading.size()), Steps + 1);
        EXPECT_LE(static_cast<double>(Leading.size()), Steps + 1 + 2 * Case.Count); // a rounding up a gap
        for (size_t K = 1; K < Leading.size(); ++K)
            ASSERT_LE(Leading[K].X - Leading[K - 1].X, Case.Step + 1e-15 * Leading[K].X * 1e3)
                << K; // within the roundings of X
        // Stopped half way through.
        size_t Told = 0;
        EXPECT_THROW(ribs::PlanLayers(S, Ribs,
                                      [&](size_t Done, size_t Of) {
                                          Told = Done;
                                          return Done < Of / 2;
                                      }),
                     ribs::ECancelled);
        EXPECT_EQ(Told, Ribs.size());
    }
}
