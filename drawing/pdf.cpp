// The PDF template: the outline at true size on A4, A3 or Letter, tiled over several pages with an
// overlap and alignment marks when it is larger than a page's printable area. Every page carries its
// row and column, a 100 mm calibration line, the name, the chord and the request to print at 100 %.
// Written directly: the paths are in the drawing's own numbers, mapped to points by the page's matrix,
// so that one millimetre prints as one millimetre.
#include "chunkwriter.h"
#include "drawing.h"
#include "language.h"
#include "numbers.h"
#include "safefile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>

using i18n::N_;
using i18n::Say;
using i18n::Tr;

namespace drawing {

namespace {

constexpr double PointsPerMm = 72.0 / 25.4;
constexpr double Margin = 10;  // mm, on every side
constexpr double Header = 26;  // mm at the top of every page for the texts and the calibration line
constexpr double Overlap = 15; // mm that neighbouring tiles share
constexpr double Pad = 3;      // mm around the outline

struct TPaper {
    double Width, Height; // mm
};

TPaper Paper(TPage Page) {
    switch (Page) {
    case TPage::A3:
        return {297, 420};
    case TPage::Letter:
        return {215.9, 279.4};
    case TPage::A4:
        break;
    }
    return {210, 297};
}

std::string Num(double Value, int Decimals = 4) {
    std::string Text;
    AppendFixed(Text, Value, Decimals, '.');
    return Text;
}

// The characters WinAnsiEncoding puts at 0x80 to 0x9F, by their Unicode numbers (0 where it has none).
constexpr unsigned WinAnsiHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// UTF-8 text as a PDF string in WinAnsiEncoding: Latin-1 and the Windows characters such as "€" as that
// encoding has them, the arrow of a rib's blend ("→") as "->", others as "?".
std::string PdfString(std::string_view Utf8) {
    std::string Out = "(";
    for (size_t I = 0; I < Utf8.size();) {
        const auto Byte = [&](size_t J) {
            return J < Utf8.size() ? static_cast<unsigned char>(Utf8[J]) : 0u;
        };
        const unsigned B = Byte(I);
        unsigned Code = B;
        size_t N = 1;
        if (B >= 0xC0 && B < 0xE0) {
            Code = ((B & 0x1Fu) << 6) | (Byte(I + 1) & 0x3Fu);
            N = 2;
        } else if (B >= 0xE0 && B < 0xF0) {
            Code = ((B & 0x0Fu) << 12) | ((Byte(I + 1) & 0x3Fu) << 6) | (Byte(I + 2) & 0x3Fu);
            N = 3;
        } else if (B >= 0xF0) {
            Code = '?';
            N = 4;
        }
        I += N;
        if (Code == 0x2192) {
            Out += "->";
            continue;
        }
        if (Code >= 0x80 && Code < 0xA0) Code = '?';
        if (Code > 0xFF) {
            const unsigned* Found = std::find(std::begin(WinAnsiHigh), std::end(WinAnsiHigh), Code);
            Code = Found == std::end(WinAnsiHigh) ? '?' : 0x80 + static_cast<unsigned>(Found - WinAnsiHigh);
        }
        if (Code == '(' || Code == ')' || Code == '\\') Out += '\\';
        Out += static_cast<char>(Code);
    }
    return Out + ")";
}

class TPdf {
public:
    explicit TPdf(const std::string& Path) : FFile(Path) {}

