// The wing's numbers: the planform's area, span, aspect ratio and mean aerodynamic chord with its station
// and leading edge against the textbook closed forms (a rectangle, trapezoids, an elliptic panel, three
// panels of mixed laws, in inches too), the balance point by its formula, and the materials of a set
// against lengths and areas measured here on their own.
#include "entries.h"
#include "materials.h"
#include "readouts.h"
#include "ribset.h"
#include "testutil.h"
#include "wingnumbers.h"
#include "wingreport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

using testutil::Bits;
using testutil::TempDirTest;
using testutil::WriteBytes;

namespace {

constexpr double Pi = std::numbers::pi;

class WingNumbers : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        std::filesystem::copy_file(std::filesystem::path(VELMORA_SOURCE_DIR) / "tests/data/naca2412.dat",
                                   Dir / "root.dat");
        WriteBytes(Dir / "tip.dat", testutil::SymmetricTip());
    }
    ribs::TRibSet Read(const std::string& Text) {
        WriteBytes(Dir / "wing.toml", Text);
        return ribs::ReadRibSet(PathOf("wing.toml"));
    }
};

// A straight-tapered panel's share, from the textbook: area L (cr + ct) / 2, MAC 2/3 cr (1 + λ + λ²) /
// (1 + λ), its station from the panel's inner end L/3 (1 + 2λ) / (1 + λ), the leading edge there on its
// straight line. Seen from above at Cos.
struct TShare {
    double Area = 0, Mac = 0, Station = 0, LeadingEdge = 0, Span = 0;
};
TShare Trapezoid(double Span, double Root, double Tip, double NoseIn, double NoseOut, double Cos = 1) {
    const double Lambda = Tip / Root, B = Span * Cos;
    const double Station = B / 3 * (1 + 2 * Lambda) / (1 + Lambda);
    return {B * (Root + Tip) / 2, 2.0 / 3 * Root * (1 + Lambda + Lambda * Lambda) / (1 + Lambda), Station,
            NoseIn + (NoseOut - NoseIn) * Station / B, B};
}

// An elliptic panel's share, c(s) = c0 sqrt(1 - (k s / L)²), k² = 1 - (ct / c0)², its nose at
// NoseIn + Line c0 + Sweep s / L - Line c(s), integrated by hand with u = k s / L:
//   ∫ c ds = c0 L / k · (k sqrt(1 - k²) + asin k) / 2,   ∫ c² ds = c0² L (1 - k² / 3),
//   ∫ c s ds = c0 L² / (3 k²) · (1 - (1 - k²)^(3/2)).
TShare Ellipse(double Span, double Root, double Tip, double NoseIn, double Sweep, double Line,
               double Cos = 1) {
    const double K = std::sqrt(1 - (Tip / Root) * (Tip / Root)), L = Span;
    const double C = Root * L / K * (K * std::sqrt(1 - K * K) + std::asin(K)) / 2;
    const double C2 = Root * Root * L * (1 - K * K / 3);
    const double Cs = Root * L * L / (3 * K * K) * (1 - std::pow(1 - K * K, 1.5));
    const double Mac = C2 / C;
    const double Station = Cs / C; // along the panel's own span
    return {Cos * C, Mac, Station * Cos, NoseIn + Line * Root + Sweep * Station / L - Line * Mac, Span * Cos};
}

// The shares added up: the half wing's area, the MAC weighted by area, station and leading edge likewise
// (each share's station from the root: its inner end's station added).
struct TExpected {
    double HalfArea = 0, Mac = 0, Station = 0, LeadingEdge = 0, HalfSpan = 0;
};
TExpected Sum(const std::vector<TShare>& Shares) {
    TExpected E;
    double Inner = 0;
    for (const TShare& S : Shares) {
        E.HalfArea += S.Area;
        E.Mac += S.Area * S.Mac;
        E.Station += S.Area * (Inner + S.Station);
        E.LeadingEdge += S.Area * S.LeadingEdge;
        Inner += S.Span;
    }
    E.HalfSpan = Inner;
    E.Mac /= E.HalfArea;
    E.Station /= E.HalfArea;
    E.LeadingEdge /= E.HalfArea;
    return E;
}

