// The PDF template: the outline at true size on A4, A3 or Letter, tiled over several pages with an
// overlap and alignment marks when it is larger than a page's printable area. Every page carries its
// row and column, a 100 mm calibration line, the name, the chord and the request to print at 100 %.
// Written directly: the paths are in the drawing's own numbers, mapped to points by the page's matrix,
// so that one millimetre prints as one millimetre.
#include "drawing.h"
#include "numbers.h"
#include "safefile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
// encoding has them, others as "?".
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

TTiling Tile(const std::vector<TPoint>& Outline, const TBox& Box, double Mm, const TPaper& Sheet) {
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
        for (size_t I = 0; I < Outline.size(); ++I) {
            const TPoint& A = Outline[I];
            const TPoint& B = Outline[I + 1 < Outline.size() ? I + 1 : 0]; // the path is closed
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
        }
    }
    T.Pages = std::count(T.Used.begin(), T.Used.end(), 1);
    return T;
}

// The placed outline and its tiles, upright or across, whichever needs fewer pages (upright when they need
// the same).
TTiling Plan(const TProf& Profile, const TDxfOptions& Options, const TBox& Box,
             std::vector<TPoint>& Outline) {
    Outline.clear();
    Outline.reserve(Profile.Points.size());
    for (const Tkoordi& K : Profile.Points) Outline.push_back(Place(K, Options));
    const double Mm = MillimetresPer(Options.Unit);
    const TPaper Upright = Paper(Options.Page);
    const TTiling A = Tile(Outline, Box, Mm, Upright);
    TTiling B = Tile(Outline, Box, Mm, {Upright.Height, Upright.Width});
    return B.Pages < A.Pages ? B : A;
}

std::string PaperName(TPage Page) {
    return Page == TPage::A3 ? "A3" : Page == TPage::Letter ? "Letter" : "A4";
}

} // namespace

TPdfPlan PlanPdf(const TProf& Profile, const TDxfOptions& Options) {
    const TBox Box = WorkshopExtent(Profile, Options, Options.Unit == TUnit::Inch ? 7 : 5);
    std::vector<TPoint> Outline;
    const TTiling T = Plan(Profile, Options, Box, Outline);
    return {T.Pages, T.Sheet.Width > T.Sheet.Height, T.Used.empty()};
}

std::string TTemplate::PageText(size_t P) const {
    const std::string Tile = Tiled ? "Seite " + IntToStr(static_cast<int64_t>(P) + 1) + " von " +
                                         IntToStr(static_cast<int64_t>(Pages.size())) + ": Zeile " +
                                         IntToStr(Pages[P].Row + 1) + ", Spalte " +
                                         IntToStr(Pages[P].Column + 1)
                                   : std::string("Seite 1 von 1");
    return "Profiltiefe " + Chord + " \xC2\xB7 " + Tile;
}

TTemplate LayOutTemplate(const TProf& Profile, const TDxfOptions& Options) {
    const TBox Box = WorkshopExtent(Profile, Options, Options.Unit == TUnit::Inch ? 7 : 5);
    TTemplate Out;
    const TTiling T = Plan(Profile, Options, Box, Out.Outline);
    Out.Chord = ChordText(std::abs(Options.Scale), Options.Unit);
    if (T.Used.empty() || T.Pages > Options.MaxPages)
        throw EPageLimit("die PDF-Schablone hätte " + std::string(T.Used.empty() ? "mindestens " : "") +
                         IntToStr(T.Pages) + " Seiten " + PaperName(Options.Page) + " (Profiltiefe " +
                         Out.Chord + "), mehr als die Grenze von " + IntToStr(Options.MaxPages) + " Seiten");
    Out.PaperWidth = T.Sheet.Width;
    Out.PaperHeight = T.Sheet.Height;
    Out.Margin = Margin;
    Out.AreaWidth = T.AreaWidth;
    Out.AreaHeight = T.AreaHeight;
    Out.Mm = MillimetresPer(Options.Unit);
    Out.Tiled = T.Columns * T.Rows > 1;
    Out.Name = NameText(Profile.Name);
    // Alignment marks: crosses in the middle of every overlap, on both pages that share it.
    for (int64_t C = 0; C + 1 < T.Columns; ++C)
        for (int64_t R = 0; R < T.Rows; ++R)
            Out.Marks.emplace_back(T.Left(C + 1) + Overlap / 2, T.Bottom(R) + T.AreaHeight / 2);
    for (int64_t R = 0; R + 1 < T.Rows; ++R)
        for (int64_t C = 0; C < T.Columns; ++C)
            Out.Marks.emplace_back(T.Left(C) + T.AreaWidth / 2, T.Bottom(R + 1) + T.AreaHeight - Overlap / 2);
    for (int64_t R = 0; R < T.Rows; ++R)
        for (int64_t C = 0; C < T.Columns; ++C)
            if (T.Used[static_cast<size_t>(R * T.Columns + C)])
                Out.Pages.push_back({R, C, T.Left(C), T.Bottom(R)});
    Out.Line1 = T.Sheet.Height - Margin - 4;
    Out.Line2 = Out.Line1 - 5;
    Out.Line3 = Out.Line2 - 5;
    Out.Ruler = Out.Line3 - 8;
    return Out;
}

