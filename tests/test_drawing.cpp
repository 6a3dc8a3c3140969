// The workshop formats through SaveAs: the SVG byte for byte, the CSV list to the bit, the R2000 DXF's
// header and handles, the PDF's pages and cross-reference table, and the R12 DXF unchanged behind the same
// entry. Under English and German separators alike.
#include "drawing.h"
#include "format.h"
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
    std::string Save(TFormat Format, const TDrawingOptions& Options, const std::string& Name = "rib") {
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
    TDrawingOptions O;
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
    // The label's number as the language writes it (German here, whatever the region's separators).
    EXPECT_NE(Inches.find("Profiltiefe 7,874 in"), std::string::npos) << Inches;
    // The blanks around a name line are no part of the name in the labels.
    P.Name = " CLARK Y AIRFOIL \t";
    const std::string Named = ReadBytes(Save(TFormat::Svg, O, "named"));
    EXPECT_NE(Named.find("<title>CLARK Y AIRFOIL</title>"), std::string::npos) << Named;
    EXPECT_NE(Named.find("\">CLARK Y AIRFOIL</text>"), std::string::npos) << Named;
}

// Plain decimals, four of them in millimetres (six in inches) in every row: no exponent, no float noise.
TEST_P(Drawing, CsvIsThePlacedPointsInPlainDecimals) {
    TDrawingOptions O{1.5, -2.25, 3.0, 187.3, TDxfEntity::Polyline, TUnit::Millimetre, TPage::A4};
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
            TDrawingOptions O;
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
        TDrawingOptions O{
            10, -5, 2.5, 200, Polyline ? TDxfEntity::Polyline : TDxfEntity::Lines, TUnit::Inch, TPage::A3};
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
        TDrawingOptions O;
        O.Scale = C.Chord;
        O.Page = C.Page;
        O.Unit = C.Unit;
        const std::string Pdf = ReadBytes(Save(TFormat::Pdf, O));
        EXPECT_EQ(Pdf.rfind("%PDF-1.4\n", 0), 0u);
        EXPECT_EQ(CheckPdf(Pdf), C.Pages);
        EXPECT_NE(Pdf.find(C.MediaBox), std::string::npos);
    }
}

// A chord typed with zeros too many: the page count is known before anything is written, and above the
// limit nothing is. Only the tiles the outline passes through are printed.
TEST_P(Drawing, PdfPageLimitAndBlankTiles) {
    // A 10 m rib: of the grid of A4 tiles most hold no part of the outline.
    TDrawingOptions O;
    O.Scale = 10000;
    const drawing::TPdfPlan Plan = drawing::PlanPdf(P, O);
    EXPECT_FALSE(Plan.AtLeast);
    const std::string Pdf = ReadBytes(Save(TFormat::Pdf, O));
    EXPECT_EQ(CheckPdf(Pdf), Plan.Pages);
    // Each page names its tile; the tiles of the grid that the thin outline misses are not among them.
    const std::regex Tile("Zeile ([0-9]+), Spalte ([0-9]+)");
    std::set<std::pair<int, int>> Tiles;
    int Rows = 0, Columns = 0;
    for (auto It = std::sregex_iterator(Pdf.begin(), Pdf.end(), Tile); It != std::sregex_iterator(); ++It) {
        Tiles.emplace(std::stoi((*It)[1]), std::stoi((*It)[2]));
        Rows = std::max(Rows, std::stoi((*It)[1]));
        Columns = std::max(Columns, std::stoi((*It)[2]));
    }
    EXPECT_EQ(static_cast<int64_t>(Tiles.size()), Plan.Pages);
    EXPECT_LT(Plan.Pages, Rows * Columns / 2);

    // Above the limit: an error naming the count, the old file kept, and the limit can be lifted.
    const fs::path Old = Dir / "limit.PDF";
    WriteBytes(Old, "precious");
    O.Scale = 100000;
    const drawing::TPdfPlan Large = drawing::PlanPdf(P, O);
    EXPECT_GT(Large.Pages, 500);
    std::string Saved;
    try {
        SaveAs(P, TFormat::Pdf, Old.string(), O, Saved);
        ADD_FAILURE() << "no error";
    } catch (const EPageLimit& E) {
        EXPECT_EQ(E.Message(), "die PDF-Schablone hätte " + std::to_string(Large.Pages) +
                                   " Seiten A4 (Profiltiefe 100000 mm), mehr als die Grenze von 500 Seiten");
    }
    EXPECT_EQ(ReadBytes(Old), "precious");
    // The chord in the message as it was given, not rounded to the labels' three decimals.
    O.Scale = 99999.9999;
    try {
        SaveAs(P, TFormat::Pdf, Old.string(), O, Saved);
        ADD_FAILURE() << "no error";
    } catch (const EPageLimit& E) {
        EXPECT_NE(E.Message().find(" (Profiltiefe 99999.9999 mm), "), std::string::npos) << E.Message();
    }
    O.MaxPages = Large.Pages;
    O.Scale = 30000;
    EXPECT_EQ(CheckPdf(ReadBytes(Save(TFormat::Pdf, O, "lifted"))), drawing::PlanPdf(P, O).Pages);
    // Chords whose grid no one could count: refused, never a PDF with a page count that overflowed.
    for (const double Chord : {1e6, 1e12, 1e15, 1e300}) {
        SCOPED_TRACE(Chord);
        O.Scale = Chord;
        EXPECT_THROW(SaveAs(P, TFormat::Pdf, Old.string(), O, Saved), EPageLimit);
        EXPECT_EQ(ReadBytes(Old), "precious");
    }
}