struct TWingCase {
    const char* Name;
    const char* Text;
    std::function<TExpected()> Expected;
    double Unit; // 1 in millimetres, 1 / 25.4 in inches: the tolerance 1e-9 of it
};

const double Cos6 = std::cos(6 * Pi / 180), Cos10 = std::cos(10 * Pi / 180);

const TWingCase Cases[] = {
    {"rectangle", "root = \"root.dat\"\nhalf_span = 600\nribs = 7\nroot_chord = 200\n",
     [] { return Sum({Trapezoid(600, 200, 200, 0, 0)}); }, 1},
    {"trapezoid", "root = \"root.dat\"\nhalf_span = 600\nribs = 5\nroot_chord = 200\ntip_chord = 100\n",
     [] { return Sum({Trapezoid(600, 200, 100, 0, 0)}); }, 1},
    {"swept trapezoid",
     "root = \"root.dat\"\nhalf_span = 750\nribs = 9\nroot_chord = 240\ntip_chord = 130\nsweep = 85\n",
     [] { return Sum({Trapezoid(750, 240, 130, 0, 85)}); }, 1},
    {"swept trapezoid, chords listed",
     "root = \"root.dat\"\nhalf_span = 400\nstations = [0, 100, 400]\nchords = [200, 180, 120]\nsweep = 40\n",
     [] {
         return Sum({Trapezoid(100, 200, 180, 0, 10), Trapezoid(300, 180, 120, 10, 40)});
     },
     1},
    {"elliptic panel",
     "root = \"root.dat\"\nroot_chord = 250\n[[panel]]\nspan = 700\ntip_chord = 60\nchord_law = "
     "\"elliptic\"\nsweep = 20\nsweep_line = 25\nribs = 15\n",
     [] { return Sum({Ellipse(700, 250, 60, 0, 20, 0.25)}); }, 1},
    {"three panels of mixed laws",
     "root = \"root.dat\"\nroot_chord = 220\n[[panel]]\nspan = 250\ntip_chord = 200\nribs = 4\n"
     "[[panel]]\nspan = 300\ntip_chord = 150\nchord_law = \"elliptic\"\nsweep = 40\ndihedral = 6\nribs = 6\n"
     "[[panel]]\nspan = 200\ntip_chord = 90\nsweep = 25\nsweep_line = 70\ndihedral = 4\nribs = 5\n",
     [] {
         // The elliptic panel's nose (its sweep line) 40 back at its end; the third panel's 70 % line runs
         // straight from there, 25 back at its end: its nose at 40 + 0.7 · 150 + 25 - 0.7 · 90 = 107.
         return Sum({Trapezoid(250, 220, 200, 0, 0), Ellipse(300, 200, 150, 0, 40, 0, Cos6),
                     Trapezoid(200, 150, 90, 40, 107, Cos10)});
     },
     1},
    {"inches, two panels",
     "root = \"root.dat\"\nunit = \"in\"\nroot_chord = 8\n[[panel]]\nspan = 12\nribs = 7\n[[panel]]\n"
     "span = 16\ntip_chord = 5\nsweep = 1.25\ndihedral = 5\nribs = 9\n",
     [] {
         return Sum({Trapezoid(12, 8, 8, 0, 0), Trapezoid(16, 8, 5, 0, 1.25, std::cos(5 * Pi / 180))});
     },
     1 / 25.4},
};

} // namespace

