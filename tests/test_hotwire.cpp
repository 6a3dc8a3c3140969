// The hot-wire cut of a foam core and its G-code: the G-code of a cut byte for byte in each unit, axis naming
// and feed mode; the feed of every move against the faster face end's path; the wire's line through both
// faces' paths and the carriages at the towers; the kerf grown onto each face; the machine's travel; the
// files' names; and each panel's core in its inner rib's frame.
#include "cut.h"
#include "gcode.h"
#include "plan.h"
#include "ribset.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>

using testutil::Bits;
using testutil::ReadBytes;
using testutil::WriteBytes;

namespace {

class Hotwire : public testutil::RibSectionsTest {
protected:
    ribs::TRibSet Read(const std::string& Text) {
        WriteBytes(Dir / "wing.toml", Text);
        return ribs::ReadRibSet(PathOf("wing.toml"));
    }
    hotwire::TCut CutOf(const ribs::TRibSet& Set) {
        std::vector<std::string> Notes;
        return hotwire::PlanCut(Set, ribs::MakeRibs(Set, Notes, ribs::TMake::Sections));
    }
};

// A cut made by hand: the carriages' X, Y at the first tower and U, V at the second at each move, the faces
// a tenth and four tenths of the way from the first tower to the second.
hotwire::TCut HandMade(const std::vector<std::array<double, 4>>& Moves, double TowerDistance,
                       const std::array<double, 4>& Used) {
    hotwire::TCut C;
    for (const auto& M : Moves) {
        C.First.push_back({M[0], M[1], 0});
        C.Second.push_back({M[2], M[3], TowerDistance});
    }
    C.RootFace = TowerDistance / 10;
    C.TipFace = TowerDistance * 4 / 10;
    C.TowerDistance = TowerDistance;
    std::copy(Used.begin(), Used.end(), C.Used);
    return C;
}

const std::string Sections = "root = \"root.dat\"\ntip = \"tip.dat\"\nhalf_span = 400\nribs = 5\n";

// The whole file of a cut in millimetres on XYUV axes: the feed on each move the faster face end's at 256
// mm/min, reckoned from the coordinates as written (the repeated move left out, "-0" written "0"), F by
// LinuxCNC's rule (the X/Y path) rounded down to six digits: 269.2500236 is written 269.25.
TEST_F(Hotwire, GCodeInMillimetresOnXyuvAxes) {
    const ribs::TRibSet Set = Read(Sections + R"(root_chord = 200
tip_chord = 120

[hotwire]
tower_distance = 1000
block_left = 100
kerf = 1
tip_kerf = 0.5
feed = 256
heat_on = "M3 S1000"
heat_delay = 1.5
)");
    const hotwire::TCut C = HandMade({{110, 0, 60, 0},
                                      {102, 0, 52, 0},
                                      {2, 12.5, 2, 12.5},
                                      {-0.00001, -12.5, 0.00004, -12.5},
                                      {-0.00001, -12.5, 0.00004, -12.5},
                                      {110, 0, 60, 0}},
                                     1000, {108, 25, 58.3, 25});
    EXPECT_EQ(
        hotwire::GCode(C, Set, "wing(1).toml"),
        "(Velmora: Schaumkern des Rippensatzes wing_1_.toml)\n"
        "(Einheit mm; Achsen XYUV: X/Y Wurzelseite, U/V Endseite)\n"
        "(Vorschub 256 mm/min an der schnelleren Drahtseite im Schaum; F nach LinuxCNC: Weg von X/Y, wo "
        "X/Y fahren, sonst von U/V)\n"
        "(Block: Wurzelseite an der ersten Rippe 100 mm, Endseite an der letzten Rippe 400 mm vom Turm "
        "X/Y; Turmabstand 1000 mm; Schnittfuge 1 / 0.5 mm)\n"
        "(Verfahrweg der Maschine 1000 x 500 mm je Turm; die Schlitten fahren X 108, Y 25, U 58.3, V 25 "
        "mm)\n"
        "(Ursprung: Nase der Wurzelrippe auf ihrer Sehne; erste Achse zur Hinterkante, zweite nach oben)\n"
        "G21\nG90\nG94\n"
        "G0 X110 Y0 U60 V0\n"
        "M3 S1000\n"
        "G4 P1.5\n"
        "G1 X102 Y0 U52 V0 F256\n"
        "G1 X2 Y12.5 U2 V12.5 F269.25\n"
        "G1 X0 Y-12.5 U0 V-12.5 F256\n"
        "G1 X110 Y0 U60 V0 F268.023\n"
        "M5\nM2\n");
    // The same moves with F over all four axes, as GRBL's four-axis builds take it.
    const ribs::TRibSet Xyza = Read(Sections + R"(root_chord = 200
tip_chord = 120

[hotwire]
tower_distance = 1000
block_left = 100
kerf = 1
feed = 256
axes = "XYZA"
)");
    const std::string G = hotwire::GCode(C, Xyza, "wing.toml");
    EXPECT_EQ(G.substr(G.find("G0 ")), "G0 X110 Y0 Z60 A0\n"
                                       "M3\n"
                                       "G4 P2\n"
                                       "G1 X102 Y0 Z52 A0 F362.038\n"
                                       "G1 X2 Y12.5 Z2 A12.5 F302.416\n"
                                       "G1 X0 Y-12.5 Z0 A-12.5 F362.038\n"
                                       "G1 X110 Y0 Z60 A0 F306.354\n"
                                       "M5\nM2\n");
    EXPECT_NE(
        G.find("\n(Einheit mm; Achsen XYZA: X/Y Wurzelseite, Z/A Endseite)\n(Vorschub 256 mm/min an der "
               "schnelleren Drahtseite im Schaum; F über alle vier Achsen)\n"),
        std::string::npos);
}

// A panel's core in inches on XYZA axes as inverse time (G93: one over each move's minutes, the faster face
// end at 10 in/min), of a set not saved yet: five decimals, no dwell, G94 again before the end.
TEST_F(Hotwire, GCodeInInchesAsInverseTime) {
    const ribs::TRibSet Set = Read(R"(root = "root.dat"
tip = "tip.dat"
unit = "in"
half_span = 16
ribs = 5
root_chord = 8
tip_chord = 5

[hotwire]
tower_distance = 40
block_left = 4
kerf = 0.04
feed = 10
feed_mode = "inverse_time"
axes = "XYZA"
heat_on = "M64 P0"
heat_off = "M65 P0"
heat_delay = 0
)");
    const hotwire::TCut C = HandMade({{4.5, 0, 2.5, 0},
                                      {4.25, 0, 2.25, 0},
                                      {0.125, 0.5, 0.125, 0.5},
                                      {-0.000004, -0.5, 0.000004, -0.5},
                                      {-0.000004, -0.5, 0.000004, -0.5},
                                      {4.5, 0, 2.5, 0}},
                                     40, {4.5, 1, 2.3334, 1});
    EXPECT_EQ(
        hotwire::GCode(C, Set, "", 2),
        "(Velmora: Schaumkern eines nicht gespeicherten Rippensatzes, Abschnitt 2)\n"
        "(Einheit in; Achsen XYZA: X/Y Wurzelseite, Z/A Endseite)\n"
        "(Vorschub 10 in/min an der schnelleren Drahtseite im Schaum; F als inverse Zeit, G93)\n"
        "(Block: Wurzelseite an der ersten Rippe 4 in, Endseite an der letzten Rippe 16 in vom Turm X/Y; "
        "Turmabstand 40 in; Schnittfuge 0.04 / 0.04 in)\n"
        "(Verfahrweg der Maschine 40 x 20 in je Turm; die Schlitten fahren X 4.5, Y 1, Z 2.333, A 1 in)\n"
        "(Ursprung: Nase der Wurzelrippe auf ihrer Sehne; erste Achse zur Hinterkante, zweite nach oben)\n"
        "G20\nG90\nG93\n"
        "G0 X4.5 Y0 Z2.5 A0\n"
        "M64 P0\n"
        "G1 X4.25 Y0 Z2.25 A0 F40\n"
        "G1 X0.125 Y0.5 Z0.125 A0.5 F2.52734\n"
        "G1 X0 Y-0.5 Z0 A-0.5 F9.92277\n"
        "G1 X4.5 Y0 Z2.5 A0 F2.31001\n"
        "M65 P0\nG94\nM2\n");
}

// The point at Z along the span on the wire's line through A (at the first tower) and B (at the second).
Tkoordi OnWire(const Tkoordi& A, const Tkoordi& B, double Z) {
    const double T = (Z - A.z) / (B.z - A.z);
    return {A.x + (B.x - A.x) * T, A.y + (B.y - A.y) * T, Z};
}

// The distance from P to the closed outline.
double FromOutline(const Tkoordi& P, const std::vector<Tkoordi>& Outline) {
    double Nearest = 1e300;
    for (size_t I = 0; I < Outline.size(); ++I) {
        const Tkoordi &A = Outline[I], &B = Outline[(I + 1) % Outline.size()];
        const double Dx = B.x - A.x, Dy = B.y - A.y, L = Dx * Dx + Dy * Dy;
        const double T = L > 0 ? std::clamp(((P.x - A.x) * Dx + (P.y - A.y) * Dy) / L, 0.0, 1.0) : 0.0;
        Nearest = std::min(Nearest, std::hypot(P.x - A.x - Dx * T, P.y - A.y - Dy * T));
    }
    return Nearest;
}

const std::string Tapered = Sections + R"(root_chord = 200
tip_chord = 120
washout = 2
sweep = 30

[hotwire]
tower_distance = 1000
block_left = 100
kerf = 1.2
tip_kerf = 0.8
feed = 300
)";