TEST_P(Drawing, PdfLabelsSpeakWindowsLatin) {
    P.Name =
        "Rippe 5 \xE2\x82\xAC \xE2\x80\x93 \xC3\xA4 \xE2\x9C\x88"; // euro sign, en dash, a umlaut, aeroplane
    TDrawingOptions O;
    O.Scale = 100;
    const std::string Pdf = ReadBytes(Save(TFormat::Pdf, O));
    EXPECT_NE(Pdf.find("(Rippe 5 \x80 \x96 \xE4 ?) Tj"), std::string::npos);
}

// A chord of 0 or below, or one so small that every point falls on one place at the format's decimals:
// no drawing for the workshop, and a German message. The R12 DXF keeps writing what it wrote.
TEST_P(Drawing, NoChordNoDrawing) {
    for (const TFormat Format : {TFormat::Svg, TFormat::Pdf, TFormat::Csv, TFormat::Dxf}) {
        for (const double Chord : {0.0, -200.0, 1e-9}) {
            SCOPED_TRACE(std::string(FormatInfo(Format).Name) + " " + std::to_string(Chord));
            TDrawingOptions O;
            O.Entity = TDxfEntity::LwPolyline;
            O.Scale = Chord;
            try {
                Save(Format, O);
                ADD_FAILURE() << "no error";
            } catch (const EProfileError& E) {
                EXPECT_EQ(E.Message().rfind("Profiltiefe ", 0), 0u) << E.Message();
            }
        }
    }
    TDrawingOptions O;
    O.Scale = 0;
    EXPECT_NO_THROW(Save(TFormat::Dxf, O, "r12"));
}

// Coordinates that overflow once scaled are refused before anything is written, in every format.
TEST_P(Drawing, OverflowIsRefused) {
    P.Points[1].x = 1e307;
    for (const TFormat Format : {TFormat::Konopka, TFormat::Wiechers, TFormat::Dxf}) {
        SCOPED_TRACE(FormatInfo(Format).Name);
        const fs::path Old = Dir / ("old" + std::string(FormatInfo(Format).Extension));
        WriteBytes(Old, "precious");
        TDrawingOptions O;
        O.Scale = 100;
        std::string Saved;
        EXPECT_THROW(SaveAs(P, Format, Old.string(), O, Saved), EProfileError);
        EXPECT_EQ(ReadBytes(Old), "precious");
    }
    P.Points[1].x = 0.5;
    TDrawingOptions O;
    O.Scale = 1e308;
    O.OffsetX = 1e308;
    std::string Saved;
    EXPECT_THROW(SaveAs(P, TFormat::Dxf, (Dir / "r12").string(), O, Saved), EProfileError);
    EXPECT_FALSE(fs::exists(Dir / "r12.DXF"));
}