TEST_F(WingNumbers, PlanformsEqualTheirClosedForms) {
    for (const TWingCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const ribs::TRibSet Set = Read(C.Text);
        const wing::TPlanformNumbers N = wing::PlanformNumbers(Set);
        const TExpected E = C.Expected();
        const double Within = 1e-9 * C.Unit;
        EXPECT_NEAR(N.HalfArea, E.HalfArea, Within * E.HalfSpan);
        EXPECT_EQ(Bits(N.Area), Bits(2 * N.HalfArea));
        EXPECT_NEAR(N.HalfSpan, E.HalfSpan, Within);
        EXPECT_EQ(Bits(N.Span), Bits(2 * N.HalfSpan));
        EXPECT_NEAR(N.Mac, E.Mac, Within);
        EXPECT_NEAR(N.MacStation, E.Station, Within);
        EXPECT_NEAR(N.MacLeadingEdge, E.LeadingEdge, Within);
        EXPECT_NEAR(N.AspectRatio, 4 * E.HalfSpan * E.HalfSpan / (2 * E.HalfArea), 1e-12);
        EXPECT_EQ(Bits(N.Taper), Bits(N.TipChord / N.RootChord));
    }
}

// The third panel of the mixed wing above, its inner chord the elliptic panel's tip chord: the case's
// numbers are written for the tip chord 150 and checked to start there.
TEST_F(WingNumbers, MixedWingsThirdPanelStartsAtTheEllipsesTip) {
    const ribs::TRibSet Set = Read(Cases[5].Text);
    ribs::TPanelEnd Inner{0, Set.RootChord, 0, 0};
    Inner = ribs::OuterEnd(Set.Panels[0], Inner);
    Inner = ribs::OuterEnd(Set.Panels[1], Inner);
    EXPECT_EQ(Inner.Chord, 150);
    EXPECT_EQ(Inner.Shift, 40);
}

// Where the arithmetic is exact, the numbers are exact to the bit: a rectangle of 200 by 600 has the area
// 120000, the MAC 200 at 300 from the root, its leading edge at 0; a trapezoid of 200 and 100 over 600,
// the MAC 155.5... at 266.6...: there within an ulp or two of the closed form.
TEST_F(WingNumbers, ExactWhereTheArithmeticIs) {
    const wing::TPlanformNumbers R =
        wing::PlanformNumbers(Read("root = \"root.dat\"\nhalf_span = 600\nribs = 7\nroot_chord = 200\n"));
    EXPECT_EQ(R.HalfArea, 120000);
    EXPECT_EQ(R.Area, 240000);
    EXPECT_EQ(R.Span, 1200);
    EXPECT_EQ(R.AspectRatio, 6);
    EXPECT_EQ(R.Mac, 200);
    EXPECT_EQ(R.MacStation, 300);
    EXPECT_EQ(R.MacLeadingEdge, 0);
    EXPECT_EQ(R.Taper, 1);
    ASSERT_EQ(R.Panels.size(), 1u);
    EXPECT_EQ(R.Panels[0].LeSweep, 0);
    const wing::TPlanformNumbers T = wing::PlanformNumbers(Read(
        "root = \"root.dat\"\nhalf_span = 600\nribs = 5\nroot_chord = 200\ntip_chord = 100\nsweep = 60\n"));
    EXPECT_EQ(T.HalfArea, 90000);
    EXPECT_EQ(T.Taper, 0.5);
    EXPECT_DOUBLE_EQ(T.Mac, 1400.0 / 9); // 2/3 · 200 · 1.75 / 1.5, within 4 ulps
    EXPECT_DOUBLE_EQ(T.MacStation, 800.0 / 3);
    EXPECT_DOUBLE_EQ(T.MacLeadingEdge, 80.0 / 3);
    EXPECT_DOUBLE_EQ(T.Panels[0].LeSweep, std::atan(0.1) * 180 / Pi);
}

