// SVG at true size for laser and vinyl cutters: width and height in the drawing's unit, a viewBox in the
// same unit (one user unit is one millimetre or one inch), the outline as one closed path with
// id="outline", and the name and chord as text below it in a group of their own (id="label"), which
// Inkscape shows as a layer, in blue. SVG's y axis points down, so y is written negated.
#include "chunkwriter.h"
#include "drawing.h"
#include "numbers.h"
#include "safefile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace drawing {

std::string PlainNumber(double Value, int Decimals) {
    std::string Text;
    AppendFixed(Text, Value, Decimals, '.');
    return Text;
}

std::string XmlText(std::string_view Text) {
    std::string Out;
    for (const char C : Text) {
        switch (C) {
        case '&':
            Out += "&amp;";
            break;
        case '<':
            Out += "&lt;";
            break;
        case '>':
            Out += "&gt;";
            break;
        case '"':
            Out += "&quot;";
            break;
        default:
            Out += C;
        }
    }
    return Out;
}

std::vector<std::string> PathPieces(std::string_view Data, size_t Max) {
    if (Data.size() <= Max) return {std::string(Data)};
    const auto Blank = [](char C) { return C == ' ' || C == '\n'; };
    std::vector<std::string> Pieces;
    std::string Piece;
    std::string_view Start, Last; // the subpath's first point and the last point reached
    bool Begun = false;           // whether the subpath began in this piece
    char Separator = '\n';
    size_t I = 0;
    while (I < Data.size()) {
        const char Command = Data[I];
        size_t End = I + 1;
        while (End < Data.size() && Data[End] != 'M' && Data[End] != 'L' && Data[End] != 'Z') ++End;
        size_t ArgsEnd = End;
        while (ArgsEnd > I + 1 && Blank(Data[ArgsEnd - 1])) --ArgsEnd;
        const std::string_view Point = Data.substr(I + 1, ArgsEnd - I - 1);
        const std::string_view After = Data.substr(ArgsEnd, End - ArgsEnd);
        if (!After.empty()) Separator = After.front();
        const auto Text = [&] {
            return Command == 'Z' && !Begun ? "L" + std::string(Start)
                                            : std::string(1, Command) + std::string(Point);
        };
        std::string Said = Text();
        if (!Piece.empty() && Piece.size() + Said.size() + After.size() > Max) {
            while (!Piece.empty() && Blank(Piece.back())) Piece.pop_back();
            Pieces.push_back(std::move(Piece));
            Piece.clear();
            Begun = false;
            if (Command != 'M') {
                Piece = "M" + std::string(Last) + Separator;
                Said = Text();
            }
        }
        Piece += Said;
        Piece += After;
        if (Command == 'M') {
            Start = Last = Point;
            Begun = true;
        } else if (Command == 'L') {
            Last = Point;
        } else {
            Last = Start;
        }
        I = End;
    }
    while (!Piece.empty() && Blank(Piece.back())) Piece.pop_back();
    if (!Piece.empty()) Pieces.push_back(std::move(Piece));
    return Pieces;
}

