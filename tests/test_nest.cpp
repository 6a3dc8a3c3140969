// Nesting a set's parts onto sheets: exact places for small fixtures, the proof on crafted faulty layouts,
// the refusals, and a rib set (clarky to e193 with holes, spars, stocks and jig tabs, two copies) nested and
// proven.
#include "nest.h"
#include "ribparts.h"
#include "ribset.h"
#include "sheets.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using nest::TGrain;
using nest::TLayout;
using nest::TPart;
using nest::TPlaced;
using nest::TSheet;
using testutil::Bits;
namespace fs = std::filesystem;

namespace {

TPart Rectangle(const std::string& Name, double W, double H) {
    TPart P;
    P.Name = Name;
    P.Outline = {{0, 0}, {W, 0}, {W, H}, {0, H}};
    return P;
}

// A frame: a rectangle with a rectangular hole.
TPart Frame(const std::string& Name, double W, double H, double Wall) {
    TPart P = Rectangle(Name, W, H);
    P.Holes = {{{Wall, Wall}, {Wall, H - Wall}, {W - Wall, H - Wall}, {W - Wall, Wall}}};
    return P;
}

TSheet Balsa(double Gap = 2, int Copies = 1) {
    TSheet S;
    S.Width = 100;
    S.Length = 1000;
    S.Gap = Gap;
    S.Copies = Copies;
    return S;
}

std::string FaultLines(const std::vector<TPart>& Parts, const TSheet& Sheet, const TLayout& Layout) {
    std::string Out;
    for (const std::string& F : nest::Faults(Parts, Sheet, Layout)) Out += F + "\n";
    return Out;
}

// The bits of every place, for comparing two runs.
std::vector<uint64_t> Places(const TLayout& L) {
    std::vector<uint64_t> Out;
    for (const TPlaced& P : L.Placed)
        Out.insert(Out.end(),
                   {P.Part, static_cast<uint64_t>(P.Copy), P.Sheet, static_cast<uint64_t>(P.Pose.XX + 2),
                    static_cast<uint64_t>(P.Pose.XY + 2), static_cast<uint64_t>(P.Pose.YX + 2),
                    static_cast<uint64_t>(P.Pose.YY + 2), Bits(P.Pose.X), Bits(P.Pose.Y)});
    return Out;
}

nest::TXY Lowest(const TPart& Part, const nest::TPose& Pose) {
    nest::TXY Low{INFINITY, INFINITY};
    for (const nest::TXY& A : Part.Outline) {
        const nest::TXY Q = nest::Apply(Pose, A);
        Low = {std::min(Low.X, Q.X), std::min(Low.Y, Q.Y)};
    }
    return Low;
}

// Three strips on a balsa sheet: the largest first at the corner by the gap, the next over it (lower along
// the sheet than beside it), the third beside the first where no room is left over the second; the gap
// between them that of the outlines grown by the gap (a fortieth more, the round joins' chords and the
// offset's simplification inside it).
TEST(Nest, StripsGoAcrossThenAlong) {
    const std::vector<TPart> Parts{Rectangle("A", 300, 40), Rectangle("B", 300, 41), Rectangle("C", 200, 40)};
    const TSheet Sheet = Balsa();
    const TLayout L = nest::Nest(Parts, Sheet);
    ASSERT_EQ(L.Sheets, 1u);
    ASSERT_EQ(L.Placed.size(), 3u);
    EXPECT_EQ(FaultLines(Parts, Sheet, L), "");
    // B (the largest) at the corner, A over it, C behind B along the sheet.
    EXPECT_EQ(L.Placed[0].Part, 1u);
    EXPECT_EQ(L.Placed[1].Part, 0u);
    EXPECT_EQ(L.Placed[2].Part, 2u);
    const nest::TXY B = Lowest(Parts[1], L.Placed[0].Pose), A = Lowest(Parts[0], L.Placed[1].Pose),
                    C = Lowest(Parts[2], L.Placed[2].Pose);
    const double Clearance = 2 * 1.025 + 2 * 1e-9 * 1100 + 1e-6, Edge = 2 + 1e-9 * 1100;
    EXPECT_EQ(Bits(B.X), Bits(Edge));
    EXPECT_EQ(Bits(B.Y), Bits(Edge));
    EXPECT_NEAR(A.X, Edge, 1e-12);
    EXPECT_NEAR(A.Y, Edge + 41 + Clearance, 1e-12);
    EXPECT_NEAR(C.X, Edge + 300 + Clearance, 1e-12);
    EXPECT_EQ(Bits(C.Y), Bits(Edge));
    // Kept as they were given or turned by 180 degrees: the grain along x.
    for (const TPlaced& P : L.Placed) EXPECT_EQ(P.Pose.XY, 0);
    EXPECT_DOUBLE_EQ(L.Cover[0], (300 * 40 + 300 * 41 + 200 * 40) / 100000.0);
    EXPECT_DOUBLE_EQ(L.LowerBound, L.Cover[0]);
}

// The grain decides the turns: across the sheet's width a strip 90 long goes upright; with no grain a strip
// longer than the sheet is wide but shorter than it is long lies along it; with the grain along the length,
// a strip longer than the sheet is long is refused, naming it and by how much.
TEST(Nest, GrainRulesTheTurns) {
    const std::vector<TPart> Parts{Rectangle("Rippe 1", 90, 30)};
    TSheet Width = Balsa();
    Width.Grain = TGrain::Width;
    const TLayout L = nest::Nest(Parts, Width);
    EXPECT_EQ(FaultLines(Parts, Width, L), "");
    EXPECT_EQ(L.Placed[0].Pose.XX, 0);
    const std::vector<TPart> Long{Rectangle("Rippe 7", 997.5, 30)};
    try {
        nest::Nest(Long, Balsa());
        FAIL();
    } catch (const EProfileError& E) {
        EXPECT_STREQ(E.what(), "Rippe 7 ist 1,5 mm zu lang für die Platte (100 mm × 1000 mm, 2 mm Abstand)");
    }
    const std::vector<TPart> Wide{Rectangle("Rippe 2", 1000, 99)};
    TSheet Any = Balsa();
    Any.Grain = TGrain::None;
    try {
        nest::Nest(Wide, Any);
        FAIL();
    } catch (const EProfileError& E) {
        EXPECT_STREQ(
            E.what(),
            "Rippe 2 ist 4 mm zu lang und 3 mm zu breit für die Platte (100 mm × 1000 mm, 2 mm Abstand)");
    }
    TSheet Narrow = Balsa();
    Narrow.Grain = TGrain::Width;
    Narrow.Width = 80;
    try {
        nest::Nest(Parts, Narrow);
        FAIL();
    } catch (const EProfileError& E) {
        EXPECT_STREQ(E.what(), "Rippe 1 ist 14 mm zu lang für die Platte (80 mm × 1000 mm, 2 mm Abstand)");
    }
}

// A small part goes into the hole of a large one where it fits with the gap, and not where it does not.
TEST(Nest, SmallPartsInHoles) {
    const std::vector<TPart> Parts{Frame("Rahmen", 200, 90, 10), Rectangle("Klein", 60, 30),
                                   Rectangle("Breit", 60, 67)};
    const TSheet Sheet = Balsa();
    const TLayout L = nest::Nest(Parts, Sheet);
    EXPECT_EQ(FaultLines(Parts, Sheet, L), "");
    ASSERT_EQ(L.Placed.size(), 3u);
    // The frame first (the largest), then the wide part beside it (67 + 2 gaps is more than the hole's 70),
    // then the small one inside the frame's hole.
    const nest::TXY Frame = Lowest(Parts[0], L.Placed[0].Pose);
    const nest::TXY Small = Lowest(Parts[1], L.Placed[2].Pose), Wide = Lowest(Parts[2], L.Placed[1].Pose);
    EXPECT_EQ(L.Placed[2].Part, 1u);
    EXPECT_GE(Small.X, Frame.X + 12);
    EXPECT_LE(Small.X + 60, Frame.X + 188);
    EXPECT_GE(Small.Y, Frame.Y + 12);
    EXPECT_GE(Wide.X, Frame.X + 202);
}

// Two copies of each part side by side on one sheet, a second sheet where the first is full; the same
// parts give the same places to the bit.
TEST(Nest, CopiesStayTogetherAndPlacesRepeat) {
    std::vector<TPart> Parts;
    for (int I = 0; I < 12; ++I)
        Parts.push_back(Rectangle("Rippe " + std::to_string(I + 1), 300 - 10 * I, 20 + I));
    const TSheet Sheet = Balsa(2, 2);
    const TLayout L = nest::Nest(Parts, Sheet);
    EXPECT_EQ(FaultLines(Parts, Sheet, L), "");
    EXPECT_EQ(L.Placed.size(), 24u);
    EXPECT_GE(L.Sheets, 2u);
    EXPECT_EQ(Places(nest::Nest(Parts, Sheet)), Places(L));
    // The covers add up to the parts' area.
    double Cover = 0;
    for (const double C : L.Cover) Cover += C;
    EXPECT_NEAR(Cover, L.LowerBound, 1e-12);
}

// The proof finds every fault of a layout made by hand: parts that overlap, that come closer than the gap
// (and one inside the other's hole too close to its edge), that reach over the sheet's edge, turned
// against the grain, placed twice or not at all, copies on two sheets, a sheet that does not exist.
TEST(Nest, ProofFindsFaults) {
    const std::vector<TPart> Parts{Rectangle("A", 100, 20), Rectangle("B", 100, 20), Frame("F", 150, 60, 10)};
    const TSheet Sheet = Balsa();
    const auto At = [](size_t Part, double X, double Y, size_t SheetIndex = 0, int Copy = 0) {
        TPlaced P;
        P.Part = Part;
        P.Copy = Copy;
        P.Sheet = SheetIndex;
        P.Pose.X = X;
        P.Pose.Y = Y;
        return P;
    };
    TLayout Good;
    Good.Sheets = 1;
    Good.Placed = {At(0, 2, 2), At(1, 2, 24), At(2, 200, 2)};
    EXPECT_EQ(FaultLines(Parts, Sheet, Good), "");
    struct TCase {
        const char* What;
        std::vector<TPlaced> Placed;
        std::string Faults;
    };
    const std::vector<TCase> Cases{
        {"overlap", {At(0, 2, 2), At(1, 50, 10), At(2, 200, 2)}, "A und B: sie berühren sich\n"},
        {"a hair under the gap",
         {At(0, 2, 2), At(1, 2, 24 - 1e-9), At(2, 200, 2)},
         "A und B: näher als der Abstand\n"},
        {"in a hole, near its edge",
         {At(0, 2, 2), At(1, 211, 13), At(2, 200, 2)},
         "B und F: näher als der Abstand\n"},
        {"over the edge",
         {At(0, 2, 2), At(1, 2, 24), At(2, 901, 2)},
         "F: nicht um den Abstand innerhalb der Platte\n"},
        {"twice and never",
         {At(0, 2, 2), At(0, 2, 30), At(2, 200, 2)},
         "A: 2-mal platziert\nB: 0-mal platziert\n"},
        {"no such sheet",
         {At(0, 2, 2), At(1, 2, 24, 1), At(2, 200, 2)},
         "B: auf einer Platte, die es nicht gibt\n"},
    };
    for (const TCase& Case : Cases) {
        TLayout L;
        L.Sheets = 1;
        L.Placed = Case.Placed;
        EXPECT_EQ(FaultLines(Parts, Sheet, L), Case.Faults) << Case.What;
    }
    // Two copies: each placed once, both on one sheet.
    TLayout Split;
    Split.Sheets = 2;
    Split.Placed = {At(0, 2, 2), At(0, 2, 2, 1, 1)};
    EXPECT_EQ(FaultLines({Parts[0]}, Balsa(2, 2), Split), "A: die zwei Stücke auf verschiedenen Platten\n");
    // Turned across the grain, on a sheet wide enough for it: turned over is allowed, a quarter turn not.
    TSheet Wide = Sheet;
    Wide.Width = 200;
    TLayout Turned = Good;
    Turned.Placed[1].Pose = {0, -1, 1, 0, 500, 22};
    EXPECT_EQ(FaultLines(Parts, Wide, Turned), "B: gedreht, wie es die Faser nicht erlaubt\n");
    Turned.Placed[1].Pose = {-1, 0, 0, 1, 600, 22};
    EXPECT_EQ(FaultLines(Parts, Wide, Turned), "");
}

// Bad sheets and sets too large to nest are refused before anything is placed.
TEST(Nest, RefusesBadSheetsAndTooMuchWork) {
    const std::vector<TPart> Parts{Rectangle("A", 100, 20)};
    struct TCase {
        TSheet Sheet;
        const char* Message;
    };
    TSheet NoSize, Negative = Balsa(-0.5), Kerf = Balsa(0.1), Three = Balsa(2, 3);
    Kerf.Kerf = 0.15;
    const std::vector<TCase> Cases{
        {NoSize, "die Platte braucht eine Breite und eine Länge über 0 und bis 100000"},
        {Negative, "der Abstand muss mindestens 0 und höchstens 100000 sein"},
        {Kerf, "die Schnittfuge muss mindestens 0 und höchstens so breit wie der Abstand sein"},
        {Three, "die Stückzahl muss 1 oder 2 sein"},
    };
    for (const TCase& Case : Cases) {
        try {
            nest::Nest(Parts, Case.Sheet);
            ADD_FAILURE() << Case.Message;
        } catch (const EProfileError& E) {
            EXPECT_STREQ(E.what(), Case.Message);
        }
    }
    // Two thousand parts of a thousand points each: refused from the numbers at once.
    TPart Round;
    Round.Name = "R";
    for (int I = 0; I < 1000; ++I)
        Round.Outline.push_back({5 + 4 * std::cos(2 * std::numbers::pi * I / 1000),
                                 5 + 4 * std::sin(2 * std::numbers::pi * I / 1000)});
    const std::vector<TPart> Many(2000, Round);
    EXPECT_GT(nest::NestWork(Many, Balsa()), nest::MaxNestWork);
    EXPECT_THROW(nest::Nest(Many, Balsa()), EProfileError);
    // A part whose outline crosses itself.
    TPart Bow;
    Bow.Name = "Rippe 4";
    Bow.Outline = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    try {
        nest::Nest({Bow}, Balsa());
        FAIL();
    } catch (const EProfileError& E) {
        EXPECT_STREQ(E.what(), "der Umriss von Rippe 4 kreuzt sich oder seine Löcher");
    }
}

// Clark Y to Eppler 193 in 12 ribs with holes, two spars and both stocks, twisted by the
// washout, both wing halves (two copies) on balsa 100 x 1000 mm with a gap of 2: proven, every chord on
// the grain, the parts congruent to the ribs, no more sheets than a shelf packing of their boxes needs.
class NestRibs : public testutil::TempDirTest {};

TEST_F(NestRibs, BoardRibsOnBalsa) {
    const fs::path Database = testutil::UiucDatabase();
    if (Database.empty())
        GTEST_SKIP() << "no UIUC database in " << testutil::CorpusDir() << " (it lies beside the project)";
    fs::copy_file(Database / "coord_seligFmt" / "clarky.dat", Dir / "clarky.dat");
    fs::copy_file(Database / "coord_seligFmt" / "e193.dat", Dir / "e193.dat");
    testutil::WriteBytes(
        Dir / "set.toml",
        "root = \"clarky.dat\"\ntip = \"e193.dat\"\nhalf_span = 600\nribs = 12\nroot_chord = 220\n"
        "tip_chord = 140\nwashout = 2\nsweep = 30\nsheeting_top = 1.5\nsheeting_bottom = 1.5\n"
        "te_stock = 10\nle_stock = { width = 3, height = 2 }\n"
        "[[notch]]\nat = 25\nwidth = 5\ndepth = 4\nside = \"top\"\n"
        "[[notch]]\nat = 55\nwidth = 5\ndepth = 4\nside = \"bottom\"\n"
        "[holes]\nfrom = 10\nto = 80\nweb = 3\nmin_size = 4\n");
    const ribs::TRibSet Set = ribs::ReadRibSet(PathOf("set.toml"));
    std::vector<std::string> Notes;
    const std::vector<ribs::TRib> Ribs = ribs::MakeRibs(Set, Notes);
    const std::vector<TPart> Parts = nest::RibParts(Set, Ribs);
    const TSheet Sheet = Balsa(2, 2);
    const TLayout L = nest::Nest(Parts, Sheet);
    EXPECT_EQ(FaultLines(Parts, Sheet, L), "");
    EXPECT_EQ(Places(nest::Nest(Parts, Sheet)), Places(L));
    size_t Holes = 0;
    for (size_t I = 0; I < Ribs.size(); ++I) {
        Holes += Parts[I].Holes.size();
        // The part is the rib turned: the same area and perimeter as its cut line and holes.
        nest::TPart Unturned;
        for (const Tkoordi& P : Ribs[I].Outline.Points) Unturned.Outline.push_back({P.x, P.y});
        for (const auto& H : Ribs[I].Holes) {
            Unturned.Holes.emplace_back();
            for (const Tkoordi& P : H) Unturned.Holes.back().push_back({P.x, P.y});
        }
        EXPECT_NEAR(nest::Area(Parts[I]), nest::Area(Unturned), 1e-9 * nest::Area(Unturned));
        EXPECT_NEAR(nest::Perimeter(Parts[I]), nest::Perimeter(Unturned), 1e-9 * nest::Perimeter(Unturned));
    }
    EXPECT_GT(Holes, 12u);
    // Every chord along the grain: the rib's chord, at its twist in its drawing, turned onto the part's x
    // (the part is the rib's outline turned by that angle), and the part placed turned by 0 or 180 degrees
    // or over.
    for (const TPlaced& P : L.Placed) {
        const ribs::TRib& Rib = Ribs[P.Part];
        const nest::TXY D = nest::ChordDirection(Set, Rib);
        const double Angle = std::atan2(D.Y, D.X);
        EXPECT_NEAR(std::fabs(Angle) * 180 / std::numbers::pi, std::fabs(Rib.Twist), 1e-9);
        const std::vector<Tkoordi>& R = Rib.Outline.Points;
        const nest::TRing& Q = Parts[P.Part].Outline;
        ASSERT_EQ(Q.size(), R.size());
        const size_t K = R.size() / 2;
        const double Off = std::remainder(std::atan2(Q[K].Y - Q[0].Y, Q[K].X - Q[0].X) -
                                              (std::atan2(R[K].y - R[0].y, R[K].x - R[0].x) - Angle),
                                          2 * std::numbers::pi);
        EXPECT_LT(std::fabs(Off) * 180 / std::numbers::pi, 0.01);
        EXPECT_EQ(P.Pose.XY, 0);
        EXPECT_EQ(P.Pose.YX, 0);
    }
    // A shelf packing of the pairs' boxes (each pair stacked across, rows along the sheet): the sheets it
    // needs bound the nesting's from above.
    std::vector<std::pair<double, double>> Boxes;
    for (const TPart& P : Parts) {
        double MinX = INFINITY, MaxX = -INFINITY, MinY = INFINITY, MaxY = -INFINITY;
        for (const nest::TXY& A : P.Outline) {
            MinX = std::min(MinX, A.X), MaxX = std::max(MaxX, A.X);
            MinY = std::min(MinY, A.Y), MaxY = std::max(MaxY, A.Y);
        }
        Boxes.push_back({MaxX - MinX, MaxY - MinY});
        Boxes.push_back({MaxX - MinX, MaxY - MinY});
    }
    size_t Shelves = 1;
    double Along = 2, Across = 2, Deep = 0;
    for (const auto& [W, H] : Boxes) {
        if (Across + H + 2 > 100) {
            Along += Deep + 2, Across = 2, Deep = 0;
        }
        if (Along + W + 2 > 1000) ++Shelves, Along = 2, Across = 2, Deep = 0;
        Across += H + 2;
        Deep = std::max(Deep, W);
    }
    EXPECT_LE(L.Sheets, Shelves);
    // Here as few as the parts' area allows: one sheet.
    EXPECT_EQ(L.Sheets, 1u);
    EXPECT_EQ(static_cast<double>(L.Sheets), std::ceil(L.LowerBound));
    EXPECT_GE(static_cast<double>(L.Sheets), L.LowerBound);
}

} // namespace