// An elliptic panel's closed form against the integral taken numerically (Simpson over θ, s = L sin θ / k,
// where every integrand is smooth): the arcsine's form is the integral.
TEST_F(WingNumbers, EllipticClosedFormIsTheIntegral) {
    const ribs::TRibSet Set =
        Read("root = \"root.dat\"\nroot_chord = 300\n[[panel]]\nspan = 900\ntip_chord = "
             "45\nchord_law = \"elliptic\"\nribs = 11\n");
    const wing::TPlanformNumbers N = wing::PlanformNumbers(Set);
    const double L = 900, C0 = 300, K = std::sqrt(1 - 0.15 * 0.15), Top = std::asin(K);
    double C = 0, C2 = 0, Cs = 0;
    const int Steps = 20000;
    for (int I = 0; I <= Steps; ++I) {
        const double Theta = Top * I / Steps, W = (I == 0 || I == Steps) ? 1 : (I % 2 ? 4 : 2);
        const double S = L * std::sin(Theta) / K, Ds = L * std::cos(Theta) / K;
        const double Chord = C0 * std::cos(Theta);
        C += W * Chord * Ds;
        C2 += W * Chord * Chord * Ds;
        Cs += W * Chord * S * Ds;
    }
    const double H = Top / Steps / 3;
    C *= H;
    C2 *= H;
    Cs *= H;
    EXPECT_NEAR(N.HalfArea, C, 1e-9 * C);
    EXPECT_NEAR(N.Mac, C2 / C, 1e-9);
    EXPECT_NEAR(N.MacStation, Cs / C, 1e-9);
    // Nearly a quarter ellipse (the tip chord 1/30000 of the root: the forms differ by its square): the
    // area π/4 c0 L, the MAC 8/(3π) c0 at 4/(3π) L.
    const wing::TPlanformNumbers Q = wing::PlanformNumbers(
        Read("root = \"root.dat\"\nroot_chord = 300\n[[panel]]\nspan = 900\ntip_chord = 0.01\nchord_law = "
             "\"elliptic\"\nribs = 11\n"));
    EXPECT_NEAR(Q.HalfArea, Pi / 4 * 300 * 900, 1e-3);
    EXPECT_NEAR(Q.Mac, 8 / (3 * Pi) * 300, 1e-6);
    EXPECT_NEAR(Q.MacStation, 4 / (3 * Pi) * 900, 1e-6);
}

// On the plan the panels lie flat: the MAC's station seen from above, within a panel of dihedral, lies
// further out on the board by 1 / cos.
TEST_F(WingNumbers, MacStationOnThePlan) {
    const wing::TPlanformNumbers N = wing::PlanformNumbers(
        Read("root = \"root.dat\"\nroot_chord = 200\n[[panel]]\nspan = 100\nribs = 3\n[[panel]]\nspan = 600\n"
             "dihedral = 30\nribs = 5\n"));
    const double Cos = std::cos(30 * Pi / 180);
    // Two rectangles of 200 chord: 100 flat, 600 · cos 30 seen from above.
    const double Outer = 600 * Cos, Area = 200 * (100 + Outer);
    const double Station = (200 * 100 * 50 + 200 * Outer * (100 + Outer / 2)) / Area;
    EXPECT_NEAR(N.HalfSpan, 100 + Outer, 1e-9);
    EXPECT_NEAR(N.HalfArea, Area, 1e-7);
    EXPECT_NEAR(N.MacStation, Station, 1e-9);
    EXPECT_NEAR(N.MacPlanStation, 100 + (Station - 100) / Cos, 1e-9);
    // A panel turned past upright against the root rib's plane (the first panel's dihedral counts for
    // nothing, the others add up to 120 degrees) reaches outward by its cosine's size: every station within
    // the half span.
    const wing::TPlanformNumbers Past = wing::PlanformNumbers(Read(
        "root = \"root.dat\"\nroot_chord = 200\n[[panel]]\nspan = 100\nribs = 3\ndihedral = 30\n[[panel]]\n"
        "span = 100\ndihedral = -60\nribs = 3\n[[panel]]\nspan = 1000\ndihedral = -60\nribs = 5\n"));
    EXPECT_NEAR(Past.HalfSpan, 100 + 50 + 500, 1e-9);
    EXPECT_NEAR(Past.HalfArea, 200 * (100 + 50 + 500), 1e-7);
    EXPECT_NEAR(Past.MacStation, (100 * 50 + 50 * 125 + 500 * 400) / 650.0, 1e-9);
    // The first panel's dihedral is against nothing: it changes no number.
    const wing::TPlanformNumbers F = wing::PlanformNumbers(Read(
        "root = \"root.dat\"\nroot_chord = 200\n[[panel]]\nspan = 100\nribs = 3\ndihedral = 8\n[[panel]]\n"
        "span = 600\ndihedral = 30\nribs = 5\n"));
    EXPECT_EQ(Bits(F.HalfArea), Bits(N.HalfArea));
    EXPECT_EQ(Bits(F.MacStation), Bits(N.MacStation));
}

