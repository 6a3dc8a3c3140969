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

// UTF-8 text as a PDF string in WinAnsiEncoding: Latin-1 characters as they are, others as "?".
std::string PdfString(std::string_view Utf8) {
    std::string Out = "(";
    for (size_t I = 0; I < Utf8.size();) {
        const auto B = static_cast<unsigned char>(Utf8[I]);
        unsigned Code = B;
        size_t N = 1;
        if (B >= 0xC0 && B < 0xE0 && I + 1 < Utf8.size()) {
            Code = ((B & 0x1Fu) << 6) | (static_cast<unsigned char>(Utf8[I + 1]) & 0x3Fu);
            N = 2;
        } else if (B >= 0xE0) {
            Code = '?';
            N = B >= 0xF0 ? 4 : 3;
        }
        I += N;
        if (Code >= 0x80 && Code < 0xA0) Code = '?';
        if (Code > 0xFF) Code = '?';
        if (Code == '(' || Code == ')' || Code == '\\') Out += '\\';
        Out += static_cast<char>(Code);
    }
    return Out + ")";
}

class TPdf {
public:
    explicit TPdf(const std::string& Path) : FFile(Path) {}

    // Starts object Number; objects are numbered from 1 in the order they are written.
    void Begin(int Number) {
        if (static_cast<size_t>(Number) > FOffsets.size()) FOffsets.resize(static_cast<size_t>(Number), 0);
        FOffsets[static_cast<size_t>(Number) - 1] = FSize;
        Write(IntToStr(Number) + " 0 obj\n");
    }
    void Write(std::string_view Text) {
        FFile.Write(Text);
        FSize += Text.size();
    }
    void Object(int Number, const std::string& Body) {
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

} // namespace

std::string SavePdf(const TProf& Profile, const std::string& Final, const TDxfOptions& Options) {
    const TBox Box = Extent(Profile, Options);
    const double Mm = MillimetresPer(Options.Unit);
    // The drawing in millimetres, and the tiles that cover it: column C shows X0 + C * StepX onwards.
    const double X0 = Box.Min.X * Mm - Pad, Y0 = Box.Min.Y * Mm - Pad;
    const double Width = (Box.Max.X - Box.Min.X) * Mm + 2 * Pad,
                 Height = (Box.Max.Y - Box.Min.Y) * Mm + 2 * Pad;
    const auto Tiles = [](double Size, double Area) {
        return Size <= Area ? 1 : static_cast<int>(std::ceil((Size - Overlap) / (Area - Overlap)));
    };
    // Upright or across, whichever needs fewer pages (upright when they need the same).
    TPaper Sheet = Paper(Options.Page);
    const auto PagesFor = [&](const TPaper& P) {
        return Tiles(Width, P.Width - 2 * Margin) * Tiles(Height, P.Height - 2 * Margin - Header);
    };
    if (const TPaper Across{Sheet.Height, Sheet.Width}; PagesFor(Across) < PagesFor(Sheet)) Sheet = Across;
    const double AreaWidth = Sheet.Width - 2 * Margin, AreaHeight = Sheet.Height - 2 * Margin - Header;
    const double StepX = AreaWidth - Overlap, StepY = AreaHeight - Overlap;
    const int Columns = Tiles(Width, AreaWidth), Rows = Tiles(Height, AreaHeight);
    const double Top = Y0 + Height; // row 1 is the top row, the drawing at its top

    // The outline once, in the drawing's numbers; each page maps it with a matrix of its own.
    std::string Outline;
    const int Decimals = Options.Unit == TUnit::Inch ? 7 : 5;
    for (size_t I = 0; I < Profile.Points.size(); ++I) {
        const TPoint P = Place(Profile.Points[I], Options);
        Outline += Num(P.X, Decimals) + " " + Num(P.Y, Decimals) + (I == 0 ? " m\n" : " l\n");
    }
    Outline += "h S\n";

    // Alignment marks: crosses in the middle of every overlap, on both pages that share it.
    std::vector<std::pair<double, double>> Marks;
    for (int C = 0; C + 1 < Columns; ++C)
        for (int R = 0; R < Rows; ++R)
            Marks.emplace_back(X0 + (C + 1) * StepX + Overlap / 2, Top - R * StepY - AreaHeight / 2);
    for (int R = 0; R + 1 < Rows; ++R)
        for (int C = 0; C < Columns; ++C)
            Marks.emplace_back(X0 + C * StepX + AreaWidth / 2, Top - (R + 1) * StepY - Overlap / 2);

    const std::string Name = NameText(Profile.Name);
    const std::string Chord = ChordText(std::abs(Options.Scale), Options.Unit);
    const int Pages = Rows * Columns;
    TPdf Pdf(Final);
    Pdf.Write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    std::string Kids;
    for (int I = 0; I < Pages; ++I) Kids += IntToStr(4 + 2 * I) + " 0 R ";
    Pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    Pdf.Object(2, "<< /Type /Pages /Kids [ " + Kids + "] /Count " + IntToStr(Pages) + " >>");
    Pdf.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    for (int R = 0; R < Rows; ++R) {
        for (int C = 0; C < Columns; ++C) {
            const int Page = R * Columns + C;
            // The part of the drawing this page shows, and where it lies on the paper (mm).
            const double Left = X0 + C * StepX, Bottom = Top - R * StepY - AreaHeight;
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
            for (const auto& [X, Y] : Marks)
                if (X >= Left && X <= Left + AreaWidth && Y >= Bottom && Y <= Bottom + AreaHeight)
                    MarkText += Num(X - 4) + " " + Num(Y) + " m " + Num(X + 4) + " " + Num(Y) + " l " +
                                Num(X) + " " + Num(Y - 4) + " m " + Num(X) + " " + Num(Y + 4) + " l S\n";
            // The header: texts, the calibration line with its end ticks, the tile's frame when tiled.
            const double Line1 = Sheet.Height - Margin - 4, Line2 = Line1 - 5, Line3 = Line2 - 5;
            const double Ruler = Line3 - 8;
            // The calibration line, its ends marked by ticks below it that do not lengthen it.
            std::string Texts = "Q\nq\n" + Num(PointsPerMm, 9) + " 0 0 " + Num(PointsPerMm, 9) +
                                " 0 0 cm 0.3 w\n" + Num(Margin) + " " + Num(Ruler) + " m " +
                                Num(Margin + 100) + " " + Num(Ruler) + " l S 0.2 w " + Num(Margin) + " " +
                                Num(Ruler - 3) + " m " + Num(Margin) + " " + Num(Ruler - 0.6) + " l " +
                                Num(Margin + 100) + " " + Num(Ruler - 3) + " m " + Num(Margin + 100) + " " +
                                Num(Ruler - 0.6) + " l S\n";
            if (Pages > 1)
                Texts += "0.1 w " + Num(Margin) + " " + Num(Margin) + " " + Num(AreaWidth) + " " +
                         Num(AreaHeight) + " re S\n";
            const std::string Tile = Pages > 1
                                         ? "Seite " + IntToStr(Page + 1) + " von " + IntToStr(Pages) +
                                               ": Zeile " + IntToStr(R + 1) + ", Spalte " + IntToStr(C + 1)
                                         : std::string("Seite 1 von 1");
            const auto Text = [&](double X, double Y, double Size, const std::string& S) {
                return "BT /F1 " + Num(Size / PointsPerMm) + " Tf " + Num(X) + " " + Num(Y) + " Td " +
                       PdfString(S) + " Tj ET\n";
            };
            Texts += Text(Margin, Line1, 11, Name) +
                     Text(Margin, Line2, 9, "Profiltiefe " + Chord + " \xC2\xB7 " + Tile) +
                     Text(Margin, Line3, 9,
                          "bei 100 % / tats\xC3\xA4"
                          "chlicher Gr\xC3\xB6\xC3\x9F"
                          "e drucken") +
                     Text(Margin + 103, Ruler - 1.2, 8, "100 mm") + "Q\n";
            const size_t Length = Content.size() + Outline.size() + MarkText.size() + Texts.size();
            Pdf.Write("<< /Length " + IntToStr(static_cast<int64_t>(Length)) + " >>\nstream\n");
            Pdf.Write(Content);
            Pdf.Write(Outline);
            Pdf.Write(MarkText);
            Pdf.Write(Texts);
            Pdf.Write("\nendstream\nendobj\n");
            Pdf.Object(4 + 2 * Page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " +
                                         Num(Sheet.Width * PointsPerMm) + " " +
                                         Num(Sheet.Height * PointsPerMm) +
                                         "] /Resources << /Font << /F1 3 0 R >> >> /Contents " +
                                         IntToStr(5 + 2 * Page) + " 0 R >>");
        }
    }
    Pdf.Finish();
    return Final;
}

} // namespace drawing