    // Starts object Number; objects are numbered from 1 in the order they are written.
    void Begin(int64_t Number) {
        if (static_cast<size_t>(Number) > FOffsets.size()) FOffsets.resize(static_cast<size_t>(Number), 0);
        FOffsets[static_cast<size_t>(Number) - 1] = FSize;
        Write(IntToStr(Number) + " 0 obj\n");
    }
    void Write(std::string_view Text) {
        FFile.Write(Text);
        FSize += Text.size();
    }
    void Object(int64_t Number, const std::string& Body) {
        Begin(Number);
        Write(Body + "\nendobj\n");
    }
    // The file's head, catalog, page tree and font, for Pages pages: page I is object 4 + 2 I, its content
    // object 5 + 2 I.
    void Start(int64_t Pages) {
        Write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
        std::string Kids;
        for (int64_t I = 0; I < Pages; ++I) Kids += IntToStr(4 + 2 * I) + " 0 R ";
        Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        Object(2, "<< /Type /Pages /Kids [ " + Kids + "] /Count " + IntToStr(Pages) + " >>");
        Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    }
    // Page I on Sheet, its content the pieces one after the other.
    void Page(int64_t I, const TPaper& Sheet, std::initializer_list<std::string_view> Pieces) {
        size_t Length = 0;
        for (const std::string_view Piece : Pieces) Length += Piece.size();
        Begin(5 + 2 * I);
        Write("<< /Length " + IntToStr(static_cast<int64_t>(Length)) + " >>\nstream\n");
        for (const std::string_view Piece : Pieces) Write(Piece);
        Write("\nendstream\nendobj\n");
        PageObject(I, Sheet);
    }
    // The same with the blocks of Middle between Before and After.
    void Page(int64_t I, const TPaper& Sheet, std::string_view Before, const std::vector<TTextBlock>& Middle,
              std::string_view After) {
        size_t Length = Before.size() + After.size();
        for (const TTextBlock& Block : Middle) Length += Block.Size();
        Begin(5 + 2 * I);
        Write("<< /Length " + IntToStr(static_cast<int64_t>(Length)) + " >>\nstream\n");
        Write(Before);
        for (const TTextBlock& Block : Middle) Write(Block.View());
        Write(After);
        Write("\nendstream\nendobj\n");
        PageObject(I, Sheet);
    }
    void Finish() {
        const size_t Xref = FSize;
        std::string Table =
            "xref\n0 " + IntToStr(static_cast<int64_t>(FOffsets.size()) + 1) + "\n0000000000 65535 f \n";
        for (const size_t Offset : FOffsets) {
            std::string Digits = IntToStr(static_cast<int64_t>(Offset));
            Table += std::string(10 - Digits.size(), '0') + Digits + " 00000 n \n";
        }
        Table += "trailer\n<< /Size " + IntToStr(static_cast<int64_t>(FOffsets.size()) + 1) +
                 " /Root 1 0 R >>\nstartxref\n" + IntToStr(static_cast<int64_t>(Xref)) + "\n%%EOF\n";
        Write(Table);
        FFile.Commit();
    }

private:
    void PageObject(int64_t I, const TPaper& Sheet) {
        Object(4 + 2 * I, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Num(Sheet.Width * PointsPerMm) +
                              " " + Num(Sheet.Height * PointsPerMm) +
                              "] /Resources << /Font << /F1 3 0 R >> >> /Contents " + IntToStr(5 + 2 * I) +
                              " 0 R >>");
    }
    TSafeFile FFile;
    size_t FSize = 0;
    std::vector<size_t> FOffsets;
};

// The tiles that cover a drawing on one paper: column C shows X0 + C * StepX onwards, row R (row 0 at
// the top) shows the band below Top - R * StepY; tiles the outline does not pass through are not printed.
struct TTiling {
    TPaper Sheet{0, 0};
    double AreaWidth = 0, AreaHeight = 0, StepX = 0, StepY = 0, X0 = 0, Top = 0;
    int64_t Columns = 1, Rows = 1;
    std::vector<char> Used; // by row, then column; empty where the tiles were too many to look at
    int64_t Pages = 1;      // tiles used (a lower bound where Used is empty)