// The cut of a tapered, swept and washed-out wing: the wire starts and ends lead_in behind the root rib's
// trailing edge on its chord line; its line at every move passes through both faces' paths where the block's
// faces lie and meets the towers at the carriages; each face's path lies half its kerf outside its rib's
// core; the landmarks are the path's farthest back and farthest forward; each axis's travel is the
// carriage's reach along it.
TEST_F(Hotwire, TheWireRunsThroughBothFacesAndTheCarriages) {
    const ribs::TRibSet Set = Read(Tapered);
    const hotwire::TCut C = CutOf(Set);
    EXPECT_EQ(Bits(C.RootFace), Bits(100.0));
    EXPECT_EQ(Bits(C.TipFace), Bits(500.0));
    EXPECT_EQ(Bits(C.TowerDistance), Bits(1000.0));
    ASSERT_GT(C.Root.size(), 100u);
    ASSERT_EQ(C.Tip.size(), C.Root.size());
    ASSERT_EQ(C.First.size(), C.Root.size());
    ASSERT_EQ(C.Second.size(), C.Root.size());
    for (const std::vector<Tkoordi>* Ends : {&C.Root, &C.Tip}) {
        EXPECT_EQ(Bits(Ends->front().x), Bits(Ends->back().x));
        EXPECT_EQ(Bits(Ends->front().y), Bits(Ends->back().y));
    }
    EXPECT_EQ(Bits(C.Root.front().x), Bits(210.0));
    EXPECT_EQ(Bits(C.Root.front().y), Bits(0.0));
    for (size_t I = 0; I < C.Root.size(); ++I) {
        SCOPED_TRACE("move " + std::to_string(I));
        EXPECT_EQ(Bits(C.First[I].z), Bits(0.0));
        EXPECT_EQ(Bits(C.Second[I].z), Bits(1000.0));
        const Tkoordi AtRoot = OnWire(C.First[I], C.Second[I], 100),
                      AtTip = OnWire(C.First[I], C.Second[I], 500);
        EXPECT_NEAR(AtRoot.x, C.Root[I].x, 1e-9);
        EXPECT_NEAR(AtRoot.y, C.Root[I].y, 1e-9);
        EXPECT_NEAR(AtTip.x, C.Tip[I].x, 1e-9);
        EXPECT_NEAR(AtTip.y, C.Tip[I].y, 1e-9);
        if (I == 0 || I + 1 == C.Root.size()) continue; // the lead-in's start
        EXPECT_NEAR(FromOutline(C.Root[I], C.RootCore), 0.6, 0.001);
        EXPECT_NEAR(FromOutline(C.Tip[I], C.TipCore), 0.4, 0.001);
    }
    // The root rib is not turned: its nose is the path's point farthest forward, its trailing edge the
    // farthest back but for the lead-in.
    const auto ByX = [](const Tkoordi& A, const Tkoordi& B) { return A.x < B.x; };
    EXPECT_EQ(Bits(C.Root[C.Nose].x), Bits(std::min_element(C.Root.begin(), C.Root.end(), ByX)->x));
    EXPECT_EQ(Bits(C.Root[C.TrailingEdge].x),
              Bits(std::max_element(C.Root.begin() + 1, C.Root.end() - 1, ByX)->x));
    EXPECT_LT(C.TrailingEdge, C.Nose);
    for (int Axis = 0; Axis < 4; ++Axis) {
        const std::vector<Tkoordi>& Carriage = Axis < 2 ? C.First : C.Second;
        double Low = 1e300, High = -1e300;
        for (const Tkoordi& P : Carriage) {
            Low = std::min(Low, Axis % 2 ? P.y : P.x);
            High = std::max(High, Axis % 2 ? P.y : P.x);
        }
        EXPECT_EQ(Bits(C.Used[Axis]), Bits(High - Low)) << Axis;
    }
}

