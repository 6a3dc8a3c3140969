// What the drawings share.
#include "drawing.h"

#include "chunkwriter.h"
#include "language.h"
#include "numbers.h"
#include "safefile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

using i18n::Say;
using i18n::Tr;

namespace drawing {

TBox Extent(const TProf& Profile, const TDrawingOptions& Options) {
    if (Profile.Points.empty()) throw EProfileError(Tr("keine Koordinaten zu zeichnen"));
    TBox Box{Place(Profile.Points[0], Options), Place(Profile.Points[0], Options)};
    for (const Tkoordi& K : Profile.Points) {
        const TPoint P = Place(K, Options);
        // The first point seeds both corners and is checked here like the others. The check has to
        // come before the comparisons, because std::min and std::max would let a NaN drop out
        // unnoticed.
        if (!std::isfinite(P.X) || !std::isfinite(P.Y) || !std::isfinite(P.Z))
            throw EProfileError(Tr("ein Punkt liegt nach Skalierung und Verschiebung nicht im Endlichen"));
        Box.Min = {std::min(Box.Min.X, P.X), std::min(Box.Min.Y, P.Y), std::min(Box.Min.Z, P.Z)};
        Box.Max = {std::max(Box.Max.X, P.X), std::max(Box.Max.Y, P.Y), std::max(Box.Max.Z, P.Z)};
    }
    return Box;
}

TBox Extent(const TPart& Part) {
    if (Part.Cut.empty()) throw EProfileError(Tr("die Zeichnung hat ein Teil ohne Punkte"));
    // The box starts inside out, so the first point replaces both corners. Cut is known to hold a
    // point by now, so no infinity is left at the end.
    TBox Box{{INFINITY, INFINITY, 0}, {-INFINITY, -INFINITY, 0}};
    // Inner and Marks are not measured: both have to lie within the cut line.
    for (const auto* Line : {&Part.Cut, &Part.Reference})
        for (const Tkoordi& P : *Line) {
            if (!std::isfinite(P.x) || !std::isfinite(P.y))
                throw EProfileError(Tr("die Zeichnung hat einen Punkt außerhalb der Zahlen"));
            Box.Min = {std::min(Box.Min.X, P.x), std::min(Box.Min.Y, P.y), 0};
            Box.Max = {std::max(Box.Max.X, P.x), std::max(Box.Max.Y, P.y), 0};
        }
    return Box;
}

TBox Extent(const std::vector<TLayer>& Layers) {
    TBox Box{{INFINITY, INFINITY, 0}, {-INFINITY, -INFINITY, 0}};
    const auto Take = [&](double X, double Y) {
        if (!std::isfinite(X) || !std::isfinite(Y))
            throw EProfileError(Tr("die Zeichnung hat einen Punkt außerhalb der Zahlen"));
        Box.Min = {std::min(Box.Min.X, X), std::min(Box.Min.Y, Y), 0};
        Box.Max = {std::max(Box.Max.X, X), std::max(Box.Max.Y, Y), 0};
    };
    for (const TLayer& Layer : Layers) {
        for (const std::vector<TPoint>& Line : Layer.Lines)
            for (const TPoint& P : Line) Take(P.X, P.Y);
        for (const TLayerText& T : Layer.Texts) {
            // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and
            // are skipped. "Höhe" is 5 bytes but 4 characters; at height 5 its box is 12 wide and
            // reaches from 1.5 below the baseline to 5 above it.
            const auto Characters =
                std::count_if(T.Text.begin(), T.Text.end(), [](char C) { return (C & 0xC0) != 0x80; });
            Take(T.X, T.Y - 0.3 * T.Height);
            Take(T.X + 0.6 * T.Height * static_cast<double>(Characters), T.Y + T.Height);
        }
    }
    // The box is still inside out only if neither a point nor a text was taken.
    if (Box.Min.X > Box.Max.X) throw EProfileError(Tr("die Zeichnung ist leer"));
    return Box;
}

TBox WorkshopExtent(const TProf& Profile, const TDrawingOptions& Options, int Decimals) {
    // Written as a negation so that a NaN chord is refused as well.
    if (!(Options.Scale > 0))
        throw EProfileError(
            Say("Profiltiefe {}: eine Zeichnung für die Werkstatt braucht eine Profiltiefe über 0",
                FormatFixed(Options.Scale, 3)));
    const TBox Box = Extent(Profile, Options);
    const double Resolution = std::pow(10.0, -Decimals);
    if (Box.Max.X - Box.Min.X < Resolution && Box.Max.Y - Box.Min.Y < Resolution)
        throw EProfileError(
            Say("Profiltiefe {}: alle Punkte fallen auf {} Nachkommastellen zusammen, die Zeichnung "
                "wäre leer",
                FormatFixed(Options.Scale, 3), Decimals));
    return Box;
}

std::string NameText(const std::string& Name) {
    std::string Text;
    const bool Utf8 = IsUtf8(Name);
    for (const char C : Name) {
        const auto B = static_cast<unsigned char>(C);
        if (B < 0x20 || B == 0x7F) {
            Text += ' ';
        } else if (B < 0x80 || Utf8) {
            Text += C;
        } else { // Latin-1
            // Latin-1 codes are the same as Unicode's, so two bytes are enough: 0xFC (ü) becomes
            // 0xC3 0xBC.
            Text += static_cast<char>(0xC0 | (B >> 6));
            Text += static_cast<char>(0x80 | (B & 0x3F));
        }
    }
    // The blanks a name line starts or ends with are no part of the name (" CLARK Y AIRFOIL").
    const size_t First = Text.find_first_not_of(' '), Last = Text.find_last_not_of(' ');
    // A name of nothing but blanks gives an empty text.
    return First == std::string::npos ? std::string() : Text.substr(First, Last - First + 1);
}

} // namespace drawing