namespace {

// A nested sheet as DXF R2000: the unit in the header, the sheet's outline on its layer, every cut line a
// closed LWPOLYLINE on the cut layer, each part's holes before its outline, the labels and the note as
// texts; all sheets in one file side by side; the same layout gives the same bytes.
class NestSheets : public testutil::TempDirTest {};

TEST_F(NestSheets, DxfHoldsEachSheet) {
    const std::vector<TPart> Parts{Frame("Rahmen", 200, 90, 10), Rectangle("Klein", 60, 30),
                                   Rectangle("Lang", 900, 60)};
    const TSheet Sheet = Balsa();
    const TLayout L = nest::Nest(Parts, Sheet);
    ASSERT_EQ(L.Sheets, 2u);
    // The long strip first with the small part over it; the frame on the second sheet.
    const std::string One =
        nest::SaveSheets(Parts, Sheet, L, 1, TFormat::Dxf, "Platten", {}, PathOf("sheet2.dxf"));
    const std::string Dxf = testutil::ReadBytes(One);
    std::string Text = Dxf;
    std::erase(Text, '\r');
    EXPECT_NE(Text.find("$INSUNITS\n70\n4\n"), std::string::npos);
    // The polylines in order: their layers, whether closed, their least x.
    std::vector<std::string> Polylines;
    std::vector<double> Least;
    for (size_t At = Text.find("LWPOLYLINE"); At != std::string::npos; At = Text.find("LWPOLYLINE", At + 1)) {
        const size_t Layer = Text.find("\n8\n", At) + 3;
        const std::string Name = Text.substr(Layer, Text.find('\n', Layer) - Layer);
        const size_t Flag = Text.find("\n70\n", At) + 4;
        Polylines.push_back(Name + (Text.compare(Flag, 2, "1\n") == 0 ? " closed" : " open"));
        const size_t End = Text.find("\n0\n", At);
        Least.push_back(INFINITY);
        for (size_t X = Text.find("\n10\n", At); X < End; X = Text.find("\n10\n", X + 1))
            Least.back() = std::min(Least.back(), std::stod(Text.substr(X + 4, 20)));
    }
    ASSERT_GE(Polylines.size(), 4u);
    const std::vector<std::string> Want{"Platte closed", "Schnitt closed", "Schnitt closed", "Hinweis open"};
    EXPECT_EQ(std::vector<std::string>(Polylines.begin(), Polylines.begin() + 4), Want);
    // The hole before the outline around it.
    EXPECT_GT(Least[1], Least[2] + 9);
    EXPECT_NE(Text.find("Platte 2: Rahmen"), std::string::npos);
    EXPECT_NE(Text.find("Faserrichtung"), std::string::npos);
    const std::string All = nest::SaveSheets(Parts, Sheet, L, static_cast<size_t>(-1), TFormat::Dxf,
                                             "Platten", {}, PathOf("sheets.dxf"));
    EXPECT_NE(testutil::ReadBytes(All).find("Platte 1: Lang, Klein"), std::string::npos);
    nest::SaveSheets(Parts, Sheet, nest::Nest(Parts, Sheet), 1, TFormat::Dxf, "Platten", {},
                     PathOf("again.dxf"));
    EXPECT_EQ(testutil::ReadBytes(PathOf("again.dxf")), Dxf);
    for (const TFormat Format : {TFormat::Svg, TFormat::Pdf})
        EXPECT_FALSE(testutil::ReadBytes(nest::SaveSheets(Parts, Sheet, L, 1, Format, "Platten", {},
                                                          PathOf(Format == TFormat::Svg ? "s.svg" : "s.pdf")))
                         .empty());
    EXPECT_EQ(nest::SheetName(0, 2), "sheet1");
    EXPECT_EQ(nest::SheetName(3, 12), "sheet04");
}

} // namespace

