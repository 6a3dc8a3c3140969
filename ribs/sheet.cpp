#include "sheet.h"

#include "drawing.h"
#include "numbers.h"
#include "safefile.h"

#include <algorithm>
#include <cmath>

namespace ribs {

namespace {

struct TExtent {
    double MinX = INFINITY, MaxX = -INFINITY, MinY = INFINITY, MaxY = -INFINITY;
    void Take(const std::vector<Tkoordi>& Points) {
        for (const Tkoordi& P : Points) {
            MinX = std::min(MinX, P.x), MaxX = std::max(MaxX, P.x);
            MinY = std::min(MinY, P.y), MaxY = std::max(MaxY, P.y);
        }
    }
};

} // namespace

std::string SaveRibsSvg(const std::vector<TRib>& Ribs, TUnit Unit, const std::string& Final) {
    const int Decimals = drawing::PlainDecimals(Unit);
    const double PerMm = 1.0 / drawing::MillimetresPer(Unit);
    const double Margin = 5 * PerMm, Gap = 10 * PerMm, FontSize = 3.5 * PerMm, LabelHeight = 2.8 * FontSize;
    // Each rib's place: its box, the rows above it.
    std::vector<TExtent> Boxes(Ribs.size());
    double MinX = 0, MaxX = 0, Height = 0;
    for (size_t I = 0; I < Ribs.size(); ++I) {
        Boxes[I].Take(Ribs[I].Outline.Points);
        Boxes[I].Take(Ribs[I].Border.Points);
        MinX = std::min(MinX, Boxes[I].MinX);
        MaxX = std::max(MaxX, Boxes[I].MaxX);
        Height += Boxes[I].MaxY - Boxes[I].MinY + LabelHeight + (I > 0 ? Gap : 0);
    }
    // The noses line up at the left margin as the ribs lie in the wing (a rib reaching further forward
    // moves them all right).
    const double Left = Margin - MinX;
    const double Width = MaxX - MinX + 2 * Margin;
    Height += 2 * Margin;
    const std::string UnitName = Unit == TUnit::Inch ? "in" : "mm";
    std::string Cut, Border, Labels;
    const auto Path = [&](const std::vector<Tkoordi>& Points, double Down) {
        std::string D;
        for (size_t K = 0; K < Points.size(); ++K)
            D += (K == 0 ? "M" : "L") + drawing::PlainNumber(Points[K].x + Left, Decimals) + "," +
                 drawing::PlainNumber(Down - Points[K].y, Decimals) + "\n";
        return D + "Z";
    };
    double Top = Margin;
    for (size_t I = 0; I < Ribs.size(); ++I) {
        const TRib& Rib = Ribs[I];
        const TExtent& B = Boxes[I];
        // SVG's y points down: the rib's highest point at Top.
        const double Down = Top + B.MaxY;
        const std::string Id = RibName(Rib.Number, Ribs.size());
        Cut += "<g id=\"" + Id + "\" inkscape:groupmode=\"layer\" inkscape:label=\"Rippe " +
               IntToStr(static_cast<int64_t>(Rib.Number)) +
               "\">\n<path fill=\"none\" stroke=\"#000\" stroke-width=\"" +
               drawing::PlainNumber(0.1 * PerMm, Decimals) + "\" d=\"" + Path(Rib.Outline.Points, Down) +
               "\"/>\n</g>\n";
        if (!Rib.Border.Points.empty())
            Border += "<path fill=\"none\" d=\"" + Path(Rib.Border.Points, Down) + "\"/>\n";
        const double TextY = Down - B.MinY + FontSize;
        Labels += "<text x=\"" + drawing::PlainNumber(Left, Decimals) + "\" y=\"" +
                  drawing::PlainNumber(TextY, Decimals) + "\">" +
                  drawing::XmlText(drawing::NameText(Rib.Section.Name)) + "</text>\n<text x=\"" +
                  drawing::PlainNumber(Left, Decimals) + "\" y=\"" +
                  drawing::PlainNumber(TextY + 1.3 * FontSize, Decimals) + "\">Profiltiefe " +
                  drawing::ChordText(Rib.Chord, Unit) + "</text>\n";
        Top += B.MaxY - B.MinY + LabelHeight + Gap;
    }
    TSafeFile File(Final);
    File.Write("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
               "<svg xmlns=\"http://www.w3.org/2000/svg\" "
               "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" version=\"1.1\" width=\"" +
               drawing::PlainNumber(Width, Decimals) + UnitName + "\" height=\"" +
               drawing::PlainNumber(Height, Decimals) + UnitName + "\" viewBox=\"0 0 " +
               drawing::PlainNumber(Width, Decimals) + " " + drawing::PlainNumber(Height, Decimals) +
               "\">\n<title>" +
               drawing::XmlText(drawing::NameText(Ribs.empty() ? std::string() : Ribs.front().Section.Name)) +
               "</title>\n");
    File.Write(Cut);
    if (!Border.empty())
        File.Write("<g id=\"outline\" inkscape:groupmode=\"layer\" inkscape:label=\"Umriss\" stroke=\"#999\" "
                   "stroke-width=\"" +
                   drawing::PlainNumber(0.1 * PerMm, Decimals) + "\">\n" + Border + "</g>\n");
    File.Write("<g id=\"label\" inkscape:groupmode=\"layer\" inkscape:label=\"Beschriftung\" "
               "font-family=\"sans-serif\" font-size=\"" +
               drawing::PlainNumber(FontSize, Decimals) + "\" fill=\"#0000ff\">\n" + Labels +
               "</g>\n</svg>\n");
    File.Commit();
    return Final;
}

} // namespace ribs