// The balance point: a quarter of the MAC behind its leading edge, less the static margin; with a tail,
// the neutral point by the textbook formula written out here.
TEST_F(WingNumbers, BalancePointByItsFormula) {
    const wing::TPlanformNumbers N = wing::PlanformNumbers(Read(
        "root = \"root.dat\"\nhalf_span = 750\nribs = 9\nroot_chord = 240\ntip_chord = 130\nsweep = 85\n"));
    ribs::TBalanceKeys Keys;
    const wing::TBalance Alone = wing::Balance(N, Keys);
    EXPECT_EQ(Bits(Alone.NeutralPoint), Bits(N.MacLeadingEdge + N.Mac / 4));
    EXPECT_EQ(Bits(Alone.BalancePoint), Bits(Alone.NeutralPoint - 0.1 * N.Mac));
    EXPECT_FALSE(Alone.WithTail);
    Keys.StaticMargin = 15;
    Keys.TailArea = 60000;
    Keys.TailArm = 800;
    Keys.TailSpan = 600;
    Keys.TailEfficiency = 0.85;
    const wing::TBalance B = wing::Balance(N, Keys);
    const double A = N.Span * N.Span / N.Area, At = 600.0 * 600 / 60000;
    const double Aw = 2 * Pi * A / (2 + std::sqrt(A * A + 4)),
                 AtSlope = 2 * Pi * At / (2 + std::sqrt(At * At + 4));
    const double Eps = 2 * Aw / (Pi * A);
    const double V = 60000.0 * 800 / (N.Area * N.Mac);
    const double Np = N.MacLeadingEdge + N.Mac / 4 + N.Mac * 0.85 * V * AtSlope / Aw * (1 - Eps);
    EXPECT_TRUE(B.WithTail);
    EXPECT_NEAR(B.NeutralPoint, Np, 1e-9);
    EXPECT_NEAR(B.BalancePoint, Np - 0.15 * N.Mac, 1e-9);
    EXPECT_NEAR(B.Downwash, Eps, 1e-15);
    EXPECT_NEAR(B.TailVolume, V, 1e-15);
    EXPECT_EQ(B.StaticMargin, 15);
    // The tail moves the neutral point back, and so the balance point.
    EXPECT_GT(B.NeutralPoint, Alone.NeutralPoint);
    // Helmbold's slope: 2π for an endless wing, π A / 2 for a short one.
    EXPECT_NEAR(wing::HelmboldSlope(1e8), 2 * Pi, 1e-6);
    EXPECT_NEAR(wing::HelmboldSlope(1e-6) / 1e-6, Pi / 2, 1e-9);
}