TEST_P(Drawing, NothingToDrawIsAnErrorAndLeavesTheOldFile) {
    for (const TFormat Format : {TFormat::Svg, TFormat::Pdf, TFormat::Csv, TFormat::Dxf}) {
        SCOPED_TRACE(static_cast<int>(Format));
        const fs::path Old = Dir / ("old" + std::string(FormatInfo(Format).Extension));
        WriteBytes(Old, "precious");
        TDrawingOptions O;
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

} // namespace

// A long drawing as librsvg reads it: no path's data over MaxSvgPathData bytes in one element, the same
// lines drawn; a drawing within MaxSvgText is as it was, byte for byte.
TEST(SvgForReaders, LongPathsSplitIntoPiecesThatDrawTheSameLines) {
    // The points a path's data visits, in their order, a close as a visit to its subpath's start; a move
    // to the point reached already (a piece going on) visits nothing.
    const auto Visits = [](const std::vector<std::string>& Pieces) {
        std::vector<std::string> Out;
        std::string Start;
        for (const std::string& Piece : Pieces)
            for (size_t I = 0; I < Piece.size();) {
                const char C = Piece[I];
                size_t End = Piece.find_first_of("MLZ", I + 1);
                if (End == std::string::npos) End = Piece.size();
                std::string P = Piece.substr(I + 1, End - I - 1);
                while (!P.empty() && (P.back() == ' ' || P.back() == '\n')) P.pop_back();
                if (C == 'Z') {
                    Out.push_back(Start);
                } else if (!(C == 'M' && I == 0 && !Out.empty() && Out.back() == P)) { // not a piece going on
                    if (C == 'M') {
                        Start = P;
                        Out.push_back("M");
                    }
                    Out.push_back(P);
                }
                I = End;
            }
        return Out;
    };
    for (const std::string Separator : {"\n", " "}) {
        std::string Data;
        for (int Ring = 0; Ring < 3; ++Ring) {
            if (Ring > 0) Data += Separator;
            for (int K = 0; K < 700; ++K)
                Data += (K == 0 ? "M" : "L") + std::to_string(Ring * 1000 + K) + ".1250,-" +
                        std::to_string(K) + ".5000" + Separator;
            Data += "Z";
        }
        const std::vector<std::string> Pieces = drawing::PathPieces(Data, 1000);
        ASSERT_GT(Pieces.size(), 30u);
        for (const std::string& Piece : Pieces) {
            EXPECT_LE(Piece.size(), 1000u);
            EXPECT_EQ(Piece.front(), 'M');
            EXPECT_NE(Separator.find(Piece.back()), 0u) << "ends in a blank";
        }
        EXPECT_EQ(Visits(Pieces), Visits({Data}));
        EXPECT_EQ(drawing::PathPieces(Data, Data.size()), std::vector<std::string>{Data});
    }
    // A whole drawing: within the limit as it is; beyond, each element within MaxSvgPathData, the ids
    // kept apart, runs of line breaks between the elements, and the same lines drawn.
    std::string Long;
    for (int K = 0; K < 120000; ++K)
        Long += (K == 0 ? "M" : " L") + std::to_string(K) + ".0000," + std::to_string(K % 977) + ".0000";
    Long += " Z";
    const std::string Head = "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\">\n";
    std::string Svg = Head;
    for (int P = 1; P <= 6; ++P)
        Svg += "<path id=\"Kanten-" + std::to_string(P) + "\" fill=\"none\" d=\"" + Long + "\"/>\n";
    Svg += "<text x=\"0\" y=\"0\">V-Form</text>\n</svg>\n";
    ASSERT_GT(Svg.size(), drawing::MaxSvgText);
    EXPECT_EQ(drawing::ReadableSvg(Svg.substr(0, drawing::MaxSvgText)), Svg.substr(0, drawing::MaxSvgText));
    const std::string Read = drawing::ReadableSvg(Svg);
    std::map<std::string, std::vector<std::string>> Lines; // each original path's pieces
    std::set<std::string> Ids;
    size_t Elements = 0;
    for (size_t At = Read.find("<path id=\""); At != std::string::npos;
         At = Read.find("<path id=\"", At + 1)) {
        const size_t IdEnd = Read.find('"', At + 10), Data = Read.find(" d=\"", At),
                     Close = Read.find('"', Data + 4);
        ASSERT_EQ(Read.substr(IdEnd, Data + 4 - IdEnd), "\" fill=\"none\" d=\"");
        ASSERT_EQ(Read.substr(Close, 4), "\"/>\n");
        const std::string Id = Read.substr(At + 10, IdEnd - At - 10);
        EXPECT_TRUE(Ids.insert(Id).second) << Id;
        EXPECT_LE(Close - Data - 4, drawing::MaxSvgPathData);
        Lines[Id.substr(0, Id.find('-', 7))].push_back(Read.substr(Data + 4, Close - Data - 4));
        ++Elements;
    }
    EXPECT_GT(Elements, 6u);
    ASSERT_EQ(Lines.size(), 6u);
    for (const auto& [Id, Pieces] : Lines) EXPECT_EQ(Visits(Pieces), Visits({Long})) << Id;
    EXPECT_NE(Read.find(std::string(drawing::SvgBreathe, '\n') + "<path"), std::string::npos);
    const std::string Tail = "\n<text x=\"0\" y=\"0\">V-Form</text>\n</svg>\n";
    EXPECT_EQ(Read.rfind(Tail), Read.size() - Tail.size());
    EXPECT_EQ(Read.rfind(Head, 0), 0u);
}