namespace {

// A drawing made readable (ReadableSvg) as it is made, into Sink: held until it is longer than MaxSvgText
// (a drawing within it is handed on as it is), then each path element split and the line breaks run in as
// soon as the element is whole.
class TReadableSvg {
public:
    explicit TReadableSvg(std::function<void(std::string_view)> Sink) : FSink(std::move(Sink)) {}
    void Write(std::string_view Text) {
        FHeld += Text;
        if (FHeld.size() > MaxSvgText) FSplit = true;
        if (FSplit) Drain(false);
    }
    void Finish() {
        if (FSplit)
            Drain(true);
        else
            FSink(FHeld);
        FHeld.clear();
    }

private:
    void Emit(std::string_view Text) {
        FSink(Text);
        FOut += Text.size();
    }
    void Breathe() {
        if (FOut - FBreathed < SvgBreatheEvery) return;
        Emit(std::string(SvgBreathe, '\n'));
        FBreathed = FOut;
    }
    // Writes what is held as far as its path elements are whole (all of it where Last).
    void Drain(bool Last) {
        const std::string_view Svg = FHeld;
        size_t From = 0;
        for (;;) {
            const size_t Open = Svg.find("<path ", From);
            if (Open == std::string_view::npos) break;
            const size_t Data = Svg.find(" d=\"", Open);
            const size_t Close = Data == std::string_view::npos ? Data : Svg.find('"', Data + 4);
            const size_t Gt = Close == std::string_view::npos ? Close : Svg.find('>', Close);
            // Not whole yet, or the byte after it (a line break goes with it) not here yet.
            if (Gt == std::string_view::npos || (!Last && Gt + 1 >= Svg.size())) {
                Emit(Svg.substr(From, Open - From));
                From = Open;
                FHeld.erase(0, From);
                return;
            }
            const size_t Tail = Gt + 1;
            Emit(Svg.substr(From, Open - From));
            const std::string_view Head = Svg.substr(Open, Data + 4 - Open),
                                   End = Svg.substr(Close, Tail - Close);
            const std::vector<std::string> Pieces =
                PathPieces(Svg.substr(Data + 4, Close - Data - 4), MaxSvgPathData);
            const size_t Id = Head.find(" id=\"");
            for (size_t K = 0; K < Pieces.size(); ++K) {
                if (K > 0) {
                    Emit("\n");
                    Breathe();
                }
                if (K == 0 || Id == std::string_view::npos) {
                    Emit(Head);
                } else {
                    const size_t IdEnd = Head.find('"', Id + 5);
                    Emit(Head.substr(0, IdEnd));
                    Emit("-" + IntToStr(static_cast<int64_t>(K + 1)));
                    Emit(Head.substr(IdEnd));
                }
                Emit(Pieces[K]);
                Emit(End);
            }
            // Its line break first, as the drawing has it.
            From = Tail;
            if (From < Svg.size() && Svg[From] == '\n') Emit(Svg.substr(From++, 1));
            Breathe();
        }
        // No element begins in what is left, but for one whose "<path " may be cut off at its end.
        const size_t Keep = Last ? 0 : std::min<size_t>(Svg.size() - From, 5);
        Emit(Svg.substr(From, Svg.size() - From - Keep));
        FHeld.erase(0, Svg.size() - Keep);
    }

    std::function<void(std::string_view)> FSink;
    std::string FHeld;
    bool FSplit = false;
    size_t FOut = 0, FBreathed = 0;
};

} // namespace

std::string ReadableSvg(std::string_view Svg) {
    if (Svg.size() <= MaxSvgText) return std::string(Svg);
    std::string Out;
    Out.reserve(Svg.size() + Svg.size() / 100);
    TReadableSvg Readable([&](std::string_view Text) { Out += Text; });
    Readable.Write(Svg);
    Readable.Finish();
    return Out;
}

std::string SaveSvg(const TProf& Profile, const std::string& Final, const TDrawingOptions& Options) {
    // 0.0001 mm, or a millionth of an inch: a metre-long section stays exact to a thousandth of a millimetre.
    const int Decimals = PlainDecimals(Options.Unit);
    const TBox Box = WorkshopExtent(Profile, Options, Decimals);
    const double PerMm = 1.0 / MillimetresPer(Options.Unit);
    const double Margin = 5 * PerMm, FontSize = 3.5 * PerMm;
    const double Left = Box.Min.X - Margin, Top = -Box.Max.Y - Margin;
    const double Width = Box.Max.X - Box.Min.X + 2 * Margin;
    const double Height = Box.Max.Y - Box.Min.Y + 2 * Margin + 2.8 * FontSize;
    const std::string Unit = Options.Unit == TUnit::Inch ? "in" : "mm";

    TSafeFile File(Final);
    File.Write("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
               "<svg xmlns=\"http://www.w3.org/2000/svg\" "
               "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" version=\"1.1\" width=\"" +
               PlainNumber(Width, Decimals) + Unit + "\" height=\"" + PlainNumber(Height, Decimals) + Unit +
               "\" viewBox=\"" + PlainNumber(Left, Decimals) + " " + PlainNumber(Top, Decimals) + " " +
               PlainNumber(Width, Decimals) + " " + PlainNumber(Height, Decimals) + "\">\n<title>" +
               XmlText(NameText(Profile.Name)) +
               "</title>\n<path id=\"outline\" fill=\"none\" stroke=\"#000\" "
               "stroke-width=\"" +
               PlainNumber(0.1 * PerMm, Decimals) + "\" d=\"");
    WritePlacedPoints(File, Profile, Options, Profile.Points.size(),
                      [Decimals](size_t I, const TPoint& P, char* Pos) {
                          *Pos++ = I == 0 ? 'M' : 'L';
                          Pos = WriteFixed(Pos, P.X, Decimals, '.');
                          *Pos++ = ',';
                          Pos = WriteFixed(Pos, -P.Y, Decimals, '.');
                          *Pos++ = '\n';
                          return Pos;
                      });
    const double TextX = Box.Min.X, TextY = -Box.Min.Y + Margin + FontSize;
    // The labels in a layer of their own, in another colour than the outline: a laser program need not
    // engrave them, and a drawing program can hide them.
    File.Write("Z\"/>\n<g id=\"label\" inkscape:groupmode=\"layer\" inkscape:label=\"Beschriftung\" "
               "font-family=\"sans-serif\" font-size=\"" +
               PlainNumber(FontSize, Decimals) + "\" fill=\"#0000ff\">\n<text x=\"" +
               PlainNumber(TextX, Decimals) + "\" y=\"" + PlainNumber(TextY, Decimals) + "\">" +
               XmlText(NameText(Profile.Name)) + "</text>\n<text x=\"" + PlainNumber(TextX, Decimals) +
               "\" y=\"" + PlainNumber(TextY + 1.3 * FontSize, Decimals) + "\">" +
               XmlText(i18n::Say("Profiltiefe {}", ChordText(std::abs(Options.Scale), Options.Unit))) +
               "</text>\n</g>\n</svg>\n");
    File.Commit();
    return Final;
}