// The materials of a swept rectangle with a spar, both stocks, a D-box and cap strips, measured here: the
// spar and the stocks as straight lines (no twist, one chord: the lines run straight), the ribs as the
// section's own area at their chord (the readouts' measure) less what sheeting, notch and stocks take, the
// weights from the densities.
TEST_F(WingNumbers, MaterialsOfASet) {
    const std::string Plain = "root = \"root.dat\"\nhalf_span = 600\nribs = 7\nroot_chord = 200\nsweep = 60\n"
                              "rib_thickness = 3\n";
    std::vector<std::string> Notes;
    {
        // Bare ribs: their wood is the section's area, and nothing else is there.
        const ribs::TRibSet Set = Read(Plain);
        const std::vector<ribs::TRib> Ribs = ribs::MakeRibs(Set, Notes);
        const wing::TMaterials M = wing::Materials(Set, Ribs, {});
        ASSERT_EQ(M.Items.size(), 1u);
        EXPECT_EQ(M.Items[0].Key, "ribs");
        const double Section = shape::Measure(Ribs[0].Section).Area * 200 * 200;
        EXPECT_NEAR(M.Items[0].Area, 7 * Section, 1e-9 * 7 * Section);
        EXPECT_NEAR(M.Items[0].Volume, 3 * M.Items[0].Area, 1e-6);
        // mm³ to m³, kg/m³ to g.
        EXPECT_NEAR(M.Weight, M.Items[0].Volume * 1e-9 * 160 * 1000, 1e-12);
    }
    const ribs::TRibSet Set =
        Read(Plain + "sheeting_top = 1.5\nsheeting_top_to = 30\ncap_top = 1.5\n"
                     "sheeting_bottom = 1.5\nsheeting_bottom_to = 30\ncap_bottom = 1.5\n"
                     "te_stock = 12\nle_stock = { width = 5, height = 5 }\n"
                     "[[notch]]\nat = 25\nwidth = 6\ndepth = 8\nside = \"top\"\n");
    const std::vector<ribs::TRib> Ribs = ribs::MakeRibs(Set, Notes);
    ribs::TMaterialKeys Keys;
    Keys.Spars = ribs::TSparWood::Carbon;
    const wing::TMaterials M = wing::Materials(Set, Ribs, Keys);
    std::vector<std::string> Keyed;
    for (const wing::TMaterial& Item : M.Items) Keyed.push_back(Item.Key);
    EXPECT_EQ(Keyed, (std::vector<std::string>{"ribs", "spars", "le_stock", "te_stock", "sheeting", "caps"}));
    const double Straight = std::hypot(600, 60);
    ASSERT_EQ(M.Spars.size(), 1u);
    EXPECT_NEAR(M.Spars[0], Straight, 1e-9);
    EXPECT_NEAR(M.Items[1].Volume, Straight * 6 * 8, 1e-6);
    EXPECT_EQ(M.Items[1].Density, 1600);
    EXPECT_NEAR(M.Items[2].Length, Straight, 1e-9);
    EXPECT_NEAR(M.Items[2].Volume, Straight * 25, 1e-6);
    EXPECT_NEAR(M.Items[3].Length, Straight, 1e-9);
    // The ribs give up their sheeting, notch and stocks: less wood than the bare ones.
    const double Bare = 7 * shape::Measure(Ribs[0].Section).Area * 200 * 200;
    EXPECT_LT(M.Items[0].Area, Bare);
    EXPECT_GT(M.Items[0].Area, 0.5 * Bare);
    // The D-box's sheeting runs round the nose over 30 % of the chord above and below: more than 60 % of
    // the chord unrolled, less than 70 %, over the span; the cap strips over each of the 7 ribs the rest
    // to the trailing-edge stock, more than 2 · (94 % - 30 %) of the chord.
    EXPECT_GT(M.Items[4].Area, 0.6 * 200 * 600);
    EXPECT_LT(M.Items[4].Area, 0.7 * 200 * 600);
    EXPECT_NEAR(M.Items[4].Volume, 1.5 * M.Items[4].Area, 1e-6);
    EXPECT_GT(M.Items[5].Length, 7 * 2 * 0.64 * 200);
    EXPECT_LT(M.Items[5].Length, 7 * 2 * 0.66 * 200);
    EXPECT_NEAR(M.Items[5].Volume, 6 * 1.5 * M.Items[5].Length, 1e-6);
    double Sum = 0;
    for (const wing::TMaterial& Item : M.Items) {
        EXPECT_NEAR(Item.Weight, Item.Volume * 1e-9 * Item.Density * 1000, 1e-12) << Item.Key;
        Sum += Item.Weight;
    }
    EXPECT_NEAR(M.Weight, Sum, 1e-12);
    // In inches: a cubic inch is 16.387064 cm³.
    const ribs::TRibSet Inch = Read("root = \"root.dat\"\nunit = \"in\"\nhalf_span = 24\nribs = "
                                    "5\nroot_chord = 8\nrib_thickness = 0.125\n");
    const std::vector<ribs::TRib> InchRibs = ribs::MakeRibs(Inch, Notes);
    const wing::TMaterials I = wing::Materials(Inch, InchRibs, {});
    EXPECT_NEAR(I.Weight, I.Items[0].Volume * 16.387064e-6 * 160 * 1000, 1e-9);
}