std::string SavePdf(const TProf& Profile, const std::string& Final, const TDxfOptions& Options) {
    const int Decimals = Options.Unit == TUnit::Inch ? 7 : 5;
    const TTemplate T = LayOutTemplate(Profile, Options);
    const double Mm = T.Mm, AreaWidth = T.AreaWidth, AreaHeight = T.AreaHeight;

    // The outline once, in the drawing's numbers; each page maps it with a matrix of its own.
    std::string Outline;
    for (size_t I = 0; I < T.Outline.size(); ++I)
        Outline +=
            Num(T.Outline[I].X, Decimals) + " " + Num(T.Outline[I].Y, Decimals) + (I == 0 ? " m\n" : " l\n");
    Outline += "h S\n";

    const auto Pages = static_cast<int64_t>(T.Pages.size());
    TPdf Pdf(Final);
    Pdf.Write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    std::string Kids;
    for (int64_t I = 0; I < Pages; ++I) Kids += IntToStr(4 + 2 * I) + " 0 R ";
    Pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    Pdf.Object(2, "<< /Type /Pages /Kids [ " + Kids + "] /Count " + IntToStr(Pages) + " >>");
    Pdf.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    for (int64_t Page = 0; Page < Pages; ++Page) {
        {
            // The part of the drawing this page shows, and where it lies on the paper (mm).
            const double Left = T.Pages[static_cast<size_t>(Page)].Left,
                         Bottom = T.Pages[static_cast<size_t>(Page)].Bottom;
            const double ShiftX = Margin - Left, ShiftY = Margin - Bottom;
            std::string Content = "q\n" + Num(Margin * PointsPerMm) + " " + Num(Margin * PointsPerMm) + " " +
                                  Num(AreaWidth * PointsPerMm) + " " + Num(AreaHeight * PointsPerMm) +
                                  " re W n\n";
            // Drawing units to points: scale by the unit, then move the tile's corner to the margin.
            Content += Num(Mm * PointsPerMm, 9) + " 0 0 " + Num(Mm * PointsPerMm, 9) + " " +
                       Num(ShiftX * PointsPerMm, 6) + " " + Num(ShiftY * PointsPerMm, 6) + " cm\n" +
                       Num(0.2 / Mm, 6) + " w 1 j\n";
            Pdf.Begin(5 + 2 * Page);
            std::string MarkText = "Q\nq\n" + Num(PointsPerMm, 9) + " 0 0 " + Num(PointsPerMm, 9) + " " +
                                   Num(ShiftX * PointsPerMm, 6) + " " + Num(ShiftY * PointsPerMm, 6) +
                                   " cm 0.15 w\n";
            for (const auto& [X, Y] : T.Marks)
                if (X >= Left && X <= Left + AreaWidth && Y >= Bottom && Y <= Bottom + AreaHeight)
                    MarkText += Num(X - 4) + " " + Num(Y) + " m " + Num(X + 4) + " " + Num(Y) + " l " +
                                Num(X) + " " + Num(Y - 4) + " m " + Num(X) + " " + Num(Y + 4) + " l S\n";
            // The header: texts, the calibration line with its end ticks, the tile's frame when tiled.
            const double Line1 = T.Line1, Line2 = T.Line2, Line3 = T.Line3, Ruler = T.Ruler;
            // The calibration line, its ends marked by ticks below it that do not lengthen it.
            std::string Texts = "Q\nq\n" + Num(PointsPerMm, 9) + " 0 0 " + Num(PointsPerMm, 9) +
                                " 0 0 cm 0.3 w\n" + Num(Margin) + " " + Num(Ruler) + " m " +
                                Num(Margin + 100) + " " + Num(Ruler) + " l S 0.2 w " + Num(Margin) + " " +
                                Num(Ruler - 3) + " m " + Num(Margin) + " " + Num(Ruler - 0.6) + " l " +
                                Num(Margin + 100) + " " + Num(Ruler - 3) + " m " + Num(Margin + 100) + " " +
                                Num(Ruler - 0.6) + " l S\n";
            if (T.Tiled)
                Texts += "0.1 w " + Num(Margin) + " " + Num(Margin) + " " + Num(AreaWidth) + " " +
                         Num(AreaHeight) + " re S\n";
            const auto Text = [&](double X, double Y, double Size, const std::string& S) {
                return "BT /F1 " + Num(Size / PointsPerMm) + " Tf " + Num(X) + " " + Num(Y) + " Td " +
                       PdfString(S) + " Tj ET\n";
            };
            Texts += Text(Margin, Line1, 11, T.Name) +
                     Text(Margin, Line2, 9, T.PageText(static_cast<size_t>(Page))) +
                     Text(Margin, Line3, 9, std::string(PrintAtFullSize)) +
                     Text(Margin + 103, Ruler - 1.2, 8, "100 mm") + "Q\n";
            const size_t Length = Content.size() + Outline.size() + MarkText.size() + Texts.size();
            Pdf.Write("<< /Length " + IntToStr(static_cast<int64_t>(Length)) + " >>\nstream\n");
            Pdf.Write(Content);
            Pdf.Write(Outline);
            Pdf.Write(MarkText);
            Pdf.Write(Texts);
            Pdf.Write("\nendstream\nendobj\n");
            Pdf.Object(4 + 2 * Page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " +
                                         Num(T.PaperWidth * PointsPerMm) + " " +
                                         Num(T.PaperHeight * PointsPerMm) +
                                         "] /Resources << /Font << /F1 3 0 R >> >> /Contents " +
                                         IntToStr(5 + 2 * Page) + " 0 R >>");
        }
    }
    Pdf.Finish();
    return Final;
}

} // namespace drawing