// The G-code of a real cut: each carriage's coordinates to the four decimals written, and no move faster
// than the feed at the faster face end, nor more than the six digits' rounding slower.
TEST_F(Hotwire, EveryMoveCutsAtTheFeed) {
    const ribs::TRibSet Set = Read(Tapered);
    const hotwire::TCut C = CutOf(Set);
    std::istringstream Lines(hotwire::GCode(C, Set, "wing.toml"));
    std::vector<std::array<double, 4>> Written;
    std::vector<double> Feeds;
    for (std::string Line; std::getline(Lines, Line);) {
        if (Line.rfind("G0 ", 0) != 0 && Line.rfind("G1 ", 0) != 0) continue;
        std::array<double, 4> V{};
        char Name[4][2] = {};
        double F = 0;
        const int Got = std::sscanf(Line.c_str() + 3, "%1[X]%lf %1[Y]%lf %1[U]%lf %1[V]%lf F%lf", Name[0],
                                    &V[0], Name[1], &V[1], Name[2], &V[2], Name[3], &V[3], &F);
        ASSERT_EQ(Got, Line[1] == '0' ? 8 : 9) << Line;
        Written.push_back(V);
        if (Line[1] == '1') Feeds.push_back(F);
    }
    ASSERT_EQ(Written.size(), C.First.size()); // no move of a real cut is left out
    ASSERT_GT(Feeds.size(), 100u);
    ASSERT_EQ(Feeds.size() + 1, Written.size());
    for (size_t I = 1; I < Written.size(); ++I) {
        SCOPED_TRACE("move " + std::to_string(I));
        const std::array<double, 4>&A = Written[I - 1], &B = Written[I];
        const auto Face = [](const std::array<double, 4>& V, double T) {
            return std::array<double, 2>{V[0] + (V[2] - V[0]) * T, V[1] + (V[3] - V[1]) * T};
        };
        double Faces = 0;
        for (const double T : {0.1, 0.5}) {
            const auto P = Face(A, T), Q = Face(B, T);
            Faces = std::max(Faces, std::hypot(Q[0] - P[0], Q[1] - P[1]));
        }
        const double Xy = std::hypot(B[0] - A[0], B[1] - A[1]);
        const double Path = Xy > 0 ? Xy : std::hypot(B[2] - A[2], B[3] - A[3]);
        const double Exact = Path / (Faces / 300);
        EXPECT_LE(Feeds[I - 1], Exact * (1 + 1e-12));
        EXPECT_GE(Feeds[I - 1], Exact * (1 - 1e-5));
    }
    for (size_t I = 0; I < C.First.size(); ++I) {
        EXPECT_NEAR(Written[I][0], C.First[I].x, 0.00005);
        EXPECT_NEAR(Written[I][3], C.Second[I].y, 0.00005);
    }
}