// [balance] and [materials] read into the set, their keys' defaults where left out, written back as given
// (a default not written), and read again as the same.
TEST_F(WingNumbers, BalanceAndMaterialsTablesReadAndWrittenBack) {
    const std::string Plain = "root = \"root.dat\"\nhalf_span = 600\nribs = 5\nroot_chord = 200\n";
    const ribs::TRibSet None = Read(Plain);
    EXPECT_FALSE(None.Balance);
    EXPECT_FALSE(None.Materials);
    EXPECT_EQ(ribs::RibSetText(None, Dir.string()).find("[balance]"), std::string::npos);
    const ribs::TRibSet Set =
        Read(Plain + "[balance]\nstatic_margin = 12.5\ntail_area = 60000\ntail_arm = 800\n"
                     "tail_span = 600\n[materials]\nbalsa = 120\nspars = \"carbon\"\n"
                     "cap_width = 5\n");
    ASSERT_TRUE(Set.Balance);
    ASSERT_TRUE(Set.Materials);
    EXPECT_EQ(Set.Balance->StaticMargin, 12.5);
    EXPECT_EQ(Set.Balance->TailArea, 60000);
    EXPECT_EQ(Set.Balance->TailEfficiency, 0.9);
    EXPECT_EQ(Set.Balance->FileLine, 4);
    EXPECT_EQ(Set.Materials->Balsa, 120);
    EXPECT_EQ(Set.Materials->Spruce, 450);
    EXPECT_EQ(Set.Materials->Spars, ribs::TSparWood::Carbon);
    EXPECT_EQ(Set.Materials->Ribs, ribs::TRibWood::Balsa);
    EXPECT_EQ(Set.Materials->CapWidth, 5);
    const std::string Text = ribs::RibSetText(Set, Dir.string());
    EXPECT_NE(
        Text.find("\n[balance]\nstatic_margin = 12.5\ntail_area = 60000\ntail_arm = 800\ntail_span = 600\n"),
        std::string::npos)
        << Text;
    EXPECT_NE(Text.find("\n[materials]\nbalsa = 120\nspars = \"carbon\"\ncap_width = 5\n"), std::string::npos)
        << Text;
    const ribs::TRibSet Again = ribs::ParseRibSet(Text, Dir.string(), "again.toml");
    EXPECT_EQ(ribs::RibSetText(Again, Dir.string()), Text);
    // An empty table is kept, its defaults not written; in inches the cap strips' default is a quarter inch.
    const ribs::TRibSet Empty =
        Read("root = \"root.dat\"\nunit = \"in\"\nhalf_span = 24\nribs = 5\nroot_chord = 8\n"
             "[materials]\n");
    ASSERT_TRUE(Empty.Materials);
    EXPECT_EQ(wing::CapWidth(Empty, *Empty.Materials), 0.25);
    EXPECT_NE(ribs::RibSetText(Empty, Dir.string()).find("\n[materials]\n"), std::string::npos);
    EXPECT_EQ(ribs::RibSetText(Empty, Dir.string()).find("cap_width"), std::string::npos);
    // The converter's report takes them: the balance point 12.5 % of the MAC in front of the neutral point.
    const wing::TWingReport R = wing::Report(Set, std::vector<ribs::TRib>{});
    EXPECT_TRUE(R.Balance.WithTail);
    EXPECT_EQ(R.Balance.StaticMargin, 12.5);
    EXPECT_EQ(Bits(R.Balance.BalancePoint), Bits(R.Balance.NeutralPoint - 12.5 / 100 * R.Planform.Mac));
}

