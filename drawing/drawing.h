// The drawings for the workshop: DXF R2000, SVG, the PDF template and the CSV point list. Each places the
// section as the R12 DXF does (every point scaled by the chord and moved by the offset) and writes it
// through a TSafeFile. Reached through SaveAs.
#pragma once

#include "chunkwriter.h"
#include "format.h"
#include "language.h"
#include "profile_unit.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace drawing {

struct TPoint {
    double X, Y, Z;
};

// A point of the section as the drawing places it, computed exactly as the R12 DXF computes it.
inline TPoint Place(const Tkoordi& P, const TDrawingOptions& O) {
    return {O.Scale * P.x + O.OffsetX, O.Scale * P.y + O.OffsetY, O.Scale * P.z + O.OffsetZ};
}

// The box around the placed points.
struct TBox {
    TPoint Min, Max;
};
TBox Extent(const TProf& Profile, const TDrawingOptions& Options);
// The same for a drawing for the workshop, whose numbers have Decimals decimals: its chord must be above
// zero (a rib of 0 mm is a typo), and its points must not all fall on one place at those decimals.
TBox WorkshopExtent(const TProf& Profile, const TDrawingOptions& Options, int Decimals);

// Millimetres per unit of the drawing.
inline double MillimetresPer(TUnit Unit) {
    return Unit == TUnit::Inch ? 25.4 : 1.0;
}

// The decimals of the SVG and the CSV list: 0.0001 mm, or a millionth of an inch.
inline int PlainDecimals(TUnit Unit) {
    return Unit == TUnit::Inch ? 6 : 4;
}

// The section's name as UTF-8 text: kept where it is UTF-8 already, else read as Latin-1; control
// characters become blanks, and the blanks before and after it go.
std::string NameText(const std::string& Name);
// Value with Decimals decimals and "." as the decimal mark, as the drawings write their coordinates.
std::string PlainNumber(double Value, int Decimals);
// Numbers in the labels as the language writes them (language.h).
using i18n::ShownNumber;
using i18n::TZeros;
// Text as XML character data or an attribute value: &, <, > and " escaped.
std::string XmlText(std::string_view Text);

// librsvg reads an SVG through libxml2 without its "huge" option, which refuses an attribute of more than
// 10,000,000 bytes, and gives up ("Huge input lookup") once it holds 10,000,000 bytes it has read but
// not let go of: after a long element it lets go only where a run of small steps follows (Inkscape reads
// either). A drawing longer than MaxSvgText has no path's data over MaxSvgPathData bytes in one element,
// and a run of SvgBreathe line breaks after an element at least every SvgBreatheEvery bytes.
constexpr size_t MaxSvgText = 10'000'000, MaxSvgPathData = 1'000'000, SvgBreathe = 5000,
                 SvgBreatheEvery = 4'000'000;
// Path data as the drawings write it (M, L and Z, each command's letter before its point, the commands
// separated by blanks or line breaks) in pieces of at most Max bytes that draw the same lines: each piece
// after the first goes on with a move to the point the one before it reached, and a close whose subpath
// began in an earlier piece is a line back to where it began. Data within Max is one piece, as it is.
std::vector<std::string> PathPieces(std::string_view Data, size_t Max);
// Svg (a whole drawing) as the common readers take it: Svg itself where it is no longer than MaxSvgText;
// else each path element whose data is longer than MaxSvgPathData split into as many elements of the same
// attributes as PathPieces gives (an id in each after the first with "-2", "-3", ... appended), and the
// runs of line breaks between elements.
std::string ReadableSvg(std::string_view Svg);

// Writes a text for each of the first Count placed points of Profile: Put(Index, Point, Pos) writes at most
// 160 characters at Pos and returns their end. Long sections are formatted in chunks on several threads
// (WriteChunks), so Put may only read what they share.
template <class TPut>
void WritePlacedPoints(TSafeFile& File, const TProf& Profile, const TDrawingOptions& Options, size_t Count,
                       TPut Put) {
    constexpr size_t ChunkPoints = 16384;
    WriteChunks(File, (Count + ChunkPoints - 1) / ChunkPoints, [&](size_t Chunk, TTextBlock& Out) {
        const size_t Last = std::min(Count, (Chunk + 1) * ChunkPoints);
        for (size_t I = Chunk * ChunkPoints; I < Last; ++I)
            Out.End(Put(I, Place(Profile.Points[I], Options), Out.Begin()));
    });
}