    double Left(int64_t C) const { return X0 + static_cast<double>(C) * StepX; }
    double Bottom(int64_t R) const { return Top - static_cast<double>(R) * StepY - AreaHeight; }
};

// Beyond this many tiles in the grid they are not looked at one by one.
constexpr double MostTiles = 4e6;

// Whether the segment from A to B (mm) meets the rectangle (Liang and Barsky's clipping).
bool Meets(double Ax, double Ay, double Bx, double By, double Left, double Bottom, double Right, double Top) {
    double T0 = 0, T1 = 1;
    const double Dx = Bx - Ax, Dy = By - Ay;
    const double P[4] = {-Dx, Dx, -Dy, Dy};
    const double Q[4] = {Ax - Left, Right - Ax, Ay - Bottom, Top - Ay};
    for (int I = 0; I < 4; ++I) {
        if (P[I] == 0) {
            if (Q[I] < 0) return false;
            continue;
        }
        const double T = Q[I] / P[I];
        if (P[I] < 0)
            T0 = std::max(T0, T);
        else
            T1 = std::min(T1, T);
        if (T0 > T1) return false;
    }
    return true;
}

// ForSegments(Visit) calls Visit(A, B) for every segment of the drawing, in its numbers.
template <class TForSegments>
TTiling Tile(const TForSegments& ForSegments, const TBox& Box, double Mm, const TPaper& Sheet) {
    TTiling T;
    T.Sheet = Sheet;
    T.AreaWidth = Sheet.Width - 2 * Margin;
    T.AreaHeight = Sheet.Height - 2 * Margin - Header;
    T.StepX = T.AreaWidth - Overlap;
    T.StepY = T.AreaHeight - Overlap;
    T.X0 = Box.Min.X * Mm - Pad;
    const double Y0 = Box.Min.Y * Mm - Pad;
    const double Width = (Box.Max.X - Box.Min.X) * Mm + 2 * Pad,
                 Height = (Box.Max.Y - Box.Min.Y) * Mm + 2 * Pad;
    T.Top = Y0 + Height; // row 1 is the top row, the drawing at its top
    const auto Tiles = [](double Size, double Area) {
        return Size <= Area ? 1.0 : std::ceil((Size - Overlap) / (Area - Overlap));
    };
    const double Columns = Tiles(Width, T.AreaWidth), Rows = Tiles(Height, T.AreaHeight);
    if (Columns * Rows > MostTiles) {
        // The outline crosses every column and every row at least once.
        T.Columns = T.Rows = -1;
        T.Pages = static_cast<int64_t>(std::min(std::max(Columns, Rows), 9e18));
        return T;
    }
    T.Columns = static_cast<int64_t>(Columns);
    T.Rows = static_cast<int64_t>(Rows);
    T.Used.assign(static_cast<size_t>(T.Columns * T.Rows), T.Columns * T.Rows == 1 ? 1 : 0);
    if (T.Columns * T.Rows > 1) {
        ForSegments([&](const TPoint& A, const TPoint& B) {
            const double Ax = A.X * Mm, Ay = A.Y * Mm, Bx = B.X * Mm, By = B.Y * Mm;
            const auto Clamp = [](double V, int64_t Count) {
                return static_cast<int64_t>(std::clamp(V, 0.0, static_cast<double>(Count - 1)));
            };
            const int64_t C0 = Clamp(std::ceil((std::min(Ax, Bx) - T.X0 - T.AreaWidth) / T.StepX), T.Columns);
            const int64_t C1 = Clamp(std::floor((std::max(Ax, Bx) - T.X0) / T.StepX), T.Columns);
            const int64_t R0 = Clamp(std::ceil((T.Top - std::max(Ay, By) - T.AreaHeight) / T.StepY), T.Rows);
            const int64_t R1 = Clamp(std::floor((T.Top - std::min(Ay, By)) / T.StepY), T.Rows);
            for (int64_t R = R0; R <= R1; ++R)
                for (int64_t C = C0; C <= C1; ++C) {
                    char& Used = T.Used[static_cast<size_t>(R * T.Columns + C)];
                    if (!Used)
                        Used = Meets(Ax, Ay, Bx, By, T.Left(C), T.Bottom(R), T.Left(C) + T.AreaWidth,
                                     T.Bottom(R) + T.AreaHeight);
                }
        });
    }
    T.Pages = std::count(T.Used.begin(), T.Used.end(), 1);
    return T;
}

// The placed outline (where Outline is given) and its tiles, upright or across, whichever needs fewer
// pages (upright when they need the same).
TTiling Plan(const TProf& Profile, const TDrawingOptions& Options, const TBox& Box,
             std::vector<TPoint>* Outline) {
    if (Outline) {
        Outline->clear();
        Outline->reserve(Profile.Points.size());
        for (const Tkoordi& K : Profile.Points) Outline->push_back(Place(K, Options));
    }
    const double Mm = MillimetresPer(Options.Unit);
    const TPaper Upright = Paper(Options.Page);
    const auto Closed = [&](const auto& Visit) {
        const std::vector<Tkoordi>& Points = Profile.Points;
        for (size_t I = 0; I < Points.size(); ++I) {
            const size_t Next = I + 1 < Points.size() ? I + 1 : 0;
            if (Outline)
                Visit((*Outline)[I], (*Outline)[Next]);
            else
                Visit(Place(Points[I], Options), Place(Points[Next], Options));
        }
    };
    const TTiling A = Tile(Closed, Box, Mm, Upright);
    TTiling B = Tile(Closed, Box, Mm, {Upright.Height, Upright.Width});
    return B.Pages < A.Pages ? B : A;
}

std::string PaperName(TPage Page) {
    return Page == TPage::A3 ? "A3" : Page == TPage::Letter ? "Letter" : "A4";
}

// The baselines of the header's three lines and the calibration line's height on a sheet this high (mm
// from the bottom).
struct THeader {
    double Line1, Line2, Line3, Ruler;
};
THeader HeaderLines(double SheetHeight) {
    const double Line1 = SheetHeight - Margin - 4;
    return {Line1, Line1 - 5, Line1 - 10, Line1 - 18};
}

// Text at (X, Y) in millimetres, Size in points, where a millimetre is the unit.
std::string TextAt(double X, double Y, double Size, const std::string& S) {
    return "BT /F1 " + Num(Size / PointsPerMm) + " Tf " + Num(X) + " " + Num(Y) + " Td " + PdfString(S) +
           " Tj ET\n";
}

// The header of a page in its own graphics state: the calibration line, its ends marked by ticks below it
// that do not lengthen it, the printable area's frame on a tile, the three lines of text; then Extra, text
// or paths in millimetres of the paper.
std::string HeaderText(const TPaper& Sheet, bool Frame, double AreaWidth, double AreaHeight,
                       const std::string& Line1, const std::string& Line2, const std::string& Extra = {}) {
    const THeader H = HeaderLines(Sheet.Height);
    std::string Texts = "q\n" + Num(PointsPerMm, 9) + " 0 0 " + Num(PointsPerMm, 9) + " 0 0 cm 0.3 w\n" +
                        Num(Margin) + " " + Num(H.Ruler) + " m " + Num(Margin + 100) + " " + Num(H.Ruler) +
                        " l S 0.2 w " + Num(Margin) + " " + Num(H.Ruler - 3) + " m " + Num(Margin) + " " +
                        Num(H.Ruler - 0.6) + " l " + Num(Margin + 100) + " " + Num(H.Ruler - 3) + " m " +
                        Num(Margin + 100) + " " + Num(H.Ruler - 0.6) + " l S\n";
    if (Frame)
        Texts += "0.1 w " + Num(Margin) + " " + Num(Margin) + " " + Num(AreaWidth) + " " + Num(AreaHeight) +
                 " re S\n";
    return Texts + TextAt(Margin, H.Line1, 11, Line1) + TextAt(Margin, H.Line2, 9, Line2) +
           TextAt(Margin, H.Line3, 9, std::string(Tr(PrintAtFullSize))) +
           TextAt(Margin + 103, H.Ruler - 1.2, 8, "100 mm") + Extra + "Q\n";
}

// The clip to the printable area and the matrix that maps the drawing's numbers (times Mm millimetres) to
// points with (Left, Bottom) of the drawing at the area's lower left corner; lines 0.2 mm wide.
std::string TileMatrix(double Left, double Bottom, double AreaWidth, double AreaHeight, double Mm) {
    const double ShiftX = Margin - Left, ShiftY = Margin - Bottom;
    return "q\n" + Num(Margin * PointsPerMm) + " " + Num(Margin * PointsPerMm) + " " +
           Num(AreaWidth * PointsPerMm) + " " + Num(AreaHeight * PointsPerMm) + " re W n\n" +
           Num(Mm * PointsPerMm, 9) + " 0 0 " + Num(Mm * PointsPerMm, 9) + " " +
           Num(ShiftX * PointsPerMm, 6) + " " + Num(ShiftY * PointsPerMm, 6) + " cm\n" + Num(0.2 / Mm, 6) +
           " w 1 j\n";
}

// The alignment crosses of a tile whose drawing starts at (Left, Bottom), in a state of their own.
std::string MarkText(const std::vector<std::pair<double, double>>& Marks, double Left, double Bottom,
                     double AreaWidth, double AreaHeight) {
    const double ShiftX = Margin - Left, ShiftY = Margin - Bottom;
    std::string Text = "Q\nq\n" + Num(PointsPerMm, 9) + " 0 0 " + Num(PointsPerMm, 9) + " " +
                       Num(ShiftX * PointsPerMm, 6) + " " + Num(ShiftY * PointsPerMm, 6) + " cm 0.15 w\n";
    for (const auto& [X, Y] : Marks)
        if (X >= Left && X <= Left + AreaWidth && Y >= Bottom && Y <= Bottom + AreaHeight)
            Text += Num(X - 4) + " " + Num(Y) + " m " + Num(X + 4) + " " + Num(Y) + " l " + Num(X) + " " +
                    Num(Y - 4) + " m " + Num(X) + " " + Num(Y + 4) + " l S\n";
    return Text;
}

// The alignment crosses of a tiling: in the middle of every overlap, on both pages that share it.
std::vector<std::pair<double, double>> Marks(const TTiling& T) {
    std::vector<std::pair<double, double>> Out;
    for (int64_t C = 0; C + 1 < T.Columns; ++C)
        for (int64_t R = 0; R < T.Rows; ++R)
            Out.emplace_back(T.Left(C + 1) + Overlap / 2, T.Bottom(R) + T.AreaHeight / 2);
    for (int64_t R = 0; R + 1 < T.Rows; ++R)
        for (int64_t C = 0; C < T.Columns; ++C)
            Out.emplace_back(T.Left(C) + T.AreaWidth / 2, T.Bottom(R + 1) + T.AreaHeight - Overlap / 2);
    return Out;
}

// A closed path through Points, in the drawing's numbers, stroked.
std::string PathText(const std::vector<TPoint>& Points, int Decimals, bool Closed = true) {
    std::string Text;
    for (size_t I = 0; I < Points.size(); ++I)
        Text += Num(Points[I].X, Decimals) + " " + Num(Points[I].Y, Decimals) + (I == 0 ? " m\n" : " l\n");
    return Text + (Closed ? "h S\n" : "S\n");
}
std::string PathText(const std::vector<Tkoordi>& Points, int Decimals, bool Closed = true) {
    std::vector<TPoint> Placed;
    Placed.reserve(Points.size());
    for (const Tkoordi& P : Points) Placed.push_back({P.x, P.y, 0});
    return PathText(Placed, Decimals, Closed);
}

} // namespace

TPdfPlan PlanPdf(const TProf& Profile, const TDrawingOptions& Options) {
    const TBox Box = WorkshopExtent(Profile, Options, Options.Unit == TUnit::Inch ? 7 : 5);
    const TTiling T = Plan(Profile, Options, Box, nullptr);
    return {T.Pages, T.Sheet.Width > T.Sheet.Height, T.Used.empty()};
}

std::string TTemplate::PageText(size_t P) const {
    const std::string Tile = Tiled ? Say("Seite {} von {}: Zeile {}, Spalte {}", P + 1, Pages.size(),
                                         Pages[P].Row + 1, Pages[P].Column + 1)
                                   : std::string(Tr("Seite 1 von 1"));
    return Say("Profiltiefe {}", Chord) + " \xC2\xB7 " + Tile;
}

namespace {

// The chord as it was given, every digit (the pages' labels round it to three decimals): a message about
// 99999.9999 mm does not speak of 100000 mm.
std::string WholeChord(double Chord, TUnit Unit) {
    std::string Text;
    for (int Decimals = 0; Decimals <= MaxFixedDecimals; ++Decimals) {
        Text.clear();
        AppendFixed(Text, Chord, Decimals, '.');
        double Back = 0;
        if (ReadDouble(Text.data(), Text.data() + Text.size(), Back).ec == std::errc() && Back == Chord)
            break;
    }
    if (Text.back() == '.') Text.pop_back(); // no decimals: no point
    return Text + (Unit == TUnit::Inch ? " in" : " mm");
}

} // namespace

namespace {

// The template; its outline only where WithOutline is set (the PDF writer places the points as it writes
// them).
TTemplate LayOut(const TProf& Profile, const TDrawingOptions& Options, bool WithOutline) {
    const TBox Box = WorkshopExtent(Profile, Options, Options.Unit == TUnit::Inch ? 7 : 5);
    TTemplate Out;
    const TTiling T = Plan(Profile, Options, Box, WithOutline ? &Out.Outline : nullptr);
    Out.Chord = ChordText(std::abs(Options.Scale), Options.Unit);
    if (T.Used.empty() || T.Pages > Options.MaxPages)
        throw EPageLimit(T.Used.empty()
                             ? Say("die PDF-Schablone hätte mindestens {} Seiten {} (Profiltiefe {}), mehr "
                                   "als die Grenze von {} "
                                   "Seiten",
                                   T.Pages, PaperName(Options.Page),
                                   WholeChord(std::abs(Options.Scale), Options.Unit), Options.MaxPages)
                             : Say("die PDF-Schablone hätte {} Seiten {} (Profiltiefe {}), mehr als die "
                                   "Grenze von {} Seiten",
                                   T.Pages, PaperName(Options.Page),
                                   WholeChord(std::abs(Options.Scale), Options.Unit), Options.MaxPages));
    Out.PaperWidth = T.Sheet.Width;
    Out.PaperHeight = T.Sheet.Height;
    Out.Margin = Margin;
    Out.AreaWidth = T.AreaWidth;
    Out.AreaHeight = T.AreaHeight;
    Out.Mm = MillimetresPer(Options.Unit);
    Out.Tiled = T.Columns * T.Rows > 1;
    Out.Name = NameText(Profile.Name);
    Out.Marks = Marks(T);
    for (int64_t R = 0; R < T.Rows; ++R)
        for (int64_t C = 0; C < T.Columns; ++C)
            if (T.Used[static_cast<size_t>(R * T.Columns + C)])
                Out.Pages.push_back({R, C, T.Left(C), T.Bottom(R)});
    const THeader H = HeaderLines(T.Sheet.Height);
    Out.Line1 = H.Line1;
    Out.Line2 = H.Line2;
    Out.Line3 = H.Line3;
    Out.Ruler = H.Ruler;
    return Out;
}

// The outline's path as PathText writes it, closed and stroked, in blocks of a few megabytes: put
// together with plain copies, never whole in one string.
std::vector<TTextBlock> OutlinePath(const TProf& Profile, const TDrawingOptions& Options, int Decimals) {
    constexpr size_t ChunkPoints = 65536;
    const size_t Count = Profile.Points.size();
    std::vector<TTextBlock> Blocks((Count + ChunkPoints - 1) / ChunkPoints);
    for (size_t Chunk = 0; Chunk < Blocks.size(); ++Chunk) {
        TTextBlock& Out = Blocks[Chunk];
        const size_t Last = std::min(Count, (Chunk + 1) * ChunkPoints);
        for (size_t I = Chunk * ChunkPoints; I < Last; ++I) {
            const TPoint P = Place(Profile.Points[I], Options);
            char* Pos = WriteFixed(Out.Begin(), P.X, Decimals, '.');
            *Pos++ = ' ';
            Pos = WriteFixed(Pos, P.Y, Decimals, '.');
            std::memcpy(Pos, I == 0 ? " m\n" : " l\n", 3);
            Out.End(Pos + 3);
        }
    }
    if (Blocks.empty()) Blocks.emplace_back();
    char* const Pos = Blocks.back().Begin();
    std::memcpy(Pos, "h S\n", 4);
    Blocks.back().End(Pos + 4);
    return Blocks;
}

} // namespace

TTemplate LayOutTemplate(const TProf& Profile, const TDrawingOptions& Options) {
    return LayOut(Profile, Options, true);
}

std::string SavePdf(const TProf& Profile, const std::string& Final, const TDrawingOptions& Options) {
    const int Decimals = Options.Unit == TUnit::Inch ? 7 : 5;
    const TTemplate T = LayOut(Profile, Options, false);
    // The outline once, in the drawing's numbers; each page maps it with a matrix of its own.
    const std::vector<TTextBlock> Outline = OutlinePath(Profile, Options, Decimals);
    const auto Pages = static_cast<int64_t>(T.Pages.size());
    const TPaper Sheet{T.PaperWidth, T.PaperHeight};
    TPdf Pdf(Final);
    Pdf.Start(Pages);
    for (int64_t Page = 0; Page < Pages; ++Page) {
        // The part of the drawing this page shows, and where it lies on the paper (mm).
        const TTemplatePage& P = T.Pages[static_cast<size_t>(Page)];
        Pdf.Page(Page, Sheet, TileMatrix(P.Left, P.Bottom, T.AreaWidth, T.AreaHeight, T.Mm), Outline,
                 MarkText(T.Marks, P.Left, P.Bottom, T.AreaWidth, T.AreaHeight) + "Q\n" +
                     HeaderText(Sheet, T.Tiled, T.AreaWidth, T.AreaHeight, T.Name,
                                T.PageText(static_cast<size_t>(Page))));
    }
    Pdf.Finish();
    return Final;
}

namespace {

constexpr double PartGap = 5;   // mm between the parts on a page
constexpr double LabelStep = 4; // mm from one label line to the next
constexpr double LabelSize = 9; // points

// A part as the sheets hold it: its lines in the drawing's numbers and its box in millimetres with the
// pad around the lines and its labels below them.
struct TSheetPart {
    std::vector<TPoint> Cut, Reference;
    TBox Box{}; // of the lines, in the drawing's numbers
    double Width = 0, Height = 0;
};

// A page of parts: each at (X, Y) from the printable area's upper left corner, mm; or the tile of a part
// larger than a page.
struct TSheetPage {
    std::vector<std::pair<size_t, std::pair<double, double>>> Parts;
    size_t Tiled = 0;
    TTemplatePage Tile{-1, -1, 0, 0};
};

struct TSheetPlan {
    TPaper Sheet{0, 0};
    double AreaWidth = 0, AreaHeight = 0;
    std::vector<TTiling> Tilings; // of the parts tiled, by part (empty for the others)
    std::vector<TSheetPage> Pages;
    int64_t Count = 0; // pages, also where they are too many to be laid out
};

// The parts in shelves: each goes into the first row, on any page, that has room for it to the right
// (and, for the lowest row of a page, room below as well); else into a new row on the first page with
// room below; else onto a new page. Parts larger than a page are tiled onto pages of their own.
TSheetPlan PackParts(const std::vector<TSheetPart>& Parts, double Mm, const TPaper& Sheet, int64_t MaxPages) {
    TSheetPlan Plan;
    Plan.Sheet = Sheet;
    Plan.AreaWidth = Sheet.Width - 2 * Margin;
    Plan.AreaHeight = Sheet.Height - 2 * Margin - Header;
    Plan.Tilings.resize(Parts.size());
    struct TRow {
        size_t Page;
        double Y, Height, X;
    };
    std::vector<TRow> Rows;
    std::vector<double> Used; // the height the rows take on each page of parts (by page)
    for (size_t I = 0; I < Parts.size(); ++I) {
        const TSheetPart& Part = Parts[I];
        if (Part.Width > Plan.AreaWidth || Part.Height > Plan.AreaHeight) {
            const std::vector<TPoint>& Outline = Part.Reference.empty() ? Part.Cut : Part.Reference;
            const TTiling T = Tile(
                [&](const auto& Visit) {
                    for (size_t K = 0; K < Outline.size(); ++K)
                        Visit(Outline[K], Outline[K + 1 < Outline.size() ? K + 1 : 0]);
                },
                Part.Box, Mm, Sheet);
            Plan.Count += T.Pages;
            if (T.Used.empty() || Plan.Count > MaxPages) continue; // too many: only counted
            for (int64_t R = 0; R < T.Rows; ++R)
                for (int64_t C = 0; C < T.Columns; ++C)
                    if (T.Used[static_cast<size_t>(R * T.Columns + C)]) {
                        Plan.Pages.push_back({{}, I, {R, C, T.Left(C), T.Bottom(R)}});
                        Used.push_back(Plan.AreaHeight); // no room for parts
                    }
            Plan.Tilings[I] = T;
            continue;
        }
        TRow* Into = nullptr;
        for (TRow& Row : Rows) {
            const bool Lowest = Row.Y + Row.Height == Used[Row.Page];
            if (Row.X + Part.Width <= Plan.AreaWidth &&
                (Part.Height <= Row.Height || (Lowest && Row.Y + Part.Height <= Plan.AreaHeight))) {
                Into = &Row;
                break;
            }
        }
        if (!Into) {
            size_t Page = 0;
            while (Page < Used.size() &&
                   (Used[Page] == 0 ? 0 : Used[Page] + PartGap) + Part.Height > Plan.AreaHeight)
                ++Page;
            if (Page == Used.size()) {
                ++Plan.Count;
                if (Plan.Count > MaxPages) continue; // too many: only counted
                Plan.Pages.push_back({});
                Used.push_back(0);
            }
            Rows.push_back({Page, Used[Page] == 0 ? 0 : Used[Page] + PartGap, 0, 0});
            Into = &Rows.back();
        }
        Plan.Pages[Into->Page].Parts.push_back({I, {Into->X, Into->Y}});
        Into->X += Part.Width + PartGap;
        Into->Height = std::max(Into->Height, Part.Height);
        Used[Into->Page] = std::max(Used[Into->Page], Into->Y + Into->Height);
    }
    return Plan;
}

} // namespace

std::string SavePartsPdf(const std::vector<TPart>& Parts, const std::string& Title,
                         const TDrawingOptions& Options, const std::string& Final) {
    const int Decimals = Options.Unit == TUnit::Inch ? 7 : 5;
    const double Mm = MillimetresPer(Options.Unit);
    std::vector<TSheetPart> Sheet(Parts.size());
    for (size_t I = 0; I < Parts.size(); ++I) {
        TSheetPart& S = Sheet[I];
        const TBox& B = S.Box = Extent(Parts[I]);
        for (const auto& [From, Into] :
             {std::pair{&Parts[I].Cut, &S.Cut}, std::pair{&Parts[I].Reference, &S.Reference}})
            for (const Tkoordi& P : *From) Into->push_back({P.x, P.y, 0});
        S.Width = (B.Max.X - B.Min.X) * Mm + 2 * Pad;
        S.Height =
            (B.Max.Y - B.Min.Y) * Mm + 2 * Pad + LabelStep * static_cast<double>(Parts[I].Label.size());
    }
    const TPaper Upright = Paper(Options.Page);
    const TSheetPlan A = PackParts(Sheet, Mm, Upright, Options.MaxPages);
    const TSheetPlan B = PackParts(Sheet, Mm, {Upright.Height, Upright.Width}, Options.MaxPages);
    const TSheetPlan& Plan = B.Count < A.Count ? B : A;
    if (Plan.Count > Options.MaxPages)
        throw EPageLimit(Say("die PDF-Schablone hätte {} Seiten {}, mehr als die Grenze von {} Seiten",
                             Plan.Count, PaperName(Options.Page), Options.MaxPages));
    std::vector<std::string> Paths(Parts.size());
    for (size_t I = 0; I < Parts.size(); ++I) {
        Paths[I] = PathText(Sheet[I].Cut, Decimals);
        for (const std::vector<Tkoordi>& Hole : Parts[I].Inner) Paths[I] += PathText(Hole, Decimals);
        if (!Sheet[I].Reference.empty())
            Paths[I] += "0.6 G\n" + PathText(Sheet[I].Reference, Decimals) + "0 G\n";
        if (!Parts[I].Marks.empty()) {
            Paths[I] += "0 0 1 RG\n";
            for (const std::vector<Tkoordi>& Mark : Parts[I].Marks)
                Paths[I] += PathText(Mark, Decimals, false);
            Paths[I] += "0 G\n";
        }
    }
    const auto Pages = static_cast<int64_t>(Plan.Pages.size());
    const double Top = Margin + Plan.AreaHeight; // the printable area's upper edge on the paper
    TPdf Pdf(Final);
    Pdf.Start(Pages);
    for (int64_t Page = 0; Page < Pages; ++Page) {
        const TSheetPage& P = Plan.Pages[static_cast<size_t>(Page)];
        std::string Line2 = Say("Seite {} von {}", Page + 1, Pages);
        if (P.Tile.Row >= 0) {
            // A part larger than a page, tiled: the template of one section.
            const TTiling& T = Plan.Tilings[P.Tiled];
            if (!Parts[P.Tiled].Label.empty()) Line2 += " \xC2\xB7 " + Parts[P.Tiled].Label.front();
            Line2 += Say(": Zeile {}, Spalte {}", P.Tile.Row + 1, P.Tile.Column + 1);
            Pdf.Page(Page, Plan.Sheet,
                     {TileMatrix(P.Tile.Left, P.Tile.Bottom, T.AreaWidth, T.AreaHeight, Mm), Paths[P.Tiled],
                      MarkText(Marks(T), P.Tile.Left, P.Tile.Bottom, T.AreaWidth, T.AreaHeight),
                      "Q\n" + HeaderText(Plan.Sheet, true, T.AreaWidth, T.AreaHeight, Title, Line2)});
            continue;
        }
        // Parts packed: each mapped by a matrix of its own, its top left corner at its place; the labels
        // below it in the header's state.
        std::string Drawing, Labels;
        for (const auto& [Index, At] : P.Parts) {
            const TSheetPart& S = Sheet[Index];
            const double Left = Margin + At.first, Upper = Top - At.second;
            const double ShiftX = Left + Pad - S.Box.Min.X * Mm, ShiftY = Upper - Pad - S.Box.Max.Y * Mm;
            Drawing += "q\n" + Num(Mm * PointsPerMm, 9) + " 0 0 " + Num(Mm * PointsPerMm, 9) + " " +
                       Num(ShiftX * PointsPerMm, 6) + " " + Num(ShiftY * PointsPerMm, 6) + " cm\n" +
                       Num(0.2 / Mm, 6) + " w 1 j\n" + Paths[Index] + "Q\n";
            double Baseline = Upper - 2 * Pad - (S.Box.Max.Y - S.Box.Min.Y) * Mm;
            for (const std::string& Line : Parts[Index].Label) {
                Baseline -= LabelStep;
                Labels += TextAt(Left + Pad, Baseline + 1, LabelSize, Line);
            }
        }
        Pdf.Page(
            Page, Plan.Sheet,
            {Drawing, HeaderText(Plan.Sheet, false, Plan.AreaWidth, Plan.AreaHeight, Title, Line2, Labels)});
    }
    Pdf.Finish();
    return Final;
}

std::string SaveLayersPdf(const std::vector<TLayer>& Layers, const std::string& Title,
                          const TDrawingOptions& Options, const std::string& Final) {
    const int Decimals = Options.Unit == TUnit::Inch ? 7 : 5;
    const double Mm = MillimetresPer(Options.Unit);
    const TBox Box = Extent(Layers);
    // Every segment of every line, and the baseline of every text, decide the tiles printed.
    const auto Segments = [&](const auto& Visit) {
        for (const TLayer& Layer : Layers) {
            for (size_t I = 0; I < Layer.Lines.size(); ++I) {
                const std::vector<TPoint>& Line = Layer.Lines[I];
                for (size_t K = 0; K + 1 < Line.size(); ++K) Visit(Line[K], Line[K + 1]);
                if (Layer.Closed[I] && Line.size() > 2) Visit(Line.back(), Line.front());
            }
            for (const TLayerText& T : Layer.Texts) {
                const auto Characters =
                    std::count_if(T.Text.begin(), T.Text.end(), [](char C) { return (C & 0xC0) != 0x80; });
                Visit(TPoint{T.X, T.Y, 0},
                      TPoint{T.X + 0.6 * T.Height * static_cast<double>(Characters), T.Y, 0});
            }
        }
    };
    const TPaper Upright = Paper(Options.Page);
    const TTiling A = Tile(Segments, Box, Mm, Upright);
    const TTiling B = Tile(Segments, Box, Mm, {Upright.Height, Upright.Width});
    const TTiling& T = B.Pages < A.Pages ? B : A;
    if (T.Used.empty() || T.Pages > Options.MaxPages)
        throw EPageLimit(
            T.Used.empty()
                ? Say("der Bauplan hätte mindestens {} Seiten {}, mehr als die Grenze von {} Seiten", T.Pages,
                      PaperName(Options.Page), Options.MaxPages)
                : Say("der Bauplan hätte {} Seiten {}, mehr als die Grenze von {} Seiten", T.Pages,
                      PaperName(Options.Page), Options.MaxPages));
    // The drawing once, in its own numbers; each page maps it with a matrix of its own. Texts in grey-blue
    // as the other drawings' labels.
    std::string Drawing;
    for (const TLayer& Layer : Layers) {
        for (size_t I = 0; I < Layer.Lines.size(); ++I) {
            const std::vector<TPoint>& Line = Layer.Lines[I];
            for (size_t K = 0; K < Line.size(); ++K)
                Drawing +=
                    Num(Line[K].X, Decimals) + " " + Num(Line[K].Y, Decimals) + (K == 0 ? " m\n" : " l\n");
            Drawing += Layer.Closed[I] ? "h S\n" : "S\n";
        }
        for (const TLayerText& Text : Layer.Texts)
            Drawing += "0 0 1 rg BT /F1 " + Num(Text.Height / 0.7, Decimals) + " Tf " +
                       Num(Text.X, Decimals) + " " + Num(Text.Y, Decimals) + " Td " +
                       PdfString(NameText(Text.Text)) + " Tj ET 0 g\n";
    }
    const std::vector<std::pair<double, double>> Crosses = Marks(T);
    const bool Tiled = T.Columns * T.Rows > 1;
    std::vector<TTemplatePage> Pages;
    for (int64_t R = 0; R < T.Rows; ++R)
        for (int64_t C = 0; C < T.Columns; ++C)
            if (T.Used[static_cast<size_t>(R * T.Columns + C)])
                Pages.push_back({R, C, T.Left(C), T.Bottom(R)});
    const auto Count = static_cast<int64_t>(Pages.size());
    TPdf Pdf(Final);
    Pdf.Start(Count);
    for (int64_t Page = 0; Page < Count; ++Page) {
        const TTemplatePage& P = Pages[static_cast<size_t>(Page)];
        std::string Line2 = Say("Seite {} von {}", Page + 1, Count);
        if (Tiled) Line2 += Say(": Zeile {}, Spalte {}", P.Row + 1, P.Column + 1);
        Pdf.Page(Page, T.Sheet,
                 {TileMatrix(P.Left, P.Bottom, T.AreaWidth, T.AreaHeight, Mm), Drawing,
                  MarkText(Crosses, P.Left, P.Bottom, T.AreaWidth, T.AreaHeight),
                  "Q\n" + HeaderText(T.Sheet, Tiled, T.AreaWidth, T.AreaHeight, Title, Line2)});
    }
    Pdf.Finish();
    return Final;
}

std::string PagesText(const TProf& Profile, const TDrawingOptions& Options) {
    static const char* const Papers[] = {"A4", "A3", "Letter"};
    TPdfPlan Plan;
    try {
        Plan = PlanPdf(Profile, Options);
    } catch (const EProfileError& Error) {
        return Error.Message();
    }
    const char* const Paper = Papers[static_cast<int>(Options.Page)];
    const char* const Form =
        Plan.AtLeast
            ? (Plan.Across ? N_("mindestens {} Seiten {} quer") : N_("mindestens {} Seiten {} hochkant"))
        : Plan.Pages == 1 ? (Plan.Across ? N_("{} Seite {} quer") : N_("{} Seite {} hochkant"))
                          : (Plan.Across ? N_("{} Seiten {} quer") : N_("{} Seiten {} hochkant"));
    std::string Text = Say(Form, Plan.Pages, Paper);
    if (Plan.AtLeast || Plan.Pages > Options.MaxPages)
        Text += Say(": mehr als {}, zu viele", Options.MaxPages);
    return Text;
}

} // namespace drawing