// Bad values of both tables are refused with the line and the key.
TEST_F(WingNumbers, BadBalanceAndMaterialsRefusedWithLineAndKey) {
    const std::string Plain = "root = \"root.dat\"\nhalf_span = 600\nribs = 5\nroot_chord = 200\n";
    const struct {
        const char* Table;
        int64_t Line; // from 1
        const char* Says;
    } Bad[] = {
        {"[balance]\nstatic_margin = 60\n", 6,
         "\"static_margin\" muss eine Zahl von 0 bis 50 (% der MAC) sein"},
        {"[balance]\nstatic_margin = \"zehn\"\n", 6, "\"static_margin\" muss eine Zahl sein"},
        {"[balance]\ntail_area = 60000\ntail_arm = 800\n", 5,
         "der Schlüssel \"tail_span\" fehlt in [balance]: das Höhenleitwerk braucht"},
        {"[balance]\ntail_area = -1\ntail_arm = 800\ntail_span = 600\n", 6,
         "\"tail_area\" muss eine Zahl über 0"},
        {"[balance]\ntail_area = 6e4\ntail_arm = 0\ntail_span = 600\n", 7,
         "\"tail_arm\" muss eine Zahl über 0 sein"},
        {"[balance]\ntail_area = 6e4\ntail_arm = 8e2\ntail_span = 6e2\ntail_efficiency = 1.5\n", 9,
         "\"tail_efficiency\" muss eine Zahl über 0 bis 1 sein"},
        {"[balance]\ntail_efficiency = 0.8\n", 6, "\"tail_efficiency\" gilt nur mit dem Höhenleitwerk"},
        {"[balance]\nstatic_margn = 10\n", 6, "unbekannter Schlüssel \"static_margn\" in [balance]"},
        {"[materials]\nbalsa = 0\n", 6, "\"balsa\" muss eine Zahl über 0 bis 25000 (kg/m³) sein"},
        {"[materials]\nfoam = 1e9\n", 6, "\"foam\" muss eine Zahl über 0 bis 25000 (kg/m³) sein"},
        {"[materials]\nribs = \"oak\"\n", 6, "\"ribs\" in [materials] muss \"balsa\" oder \"plywood\" sein"},
        {"[materials]\nspars = 3\n", 6, "\"spars\""},
        {"[materials]\ncap_width = -2\n", 6, "\"cap_width\" muss eine Zahl über 0 sein"},
        {"balance = 3\n", 5, "\"balance\" muss eine Tabelle sein"},
    };
    for (const auto& C : Bad) {
        SCOPED_TRACE(C.Table);
        try {
            Read(Plain + C.Table);
            ADD_FAILURE() << "read";
        } catch (const EProfileError& Error) {
            EXPECT_EQ(Error.FileLine + 1, C.Line) << Error.Message();
            EXPECT_NE(Error.Message().find(C.Says), std::string::npos) << Error.Message();
        }
    }
}

// The dialogs' entries keep [balance] and [materials] as the set has them: the set their entries give is
// written back with the same tables.
TEST_F(WingNumbers, DialogEntriesKeepBalanceAndMaterials) {
    const ribs::TRibSet Set = Read(
        "root = \"root.dat\"\nhalf_span = 600\nribs = 5\nroot_chord = 200\n[balance]\nstatic_margin = 12.5\n"
        "tail_area = 60000\ntail_arm = 800\ntail_span = 600\n[materials]\nbalsa = 120\nspars = \"carbon\"\n");
    const ribs::TRibSet Again = ribs::SetFromEntries(ribs::EntriesFromSet(Set, ','), Dir.string());
    EXPECT_EQ(ribs::RibSetText(Again, Dir.string()), ribs::RibSetText(Set, Dir.string()));
}