// The chord as the labels show it (units.h).
using ::ChordText;

// How a PDF template of Profile is laid out: the pages it has (only the tiles the outline passes through
// are printed), the paper turned across or not. Where the tiles are too many to be looked at one by one,
// Pages is a lower bound and AtLeast is set.
struct TPdfPlan {
    int64_t Pages = 1;
    bool Across = false;
    bool AtLeast = false;
};
TPdfPlan PlanPdf(const TProf& Profile, const TDrawingOptions& Options);
// The plan as the save dialogs show it before anything is written: "3 Seiten A4 quer", "1 Seite Letter
// hochkant", with ": mehr als 500, zu viele" beyond Options.MaxPages; or why there is no template.
std::string PagesText(const TProf& Profile, const TDrawingOptions& Options);

// The PDF template laid out, for the PDF file and for a printer alike. Lengths on the paper are in
// millimetres, x from the paper's left edge and y up from its bottom edge; the drawing's own numbers times
// Mm are millimetres of the drawing. Page P shows the drawing from (Pages[P].Left, Pages[P].Bottom) at the
// printable area's lower left corner (Margin, Margin), clipped to the area.
struct TTemplatePage {
    int64_t Row, Column; // from 0, row 0 at the top
    double Left, Bottom;
};
struct TTemplate {
    double PaperWidth = 0, PaperHeight = 0;
    double Margin = 0, AreaWidth = 0, AreaHeight = 0;
    double Mm = 1;
    bool Tiled = false;
    std::vector<TPoint> Outline;                  // the placed points, in the drawing's numbers
    std::vector<std::pair<double, double>> Marks; // alignment crosses (millimetres of the drawing), 8 mm wide
    std::vector<TTemplatePage> Pages;
    std::string Name, Chord; // UTF-8
    // The header's baselines and the calibration line's height, in millimetres from the bottom.
    double Line1 = 0, Line2 = 0, Line3 = 0, Ruler = 0;
    // The second header line of page P: the chord, and the page with its row and column when tiled.
    std::string PageText(size_t P) const;
};
// The third header line of every page.
inline constexpr const char* PrintAtFullSize = i18n::N_("bei 100 % / tatsächlicher Größe drucken");
// Raises what SavePdf raises for a chord of 0 or below and a template above Options.MaxPages pages.
TTemplate LayOutTemplate(const TProf& Profile, const TDrawingOptions& Options);

// A drawing of several parts, such as the ribs of a wing, each with its own layer. Lengths are in the
// drawing's unit, every part in its own frame; the writers lay the parts out without overlap.
struct TPart {
    std::string Layer;      // the layer of the line to cut: letters and digits, e.g. "rib01"
    std::string LayerLabel; // the layer's name where a program shows one, fixed in every language: "Rippe 1"
    std::vector<Tkoordi> Cut;       // the line to cut, closed, its first point not repeated
    std::vector<Tkoordi> Reference; // a line for reference only (grey, layer "Umriss"), closed; may be empty
    std::vector<std::string> Label; // lines of text below the part (UTF-8), layer "Beschriftung"
    // More closed lines to cut, inside Cut (a rib's lightening holes): the part is what lies inside Cut and
    // outside them (SVG's even-odd rule, DXF's closed polylines on the part's layer).
    std::vector<std::vector<Tkoordi>> Inner;
    // Open lines on the label layer, within the part (where a builder cuts a jig tab off).
    std::vector<std::vector<Tkoordi>> Marks;
};

// The box around a part's lines (z 0). A part without a line to cut, or with a point that is not finite,
// is an error.
TBox Extent(const TPart& Part);