namespace {

// The head of a drawing of Inkscape layers Width by Height in Unit, titled Title.
std::string LayeredHead(double Width, double Height, TUnit Unit, const std::string& Title) {
    const int Decimals = PlainDecimals(Unit);
    const std::string UnitName = Unit == TUnit::Inch ? "in" : "mm";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" version=\"1.1\" width=\"" +
           PlainNumber(Width, Decimals) + UnitName + "\" height=\"" + PlainNumber(Height, Decimals) +
           UnitName + "\" viewBox=\"0 0 " + PlainNumber(Width, Decimals) + " " +
           PlainNumber(Height, Decimals) + "\">\n<title>" + XmlText(NameText(Title)) + "</title>\n";
}

} // namespace

std::string SavePartsSvg(const std::vector<TPart>& Parts, const std::string& Title, TUnit Unit,
                         const std::string& Final) {
    return SavePartsSvg(
        Parts.size(), [&](size_t I) { return Parts[I]; }, Title, Unit, Final);
}

std::string SavePartsSvg(size_t Count, const TPartSource& PartAt, const std::string& Title, TUnit Unit,
                         const std::string& Final) {
    const int Decimals = PlainDecimals(Unit);
    const double PerMm = 1.0 / MillimetresPer(Unit);
    const double Margin = 5 * PerMm, Gap = 10 * PerMm, FontSize = 3.5 * PerMm, LineStep = 1.3 * FontSize;
    // Each part's box and its lines of label, and the height of them all one under the other.
    std::vector<TBox> Boxes(Count);
    std::vector<size_t> Labels(Count);
    bool Referenced = false;
    double MinX = 0, MaxX = 0, Height = 0;
    for (size_t I = 0; I < Count; ++I) {
        const TPart Part = PartAt(I);
        const TBox& B = Boxes[I] = Extent(Part);
        Labels[I] = Part.Label.size();
        Referenced = Referenced || !Part.Reference.empty();
        MinX = std::min(MinX, B.Min.X);
        MaxX = std::max(MaxX, B.Max.X);
        Height += B.Max.Y - B.Min.Y + FontSize * 0.3 + LineStep * static_cast<double>(Labels[I]) +
                  (I > 0 ? Gap : 0);
    }
    // The parts' frames line up at the left margin (a part reaching further left moves them all right).
    const double Left = Margin - MinX;
    const double Width = MaxX - MinX + 2 * Margin;
    Height += 2 * Margin;
    const std::string Stroke = PlainNumber(0.1 * PerMm, Decimals);
    const auto Path = [&](const std::vector<Tkoordi>& Points, double Down, bool Closed = true) {
        std::string D;
        for (size_t K = 0; K < Points.size(); ++K)
            D += (K == 0 ? "M" : "L") + PlainNumber(Points[K].x + Left, Decimals) + "," +
                 PlainNumber(Down - Points[K].y, Decimals) + "\n";
        return Closed ? D + "Z" : D.substr(0, D.size() - 1);
    };
    TSafeFile File(Final);
    TReadableSvg Out([&](std::string_view Text) { File.Write(Text); });
    Out.Write(LayeredHead(Width, Height, Unit, Title));
    // Each layer in turn, every part in it: Visit(Part, Down), SVG's y pointing down, the part's highest
    // point at its top.
    const auto EachPart = [&](const auto& Visit) {
        double Top = Margin;
        for (size_t I = 0; I < Count; ++I) {
            const TBox& B = Boxes[I];
            Visit(PartAt(I), Top + B.Max.Y, B);
            Top += B.Max.Y - B.Min.Y + FontSize * 0.3 + LineStep * static_cast<double>(Labels[I]) + Gap;
        }
    };
    EachPart([&](const TPart& Part, double Down, const TBox&) {
        // Holes as further subpaths of the one path, inside it by the even-odd rule.
        std::string D = Path(Part.Cut, Down);
        for (const std::vector<Tkoordi>& Hole : Part.Inner) D += "\n" + Path(Hole, Down);
        Out.Write("<g id=\"" + XmlText(Part.Layer) + "\" inkscape:groupmode=\"layer\" inkscape:label=\"" +
                  XmlText(Part.LayerLabel) + "\">\n<path fill=\"none\" " +
                  (Part.Inner.empty() ? "" : "fill-rule=\"evenodd\" ") + "stroke=\"#000\" stroke-width=\"" +
                  Stroke + "\" d=\"" + D + "\"/>\n</g>\n");
    });
    if (Referenced) {
        Out.Write("<g id=\"outline\" inkscape:groupmode=\"layer\" inkscape:label=\"Umriss\" stroke=\"#999\" "
                  "stroke-width=\"" +
                  Stroke + "\">\n");
        EachPart([&](const TPart& Part, double Down, const TBox&) {
            if (!Part.Reference.empty())
                Out.Write("<path fill=\"none\" d=\"" + Path(Part.Reference, Down) + "\"/>\n");
        });
        Out.Write("</g>\n");
    }
    Out.Write("<g id=\"label\" inkscape:groupmode=\"layer\" inkscape:label=\"Beschriftung\" "
              "font-family=\"sans-serif\" font-size=\"" +
              PlainNumber(FontSize, Decimals) + "\" fill=\"#0000ff\">\n");
    EachPart([&](const TPart& Part, double Down, const TBox& B) {
        for (const std::vector<Tkoordi>& Mark : Part.Marks)
            Out.Write("<path fill=\"none\" stroke=\"#0000ff\" stroke-width=\"" + Stroke + "\" d=\"" +
                      Path(Mark, Down, false) + "\"/>\n");
        double TextY = Down - B.Min.Y + FontSize;
        for (const std::string& Line : Part.Label) {
            Out.Write("<text x=\"" + PlainNumber(Left, Decimals) + "\" y=\"" + PlainNumber(TextY, Decimals) +
                      "\">" + XmlText(NameText(Line)) + "</text>\n");
            TextY += LineStep;
        }
    });
    Out.Write("</g>\n</svg>\n");
    Out.Finish();
    File.Commit();
    return Final;
}