namespace {

// The [sheet] table of a set file: read, written back as it was, its ribs nested onto it; each bad sheet
// refused with its line and key.
class NestSetFile : public testutil::RibSectionsTest {};

const char* const SheetSet =
    "root = \"root.dat\"\ntip = \"tip.dat\"\nhalf_span = 400\nribs = 4\nroot_chord = 200\n"
    "tip_chord = 150\n";

TEST_F(NestSetFile, SheetTableReadWrittenAndNested) {
    const std::string Text = std::string(SheetSet) +
                             "\n[sheet]\nsize = [250, 1000]\ngap = 2\ngrain = \"width\"\n"
                             "copies = 2\nkerf = 0.15\n";
    const ribs::TRibSet Set = ribs::ParseRibSet(Text, Dir.string(), "set.toml");
    ASSERT_TRUE(Set.Sheet);
    EXPECT_EQ(Set.Sheet->Width, 250);
    EXPECT_EQ(Set.Sheet->Length, 1000);
    EXPECT_EQ(Set.Sheet->Gap, 2);
    EXPECT_EQ(Set.Sheet->Grain, ribs::TSheetStock::TGrain::Width);
    EXPECT_EQ(Set.Sheet->Copies, 2);
    EXPECT_EQ(Set.Sheet->Kerf, 0.15);
    EXPECT_EQ(Set.Sheet->FileLine, 7);
    const std::string Written = ribs::RibSetText(Set, Dir.string());
    EXPECT_NE(
        Written.find("\n[sheet]\nsize = [250, 1000]\ngap = 2\ngrain = \"width\"\ncopies = 2\nkerf = 0.15\n"),
        std::string::npos)
        << Written;
    EXPECT_EQ(ribs::RibSetText(ribs::ParseRibSet(Written, Dir.string(), "set.toml"), Dir.string()), Written);
    // The defaults: the grain along the length, one copy, no kerf (not written).
    const ribs::TRibSet Plain = ribs::ParseRibSet(
        std::string(SheetSet) + "[sheet]\nsize = [100, 1000]\ngap = 2\n", Dir.string(), "s.toml");
    EXPECT_EQ(Plain.Sheet->Grain, ribs::TSheetStock::TGrain::Length);
    EXPECT_EQ(Plain.Sheet->Copies, 1);
    EXPECT_NE(ribs::RibSetText(Plain, Dir.string())
                  .find("[sheet]\nsize = [100, 1000]\ngap = 2\ngrain = \"length\"\ncopies = 1\n"),
              std::string::npos);
    // Nested: across the grain every chord runs along the sheet's width (a quarter turn).
    std::vector<std::string> Notes;
    const nest::TNestedSet Nested = nest::NestRibSet(Set, ribs::MakeRibs(Set, Notes));
    EXPECT_EQ(nest::Faults(Nested.Parts, Nested.Sheet, Nested.Layout), std::vector<std::string>{});
    for (const TPlaced& P : Nested.Layout.Placed) EXPECT_EQ(P.Pose.XX, 0);
    // No [sheet]: nothing to nest onto.
    const ribs::TRibSet None = ribs::ParseRibSet(SheetSet, Dir.string(), "s.toml");
    EXPECT_THROW(nest::NestRibSet(None, ribs::MakeRibs(None, Notes)), EProfileError);
}

TEST_F(NestSetFile, BadSheetsRefusedWithLineAndKey) {
    struct TCase {
        const char* Table;
        int64_t Line; // from 1
        const char* Message;
    };
    // The set's own keys take lines 1 to 6, [sheet] stands on line 7.
    const std::vector<TCase> Cases{
        {"[sheet]\ngap = 2\n", 7, "der Schlüssel \"size\" fehlt in [sheet]"},
        {"[sheet]\nsize = [100]\ngap = 2\n", 8,
         "\"size\" muss eine Liste aus zwei Zahlen über 0 sein: die Platte quer zur Faser und längs, "
         "[Breite, Länge]"},
        {"[sheet]\nsize = [100, 0]\ngap = 2\n", 8, "\"size\" muss eine Zahl über 0 sein"},
        {"[sheet]\nsize = [100, 1000]\ngap = -0.5\n", 9, "\"gap\" muss eine Zahl ab 0 sein"},
        {"[sheet]\nsize = [100, 1000]\ngap = 2\ngrain = \"diagonal\"\n", 10,
         "\"grain\" muss \"length\", \"width\" oder \"none\" sein"},
        {"[sheet]\nsize = [100, 1000]\ngap = 2\ncopies = 3\n", 10, "\"copies\" muss 1 oder 2 sein"},
        {"[sheet]\nsize = [100, 1000]\ngap = 0.1\nkerf = 0.15\n", 10,
         "\"kerf\" (0.15) darf nicht breiter als \"gap\" (0.1) sein: die Schnittfuge ist ein Teil des "
         "Abstands "
         "zwischen den Teilen"},
        {"[sheet]\nsize = [100, 1000]\ngap = 2\nthickness = 2\n", 10,
         "unbekannter Schlüssel \"thickness\" in [sheet]"},
    };
    for (const TCase& Case : Cases) {
        try {
            ribs::ParseRibSet(std::string(SheetSet) + Case.Table, Dir.string(), "set.toml");
            ADD_FAILURE() << Case.Table;
        } catch (const EProfileError& E) {
            EXPECT_EQ(E.FileLine + 1, Case.Line) << Case.Table;
            EXPECT_EQ(E.Message(), Case.Message) << Case.Table;
        }
    }
    // A rib longer than the sheet: refused when nested, at the table's line, naming the rib.
    const ribs::TRibSet Short = ribs::ParseRibSet(
        std::string(SheetSet) + "[sheet]\nsize = [100, 190]\ngap = 2\n", Dir.string(), "s.toml");
    std::vector<std::string> Notes;
    try {
        nest::NestRibSet(Short, ribs::MakeRibs(Short, Notes));
        FAIL();
    } catch (const EProfileError& E) {
        EXPECT_EQ(E.FileLine + 1, 7);
        EXPECT_EQ(E.Message(),
                  "Rippe 1 ist 14,017 mm zu lang für die Platte (100 mm × 190 mm, 2 mm Abstand)");
    }
}

} // namespace