// With no kerf each face's path is its rib's core, through every vertex of it (to a nanometre); a straight
// wing of one section and one chord is cut with the two carriages in line, at the faces' own points.
TEST_F(Hotwire, WithoutKerfThePathIsTheCoreAndAStraightWingIsCutSquare) {
    const ribs::TRibSet Set = Read(R"(root = "root.dat"
tip = "root.dat"
half_span = 400
ribs = 5
root_chord = 200
tip_chord = 200

[hotwire]
tower_distance = 1000
block_left = 100
kerf = 0
lead_in = 10
feed = 300
)");
    const hotwire::TCut C = CutOf(Set);
    // Every vertex, the last before each landmark too (the nose, the trailing edge's lower corner).
    const std::vector<Tkoordi> Path(C.Root.begin() + 1, C.Root.end() - 1);
    for (const Tkoordi& V : C.RootCore) {
        double Nearest = 1e300;
        for (const Tkoordi& P : Path) Nearest = std::min(Nearest, std::hypot(P.x - V.x, P.y - V.y));
        EXPECT_LT(Nearest, 1e-9) << V.x << " " << V.y;
    }
    for (size_t I = 0; I < C.Root.size(); ++I) {
        SCOPED_TRACE("move " + std::to_string(I));
        for (const Tkoordi* P : {&C.Tip[I], &C.First[I], &C.Second[I]}) {
            EXPECT_EQ(Bits(P->x), Bits(C.Root[I].x));
            EXPECT_EQ(Bits(P->y), Bits(C.Root[I].y));
        }
    }
    EXPECT_EQ(Bits(C.Used[0]), Bits(C.Used[2]));
    EXPECT_EQ(Bits(C.Used[1]), Bits(C.Used[3]));
}