std::string SaveLayersSvg(const std::vector<TLayer>& Layers, const std::string& Title, TUnit Unit,
                          const std::string& Final) {
    const int Decimals = PlainDecimals(Unit);
    const double PerMm = 1.0 / MillimetresPer(Unit);
    const double Margin = 5 * PerMm;
    const TBox Box = Extent(Layers);
    // SVG's y points down: the drawing's highest point at the top margin.
    const double Left = Margin - Box.Min.X, Down = Margin + Box.Max.Y;
    const double Width = Box.Max.X - Box.Min.X + 2 * Margin, Height = Box.Max.Y - Box.Min.Y + 2 * Margin;
    std::string Body;
    for (const TLayer& Layer : Layers) {
        Body += "<g id=\"" + XmlText(Layer.Name) + "\" inkscape:groupmode=\"layer\" inkscape:label=\"" +
                XmlText(Layer.Name) + "\" fill=\"none\" stroke=\"#000\" stroke-width=\"" +
                PlainNumber(0.1 * PerMm, Decimals) + "\">\n";
        for (size_t I = 0; I < Layer.Lines.size(); ++I) {
            Body +=
                "<path id=\"" + XmlText(Layer.Name) + "-" + IntToStr(static_cast<int64_t>(I + 1)) + "\" d=\"";
            for (size_t K = 0; K < Layer.Lines[I].size(); ++K)
                Body += (K == 0 ? "M" : " L") + PlainNumber(Layer.Lines[I][K].X + Left, Decimals) + "," +
                        PlainNumber(Down - Layer.Lines[I][K].Y, Decimals);
            Body += Layer.Closed[I] ? " Z\"/>\n" : "\"/>\n";
        }
        for (const TLayerText& T : Layer.Texts)
            Body += "<text x=\"" + PlainNumber(T.X + Left, Decimals) + "\" y=\"" +
                    PlainNumber(Down - T.Y, Decimals) + "\" font-family=\"sans-serif\" font-size=\"" +
                    PlainNumber(T.Height / 0.7, Decimals) + "\" fill=\"#0000ff\" stroke=\"none\">" +
                    XmlText(NameText(T.Text)) + "</text>\n";
        Body += "</g>\n";
    }
    const std::string Text = LayeredHead(Width, Height, Unit, Title) + Body + "</svg>\n";
    TSafeFile File(Final);
    File.Write(ReadableSvg(Text));
    File.Commit();
    return Final;
}

} // namespace drawing