namespace {

// The laser's lines with a kerf: the outline grown by half of it, each hole shrunk by it; a notch or a hole
// narrower than the kerf refused, naming the part.
TEST(NestKerf, LinesHalfTheKerfOutside) {
    const nest::TCutLines Lines = nest::KerfLines(Frame("Rahmen", 100, 40, 10), 0.2);
    double MinX = INFINITY, MaxX = -INFINITY;
    for (const nest::TXY& A : Lines.Outline) MinX = std::min(MinX, A.X), MaxX = std::max(MaxX, A.X);
    EXPECT_NEAR(MinX, -0.1, 1e-12);
    EXPECT_NEAR(MaxX, 100.1, 1e-12);
    ASSERT_EQ(Lines.Holes.size(), 1u);
    double HoleMinX = INFINITY, HoleMaxY = -INFINITY;
    for (const nest::TXY& A : Lines.Holes[0])
        HoleMinX = std::min(HoleMinX, A.X), HoleMaxY = std::max(HoleMaxY, A.Y);
    EXPECT_NEAR(HoleMinX, 10.1, 1e-12);
    EXPECT_NEAR(HoleMaxY, 29.9, 1e-12);
    // Without a kerf: the part's own lines.
    EXPECT_EQ(nest::KerfLines(Frame("Rahmen", 100, 40, 10), 0).Outline.size(), 4u);
    // A notch 0.1 wide and a hole 0.1 wide, under a kerf of 0.2.
    TPart Notched = Rectangle("Rippe 5", 100, 20);
    Notched.Outline = {{0, 0}, {50, 0}, {50, 5}, {50.1, 5}, {50.1, 0}, {100, 0}, {100, 20}, {0, 20}};
    try {
        nest::KerfLines(Notched, 0.2);
        FAIL();
    } catch (const EProfileError& E) {
        EXPECT_STREQ(E.what(),
                     "Rippe 5: ein Ausschnitt ist schmaler als die Schnittfuge, der Laser könnte ihn nicht "
                     "schneiden");
    }
    TPart Slot = Rectangle("Rippe 6", 100, 20);
    Slot.Holes = {{{40, 5}, {40, 15}, {40.1, 15}, {40.1, 5}}};
    try {
        nest::KerfLines(Slot, 0.2);
        FAIL();
    } catch (const EProfileError& E) {
        EXPECT_STREQ(
            E.what(),
            "Rippe 6: ein Loch ist schmaler als die Schnittfuge, der Laser könnte es nicht schneiden");
    }
}

} // namespace