// Each writes Parts to Final (its extension forced already) and returns Final; Title names the whole.
// SVG: the parts one under the other, a group (an Inkscape layer) per part. DXF R2000: the parts side by
// side from left to right, their chord lines on y = 0, a layer per part, the unit in the header. PDF:
// the parts packed in their order onto as few pages of Options.Page as hold them (the paper upright or
// across, whichever needs fewer), a part larger than a page tiled as the template of one section is;
// EPageLimit above Options.MaxPages pages.
std::string SavePartsSvg(const std::vector<TPart>& Parts, const std::string& Title, TUnit Unit,
                         const std::string& Final);
std::string SavePartsDxf2000(const std::vector<TPart>& Parts, TUnit Unit, const std::string& Final);
// The parts of a drawing made one at a time as its writer asks for them: Part(I) for I below the count,
// each asked for several times (its box, then each layer it has lines in). The SVG and DXF writers take
// them so, and stream: a drawing of many large parts never holds them all, nor its whole text.
using TPartSource = std::function<TPart(size_t)>;
std::string SavePartsSvg(size_t Count, const TPartSource& Part, const std::string& Title, TUnit Unit,
                         const std::string& Final);
std::string SavePartsDxf2000(size_t Count, const TPartSource& Part, TUnit Unit, const std::string& Final);
std::string SavePartsPdf(const std::vector<TPart>& Parts, const std::string& Title,
                         const TDrawingOptions& Options, const std::string& Final);

// A drawing of lines and texts at their true places in named layers, such as a wing's plan: lengths in the
// drawing's unit, y up.
struct TLayerText {
    double X = 0, Y = 0; // the start of its baseline
    double Height = 0;   // of its capitals, in the drawing's unit
    std::string Text;    // UTF-8
};
struct TLayer {
    std::string Name; // letters, digits and German letters, e.g. "Kanten"
    int Colour = 7;   // DXF's colour number
    // Lines of two points or more; a closed one returns to its first point.
    std::vector<std::vector<TPoint>> Lines;
    std::vector<bool> Closed; // one per line
    std::vector<TLayerText> Texts;
    void Add(std::vector<TPoint> Points, bool Close = false) {
        Lines.push_back(std::move(Points));
        Closed.push_back(Close);
    }
};
// The box around every line and text (a text guessed 0.6 of its height wide a character); an error where a
// number is not finite or nothing is drawn.
TBox Extent(const std::vector<TLayer>& Layers);

// Each writes Layers to Final (its extension forced already) and returns Final; Title names the whole.
// DXF R2000: a line of two points as a LINE, longer ones as LWPOLYLINEs, the texts as TEXT, each layer a
// DXF layer, the unit in the header. SVG: a group (an Inkscape layer) per layer, in the unit. PDF: at true
// size on Options.Page, tiled with alignment crosses where larger than a page (only the tiles something
// passes through), the calibration line on every page; EPageLimit above Options.MaxPages pages.
std::string SaveLayersDxf2000(const std::vector<TLayer>& Layers, TUnit Unit, const std::string& Final);
std::string SaveLayersSvg(const std::vector<TLayer>& Layers, const std::string& Title, TUnit Unit,
                          const std::string& Final);
std::string SaveLayersPdf(const std::vector<TLayer>& Layers, const std::string& Title,
                          const TDrawingOptions& Options, const std::string& Final);

// Each writes Profile to Final (its extension forced already) and returns Final. A section of no points
// is an error, as is a non-finite placed point; so are a chord of 0 or below and a PDF template of more
// than Options.MaxPages pages (EPageLimit).
std::string SaveDxf2000(const TProf& Profile, const std::string& Final, const TDrawingOptions& Options);
std::string SaveSvg(const TProf& Profile, const std::string& Final, const TDrawingOptions& Options);
std::string SavePdf(const TProf& Profile, const std::string& Final, const TDrawingOptions& Options);
std::string SaveCsv(const TProf& Profile, const std::string& Final, const TDrawingOptions& Options);

} // namespace drawing