// A carriage that would run beyond the machine's travel is refused, naming the axis, its reach, the excess
// and the travel, with the language's decimal mark: the X carriage reaches from the nose, half the kerf
// ahead of it, to the lead-in 10 mm behind the 200 mm chord.
TEST_F(Hotwire, ACarriageBeyondTheTravelIsRefused) {
    const ribs::TRibSet Set = Read(R"(root = "root.dat"
tip = "root.dat"
half_span = 400
ribs = 3
root_chord = 200
tip_chord = 200

[hotwire]
tower_distance = 1000
block_left = 100
kerf = 1.2
feed = 300
travel = [150, 500]
)");
    std::vector<std::string> Notes;
    const std::vector<ribs::TRib> Ribs = ribs::MakeRibs(Set, Notes, ribs::TMake::Sections);
    try {
        hotwire::PlanCut(Set, Ribs);
        ADD_FAILURE();
    } catch (const EProfileError& E) {
        EXPECT_EQ(E.Message(),
                  "die Achse X müsste 210,6 mm weit fahren, 60,6 mm mehr als der Verfahrweg der "
                  "Maschine (150 mm, \"travel\" in [hotwire]): Turmabstand, Block und Rippen prüfen, "
                  "oder den Verfahrweg der Maschine angeben");
    }
}

// The files' names and the file itself, written safely in place of an old one.
TEST_F(Hotwire, FilesAreNamedAndWritten) {
    const struct {
        const char* Chosen;
        const char* File;
        const char* Panel2;
    } Cases[] = {
        {"wing", "wing.gcode", "wing-panel2.gcode"},
        {"wing.gcode", "wing.gcode", "wing-panel2.gcode"},
        {"/a/b.c/wing.nc", "/a/b.c/wing.nc.gcode", "/a/b.c/wing.nc-panel2.gcode"},
        {"wing.GCODE", "wing.GCODE.gcode", "wing.GCODE-panel2.gcode"},
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(hotwire::GCodeName(C.Chosen), C.File);
        EXPECT_EQ(hotwire::PanelGCodeName(C.Chosen, 2), C.Panel2);
    }
    const ribs::TRibSet Set = Read(Tapered);
    const hotwire::TCut C = CutOf(Set);
    WriteBytes(Dir / "wing.gcode", "old");
    hotwire::SaveGCode(C, Set, "wing.toml", PathOf("wing.gcode"));
    EXPECT_EQ(ReadBytes(Dir / "wing.gcode"), hotwire::GCode(C, Set, "wing.toml"));
}

