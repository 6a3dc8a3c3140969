/*
 * Draws nested sheets as layers and saves them as DXF, PDF or SVG. SheetLayers builds one sheet:
 * it takes the parts placed on it, moves them through Placed and adds labels, grain arrow and the
 * text from SheetNote. SaveSheets calls it for one sheet or for all of them, merging the layers by
 * position, and passes the result to the format's writer. Part indices in the layout must match
 * the Parts given.
 */
#include "sheets.h"

#include "language.h"

#include <algorithm>
#include <string>

using i18n::Say;

namespace nest {

namespace {

// The pose is applied first and Left added afterwards, so the shift along the row of sheets is not
// turned with the part.
std::vector<drawing::TPoint> Placed(const std::vector<TXY>& Points, const TPose& Pose, double Left) {
    std::vector<drawing::TPoint> Out;
    Out.reserve(Points.size());
    for (const TXY& A : Points) {
        const TXY Q = Apply(Pose, A);
        Out.push_back({Q.X + Left, Q.Y, 0});
    }
    return Out;
}

} // namespace

std::string SheetName(size_t Index, size_t Count) {
    std::string Number = std::to_string(Index + 1);
    // Padding to the width of Count keeps the names in sheet order when sorted: index 0 of 12
    // gives "sheet01", of 9 "sheet1".
    const size_t Digits = std::to_string(Count).size();
    while (Number.size() < Digits) Number.insert(Number.begin(), '0');
    return "sheet" + Number;
}

std::string SheetNote(const std::vector<TPart>& Parts, const TLayout& Layout, size_t Index) {
    std::string Names;
    for (const TPlaced& P : Layout.Placed)
        if (P.Sheet == Index)
            Names += (Names.empty() ? "" : ", ") + Parts[P.Part].Name + (P.Copy ? " (2)" : "");
    // Cover is a fraction: 0.312 is shown as 31.2 percent.
    return Say("Platte {}: {} – {} % bedeckt", Index + 1, Names,
               i18n::ShownNumber(100 * Layout.Cover[Index], 1));
}

// The order of the returned layers is fixed, and no layer is dropped when empty: SaveSheets merges
// several sheets by layer index.
std::vector<drawing::TLayer> SheetLayers(const std::vector<TPart>& Parts, const TSheet& Sheet,
                                         const TLayout& Layout, size_t Index, double Left) {
    drawing::TLayer Outline{"Platte", 5, {}, {}, {}}, Cut{"Schnitt", 1, {}, {}, {}},
        Labels{"Beschriftung", 3, {}, {}, {}}, Note{"Hinweis", 8, {}, {}, {}};
    Outline.Add({{Left, 0, 0},
                 {Left + Sheet.Length, 0, 0},
                 {Left + Sheet.Length, Sheet.Width, 0},
                 {Left, Sheet.Width, 0}},
                true);
    // The labels' height: a fortieth of the sheet's width, at most 3 mm (in the unit).
    const double Mm = Sheet.Unit == TUnit::Inch ? 1 / 25.4 : 1;
    // In millimetres a sheet 100 wide gives 2.5, and from 120 wide on the height stays at 3.
    const double Height = std::min(Sheet.Width / 40, 3 * Mm);
    for (const TPlaced& P : Layout.Placed) {
        if (P.Sheet != Index) continue;
        const TPart& Part = Parts[P.Part];
        // Where the laser runs: half the kerf outside the part's wood.
        const TCutLines Lines = KerfLines(Part, Sheet.Kerf);
        // Holes go before the outline, as a part is loose once its outline is cut.
        for (const TRing& Hole : Lines.Holes) Cut.Add(Placed(Hole, P.Pose, Left), true);
        Cut.Add(Placed(Lines.Outline, P.Pose, Left), true);
        for (const auto& Mark : Part.Marks) Labels.Add(Placed(Mark, P.Pose, Left));
        // The label at the middle of the part's box, its number and station.
        const std::vector<drawing::TPoint> Ring = Placed(Part.Outline, P.Pose, Left);
        // Needs an outline of at least one point. The box is taken after placing, so it fits the
        // part as it lies on the sheet.
        double MinX = Ring[0].X, MaxX = Ring[0].X, MinY = Ring[0].Y, MaxY = Ring[0].Y;
        for (const drawing::TPoint& A : Ring) {
            MinX = std::min(MinX, A.X), MaxX = std::max(MaxX, A.X);
            MinY = std::min(MinY, A.Y), MaxY = std::max(MaxY, A.Y);
        }
        const std::string Text =
            (Part.Label.empty() ? Part.Name : Part.Label.front()) + (P.Copy ? " (2)" : "");
        // Within half the part's length (a character some 0.6 of the height wide), centred on its box.
        const double Characters = static_cast<double>(Text.size());
        // 18 characters in a box 54 wide and 12 high, with Height 3: the width allows 54 / 2 /
        // 10.8 = 2.5, the box's height 4, so H is 2.5 and the text some 27 wide.
        const double H = std::min({Height, (MaxX - MinX) / 2 / (0.6 * Characters), (MaxY - MinY) / 3});
        Labels.Texts.push_back(
            {(MinX + MaxX) / 2 - 0.3 * H * Characters, (MinY + MaxY) / 2 - H / 2, H, Text});
    }
    // Under the sheet: the grain's arrow and the note.
    const double Below = -4 * Height;
    // Without a grain neither the arrow nor its caption is drawn.
    if (Sheet.Grain != TGrain::None) {
        const bool Along = Sheet.Grain == TGrain::Length;
        // An arrow across the sheet is 4 heights long and centred on Below, so it runs from -6 to
        // -2 heights and stays clear of the sheet's edge at 0.
        const double X = Left + 2 * Height, L = Along ? std::min(Sheet.Length / 4, 40 * Height) : 4 * Height;
        if (Along) {
            Note.Add({{X, Below, 0}, {X + L, Below, 0}});
            Note.Add({{X + L - Height, Below + Height / 2, 0},
                      {X + L, Below, 0},
                      {X + L - Height, Below - Height / 2, 0}});
        } else {
            Note.Add({{X, Below - L / 2, 0}, {X, Below + L / 2, 0}});
            Note.Add({{X - Height / 2, Below + L / 2 - Height, 0},
                      {X, Below + L / 2, 0},
                      {X + Height / 2, Below + L / 2 - Height, 0}});
        }
        Note.Texts.push_back({X, Below + Height, Height, std::string(i18n::Tr("Faserrichtung"))});
    }
    // At -7 heights the note, one height tall, stays under the lower end of the crosswise arrow at
    // -6.
    Note.Texts.push_back({Left, Below - 3 * Height, Height, SheetNote(Parts, Layout, Index)});
    return {Outline, Cut, Labels, Note};
}

std::string SaveSheets(const std::vector<TPart>& Parts, const TSheet& Sheet, const TLayout& Layout,
                       size_t Index, TFormat Format, const std::string& Title, const TDrawingOptions& Options,
                       const std::string& Final) {
    std::vector<drawing::TLayer> Layers;
    if (Index != static_cast<size_t>(-1)) {
        Layers = SheetLayers(Parts, Sheet, Layout, Index);
    } else {
        // Sheets 1000 long and 600 wide start at 0, 1060 and 2120.
        for (size_t S = 0; S < Layout.Sheets; ++S) {
            std::vector<drawing::TLayer> One = SheetLayers(
                Parts, Sheet, Layout, S, static_cast<double>(S) * (Sheet.Length + Sheet.Width / 10));
            // The first sheet's layers are taken over with their names and colours; later sheets
            // only add their contents.
            if (Layers.empty()) {
                Layers = std::move(One);
                continue;
            }
            for (size_t L = 0; L < One.size(); ++L) {
                // Lines and Closed grow together, so a line and its closed flag keep the same
                // position.
                Layers[L].Lines.insert(Layers[L].Lines.end(), One[L].Lines.begin(), One[L].Lines.end());
                Layers[L].Closed.insert(Layers[L].Closed.end(), One[L].Closed.begin(), One[L].Closed.end());
                Layers[L].Texts.insert(Layers[L].Texts.end(), One[L].Texts.begin(), One[L].Texts.end());
            }
        }
    }
    TDrawingOptions At = Options;
    // The numbers are in the sheet's unit, so it replaces whatever unit the caller's options
    // carry.
    At.Unit = Sheet.Unit;
    switch (Format) {
    case TFormat::Dxf:
        return drawing::SaveLayersDxf2000(Layers, Sheet.Unit, Final);
    case TFormat::Pdf:
        return drawing::SaveLayersPdf(Layers, Title, At, Final);
    default:
        // Any format other than Dxf and Pdf ends here as SVG, so callers have to choose among
        // these three.
        return drawing::SaveLayersSvg(Layers, Title, Sheet.Unit, Final);
    }
}

} // namespace nest
