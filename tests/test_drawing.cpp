// The workshop formats through SaveAs: the SVG byte for byte, the CSV list to the bit, the R2000 DXF's
// header and handles, the PDF's pages and cross-reference table, the spline through every point, and the
// Part's DXF unchanged behind the same entry. Under English and German separators alike.
#include "drawing.h"
#include "format.h"
#include "spline.h"
#include "testutil.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <map>
#include <regex>
#include <set>

using testutil::ReadBytes;
using testutil::WriteBytes;
namespace fs = std::filesystem;

namespace {

class Drawing : public testing::TestWithParam<testutil::TSeparators> {
protected:
    void SetUp() override {
        Dir = testutil::MakeTempDir();
        Guard.emplace(GetParam());
        P.Name = "Rib & <3>";
        P.Points = {{1, 0.0012, 0}, {0.5, 0.06, 0}, {0, 0, 0}, {0.5, -0.04, 0}, {1, -0.0012, 0}};
    }
    void TearDown() override {
        Guard.reset();
        fs::remove_all(Dir);
    }
    std::string Save(TFormat Format, const TDxfOptions& Options, const std::string& Name = "rib") {
        std::string Saved;
        SaveAs(P, Format, (Dir / Name).string(), Options, Saved);
        return Saved;
    }
    fs::path Dir;
    std::optional<testutil::LocaleGuard> Guard;
    TProf P;
};

INSTANTIATE_TEST_SUITE_P(Separators, Drawing, testing::Values(testutil::English, testutil::German),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_P(Drawing, SvgAtTrueSize) {
    TDxfOptions O;
    O.Scale = 200;
    O.OffsetX = 10;
    const std::string Saved = Save(TFormat::Svg, O);
    EXPECT_EQ(fs::path(Saved).filename(), "rib.SVG");
    EXPECT_EQ(
        ReadBytes(Saved),
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" version=\"1.1\" width=\"210.0000mm\" "
        "height=\"39.8000mm\" viewBox=\"5.0000 -17.0000 210.0000 39.8000\">\n"
        "<title>Rib &amp; &lt;3&gt;</title>\n"
        "<path id=\"outline\" fill=\"none\" stroke=\"#000\" stroke-width=\"0.1000\" "
        "d=\"M210.0000,-0.2400\nL110.0000,-12.0000\nL10.0000,0.0000\nL110.0000,8.0000\nL210.0000,0."
        "2400\nZ\"/>\n"
        "<g id=\"label\" inkscape:groupmode=\"layer\" inkscape:label=\"Beschriftung\" "
        "font-family=\"sans-serif\" font-size=\"3.5000\" fill=\"#0000ff\">\n"
        "<text x=\"10.0000\" y=\"16.5000\">Rib &amp; &lt;3&gt;</text>\n"
        "<text x=\"10.0000\" y=\"21.0500\">Profiltiefe 200 mm</text>\n</g>\n</svg>\n");
    // In inches the same drawing is 1/25.4 the numbers, with a millionth of an inch to spare.
    O.Unit = TUnit::Inch;
    O.Scale = 200 / 25.4;
    O.OffsetX = 10 / 25.4;
    const std::string Inches = ReadBytes(Save(TFormat::Svg, O, "inch"));
    EXPECT_NE(Inches.find("width=\"8.267717in\""), std::string::npos) << Inches;
    EXPECT_NE(Inches.find("Profiltiefe 7.874 in"), std::string::npos);
}

// Plain decimals, four of them in millimetres (six in inches) in every row: no exponent, no float noise.
TEST_P(Drawing, CsvIsThePlacedPointsInPlainDecimals) {
    TDxfOptions O{1.5, -2.25, 3.0, 187.3, TDxfEntity::Polyline, TUnit::Millimetre, TPage::A4};
    P.Points.push_back({0.123456789012345, -0.0000001, 0});
    EXPECT_EQ(ReadBytes(Save(TFormat::Csv, O)), "188.8000,-2.0252,3.0000\r\n"
                                                "95.1500,8.9880,3.0000\r\n"
                                                "1.5000,-2.2500,3.0000\r\n"
                                                "95.1500,-9.7420,3.0000\r\n"
                                                "188.8000,-2.4748,3.0000\r\n"
                                                "24.6235,-2.2500,3.0000\r\n");
    O = {};
    O.Scale = 100000.1;
    O.Unit = TUnit::Inch;
    const std::string Large = ReadBytes(Save(TFormat::Csv, O, "large"));
    EXPECT_EQ(Large.substr(0, Large.find("\r\n")), "100000.100000,120.000120,0.000000");
}

TEST_P(Drawing, Dxf2000HeaderAndHandles) {
    for (const TUnit Unit : {TUnit::Millimetre, TUnit::Inch}) {
        for (const TDxfEntity Entity : {TDxfEntity::LwPolyline, TDxfEntity::Spline}) {
            TDxfOptions O;
            O.Scale = 100;
            O.Unit = Unit;
            O.Entity = Entity;
            const std::string Text = ReadBytes(Save(TFormat::Dxf, O));
            EXPECT_EQ(Text.rfind("0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$ACADVER\r\n1\r\nAC1015\r\n", 0), 0u);
            EXPECT_NE(Text.find(std::string("$INSUNITS\r\n70\r\n") + (Unit == TUnit::Inch ? "1" : "4")),
                      std::string::npos);
            if (Entity == TDxfEntity::LwPolyline) {
                EXPECT_NE(Text.find("$EXTMIN\r\n10\r\n0.000000\r\n20\r\n-4.000000\r\n"), std::string::npos);
                EXPECT_NE(Text.find("$EXTMAX\r\n10\r\n100.000000\r\n20\r\n6.000000\r\n"), std::string::npos);
            }
            EXPECT_NE(Text.find(Entity == TDxfEntity::Spline ? "0\r\nSPLINE\r\n" : "0\r\nLWPOLYLINE\r\n"),
                      std::string::npos);
            // Every handle once, and the seed above all of them: the file read as code and value pairs.
            std::vector<std::string> Lines;
            for (size_t Pos = 0, End; (End = Text.find("\r\n", Pos)) != std::string::npos; Pos = End + 2)
                Lines.push_back(Text.substr(Pos, End - Pos));
            ASSERT_EQ(Lines.size() % 2, 0u);
            std::set<unsigned long> Handles;
            unsigned long Seed = 0;
            bool Header = false; // a header variable's value is no handle
            for (size_t I = 0; I < Lines.size(); I += 2) {
                const std::string &Code = Lines[I], &Value = Lines[I + 1];
                if (Code == "2" && Value == "HEADER") Header = true;
                if (Code == "0" && Value == "ENDSEC") Header = false;
                if (Header && Code == "9" && Value == "$HANDSEED")
                    Seed = std::stoul(Lines[I + 3], nullptr, 16);
                if (!Header && (Code == "5" || Code == "105")) {
                    EXPECT_TRUE(Handles.insert(std::stoul(Value, nullptr, 16)).second) << Value;
                }
            }
            EXPECT_GT(Seed, *Handles.rbegin());
            EXPECT_TRUE(Text.ends_with("0\r\nEOF\r\n"));
        }
    }
}

TEST_P(Drawing, ThePartsDxfStaysBehindSaveAs) {
    for (const bool Polyline : {false, true}) {
        std::string Direct;
        P.SaveDXF((Dir / "direct").string(), Polyline, 10, -5, 2.5, 200, Direct);
        TDxfOptions O{10,          -5,       2.5, 200, Polyline ? TDxfEntity::Polyline : TDxfEntity::Lines,
                      TUnit::Inch, TPage::A3};
        EXPECT_EQ(ReadBytes(Save(TFormat::Dxf, O, "via")), ReadBytes(Direct));
    }
}

// The PDF's cross-reference table: every object where it says, the pages as many as the tiles.
int CheckPdf(const std::string& Pdf) {
    const size_t StartXref = Pdf.rfind("startxref\n");
    EXPECT_NE(StartXref, std::string::npos);
    const size_t Xref = std::stoul(Pdf.substr(StartXref + 10));
    EXPECT_EQ(Pdf.compare(Xref, 5, "xref\n"), 0);
    const size_t Count = std::stoul(Pdf.substr(Xref + 7));
    const size_t Table = Pdf.find('\n', Xref + 5) + 1;
    for (size_t I = 1; I < Count; ++I) {
        const std::string Entry = Pdf.substr(Table + 20 * I, 20);
        EXPECT_EQ(Entry.substr(10), " 00000 n \n");
        EXPECT_EQ(Pdf.compare(std::stoul(Entry.substr(0, 10)), std::to_string(I).size() + 6,
                              std::to_string(I) + " 0 obj"),
                  0)
            << I;
    }
    // Each stream as long as its /Length says.
    const std::regex Stream("/Length ([0-9]+) >>\nstream\n");
    for (auto It = std::sregex_iterator(Pdf.begin(), Pdf.end(), Stream); It != std::sregex_iterator(); ++It) {
        const size_t Start = static_cast<size_t>(It->position() + It->length());
        EXPECT_EQ(Pdf.compare(Start + std::stoul((*It)[1]), 11, "\nendstream\n"), 0);
    }
    std::smatch Pages;
    EXPECT_TRUE(std::regex_search(Pdf, Pages, std::regex("/Count ([0-9]+)")));
    return std::stoi(Pages[1]);
}

TEST_P(Drawing, PdfPagesAndTiles) {
    struct Case {
        double Chord;
        TPage Page;
        TUnit Unit;
        int Pages;
        const char* MediaBox;
    } Cases[] = {
        {150, TPage::A4, TUnit::Millimetre, 1, "[0 0 595.2756 841.8898]"}, // fits upright
        {250, TPage::A4, TUnit::Millimetre, 1, "[0 0 841.8898 595.2756]"}, // fits across
        {250, TPage::A3, TUnit::Millimetre, 1, "[0 0 841.8898 1190.5512]"},
        {9.5, TPage::Letter, TUnit::Inch, 1, "[0 0 792.0000 612.0000]"},   // 241 mm: Letter across
        {700, TPage::A4, TUnit::Millimetre, 3, "[0 0 841.8898 595.2756]"}, // tiled across
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Chord);
        TDxfOptions O;
        O.Scale = C.Chord;
        O.Page = C.Page;
        O.Unit = C.Unit;
        const std::string Pdf = ReadBytes(Save(TFormat::Pdf, O));
        EXPECT_EQ(Pdf.rfind("%PDF-1.4\n", 0), 0u);
        EXPECT_EQ(CheckPdf(Pdf), C.Pages);
        EXPECT_NE(Pdf.find(C.MediaBox), std::string::npos);
    }
}

TEST_P(Drawing, NothingToDrawIsAnErrorAndLeavesTheOldFile) {
    for (const TFormat Format : {TFormat::Svg, TFormat::Pdf, TFormat::Csv, TFormat::Dxf}) {
        SCOPED_TRACE(static_cast<int>(Format));
        const fs::path Old = Dir / ("old" + std::string(FormatInfo(Format).Extension));
        WriteBytes(Old, "precious");
        TDxfOptions O;
        O.Entity = TDxfEntity::LwPolyline;
        O.Scale = std::numeric_limits<double>::infinity();
        std::string Saved;
        EXPECT_THROW(SaveAs(P, Format, Old.string(), O, Saved), EProfileError);
        TProf Empty;
        O.Scale = 1;
        EXPECT_THROW(SaveAs(Empty, Format, Old.string(), O, Saved), EProfileError);
        EXPECT_EQ(ReadBytes(Old), "precious");
    }
}

TEST(Spline, PassesThroughEveryPoint) {
    std::vector<spline::TPoint3> Points;
    for (int I = 0; I <= 60; ++I) {
        const double T = 2 * std::acos(-1.0) * I / 60;
        Points.push_back({0.5 + 0.5 * std::cos(T), 0.06 * std::sin(T) * (1 + 0.3 * std::cos(T)), 2.5});
    }
    Points.insert(Points.begin() + 10, Points[10]); // a repeated point is passed over
    const spline::TCurve Curve = spline::Interpolate(Points);
    EXPECT_EQ(Curve.Degree, 3);
    EXPECT_EQ(Curve.Control.size(), 61u);
    EXPECT_EQ(Curve.Knots.size(), 61u + 4);
    Points.erase(Points.begin() + 10);
    for (size_t I = 0; I < Points.size(); ++I) {
        const spline::TPoint3 At = spline::Evaluate(Curve, Curve.Parameters[I]);
        EXPECT_NEAR(At.X, Points[I].X, 1e-12);
        EXPECT_NEAR(At.Y, Points[I].Y, 1e-12);
        EXPECT_NEAR(At.Z, 2.5, 1e-12);
    }
}

TEST(Spline, FewPointsLowerTheDegree) {
    const spline::TCurve Two = spline::Interpolate({{0, 0, 0}, {1, 1, 0}});
    EXPECT_EQ(Two.Degree, 1);
    const spline::TCurve Three = spline::Interpolate({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    EXPECT_EQ(Three.Degree, 2);
    EXPECT_NEAR(spline::Evaluate(Three, Three.Parameters[1]).Y, 1.0, 1e-12);
    EXPECT_THROW(spline::Interpolate({{1, 1, 0}, {1, 1, 0}}), EProfileError);
}

} // namespace