// Each panel's foam core in the frame of its inner rib: the origin at that rib's nose on its chord line, the
// first axis along its chord towards the trailing edge, whatever washout the panels inside it carry; the
// outer rib's loop in the same frame, turned by the panel's own washout only. The first panel's core is the
// one core of its ribs, to the bit.
TEST_F(Hotwire, EachPanelsCoreLiesInItsInnerRibsFrame) {
    WriteBytes(Dir / "mid.dat", testutil::SymmetricTip());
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

} // namespace

// The cores take only the ribs they are cut between: made alone (TMake::Ends), those are the ribs made
// with every section, and the cores from them the same to the bit; the ribs between keep their places
// without a section.
TEST_F(Hotwire, TheCoresTakeOnlyTheirEndRibs) {
    const char* Table = "[hotwire]\ntower_distance = 1000\nblock_left = 100\nkerf = 1\nfeed = 300\n";
    for (const std::string& Text :
         {std::string(
              "root = \"root.dat\"\nroot_chord = 220\n[[panel]]\nspan = 250\ntip_chord = 200\nsweep = "
              "10\nwashout = 1\nribs = 5\n[[panel]]\nspan = 300\ntip = \"tip.dat\"\ntip_chord = "
              "160\ndihedral = 4\nwashout = 1.5\nribs = 6\n") +
              Table,
          std::string("root = \"root.dat\"\ntip = \"tip.dat\"\nhalf_span = 600\nribs = 9\nroot_chord = "
                      "200\ntip_chord = 120\nwashout = 2\nsweep = 30\nsheeting_top = 1.5\n") +
              Table}) {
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

// A dwell at the end of the cut, where the file asks for one: the wire, trailing behind the carriages,
// catches up before it is switched off. Without it the program is as before; written back where given; a
// wrong value names its line and key.
TEST_F(Hotwire, EndDelayDwellsBeforeTheWireIsSwitchedOff) {
    const std::string Table =
        Sections + "root_chord = 200\ntip_chord = 120\n" +
        "\n[hotwire]\ntower_distance = 1000\nblock_left = 200\nkerf = 1.2\nfeed = 300\n";
    const auto Program = [&](const std::string& Extra) {
        const ribs::TRibSet S = Read(Table + Extra);
        std::vector<std::string> Notes;
        return hotwire::GCode(hotwire::PlanCuts(S, ribs::MakeRibs(S, Notes, ribs::TMake::Sections)).front(),
                              S, "set");
    };
    const std::string Without = Program(""), With = Program("end_delay = 1.5\n");
    EXPECT_EQ(Without.find("G4 P1.5"), std::string::npos);
    const size_t Dwell = With.find("G4 P1.5\nM5\n");
    ASSERT_NE(Dwell, std::string::npos) << With;
    EXPECT_EQ(With.substr(0, Dwell) + With.substr(Dwell + 8), Without);
    EXPECT_EQ(Program("end_delay = 0\n"), Without);
    const std::string Written = ribs::RibSetText(Read(Table + "end_delay = 1.5\n"), "");
    EXPECT_NE(Written.find("heat_delay = 2\nend_delay = 1.5\n"), std::string::npos) << Written;
    EXPECT_EQ(ribs::RibSetText(Read(Table), "").find("end_delay"), std::string::npos);
    try {
        Read(Table + "end_delay = -1\n");
        ADD_FAILURE();
    } catch (const EProfileError& Error) {
        EXPECT_EQ(Error.Message(), "\"end_delay\" muss eine Zahl von 0 bis 3600 (Sekunden) sein");
        EXPECT_EQ(Error.FileLine, 12); // 0-based: the 13th line
    }
}
